#include "app/screen_catalog.h"
#include "books/financial_year_detail_screen.h"
#include "books/financial_years_screen.h"
#include "books/create_year_form.h"
#include "books/create_year_sheet.h"
#include "books/financial_years_state.h"
#include "core/write_once.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/navigation/screen_registry.h"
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

FakeResponse yearList()
{
    return FakeResponse::json(200, J(R"({"status":200,"count":5,"response":[
        {"id":2,"start_date":"2026-04-01","end_date":"2027-03-31","is_active":true,"created_at":"2026-04-01T09:00:00Z"},
        {"id":1,"start_date":"2025-04-01","end_date":"2026-03-31","is_locked":true}]})"));
}

// The list and the creation share the path; the body tells them apart.
bool creates(const RecordedRequest &request) { return request.json().value("create", false); }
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
    int sent(bool creation) const
    {
        const auto requests = backend->requestsTo("POST", kOperations);
        return int(std::count_if(requests.begin(), requests.end(),
                                 [creation](const RecordedRequest &r) { return creates(r) == creation; }));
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
        backend->on("POST", kOperations, yearList());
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
    // A failed load of another filter leaves the years shown under their own chip, with the failure
    // said over them; Retry asks again for the filter chosen.
    void failedFilterKeepsTheShownChip()
    {
        FinancialYearsScreen *screen = open(1000);
        backend->on("POST", kOperations, FakeResponse::envelope(403, nullptr, QStringLiteral("No access")));
        QTest::mouseClick(find<QPushButton>(QStringLiteral("filter_Locked")), Qt::LeftButton);
        QTRY_VERIFY(screen->state()->loadState()->hasFailed());
        QVERIFY(screen->state()->loadState()->isStale());
        QVERIFY(find<QPushButton>(QStringLiteral("filter_All"))->isChecked());
        QVERIFY(!find<QPushButton>(QStringLiteral("filter_Locked"))->isChecked());
        QWidget *strip = screen->findChild<QWidget *>(QStringLiteral("errorStrip"));
        QVERIFY(strip && strip->isVisible());
        QCOMPARE(find<QLabel>(QStringLiteral("figure_0"))->text(), QStringLiteral("5"));

        backend->on("POST", kOperations, yearList());
        clickWhenPlaced(strip->findChild<QPushButton *>(QStringLiteral("retryButton")));
        QTRY_VERIFY(!screen->state()->isLoading() && backend->countOf("POST", kOperations) == 3);
        QCOMPARE(jsonBytes(backend->requestsTo("POST", kOperations).last().json()["query"]),
                 QByteArray(R"({"is_locked":true})"));
        QVERIFY(find<QPushButton>(QStringLiteral("filter_Locked"))->isChecked());
        QVERIFY(!strip->isVisible());
    }

    // Nothing asked yet is no load under way.
    void idleBeforeTheFirstLoad()
    {
        FinancialYearsState state(QStringLiteral("s-1"));
        QVERIFY(!state.isLoading());
        QCOMPARE(backend->countOf("POST", kOperations), 0);
    }

    // Create without dates does nothing; with the end before the start it says so and sends nothing.
    void newSheetClosesWithoutSending()
    {
        open(1000);
        QTest::mouseClick(find<QWidget>(QStringLiteral("newYearButton")), Qt::LeftButton);
        QTRY_VERIFY(find(QStringLiteral("createYearSheet")));
        QCOMPARE(find<QLabel>(QStringLiteral("previewTitle"))->text(), QStringLiteral("Select dates to preview"));
        auto *create = find<QPushButton>(QStringLiteral("createYearButton"));
        QTest::mouseClick(create, Qt::LeftButton);
        QTest::qWait(50);
        QCOMPARE(snackText(f.host), QString());
        auto *form = find<CreateYearForm>(QString());
        form->chooseEnd(QDate(2027, 3, 31));
        form->chooseStart(QDate(2027, 4, 1));
        QTest::mouseClick(create, Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("End date must not be before the start date."));
        QCOMPARE(f.host->modalCount(), 1);
        QTest::mouseClick(find<QWidget>(QStringLiteral("createYearClose")), Qt::LeftButton);
        QTRY_COMPARE(f.host->modalCount(), 0);
        QCOMPARE(backend->countOf("POST", kOperations), 1);
    }

    // A creation goes out once however often Create is pressed while it runs, and the sheet cannot be
    // left while it does (Escape, a tap beside it, its close icon): it waits for the answer. Made: the
    // sheet closes and the list reloads. No answer in time, or one without a status to read (none, an
    // empty body, a gateway's 502): the year may have been made, so the sheet closes with that said
    // (no Create left to press) and the list reloads to show it. Refused, or a server error: the sheet
    // stays with the dates and Create; a failure's words lead with "Error: " and carry no class names,
    // a refusal's stand as the back-end gave them.
    void createYearWrites_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("leave");   // how the sheet is left while the year is written
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("text");
        const QString made = QStringLiteral("Financial Year Created Successfully");
        const QString thing = QStringLiteral("financial year");
        const QString lead = QStringLiteral("Error: ");
        const QString unreadable = lead + maybeSavedText(thing, FailureKind::Malformed);
        const FakeResponse created = FakeResponse::envelope(201, J(R"({"id":3})"));
        QTest::newRow("created") << created << "" << true << made;
        QTest::newRow("no answer in time") << FakeResponse::hang() << "" << true
                                           << lead + maybeSavedText(thing, FailureKind::Timeout);
        QTest::newRow("refused") << FakeResponse::envelope(400, nullptr, QStringLiteral("Overlaps FY 2025-26")) << ""
                                 << false << "Overlaps FY 2025-26";
        QTest::newRow("server error") << FakeResponse::json(500, J(R"({"message":"down"})")) << "" << false
                                      << "Error: Failed to create financial year: down";
        QTest::newRow("left mid-write by Escape") << created << "escape" << true << made;
        QTest::newRow("left mid-write by a tap beside") << created << "beside" << true << made;
        QTest::newRow("left mid-write by the close icon") << created << "close" << true << made;
        QTest::newRow("2xx without status") << FakeResponse::json(200, J(R"({"response":{"id":3}})")) << "" << true
                                            << unreadable;
        QTest::newRow("empty answer") << FakeResponse::text(200, QByteArray()) << "" << true << unreadable;
        QTest::newRow("502 after it left") << FakeResponse::json(502, Json::object()) << "" << true
                                           << lead + maybeSavedText(thing, FailureKind::Gateway);
    }
    void createYearWrites()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, leave);
        QFETCH(bool, closes);
        QFETCH(QString, text);
        backend->onHandler("POST", kOperations,
                           [answer](const RecordedRequest &r) { return creates(r) ? answer : yearList(); });
        FinancialYearsScreen *screen = open(1000);
        QCOMPARE(sent(false), 1);
        ApiService::setTimeoutOverride(std::chrono::milliseconds(400));
        backend->hold("POST", kOperations);
        QTest::mouseClick(find<QWidget>(QStringLiteral("newYearButton")), Qt::LeftButton);
        QTRY_VERIFY(find(QStringLiteral("createYearSheet")));
        auto *form = find<CreateYearForm>(QString());
        QVERIFY(form);
        form->chooseStart(QDate(2027, 4, 1));
        auto *create = find<QPushButton>(QStringLiteral("createYearButton"));
        QTest::mouseClick(create, Qt::LeftButton);
        QTest::mouseClick(create, Qt::LeftButton);
        QVERIFY(!create->isEnabled());
        auto *sheet = find<CreateYearSheet>(QStringLiteral("createYearSheet"));
        QVERIFY(sheet->isSaving());
        sheet->save();
        QTRY_COMPARE(sent(true), 1);
        if (leave == QStringLiteral("escape"))
            QTest::keyClick(sheet, Qt::Key_Escape);
        else if (leave == QStringLiteral("beside"))
            QTest::mouseClick(find(QStringLiteral("sheetBarrier")), Qt::LeftButton, {}, QPoint(3, 3));
        if (leave == QStringLiteral("close")) {
            // The close icon is off until the answer.
            auto *close = find<QWidget>(QStringLiteral("createYearClose"));
            QVERIFY(!close->isEnabled());
            QTest::mouseClick(close, Qt::LeftButton);
        } else if (!leave.isEmpty()) {
            QTRY_COMPARE(snackText(f.host), waitForWriteText());
            f.host->clearSnackBars();
        }
        QCOMPARE(f.host->modalCount(), 1);
        QCOMPARE(sent(true), 1);
        backend->releaseAll("POST", kOperations);
        if (closes) {
            QTRY_COMPARE(f.host->modalCount(), 0);
            QVERIFY(!find(QStringLiteral("createYearButton")));
            // The list asks again; its answer is let through once it is waiting.
            QTRY_COMPARE(backend->heldCount("POST", kOperations), 1);
            backend->releaseAll("POST", kOperations);
            QTRY_VERIFY(!screen->state()->isLoading());
            QCOMPARE(sent(false), 2);
        } else {
            QTRY_VERIFY(!sheet->isSaving());
            QCOMPARE(f.host->modalCount(), 1);
            QVERIFY(create->isEnabled());
            QCOMPARE(*form->start(), QDate(2027, 4, 1));
            QCOMPARE(find<QLabel>(QStringLiteral("previewTitle"))->text(), QStringLiteral("FY 2027 - 28"));
            QCOMPARE(sent(false), 1);
        }
        QTRY_COMPARE(snackText(f.host), text);
        QCOMPARE(sent(true), 1);
    }
};

DORMEK_TEST_MAIN(TestFinancialYearsScreen)
} // namespace test_financial_years_screen

#include "test_financial_years_screen.moc"
