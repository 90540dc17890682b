/*
 * Runs the new supplier sheet against a fake back-end and checks what it sends, shows and hands
 * back. A slot first sets the fake answer, then opens a window and the sheet, fills the form and
 * saves. The sheet's task is kept as a shared outcome, so a slot can tell a sheet that is still
 * open from one that closed, and with which value. Where timing matters the answer is held, the
 * slot acts while the request waits, and then releases it. The last slot repeats this from the
 * supplier list, to see whether the list loads again.
 */
#include "core/spawn.h"
#include "core/write_once.h"
#include "parties/create_supplier_bottom_sheet.h"
#include "parties/new_supplier_form.h"
#include "parties/suppliers_list_screen.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/kit/busy_button.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/kit/toggle_switch.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QtTest>

namespace test_new_supplier {

using Field = NewSupplierForm::Field;

namespace {
// Requests are counted per route, so registrations and list loads can be told apart in one run.
const QString kPath = QStringLiteral("/store-registration-by-store/");
const QString kList = QStringLiteral("/party-list/");

// The fixed texts carry stray spaces on purpose: " 9845012345 " must reach the body as
// "9845012345" and "MG Road " as "MG Road". The callers choose the values that decide whether the
// form passes.
void fill(NewSupplierForm &form, const QString &name, const QString &pin, bool gst, const QString &gstin)
{
    form.setText(Field::Name, name);
    form.setText(Field::Phone, QStringLiteral(" 9845012345 "));
    form.setText(Field::City, QStringLiteral(" Pune"));
    form.setText(Field::Email, QString());
    form.setText(Field::Area, QStringLiteral("MG Road "));
    form.setText(Field::State, QStringLiteral("Maharashtra"));
    form.setText(Field::Pincode, pin);
    form.setText(Field::GstIn, gstin);
    // With `gst` false the form may still hold a GSTIN from the line above, which is how a number
    // typed before GST was turned off is tried.
    form.setGstRegistered(gst);
}
} // namespace

// Qt Test runs init() and cleanup() around each data row as well as each plain slot, so no row
// inherits a window or sheet from the one before.
class TestNewSupplier : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    // Set once in initTestCase() and used by all slots; the answers and holds a slot needs are set
    // up again after init().
    FakeBackend *backend = nullptr;

    // A sheet over a window of its own; `result` follows how it closes.
    CreateSupplierBottomSheet *openSheet(std::shared_ptr<const Outcome<std::optional<bool>>> &result)
    {
        // Opens the sheet without a screen below it and returns once the host counts it as a
        // modal. The outcome goes out through `result` because the sheet itself may be gone by the
        // time the caller reads how it closed.
        f.openWindow(QSize(1280, 800));
        f.showWindow();
        auto *sheet = new CreateSupplierBottomSheet(QStringLiteral("store-1"));
        result = startTask(f.host->showBottomSheetFor<bool>(sheet));
        // QTRY_COMPARE leaves its function with a plain return when it fails, which does not
        // compile in a function that returns a pointer. The lambda gives it a void function to
        // leave; after a failure openSheet() still goes on and returns the sheet.
        [&] { QTRY_COMPARE(f.host->modalCount(), 1); }();
        return sheet;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // When initTestCase() fails Qt Test runs none of the slots, so the others use `backend`
        // without checking it.
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    void init()
    {
        resetForNextTest(*backend);
        // Waited for, so the token is in place before a slot sends its first request.
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
    }
    void cleanup()
    {
        // A slot that fails early may not have opened a window, hence the null checks. Snack bars
        // and modals are closed while their host still exists, before the window goes.
        if (f.host) {
            f.host->clearSnackBars();
            while (f.host->modalCount() > 0)
                f.host->closeTop();
        }
        if (f.window)
            f.closeWindow();
    }

    // What is checked (texts trimmed first) and the body sent, byte for byte, when nothing is wrong.
    void checksAndBody_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("gst");
        QTest::addColumn<QString>("gstin");
        QTest::addColumn<QString>("problems");   // field:message, ...
        QTest::addColumn<QString>("body");
        // The number before the colon is the field's enum value as an int: 0 is Name, 5 is GstIn
        // and 7 is Pincode. Reordering the enum changes these expected texts. An empty `body` goes
        // with a row that must send nothing.
        QTest::newRow("blank name") << "   " << "411001" << false << "" << "0:Required" << "";
        // Six characters long, so a check of the length alone would let it pass.
        QTest::newRow("pin with a letter") << "Fresh Farms" << "4000a1" << false << ""
                                           << "7:Enter a valid 6-digit PIN code" << "";
        // A single space counts as blank after trimming, so the message is "Required" and not the
        // one about 15 characters.
        QTest::newRow("GST on, GSTIN blank") << "Fresh Farms" << "411001" << true << " " << "5:Required" << "";
        // "27AAECM" has 7 characters, so it is present but too short and gets the other message.
        QTest::newRow("GST on, GSTIN short") << "Fresh Farms" << "411001" << true << "27AAECM"
                                             << "5:Enter a 15-character GSTIN" << "";
        // With GST off the typed GSTIN is neither checked nor sent: "gst_in" is empty and the type
        // is "regular". The state still goes out as "gst_registered_state", and " 411001" becomes
        // the number 411001, without quotes.
        QTest::newRow("GST off with a typed GSTIN")
            << " Fresh Farms " << " 411001" << false << "27AAECM3000Q1ZP" << ""
            << R"({"store_id":"store-1","store_access":true,"store_name":"Fresh Farms","legal_name":"Fresh Farms","city":"Pune","area":"MG Road","state":"Maharashtra","pin":411001,"is_gst_enabled":false,"gst_in":"","gst_registered_state":"Maharashtra","gst_registration_type":"regular","phone_number":"9845012345","email":""})";
        // The GSTIN has 15 characters once its leading space is trimmed. "composition" in the body
        // comes from the "Composition" the slot chooses when GST is on.
        QTest::newRow("GST on")
            << "Fresh Farms" << "411001" << true << " 27AAECM3000Q1ZP" << ""
            << R"({"store_id":"store-1","store_access":true,"store_name":"Fresh Farms","legal_name":"Fresh Farms","city":"Pune","area":"MG Road","state":"Maharashtra","pin":411001,"is_gst_enabled":true,"gst_in":"27AAECM3000Q1ZP","gst_registered_state":"Maharashtra","gst_registration_type":"composition","phone_number":"9845012345","email":""})";
    }

    void checksAndBody()
    {
        QFETCH(QString, name);
        QFETCH(QString, pin);
        QFETCH(bool, gst);
        QFETCH(QString, gstin);
        QFETCH(QString, problems);
        QFETCH(QString, body);
        // Set for the rows with problems too, so a request that slipped out would be answered with
        // success and close the sheet, which the checks below would notice.
        backend->on("POST", kPath, FakeResponse::json(200, Json{{"status", 200}, {"message", "Store registered"}}));
        std::shared_ptr<const Outcome<std::optional<bool>>> result;
        CreateSupplierBottomSheet *sheet = openSheet(result);
        NewSupplierForm &form = *sheet->form();
        fill(form, name, pin, gst, gstin);
        // The type is left alone with GST off, so that row also shows which one the form sends by
        // default.
        if (gst)
            form.setRegistrationType(QStringLiteral("Composition"));
        QStringList found;
        // Kept in a local so that both iterators belong to the same container. No row expects more
        // than one problem, so the order of the entries does not matter here.
        const auto wrong = form.problems();
        for (auto it = wrong.cbegin(); it != wrong.cend(); ++it)
            found << QStringLiteral("%1:%2").arg(int(it.key())).arg(it.value());
        // Compared before save(), so problems() must give its answer without a first attempt to
        // save.
        QCOMPARE(found.join(QStringLiteral(", ")), problems);
        sheet->save();
        // With a problem, save() must return without starting. The 50 ms give a request that was
        // sent by mistake time to arrive before the count is read as 0.
        if (!problems.isEmpty()) {
            QVERIFY(!sheet->isSaving());
            spinEventLoop(50);
            QCOMPARE(backend->countOf("POST", kPath), 0);
            QVERIFY(!result->finished);
            return;
        }
        QTRY_VERIFY(result->finished);
        // Comparing the dumped text rather than the parsed values also fixes the order of the keys
        // and whether a value is a number, a boolean or a text.
        QCOMPARE(fromStd(backend->requestsTo("POST", kPath).first().json().dump()), body);
    }

    // 200 and 201 both register; a refusal says the back-end's message or the form's own text and
    // keeps the sheet; one that may have been made closes it as saved, saying so.
    void answers_data()
    {
        QTest::addColumn<int>("http");
        QTest::addColumn<QByteArray>("envelope");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("message");
        const QString added = QStringLiteral("Supplier Added Successfully");
        QTest::newRow("200") << 200 << QByteArray(R"({"status": 200})") << true << added;
        QTest::newRow("envelope 201") << 200 << QByteArray(R"({"status": 201})") << true << added;
        // The back-end's own "Store registered" is not what the user sees; an acceptance shows the
        // fixed text.
        QTest::newRow("HTTP 201") << 201 << QByteArray(R"({"status": 201, "message": "Store registered"})") << true << added;
        // The HTTP status is 200 here, so it is the 400 inside the envelope that makes it a
        // refusal.
        QTest::newRow("refused with words") << 200 << QByteArray(R"({"status": 400, "message": "GSTIN already registered"})")
                                            << false << "GSTIN already registered";
        // Text under "response" is not taken for a message, so the form's own words appear.
        QTest::newRow("refused without words") << 200 << QByteArray(R"({"status": 400, "response": "bad"})")
                                               << false << "Failed to add supplier";
        // After the request left, an answer that cannot be read as an acceptance may stand for a store made.
        const QString thing = QStringLiteral("supplier");
        // The expected texts come from the same helper and failure kind, so a change of its
        // wording does not break these rows, while a mix-up of the two kinds does.
        const QString unreadable = maybeSavedText(thing, FailureKind::Malformed);
        const QString gateway = maybeSavedText(thing, FailureKind::Gateway);
        QTest::newRow("2xx without status") << 200 << QByteArray(R"({"message": "Store registered"})") << true
                                            << unreadable;
        QTest::newRow("2xx with a text status") << 200 << QByteArray(R"({"status": "ok"})") << true << unreadable;
        // The HTTP status decides here: 502 and 504 give the gateway text, whether the envelope
        // has a status or is an empty object.
        QTest::newRow("a gateway's 502") << 502 << QByteArray(R"({"status": 502})") << true << gateway;
        QTest::newRow("a gateway's 504") << 504 << QByteArray("{}") << true << gateway;
    }

    void answers()
    {
        QFETCH(int, http);
        QFETCH(QByteArray, envelope);
        QFETCH(bool, closes);
        QFETCH(QString, message);
        backend->on("POST", kPath, FakeResponse::json(http, Json::parse(envelope.toStdString())));
        std::shared_ptr<const Outcome<std::optional<bool>>> result;
        // A sheet that closes may be deleted, so the pointer is guarded and is used after the
        // answer just in the branch where the sheet stays.
        QPointer<CreateSupplierBottomSheet> sheet = openSheet(result);
        fill(*sheet->form(), QStringLiteral("Fresh Farms"), QStringLiteral("411001"), false, QString());
        sheet->save();
        QTRY_COMPARE(snackText(f.host), message);
        if (closes) {
            QTRY_VERIFY(result->finished);
            // Rows where the supplier may have been made give true as well, so the caller treats
            // them like a success.
            QCOMPARE(*result->value, std::optional<bool>(true));
        } else {
            QTRY_VERIFY(!sheet->isSaving());
            QVERIFY(!result->finished);
            QVERIFY(sheet->saveButton()->isEnabled());
        }
        // One request in each case: neither a refusal nor a gateway error is sent again by itself.
        QCOMPARE(backend->countOf("POST", kPath), 1);
    }

    // The sheet: "Create" pressed twice, or Return held in a field, while the request waits sends one
    // request; success closes it with true and says so; errors show only after "Create".
    void sheetSubmitsOnce()
    {
        // The hold keeps the answer back until release(), which gives the repeated presses below a
        // request that is still running.
        backend->hold("POST", kPath);
        backend->on("POST", kPath, FakeResponse::json(201, Json{{"status", 201}, {"message", "Store registered"}}));
        f.openWindow(QSize(1366, 768));
        f.showWindow();
        auto *sheet = new CreateSupplierBottomSheet(QStringLiteral("store-1"));
        QPointer<CreateSupplierBottomSheet> guard(sheet);
        auto result = startTask(f.host->showBottomSheetFor<bool>(sheet));
        QTRY_COMPARE(f.host->modalCount(), 1);
        QVERIFY(!sheet->errorLabel(Field::Name)->isVisibleTo(sheet));
        // The first press on an empty form brings out the errors and stays on the first tab, where
        // Name is.
        sheet->saveButton()->click();
        QCOMPARE(sheet->errorLabel(Field::Name)->text(), QStringLiteral("Required"));
        QVERIFY(sheet->errorLabel(Field::Name)->isVisibleTo(sheet));
        QCOMPARE(sheet->tabs()->currentIndex(), 0);
        QCOMPARE(backend->countOf("POST", kPath), 0);

        // Real key presses, unlike fill(), also test the way from the input field to the form and
        // on to the preview.
        QTest::keyClicks(sheet->field(Field::Name), QStringLiteral("Fresh Farms"));
        QCOMPARE(sheet->previewName()->text(), QStringLiteral("Fresh Farms"));
        QCOMPARE(sheet->previewCity()->text(), QStringLiteral("Location not set"));
        QTest::keyClicks(sheet->field(Field::City), QStringLiteral("Pune"));
        QCOMPARE(sheet->previewCity()->text(), QStringLiteral("Pune"));
        sheet->saveButton()->click();
        QCOMPARE(sheet->tabs()->currentIndex(), 1);   // State and Pincode are on the second tab
        QTest::keyClicks(sheet->field(Field::State), QStringLiteral("Maharashtra"));
        QTest::keyClicks(sheet->field(Field::Pincode), QStringLiteral("411001"));
        // Return in a field submits like "Create"; this press starts the one request that is
        // allowed.
        QTest::keyClick(sheet->field(Field::Pincode), Qt::Key_Return);
        QTRY_COMPARE(backend->heldCount("POST", kPath), 1);
        QVERIFY(sheet->saveButton()->isBusy());
        for (int repeat = 0; repeat < 3; ++repeat) {
            // The last argument marks the event as an auto-repeat, as a key held down produces. A
            // click made by QTest would count as a fresh press.
            QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(sheet->field(Field::Pincode), &held);
        }
        sheet->saveButton()->click();
        sheet->saveButton()->click();
        backend->release("POST", kPath);
        QTRY_VERIFY(result->finished);
        QVERIFY(result->value.has_value());
        QCOMPARE(*result->value, std::optional<bool>(true));
        // One Return, three repeats and two clicks have been sent by now, and one request has come
        // of them.
        QCOMPARE(backend->countOf("POST", kPath), 1);
        QCOMPARE(snackText(f.host), QStringLiteral("Supplier Added Successfully"));
    }

    // The sheet as it is drawn: "Create" in the header at the bold title's right; the preview and the
    // tabs stay above the fields, which scroll.
    void sheetShape()
    {
        std::shared_ptr<const Outcome<std::optional<bool>>> result;
        CreateSupplierBottomSheet *sheet = openSheet(result);
        QCOMPARE(sheet->titleLabel()->text(), QStringLiteral("New Supplier"));
        QVERIFY(sheet->titleLabel()->font().bold());
        QCOMPARE(sheet->saveButton()->label(), QStringLiteral("Create"));
        // Both must have the same parent for the two geometry() rectangles below to share one
        // coordinate system.
        QCOMPARE(sheet->saveButton()->parentWidget(), sheet->titleLabel()->parentWidget());
        const QRect title = sheet->titleLabel()->geometry();
        const QRect save = sheet->saveButton()->geometry();
        QVERIFY(save.left() > title.right());
        // The vertical ranges overlap, so the button is beside the title and not on a line below
        // it.
        QVERIFY(save.top() < title.bottom() && save.bottom() > title.top());
        // Mapped to the sheet first, because positions within different parents cannot be
        // compared.
        QVERIFY(sheet->saveButton()->mapTo(sheet, QPoint()).y() < sheet->tabs()->mapTo(sheet, QPoint()).y());
        QVERIFY(!scrollsAway(sheet->previewName()));
        QVERIFY(!scrollsAway(sheet->tabs()));
        QVERIFY(scrollsAway(sheet->field(Field::Name)));
    }

    // A refusal keeps the sheet open with what was typed and tells it in a snack bar.
    void sheetStaysOpenOnRefusal()
    {
        backend->on("POST", kPath, FakeResponse::envelope(400, nullptr, QStringLiteral("GSTIN already registered")));
        f.openWindow(QSize(1280, 800));
        f.showWindow();
        auto *sheet = new CreateSupplierBottomSheet(QStringLiteral("store-1"));
        auto result = startTask(f.host->showBottomSheetFor<bool>(sheet));
        QTRY_COMPARE(f.host->modalCount(), 1);
        fill(*sheet->form(), QStringLiteral("Fresh Farms"), QStringLiteral("411001"), true, QStringLiteral("27AAECM3000Q1ZP"));
        sheet->saveButton()->click();
        QTRY_COMPARE(snackText(f.host), QStringLiteral("GSTIN already registered"));
        // Checked after the snack bar has shown the answer; before that the sheet would be open in
        // any case.
        QCOMPARE(f.host->modalCount(), 1);
        QVERIFY(!result->finished);
        QVERIFY(!sheet->saveButton()->isBusy());
    }

    // Over the supplier list: a registration that was made, or may have been (no answer in time, or
    // one that cannot be read as an acceptance after the request left), reloads the list; one that
    // may have been made says so and closes the sheet, which sends nothing more; a refusal keeps the
    // sheet, its input and a live "Create". While it registers the sheet cannot be left (Escape, a tap
    // beside it, a close) nor a second one opened by NEW: it stays, the list is not reloaded before
    // the answer, and one request goes out.
    void listFollowsTheRegistration_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        // An empty word skips the attempt. The slot matches "escape", "beside", "close" and "new";
        // any other word falls to its last branch, the held Return.
        QTest::addColumn<QString>("leave");   // tried while the registration runs
        QTest::addColumn<QString>("snack");
        QTest::addColumn<bool>("reloads");
        const QString thing = QStringLiteral("supplier");
        const QString unsure = maybeSavedText(thing, FailureKind::Timeout);
        const QString unreadable = maybeSavedText(thing, FailureKind::Malformed);
        const FakeResponse made = FakeResponse::json(201, Json{{"status", 201}, {"message", "Store registered"}});
        const QString added = QStringLiteral("Supplier Added Successfully");
        QTest::newRow("made") << made << "" << added << true;
        QTest::newRow("made, Escape meanwhile") << made << "escape" << added << true;
        QTest::newRow("made, a tap beside meanwhile") << made << "beside" << added << true;
        QTest::newRow("made, closed meanwhile") << made << "close" << added << true;
        QTest::newRow("made, NEW pressed again meanwhile") << made << "new" << added << true;
        QTest::newRow("made, Return held meanwhile") << made << "held return" << added << true;
        // hang() sends no answer, so the request ends by the shortened timeout that the slot sets.
        QTest::newRow("no answer in time") << FakeResponse::hang() << "" << unsure << true;
        QTest::newRow("no answer in time, Escape meanwhile") << FakeResponse::hang() << "escape" << unsure << true;
        QTest::newRow("2xx without status") << FakeResponse::json(200, Json{{"message", "Store registered"}}) << ""
                                            << unreadable << true;
        QTest::newRow("2xx with no body") << FakeResponse::text(200, QByteArray(), "application/json") << ""
                                          << unreadable << true;
        QTest::newRow("502 after it left") << FakeResponse::text(502, "<html>Bad Gateway</html>", "text/html") << ""
                                           << maybeSavedText(thing, FailureKind::Gateway) << true;
        // The one row where nothing was made for certain, so the list must not load again.
        QTest::newRow("refused") << FakeResponse::envelope(400, nullptr, QStringLiteral("GSTIN already registered")) << ""
                                 << "GSTIN already registered" << false;
    }
    void listFollowsTheRegistration()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, leave);
        QFETCH(QString, snack);
        QFETCH(bool, reloads);
        // An empty page with "has_next" false asks for no further page. Each request to the list
        // route is therefore a load: 1 after opening and 2 after a reload.
        backend->on("POST", kList, FakeResponse::json(200, Json{{"status", 200}, {"message", "ok"},
                                                                {"body", Json{{"parties", Json::array()},
                                                                              {"pagination", Json{{"has_next", false}}},
                                                                              {"count", 0}}}}));
        backend->on("POST", kPath, answer);
        // A hanging answer has nothing to hold, so a short timeout ends the wait instead. The 800
        // ms must be long enough for the attempt to leave and its checks, which have to finish
        // while the request still runs.
        if (answer.noAnswer)
            ApiService::setTimeoutOverride(std::chrono::milliseconds(800));
        else
            backend->hold("POST", kPath);
        f.openWindow(QSize(1280, 800));
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Menu"), QStringLiteral("Menu"), {}));
        auto *list = new SuppliersListScreen(QStringLiteral("store-1"));
        (void)f.navigator->push(list);
        // The first load has to be over before the sheet opens, or it could be mistaken for the
        // reload.
        QTRY_COMPARE(backend->countOf("POST", kList), 1);
        QTRY_VERIFY(!list->isLoading());
        auto opened = startTask(list->openNewSupplier());
        QTRY_COMPARE(f.host->modalCount(), 1);
        // findChild() looks through descendants and not at the object itself, so the cast below
        // covers a modal whose content is the sheet.
        auto *sheet = f.host->topModalContent()->findChild<CreateSupplierBottomSheet *>();
        if (!sheet)
            sheet = qobject_cast<CreateSupplierBottomSheet *>(f.host->topModalContent());
        QVERIFY(sheet);
        QPointer<CreateSupplierBottomSheet> alive(sheet);
        // These four fields are enough to register with GST off; the rest stay as they are.
        sheet->field(Field::Name)->setText(QStringLiteral("Fresh Farms"));
        sheet->field(Field::City)->setText(QStringLiteral("Pune"));
        sheet->field(Field::State)->setText(QStringLiteral("Maharashtra"));
        sheet->field(Field::Pincode)->setText(QStringLiteral("411001"));
        sheet->saveButton()->click();
        // A request counts on arrival, even while its answer is held, so from here on the attempt
        // to leave falls within the registration.
        QTRY_COMPARE(backend->countOf("POST", kPath), 1);
        if (!leave.isEmpty()) {
            if (leave == QLatin1String("escape"))
                QTest::keyClick(sheet->field(Field::Pincode), Qt::Key_Escape);
            else if (leave == QLatin1String("beside"))
                QTest::mouseClick(f.window->findChild<QWidget *>(QStringLiteral("sheetBarrier")), Qt::LeftButton, {},
                                  QPoint(3, 3));
            else if (leave == QLatin1String("close"))
                QVERIFY(!f.host->closeTop());
            else if (leave == QLatin1String("new"))
                spawn(list->openNewSupplier());
            else
                for (int repeat = 0; repeat < 3; ++repeat) {
                    QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
                    QApplication::sendEvent(sheet->field(Field::Pincode), &held);
                }
            // These three are told to wait by a snack bar. NEW and the held Return are checked
            // just for having no effect.
            if (leave == QLatin1String("escape") || leave == QLatin1String("beside") || leave == QLatin1String("close"))
                QTRY_COMPARE(snackText(f.host), waitForWriteText());
            spinEventLoop(50);
            // `alive` turns null if the sheet is deleted, so it is tested before it is used. The
            // checks after it show that the same sheet is still the single modal, its task is
            // unfinished and the list has not been asked again.
            QVERIFY(alive && alive->isVisible());
            QCOMPARE(f.host->modalCount(), 1);
            QVERIFY(!opened->finished);
            QCOMPARE(backend->countOf("POST", kList), 1);
        }
        // The answer goes out after the attempt to leave, so what follows can be put down to the
        // answer.
        if (!answer.noAnswer) {
            QTRY_COMPARE(backend->heldCount("POST", kPath), 1);
            QVERIFY(backend->release("POST", kPath));
        }
        if (reloads) {
            QTRY_COMPARE(backend->countOf("POST", kList), 2);
            // Closed: no "Create" is left to send it again.
            QTRY_VERIFY(opened->finished);
            QCOMPARE(f.host->modalCount(), 0);
        } else {
            // The refusal must have been shown before the 100 ms start; otherwise the unchanged
            // count could just mean that the answer had not come yet.
            QTRY_COMPARE(snackText(f.host), snack);
            spinEventLoop(100);   // a reload would be on the wire by now
            QCOMPARE(backend->countOf("POST", kList), 1);
            QVERIFY(alive && !opened->finished);
            QCOMPARE(sheet->field(Field::Name)->text(), QStringLiteral("Fresh Farms"));
            QVERIFY(sheet->saveButton()->isEnabled());
        }
        // Waits, because after an attempt to leave the snack bar may still show the text asking to
        // wait, which the result has to replace.
        QTRY_COMPARE(snackText(f.host), snack);
        QCOMPARE(backend->countOf("POST", kPath), 1);
    }
};

DORMEK_TEST_MAIN(TestNewSupplier)
} // namespace test_new_supplier

#include "test_new_supplier.moc"
