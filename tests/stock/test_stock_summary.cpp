/*
 * Opens the stock summary screen against a fake back-end and checks the labels, colours and item
 * rows it makes of each answer. One back-end serves the whole class and is reset before each test,
 * while the window is closed after each. A test first sets the answer for the report's path, then
 * opens the screen, which sends its request by itself, and reads the labels only after loading has
 * ended.
 */
#include "app/screen_catalog.h"
#include "core/api_service.h"
#include "stock/stock_api.h"
#include "stock/stock_summary_items.h"
#include "stock/stock_summary_screen.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/theme/app_theme.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include "ui/theme/tones.h"
#include <QLabel>
#include <QListView>
#include <QtTest>
#include "ui/private/tones_of.h"

namespace test_stock_summary {

namespace {
// Used both for setting answers and for counting requests, so the two cannot drift apart.
const QString kPath = QStringLiteral("/reports/stock-summary/");

// A full answer that mixes its types: the appreciation and the average rate are text, the other
// figures numbers. Rice has only a name, so its row shows what missing fields turn into.
Json summary()
{
    return Json{{"store_name", "Demo Store"},
                {"fy_label", "FY 2026-27"},
                {"as_of", "2026-12-15"},
                {"summary", Json{{"total_items", 2},
                                 {"opening_stock_value", 1234567.5},
                                 {"closing_stock_value", -1500},
                                 {"stock_appreciation", "-1500"}}},
                {"items", Json::array({Json{{"product_name", "Tea"},
                                            {"unit", "kg"},
                                            {"quantity", 12},
                                            {"avg_rate", "250.5"},
                                            {"total_value", 3006},
                                            {"movement", Json{{"purchased", 20}, {"sold", 8}}}},
                                       Json{{"product_name", "Rice"}}})}};
}
} // namespace

// The stock summary of a financial year: what it asks, what it shows, and how it fails.
class TestStockSummary : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    FakeBackend *backend = nullptr;
    // QPointer turns null when the screen is destroyed, so nothing dangles between one test and
    // the next.
    QPointer<StockSummaryScreen> screen;

    void openScreen(const QString &label = QStringLiteral("FY 2026-27"))
    {
        f.openWindow(QSize(1280, 800));
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Years"), QStringLiteral("Years"), {}));
        // Pushed on top of a placeholder page, so the screen is not the first one in the
        // navigator.
        screen = new StockSummaryScreen(QStringLiteral("store-1"), QStringLiteral("2"), label);
        (void)f.navigator->push(screen);
        // Runs the event loop until the answer has been handled; without this wait the labels
        // would be read too early.
        QTRY_VERIFY(!screen->isLoading());
    }

    // The name must be the object name of a QLabel inside the open screen, because findChild gives
    // null for any other.
    QString text(const char *name) const { return screen->findChild<QLabel *>(QString::fromLatin1(name))->text(); }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        // A failure in initTestCase makes Qt Test skip the test functions, so none of them runs
        // with a null back-end.
        QVERIFY(backend);
    }
    void init()
    {
        resetForNextTest(*backend);
        // The token is set after the reset and waited for, so it is in place before a screen sends
        // its first request.
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
    }
    void cleanup() { f.closeWindow(); }

    void opensByName()
    {
        // Registration has to come before the lookups, which then show that both names lead to
        // real screens and not to placeholders.
        registerAppScreens(ScreenRegistry::instance());
        QVERIFY(!ScreenRegistry::instance().isPlaceholder(QString::fromLatin1(ScreenNames::StockSummary)));
        QVERIFY(!ScreenRegistry::instance().isPlaceholder(QString::fromLatin1(ScreenNames::Inventory)));
        backend->on("POST", kPath, FakeResponse::envelope(200, summary(), QStringLiteral("ok")));
        ScreenArgs args;
        args.storeId = QStringLiteral("store-1");
        args.financialYearId = QStringLiteral("2");
        args.label = QStringLiteral("FY 2026-27");
        // This page is never pushed to a navigator, so the test owns it and deletes it at the end.
        std::unique_ptr<QWidget> page(ScreenRegistry::instance().build(QString::fromLatin1(ScreenNames::StockSummary), args));
        QVERIFY(qobject_cast<StockSummaryScreen *>(page.get()));
        // The page asks for its report without being shown, and the request arrives through the
        // event loop, hence the waiting comparison.
        QTRY_COMPARE(backend->countOf("POST", kPath), 1);
        QCOMPARE(backend->requestsTo("POST", kPath).first().body,
                 jsonBytes(StockApi::stockSummaryBody(QStringLiteral("store-1"), QStringLiteral("2"))));
    }

    void showsTheSummary()
    {
        backend->on("POST", kPath, FakeResponse::envelope(200, summary(), QStringLiteral("ok")));
        openScreen();
        const QString minus = QStringLiteral("\u2212");
        QCOMPARE(text("storeLine"), QString::fromUtf8("Demo Store • Real-time WAC Valuation"));
        QCOMPARE(text("yearChip"), QStringLiteral("FY 2026-27"));
        QCOMPARE(text("asOf"), QStringLiteral("As of 2026-12-15"));
        // The closing value came as the number -1500 and the appreciation below as the text
        // "-1500"; both must read the same.
        QCOMPARE(text("closingValue"), minus + QStringLiteral("1,500.00"));
        QCOMPARE(text("appreciation"), minus + QStringLiteral("1,500.00"));
        QVERIFY(screen->findChild<QLabel *>(QStringLiteral("appreciation"))->styleSheet().contains(
            Tones::negative().bright.name()));
        QCOMPARE(text("itemCount"), QStringLiteral("2"));
        QCOMPARE(text("openingStock"), QString::fromUtf8("₹12,34,567.50"));
        QCOMPARE(screen->items()->rowCount(), 2);
        const StockSummaryItemModel::Texts tea = StockSummaryItemModel::textsOf(screen->items()->record(0));
        QCOMPARE(tea.purchased, QStringLiteral("+ 20.00 In"));
        QCOMPARE(tea.sold, QStringLiteral("- 8.00 Out"));
        QCOMPARE(tea.avgRate, QStringLiteral("250.50"));
        QCOMPARE(tea.quantity, QStringLiteral("12.00 kg"));
        const StockSummaryItemModel::Texts rice = StockSummaryItemModel::textsOf(screen->items()->record(1));
        QCOMPARE(rice.value, QStringLiteral("0.00"));
        // Without a unit the space after the quantity remains, so the expected text ends in a
        // blank.
        QCOMPARE(rice.quantity, QStringLiteral("0.00 "));
    }

    // Without "summary" the cards read their defaults; the label stands in for "fy_label".
    void missingFiguresReadTheirDefaults()
    {
        backend->on("POST", kPath,
                    FakeResponse::envelope(200, Json{{"store_name", "Demo Store"}}, QStringLiteral("ok")));
        // This label differs from the year in summary(), so the chip's text can only come from the
        // label.
        openScreen(QStringLiteral("FY 2025-26"));
        QCOMPARE(text("closingValue"), QStringLiteral("0.00"));
        // A missing appreciation counts as a gain of zero: it gets a plus sign and the positive
        // colour.
        QCOMPARE(text("appreciation"), QStringLiteral("+0.00"));
        QVERIFY(screen->findChild<QLabel *>(QStringLiteral("appreciation"))->styleSheet().contains(
            Tones::positive().ink.name()));
        QCOMPARE(text("itemCount"), QStringLiteral("0"));
        QCOMPARE(text("yearChip"), QStringLiteral("FY 2025-26"));
        // The label still exists when there is no date; it is only hidden, so it can be looked up.
        QVERIFY(!screen->findChild<QLabel *>(QStringLiteral("asOf"))->isVisible());
        QCOMPARE(screen->items()->rowCount(), 0);
    }

    void failures_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("error");
        // This answer carries a complete summary and is still a failure: a 201 shows its message
        // and no rows.
        QTest::newRow("envelope 201 is no report") << FakeResponse::envelope(201, summary(), "Report pending")
                                                   << "Report pending";
        QTest::newRow("refused with words") << FakeResponse::envelope(400, Json(), "No such year") << "No such year";
        // HTTP succeeds here, but the status inside the body is 404 and decides. With no message
        // sent, the screen uses its own words.
        QTest::newRow("refused without words") << FakeResponse::json(200, Json{{"status", 404}})
                                               << "Failed to load Stock Summary";
        QTest::newRow("server error") << FakeResponse::json(500, Json::object()) << "The server refused (HTTP 500).";
    }
    void failures()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, error);
        backend->on("POST", kPath, answer);
        openScreen();
        QTRY_VERIFY(!screen->errorText().isEmpty());
        // Only the start is compared, so the screen may add text after the message; on a mismatch
        // the full text is printed.
        QVERIFY2(screen->errorText().startsWith(error), qPrintable(screen->errorText()));
        QVERIFY(screen->findChild<QLabel *>(QStringLiteral("errorHeading"))->isVisible());
        QCOMPARE(screen->items()->rowCount(), 0);

        // Retry reads again; a good answer replaces the panel.
        backend->on("POST", kPath, FakeResponse::envelope(200, summary(), QStringLiteral("ok")));
        // The answer set just before replaces the failing one for the same path, so this second
        // read succeeds on the same screen.
        screen->refresh();
        QTRY_COMPARE(screen->items()->rowCount(), 2);
        // The old error must be gone as well, not merely joined by the new rows.
        QVERIFY(screen->errorText().isEmpty());
    }
};

DORMEK_TEST_MAIN(TestStockSummary)
} // namespace test_stock_summary

#include "test_stock_summary.moc"
