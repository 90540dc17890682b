#include "app/screen_catalog.h"
#include "books/books_api.h"
#include "books/carry_forward_dialog.h"
#include "books/generate_voucher_dialog.h"
#include "books/ob_operations_screen.h"
#include "books/ob_trial_balance_screen.h"
#include "books/opening_balances_screen.h"
#include "books/trial_balance_picker_dialog.h"
#include "books/carry_forward_flow.h"
#include "books/generate_voucher_flow.h"
#include "books/trial_balance_picker.h"
#include "books/year_end_answer.h"
#include "books/year_field.h"
#include "books/year_list_loader.h"
#include "core/write_once.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/navigation/screen_registry.h"
#include "ui/kit/write_button.h"
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

// The year-end operations: the bodies of the books' calls, the year list of the three dialogs, the
// opening voucher and the carry-forward (their answers, their guards), and the trial balance's picker.

namespace test_year_end {

namespace {
const QString kYears = QStringLiteral("/financial-years/");
const QString kVoucher = QStringLiteral("/generate-opening-voucher/");
const QString kCarry = QStringLiteral("/carry-forward-balances/");
const QString kTrial = QStringLiteral("/trial-balance/");

Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

Json yearRows()
{
    return J(R"([{"id":2,"label":"FY 2026-27","start_date":"2026-04-01","end_date":"2027-03-31","is_active":true,
                  "is_current":true},
                 {"id":1,"label":"FY 2025-26","start_date":"2025-04-01","end_date":"2026-03-31","is_locked":true},
                 {"label":"No id"},
                 {"id":3,"label":"FY 2026-27 copy","start_date":"2026-04-01","end_date":"2027-03-31"}])");
}

template<typename T>
T *child(QWidget *parent, const QString &name)
{
    return parent->findChild<T *>(name);
}

// Return as a person presses it: to whatever has the focus; `repeat` for a held key's repeats.
void pressReturn(bool repeat)
{
    QWidget *target = QApplication::focusWidget();
    QVERIFY(target);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), repeat);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), repeat);
    QApplication::sendEvent(target, &release);
}
} // namespace

class TestYearEnd : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    FakeBackend *backend = nullptr;

    // One year-end write as the tests drive it: the step's button, the confirm button in its place,
    // the write's path and whether its dialog shows the outcome.
    struct Site
    {
        QPushButton *next = nullptr;
        QPushButton *confirm = nullptr;
        QString path;
        std::function<bool()> result;
        WriteOnce *write = nullptr;
        std::function<QString()> text;
    };
    // The voucher's or the carry-forward's dialog, its year(s) chosen, at the step before the confirmation.
    Site openSite(bool carry)
    {
        backend->on("POST", kVoucher, FakeResponse::envelope(201, J(R"({"voucher_number":"OB/1"})")));
        backend->on("POST", kCarry, FakeResponse::envelope(201, J(R"({"balance_sheet_accounts_carried":1})")));
        Site site;
        if (carry) {
            auto *dialog = openDialog<CarryForwardDialog>("carryForwardCard");
            [&] { QTRY_COMPARE(dialog->sourceField()->box()->count(), 4); }();
            CarryForwardFlow *flow = dialog->flow();
            flow->chooseSource(1);
            flow->chooseTarget(0);
            site = {child<QPushButton>(dialog, QStringLiteral("carryInitiate")),
                    child<QPushButton>(dialog, QStringLiteral("carryConfirm")), kCarry,
                    [flow] { return flow->phase() == CarryForwardFlow::Phase::Result; }, dialog->write(),
                    [flow] { return flow->errorMessage(); }};
        } else {
            auto *dialog = openDialog<GenerateVoucherDialog>("generateVoucherCard");
            [&] { QTRY_COMPARE(dialog->yearField()->box()->count(), 4); }();
            GenerateVoucherFlow *flow = dialog->flow();
            flow->choose(0);
            site = {child<QPushButton>(dialog, QStringLiteral("voucherNext")),
                    child<QPushButton>(dialog, QStringLiteral("voucherProcess")), kVoucher,
                    [flow] { return flow->phase() == GenerateVoucherFlow::Phase::Result; }, dialog->write(),
                    [flow] { return flow->voucherLine(); }};
        }
        return site;
    }

    // A flow without its dialog, driven to its result over the back-end's answer to its write: the
    // answers are read as the dialog reads them, its send run on a write road and the end settled.
    template<typename Flow>
    void settleOnRoad(Flow &flow, WriteOnce &write, typename Flow::Send send)
    {
        QVERIFY(send);
        const auto result = awaitTask(write.run<std::optional<QString>>(std::move(send)));
        QVERIFY(result.ok() && result.value);
        flow.settle(*result.value);
    }
    void runVoucher(GenerateVoucherFlow &flow, WriteOnce &write, const FakeResponse &answer)
    {
        backend->on("POST", kVoucher, answer);
        flow.years()->load();
        QTRY_COMPARE(flow.years()->rows().size(), 4);
        QVERIFY(flow.choose(0));
        flow.next();
        GenerateVoucherFlow::Send send = flow.process();
        QVERIFY(!flow.process());   // once
        settleOnRoad(flow, write, std::move(send));
    }
    void runCarry(CarryForwardFlow &flow, WriteOnce &write, const FakeResponse &answer)
    {
        backend->on("POST", kCarry, answer);
        flow.years()->load();
        QTRY_COMPARE(flow.years()->rows().size(), 4);
        flow.chooseSource(1);
        flow.chooseTarget(0);
        flow.initiate();
        CarryForwardFlow::Send send = flow.transfer();
        QVERIFY(!flow.transfer());   // once
        settleOnRoad(flow, write, std::move(send));
    }

    void openWindow()
    {
        f.openWindow(QSize(1280, 800));
        // As in the application's frame: a dialog belongs to the page it was opened over.
        f.host->setNavigator(f.navigator);
        f.showWindow();
    }
    // The hub, its dialog opened by its card, and the years loaded into it.
    template<typename Dialog>
    Dialog *openDialog(const char *card)
    {
        openWindow();
        auto *hub = new OBOperationsScreen(QStringLiteral("s-1"), QStringLiteral("9"), QStringLiteral("FY 2030-31"));
        (void)f.navigator->push(hub);
        QTest::mouseClick(hub->findChild<QPushButton *>(QLatin1String(card)), Qt::LeftButton);
        Dialog *dialog = nullptr;
        [&] { QTRY_VERIFY((dialog = f.window->findChild<Dialog *>())); }();
        return dialog;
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
        registerAppScreens(ScreenRegistry::instance());
        backend->on("POST", kYears, FakeResponse::envelope(200, yearRows()));
        setConfirmArmDelay(std::chrono::milliseconds(200));
        YearEndUnknown::clear();
    }
    void cleanup()
    {
        setConfirmArmDelay(kConfirmArmDelay);
        if (f.host)
            while (f.host->modalCount() > 0)
                f.host->closeTop();
        f.closeWindow();
    }

    // Every body in the back-end's key order; the carry-forward asks for the voucher with a boolean.
    void bodies_data()
    {
        QTest::addColumn<Json>("body");
        QTest::addColumn<QByteArray>("bytes");
        const QString s = QStringLiteral("s-1");
        QTest::newRow("parties") << BooksApi::partiesListBody(s) << QByteArray(R"({"action":"list","store_id":"s-1"})");
        QTest::newRow("party detail, empty year")
            << BooksApi::partyDetailBody(s, QString(), QStringLiteral("p-1"))
            << QByteArray(R"({"action":"detail","store_id":"s-1","financial_year_id":"","party_id":"p-1"})");
        QTest::newRow("opening balances") << BooksApi::openingBalancesBody(s, QStringLiteral("2"))
                                          << QByteArray(R"({"store_id":"s-1","financial_year_id":"2"})");
        QTest::newRow("trial balance") << BooksApi::trialBalanceBody(s, QStringLiteral("2"))
                                       << QByteArray(R"({"store_id":"s-1","financial_year_id":"2"})");
        QTest::newRow("voucher") << BooksApi::generateVoucherBody(s, QStringLiteral("2"))
                                 << QByteArray(R"({"store_id":"s-1","financial_year_id":"2"})");
        QTest::newRow("carry forward")
            << BooksApi::carryForwardBody(s, QStringLiteral("1"), QStringLiteral("2"))
            << QByteArray(R"({"store_id":"s-1","from_financial_year_id":"1","to_financial_year_id":"2",)"
                          R"("auto_generate_ob_voucher":true})");
    }
    void bodies()
    {
        QFETCH(Json, body);
        QTEST(jsonBytes(body), "bytes");
    }

    // A voucher answer → the result the dialog shows. After the request left, an answer without a
    // numeric status to read (none, an empty body, a text status) or a gateway's 502 may stand for a
    // voucher made: its result is unknown, never a failure to try again.
    void voucherAnswers_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("warning");
        const QString fallback = QStringLiteral("An error occurred. Please try again.");
        const QString made = QStringLiteral("Voucher Generated!");
        const QString failed = QStringLiteral("Generation Failed");
        const QString unknown = QStringLiteral("Result unknown");
        const QString unread = YearEndUnknown::text(YearEndUnknown::Kind::Voucher, QStringLiteral("FY 2026-27"));
        const auto answer = [](const char *text) { return FakeResponse::json(200, J(text)); };
        QTest::newRow("200 map") << answer(R"({"status":200,"response":{"voucher_number":"OB/1","warning":"Gap 5"}})")
                                 << made << "Voucher #: OB/1" << "Gap 5";
        QTest::newRow("201 map, number 7") << answer(R"({"status":201,"response":{"voucher_number":7}})") << made
                                           << "Voucher #: 7" << "";
        QTest::newRow("200 text is a failure") << answer(R"({"status":200,"response":"No opening records"})") << failed
                                               << "No opening records" << "";
        QTest::newRow("201 text is a failure") << answer(R"({"status":201,"response":"Year is locked"})") << failed
                                               << "Year is locked" << "";
        QTest::newRow("200 list") << answer(R"({"status":200,"response":[1]})") << made << "Voucher #:" << "";
        QTest::newRow("200 absent") << answer(R"({"status":200})") << made << "Voucher #:" << "";
        QTest::newRow("400 map, message first") << answer(R"({"status":400,"response":{"message":"M","detail":"D"}})")
                                                << failed << "M" << "";
        QTest::newRow("400 map, detail") << answer(R"({"status":400,"response":{"detail":"D"}})") << failed << "D" << "";
        QTest::newRow("400 map, no words") << answer(R"({"status":400,"response":{}})") << failed << fallback << "";
        QTest::newRow("400 text") << answer(R"({"status":400,"response":"Refused"})") << failed << "Refused" << "";
        QTest::newRow("400 list") << answer(R"({"status":400,"response":["x"]})") << failed << fallback << "";
        QTest::newRow("400 absent, message beside ignored") << answer(R"({"status":400,"message":"top"})") << failed
                                                            << fallback << "";
        QTest::newRow("2xx without status: may have been made")
            << answer(R"({"response":{"voucher_number":"OB/1"}})") << unknown << unread << "";
        QTest::newRow("status as text: may have been made")
            << answer(R"({"status":"200","response":{"voucher_number":"OB/1"}})") << unknown << unread << "";
        QTest::newRow("empty answer: may have been made") << FakeResponse::text(200, QByteArray()) << unknown << unread
                                                          << "";
        QTest::newRow("502 after it left: may have been made") << FakeResponse::json(502, Json::object()) << unknown
                                                               << unread << "";
    }
    void voucherAnswers()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, headline);
        GenerateVoucherFlow flow(QStringLiteral("s-1"));
        WriteOnce write(QStringLiteral("opening-balance voucher"));
        runVoucher(flow, write, answer);
        QCOMPARE(flow.phase(), GenerateVoucherFlow::Phase::Result);
        QCOMPARE(flow.headline(), headline);
        QCOMPARE(flow.succeeded(), headline == QStringLiteral("Voucher Generated!"));
        QCOMPARE(flow.resultUnknown(), headline == QStringLiteral("Result unknown"));
        // A voucher that may have been made takes no further press.
        QCOMPARE(write.isLocked(), flow.resultUnknown());
        QTEST(flow.voucherLine(), "line");
        QTEST(flow.warning(), "warning");
        QCOMPARE(backend->countOf("POST", kVoucher), 1);
    }

    // The voucher's year: a row without an id cannot be chosen; NEXT waits for a chosen row; the
    // confirmation names the chosen row, never the hub's year; CANCEL there sends nothing.
    void voucherChoiceAndCancel()
    {
        auto *dialog = openDialog<GenerateVoucherDialog>("generateVoucherCard");
        QComboBox *box = dialog->yearField()->box();
        QTRY_COMPARE(box->count(), 4);
        auto *next = child<QPushButton>(dialog, QStringLiteral("voucherNext"));
        QVERIFY(!next->isEnabled());
        QVERIFY(!dialog->flow()->choose(2));   // "No id"
        QVERIFY(!next->isEnabled());
        QVERIFY(dialog->flow()->choose(1));
        QVERIFY(next->isEnabled());
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(dialog->flow()->phase(), GenerateVoucherFlow::Phase::Confirm);
        const QString text = child<QLabel>(dialog, QStringLiteral("voucherConfirmText"))->text();
        QVERIFY2(text.contains(QStringLiteral("<b>FY 2025-26</b>")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("2030")));
        QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("voucherConfirmCancel")), Qt::LeftButton);
        QTRY_COMPARE(f.host->modalCount(), 0);
        QTest::qWait(50);
        QCOMPARE(backend->countOf("POST", kVoucher), 0);

        GenerateVoucherFlow unnamed(QStringLiteral("s-1"));
        QCOMPARE(unnamed.boldRun(), QStringLiteral("FY the selected FY"));
    }

    // The confirmation says "FY" once, whether the label carries it or not.
    void voucherBoldRun()
    {
        backend->on("POST", kYears, FakeResponse::envelope(200, J(R"([{"id":7,"label":"2027-28"},{"id":8,"label":"fy 2028-29"}])")));
        auto *dialog = openDialog<GenerateVoucherDialog>("generateVoucherCard");
        QTRY_COMPARE(dialog->yearField()->box()->count(), 2);
        QVERIFY(dialog->flow()->choose(0));
        QCOMPARE(dialog->flow()->boldRun(), QStringLiteral("FY 2027-28"));
        QVERIFY(dialog->flow()->choose(1));
        QCOMPARE(dialog->flow()->boldRun(), QStringLiteral("fy 2028-29"));
    }

    // A write without an answer in time, or with one that cannot be read, may have been carried out:
    // the dialog says so and takes no further press. A request that never reached the back-end, or
    // that it refused, was not: its words show, without the class names of the failure.
    void writeFailures_data()
    {
        QTest::addColumn<bool>("carry");
        QTest::addColumn<bool>("listening");         // whether anyone listens at the back-end's address
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("locked");
        for (const bool carry : {false, true}) {
            const QString thing = carry ? QStringLiteral("carry-forward") : QStringLiteral("opening-balance voucher");
            const char *site = carry ? "carry-forward" : "voucher";
            // Where the write lands is named: the year's opening balances (the dialog has no list).
            const QString unknown = YearEndUnknown::text(
                carry ? YearEndUnknown::Kind::CarryForward : YearEndUnknown::Kind::Voucher, QStringLiteral("FY 2026-27"));
            QTest::addRow("%s, no answer in time", site) << carry << true << FakeResponse::hang() << unknown << true;
            QTest::addRow("%s, an answer that cannot be read", site)
                << carry << true << FakeResponse::text(200, "<html>busy</html>", "text/html") << unknown << true;
            QTest::addRow("%s, a gateway's 502", site) << carry << true << FakeResponse::json(502, Json::object())
                                                       << unknown << true;
            QTest::addRow("%s, no connection", site)
                << carry << false << FakeResponse::json(200, Json::object())
                << QStringLiteral("Could not reach the server: the %1 was not saved. Check the connection and try again.").arg(thing)
                << false;
            QTest::addRow("%s, server error", site) << carry << true << FakeResponse::json(500, Json::object())
                                                    << QStringLiteral("The server refused (HTTP 500).") << false;
        }
    }
    void writeFailures()
    {
        QFETCH(bool, carry);
        QFETCH(bool, listening);
        QFETCH(FakeResponse, answer);
        QFETCH(QString, text);
        QFETCH(bool, locked);
        const Site site = openSite(carry);
        backend->on("POST", site.path, answer);
        ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
        if (!listening) {
            // Nobody listens on this port.
            qputenv("DORMEK_API_BASE_URL", "http://127.0.0.1:1/api/v1");
            ApiService::resetConfigurationForTests();
        }
        QTest::mouseClick(site.next, Qt::LeftButton);
        QTRY_VERIFY(!site.confirm->property(kPressesDead).toBool());
        QTest::mouseClick(site.confirm, Qt::LeftButton);
        QVERIFY(site.write->isBusy());
        QTRY_VERIFY(site.result());
        QCOMPARE(site.text(), text);
        QCOMPARE(site.write->isLocked(), locked);
        QCOMPARE(site.confirm->isEnabled(), !locked);
        QCOMPARE(backend->countOf("POST", site.path), listening ? 1 : 0);
    }

    // PROCESS VOUCHER sends once with the chosen year; while it waits nothing sends again; the
    // answer shows its number.
    void voucherSendsOnce()
    {
        backend->on("POST", kVoucher, FakeResponse::envelope(201, J(R"({"voucher_number":"OB/26-27/0001"})")));
        backend->hold("POST", kVoucher);
        auto *dialog = openDialog<GenerateVoucherDialog>("generateVoucherCard");
        QTRY_COMPARE(dialog->yearField()->box()->count(), 4);
        QVERIFY(dialog->flow()->choose(0));
        dialog->flow()->next();
        auto *process = child<QPushButton>(dialog, QStringLiteral("voucherProcess"));
        QTRY_VERIFY(!process->property(kPressesDead).toBool());
        QTest::mouseClick(process, Qt::LeftButton);
        QTRY_COMPARE(backend->heldCount("POST", kVoucher), 1);
        QCOMPARE(dialog->flow()->phase(), GenerateVoucherFlow::Phase::Loading);
        QVERIFY(dialog->isSaving());
        QTest::keyClick(f.window, Qt::Key_Escape);   // no way out while it runs
        QCOMPARE(f.host->modalCount(), 1);
        dialog->save();
        QTest::qWait(50);
        QCOMPARE(backend->countOf("POST", kVoucher), 1);
        QCOMPARE(jsonBytes(backend->requestsTo("POST", kVoucher).first().json()),
                 QByteArray(R"({"store_id":"s-1","financial_year_id":"2"})"));
        backend->releaseAll("POST", kVoucher);
        QTRY_COMPARE(dialog->flow()->phase(), GenerateVoucherFlow::Phase::Result);
        QCOMPARE(child<QLabel>(dialog, QStringLiteral("voucherHeadline"))->text(), QStringLiteral("Voucher Generated!"));
        QCOMPARE(child<QLabel>(dialog, QStringLiteral("voucherLine"))->text(), QStringLiteral("Voucher #: OB/26-27/0001"));
        QVERIFY(!child<QLabel>(dialog, QStringLiteral("voucherWarning"))->isVisible());
    }

    // A request refused outside 2xx shows its words, without the class names of the failure.
    void voucherRequestFails()
    {
        backend->on("POST", kVoucher, FakeResponse::json(500, Json::object()));
        auto *dialog = openDialog<GenerateVoucherDialog>("generateVoucherCard");
        QTRY_COMPARE(dialog->yearField()->box()->count(), 4);
        QVERIFY(dialog->flow()->choose(0));
        dialog->flow()->next();
        dialog->save();
        QTRY_COMPARE(dialog->flow()->phase(), GenerateVoucherFlow::Phase::Result);
        QCOMPARE(dialog->flow()->voucherLine(), QStringLiteral("The server refused (HTTP 500)."));
    }

    // The year list's failures show in the source field with "  Tap to retry." (said once: the target
    // field, over the same list, shows its drop-down empty and off); a tap reloads.
    void yearListFailures_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused") << FakeResponse::json(200, J(R"({"status":400,"message":"no"})"))
                                 << "Failed to load financial years: no  Tap to retry.";
        QTest::newRow("not a list") << FakeResponse::envelope(200, J(R"({"a":1})"))
                                    << "Failed to load financial years: The answer could not be read.  Tap to retry.";
        // Read strictly: an answer without its list is no empty list of years.
        QTest::newRow("no response") << FakeResponse::json(200, J(R"({"status":200})"))
                                     << "Failed to load financial years: The answer could not be read.  Tap to retry.";
        QTest::newRow("not JSON") << FakeResponse::text(200, "<html>")
                                  << "Failed to load financial years: The answer could not be read.  Tap to retry.";
        QTest::newRow("server error") << FakeResponse::json(500, Json::object())
                                      << "Failed to load financial years: The server refused (HTTP 500).  Tap to retry.";
    }
    void yearListFailures()
    {
        QFETCH(FakeResponse, answer);
        backend->on("POST", kYears, answer);
        auto *dialog = openDialog<CarryForwardDialog>("carryForwardCard");
        QPushButton *retry = dialog->sourceField()->retryButton();
        QTRY_VERIFY(retry->isVisible());
        QTEST(retry->text(), "text");
        QVERIFY(!dialog->targetField()->retryButton()->isVisible());
        QVERIFY(dialog->targetField()->box()->isVisible());
        QVERIFY(!dialog->targetField()->box()->isEnabled());
        QCOMPARE(dialog->targetField()->box()->count(), 0);
        int said = 0;
        for (const QPushButton *button : dialog->findChildren<QPushButton *>())
            said += button->isVisible() && button->text().endsWith(QStringLiteral("Tap to retry."));
        QCOMPARE(said, 1);
        QVERIFY(!child<QPushButton>(dialog, QStringLiteral("carryInitiate"))->isEnabled());
        backend->on("POST", kYears, FakeResponse::envelope(200, yearRows()));
        clickWhenPlaced(retry);
        QTRY_COMPARE(dialog->sourceField()->box()->count(), 4);
        QVERIFY(dialog->sourceField()->box()->isVisible());
        QCOMPARE(dialog->targetField()->box()->count(), 4);
        QVERIFY(dialog->targetField()->box()->isEnabled());
        QCOMPARE(backend->countOf("POST", kYears), 2);
    }

    // Chips: only the boolean true earns one; "Current" only in the trial balance's picker.
    void chips_data()
    {
        QTest::addColumn<Json>("row");
        QTest::addColumn<bool>("withCurrent");
        QTest::addColumn<QStringList>("chips");
        QTest::newRow("all, picker") << J(R"({"is_current":true,"is_active":true,"is_locked":true})") << true
                                     << QStringList{"Current", "Active", "Locked"};
        QTest::newRow("all, voucher") << J(R"({"is_current":true,"is_active":true,"is_locked":true})") << false
                                      << QStringList{"Active", "Locked"};
        QTest::newRow("texts and numbers") << J(R"({"is_current":"true","is_active":1,"is_locked":"yes"})") << true
                                           << QStringList{};
    }
    void chips()
    {
        QFETCH(Json, row);
        QFETCH(bool, withCurrent);
        QStringList texts;
        for (const auto &chip : YearListLoader::chips(row, withCurrent))
            texts << chip.text;
        QTEST(texts, "chips");
    }

    // A carry-forward answer → the counts and texts shown. After the request left, an answer without
    // a numeric status to read or a gateway's 502 may stand for balances carried: unknown.
    void carryAnswers_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("error");
        QTest::addColumn<qint64>("accounts");
        QTest::addColumn<qint64>("items");
        QTest::addColumn<QString>("profit");
        QTest::addColumn<bool>("voucherBox");
        QTest::addColumn<QString>("voucherError");
        const QString fallback = QStringLiteral("An error occurred. Please try again.");
        const QString done = QStringLiteral("Carry Forward Complete!");
        const QString failed = QStringLiteral("Transfer Failed");
        const QString unknown = QStringLiteral("Result unknown");
        const QString unread = YearEndUnknown::text(YearEndUnknown::Kind::CarryForward, QStringLiteral("FY 2026-27"));
        const auto answer = [](const char *text) { return FakeResponse::json(200, J(text)); };
        QTest::newRow("201 map")
            << answer(R"({"status":201,"response":{"balance_sheet_accounts_carried":12.0,"inventory_items_carried":30,
                     "net_profit":"1,250.50","is_profit":true,"ob_voucher_generated":true}})")
            << done << "" << qint64(12) << qint64(30) << "1,250.50 (Profit)" << true << "";
        QTest::newRow("200 text") << answer(R"({"status":200,"response":"Target year is locked"})") << failed
                                  << "Target year is locked" << qint64(0) << qint64(0) << "0.00 (Profit)" << false << "";
        QTest::newRow("200 list") << answer(R"({"status":200,"response":[]})") << failed << fallback << qint64(0)
                                  << qint64(0) << "0.00 (Profit)" << false << "";
        QTest::newRow("400 map not searched") << answer(R"({"status":400,"response":{"message":"m"}})") << failed
                                              << fallback << qint64(0) << qint64(0) << "0.00 (Profit)" << false << "";
        QTest::newRow("no net profit, no counts") << answer(R"({"status":200,"response":{}})") << done << "" << qint64(0)
                                                  << qint64(0) << "0.00 (Profit)" << false << "";
        QTest::newRow("no flag, negative: loss") << answer(R"({"status":200,"response":{"net_profit":-500}})") << done
                                                 << "" << qint64(0) << qint64(0) << "-500 (Loss)" << false << "";
        QTest::newRow("flag false wins over a positive")
            << answer(R"({"status":200,"response":{"net_profit":"800.00","is_profit":false}})") << done << "" << qint64(0)
            << qint64(0) << "800.00 (Loss)" << false << "";
        QTest::newRow("flag as text: the sign") << answer(R"({"status":200,"response":{"net_profit":0.5,"is_profit":"false"}})")
                                                << done << "" << qint64(0) << qint64(0) << "0.5 (Profit)" << false << "";
        QTest::newRow("both boxes")
            << answer(R"({"status":201,"response":{"ob_voucher_generated":true,"ob_voucher_error":"Stock missing"}})")
            << done << "" << qint64(0) << qint64(0) << "0.00 (Profit)" << true << "Stock missing";
        QTest::newRow("count as text: may have been made")
            << answer(R"({"status":200,"response":{"inventory_items_carried":"5"}})") << unknown << unread << qint64(0)
            << qint64(0) << "0.00 (Profit)" << false << "";
        QTest::newRow("status as text: may have been made") << answer(R"({"status":"201","response":{}})") << unknown
                                                            << unread << qint64(0) << qint64(0) << "0.00 (Profit)"
                                                            << false << "";
        QTest::newRow("2xx without status: may have been made") << answer(R"({"response":{}})") << unknown << unread
                                                                << qint64(0) << qint64(0) << "0.00 (Profit)" << false
                                                                << "";
        QTest::newRow("empty answer: may have been made") << FakeResponse::text(200, QByteArray()) << unknown << unread
                                                          << qint64(0) << qint64(0) << "0.00 (Profit)" << false << "";
        QTest::newRow("502 after it left: may have been made") << FakeResponse::json(502, Json::object()) << unknown
                                                               << unread << qint64(0) << qint64(0) << "0.00 (Profit)"
                                                               << false << "";
    }
    void carryAnswers()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, headline);
        CarryForwardFlow flow(QStringLiteral("s-1"));
        WriteOnce write(QStringLiteral("carry-forward"));
        runCarry(flow, write, answer);
        QCOMPARE(flow.phase(), CarryForwardFlow::Phase::Result);
        QCOMPARE(flow.headline(), headline);
        QCOMPARE(flow.resultUnknown(), headline == QStringLiteral("Result unknown"));
        QCOMPARE(write.isLocked(), flow.resultUnknown());
        QTEST(flow.errorMessage(), "error");
        QCOMPARE(backend->countOf("POST", kCarry), 1);
        if (!flow.succeeded())
            return;
        QTEST(flow.accountsCarried(), "accounts");
        QTEST(flow.itemsCarried(), "items");
        QTEST(flow.netProfitLine(), "profit");
        QTEST(flow.voucherGenerated(), "voucherBox");
        QTEST(flow.voucherError(), "voucherError");
    }

    // The same year twice is refused; a target that does not start after the source ends warns; the
    // transfer asks first, CANCEL goes back, CONFIRM sends once and shows the counts.
    void carryRulesAndConfirm()
    {
        backend->on("POST", kCarry, FakeResponse::envelope(201, J(R"({"balance_sheet_accounts_carried":9,
            "inventory_items_carried":24,"net_profit":"4200.00","is_profit":true,"ob_voucher_generated":true})")));
        auto *dialog = openDialog<CarryForwardDialog>("carryForwardCard");
        CarryForwardFlow *flow = dialog->flow();
        QTRY_COMPARE(dialog->sourceField()->box()->count(), 4);
        auto *initiate = child<QPushButton>(dialog, QStringLiteral("carryInitiate"));
        auto *refusal = child<QLabel>(dialog, QStringLiteral("carryRefusal"));
        auto *warning = child<QLabel>(dialog, QStringLiteral("carryWarning"));
        flow->chooseSource(1);
        QVERIFY(!initiate->isEnabled());
        flow->chooseTarget(1);
        QVERIFY(!initiate->isEnabled());
        QCOMPARE(refusal->text(), QStringLiteral("Source and target must be different years."));
        QVERIFY(refusal->isVisible());
        flow->initiate();
        QCOMPARE(flow->phase(), CarryForwardFlow::Phase::Select);

        flow->chooseSource(0);
        flow->chooseTarget(3);   // starts the same day
        QVERIFY(initiate->isEnabled());
        QVERIFY(!refusal->isVisible());
        QCOMPARE(warning->text(), QStringLiteral("The target year does not start after the source year ends."));
        QVERIFY(warning->isVisible());
        flow->chooseTarget(2);   // no id, no dates
        QVERIFY(initiate->isEnabled());
        QVERIFY(!warning->isVisible());

        CarryForwardFlow noIds(QStringLiteral("s-1"));
        QVERIFY(!noIds.canTransfer());

        flow->chooseSource(1);
        flow->chooseTarget(0);
        QVERIFY(!warning->isVisible());
        QTest::mouseClick(initiate, Qt::LeftButton);
        QCOMPARE(flow->phase(), CarryForwardFlow::Phase::Confirm);
        QCOMPARE(child<QLabel>(dialog, QStringLiteral("carryConfirmText"))->text(),
                 QStringLiteral("Carry forward the closing balances of FY 2025-26 into FY 2026-27?"));
        QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("carryConfirmCancel")), Qt::LeftButton);
        QCOMPARE(flow->phase(), CarryForwardFlow::Phase::Select);
        QCOMPARE(backend->countOf("POST", kCarry), 0);

        backend->hold("POST", kCarry);
        QTest::mouseClick(initiate, Qt::LeftButton);
        auto *confirm = child<QPushButton>(dialog, QStringLiteral("carryConfirm"));
        QTRY_VERIFY(!confirm->property(kPressesDead).toBool());
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_COMPARE(backend->heldCount("POST", kCarry), 1);
        dialog->save();
        flow->initiate();
        QTest::qWait(50);
        QCOMPARE(backend->countOf("POST", kCarry), 1);
        QCOMPARE(jsonBytes(backend->requestsTo("POST", kCarry).first().json()),
                 QByteArray(R"({"store_id":"s-1","from_financial_year_id":"1","to_financial_year_id":"2",)"
                            R"("auto_generate_ob_voucher":true})"));
        backend->releaseAll("POST", kCarry);
        QTRY_COMPARE(flow->phase(), CarryForwardFlow::Phase::Result);
        QVERIFY(child<QLabel>(dialog, QStringLiteral("carryHeadline"))->isVisible());
        QCOMPARE(child<QLabel>(dialog, QStringLiteral("carryAccounts"))->text(), QStringLiteral("9"));
        QCOMPARE(child<QLabel>(dialog, QStringLiteral("carryItems"))->text(), QStringLiteral("24"));
        QCOMPARE(child<QLabel>(dialog, QStringLiteral("carryProfit"))->text(), QStringLiteral("4200.00 (Profit)"));
        QVERIFY(child<QLabel>(dialog, QStringLiteral("carryVoucherDone"))->isVisible());
        QVERIFY(!child<QLabel>(dialog, QStringLiteral("carryVoucherError"))->isVisible());
    }

    // While the write runs the dialog stays on its wait, its words shown and no button: Escape and a
    // close without a result wait for the answer (one request). Only the session's end takes it
    // away; the answer after that changes nothing and raises nothing.
    void writeWaitsForItsAnswer_data()
    {
        QTest::addColumn<bool>("carry");
        QTest::addColumn<QString>("waiting");
        QTest::newRow("voucher") << false << QStringLiteral("Processing voucher\u2026");
        QTest::newRow("carry-forward") << true << QStringLiteral("Transferring balances\u2026");
    }
    void writeWaitsForItsAnswer()
    {
        QFETCH(bool, carry);
        QFETCH(QString, waiting);
        const Site site = openSite(carry);
        backend->hold("POST", site.path);
        QTest::mouseClick(site.next, Qt::LeftButton);
        QTRY_VERIFY(!site.confirm->property(kPressesDead).toBool());
        QTest::mouseClick(site.confirm, Qt::LeftButton);
        QTRY_COMPARE(backend->heldCount("POST", site.path), 1);
        QPointer<QWidget> dialog = f.host->topModalContent();
        bool said = false;
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            said = said || (label->isVisible() && label->text() == waiting);
        QVERIFY(said);
        for (const QPushButton *button : dialog->findChildren<QPushButton *>())
            QVERIFY2(!button->isVisible(), qPrintable(button->objectName()));
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(!f.host->closeTop());
        QVERIFY(!OverlayHost::close(dialog));
        QTRY_COMPARE(snackText(f.host), waitForWriteText());
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(backend->countOf("POST", site.path), 1);

        f.navigator->addRoute(QStringLiteral("/signed-out"), [](const QVariant &) { return new QLabel(QStringLiteral("out")); });
        f.navigator->pushNamedAndRemoveAll(QStringLiteral("/signed-out"));
        QTRY_VERIFY(!dialog);
        AnswersTaken late(site.path);
        backend->releaseAll("POST", site.path);
        QTRY_COMPARE(late.count(), 1);
        QCOMPARE(backend->countOf("POST", site.path), 1);
    }

    // A result that is unknown says where to look (the year's opening balances) and offers them; a
    // dialog opened again says so before offering the write again, until that year's opening
    // balances were read.
    void unknownResultNamesWhereToLook_data()
    {
        QTest::addColumn<bool>("carry");
        QTest::newRow("voucher") << false;
        QTest::newRow("carry-forward") << true;
    }
    void unknownResultNamesWhereToLook()
    {
        QFETCH(bool, carry);
        const QString opening = QStringLiteral("/opening-balances-master/");
        backend->on("POST", opening, FakeResponse::envelope(200, J(R"({"records":[],"summary":{}})")));
        const auto kind = carry ? YearEndUnknown::Kind::CarryForward : YearEndUnknown::Kind::Voucher;
        Site site = openSite(carry);
        backend->on("POST", site.path, FakeResponse::json(200, J(R"({"response":{}})")));
        QTest::mouseClick(site.next, Qt::LeftButton);
        QTRY_VERIFY(!site.confirm->property(kPressesDead).toBool());
        QTest::mouseClick(site.confirm, Qt::LeftButton);
        QTRY_VERIFY(site.result());
        QWidget *dialog = f.host->topModalContent();
        const char *prefix = carry ? "carry" : "voucher";
        auto *headline = child<QLabel>(dialog, carry ? QStringLiteral("carryFailureHeadline") : QStringLiteral("voucherHeadline"));
        QCOMPARE(headline->text(), QStringLiteral("Result unknown"));
        QVERIFY(headline->isVisible());
        QCOMPARE(site.text(), YearEndUnknown::text(kind, QStringLiteral("FY 2026-27")));
        QVERIFY(!site.confirm->isEnabled());
        auto *look = child<QPushButton>(dialog, QLatin1String(prefix) + QStringLiteral("OpenBalances"));
        QVERIFY(look->isVisible());
        QTest::mouseClick(child<QPushButton>(dialog, QLatin1String(prefix) + QStringLiteral("Close")), Qt::LeftButton);
        QTRY_COMPARE(f.host->modalCount(), 0);

        // Opened again: the last attempt's result is said first, and again at the confirmation.
        auto *hub = f.navigator->currentPage();
        QTest::mouseClick(hub->findChild<QPushButton *>(carry ? QStringLiteral("carryForwardCard")
                                                              : QStringLiteral("generateVoucherCard")),
                          Qt::LeftButton);
        QTRY_COMPARE(f.host->modalCount(), 1);
        dialog = f.host->topModalContent();
        auto *note = child<QLabel>(dialog, QLatin1String(prefix) + QStringLiteral("UnknownNote"));
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), YearEndUnknown::note(kind, QStringLiteral("FY 2026-27")));
        if (carry) {
            auto *flow = static_cast<CarryForwardDialog *>(dialog)->flow();
            QTRY_COMPARE(flow->years()->rows().size(), 4);
            flow->chooseSource(1);
            flow->chooseTarget(0);
            flow->initiate();
        } else {
            auto *flow = static_cast<GenerateVoucherDialog *>(dialog)->flow();
            QTRY_COMPARE(flow->years()->rows().size(), 4);
            QVERIFY(flow->choose(0));
            flow->next();
        }
        auto *confirmNote = child<QLabel>(dialog, QLatin1String(prefix) + QStringLiteral("ConfirmNote"));
        QVERIFY(confirmNote->isVisible());
        QCOMPARE(confirmNote->text(), note->text());
        QCOMPARE(backend->countOf("POST", site.path), 1);

        // Sent again, again unknown: its button opens that year's opening balances, and reading them
        // settles it.
        auto *confirm = child<QPushButton>(dialog, QLatin1String(prefix) + (carry ? QStringLiteral("Confirm")
                                                                                  : QStringLiteral("Process")));
        QTRY_VERIFY(!confirm->property(kPressesDead).toBool());
        QTest::mouseClick(confirm, Qt::LeftButton);
        look = child<QPushButton>(dialog, QLatin1String(prefix) + QStringLiteral("OpenBalances"));
        QTRY_VERIFY(look->isVisible());
        QCOMPARE(backend->countOf("POST", site.path), 2);
        QTest::mouseClick(look, Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<OpeningBalancesScreen *>(f.navigator->currentPage()));
        QCOMPARE(f.host->modalCount(), 0);
        QTRY_COMPARE(backend->countOf("POST", opening), 1);
        QCOMPARE(jsonBytes(backend->requestsTo("POST", opening).first().json()),
                 QByteArray(R"({"store_id":"s-1","financial_year_id":"2"})"));
        QTRY_VERIFY(!YearEndUnknown::isUnknown(kind, QStringLiteral("s-1"), QStringLiteral("2")));
        f.navigator->pop();
        QTRY_COMPARE(f.navigator->currentPage(), hub);
        QTest::mouseClick(hub->findChild<QPushButton *>(carry ? QStringLiteral("carryForwardCard")
                                                              : QStringLiteral("generateVoucherCard")),
                          Qt::LeftButton);
        QTRY_COMPARE(f.host->modalCount(), 1);
        QVERIFY(!child<QLabel>(f.host->topModalContent(), QLatin1String(prefix) + QStringLiteral("UnknownNote"))->isVisible());
    }

    // Each step, and the result, is as tall as its texts need at the width the dialog is shown at:
    // measured at its narrower hint width, the wrapped texts took more lines and left an empty band
    // above the buttons; the pages beside it (the choice is the tallest) leave none either.
    void stepsFitTheirWidth_data()
    {
        QTest::addColumn<bool>("carry");
        QTest::newRow("voucher") << false;
        QTest::newRow("carry-forward") << true;
    }
    void stepsFitTheirWidth()
    {
        QFETCH(bool, carry);
        const Site site = openSite(carry);
        QVERIFY(site.next && site.confirm);
        QWidget *dialog = f.window->findChild<QWidget *>(carry ? QStringLiteral("carryForwardDialog")
                                                               : QStringLiteral("generateVoucherDialog"));
        QVERIFY(dialog);
        auto *pages = dialog->findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(pages);
        // What a widget needs at the width it has (a page without wrapped texts has no height for a width).
        const auto needs = [](const QWidget *widget) {
            return widget->hasHeightForWidth() ? widget->heightForWidth(widget->width()) : widget->sizeHint().height();
        };
        // The overlay lays its card out again after a change: what counts is where it settles.
        const auto fits = [&] {
            QTRY_COMPARE(dialog->height(), needs(dialog));
            QTRY_COMPARE(pages->height(), needs(pages->currentWidget()));
        };
        QTRY_VERIFY(site.next->isEnabled());
        fits();
        QTest::mouseClick(site.next, Qt::LeftButton);
        QTRY_VERIFY(site.confirm->isVisible());
        fits();
        QTRY_VERIFY(!site.confirm->property(kPressesDead).toBool());
        QTest::mouseClick(site.confirm, Qt::LeftButton);
        QTRY_VERIFY(site.result());
        fits();
    }

    // The confirmation takes NEXT's (INITIATE TRANSFER's) place and the focus: the rest of a
    // double-click, a second Return and a held Return's repeats send nothing; a fresh press once the
    // step stands sends once.
    void confirmTakesOnlyFreshPresses_data()
    {
        QTest::addColumn<bool>("carry");
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("voucher, double-click") << false << false;
        QTest::newRow("voucher, Return twice, then held") << false << true;
        QTest::newRow("carry-forward, double-click") << true << false;
        QTest::newRow("carry-forward, Return twice, then held") << true << true;
    }
    void confirmTakesOnlyFreshPresses()
    {
        QFETCH(bool, carry);
        QFETCH(bool, byKeyboard);
        const Site site = openSite(carry);
        QVERIFY(site.next && site.confirm);
        const auto sent = [&] { return backend->countOf("POST", site.path); };
        site.next->setFocus();
        if (byKeyboard) {
            pressReturn(false);
            QVERIFY(site.confirm->isVisible());
            QCOMPARE(QApplication::focusWidget(), site.confirm);
            pressReturn(false);
            QTest::qWait(int(confirmArmDelay().count()) + 100);
            for (int repeat = 0; repeat < 5; ++repeat)
                pressReturn(true);
            QCOMPARE(sent(), 0);
            QCOMPARE(QApplication::focusWidget(), site.confirm);
            pressReturn(false);
        } else {
            // Through the window, so each press lands on whatever is under the pointer then. The dialog
            // may change its height with the step, so the confirmation is also double-clicked itself.
            const QPoint at = site.next->mapTo(f.window, site.next->rect().center());
            QTest::mouseDClick(f.window->windowHandle(), Qt::LeftButton, {}, at);
            QVERIFY2(site.confirm->isVisible(), "the confirmation took the double-click");
            QTest::mouseDClick(site.confirm, Qt::LeftButton);
            QVERIFY(!site.write->isBusy());
            QTRY_VERIFY(!site.confirm->property(kPressesDead).toBool());
            QCOMPARE(sent(), 0);
            QTest::mouseClick(site.confirm, Qt::LeftButton);
        }
        QTRY_COMPARE(sent(), 1);
        QTRY_VERIFY(site.result());
    }

    // VIEW waits for a year, then closes the picker and opens that year's trial balance.
    void trialBalancePicker()
    {
        backend->on("POST", kTrial, FakeResponse::envelope(200, J(R"({"accounts":[],"totals":{}})")));
        auto *dialog = openDialog<TrialBalancePickerDialog>("trialBalanceCard");
        QTRY_COMPARE(dialog->yearField()->box()->count(), 4);
        auto *view = child<QPushButton>(dialog, QStringLiteral("pickerView"));
        QVERIFY(!view->isEnabled());
        dialog->picker()->choose(1);
        QVERIFY(view->isEnabled());
        QTest::mouseClick(view, Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<OBTrialBalanceScreen *>(f.navigator->currentPage()));
        QCOMPARE(f.host->modalCount(), 0);
        QTRY_COMPARE(backend->countOf("POST", kTrial), 1);
        QCOMPARE(jsonBytes(backend->requestsTo("POST", kTrial).first().json()),
                 QByteArray(R"({"store_id":"s-1","financial_year_id":"1"})"));
        QCOMPARE(f.navigator->currentPage()->findChild<QLabel *>(QStringLiteral("trialBalanceYearChip"))->text(),
                 QStringLiteral("FY 2025-26"));
    }

    // The hub's chip without a label, and the ledger card's notice.
    void hub()
    {
        openWindow();
        auto *hub = new OBOperationsScreen(QStringLiteral("s-1"), QString(), QString());
        (void)f.navigator->push(hub);
        QCOMPARE(hub->findChild<QLabel *>(QStringLiteral("obYearChip"))->text(), QStringLiteral("Current FY"));
        QTest::mouseClick(hub->findChild<QPushButton *>(QStringLiteral("ledgerStatementCard")), Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Account Ledger Statement \u2014 Coming Soon"));
        QCOMPARE(backend->requests().size(), 0);
    }
};

DORMEK_TEST_MAIN(TestYearEnd)
} // namespace test_year_end

#include "test_year_end.moc"
