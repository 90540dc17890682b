#include "app/screen_catalog.h"
#include "books/financial_year_detail_screen.h"
#include "books/financial_years_screen.h"
#include "books/financial_years_state.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/navigator.h"
#include "ui/overlay_host.h"
#include "ui/screen_registry.h"
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

// The financial-years screen: a table above 900 px, cards below that open the report hub, the
// filter bar and the new-year sheet.

namespace test_financial_years_screen {

namespace {
const QString kOperations = QStringLiteral("/financial-year-operations/");

Json J(const char *text) { return parseJson(QByteArray(text)).value(); }
} // namespace

class TestFinancialYearsScreen : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    FakeBackend *backend = nullptr;

    FinancialYearsScreen *open(int width)
    {
        f.openWindow(QSize(width, 800));
        f.showWindow();
        auto *screen = new FinancialYearsScreen(QStringLiteral("s-1"));
        (void)f.navigator->push(screen);
        (void)QTest::qWaitFor([screen] { return !screen->state()->isLoading(); }, 5000);
        return screen;
    }
    template<typename T = QWidget>
    T *find(const QString &name) const
    {
        return f.window->findChild<T *>(name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    void init()
    {
        resetForNextTest(*backend);   // also empties the screen registry
        registerAppScreens(ScreenRegistry::instance());
        backend->on("POST", kOperations,
                    FakeResponse::json(200, J(R"({"status":200,"count":5,"response":[
                        {"id":2,"start_date":"2026-04-01","end_date":"2027-03-31","is_active":true,"created_at":"2026-04-01T09:00:00Z"},
                        {"id":1,"start_date":"2025-04-01","end_date":"2026-03-31","is_locked":true}]})")));
    }
    void cleanup()
    {
        if (f.host)
            while (f.host->modalCount() > 0)
                f.host->closeTop();
        f.closeWindow();
    }

    void tableOrCards_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("table");
        QTest::newRow("900: cards") << 900 << false;
        QTest::newRow("901: the table") << 901 << true;
    }
    void tableOrCards()
    {
        QFETCH(int, width);
        QFETCH(bool, table);
        FinancialYearsScreen *screen = open(width);
        QVERIFY(!screen->state()->isLoading());
        QCOMPARE(screen->isWide(), table);
        QCOMPARE(find<QLabel>(QStringLiteral("figure_0"))->text(), QStringLiteral("5"));
        QCOMPARE(find<QLabel>(QStringLiteral("figure_1"))->text(), QStringLiteral("1"));
        QCOMPARE(find<QLabel>(QStringLiteral("figure_2"))->text(), QStringLiteral("1"));
        auto *years = find<QTableWidget>(QStringLiteral("yearsTable"));
        QCOMPARE(years->isVisibleTo(screen), table);
        QCOMPARE(years->item(0, 0)->text(), QStringLiteral("FY 2027"));
        QCOMPARE(years->item(0, 1)->text(), QStringLiteral("Apr 01, 2026"));
        QCOMPARE(years->item(0, 3)->text(), QStringLiteral("364 days"));
        QCOMPARE(screen->findChildren<QPushButton *>(QStringLiteral("yearCard")).size(), table ? 0 : 2);
    }

    // A card opens the year's report hub with the record's map.
    void cardOpensTheHub()
    {
        open(700);
        QTest::mouseClick(f.window->findChildren<QPushButton *>(QStringLiteral("yearCard")).at(1), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<FinancialYearDetailScreen *>(f.navigator->currentPage()));
        QCOMPARE(find<QLabel>(QStringLiteral("yearTitle"))->text(), QStringLiteral("FY 2025-26"));
        QVERIFY(find(QStringLiteral("yearLockedBadge")));
    }

    // A filter chip, the chosen one too, asks again with its query.
    void filtersReload()
    {
        open(1000);
        QTest::mouseClick(find<QPushButton>(QStringLiteral("filter_Unlocked")), Qt::LeftButton);
        QTRY_COMPARE(backend->countOf("POST", kOperations), 2);
        QCOMPARE(jsonBytes(backend->requestsTo("POST", kOperations).last().json()["query"]),
                 QByteArray(R"({"is_locked":false})"));
        QTRY_VERIFY(find<QPushButton>(QStringLiteral("filter_Unlocked"))->isChecked());
        QTest::mouseClick(find<QPushButton>(QStringLiteral("filter_Unlocked")), Qt::LeftButton);
        QTRY_COMPARE(backend->countOf("POST", kOperations), 3);
    }

    // "New" opens the sheet; closing it sends nothing.
    void newSheetClosesWithoutSending()
    {
        open(1000);
        QTest::mouseClick(find<QWidget>(QStringLiteral("newYearButton")), Qt::LeftButton);
        QTRY_VERIFY(find(QStringLiteral("createYearSheet")));
        QCOMPARE(find<QLabel>(QStringLiteral("previewTitle"))->text(), QStringLiteral("Select dates to preview"));
        QTest::mouseClick(find<QPushButton>(QStringLiteral("createYearButton")), Qt::LeftButton);
        QTest::mouseClick(find<QWidget>(QStringLiteral("createYearClose")), Qt::LeftButton);
        QTRY_COMPARE(f.host->modalCount(), 0);
        QCOMPARE(backend->countOf("POST", kOperations), 1);
    }
};

DORMEK_TEST_MAIN(TestFinancialYearsScreen)
} // namespace test_financial_years_screen

#include "test_financial_years_screen.moc"
