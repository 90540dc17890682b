#include "core/api_service.h"
#include "core/write_once.h"
#include "purchases/partner_store_form.h"
#include "purchases/purchases_api.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include <QSignalSpy>
#include <QtTest>

namespace test_partner_store_form {

namespace {
using Form = PartnerStoreForm;
const QString kRegister = QStringLiteral("/store-registration-by-store/");

Json J(const char *text) { return Json::parse(text); }

FakeResponse pinAnswer(const char *district, const char *state)
{
    return FakeResponse::json(200, Json::array({Json{{"Status", "Success"},
                                                     {"PostOffice", Json::array({Json{{"District", district},
                                                                                      {"State", state}}})}}}));
}
} // namespace

class TestPartnerStoreForm : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;
    std::unique_ptr<Form> form;

    // Steps 0 to 2 filled: name, PIN, city and state; the form stands on the GST step.
    void fillToGst()
    {
        form->setText(Form::StoreName, QStringLiteral("New Mart"));
        QCOMPARE(form->next(), Form::Outcome::Moved);
        form->setText(Form::City, QStringLiteral("Pune"));
        form->setText(Form::Pin, QStringLiteral("41100"));   // five digits: no lookup
        form->setText(Form::Pin, QStringLiteral("411001x"));
        form->setSelectedState(QStringLiteral("Maharashtra"));
        form->setText(Form::Pin, QStringLiteral("411001"));
        QCOMPARE(form->next(), Form::Outcome::Moved);
        QCOMPARE(form->next(), Form::Outcome::Moved);
        QCOMPARE(form->currentStep(), int(Form::Gst));
    }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    void init()
    {
        resetForNextTest(*backend);
        qputenv("DORMEK_PINCODE_BASE_URL", backend->rootUrl().toUtf8());
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
        form = std::make_unique<Form>(QStringLiteral("12"));
    }
    void cleanup() { form.reset(); }

    void fieldChecks_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem");
        QTest::newRow("store name") << 0 << int(Form::StoreName) << "  " << "Store name is required";
        QTest::newRow("PIN required") << 1 << int(Form::Pin) << "" << "This field is required";
        QTest::newRow("PIN of letters") << 1 << int(Form::Pin) << "abcdef" << "Enter a valid 6-digit PIN code";
        QTest::newRow("PIN of five digits") << 1 << int(Form::Pin) << "56000" << "Enter a valid 6-digit PIN code";
        QTest::newRow("phone of ten characters") << 2 << int(Form::Phone) << "98765-4321" << "Enter valid 10-digit number";
        QTest::newRow("phone with +91") << 2 << int(Form::Phone) << "+919876543210" << "Enter valid 10-digit number";
        QTest::newRow("phone of ten digits") << 2 << int(Form::Phone) << "9876543210" << "";
        QTest::newRow("phone left empty") << 2 << int(Form::Phone) << "" << "";
    }
    void fieldChecks()
    {
        QFETCH(int, step);
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, problem);
        form->setText(Form::Field(field), text);
        const auto problems = form->fieldProblems(step);
        QString found;
        for (const auto &[which, message] : problems)
            if (which == field)
                found = message;
        QCOMPARE(found, problem);
    }

    void stepMessages()
    {
        QSignalSpy messages(form.get(), &Form::message);
        QCOMPARE(form->next(), Form::Outcome::FieldProblems);
        form->setText(Form::StoreName, QStringLiteral("New Mart"));
        QCOMPARE(form->next(), Form::Outcome::Moved);
        form->setText(Form::City, QStringLiteral("Pune"));
        backend->on("GET", QStringLiteral("/pincode/411001"), FakeResponse::json(404, J("{}")));
        form->setText(Form::Pin, QStringLiteral("411001"));
        QCOMPARE(form->next(), Form::Outcome::Refused);
        QCOMPARE(messages.last().at(0).toString(), QStringLiteral("Location details are incomplete"));
        form->setSelectedState(QStringLiteral("Maharashtra"));
        QCOMPARE(form->next(), Form::Outcome::Moved);
        QCOMPARE(form->next(), Form::Outcome::Moved);
        form->toggleGst();
        QCOMPARE(form->registeredState(), QStringLiteral("Maharashtra"));   // the chosen state, preselected
        form->setRegisteredState(QString());
        form->setText(Form::GstIn, QStringLiteral("27AAAAA0000A1Z5"));
        QCOMPARE(form->next(), Form::Outcome::Refused);
        QCOMPARE(messages.last().at(0).toString(), QStringLiteral("Please fill all GST details"));
        form->setRegisteredState(QStringLiteral("Goa"));
        QCOMPARE(form->next(), Form::Outcome::Submit);
        form->goToStep(0);
        QCOMPARE(form->currentStep(), 0);
        form->goToStep(2);   // later steps are not reached from the step bar
        QCOMPARE(form->currentStep(), 0);
    }

    void registrationBodies_data()
    {
        QTest::addColumn<bool>("gst");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("GST off: empty texts whatever was typed")
            << false
            << QByteArray(R"({"store_id":"12","store_access":true,"store_name":"New Mart","legal_name":"New Mart",)"
                          R"("city":"Pune","area":"","state":"Maharashtra","pin":411001,"is_gst_enabled":false,)"
                          R"("gst_in":"","gst_registered_state":"","gst_registration_type":"","phone_number":"",)"
                          R"("email":"","website_url":""})");
        QTest::newRow("GST on")
            << true
            << QByteArray(R"({"store_id":"12","store_access":true,"store_name":"New Mart","legal_name":"New Mart",)"
                          R"("city":"Pune","area":"","state":"Maharashtra","pin":411001,"is_gst_enabled":true,)"
                          R"("gst_in":"27AAAAA0000A1Z5","gst_registered_state":"Maharashtra",)"
                          R"("gst_registration_type":"Composition","phone_number":"","email":"","website_url":""})");
    }
    void registrationBodies()
    {
        QFETCH(bool, gst);
        QFETCH(QByteArray, body);
        backend->on("GET", QStringLiteral("/pincode/411001"), FakeResponse::json(404, J("{}")));
        fillToGst();
        form->setText(Form::GstIn, QStringLiteral("27AAAAA0000A1Z5"));
        form->setRegistrationType(QStringLiteral("Composition"));
        if (gst)
            form->toggleGst();
        QCOMPARE(jsonBytes(PurchasesApi::registrationBody(form->registration())), body);
    }

    void pinLookupFillsCityAndState()
    {
        backend->on("GET", QStringLiteral("/pincode/600001"), pinAnswer("Chennai", "TAMIL NADU"));
        form->toggleGst();
        form->setText(Form::Pin, QStringLiteral("600001"));
        QVERIFY(form->isLookingUpPin());
        QTRY_VERIFY(!form->isLookingUpPin());
        QCOMPARE(form->text(Form::City), QStringLiteral("Chennai"));
        QCOMPARE(form->selectedState(), QStringLiteral("Tamil Nadu"));
        QCOMPARE(form->registeredState(), QStringLiteral("Tamil Nadu"));

        // A state outside the list leaves the choice; the city still follows.
        backend->on("GET", QStringLiteral("/pincode/999999"), pinAnswer("Atlantis", "Nowhere"));
        form->setText(Form::Pin, QStringLiteral("999999"));
        QTRY_COMPARE(form->text(Form::City), QStringLiteral("Atlantis"));
        QCOMPARE(form->selectedState(), QStringLiteral("Tamil Nadu"));
        QCOMPARE(backend->requestsTo("GET", QStringLiteral("/pincode/999999")).size(), 1);
    }

    void aLatePinAnswerForAnOlderTextIsDropped()
    {
        backend->on("GET", QStringLiteral("/pincode/560001"), pinAnswer("Bengaluru", "Karnataka"));
        backend->on("GET", QStringLiteral("/pincode/600001"), pinAnswer("Chennai", "Tamil Nadu"));
        backend->hold("GET", QStringLiteral("/pincode/560001"));
        form->setText(Form::Pin, QStringLiteral("560001"));
        QTRY_COMPARE(backend->heldCount("GET", QStringLiteral("/pincode/560001")), 1);
        form->setText(Form::Pin, QStringLiteral("600001"));
        QTRY_COMPARE(form->text(Form::City), QStringLiteral("Chennai"));
        QVERIFY(backend->release("GET", QStringLiteral("/pincode/560001")));
        QTRY_VERIFY(!form->isLookingUpPin());
        QCOMPARE(form->text(Form::City), QStringLiteral("Chennai"));
        QCOMPARE(form->selectedState(), QStringLiteral("Tamil Nadu"));
    }

    void submission_data()
    {
        QTest::addColumn<bool>("gst");
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("shown");
        QTest::newRow("200 with the store")
            << true << FakeResponse::json(200, J(R"({"status": 200, "data": {"store_id": 55, "store_name": "NM"}})"))
            << R"({"id":"55","name":"NM","gst_in":"27AAAAA0000A1Z5","city":"Pune"})" << "Store created successfully!";
        QTest::newRow("201 counts, no GSTIN fallback with GST off")
            << false << FakeResponse::json(201, J(R"({"status": 201, "data": {"store_id": "s-9", "city": "Pune City"}})"))
            << R"({"id":"s-9","name":"New Mart","gst_in":null,"city":"Pune City"})" << "Store created successfully!";
        // Made all the same: an empty map, and the wizard searches its suppliers again.
        QTest::newRow("accepted without a store id")
            << false << FakeResponse::json(200, J(R"({"status": 200, "data": {}})")) << "{}" << "Store created successfully!";
        QTest::newRow("accepted without a status to read")
            << false << FakeResponse::json(200, J(R"({"data": {"store_id": 55}})")) << "{}"
            << maybeSavedText(QStringLiteral("supplier"), FailureKind::Malformed);
        QTest::newRow("a gateway's 502") << false << FakeResponse::json(502, J("{}")) << "{}"
                                         << maybeSavedText(QStringLiteral("supplier"), FailureKind::Gateway);
        QTest::newRow("refused with words")
            << false << FakeResponse::json(200, J(R"({"status": 400, "message": "Name taken"})")) << "" << "Name taken";
        QTest::newRow("refused without words")
            << false << FakeResponse::json(200, J(R"({"status": 500})")) << "" << "Failed to create store";
    }
    void submission()
    {
        QFETCH(bool, gst);
        QFETCH(FakeResponse, answer);
        QFETCH(QString, result);
        QFETCH(QString, shown);
        backend->on("GET", QStringLiteral("/pincode/411001"), FakeResponse::json(404, J("{}")));
        fillToGst();
        form->setText(Form::GstIn, QStringLiteral("27AAAAA0000A1Z5"));
        if (gst) {
            form->toggleGst();
            QVERIFY(!form->registeredState().isEmpty());
        }
        backend->on("POST", kRegister, answer);
        QSignalSpy messages(form.get(), &Form::message);
        QSignalSpy maybeSaved(form.get(), &Form::maybeSaved);
        const auto outcome = awaitTask(form->submit());
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.value->has_value() ? QString::fromUtf8(jsonBytes(**outcome.value)) : QString(), result);
        // What may have been made is said on a signal of its own (the dialog shows it longer).
        QCOMPARE(maybeSaved.size() + messages.size(), 1);
        QCOMPARE((maybeSaved.isEmpty() ? messages : maybeSaved).last().at(0).toString(), shown);
        QVERIFY(!form->isSubmitting());
    }

    // A PIN that is not six digits is never registered: the submit goes back to its step.
    void submissionRepeatsTheStepChecks()
    {
        backend->on("GET", QStringLiteral("/pincode/411001"), FakeResponse::json(404, J("{}")));
        fillToGst();
        form->setText(Form::Pin, QStringLiteral("4110"));
        const auto outcome = awaitTask(form->submit());
        QVERIFY(outcome.ok() && !outcome.value->has_value());
        QCOMPARE(form->currentStep(), int(Form::Location));
        QCOMPARE(backend->countOf("POST", kRegister), 0);
    }
};

DORMEK_TEST_MAIN(TestPartnerStoreForm)
} // namespace test_partner_store_form

#include "test_partner_store_form.moc"
