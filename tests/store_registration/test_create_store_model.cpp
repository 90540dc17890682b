/*
 * Checks the wizard's rules by calling its model directly: a test builds a fresh CreateStoreModel,
 * feeds it through setters and compares the step label, problem text, form fields or review rows
 * it gives back. The tests with a table take their rows from the _data slot of the same name,
 * which QtTest runs first, and the test body then runs once per row. Two groups need no model: one
 * judges a server answer by the registration rules and turns it into created or a reason, the
 * other measures the dashed outline, first as path geometry and then as painted pixels. No state
 * is shared between tests, so they can run in any order.
 */
#include "core/indian_states.h"
#include "store_registration/create_store_model.h"
#include "store_registration/dashed_border.h"
#include "store_registration/store_registration_api.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

namespace test_create_store_model {

using StoreRegistrationApi::RegistrationOutcome;


// The wizard's rules without a window: steps, checks, search, review and the registration form.
class TestCreateStoreModel : public QObject
{
    Q_OBJECT

    static Json categories()
    {
        // The order matters, because the search tests name records by their index here. Record 2
        // has no category_name on purpose: it drives the "General" fallback and the search over
        // nameless records.
        return Json::array({Json{{"id", "c1"}, {"category_name", "Restaurant"}},
                            Json{{"id", "c2"}, {"category_name", "Fast Food"}},
                            Json{{"id", "c3"}},
                            Json{{"id", "c4"}, {"category_name", "Grocery Store"}}});
    }

    // A model on the details step with the three required values.
    static void fillDetails(CreateStoreModel &model, const QString &name, const QString &legal, const QString &phone)
    {
        // Sets the values without moving the step. A caller that wants the details check must call
        // nextStep() itself, or stepProblem() still judges the category step.
        model.setStoreName(name);
        model.setLegalName(legal);
        model.setPhone(phone);
    }

private Q_SLOTS:
    void stepLabelAndProgress()
    {
        CreateStoreModel model;
        QCOMPARE(model.stepLabel(), QStringLiteral("STEP 1 OF 5: CHOOSE CATEGORY"));
        // The progress counts the step being shown as done: (0 + 1) / 5 = 0.2 here, and (4 + 1) /
        // 5 = 1.0 on the review.
        QCOMPARE(model.progress(), 0.2);
        model.previousStep();   // never before the first
        QCOMPARE(model.currentStep(), 0);
        // Six moves from step 0 would give 6; the index must stop at 4, the last of five steps.
        for (int i = 0; i < 6; ++i)
            model.nextStep();   // never past the last
        QCOMPARE(model.currentStep(), 4);
        QVERIFY(model.isLastStep());
        QCOMPARE(model.stepLabel(), QStringLiteral("STEP 5 OF 5: REVIEW"));
        QCOMPARE(model.progress(), 1.0);
        model.previousStep();
        QCOMPARE(model.stepLabel(), QStringLiteral("STEP 4 OF 5: GST / TAX"));
        // The list holds the 28 states first, at indexes 0 to 27, then the 8 union territories
        // from index 28, which makes 36. Checking both ends and the seam catches an entry lost or
        // put in the wrong group.
        QCOMPARE(indianStates().size(), 36);
        QCOMPARE(indianStates().first(), QStringLiteral("Andhra Pradesh"));
        QCOMPARE(indianStates().at(28), QStringLiteral("Andaman and Nicobar Islands"));
        QCOMPARE(indianStates().last(), QStringLiteral("Puducherry"));
    }

    void categoryStepNeedsAChoice()
    {
        CreateStoreModel model;
        // stepProblem() answers for the current step: a text is the reason it cannot be left,
        // nullopt means it can.
        QCOMPARE(model.stepProblem(), std::optional<QString>(QStringLiteral("Please select a category first.")));
        model.selectCategory(QStringLiteral("c1"));
        // No categories were loaded here, so the check asks for a chosen id and does not look it
        // up in a list.
        QCOMPARE(model.stepProblem(), std::nullopt);
    }

    void detailsStep_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("legal");
        QTest::addColumn<QString>("phone");
        // An empty problem stands for "no problem" in this table.
        QTest::addColumn<QString>("problem");
        const QString fill = QStringLiteral("Please fill Store Name, Legal Name and Phone Number.");
        const QString digits = QStringLiteral("Phone number must be exactly 10 digits.");
        QTest::newRow("all given") << "Cafe" << "Cafe Pvt Ltd" << "9876543210" << "";
        QTest::newRow("no name") << "" << "Cafe Pvt Ltd" << "9876543210" << fill;
        QTest::newRow("name of blanks") << "   " << "Cafe Pvt Ltd" << "9876543210" << fill;
        QTest::newRow("legal name of blanks") << "Cafe" << " \t" << "9876543210" << fill;
        QTest::newRow("no phone") << "Cafe" << "Cafe Pvt Ltd" << "" << fill;
        // A phone of blanks counts as missing, so the fill message comes before the digits
        // message.
        QTest::newRow("phone of blanks") << "Cafe" << "Cafe Pvt Ltd" << "    " << fill;
        QTest::newRow("nine digits") << "Cafe" << "Cafe Pvt Ltd" << "987654321" << digits;
        QTest::newRow("eleven digits") << "Cafe" << "Cafe Pvt Ltd" << "98765432101" << digits;
        // The text is exactly ten characters long, so a check of the length alone would let it
        // through.
        QTest::newRow("ten characters, not digits") << "Cafe" << "Cafe Pvt Ltd" << "98765-4321" << digits;
        QTest::newRow("letters") << "Cafe" << "Cafe Pvt Ltd" << "98765abcde" << digits;
        // The country code is not stripped: twelve digits and a plus sign fail like any other
        // wrong number.
        QTest::newRow("country code") << "Cafe" << "Cafe Pvt Ltd" << "+919876543210" << digits;
        // Blanks around the number are dropped before counting: twelve characters typed, ten
        // digits judged.
        QTest::newRow("ten digits among blanks") << "Cafe" << "Cafe Pvt Ltd" << " 9876543210 " << "";
    }

    void detailsStep()
    {
        QFETCH(QString, name);
        QFETCH(QString, legal);
        QFETCH(QString, phone);
        QFETCH(QString, problem);
        CreateStoreModel model;
        // One move from the category step to the details step. Without it each row would get the
        // message about the missing category.
        model.nextStep();
        fillDetails(model, name, legal, phone);
        // value_or() turns nullopt into an empty string, which is how the table writes "no
        // problem".
        QCOMPARE(model.stepProblem().value_or(QString()), problem);
    }

    void laterStepsAreNotChecked()
    {
        // Nothing is chosen or typed, yet the model reaches the review and reports no problem.
        // nextStep() does not check by itself, so whoever moves the wizard has to ask
        // stepProblem() first.
        CreateStoreModel model;
        for (int step = 0; step < 4; ++step)
            model.nextStep();
        QCOMPARE(model.stepProblem(), std::nullopt);   // review: nothing more to check
    }

    void categorySearch_data()
    {
        QTest::addColumn<QString>("search");
        // The rows are indexes into the full category list, not positions among the matches, so a
        // tile can be found by its record.
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("empty matches all, the nameless too") << "" << QList<int>{0, 1, 2, 3};
        QTest::newRow("any letter case") << "rEsT" << QList<int>{0};
        QTest::newRow("inside the name") << "oo" << QList<int>{1};
        QTest::newRow("a leading blank is kept") << " store" << QList<int>{3};
        // "General" is a name for display only. The search looks at the record's own name, so
        // record 2 does not match it.
        QTest::newRow("a nameless record is not General") << "general" << QList<int>{};
        QTest::newRow("nothing") << "xyz" << QList<int>{};
    }

    void categorySearch()
    {
        QFETCH(QString, search);
        QFETCH(QList<int>, rows);
        CreateStoreModel model;
        model.setCategories(categories());
        model.setSearchText(search);
        QCOMPARE(model.matchingCategories(), rows);
    }

    void categoryLoadAndNames()
    {
        CreateStoreModel model;
        // A new model counts as loading until setCategories() is called, so an empty list is not
        // taken for an answer too early.
        QVERIFY(model.isLoadingCategories());
        // A map in place of a list ends the loading as an empty list and sets no error.
        model.setCategories(Json{{"not", "a list"}});
        QVERIFY(!model.isLoadingCategories());
        QVERIFY(model.categoryError().isEmpty());
        QCOMPARE(model.categories(), Json::array());

        model.setCategories(categories());
        // The fallback is made when the name is asked for, from the record at index 2, which has
        // no name.
        QCOMPARE(CreateStoreModel::categoryName(model.categories()[2]), QStringLiteral("General"));
        // "Unknown" covers two cases: nothing chosen yet, as here, and a chosen id that no loaded
        // record has, as with "gone" below.
        QCOMPARE(model.selectedCategoryName(), QStringLiteral("Unknown"));
        model.selectCategory(QStringLiteral("c4"));
        // Chosen, then filtered out of the grid: still chosen, still named on the review.
        model.setSearchText(QStringLiteral("rest"));
        QCOMPARE(model.selectedCategoryId(), QStringLiteral("c4"));
        QCOMPARE(model.selectedCategoryName(), QStringLiteral("Grocery Store"));
        model.selectCategory(QStringLiteral("gone"));
        QCOMPARE(model.selectedCategoryName(), QStringLiteral("Unknown"));

    }

    void addressFromThePicker()
    {
        CreateStoreModel model;
        // The picker's map holds more than the form needs. The address takes five values from it;
        // addressLine2 and lat are not among them.
        model.applyAddress(Json{{"addressLine1", "Shop 12"}, {"addressLine2", "MG Road"}, {"locality", "Indiranagar"},
                                {"city", "Bengaluru"}, {"state", "Karnataka"}, {"pincode", "560038"}, {"lat", 12.9}});
        QCOMPARE(model.address().addressLine1, QStringLiteral("Shop 12"));
        QCOMPARE(model.address().pincode, QStringLiteral("560038"));
        // A second pass replaces all five; a key that is absent leaves "".
        model.applyAddress(Json{{"addressLine1", "Plot 4"}, {"city", "Pune"}});
        QCOMPARE(model.address().addressLine1, QStringLiteral("Plot 4"));
        // The first address had a locality. If it stayed, the Pune shop would be registered in
        // Indiranagar.
        QCOMPARE(model.address().locality, QString());
        QCOMPARE(model.address().city, QStringLiteral("Pune"));
        QCOMPARE(model.address().state, QString());
        QCOMPARE(model.address().pincode, QString());
    }

    void registrationFields_data()
    {
        QTest::addColumn<bool>("gstOn");
        QTest::addColumn<QString>("gstNumber");
        QTest::addColumn<QString>("sentGst");   // "-" when no gst_in field
        // The number stays in the model while the switch is off, so the switch alone must keep it
        // out of the form.
        QTest::newRow("switch off, number typed earlier") << false << "29ABCDE1234F1Z5" << "-";
        QTest::newRow("switch on, empty number") << true << "" << "-";
        // The number is trimmed before it is tested for being empty, so blanks do not produce an
        // empty gst_in field.
        QTest::newRow("switch on, blanks only") << true << "   " << "-";
        QTest::newRow("switch on, padded number") << true << "  29ABCDE1234F1Z5 " << "29ABCDE1234F1Z5";
    }

    void registrationFields()
    {
        QFETCH(bool, gstOn);
        QFETCH(QString, gstNumber);
        QFETCH(QString, sentGst);
        CreateStoreModel model;
        model.setCategories(categories());
        model.selectCategory(QStringLiteral("c1"));
        // The padded name, phone, email and address line below prove that the form gets trimmed
        // values, whatever was typed.
        fillDetails(model, QStringLiteral("  Dosa Corner "), QStringLiteral("Dosa Corner LLP"), QStringLiteral(" 9876543210"));
        model.setEmail(QStringLiteral(" owner@dosa.in "));
        model.applyAddress(Json{{"addressLine1", " Shop 12 "}, {"locality", "Indiranagar"}, {"city", "Bengaluru"},
                                {"state", "Karnataka"}, {"pincode", "560038"}});
        model.setGstNumber(gstNumber);
        model.setGstState(QStringLiteral("Karnataka"));
        model.setGstEnabled(gstOn);
        // The fields are compared as a list, so their order counts too. The names differ from the
        // model's: locality goes out as area and pincode as pin.
        FormFields expected{{"store_category_id", "c1"}, {"store_name", "Dosa Corner"}, {"legal_name", "Dosa Corner LLP"},
                            {"phone_number", "9876543210"}, {"email", "owner@dosa.in"}, {"address_line_1", "Shop 12"},
                            {"area", "Indiranagar"}, {"city", "Bengaluru"}, {"state", "Karnataka"}, {"pin", "560038"}};
        if (sentGst != QLatin1String("-"))
            expected.append({QStringLiteral("gst_in"), sentGst});
        // The registered state is never sent: the registration has no field for it.
        QCOMPARE(model.registrationFields(), expected);
    }

    void registrationFiles()
    {
        CreateStoreModel model;
        QCOMPARE(model.registrationFiles(), FormFiles{});
        // The first argument picks the image: true sets the logo, false the banner.
        model.setImage(true, QStringLiteral("/tmp/logo.png"));
        // The file need not exist for this: registrationFiles() lists what was picked, and
        // missingImageProblem() is the one that looks at the disk.
        QCOMPARE(model.registrationFiles(), (FormFiles{{"store_logo_img_url", "/tmp/logo.png"}}));
        model.setImage(false, QStringLiteral("/tmp/banner.jpg"));
        model.setImage(true, QStringLiteral("/tmp/logo2.png"));   // a new pick replaces the old
        // The logo comes first although it was set last, so the order of the files does not follow
        // the order of the picks.
        QCOMPARE(model.registrationFiles(),
                 (FormFiles{{"store_logo_img_url", "/tmp/logo2.png"}, {"store_banner_img_url", "/tmp/banner.jpg"}}));
    }

    void missingImageIsReported()
    {
        QTemporaryDir dir;
        const QString logo = dir.filePath(QStringLiteral("logo.png"));
        const QString banner = dir.filePath(QStringLiteral("banner.png"));
        for (const QString &path : {logo, banner}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The file is closed, and its content written out, when the QFile goes out of scope at
            // the end of each round.
            file.write("PNG");
        }
        CreateStoreModel model;
        // An image that was not picked is not missing; both images are optional.
        QCOMPARE(model.missingImageProblem(), std::nullopt);
        model.setImage(true, logo);
        model.setImage(false, banner);
        QCOMPARE(model.missingImageProblem(), std::nullopt);
        // The model was told nothing about the removal. The disk is looked at on each call, so a
        // file lost after the pick is still noticed.
        QFile::remove(banner);
        QCOMPARE(model.missingImageProblem().value_or(QString()),
                 QStringLiteral("The cover banner image banner.png can no longer be read. Please pick it again."));
        // Both files are gone now and only the logo is named: one problem is reported at a time,
        // the logo before the banner.
        QFile::remove(logo);
        QCOMPARE(model.missingImageProblem().value_or(QString()),
                 QStringLiteral("The logo image logo.png can no longer be read. Please pick it again."));
        model.setImage(true, dir.path());   // a folder is no image
        QVERIFY(model.missingImageProblem().has_value());
    }

    void reviewRows()
    {
        CreateStoreModel model;
        model.setCategories(categories());
        model.selectCategory(QStringLiteral("c2"));
        fillDetails(model, QStringLiteral("Dosa Corner"), QStringLiteral("Dosa LLP"), QStringLiteral("9876543210"));
        model.setGstNumber(QStringLiteral(" 29ABC "));
        using Rows = QList<QPair<QString, QString>>;
        // An empty email still gets its row, so the review shows that it was left out.
        const Rows base{{"Store Name", "Dosa Corner"}, {"Legal Name", "Dosa LLP"}, {"Category", "Fast Food"},
                        {"Phone", "9876543210"}, {"Email", ""}};
        // With the switch off there is one GST row and no State row, although a number is already
        // in the model.
        QCOMPARE(model.reviewRows(), (base + Rows{{"GST", "Not Provided"}}));
        model.setGstEnabled(true);
        // The number as typed; no state chosen: an empty row.
        QCOMPARE(model.reviewRows(), (base + Rows{{"GST", " 29ABC "}, {"State", ""}}));
        model.setGstState(QStringLiteral("Kerala"));
        QCOMPARE(model.reviewRows().last(), (QPair<QString, QString>{"State", "Kerala"}));
        model.setGstEnabled(false);   // kept, not shown
        QCOMPARE(model.gstState(), QStringLiteral("Kerala"));
        QCOMPARE(model.reviewRows(), (base + Rows{{"GST", "Not Provided"}}));
    }

    void registrationAnswer_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<Json>("data");   // null: no body
        QTest::addColumn<bool>("created");
        QTest::addColumn<QString>("reason");
        QTest::newRow("201 with status 201") << 201 << Json{{"status", 201}} << true << "";
        QTest::newRow("200 with status 200") << 200 << Json{{"status", 200}} << true << "";
        QTest::newRow("200 with status 201") << 200 << Json{{"status", 201}} << true << "";
        // The body's own status wins over the HTTP code: 201 on the wire with 400 inside is a
        // refusal.
        QTest::newRow("201 refused in the envelope")
            << 201 << Json{{"status", 400}, {"message", "GSTIN already registered"}} << false << "GSTIN already registered";
        QTest::newRow("200 refused, detail only") << 200 << Json{{"status", 409}, {"detail", "Duplicate"}} << false << "Duplicate";
        // HTTP 201 is a success whatever the body's status; a text that refuses nothing does not undo it.
        QTest::newRow("201 with a status in text") << 201 << Json{{"status", "201"}} << true << "";
        QTest::newRow("no status: 200") << 200 << Json{{"message", "ok"}} << true << "";
        QTest::newRow("no status: 201") << 201 << Json::object() << true << "";
        // Without a status in the body the HTTP code decides, and 202 is not taken as created,
        // unlike 200 and 201.
        QTest::newRow("no status: 202") << 202 << Json{{"message", "Queued"}} << false << "Queued";
        QTest::newRow("no body: 201") << 201 << Json() << true << "";
        QTest::newRow("no body: 204") << 204 << Json() << false << "Unknown error";
        QTest::newRow("not a map") << 202 << Json::array({1}) << false << "Unknown error";
        // A message that is a map is turned into readable text and is not dropped for "Unknown
        // error".
        QTest::newRow("message not text") << 200 << Json{{"status", 400}, {"message", Json{{"gst_in", "bad"}}}} << false
                                          << "{gst_in: bad}";
        // An empty message counts as absent, so the reason is looked for in detail next.
        QTest::newRow("empty message, then detail")
            << 200 << Json{{"status", 400}, {"message", ""}, {"detail", "Missing pin"}} << false << "Missing pin";
    }

    void registrationAnswer()
    {
        QFETCH(int, code);
        QFETCH(Json, data);
        QFETCH(bool, created);
        QFETCH(QString, reason);
        // Judging takes two steps: answerOf() applies the registration rules to the body and the
        // HTTP code, then outcomeOf() reduces the judgement to a flag and a reason.
        const ApiCall::Outcome<Parts> judged = ApiCall::answerOf(data, {}, StoreRegistrationApi::kRegistrationRules, code);
        const RegistrationOutcome outcome = StoreRegistrationApi::outcomeOf(judged);
        QCOMPARE(outcome.created, created);
        QCOMPARE(outcome.reason, reason);
    }

    void dashedOutline()
    {
        CircularIntervalList<double> lengths({8.0, 4.0});
        QCOMPARE(lengths.next(), 8.0);
        QCOMPARE(lengths.next(), 4.0);
        QCOMPARE(lengths.next(), 8.0);   // round again
        // The index points at the length to be handed out next. After three calls on two lengths
        // it is 3 mod 2 = 1, the gap of 4.
        QCOMPARE(lengths.index, 1);

        // A 100 by 50 rectangle: 300 long, so 25 dashes of 8 with gaps of 4.
        QPainterPath rectangle;
        rectangle.addRect(0, 0, 100, 50);
        // A fresh list is needed, since the one above now stands at its gap and would not begin
        // with a dash.
        CircularIntervalList<double> dashes({8.0, 4.0});
        const QPainterPath dashed = DashedBorderPainter::dashPath(rectangle, dashes);
        int pieces = 0;
        // Each dash starts with a move-to element, so counting those counts the dashes. isMoveTo()
        // adds 0 or 1.
        for (int i = 0; i < dashed.elementCount(); ++i)
            pieces += dashed.elementAt(i).isMoveTo();
        QCOMPARE(pieces, 25);
        // 25 dashes of 8 make 200; the gaps add no length. Rounding takes up the small errors of
        // measuring a path.
        QCOMPARE(qRound(dashed.length()), 200);
        // A dash round the first corner follows it.
        QVERIFY(dashed.elementAt(0).isMoveTo());
        QCOMPARE(QPointF(dashed.elementAt(0)), QPointF(0, 0));
        // Dash 8 starts at 8 x 12 = 96 and ends at 104, so it passes the corner at 100. The corner
        // must be one of its points, or the dash would cut across.
        QVERIFY(dashed.toSubpathPolygons().at(8).contains(QPointF(100, 0)));

        // A piece running past the end stops there: 10 long is a dash of 8, then nothing.
        QPainterPath line;
        line.moveTo(0, 0);
        line.lineTo(10, 0);
        // The dash is 12 and the line is 10, so the piece has to be cut at 10.
        CircularIntervalList<double> long_({12.0, 4.0});
        QCOMPARE(DashedBorderPainter::dashPath(line, long_).length(), 10.0);

        const DashedBorderPainter logo(Qt::blue, 2, 100, DashedBorderPainter::Shape::Circle);
        // Each of these four comparisons changes one argument against logo, so a failing line
        // shows which value is concerned.
        QVERIFY(!logo.shouldRepaint(DashedBorderPainter(Qt::blue, 3, 100, DashedBorderPainter::Shape::Circle)));
        QVERIFY(logo.shouldRepaint(DashedBorderPainter(Qt::red, 2, 100, DashedBorderPainter::Shape::Circle)));
        QVERIFY(logo.shouldRepaint(DashedBorderPainter(Qt::blue, 2, 16, DashedBorderPainter::Shape::Circle)));
        QVERIFY(logo.shouldRepaint(DashedBorderPainter(Qt::blue, 2, 100, DashedBorderPainter::Shape::Rectangle)));

        // Painted: dashes on the outline, gaps between them.
        QImage image(100, 50, QImage::Format_ARGB32);
        // A new QImage has undefined pixels; without the fill the alpha checks below would read
        // leftovers.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        DashedBorderPainter(Qt::black, 2, 0, DashedBorderPainter::Shape::Rectangle).paint(painter, QSizeF(100, 50));
        // The painter has to be finished before the pixels are read.
        painter.end();
        // The outline starts at the top left corner, so along the top edge the first dash covers 0
        // to 8 and the first gap 8 to 12.
        QVERIFY(qAlpha(image.pixel(4, 0)) > 0);    // inside the first dash
        QCOMPARE(qAlpha(image.pixel(10, 0)), 0);   // inside the first gap
        QCOMPARE(qAlpha(image.pixel(50, 25)), 0);  // the middle stays clear
    }
};

DORMEK_TEST_GUILESS_MAIN(TestCreateStoreModel)
} // namespace test_create_store_model

#include "test_create_store_model.moc"
