/*
 * Drives the coupon create and edit sheets with clicks, key presses and typed text over a fake
 * back-end, then checks the JSON that went out, the snack bar text and the value the sheet closed
 * with. Before a test a window is opened on a freshly reset back-end; show() then puts a sheet on
 * the host and keeps its pending outcome in the shared `result`, which tells whether the sheet is
 * still open and how it ended. A back-end answer is registered before the save that needs it, and
 * a held answer keeps that save running until the test releases it. Picking a date is a step of
 * its own, so a test can leave the form without one.
 */
#include "core/api_service.h"
#include "core/write_once.h"
#include "marketing/coupon_sheets.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/kit/busy_button.h"
#include "ui/navigation/placeholder_screen.h"
#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>

namespace test_coupon_sheets {

namespace {
using Field = CouponForm::Field;
// A create is a POST here and an edit is a PUT to kCoupons; the back-end's answers, holds and
// counts are looked up by verb and path together.
const QString kAdd = QStringLiteral("/add-coupon/");
const QString kCoupons = QStringLiteral("/coupons/");

// Only the time of day is fixed. The date is the real one, and 10:00 lies before that day's last
// second, so a coupon expiring today still counts as running.
QDateTime fixedNow() { return QDateTime(QDate::currentDate(), QTime(10, 0)); }
CouponForm::Clock fixedClock() { return [] { return fixedNow(); }; }
// A day picked as expiry is expected on the wire as its last second in local time, in Unix
// seconds: where local time is UTC, 1 January 1970 gives 23 * 3600 + 59 * 60 + 59 = 86399.
qint64 endOf(const QDate &date) { return QDateTime(date, QTime(23, 59, 59)).toSecsSinceEpoch(); }

// A percentage coupon as the back-end would hold it, with only the expiry left to the caller.
// Whole and fractional numbers are mixed on purpose of the edit body check: 80 has to come back as
// 80.0, and 3.0 as 3.
Coupon heldCoupon(qint64 expiry)
{
    return Coupon::fromJson(Json{{"id", "cp-7"}, {"coupon_code", "SAVE"}, {"is_universal", true}, {"amount", 99.5},
                                 {"description", "Half off"}, {"expiry_timestamp", expiry}, {"free_shipping", false},
                                 {"minimum_amount", 250.75}, {"maximum_discount_amount_limit", 80},
                                 {"maximum_amount", 500}, {"limit_usage_to_x_items", 3.0},
                                 {"is_percent_discount_type", true}});
}
} // namespace

// The create and edit sheets over the back-end: what they send, when they send nothing, and what they say.
class TestCouponSheets : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    // Started once in initTestCase() and shared by the tests, which is why init() resets it.
    FakeBackend *backend = nullptr;
    // Outcome of the sheet shown last. It stays unfinished while the sheet is open; afterwards the
    // inner optional holds true for a saved coupon and is empty when the sheet was closed without
    // saving.
    std::shared_ptr<const Outcome<std::optional<QVariant>>> result;

    // Opens the window with one placeholder screen under the sheets. What push() returns is
    // dropped because no test waits for that screen to close.
    void openWindow()
    {
        f.openWindow(QSize(1000, 760));
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Coupons"), QStringLiteral("Coupons"), {}));
    }

    // Starts showing the sheet without waiting for it to close, so the test can work on it
    // meanwhile. The pointer comes back with its own type, and `result` is replaced, so one sheet
    // at a time can be followed.
    template<typename Sheet>
    Sheet *show(Sheet *sheet)
    {
        result = startTask(f.host->showBottomSheet(sheet, {.maxHeightFraction = CouponSheet::kSheetHeight,
                                                           .maxWidth = CouponSheet::kSheetWidth}));
        return sheet;
    }

    // Picks `date` in the sheet's date picker.
    void pickExpiry(CouponSheet *sheet, const QDate &date)
    {
        sheet->expiryButton()->click();
        QCalendarWidget *calendar = nullptr;
        // The picker is looked up in the window, not in the sheet, and the lookup is retried until
        // it appears. The inner parentheses mark the assignment as meant.
        QTRY_VERIFY((calendar = f.window->findChild<QCalendarWidget *>(QStringLiteral("datePickerCalendar"))));
        calendar->setSelectedDate(date);
        f.window->findChild<QPushButton *>(QStringLiteral("datePickerOk"))->click();
        // The form takes the date only after the event loop has run, so this waits. One modal left
        // then means that the picker is gone and the sheet is still there.
        QTRY_COMPARE(sheet->form().expiryDate(), std::optional<QDate>(date));
        QCOMPARE(f.host->modalCount(), 1);
    }

    // Fills a create form that lacks nothing but its expiry date; a test that wants the save to go
    // out must call pickExpiry() as well. Percent is chosen here, so the 15 reads as "15%" and the
    // limit of 100 applies.
    CreateCouponBottomSheet *filledCreateSheet()
    {
        auto *sheet = show(new CreateCouponBottomSheet(QStringLiteral("12"), fixedClock()));
        sheet->field(Field::Code)->setText(QStringLiteral("DIWALI15"));
        sheet->descriptionField()->setPlainText(QStringLiteral("Festive offer"));
        sheet->percentButton()->click();
        sheet->field(Field::Discount)->setText(QStringLiteral("15"));
        sheet->field(Field::MinOrder)->setText(QStringLiteral("500"));
        sheet->field(Field::MaxDiscount)->setText(QStringLiteral("150"));
        // Zero is accepted for this field, while the same text in the discount field is a mistake.
        sheet->field(Field::MaxAmount)->setText(QStringLiteral("0"));
        return sheet;
    }

    // Reads a label by its object name. The label must exist, since the found pointer is used
    // directly.
    QString labelText(QWidget *sheet, const char *name) const
    {
        return sheet->findChild<QLabel *>(QLatin1String(name))->text();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Runs once, before the tests. When the check below fails, Qt Test runs none of them.
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    // Runs before each data row, not just each test function, so the exact request counts compared
    // below start from zero for every row.
    void init()
    {
        resetForNextTest(*backend);
        // Awaited, so the access token is in place before a sheet can send anything.
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
        openWindow();
    }
    // Also runs after a failed check, when a sheet may still be open and a save still waiting, so
    // it can't count on the test having finished its own work.
    void cleanup()
    {
        if (f.host)
            f.host->clearSnackBars();
        f.closeWindow();
        result.reset();
    }

    // Today's expiry is its last second; the body is the form's, stamped by its clock; the sheet
    // stays through Escape and a tap beside it, its button busy, until the answer comes.
    void createSendsTheBodyAndStaysUntilAnswered()
    {
        backend->on("POST", kAdd, FakeResponse::envelope(200, Json::object(), "Created"));
        // The answer is ready but kept back: the request arrives, and the save stays unanswered
        // until release().
        backend->hold("POST", kAdd);
        CreateCouponBottomSheet *sheet = filledCreateSheet();
        QCOMPARE(labelText(sheet, "previewDiscount"), QStringLiteral("15%"));
        QCOMPARE(labelText(sheet, "previewStatus"), QStringLiteral("New"));
        pickExpiry(sheet, fixedNow().date());
        // The locale is named so that the expected text doesn't follow the machine's language: 5
        // March reads "05 Mar" everywhere.
        QCOMPARE(sheet->expiryButton()->text(),
                 QLocale(QLocale::English).toString(fixedNow().date(), QStringLiteral("dd MMM yyyy")));
        // Today is no cause for a warning, because the day's last second is still ahead of the
        // 10:00 clock.
        QVERIFY(!sheet->findChild<QFrame *>(QStringLiteral("previewDate"))->property("warning").toBool());

        sheet->saveButton()->click();
        // Waits until the request has reached the back-end, so that the Escape and the tap below
        // surely fall within a running save.
        QTRY_COMPARE(backend->heldCount("POST", kAdd), 1);
        QVERIFY(sheet->saveButton()->isBusy());
        QTest::keyClick(sheet->field(Field::Code), Qt::Key_Escape);
        // Without a point the click would go to the barrier's centre; (3, 3) is its top left
        // corner, beside the sheet.
        QTest::mouseClick(f.window->findChild<QWidget *>(QStringLiteral("sheetBarrier")), Qt::LeftButton, {},
                          QPoint(3, 3));
        QCOMPARE(f.host->modalCount(), 1);
        QVERIFY(!result->finished);

        const Json sent = backend->requestsTo("POST", kAdd).first().json();
        // The total catches a key added or lost among those not compared one by one below.
        QCOMPARE(sent.size(), size_t(23));
        QCOMPARE(sent["coupon_code"], Json("DIWALI15"));
        // The typed "15" has to leave as a number; a JSON string would not compare equal.
        QCOMPARE(sent["amount"], Json(15));
        QCOMPARE(sent["is_percent_discount_type"], Json(true));
        // Both type flags are sent, the one not chosen as false, rather than left out.
        QCOMPARE(sent["is_amount_discount_type"], Json(false));
        QCOMPARE(sent["expiry_timestamp"], Json(endOf(fixedNow().date())));
        // The stamp is today at 10:00, from the clock given to the sheet; the real time would show
        // up as a difference here.
        QCOMPARE(sent["modified_on_timestamp"], Json(fixedNow().toSecsSinceEpoch()));
        QCOMPARE(QString::fromStdString(std::prev(sent.end()).key()), QStringLiteral("modified_on_timestamp"));
        // filledCreateSheet() never touches the usage limit, so this is the value the form starts
        // with.
        QCOMPARE(sent["usage_limit"], Json(1000));

        QVERIFY(backend->release("POST", kAdd));
        QTRY_VERIFY(result->finished);
        QCOMPARE(*result->value, std::optional<QVariant>(true));
        QCOMPARE(snackText(f.host), QStringLiteral("Coupon Created Successfully"));
    }

    // Every field is checked whatever tab shows; the first wrong one's tab comes up and nothing is sent.
    void aWrongFieldOnAnUnseenTabComesUp_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("problem");
        // Each row spoils one field of an otherwise complete form, so that field is the first
        // wrong one. The order fields sit on tab 1 and the limits on tab 2.
        QTest::newRow("empty discount") << int(Field::Discount) << "" << 1 << "Required";
        QTest::newRow("letters") << int(Field::MinOrder) << "abc" << 1 << "Enter a valid number";
        QTest::newRow("zero") << int(Field::Discount) << "0" << 1 << "Enter a value above 0";
        QTest::newRow("150 percent") << int(Field::Discount) << "150" << 1 << "A percentage cannot exceed 100";
        QTest::newRow("limit letters") << int(Field::UsageLimit) << "abc" << 2 << "Enter a valid number";
        // The item limit starts with a value, as other creates go out without filling it; it has
        // to be emptied to be missed.
        QTest::newRow("empty item limit") << int(Field::ItemLimit) << "" << 2 << "Required";
    }
    void aWrongFieldOnAnUnseenTabComesUp()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(int, tab);
        QFETCH(QString, problem);
        // An accepting answer is set although none should be needed: a save sent by mistake would
        // then show as a count of 1 and a closed sheet.
        backend->on("POST", kAdd, FakeResponse::envelope(200, Json::object(), "Created"));
        CreateCouponBottomSheet *sheet = filledCreateSheet();
        pickExpiry(sheet, fixedNow().date().addDays(3));
        sheet->field(Field(field))->setText(text);
        // Starts from tab 0, which no row expects, so the change of tab checked below can only
        // come from the save.
        sheet->tabs()->setCurrentIndex(0);
        sheet->saveButton()->click();
        QCOMPARE(sheet->tabs()->currentIndex(), tab);
        QVERIFY(sheet->errorLabel(Field(field))->isVisible());
        QCOMPARE(sheet->errorLabel(Field(field))->text(), problem);
        // Gives the event loop time to carry a request to the back-end; a count taken at once
        // could read 0 simply because nothing had arrived yet.
        QTest::qWait(50);
        QCOMPARE(backend->countOf("POST", kAdd), 0);
        QCOMPARE(f.host->modalCount(), 1);
    }

    // Uses the filled form as it is, without pickExpiry(). The missing date is told in a snack
    // bar, unlike the wrong fields, which have a label of their own.
    void aMissingDateIsToldAndNothingIsSent()
    {
        CreateCouponBottomSheet *sheet = filledCreateSheet();
        sheet->saveButton()->click();
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Please select an expiry date"));
        QCOMPARE(backend->countOf("POST", kAdd), 0);
        QCOMPARE(f.host->modalCount(), 1);
    }

    // A refusal and a failure keep the sheet open with what was typed.
    void createFailures_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("message");
        // Two different ways to fail: here HTTP succeeds and the envelope's own status says no,
        // while the next row fails at the HTTP level with a body that isn't JSON.
        QTest::newRow("refused") << FakeResponse::json(200, Json{{"status", 400}, {"message", "Code taken"}})
                                 << "Failed to create coupon";
        QTest::newRow("HTTP 500") << FakeResponse::text(500, "boom")
                                  << "Error: Failed to create coupon: The server refused (HTTP 500).";
    }
    void createFailures()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, message);
        backend->on("POST", kAdd, answer);
        CreateCouponBottomSheet *sheet = filledCreateSheet();
        pickExpiry(sheet, fixedNow().date().addDays(3));
        sheet->saveButton()->click();
        // Only the beginning is compared, so a row need not give the whole snack bar text.
        QTRY_VERIFY(snackText(f.host).startsWith(message));
        QCOMPARE(f.host->modalCount(), 1);
        QVERIFY(!result->finished);
        QCOMPARE(sheet->field(Field::Code)->text(), QStringLiteral("DIWALI15"));
        // The sheet must be ready for another try: no longer saving, and its button enabled again.
        QVERIFY(!sheet->isSaving());
        QVERIFY(sheet->saveButton()->isEnabled());
    }

    // A save goes out once: a press, Return (held or not) or Escape while it runs sends nothing and
    // the sheet stays; one that got no answer in time may have been made, so the sheet says so and
    // closes as saved, for the list to be loaded again rather than the coupon offered a second time.
    void aSaveGoesOutOnce_data()
    {
        // `edit` picks the sheet and with it the verb and path. `answered` tells a held answer,
        // released later, from a request that is never answered and runs into the timeout.
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<bool>("byReturn");   // else the button
        QTest::newRow("create, held") << false << true << false;
        QTest::newRow("create, no answer in time") << false << false << false;
        QTest::newRow("create, by a held Return") << false << true << true;
        QTest::newRow("edit, held") << true << true << false;
        QTest::newRow("edit, no answer in time") << true << false << false;
        QTest::newRow("edit, by a held Return") << true << true << true;
    }
    void aSaveGoesOutOnce()
    {
        QFETCH(bool, edit);
        QFETCH(bool, answered);
        QFETCH(bool, byReturn);
        const QByteArray verb = edit ? "PUT" : "POST";
        const QString path = edit ? kCoupons : kAdd;
        if (answered) {
            backend->on(verb, path, FakeResponse::envelope(200, Json::object(), "Saved"));
            backend->hold(verb, path);
        } else {
            // Shortens the wait for the request that hangs. The extra presses below have to be
            // done within these 300 ms, while the save is still running.
            ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
            backend->on(verb, path, FakeResponse::hang());
        }
        CouponSheet *sheet = nullptr;
        if (edit) {
            // This sheet gets no fixed clock, so the expiry is taken from the real time: 86400
            // seconds, one day, ahead.
            sheet = show(new EditCouponBottomSheet(heldCoupon(QDateTime::currentSecsSinceEpoch() + 86400)));
        } else {
            auto *createSheet = filledCreateSheet();
            pickExpiry(createSheet, fixedNow().date().addDays(3));
            sheet = createSheet;
        }
        QLineEdit *code = sheet->field(Field::Code);
        if (byReturn)
            QTest::keyClick(code, Qt::Key_Return);
        else
            sheet->saveButton()->click();
        QTRY_VERIFY(sheet->isSaving());
        QVERIFY(!sheet->saveButton()->isEnabled());
        for (int repeat = 0; repeat < 3; ++repeat) {
            // The last argument marks the press as an auto-repeat, as a key held down produces.
            // QTest::keyClick() has no parameter for that, so the event is built by hand.
            QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(code, &held);
        }
        sheet->saveButton()->click();
        QTest::keyClick(code, Qt::Key_Return);
        QTest::keyClick(code, Qt::Key_Escape);
        QCOMPARE(f.host->modalCount(), 1);
        QVERIFY(!result->finished);
        // The extra presses are not swallowed silently: the sheet says that a write is under way.
        QCOMPARE(snackText(f.host), waitForWriteText());
        // Takes that notice away, so the text compared after the timeout can't be the old one.
        f.host->clearSnackBars();
        if (answered) {
            // The sheet can be saving before its request has arrived, and release() needs a held
            // request to let go.
            QTRY_COMPARE(backend->heldCount(verb, path), 1);
            QVERIFY(backend->release(verb, path));
        }
        QTRY_VERIFY(result->finished);
        QCOMPARE(*result->value, std::optional<QVariant>(true));
        if (!answered)
            QTRY_COMPARE(snackText(f.host), QStringLiteral("Error: ") + maybeSavedText(QStringLiteral("coupon"), FailureKind::Timeout));
        // Counted after the sheet has closed, so a repeat that was queued and sent late would be
        // seen too.
        QCOMPARE(backend->countOf(verb, path), 1);
    }

    // The sheets as they are drawn: "Create" at the header's right; "Save Changes" across the foot with a
    // check mark, under the header's line and close icon. The preview and the tabs stay while the page
    // scrolls. While a save runs a centred spinner covers the sheet, and a tap beside it leaves it.
    void sheetShapes_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::newRow("create") << false;
        QTest::newRow("edit") << true;
    }

    void sheetShapes()
    {
        QFETCH(bool, edit);
        // Both verbs are answered and held, though a row uses just one, which keeps the set-up
        // free of branches.
        backend->on("POST", kAdd, FakeResponse::envelope(200, Json::object(), "Created"));
        backend->on("PUT", kCoupons, FakeResponse::envelope(200, Json::object(), "Updated"));
        backend->hold("POST", kAdd);
        backend->hold("PUT", kCoupons);
        CouponSheet *sheet = nullptr;
        if (edit) {
            sheet = show(new EditCouponBottomSheet(heldCoupon(QDateTime::currentSecsSinceEpoch() + 86400)));
        } else {
            sheet = filledCreateSheet();
            pickExpiry(sheet, fixedNow().date().addDays(3));
        }
        // Positions mean something only once the sheet is laid out and shown. The three rectangles
        // below are mapped into the sheet's coordinates, because their widgets may have different
        // parents.
        QTRY_VERIFY(sheet->isVisible());
        const QRect title(sheet->titleLabel()->mapTo(sheet, QPoint()), sheet->titleLabel()->size());
        const QRect save(sheet->saveButton()->mapTo(sheet, QPoint()), sheet->saveButton()->size());
        const QRect tabs(sheet->tabs()->mapTo(sheet, QPoint()), sheet->tabs()->size());
        QCOMPARE(sheet->saveButton()->label(), edit ? QStringLiteral("Save Changes") : QStringLiteral("Create"));
        if (edit) {
            QVERIFY(save.top() > tabs.bottom());
            // The button has to span more than three quarters of the sheet: at a width of 600 that
            // is more than 450.
            QVERIFY(save.width() > sheet->width() * 3 / 4);
            QVERIFY(!sheet->saveButton()->icon().isNull());
            QCOMPARE(sheet->subtitleLabel()->text(), QStringLiteral("Update your coupon details"));
            QVERIFY(sheet->closeButton()->isVisible());
            QVERIFY(sheet->closeButton()->mapTo(sheet, QPoint()).x() > title.right());
        } else {
            QVERIFY(save.left() > title.right());
            // The two vertical ranges must overlap, which puts both in one row without asking for
            // equal heights: a title from 20 to 44 and a button from 14 to 50 pass, as 14 < 44 and
            // 50 > 20.
            QVERIFY(save.top() < title.bottom() && save.bottom() > title.top());
            QVERIFY(!sheet->closeButton());
        }
        QVERIFY(!scrollsAway(sheet->findChild<QFrame *>(QStringLiteral("couponPreview"))));
        QVERIFY(!scrollsAway(sheet->tabs()));
        // The counter-check: a field does scroll with the page, so the two negative answers above
        // aren't just what the helper says for any widget.
        QVERIFY(scrollsAway(sheet->field(Field::Code)));

        // The spinner exists from the start and is only hidden, so the same pointer can be checked
        // before and during the save.
        auto *spinner = sheet->findChild<QWidget *>(QStringLiteral("formWaitSpinner"));
        QVERIFY(spinner);
        QVERIFY(!spinner->isVisible());
        sheet->saveButton()->click();
        QTRY_COMPARE(backend->heldCount(edit ? "PUT" : "POST", edit ? kCoupons : kAdd), 1);
        QVERIFY(spinner->isVisible());
        const QPoint middle = spinner->mapTo(sheet, spinner->rect().center());
        // Less than 4 pixels off in either direction counts as centred, which leaves room for
        // rounding with odd sizes.
        QVERIFY(qAbs(middle.x() - sheet->width() / 2) < 4 && qAbs(middle.y() - sheet->height() / 2) < 4);
        QTest::mouseClick(f.window->findChild<QWidget *>(QStringLiteral("sheetBarrier")), Qt::LeftButton, {},
                          QPoint(3, 3));
        QCOMPARE(f.host->modalCount(), 1);
        QVERIFY(spinner->isVisible());
        QVERIFY(backend->release(edit ? "PUT" : "POST", edit ? kCoupons : kAdd));
        QTRY_VERIFY(result->finished);
        QCOMPARE(*result->value, std::optional<QVariant>(true));
    }

    // The edit sheet: the coupon's own values, a body of ten keys, the unchanged date sent as held.
    void editSendsTheTenKeys()
    {
        backend->on("PUT", kCoupons, FakeResponse::envelope(200, Json::object(), "Updated"));
        // Five days ahead at the present time of day, so an expiry moved to the day's last second
        // would normally differ from the one held.
        const qint64 expiry = QDateTime::currentSecsSinceEpoch() + 5 * 86400;
        auto *sheet = show(new EditCouponBottomSheet(heldCoupon(expiry)));
        QCOMPARE(labelText(sheet, "previewStatus"), QStringLiteral("Active"));
        QCOMPARE(labelText(sheet, "previewDiscount"), QStringLiteral("99.5%"));
        QVERIFY(sheet->percentButton()->isChecked());
        // The discount type is shown but can't be changed on an existing coupon, and the body
        // below doesn't carry it.
        QVERIFY(!sheet->percentButton()->isEnabled());
        // Parts that belong to the create form alone are absent here, and their accessors return
        // null rather than a hidden widget.
        QVERIFY(!sheet->field(Field::UsageLimit));
        QVERIFY(!sheet->individualUseSwitch());
        sheet->field(Field::MinOrder)->setText(QStringLiteral("300"));
        sheet->saveButton()->click();
        QTRY_VERIFY(result->finished);
        QCOMPARE(*result->value, std::optional<QVariant>(true));
        // A successful edit closes without a snack bar, whereas a create announces itself.
        QCOMPARE(snackText(f.host), QString());
        const Json sent = backend->requestsTo("PUT", kCoupons).first().json();
        // Text is compared instead of values, so key order and the spelling of numbers count as
        // well: 300 typed goes out as 300.0, and the item limit as a plain 3.
        QCOMPARE(QString::fromStdString(sent.dump()),
                 QStringLiteral(R"({"coupon_id":"cp-7","data":{"coupon_code":"SAVE","amount":99.5,)"
                                R"("description":"Half off","expiry_timestamp":%1,"minimum_amount":300.0,)"
                                R"("maximum_discount_amount_limit":80.0,"maximum_amount":500.0,)"
                                R"("limit_usage_to_x_items":3,"free_shipping":false,"is_universal":true}})")
                     .arg(expiry));
    }

    // An expired coupon reads "Expired" until a later day is chosen, which sends its last second.
    void editAnExpiredCoupon()
    {
        backend->on("PUT", kCoupons, FakeResponse::envelope(200, Json::object(), "Updated"));
        // An expiry long past; the fixed clock decides what "today" is for both the status and the
        // picker.
        auto *sheet = show(new EditCouponBottomSheet(heldCoupon(1700000000), fixedClock()));
        QCOMPARE(labelText(sheet, "previewStatus"), QStringLiteral("Expired"));
        QVERIFY(sheet->findChild<QFrame *>(QStringLiteral("previewDate"))->property("warning").toBool());
        // The picker is worked by hand instead of through pickExpiry(), because its starting day
        // and limits are read before a day is chosen.
        sheet->expiryButton()->click();
        QCalendarWidget *calendar = nullptr;
        QTRY_VERIFY((calendar = f.window->findChild<QCalendarWidget *>(QStringLiteral("datePickerCalendar"))));
        // The held expiry lies before the earliest day allowed, so the picker opens on today
        // instead.
        QCOMPARE(calendar->selectedDate(), fixedNow().date());
        QCOMPARE(calendar->minimumDate(), fixedNow().date());
        QCOMPARE(calendar->maximumDate(), QDate(2101, 1, 1));
        calendar->setSelectedDate(fixedNow().date().addDays(10));
        f.window->findChild<QPushButton *>(QStringLiteral("datePickerOk"))->click();
        // The preview follows the chosen day at once, before anything is saved.
        QTRY_COMPARE(labelText(sheet, "previewStatus"), QStringLiteral("Active"));
        sheet->saveButton()->click();
        QTRY_VERIFY(result->finished);
        const Json sent = backend->requestsTo("PUT", kCoupons).first().json();
        QCOMPARE(sent["data"]["expiry_timestamp"], Json(endOf(fixedNow().date().addDays(10))));
    }

    // Takes one sheet through a wrong field, a refusal and a server failure in turn. It has to
    // survive all three with `result` unfinished, so that the close button is what ends it.
    void editFailuresAndTheCloseButton()
    {
        backend->on("PUT", kCoupons, FakeResponse::json(200, Json{{"status", 400}, {"message", "No"}}));
        auto *sheet = show(new EditCouponBottomSheet(heldCoupon(QDateTime::currentSecsSinceEpoch() + 86400)));
        // A cleared code is told under the field, on its tab, and nothing is sent.
        sheet->field(Field::Code)->clear();
        // Moves away from the code's tab, so that coming back to tab 0 is the sheet's doing.
        sheet->tabs()->setCurrentIndex(2);
        sheet->saveButton()->click();
        QCOMPARE(sheet->tabs()->currentIndex(), 0);
        QCOMPARE(sheet->errorLabel(Field::Code)->text(), QStringLiteral("Required"));
        QCOMPARE(backend->countOf("PUT", kCoupons), 0);

        // Puts the code back, as the next saves must pass the form's check to reach the back-end.
        sheet->field(Field::Code)->setText(QStringLiteral("SAVE"));
        sheet->saveButton()->click();
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Failed to update"));
        QCOMPARE(f.host->modalCount(), 1);
        QVERIFY(!result->finished);
        // A save that fails leads with "Error: "; the sheet stays.
        backend->on("PUT", kCoupons, FakeResponse::text(500, "boom"));
        // Clears the refusal's text, so the next comparison waits for the new message.
        f.host->clearSnackBars();
        sheet->saveButton()->click();
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Error: Failed to update coupon: The server refused (HTTP 500)."));
        QCOMPARE(f.host->modalCount(), 1);
        QVERIFY(!result->finished);

        sheet->closeButton()->click();
        QTRY_VERIFY(result->finished);
        // The outcome is finished but holds nothing, which tells a closed sheet from a saved one,
        // where it holds true.
        QVERIFY(!result->value->has_value());
    }
};

DORMEK_TEST_MAIN(TestCouponSheets)
} // namespace test_coupon_sheets

#include "test_coupon_sheets.moc"
