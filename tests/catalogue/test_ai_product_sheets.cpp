/*
 * Tests the two sheets that turn a typed description into an AI-written product template and
 * publish it: one adds the product to a store, the other hands the finished template back to its
 * opener. Both work on an AiTemplateDraft whose flavour sets the differences, so bodies and
 * generation failures are tested on a bare draft and the rest by clicks in a window. A POST takes
 * the draft from input to review, and the reviewed fields then go out with a PUT. That ends in a
 * closed sheet, in a refusal that leaves the review open, or in an outcome nobody knows. Answers
 * are scripted before the click, and held where the state in between is checked.
 */
#include "app/screen_catalog.h"
#include "catalogue/ai_product_sheet.h"
#include "catalogue/ai_sheet_parts.h"
#include "catalogue/ai_template_draft.h"
#include "catalogue/ai_template_generator_sheet.h"
#include "catalogue/product_template_api.h"
#include "core/api_service.h"
#include "core/write_once.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "support/write_pass.h"
#include "ui/product_template_generator.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

// Lets a flavour travel through a test data column. The macro has to stand outside any namespace
// and before the first column of that type.
Q_DECLARE_METATYPE(AiTemplateDraft::Flavour)

namespace test_ai_product_sheets {

namespace {
const QString kGenerate = QStringLiteral("/create-product-template-from-ai/");
const QString kPublish = QStringLiteral("/update-product-template/");
using Flavour = AiTemplateDraft::Flavour;
using Phase = AiTemplateDraft::Phase;

// Unwraps the parse result at once, so it is meant for literals known to be valid JSON.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

// A template as the AI writes it, with keys the sheets do not read.
const char *const kTemplate = R"({
  "product_template_id": "tpl-7", "product_name": "Masala Tea", "brand": "Chai Co", "hsn_code": 9023,
  "parent_category": "Beverages", "child_category": "Tea", "slug": "masala-tea",
  "product_description": "Spiced black tea", "combinations_generated": 5,
  "ai_metadata": {"model_used": "m-large", "variations_found": 3, "total_combinations": 4},
  "combinations": [{"combination_id": 81, "combination_name": "250 g"}], "extra": {"kept": true}
})";

FakeResponse generated(const Json &response = J(kTemplate)) { return FakeResponse::envelope(200, response, "ok"); }
// The answer holds an id and a draft flag but none of the edited fields. What the generator hands
// back can therefore not be read from here and has to come from the form.
FakeResponse published() { return FakeResponse::envelope(200, J(R"({"id": "tpl-7", "is_draft": false})"), "ok"); }

// Finds the verb from the path: the generate path is asked with POST, the other with PUT. Gives
// the last body sent, or nothing when no request went out, so that a comparison fails and no empty
// list is read.
QByteArray bodyOf(const FakeBackend &backend, const QString &path)
{
    const QList<RecordedRequest> requests = backend.requestsTo(path == kGenerate ? "POST" : "PUT", path);
    return requests.isEmpty() ? QByteArray() : requests.last().body;
}

// Both sheets give their close icon the same object name, so one lookup serves either.
QToolButton *closeButton(QWidget *sheet)
{
    return sheet->findChild<QToolButton *>(QStringLiteral("aiSheetCloseButton"));
}

// A missing label reads as empty text, which differs from every expected line: even the default
// model line begins with "Model: ".
QString infoText(QWidget *sheet, const char *name)
{
    const auto *label = sheet->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}
} // namespace

class TestAiProductSheets : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    FakeBackend *backend = nullptr;

    // Runs a draft's generation to its end (no window).
    void generateWith(AiTemplateDraft &draft, const QString &text)
    {
        // ok() says only that the task ran to its end. A refused generation passes here as well,
        // and its failure is read from the draft.
        QVERIFY(awaitTask(draft.generate(text)).ok());
    }

    void openWindow()
    {
        f.openWindow(QSize(1000, 900));
        f.showWindow();
    }

    // The add-product sheet over a dialog standing for the add-product dialog that opens it.
    AiProductBottomSheet *openAddSheet(const QString &initialText = QStringLiteral("masala tea"))
    {
        // The order sets the stack: the window, then the dialog, then the sheet on top of it. The
        // tasks are dropped because these tests watch the host's modals;
        // closingDuringThePauseClosesNothingElse() needs the sheet's task and so opens it by hand.
        openWindow();
        (void)startTask(f.host->showDialog(new QLabel(QStringLiteral("Add product"))));
        auto *sheet = new AiProductBottomSheet(QStringLiteral("store-1"), initialText);
        (void)startTask(f.host->showBottomSheet(sheet));
        return sheet;
    }

    // Opens the sheet the way a caller does, through generateProductTemplate(), and then picks it
    // up as the topmost modal; the pointer is null if something else lies there. The result is
    // handed out through the first argument. It stays unfinished while the sheet is open, and
    // afterwards holds the published template or the note that it may have been published.
    AiProductTemplateGeneratorSheet *openGenerator(std::shared_ptr<const Outcome<GeneratedTemplate>> &result,
                                                   const QString &initialText = QStringLiteral("masala tea"))
    {
        openWindow();
        // Registered before the call below, which is given a window, a store and a text but no
        // sheet.
        registerAppScreens(ScreenRegistry::instance());
        result = startTask(generateProductTemplate(f.window, QStringLiteral("store-1"), initialText));
        return qobject_cast<AiProductTemplateGeneratorSheet *>(f.host->topModalContent());
    }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    void init()
    {
        // The reset comes before the token, and the token is waited for, so that it is there
        // before a test sends its first request.
        resetForNextTest(*backend);
        QVERIFY(awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt)).ok());
    }
    void cleanup() { f.closeWindow(); }

    // ---- requests ----

    void bodiesAreTheCoresBytes()
    {
        // Compared as bytes, so the order of the keys is checked too: the description first, then
        // the store's access and id.
        QCOMPARE(jsonBytes(ProductTemplateApi::generateBody(QStringLiteral("Red tea 250 g"), QStringLiteral("12"))),
                 QByteArray(R"({"product_string":"Red tea 250 g","store_access":true,"store_id":"12"})"));
        // The edits are passed through as they are. The value 40.0 keeps its decimal and does not
        // turn into 40.
        QCOMPARE(jsonBytes(ProductTemplateApi::publishBody(Json("t9"), QStringLiteral("12"),
                                                           J(R"([{"key":"mrp","value":40.0}])"))),
                 QByteArray(R"({"product_template_id":"t9","store_access":true,"store_id":"12","editables":[{"key":"mrp","value":40.0}]})"));
    }

    void blankDescriptionSendsNothing_data()
    {
        QTest::addColumn<Flavour>("flavour");
        QTest::newRow("add to store") << Flavour::AddToStore;
        QTest::newRow("generator") << Flavour::Generator;
    }
    void blankDescriptionSendsNothing()
    {
        QFETCH(Flavour, flavour);
        AiTemplateDraft draft(flavour, QStringLiteral("store-1"));
        // Line breaks and tabs count as blank as well as spaces, since the description field takes
        // several lines.
        generateWith(draft, QStringLiteral(" \n\t "));
        QCOMPARE(draft.phase(), Phase::Input);
        // Counts the requests to any path, so nothing at all may have left, not only no
        // generation.
        QCOMPARE(backend->requests().size(), 0);
    }

    // What each sheet sends: the add-product sheet trims and always sends "physical"; the generator
    // sends the texts as typed, the chosen type in lower case and the id in its text form.
    void publishBodies_data()
    {
        QTest::addColumn<Flavour>("flavour");
        QTest::addColumn<QString>("type");
        // Holds the id as JSON text: "tpl-7" with its quotes is a string and a bare 42 a number.
        // That makes it possible to test how each flavour passes on the type.
        QTest::addColumn<QByteArray>("templateId");
        QTest::addColumn<QByteArray>("body");
        // The fields given in publishBodies() with their outer white space removed. The HSN code
        // is among those fields but in neither list: it is shown for reading and not sent.
        const QByteArray trimmed =
            R"([{"field":"product_name","value":"Masala Tea"},{"field":"brand_name","value":"Chai Co"},)"
            R"({"field":"slug","value":"masala-tea"},{"field":"description","value":"Spiced"},)"
            R"({"field":"product_type","value":"physical"},{"field":"parent_category","value":"Beverages"},)"
            R"({"field":"child_category","value":"Tea"},{"field":"is_draft","value":false}])";
        // The same fields in the same order, but with each space and the line break kept. The type
        // is the chosen "Digital" in lower case.
        const QByteArray typed =
            R"([{"field":"product_name","value":" Masala Tea "},{"field":"brand_name","value":"Chai Co "},)"
            R"({"field":"slug","value":" masala-tea"},{"field":"description","value":"Spiced\n"},)"
            R"({"field":"product_type","value":"digital"},{"field":"parent_category","value":" Beverages"},)"
            R"({"field":"child_category","value":"Tea "},{"field":"is_draft","value":false}])";
        // Digital is chosen here, yet the list says "physical": this flavour does not look at the
        // chosen type.
        QTest::newRow("add to store, trimmed, physical though digital chosen")
            << Flavour::AddToStore << "Digital" << QByteArray(R"("tpl-7")")
            << QByteArray(R"({"product_template_id":"tpl-7","store_access":true,"store_id":"store-1","editables":)")
                   + trimmed + "}";
        // The number 42 goes back as a number, just as the generation delivered it.
        QTest::newRow("add to store, numeric id as it came")
            << Flavour::AddToStore << "Physical" << QByteArray("42")
            << QByteArray(R"({"product_template_id":42,"store_access":true,"store_id":"store-1","editables":)")
                   + trimmed + "}";
        // The same 42 goes out in quotes, because the generator sends the id in its text form.
        QTest::newRow("generator, as typed, digital, id as text")
            << Flavour::Generator << "Digital" << QByteArray("42")
            << QByteArray(R"({"product_template_id":"42","store_access":true,"store_id":"store-1","editables":)")
                   + typed + "}";
    }
    void publishBodies()
    {
        QFETCH(Flavour, flavour);
        QFETCH(QString, type);
        QFETCH(QByteArray, templateId);
        // Only the id is changed, so the rows differ in nothing else that the generation answers.
        Json answer = J(kTemplate);
        answer["product_template_id"] = parseJson(templateId).value();
        backend->on("POST", kGenerate, generated(answer));
        backend->on("PUT", kPublish, published());
        AiTemplateDraft draft(flavour, QStringLiteral("store-1"));
        // Chosen before the generation and still in force when publishing: the generator row
        // expects "digital" in its body.
        draft.setProductType(type);
        generateWith(draft, QStringLiteral("  masala tea 250 g  "));
        // The description is trimmed before it is sent, by both flavours. The generator's "as
        // typed" holds for the reviewed fields only.
        QCOMPARE(bodyOf(*backend, kGenerate),
                 QByteArray(R"({"product_string":"masala tea 250 g","store_access":true,"store_id":"store-1"})"));
        QCOMPARE(draft.phase(), Phase::Review);
        // In the order name, brand, HSN code, parent category, child category, slug, description.
        // All but the HSN code carry stray white space, so each one shows whether it was trimmed.
        const TemplateFields fields{QStringLiteral(" Masala Tea "), QStringLiteral("Chai Co "), QStringLiteral("9023"),
                                    QStringLiteral(" Beverages"),   QStringLiteral("Tea "),     QStringLiteral(" masala-tea"),
                                    QStringLiteral("Spiced\n")};
        // Two layers of result: ok() says the task itself went through, and the optional inside
        // holds a refusal. Empty means the publish was accepted.
        const auto refusal = awaitTask(draft.publish(testPass(), fields));
        QVERIFY(refusal.ok() && !refusal.value->has_value());
        // QTEST compares with the "body" column of the row being run.
        QTEST(bodyOf(*backend, kPublish), "body");
    }

    // ---- generation ----

    void generationFailures_data()
    {
        // The two flavours report a failure in different places: the add-product one in the
        // draft's error text, the generator by the failed signal. Each row fills one of the two
        // columns, and the empty one means that this place must stay silent.
        QTest::addColumn<Flavour>("flavour");
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("errorBox");    // the add-product sheet's input view
        QTest::addColumn<QString>("snackStart");  // the generator's red snack bar
        const QString failed = AiTemplateDraft::kGenerationFailed, nothing = AiTemplateDraft::kNothingGenerated;
        // Accepted with status 200, but with null where the template should be.
        const FakeResponse noResponse = FakeResponse::envelope(200, Json(), "ok");
        // The back-end's "Quota used up" is not what the expected texts begin with: both flavours
        // start with their own fixed sentence.
        const FakeResponse refused = FakeResponse::envelope(400, Json(), "Quota used up");
        // An array is valid JSON and not null, so this row checks the kind of the response and not
        // just its presence.
        const FakeResponse listed = FakeResponse::envelope(200, Json::array(), "ok");
        const FakeResponse httpError = FakeResponse::json(500, J(R"({"detail": "boom"})"));
        QTest::newRow("add: no response") << Flavour::AddToStore << noResponse << failed << "";
        QTest::newRow("add: refused") << Flavour::AddToStore << refused << failed << "";
        QTest::newRow("add: response not a template") << Flavour::AddToStore << listed << failed << "";
        // A request that failed as such gets the reason in plain words, without the fixed sentence
        // of the rows above.
        QTest::newRow("add: failed request, in plain words")
            << Flavour::AddToStore << httpError << "The server refused (HTTP 500)." << "";
        QTest::newRow("generator: no response") << Flavour::Generator << noResponse << "" << nothing;
        // An object without any keys counts as nothing generated, the same as a null response.
        QTest::newRow("generator: empty template")
            << Flavour::Generator << FakeResponse::envelope(200, Json::object(), "ok") << "" << nothing;
        QTest::newRow("generator: refused") << Flavour::Generator << refused << "" << nothing;
        // Three parts in a row: "Error: ", then what the call was trying to do, then the same
        // plain reason that the other flavour shows alone.
        QTest::newRow("generator: failed request, after Error and the call's words")
            << Flavour::Generator << httpError << ""
            << "Error: Failed to generate product from AI: The server refused (HTTP 500).";
    }
    void generationFailures()
    {
        QFETCH(Flavour, flavour);
        QFETCH(FakeResponse, answer);
        QFETCH(QString, errorBox);
        QFETCH(QString, snackStart);
        backend->on("POST", kGenerate, answer);
        AiTemplateDraft draft(flavour, QStringLiteral("store-1"));
        QSignalSpy failures(&draft, &AiTemplateDraft::failed);
        generateWith(draft, QStringLiteral("masala tea"));
        QCOMPARE(draft.phase(), Phase::Input);
        // Nothing of the answer is kept after a failure, so no later step can take it for a
        // template.
        QVERIFY(draft.generated().is_null());
        // An empty expectation is checked with isEmpty(), because startsWith() is true for any
        // text when the beginning is empty.
        if (errorBox.isEmpty())
            QVERIFY2(draft.errorText().isEmpty(), qPrintable(draft.errorText()));
        else
            QVERIFY2(draft.errorText().startsWith(errorBox), qPrintable(draft.errorText()));
        // Checked before the text is read below, since first() needs at least one recorded signal.
        QCOMPARE(failures.size(), snackStart.isEmpty() ? 0 : 1);
        if (!snackStart.isEmpty())
            QVERIFY2(failures.first().first().toString().startsWith(snackStart),
                     qPrintable(failures.first().first().toString()));
    }

    // Both sheets show a number as its digits, keep the HSN code out of reach, and fill the info box
    // with their own defaults when the template has no metadata.
    void reviewShowsTheTemplate_data()
    {
        QTest::addColumn<bool>("generator");
        QTest::addColumn<bool>("withMetadata");
        QTest::addColumn<QStringList>("info");
        // The count of combinations shows where each sheet reads it. This one shows 5, from
        // combinations_generated at the top level; the generator further down shows 4, from
        // total_combinations inside ai_metadata.
        QTest::newRow("add, metadata") << false << true
                                       << QStringList{"Model: m-large", "Variations: 3", "Combinations: 5"};
        // Without metadata this sheet leaves the model blank and counts 0, while the generator
        // fills in a model name, 2 and 1.
        QTest::newRow("add, defaults") << false << false << QStringList{"Model: ", "Variations: 0", "Combinations: 0"};
        QTest::newRow("generator, metadata") << true << true
                                             << QStringList{"Model: m-large", "Variations: 3", "Combinations: 4"};
        QTest::newRow("generator, defaults")
            << true << false << QStringList{"Model: gemini-2.5-flash", "Variations: 2", "Combinations: 1"};
    }
    void reviewShowsTheTemplate()
    {
        QFETCH(bool, generator);
        QFETCH(bool, withMetadata);
        Json answer = J(kTemplate);
        // Both keys go, because each sheet takes its combinations from a different one. With only
        // ai_metadata removed the add-product sheet would have a count to show.
        if (!withMetadata) {
            answer.erase("ai_metadata");
            answer.erase("combinations_generated");
        }
        backend->on("POST", kGenerate, generated(answer));
        std::shared_ptr<const Outcome<GeneratedTemplate>> result;
        // The cast gives both branches the common type QWidget *; the two sheet pointers have no
        // conversion to each other. From here on the widgets are found by the object names that
        // both sheets share.
        QWidget *sheet = generator ? static_cast<QWidget *>(openGenerator(result)) : openAddSheet();
        QVERIFY(sheet);
        QTest::mouseClick(sheet->findChild<AiActionButton *>(QStringLiteral("aiGenerateButton")), Qt::LeftButton);
        auto *hsn = sheet->findChild<QLineEdit *>(QStringLiteral("hsn_code"));
        // Waits for the answer to fill the form. The template has 9023 as a number and the field
        // shows its digits.
        QTRY_COMPARE(hsn->text(), QStringLiteral("9023"));
        QVERIFY(hsn->isReadOnly());
        QCOMPARE(sheet->findChild<QLineEdit *>(QStringLiteral("product_name"))->text(), QStringLiteral("Masala Tea"));
        QCOMPARE(sheet->findChild<QPlainTextEdit *>(QStringLiteral("product_description"))->toPlainText(),
                 QStringLiteral("Spiced black tea"));
        QTEST((QStringList{infoText(sheet, "aiInfoModel"), infoText(sheet, "aiInfoVariations"),
                           infoText(sheet, "aiInfoCombinations")}),
              "info");
    }

    // ---- the add-product sheet ----

    void addProductPhases()
    {
        backend->on("POST", kGenerate, generated());
        // Held so that the button can be read while the generation is out; otherwise the answer
        // could come before the checks.
        backend->hold("POST", kGenerate);
        AiProductBottomSheet *sheet = openAddSheet(QStringLiteral("masala tea"));
        QCOMPARE(sheet->titleLabel()->text(), QStringLiteral("Add New Product"));
        QTest::mouseClick(sheet->generateButton(), Qt::LeftButton);
        QTRY_COMPARE(backend->heldCount("POST", kGenerate), 1);
        QCOMPARE(sheet->generateButton()->labelText(), QStringLiteral("Generating…"));
        QVERIFY(sheet->generateButton()->isBusy());
        QVERIFY(!sheet->generateButton()->isEnabled());
        // The release is what lets the sheet move on: the view and the title change only when the
        // answer has been read.
        backend->release("POST", kGenerate);
        QTRY_VERIFY(sheet->showsReview());
        QCOMPARE(sheet->titleLabel()->text(), QStringLiteral("AI Generated Product"));
    }

    void addRefusedOrFailed_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("snackStart");
        // The add-product sheet passes the back-end's message on when there is one. The generator
        // does not; compare generatorPublishFailures_data().
        QTest::newRow("refused with message")
            << FakeResponse::envelope(400, Json(), "Slug already used") << "Slug already used";
        // The refusal is in the body of an HTTP 200 and brings no message, so the fixed text takes
        // its place.
        QTest::newRow("refused without message")
            << FakeResponse::json(200, J(R"({"status": 400})")) << AiTemplateDraft::kAddFailed;
        QTest::newRow("failed request") << FakeResponse::json(500, J("{}")) << "The server refused (HTTP 500).";
    }
    void addRefusedOrFailed()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, snackStart);
        backend->on("POST", kGenerate, generated());
        backend->on("PUT", kPublish, answer);
        AiProductBottomSheet *sheet = openAddSheet();
        QTest::mouseClick(sheet->generateButton(), Qt::LeftButton);
        QTRY_VERIFY(sheet->showsReview());
        // An edit that differs from the template, so that the check after the refusal would notice
        // a form filled afresh.
        sheet->field("product_name")->setText(QStringLiteral("Masala Tea Gold"));
        QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
        QTRY_VERIFY2(snackText(f.host).startsWith(snackStart), qPrintable(snackText(f.host)));
        // The review stays as edited, and Add can be pressed again.
        QVERIFY(sheet->showsReview());
        QCOMPARE(sheet->field("product_name")->text(), QStringLiteral("Masala Tea Gold"));
        // Waited for, because the snack bar alone does not say that the button has been released
        // yet.
        QTRY_VERIFY(sheet->addButton()->isEnabled());
        QCOMPARE(sheet->addButton()->labelText(), QStringLiteral("Add Product"));

        // Generate Again after a failed add: the input view, description as it was, no error box.
        QTest::mouseClick(sheet->generateAgainButton(), Qt::LeftButton);
        QVERIFY(!sheet->showsReview());
        QCOMPARE(sheet->descriptionField()->toPlainText(), QStringLiteral("masala tea"));
        // The box is the label's parent, and isHidden() asks for its own setting. The failed add
        // was told by the snack bar, so no error may be left in the input view.
        QVERIFY(sheet->errorLabel()->parentWidget()->isHidden());
    }

    void noTemplateIdSendsNothing_data()
    {
        QTest::addColumn<bool>("generator");
        QTest::newRow("add to store") << false;
        QTest::newRow("generator") << true;
    }
    void noTemplateIdSendsNothing()
    {
        QFETCH(bool, generator);
        Json answer = J(kTemplate);
        // The template still opens for review without its id; only the publish has nothing to
        // point at. That is why the test goes as far as the last button.
        answer.erase("product_template_id");
        backend->on("POST", kGenerate, generated(answer));
        std::shared_ptr<const Outcome<GeneratedTemplate>> result;
        QWidget *sheet = generator ? static_cast<QWidget *>(openGenerator(result)) : openAddSheet();
        QTest::mouseClick(sheet->findChild<AiActionButton *>(QStringLiteral("aiGenerateButton")), Qt::LeftButton);
        QTRY_COMPARE(sheet->findChild<QLineEdit *>(QStringLiteral("product_name"))->text(), QStringLiteral("Masala Tea"));
        // The one name the sheets do not share: each calls its publishing button differently.
        auto *publish = sheet->findChild<AiActionButton *>(generator ? QStringLiteral("aiPublishButton")
                                                                     : QStringLiteral("aiAddButton"));
        QTest::mouseClick(publish, Qt::LeftButton);
        // Read without waiting: no request is involved, so the text is there as soon as the click
        // returns.
        QCOMPARE(snackText(f.host), AiTemplateDraft::kNoTemplateId);
        QCOMPARE(backend->countOf("PUT", kPublish), 0);
        // The sheet stays on top and is not closed by the press.
        QCOMPARE(f.host->topModalContent(), sheet);
    }

    void addSuccessClosesAfterThePause()
    {
        backend->on("POST", kGenerate, generated());
        backend->on("PUT", kPublish, published());
        AiProductBottomSheet *sheet = openAddSheet();
        // Shortens the time between the reported add and the closing of the sheet, so the test
        // need not sit through the full pause.
        sheet->setCloseAfterAdd(std::chrono::milliseconds(50));
        QSignalSpy added(sheet, &AiProductBottomSheet::productAdded);
        // Read as the add is reported, before the pause can close the sheet.
        QString addLabel;
        // Both start as true, the opposite of what is expected, so the checks fail as well if the
        // signal never comes.
        bool addEnabled = true, againEnabled = true;
        connect(sheet, &AiProductBottomSheet::productAdded, this, [&] {
            addLabel = sheet->addButton()->labelText();
            addEnabled = sheet->addButton()->isEnabled();
            againEnabled = sheet->findChild<AiActionButton *>(QStringLiteral("aiGenerateAgainButton"))->isEnabled();
        });
        QTest::mouseClick(sheet->generateButton(), Qt::LeftButton);
        QTRY_VERIFY(sheet->showsReview());
        // The name is quoted in the snack bar as it stands in the field, spaces included, although
        // this sheet trims it in the request (see publishBodies_data()).
        sheet->field("product_name")->setText(QStringLiteral(" Masala Tea "));
        QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("✓ \" Masala Tea \" added to your store"));
        QCOMPARE(added.size(), 1);
        QCOMPARE(addLabel, QStringLiteral("Added to Store!"));
        QVERIFY(!addEnabled);
        QVERIFY(!againEnabled);
        QTRY_COMPARE(f.host->modalCount(), 1);   // the sheet is gone, the dialog below it stays
        QVERIFY(qobject_cast<QLabel *>(f.host->topModalContent()));
        QCOMPARE(backend->countOf("PUT", kPublish), 1);
    }

    // Closed during the pause the sheet closes as added (its opener reads the list again), and the
    // pause's end closes nothing else.
    void closingDuringThePauseClosesNothingElse()
    {
        backend->on("POST", kGenerate, generated());
        backend->on("PUT", kPublish, published());
        // Set up by hand and not through openAddSheet(), because this test needs the task that
        // finishes when the sheet closes.
        openWindow();
        (void)startTask(f.host->showDialog(new QLabel(QStringLiteral("Add product"))));
        auto *sheet = new AiProductBottomSheet(QStringLiteral("store-1"), QStringLiteral("masala tea"));
        const auto closed = startTask(f.host->showBottomSheet(sheet));
        // Long enough to press the close icon within the pause, and well short of the 400 ms
        // waited at the end.
        sheet->setCloseAfterAdd(std::chrono::milliseconds(150));
        QTest::mouseClick(sheet->generateButton(), Qt::LeftButton);
        QTRY_VERIFY(sheet->showsReview());
        QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
        // The add has gone through and the pause is running. Closing earlier would run into the
        // publish, during which the sheet cannot be left.
        QTRY_VERIFY(sheet->draft()->isAdded());
        QTest::mouseClick(closeButton(sheet), Qt::LeftButton);
        QTRY_VERIFY(closed->finished);
        // Three steps: the task has an outcome, the outcome carries a value, and that value is
        // true, which tells the opener that a product was added.
        QVERIFY(closed->value && closed->value->has_value() && closed->value->value().toBool());
        QCOMPARE(f.host->modalCount(), 1);
        // Past the pause: the dialog that opened the sheet is still there.
        QTest::qWait(400);
        // 400 ms have passed and the pause was 150, so its end is over. If it closed whatever lies
        // on top, the dialog would now be gone and the count 0.
        QCOMPARE(f.host->modalCount(), 1);
        QVERIFY(qobject_cast<QLabel *>(f.host->topModalContent()));
    }

    void generateAgainWaitsForThePublish_data()
    {
        QTest::addColumn<bool>("generator");
        QTest::newRow("add to store") << false;
        QTest::newRow("generator") << true;
    }
    void generateAgainWaitsForThePublish()
    {
        QFETCH(bool, generator);
        backend->on("POST", kGenerate, generated());
        // Refused on purpose: a successful publish would end in a closed sheet, and there would be
        // no button left to look at afterwards.
        backend->on("PUT", kPublish, FakeResponse::envelope(400, Json(), "No"));
        // Only the publish is held, so the generation before it is answered as usual.
        backend->hold("PUT", kPublish);
        std::shared_ptr<const Outcome<GeneratedTemplate>> result;
        QWidget *sheet = generator ? static_cast<QWidget *>(openGenerator(result)) : openAddSheet();
        QTest::mouseClick(sheet->findChild<AiActionButton *>(QStringLiteral("aiGenerateButton")), Qt::LeftButton);
        QTRY_COMPARE(sheet->findChild<QLineEdit *>(QStringLiteral("slug"))->text(), QStringLiteral("masala-tea"));
        auto *publish = sheet->findChild<AiActionButton *>(generator ? QStringLiteral("aiPublishButton")
                                                                     : QStringLiteral("aiAddButton"));
        auto *again = sheet->findChild<AiActionButton *>(QStringLiteral("aiGenerateAgainButton"));
        QTest::mouseClick(publish, Qt::LeftButton);
        QTRY_COMPARE(backend->heldCount("PUT", kPublish), 1);
        QVERIFY(publish->isBusy());
        QVERIFY(!again->isEnabled());
        // Goes past the disabled button and calls the draft itself, to show that the draft keeps
        // the rule too. Otherwise the template under review could be replaced while it is being
        // published.
        auto *draft = sheet->findChild<AiTemplateDraft *>();
        draft->generateAgain();   // as a press that got through
        QCOMPARE(draft->phase(), Phase::Review);
        backend->release("PUT", kPublish);
        // The button comes back with the answer, even though the publish was refused.
        QTRY_VERIFY(again->isEnabled());
        QVERIFY(!publish->isBusy());
    }

    // No answer in time, or one without a status to read (none, an empty body, a gateway's 502): the
    // product (or template) may have been published. The sheet closes saying so, hands nothing back,
    // and a second press while the first was out sent nothing.
    void publishWithoutAnswer_data()
    {
        QTest::addColumn<bool>("generator");
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("shown");
        // Runs the same four answers through both sheets, which gives eight rows. The row name is
        // put together from the sheet and the case, as in "generator, time-out".
        for (const bool generator : {false, true}) {
            const char *site = generator ? "generator" : "add to store";
            // The sentence names what may have been saved, and that differs: the generator
            // publishes a template, the other sheet a product.
            const QString thing = generator ? QStringLiteral("product template") : QStringLiteral("product");
            const QString unread = maybeSavedText(thing, FailureKind::Malformed);
            QTest::addRow("%s, time-out", site) << generator << FakeResponse::hang()
                                                << maybeSavedText(thing, FailureKind::Timeout);
            // The answer even repeats the id, but without a status it counts as unread, the same
            // as an empty one.
            QTest::addRow("%s, 2xx without status", site)
                << generator << FakeResponse::json(200, J(R"({"response":{"product_template_id":"tpl-7"}})")) << unread;
            QTest::addRow("%s, empty answer", site) << generator << FakeResponse::text(200, QByteArray()) << unread;
            QTest::addRow("%s, 502 after it left", site) << generator << FakeResponse::json(502, J("{}"))
                                                         << maybeSavedText(thing, FailureKind::Gateway);
        }
    }
    void publishWithoutAnswer()
    {
        QFETCH(bool, generator);
        QFETCH(FakeResponse, answer);
        QFETCH(QString, shown);
        backend->on("POST", kGenerate, generated());
        backend->on("PUT", kPublish, answer);
        std::shared_ptr<const Outcome<GeneratedTemplate>> result;
        // A QPointer turns null when the sheet is deleted, so it can be asked whether the sheet
        // has gone. A plain pointer would be left pointing at freed memory.
        QPointer<QWidget> sheet = generator ? static_cast<QWidget *>(openGenerator(result)) : openAddSheet();
        QTest::mouseClick(sheet->findChild<AiActionButton *>(QStringLiteral("aiGenerateButton")), Qt::LeftButton);
        QTRY_COMPARE(sheet->findChild<QLineEdit *>(QStringLiteral("slug"))->text(), QStringLiteral("masala-tea"));
        // Set only after the template has arrived, so the short limit applies to the publish and
        // cannot cut the generation off.
        ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
        auto *publish = sheet->findChild<AiActionButton *>(generator ? QStringLiteral("aiPublishButton")
                                                                     : QStringLiteral("aiAddButton"));
        QTest::mouseClick(publish, Qt::LeftButton);
        // The second press comes while the first is still out. The button is disabled by then, and
        // the count of one request below confirms that nothing more was sent.
        QTest::mouseClick(publish, Qt::LeftButton);
        QVERIFY(!publish->isEnabled());
        QTRY_VERIFY(!sheet);
        QTRY_COMPARE(snackText(f.host), shown);
        QCOMPARE(backend->countOf("PUT", kPublish), 1);
        if (generator) {
            // It may have been published: the opener hears so, and searches again.
            QTRY_VERIFY(result->finished);
            // No template is handed back, but the flag is set. That sets this end apart from a
            // sheet closed with nothing done, where both are empty.
            QVERIFY(result->ok() && !result->value->published && result->value->maybePublished);
        } else {
            QCOMPARE(f.host->modalCount(), 1);   // the add-product dialog below stays
        }
    }

    // ---- the generator sheet ----

    void generatorHandsBackThePublishedTemplate()
    {
        backend->on("POST", kGenerate, generated());
        backend->on("PUT", kPublish, published());
        std::shared_ptr<const Outcome<GeneratedTemplate>> result;
        AiProductTemplateGeneratorSheet *sheet = openGenerator(result, QStringLiteral("  masala tea  "));
        QVERIFY(sheet);
        // The opening text is put into the field as given, with its spaces; trimming happens only
        // when it is sent.
        QCOMPARE(sheet->descriptionField()->toPlainText(), QStringLiteral("  masala tea  "));
        QTest::mouseClick(sheet->generateButton(), Qt::LeftButton);
        QTRY_VERIFY(sheet->showsGeneratedForm());
        // The space at the end is there on purpose, to show that the name is handed back exactly
        // as typed.
        sheet->field("product_name")->setText(QStringLiteral("Masala Tea Gold "));
        sheet->productTypeBox()->setCurrentText(QStringLiteral("Digital"));
        QTest::mouseClick(sheet->publishButton(), Qt::LeftButton);
        QTRY_VERIFY(result->finished);
        QVERIFY(result->ok() && result->value->published.has_value());
        // The generated template with the form laid over it. The name is the edited one, the HSN
        // code is now text because it comes from a field, and product_type is added at the end
        // with its capital, though the request sends it in lower case. Keys the sheet does not
        // read, such as "extra", come back untouched.
        const Json expected = J(R"({
          "product_template_id": "tpl-7", "product_name": "Masala Tea Gold ", "brand": "Chai Co", "hsn_code": "9023",
          "parent_category": "Beverages", "child_category": "Tea", "slug": "masala-tea",
          "product_description": "Spiced black tea", "combinations_generated": 5,
          "ai_metadata": {"model_used": "m-large", "variations_found": 3, "total_combinations": 4},
          "combinations": [{"combination_id": 81, "combination_name": "250 g"}], "extra": {"kept": true},
          "product_type": "Digital"
        })");
        // Compared as bytes, so the order of the keys has to survive the round trip as well.
        QCOMPARE(jsonBytes(*result->value->published), jsonBytes(expected));
        // Nothing lay under this sheet, so no modal is left.
        QCOMPARE(f.host->modalCount(), 0);
    }

    void generatorPublishFailures_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("snackStart");
        const QString nothing = AiTemplateDraft::kNothingPublished;
        // A status of 200 is not enough for the generator: without a response it has nothing
        // published to report.
        QTest::newRow("accepted without a template") << FakeResponse::envelope(200, Json(), "ok") << nothing;
        // The fixed text is expected and not "Slug already used", which the add-product sheet
        // would show.
        QTest::newRow("refused") << FakeResponse::envelope(400, Json(), "Slug already used") << nothing;
        QTest::newRow("failed request") << FakeResponse::json(500, J("{}"))
                                        << "Failed to update product template: The server refused (HTTP 500).";
    }
    void generatorPublishFailures()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, snackStart);
        backend->on("POST", kGenerate, generated());
        backend->on("PUT", kPublish, answer);
        std::shared_ptr<const Outcome<GeneratedTemplate>> result;
        AiProductTemplateGeneratorSheet *sheet = openGenerator(result);
        QTest::mouseClick(sheet->generateButton(), Qt::LeftButton);
        QTRY_VERIFY(sheet->showsGeneratedForm());
        QTest::mouseClick(sheet->publishButton(), Qt::LeftButton);
        QTRY_VERIFY2(snackText(f.host).startsWith(snackStart), qPrintable(snackText(f.host)));
        QVERIFY(sheet->showsGeneratedForm());
        // The opener is still waiting, since the form stays open for another try.
        QVERIFY(!result->finished);
    }

    // Closed while the generation runs (a read): the opener gets nothing and the late answer shows
    // nothing.
    void closingMidGenerationReturnsNothing()
    {
        // An answer that would show a snack bar, were it read.
        backend->on("POST", kGenerate, FakeResponse::envelope(400, Json(), "Busy"));
        // Held so that the sheet can be closed while the request is still out.
        backend->hold("POST", kGenerate);
        std::shared_ptr<const Outcome<GeneratedTemplate>> result;
        AiProductTemplateGeneratorSheet *sheet = openGenerator(result);
        QTest::mouseClick(sheet->generateButton(), Qt::LeftButton);
        QTRY_COMPARE(backend->heldCount("POST", kGenerate), 1);
        // The close icon works here, unlike during a publish: a generation can be given up because
        // nothing is being published yet.
        QTest::mouseClick(closeButton(sheet), Qt::LeftButton);
        QTRY_VERIFY(result->finished);
        // Neither a template nor the "may have been published" flag, as no publish was started.
        QVERIFY(result->ok() && !result->value->published && !result->value->maybePublished);
        // Released only after the sheet has closed, so the answer arrives with nobody left to show
        // it.
        backend->release("POST", kGenerate);
        QTRY_COMPARE(backend->countOf("POST", kGenerate), 1);
        // Lets the late answer be delivered before the checks. Without it the empty snack bar
        // could just mean that nothing had been read yet.
        QCoreApplication::processEvents();
        QTRY_COMPARE(f.host->modalCount(), 0);
        QCOMPARE(snackText(f.host), QString());
    }

    // While the publish (a write) runs the sheet cannot be left: its close icon takes no press, Escape
    // and a tap beside it wait for the answer, which then shows as after any publish; one request.
    void publishWaitsForItsAnswer_data()
    {
        // The second column is a plain word that picks the branch in the test, so each way of
        // leaving is tried on each sheet.
        QTest::addColumn<bool>("generator");
        QTest::addColumn<QString>("leave");
        QTest::newRow("generator, close icon") << true << "close";
        QTest::newRow("generator, Escape") << true << "escape";
        QTest::newRow("generator, a tap beside") << true << "beside";
        QTest::newRow("add to store, close icon") << false << "close";
        QTest::newRow("add to store, Escape") << false << "escape";
        QTest::newRow("add to store, a tap beside") << false << "beside";
    }
    void publishWaitsForItsAnswer()
    {
        QFETCH(bool, generator);
        QFETCH(QString, leave);
        backend->on("POST", kGenerate, generated());
        // A refusal keeps the sheet open and shows a snack bar, so after the release it can be
        // seen both that the answer was read and that the sheet is still there.
        backend->on("PUT", kPublish, FakeResponse::envelope(400, Json(), "Busy"));
        backend->hold("PUT", kPublish);
        std::shared_ptr<const Outcome<GeneratedTemplate>> result;
        QPointer<QWidget> sheet = generator ? static_cast<QWidget *>(openGenerator(result)) : openAddSheet();
        // Taken before anything is pressed, because the number differs: two with the add-product
        // sheet over its dialog, one with the generator.
        const int modals = f.host->modalCount();
        QTest::mouseClick(sheet->findChild<AiActionButton *>(QStringLiteral("aiGenerateButton")), Qt::LeftButton);
        QTRY_COMPARE(sheet->findChild<QLineEdit *>(QStringLiteral("slug"))->text(), QStringLiteral("masala-tea"));
        QTest::mouseClick(sheet->findChild<AiActionButton *>(generator ? QStringLiteral("aiPublishButton")
                                                                       : QStringLiteral("aiAddButton")),
                          Qt::LeftButton);
        QTRY_COMPARE(backend->heldCount("PUT", kPublish), 1);
        if (leave == QStringLiteral("close")) {
            QVERIFY(!closeButton(sheet)->isEnabled());
            // A disabled button ignores the click; it is made anyway to show that nothing happens.
            QTest::mouseClick(closeButton(sheet), Qt::LeftButton);
        } else if (leave == QStringLiteral("escape")) {
            // Sent to a field inside the form, as when somebody presses Escape while editing.
            QTest::keyClick(sheet->findChild<QLineEdit *>(QStringLiteral("slug")), Qt::Key_Escape);
        } else {
            // The add-product sheet lies over another modal, so the last barrier in the list is
            // taken. The point (3, 3) is near the barrier's corner, beside the sheet.
            QTest::mouseClick(f.window->findChildren<QWidget *>(QStringLiteral("sheetBarrier")).constLast(),
                              Qt::LeftButton, {}, QPoint(3, 3));
        }
        // The generator sheet takes no Escape or tap beside at any time; what would close the other says to wait.
        if (!generator && leave != QStringLiteral("close"))
            QTRY_COMPARE(snackText(f.host), waitForWriteText());
        // Removes the "wait" text. Any snack bar that appears after the release can then only come
        // from the answer to the publish.
        f.host->clearSnackBars();
        QVERIFY(sheet);
        QCOMPARE(f.host->modalCount(), modals);
        if (generator)
            QVERIFY(!result->finished);
        backend->release("PUT", kPublish);
        QTRY_VERIFY(!snackText(f.host).isEmpty());
        QVERIFY(sheet);
        QCOMPARE(backend->countOf("PUT", kPublish), 1);
    }

    void secondGenerationKeepsTheChosenType()
    {
        // One scripted answer serves both generations.
        backend->on("POST", kGenerate, generated());
        std::shared_ptr<const Outcome<GeneratedTemplate>> result;
        AiProductTemplateGeneratorSheet *sheet = openGenerator(result);
        QTest::mouseClick(sheet->generateButton(), Qt::LeftButton);
        QTRY_VERIFY(sheet->showsGeneratedForm());
        // The template has no product_type, so a "Digital" seen after the second generation can
        // only be the earlier choice and not something the answer brought.
        sheet->productTypeBox()->setCurrentText(QStringLiteral("Digital"));
        QTest::mouseClick(sheet->generateAgainButton(), Qt::LeftButton);
        QVERIFY(!sheet->showsGeneratedForm());
        QCOMPARE(sheet->descriptionField()->toPlainText(), QStringLiteral("masala tea"));
        QTest::mouseClick(sheet->generateButton(), Qt::LeftButton);
        QTRY_VERIFY(sheet->showsGeneratedForm());
        QCOMPARE(backend->countOf("POST", kGenerate), 2);
        QCOMPARE(sheet->productTypeBox()->currentText(), QStringLiteral("Digital"));
        // Box and draft are both checked, as the draft's value is what gets published while the
        // box is what is seen.
        QCOMPARE(sheet->draft()->productType(), QStringLiteral("Digital"));
    }
};

DORMEK_TEST_MAIN(TestAiProductSheets)
} // namespace test_ai_product_sheets

#include "test_ai_product_sheets.moc"
