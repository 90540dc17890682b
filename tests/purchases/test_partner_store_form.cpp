/*
 * Tests the store registration form alone and inside its dialog, with a fake backend answering
 * both the PIN lookup and the registration. Tests of the form alone use the instance made in init,
 * while dialog tests call openDialog, which points the shared form pointer at the dialog's own
 * form so that the same helpers serve both. Submissions are judged by how the dialog closes, what
 * its registered signal carries, the snack text and the number of POSTs. Answers are scripted
 * before the step that triggers their request.
 */
#include "core/api_service.h"
#include "core/write_once.h"
#include "purchases/create_store_dialog.h"
#include "purchases/partner_store_form.h"
#include "purchases/purchases_api.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/kit/busy_button.h"
#include "ui/overlays/overlay_host.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

namespace test_partner_store_form {

namespace {
using Form = PartnerStoreForm;
const QString kRegister = QStringLiteral("/store-registration-by-store/");

Json J(const char *text) { return Json::parse(text); }

// Builds a lookup answer: a list with one result, whose PostOffice list holds one entry. The form
// takes the city from District and matches State against its own list of states.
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
    ScreenFixture f;
    // Owns the form used without a dialog. The raw pointer below only borrows, either from here or
    // from an open dialog.
    std::unique_ptr<Form> ownForm;
    Form *form = nullptr;

    // Steps 0 to 2 filled: name, PIN, city and state; the form stands on the GST step.
    void fillToGst()
    {
        // The checks in this helper return only from the helper when they fail, so a caller
        // carries on with a half-filled form and reports further failures.
        form->setText(Form::StoreName, QStringLiteral("New Mart"));
        QCOMPARE(form->next(), Form::Outcome::Moved);
        form->setText(Form::City, QStringLiteral("Pune"));
        form->setText(Form::Pin, QStringLiteral("41100"));   // five digits: no lookup
        form->setText(Form::Pin, QStringLiteral("411001x"));
        form->setSelectedState(QStringLiteral("Maharashtra"));
        // Six digits start a lookup. Callers script a 404 for this PIN, so the typed city and the
        // chosen state stay as they are.
        form->setText(Form::Pin, QStringLiteral("411001"));
        QCOMPARE(form->next(), Form::Outcome::Moved);
        // Leaves the contact step with nothing typed, which works because an empty phone number is
        // accepted.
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
        // Sends PIN lookups to the fake backend. It is set before the form is built, so the form
        // cannot start out with another address.
        qputenv("DORMEK_PINCODE_BASE_URL", backend->rootUrl().toUtf8());
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
        ownForm = std::make_unique<Form>(QStringLiteral("12"));
        form = ownForm.get();
    }
    void cleanup()
    {
        // Tests of the form alone never open a window, so host and window are checked before use.
        // Snacks and dialogs are closed while their window still exists.
        if (f.host) {
            f.host->clearSnackBars();
            while (f.host->modalCount() > 0)
                f.host->closeTop();
        }
        if (f.window)
            f.closeWindow();
        // The pointer may refer to the form of a dialog that is now closed, so it is cleared
        // before the next test sets it again.
        form = nullptr;
        ownForm.reset();
    }

    // A dialog over a window of its own; `form` is its form from here on.
    CreateStoreDialog *openDialog(std::shared_ptr<const Outcome<std::optional<QVariant>>> &closed)
    {
        // Shows the dialog as a running task and hands its outcome back through the parameter,
        // which is marked finished once the dialog has closed. The form from init stays alive but
        // is no longer the one under test.
        f.openWindow(QSize(1280, 800));
        f.showWindow();
        auto *dialog = new CreateStoreDialog(QStringLiteral("12"));
        form = dialog->form();
        closed = startTask(f.host->showDialog(dialog));
        // QTRY_VERIFY contains a bare return, which does not compile in a function returning a
        // pointer. The lambda returns void, so a failed wait leaves only the lambda.
        [&] { QTRY_VERIFY(dialog->isVisible()); }();
        return dialog;
    }

    void fieldChecks_data()
    {
        // An empty problem means that the text is accepted.
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem");
        // Two spaces count as no name, so the required message is expected for blank text too.
        QTest::newRow("store name") << 0 << int(Form::StoreName) << "  " << "Store name is required";
        QTest::newRow("PIN required") << 1 << int(Form::Pin) << "" << "This field is required";
        QTest::newRow("PIN of letters") << 1 << int(Form::Pin) << "abcdef" << "Enter a valid 6-digit PIN code";
        QTest::newRow("PIN of five digits") << 1 << int(Form::Pin) << "56000" << "Enter a valid 6-digit PIN code";
        // Ten characters but only nine digits, so a check of the length alone would let it
        // through.
        QTest::newRow("phone of ten characters") << 2 << int(Form::Phone) << "98765-4321" << "Enter valid 10-digit number";
        // The country code is not stripped: the number has ten digits after +91 and is still
        // refused.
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
        // Asks for the problems of one step directly, so the form need not have moved there first.
        const auto problems = form->fieldProblems(step);
        // Stays empty when the step reports nothing for this field, which then matches the empty
        // problem of an accepted text.
        QString found;
        for (const auto &[which, message] : problems)
            if (which == field)
                found = message;
        QCOMPARE(found, problem);
    }

    // Walks through the whole form and tells two kinds of stop apart: FieldProblems for a text
    // that fails its own check, and Refused with a message when details of the step are missing.
    void stepMessages()
    {
        QSignalSpy messages(form, &Form::message);
        QCOMPARE(form->next(), Form::Outcome::FieldProblems);
        form->setText(Form::StoreName, QStringLiteral("New Mart"));
        QCOMPARE(form->next(), Form::Outcome::Moved);
        form->setText(Form::City, QStringLiteral("Pune"));
        // The lookup fails, so it cannot fill in the state that the next check needs to be
        // missing.
        backend->on("GET", QStringLiteral("/pincode/411001"), FakeResponse::json(404, J("{}")));
        form->setText(Form::Pin, QStringLiteral("411001"));
        QCOMPARE(form->next(), Form::Outcome::Refused);
        QCOMPARE(messages.last().at(0).toString(), QStringLiteral("Location details are incomplete"));
        form->setSelectedState(QStringLiteral("Maharashtra"));
        QCOMPARE(form->next(), Form::Outcome::Moved);
        QCOMPARE(form->next(), Form::Outcome::Moved);
        form->toggleGst();
        QCOMPARE(form->registeredState(), QStringLiteral("Maharashtra"));   // the chosen state, preselected
        // Clears the preselected state again, so a GSTIN alone has to be refused as incomplete.
        form->setRegisteredState(QString());
        form->setText(Form::GstIn, QStringLiteral("27AAAAA0000A1Z5"));
        QCOMPARE(form->next(), Form::Outcome::Refused);
        QCOMPARE(messages.last().at(0).toString(), QStringLiteral("Please fill all GST details"));
        form->setRegisteredState(QStringLiteral("Goa"));
        // The GST step is the last one, so a complete form answers Submit here and not Moved.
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
        // The test types a GSTIN and chooses "Composition" in both rows. With GST off, neither may
        // reach the body.
        QTest::newRow("GST off: empty texts whatever was typed")
            << false
            << QByteArray(R"({"store_id":"12","store_access":true,"store_name":"New Mart","legal_name":"New Mart",)"
                          R"("city":"Pune","area":"","state":"Maharashtra","pin":411001,"is_gst_enabled":false,)"
                          R"("gst_in":"","gst_registered_state":"","gst_registration_type":"","phone_number":"",)"
                          R"("email":"","website_url":""})");
        // The registered state is not set by the test. It comes from switching GST on, which
        // copies the chosen Maharashtra.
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
        // Compares the serialized bytes, so the order of keys, the PIN as a number (411001, not
        // "411001") and empty strings for blank fields are all fixed by this check.
        QCOMPARE(jsonBytes(PurchasesApi::registrationBody(form->registration())), body);
    }

    void pinLookupFillsCityAndState()
    {
        backend->on("GET", QStringLiteral("/pincode/600001"), pinAnswer("Chennai", "TAMIL NADU"));
        // GST is switched on before the lookup, so the registered state has to follow the answer
        // along with the store's own state.
        form->toggleGst();
        form->setText(Form::Pin, QStringLiteral("600001"));
        // Checked without waiting: the form has to report the lookup as soon as the sixth digit is
        // set.
        QVERIFY(form->isLookingUpPin());
        QTRY_VERIFY(!form->isLookingUpPin());
        QCOMPARE(form->text(Form::City), QStringLiteral("Chennai"));
        // The answer says "TAMIL NADU". The match ignores case and the form keeps the spelling of
        // its list.
        QCOMPARE(form->selectedState(), QStringLiteral("Tamil Nadu"));
        QCOMPARE(form->registeredState(), QStringLiteral("Tamil Nadu"));

        // A state outside the list leaves the choice; the city still follows.
        backend->on("GET", QStringLiteral("/pincode/999999"), pinAnswer("Atlantis", "Nowhere"));
        form->setText(Form::Pin, QStringLiteral("999999"));
        QTRY_COMPARE(form->text(Form::City), QStringLiteral("Atlantis"));
        QCOMPARE(form->selectedState(), QStringLiteral("Tamil Nadu"));
        // One PIN set once leads to one request.
        QCOMPARE(backend->requestsTo("GET", QStringLiteral("/pincode/999999")).size(), 1);
    }

    void aLatePinAnswerForAnOlderTextIsDropped()
    {
        backend->on("GET", QStringLiteral("/pincode/560001"), pinAnswer("Bengaluru", "Karnataka"));
        backend->on("GET", QStringLiteral("/pincode/600001"), pinAnswer("Chennai", "Tamil Nadu"));
        // Holds back the answer for the first PIN, so that it arrives after the answer for the
        // second.
        backend->hold("GET", QStringLiteral("/pincode/560001"));
        form->setText(Form::Pin, QStringLiteral("560001"));
        // Waits until the older request has reached the backend. Typing the second PIN earlier
        // could mean that there is no late answer to drop.
        QTRY_COMPARE(backend->heldCount("GET", QStringLiteral("/pincode/560001")), 1);
        form->setText(Form::Pin, QStringLiteral("600001"));
        QTRY_COMPARE(form->text(Form::City), QStringLiteral("Chennai"));
        // Bengaluru arrives now, while the field already reads 600001. City and state have to stay
        // with Chennai and Tamil Nadu.
        QVERIFY(backend->release("GET", QStringLiteral("/pincode/560001")));
        QTRY_VERIFY(!form->isLookingUpPin());
        QCOMPARE(form->text(Form::City), QStringLiteral("Chennai"));
        QCOMPARE(form->selectedState(), QStringLiteral("Tamil Nadu"));
    }

    // "Finish" registers through the dialog's write road: a store made is said with its record (an
    // empty map without an id) and closes the dialog with true; one that may have been made closes it
    // too, saying so, with no record (the opener searches again); a refusal shows inside and keeps
    // the dialog on its step.
    void submission_data()
    {
        QTest::addColumn<bool>("gst");
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("result");   // the record said; empty: none
        QTest::addColumn<QString>("shown");    // the snack, or the refusal inside
        // The answer has neither GSTIN nor city, so the record takes both from the form. The
        // numeric id 55 is reported as the text "55".
        QTest::newRow("200 with the store")
            << true << FakeResponse::json(200, J(R"({"status": 200, "data": {"store_id": 55, "store_name": "NM"}})")) << true
            << R"({"id":"55","name":"NM","gst_in":"27AAAAA0000A1Z5","city":"Pune"})" << "Store created successfully!";
        // A GSTIN was typed here too, but with GST off the record carries null. The name falls
        // back to the form's, while the city in the answer wins over the typed "Pune".
        QTest::newRow("201 counts, no GSTIN fallback with GST off")
            << false << FakeResponse::json(201, J(R"({"status": 201, "data": {"store_id": "s-9", "city": "Pune City"}})"))
            << true << R"({"id":"s-9","name":"New Mart","gst_in":null,"city":"Pune City"})" << "Store created successfully!";
        // Made all the same: an empty map, and the wizard searches its suppliers again.
        QTest::newRow("accepted without a store id")
            << false << FakeResponse::json(200, J(R"({"status": 200, "data": {}})")) << true << "{}"
            << "Store created successfully!";
        // Without a status nobody can tell whether the store was made. The dialog closes with the
        // cautious wording and no record is reported.
        QTest::newRow("accepted without a status to read")
            << false << FakeResponse::json(200, J(R"({"data": {"store_id": 55}})")) << true << ""
            << maybeSavedText(QStringLiteral("supplier"), FailureKind::Malformed);
        QTest::newRow("a gateway's 502") << false << FakeResponse::json(502, J("{}")) << true << ""
                                         << maybeSavedText(QStringLiteral("supplier"), FailureKind::Gateway);
        // The HTTP status is 200, but the status inside the body decides, and its message is shown
        // as it came.
        QTest::newRow("refused with words")
            << false << FakeResponse::json(200, J(R"({"status": 400, "message": "Name taken"})")) << false << ""
            << "Name taken";
        // With no message in the answer, a fixed text stands in for it.
        QTest::newRow("refused without words")
            << false << FakeResponse::json(200, J(R"({"status": 500})")) << false << "" << "Failed to create store";
    }
    void submission()
    {
        QFETCH(bool, gst);
        QFETCH(FakeResponse, answer);
        QFETCH(bool, closes);
        QFETCH(QString, result);
        QFETCH(QString, shown);
        backend->on("GET", QStringLiteral("/pincode/411001"), FakeResponse::json(404, J("{}")));
        std::shared_ptr<const Outcome<std::optional<QVariant>>> closed;
        // A QPointer turns null if closing destroys the dialog, so it cannot dangle once the task
        // has finished.
        QPointer<CreateStoreDialog> dialog = openDialog(closed);
        fillToGst();
        form->setText(Form::GstIn, QStringLiteral("27AAAAA0000A1Z5"));
        if (gst) {
            form->toggleGst();
            QVERIFY(!form->registeredState().isEmpty());
        }
        backend->on("POST", kRegister, answer);
        // Collects one entry for each signal, so a record reported twice would fail the comparison
        // at the end just as a missing one would.
        QStringList said;
        connect(dialog, &CreateStoreDialog::registered, this,
                [&said](const Json &store) { said << QString::fromUtf8(jsonBytes(store)); });
        QCOMPARE(dialog->saveButton()->text(), QStringLiteral("Finish"));
        dialog->save();
        if (closes) {
            QTRY_VERIFY(closed->finished);
            // The dialog closes with true even when the store only may have been made, so this
            // value alone does not prove that a record exists.
            QCOMPARE(closed->value->value().toBool(), true);
            QTRY_COMPARE(snackText(f.host), shown);
        } else {
            QTRY_COMPARE(snackText(f.host), shown);
            // The refusal is read from the host's snack text, and the dialog's own error label has
            // to stay hidden.
            QVERIFY(!dialog->errorLabel()->isVisibleTo(dialog));
            QVERIFY(!dialog->isSaving());
            QVERIFY(!closed->finished);
            QCOMPARE(form->currentStep(), int(Form::Gst));
            QVERIFY(dialog->saveButton()->isEnabled());
        }
        QCOMPARE(said, result.isEmpty() ? QStringList() : QStringList{result});
        // Exactly one POST in each row, also after the 502: sending again could register the store
        // twice.
        QCOMPARE(backend->countOf("POST", kRegister), 1);
    }

    // While it registers the dialog stays (Escape, the close icon) and sends once (a second press, a held
    // Return); its steps stay put.
    void registeringHoldsTheDialog()
    {
        backend->on("GET", QStringLiteral("/pincode/411001"), FakeResponse::json(404, J("{}")));
        std::shared_ptr<const Outcome<std::optional<QVariant>>> closed;
        QPointer<CreateStoreDialog> dialog = openDialog(closed);
        fillToGst();
        form->toggleGst();
        QLineEdit *gstin = dialog->field(Form::GstIn);
        gstin->setText(QStringLiteral("27AAAAA0000A1Z5"));
        backend->on("POST", kRegister, FakeResponse::json(201, J(R"({"status": 201, "data": {"store_id": "s-9"}})")));
        // Keeps the registration unanswered, so the checks below meet the dialog in the middle of
        // saving.
        backend->hold("POST", kRegister);
        dialog->save();
        // Waits for the request to arrive, so the dialog is surely busy before keys and clicks are
        // tried on it.
        QTRY_COMPARE(backend->heldCount("POST", kRegister), 1);
        QVERIFY(dialog->saveButton()->isBusy());
        for (int repeat = 0; repeat < 3; ++repeat) {
            // The last argument marks the event as an auto-repeat, which is what a held key sends.
            // The events go straight to the GSTIN field.
            QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(gstin, &held);
        }
        dialog->save();
        QTest::keyClick(gstin, Qt::Key_Escape);
        QVERIFY(!dialog->closeButton()->isEnabled());
        // Closing through the host is turned down too, so code outside the dialog cannot remove it
        // during the save either.
        QVERIFY(!OverlayHost::close(dialog));
        QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("createStoreStep0"))->isEnabled());
        QCOMPARE(f.host->modalCount(), 1);
        QVERIFY(!closed->finished);
        QVERIFY(backend->release("POST", kRegister));
        QTRY_VERIFY(closed->finished);
        QCOMPARE(closed->value->value().toBool(), true);
        // Counted after the answer has been handled, so a press that had merely been queued during
        // the save would show up as a second POST.
        QCOMPARE(backend->countOf("POST", kRegister), 1);
    }

    // The dialog as it is drawn: the title and its line at the left; back (from the second step on),
    // "Next" with a forward arrow or "Finish" with a check mark, and the close icon at the header's
    // right, above the steps; no Cancel. The close icon leaves with no result.
    void dialogShape()
    {
        backend->on("GET", QStringLiteral("/pincode/411001"), FakeResponse::json(404, J("{}")));
        std::shared_ptr<const Outcome<std::optional<QVariant>>> closed;
        QPointer<CreateStoreDialog> dialog = openDialog(closed);
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Add New Supplier"));
        QCOMPARE(dialog->subtitleLabel()->text(), QStringLiteral("Register a new store partner"));
        QVERIFY(dialog->subtitleLabel()->isVisible());
        QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("createStoreCancelButton")));
        auto *back = dialog->findChild<QAbstractButton *>(QStringLiteral("createStoreBackButton"));
        // Positions are mapped to the dialog, because widgets with different parents cannot be
        // compared by their own coordinates.
        const auto x = [&](QWidget *w) { return w->mapTo(dialog, QPoint()).x(); };
        const auto y = [&](QWidget *w) { return w->mapTo(dialog, QPoint()).y(); };
        QWidget *steps = dialog->findChild<QPushButton *>(QStringLiteral("createStoreStep0"));
        QVERIFY(!back->isVisible());
        QVERIFY(x(dialog->saveButton()) > dialog->titleLabel()->geometry().right());
        QVERIFY(x(dialog->closeButton()) > x(dialog->saveButton()));
        QVERIFY(y(dialog->saveButton()) < y(steps));
        QCOMPARE(dialog->saveButton()->text(), QStringLiteral("Next"));
        // Icons are compared as rendered images, since the picture itself is what has to differ
        // between "Next" and "Finish".
        const QImage next = dialog->saveButton()->icon().pixmap(18).toImage();
        QVERIFY(!next.isNull());

        dialog->field(Form::StoreName)->setText(QStringLiteral("New Mart"));
        dialog->save();
        QCOMPARE(form->currentStep(), int(Form::Location));
        QVERIFY(back->isVisible());
        QVERIFY(x(back) > dialog->titleLabel()->geometry().right() && x(back) < x(dialog->saveButton()));
        // The second step is not the last one, so the arrow has to be unchanged.
        QCOMPARE(dialog->saveButton()->icon().pixmap(18).toImage(), next);
        form->setText(Form::Pin, QStringLiteral("411001"));
        form->setText(Form::City, QStringLiteral("Pune"));
        form->setSelectedState(QStringLiteral("Maharashtra"));
        QCOMPARE(form->next(), Form::Outcome::Moved);
        QCOMPARE(form->next(), Form::Outcome::Moved);
        QCOMPARE(dialog->saveButton()->text(), QStringLiteral("Finish"));
        const QImage finish = dialog->saveButton()->icon().pixmap(18).toImage();
        QVERIFY(!finish.isNull());
        QVERIFY(finish != next);

        dialog->closeButton()->click();
        QTRY_VERIFY(closed->finished);
        // The task has an outcome, but the optional inside it is empty. That is how an opener
        // tells leaving from a registration, which gives true.
        QVERIFY(!closed->value->has_value());
    }

    // A PIN that is not six digits is never registered: "Finish" goes back to its step.
    void submissionRepeatsTheStepChecks()
    {
        backend->on("GET", QStringLiteral("/pincode/411001"), FakeResponse::json(404, J("{}")));
        fillToGst();
        // Spoils the PIN after its step was passed, leaving four digits while the form stands on
        // the GST step. The last next() therefore has to check the earlier steps again.
        form->setText(Form::Pin, QStringLiteral("4110"));
        QCOMPARE(form->next(), Form::Outcome::FieldProblems);
        QCOMPARE(form->currentStep(), int(Form::Location));
        QCOMPARE(backend->countOf("POST", kRegister), 0);
    }
};

// As the test class is declared in this source file, its meta-object code comes in through the
// .moc include below.
DORMEK_TEST_MAIN(TestPartnerStoreForm)
} // namespace test_partner_store_form

#include "test_partner_store_form.moc"
