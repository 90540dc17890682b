/*
 * Drives a ReceiptsScreen, and the ReceiptDetailsScreen it opens, against a fake back-end, and
 * checks what is sent, what is shown and what a failure leaves on the page. A test of the list
 * registers its answer for the list path first, then opens the screen, then waits with the QTRY_
 * macros, because answers arrive through the event loop. Paging and search are judged by the
 * recorded request bodies. The back-end is shared and reset before each test, while the window is
 * closed after it. The count, money and date tests call static helpers and need no screen.
 */
#include "sales/receipt_details_screen.h"
#include "sales/receipt_table_model.h"
#include "sales/receipts_screen.h"
#include "ui/kit/register_views.h"
#include "sales/sales_text.h"
#include "support/fake_backend.h"
#include "ui/kit/pull_to_refresh.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/navigation/placeholder_screen.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

namespace test_receipts_screen {

namespace {
const QString kPath = QStringLiteral("/list-receipts/");

// The number, amount and posted flag follow from n: receipt(3) is RCT-3 with 103.0 and unposted,
// since an even n is posted. Date, party and account are the same for every row.
Json receipt(int n)
{
    return Json::object({{"voucher_number", "RCT-" + std::to_string(n)},
                         {"date", "2024-03-05"},
                         {"party_name", "Asha"},
                         {"receipt_account", "Cash"},
                         {"amount", 100.0 + n},
                         {"is_posted", n % 2 == 0}});
}

// Pages of 20 out of `total`, by the body's page.
FakeResponse receiptsPage(const RecordedRequest &request, int total)
{
    // A body without a page counts as the first page.
    const int page = request.json().value("page", 1);
    Json rows = Json::array();
    // Rows are numbered from 0 across pages, so page 2 out of 100 holds RCT-20 to RCT-39. std::min
    // cuts the last page short: a total of 5 gives five rows on page 1, and a total of 0 gives
    // none.
    for (int n = (page - 1) * 20; n < std::min(total, page * 20); ++n)
        rows.push_back(receipt(n));
    // The strict comparison ends the list when the last page is exactly full: of 60 rows, page 2
    // has a next one (40 < 60) and page 3 has none (60 < 60).
    return FakeResponse::json(200, Json::object({{"status", 200},
                                                 {"response", rows},
                                                 {"pagination", Json::object({{"has_next", page * 20 < total},
                                                                              {"total_items", total}})}}));
}

QString labelText(QWidget *root, const QString &name)
{
    auto *label = root->findChild<QLabel *>(name);
    return label ? label->text() : QStringLiteral("<none>");
}
} // namespace

class TestReceiptsScreen : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    // Set once in initTestCase() and used by the tests after it.
    FakeBackend *backend = nullptr;
    // A QPointer turns null when the screen is destroyed with its window, so no test is left
    // holding the previous test's screen.
    QPointer<ReceiptsScreen> screen;

    // Answers must be registered before this is called, because opening the screen already sends
    // the first list request.
    void open(QSize size = QSize(1280, 800))
    {
        // The token update is awaited so that it is finished before the screen sends anything.
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
        f.openWindow(size);
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Menu"), QStringLiteral("Menu"), {}));
        screen = new ReceiptsScreen(QStringLiteral("store-1"), QStringLiteral("Dosa Corner"));
        screen->setOpenDelay(std::chrono::milliseconds(0));
        (void)f.navigator->push(screen);
    }

    // The handler goes in before the screen opens, so the first request is answered too. It takes
    // total by value because it runs after this function has returned.
    void openWith(int total, QSize size = QSize(1280, 800))
    {
        backend->onHandler("POST", kPath, [total](const RecordedRequest &r) { return receiptsPage(r, total); });
        open(size);
    }

    // Builds a new list from the back-end's record at each call, which lets the QTRY_ macros
    // notice requests that arrive while they wait. The order is that of arrival, so first() is the
    // opening load and last() the latest request.
    QList<Json> bodies() const
    {
        QList<Json> sent;
        for (const RecordedRequest &r : backend->requestsTo("POST", kPath))
            sent << r.json();
        return sent;
    }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        // If this check fails, Qt Test runs none of the test functions, so init() does not get to
        // dereference a null back-end.
        QVERIFY(backend);
    }
    // Qt Test calls this before each data row as well as before each plain test. The exact request
    // counts below depend on starting from an empty record.
    void init() { resetForNextTest(*backend); }
    void cleanup()
    {
        // The tests that open no window still come through here, so the host may be null.
        if (f.host) {
            f.host->clearSnackBars();
            // Closes modals from the top down until none is left, before the window itself goes.
            while (f.host->modalCount() > 0)
                f.host->closeTop();
        }
        f.closeWindow();
    }

    // An empty list is refreshed as a full one is: pulled down, at any width.
    void anEmptyListIsPulledToRefresh_data()
    {
        QTest::addColumn<QSize>("size");
        // The list's body is 32 pixels narrower than the window, and a table needs more than 600.
        // This row leaves 1248 and the next one 568, so both layouts are covered.
        QTest::newRow("wide") << QSize(1280, 800);
        QTest::newRow("600 px") << QSize(600, 800);
    }
    void anEmptyListIsPulledToRefresh()
    {
        QFETCH(QSize, size);
        openWith(0, size);
        // The wheel turned upwards over the empty state, as far as a pull goes.
        QWidget *empty = screen->findChild<QWidget *>(QStringLiteral("noReceiptsState"));
        // The widget is looked up once, before the wait, so it must exist as soon as the screen
        // does; only its becoming visible may come later.
        QTRY_VERIFY(empty && empty->isVisible());
        // Opening has already asked for the list, so the pull is measured from this count and not
        // from zero.
        const int asked = backend->countOf("POST", kPath);
        // One wheel notch is an angle delta of 120, and the loop sends just enough of them to
        // cover the distance. A distance of 300 would take three notches, for i = 0, 1 and 2.
        for (int i = 0; i * 120 < PullToRefresh::kDistance; ++i) {
            QWheelEvent wheel(QPointF(20, 20), empty->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(empty, &wheel);
        }
        // The notches add up to a single pull, so one more request is expected, not one per wheel
        // event.
        QTRY_COMPARE(backend->countOf("POST", kPath), asked + 1);
    }

    // "search" is left out while empty and sent as typed (spaces too) once Enter commits it; a
    // further page carries the query of its first page, not text typed since.
    void searchIsCommittedWithEnter()
    {
        openWith(100, QSize(1280, 700));
        // At least 20, because this test does not mind whether the list has already gone on to a
        // second page by itself.
        QTRY_VERIFY(screen->model()->rowCount() >= 20);
        const Json first = bodies().first();
        // Comparing the dumped text checks the key order along with the values.
        QCOMPARE(fromStd(first.dump()), QStringLiteral(R"({"store_id":"store-1","store_access":true,"page":1})"));
        screen->toggleSearch();
        // Two spaces are a query that trimming would turn into an empty one, so finding them in
        // the body proves that nothing was trimmed.
        QTest::keyClicks(screen->searchField(), QStringLiteral("  "));
        QTest::keyClick(screen->searchField(), Qt::Key_Return);
        QTRY_COMPARE(bodies().last().value("search", std::string()), std::string("  "));
        // The reload must be over before the requests are counted, or one still on its way could
        // pass for a request caused by typing.
        QTRY_VERIFY(!screen->isLoading());
        const int asked = int(bodies().size());
        QTest::keyClicks(screen->searchField(), QStringLiteral("RCT"));
        QCOMPARE(int(bodies().size()), asked);   // typing sends nothing
        QTableView *table = screen->views()->table();
        // Reaching the end of the scroll bar is what makes the list ask for its next page.
        table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
        QTRY_VERIFY(int(bodies().size()) > asked);
        const Json next = bodies().last();
        QVERIFY(next.value("page", 0) > 1);
        QCOMPARE(next.value("search", std::string()), std::string("  "));
        QCOMPARE(screen->committedQuery(), QStringLiteral("  "));
    }

    // The rows on show own their search: one whose reload fails leaves the old rows under the failure, and
    // scrolling to their end asks their next page with their own search. Retry asks the new one again.
    void failedSearchKeepsTheRowsAndTheirQuery()
    {
        // The handler holds its own copy of the pointer, so changing the flag here changes how
        // later requests are answered without registering a new handler.
        auto refuse = std::make_shared<bool>(false);
        backend->onHandler("POST", kPath, [refuse](const RecordedRequest &r) {
            if (*refuse)
                return FakeResponse::json(500, Json{{"status", 500}, {"message", "Server down"}});
            return receiptsPage(r, 100);
        });
        // The request counts below are exact, so the first load has to stop after one page; in
        // this low window its 20 rows are enough.
        open(QSize(1280, 600));
        QTRY_COMPARE(screen->model()->rowCount(), 20);
        QTRY_VERIFY(!screen->isLoading());

        *refuse = true;
        screen->toggleSearch();
        QTest::keyClicks(screen->searchField(), QStringLiteral("RCT-9"));
        QTest::keyClick(screen->searchField(), Qt::Key_Return);
        // The requests are counted through the whole test: 1 is the first load, 2 the refused
        // search, 3 the old list's second page, 4 the retry and 5 the new search's second page.
        QTRY_COMPARE(bodies().size(), 2);
        QTRY_VERIFY(screen->loadState()->isStale());
        QCOMPARE(screen->model()->rowCount(), 20);
        // The committed query belongs to the rows on show, so it stays empty until the rows of the
        // new search have landed.
        QCOMPARE(screen->committedQuery(), QString());

        *refuse = false;
        QTableView *table = screen->views()->table();
        table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
        QTRY_COMPARE(bodies().size(), 3);
        QCOMPARE(bodies().last().value("page", 0), 2);
        QVERIFY(!bodies().last().contains("search"));
        QTRY_COMPARE(screen->model()->rowCount(), 40);

        clickWhenPlaced(visibleChild<QPushButton>(screen, QStringLiteral("retryButton")));
        QTRY_COMPARE(bodies().size(), 4);
        QCOMPARE(bodies().last().value("search", std::string()), std::string("RCT-9"));
        QTRY_VERIFY(!screen->isLoading());
        // The back-end ignores "search" and serves the same 100 rows, so falling from 40 rows to
        // 20 shows that the retried search replaced the old list and was not added to it.
        QTRY_COMPARE(screen->model()->rowCount(), 20);
        QCOMPARE(screen->committedQuery(), QStringLiteral("RCT-9"));
        table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
        QTRY_COMPARE(bodies().size(), 5);
        QCOMPARE(bodies().last().value("page", 0), 2);
        QCOMPARE(bodies().last().value("search", std::string()), std::string("RCT-9"));
    }

    // A failed further page keeps the rows and its number; the next scroll asks it again.
    void failedNextPageIsAskedAgain()
    {
        // Holds the number of the page to refuse. Pages start at 1, so setting it to 0 later
        // refuses none.
        auto failing = std::make_shared<int>(2);
        backend->onHandler("POST", kPath, [failing](const RecordedRequest &r) {
            if (r.json().value("page", 1) == *failing)
                return FakeResponse::envelope(500, nullptr, QStringLiteral("Busy"));
            return receiptsPage(r, 60);
        });
        open(QSize(1280, 700));
        QTRY_COMPARE(screen->model()->rowCount(), 20);
        QTableView *table = screen->views()->table();
        table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
        QTRY_COMPARE(bodies().size(), 2);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Failed to fetch receipts: Busy"));
        QCOMPARE(screen->model()->rowCount(), 20);
        *failing = 0;
        // The bar may still stand at its maximum, and Qt signals no change when a slider is set to
        // the value it has. Going to the top first makes the next line a real scroll.
        table->verticalScrollBar()->setValue(0);
        table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
        QTRY_VERIFY(screen->model()->rowCount() >= 40);
        // The third request asks page 2 once more: the failure did not move the list on to page 3.
        QCOMPARE(bodies()[2].value("page", 0), 2);
    }

    // A refused list is a failure with its message, not "No receipts found".
    void refusedListIsAFailure()
    {
        backend->on("POST", kPath, FakeResponse::envelope(403, nullptr, QStringLiteral("No access to receipts")));
        open();
        QTRY_VERIFY(!screen->errorText().isEmpty());
        QCOMPARE(screen->errorText(), QStringLiteral("Failed to fetch receipts: No access to receipts"));
        QVERIFY(!screen->showsEmptyState());
    }

    // Before a page landed the banner shows no count: a refused or pending first load never reads
    // "0 RECEIPTS".
    void noCountBeforeAPageLanded_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("refused") << true;
        QTest::newRow("never answered") << false;
    }
    void noCountBeforeAPageLanded()
    {
        QFETCH(bool, refused);
        // A held request gets no answer at all, which keeps the screen in its first load for the
        // rest of the test.
        if (refused)
            backend->on("POST", kPath, FakeResponse::envelope(403, nullptr, QStringLiteral("No access to receipts")));
        else
            backend->hold("POST", kPath);
        open();
        // Each case has its own sign that the screen has got as far as it will: the error text, or
        // the request waiting at the back-end.
        if (refused)
            QTRY_VERIFY(!screen->errorText().isEmpty());
        else
            QTRY_COMPARE(backend->heldCount("POST", kPath), 1);
        auto *badge = screen->findChild<QLabel *>(QStringLiteral("receiptsBadge"));
        QVERIFY(!badge->isVisible());
        QVERIFY(!screen->totalItems());
        // Goes through all the labels and not just the badge, so a count shown elsewhere is caught
        // too. A hidden label may hold the text.
        for (const QLabel *label : screen->findChildren<QLabel *>())
            QVERIFY2(!label->isVisible() || !label->text().contains(QStringLiteral("RECEIPTS")), qPrintable(label->text()));
    }

    // The badge follows total_items and the empty state follows the rows, so an empty page with a
    // total of 1500 shows both.
    void badgeAndEmptyState()
    {
        backend->on("POST", kPath, FakeResponse::json(200, Json::object({{"status", 200}, {"response", Json::array()},
                                                                        {"pagination", Json::object({{"has_next", "true"},
                                                                                                     {"total_items", 1500}})}})));
        open();
        QTRY_VERIFY(screen->showsEmptyState());
        QCOMPARE(labelText(screen, "receiptsBadge"), QStringLiteral("1.5K RECEIPTS"));
        QVERIFY(screen->findChild<QLabel *>(QStringLiteral("receiptsBadge"))->isVisible());
        // The answer carried has_next as the text "true", which does not count as a further page.
        QVERIFY(!screen->loader()->hasNext());
        auto *filter = screen->findChild<QToolButton *>(QStringLiteral("filterButton"));
        QTest::mouseClick(filter, Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Filters coming soon"));
    }

    // The table needs a body (the list's width, 16 pixels inside the page on each side) wider
    // than 600 pixels; a narrower one shows cards.
    void tableOrCardsByBodyWidth_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("table");
        QTest::newRow("620") << 620 << false;
        // 632 - 32 = 600 is not wider than 600, so cards are shown; one pixel more gives the
        // table.
        QTest::newRow("body 600") << 632 << false;
        QTest::newRow("body 601") << 633 << true;
        QTest::newRow("1366") << 1366 << true;
    }
    void tableOrCardsByBodyWidth()
    {
        QFETCH(int, windowWidth);
        QFETCH(bool, table);
        openWith(5, QSize(windowWidth, 768));
        QTRY_COMPARE(screen->model()->rowCount(), 5);
        // The layout choice depends on this width, so it must have settled before isWide() is
        // read.
        QTRY_COMPARE(screen->views()->width(), windowWidth - 32);
        QCOMPARE(screen->views()->isWide(), table);
    }

    void compactCount_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0";
        QTest::newRow("950") << qint64(950) << "950";
        QTest::newRow("1000") << qint64(1000) << "1K";
        QTest::newRow("1500") << qint64(1500) << "1.5K";
        // 12.345 thousand loses its decimals, while 1.5 thousand keeps one and a whole thousand is
        // written without ".0".
        QTest::newRow("12345") << qint64(12345) << "12K";
        QTest::newRow("2500000") << qint64(2500000) << "2.5M";
        QTest::newRow("999499") << qint64(999499) << "999K";
        // Rounding 999.95 thousand would give 1000K, so the count moves up to the next unit.
        // 999499 above still rounds down to 999K.
        QTest::newRow("999950") << qint64(999950) << "1M";
        QTest::newRow("999999") << qint64(999999) << "1M";
    }
    void compactCount()
    {
        QFETCH(qint64, count);
        QFETCH(QString, text);
        QCOMPARE(ReceiptsScreen::compactCount(count), text);
    }

    void money_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("text");
        QTest::newRow("number") << QByteArray(R"({"amount": 1234.5})") << "₹1234.50";
        // A text that reads as a number is formatted like one. An absent or null amount counts as
        // zero, and other text is shown as it came, behind the currency sign.
        QTest::newRow("numeric text") << QByteArray(R"({"amount": "1234.5"})") << "₹1234.50";
        QTest::newRow("absent") << QByteArray(R"({})") << "₹0.00";
        QTest::newRow("null") << QByteArray(R"({"amount": null})") << "₹0.00";
        QTest::newRow("text") << QByteArray(R"({"amount": "abc"})") << "₹abc";
        QTest::newRow("whole") << QByteArray(R"({"amount": 0})") << "₹0.00";
    }
    void money()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, text);
        // The helper takes the whole row and not the amount, which is how the absent key can be
        // tested.
        QCOMPARE(ReceiptTableModel::money(parseJson(row).value()), text);
    }

    void dates_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("year");
        QTest::newRow("2024-03-05") << "2024-03-05" << "Mar 5, 2024" << "05 Mar, 2024" << "FY 2023-2024";
        QTest::newRow("2024-01-15") << "2024-01-15" << "Jan 15, 2024" << "15 Jan, 2024" << "FY 2023-2024";
        QTest::newRow("2024-04-01") << "2024-04-01" << "Apr 1, 2024" << "01 Apr, 2024" << "FY 2024-2025";
        // The financial year changes between March 31 and April 1: this day still belongs to
        // 2023-2024, the next one to 2024-2025.
        QTest::newRow("2024-03-31") << "2024-03-31" << "Mar 31, 2024" << "31 Mar, 2024" << "FY 2023-2024";
        // The list leaves a date without leading zeros as it came, while the detail and the
        // financial year do read it.
        QTest::newRow("no leading zeros") << "2024-3-9" << "2024-3-9" << "9 Mar, 2024" << "FY 2023-2024";
        QTest::newRow("a year alone") << "2024" << "2024" << "2024" << "";
        QTest::newRow("unreadable") << "soon" << "soon" << "soon" << "";
        QTest::newRow("empty") << "" << "" << "" << "";
    }
    void dates()
    {
        QFETCH(QString, date);
        QFETCH(QString, listed);
        QFETCH(QString, detail);
        QFETCH(QString, year);
        QCOMPARE(SalesText::receiptListDate(date), listed);
        QCOMPARE(SalesText::receiptDetailDate(date), detail);
        QCOMPARE(SalesText::receiptFinancialYear(date), year);
    }

    // A row opens its detail after the short wait; the detail shows the row alone.
    void opensTheDetail()
    {
        backend->on("POST", kPath, FakeResponse::json(200, parseJson(QByteArray(R"({"status": 200, "response": [
            {"voucher_number": "RCT-9", "date": "2024-3-9", "party_name": "Asha", "amount": "250.5",
             "receipt_account": "UPI Collections", "is_posted": "true", "narration": ""}],
            "pagination": {"has_next": false, "total_items": 950}})")).value()));
        open();
        QTRY_COMPARE(screen->model()->rowCount(), 1);
        QCOMPARE(labelText(screen, "receiptsBadge"), QStringLiteral("950 RECEIPTS"));
        // The row sent is_posted as the text "true", which is not taken for the boolean, so the
        // list and the detail both say Unposted.
        QCOMPARE(screen->model()->index(0, ReceiptTableModel::Status).data().toString(), QStringLiteral("Unposted"));
        QTableView *table = screen->views()->table();
        // The cells are drawn in the table's viewport and visualRect() gives its coordinates, so
        // the click goes to the viewport and not to the table.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(screen->model()->index(0, 0)).center());
        ReceiptDetailsScreen *detail = nullptr;
        // The assignment is repeated at each try. The cast gives null while another page is on
        // top, so detail is set once the wait succeeds.
        QTRY_VERIFY((detail = qobject_cast<ReceiptDetailsScreen *>(f.navigator->currentPage())));
        QCOMPARE(labelText(detail, "receiptTitle"), QStringLiteral("Asha"));
        QCOMPARE(labelText(detail, "dateValue"), QStringLiteral("9 Mar, 2024"));
        QCOMPARE(labelText(detail, "financialYearValue"), QStringLiteral("FY 2023-2024"));
        QCOMPARE(labelText(detail, "amountValue"), QStringLiteral("₹250.50"));
        QCOMPARE(labelText(detail, "statusValue"), QStringLiteral("Unposted"));
        // The account that took the money stands on the debit side, and the party who paid on the
        // credit side.
        QCOMPARE(labelText(detail, "debitAccount"), QStringLiteral("UPI Collections"));
        QCOMPARE(labelText(detail, "creditAmount"), QStringLiteral("₹250.50"));
        QCOMPARE(labelText(detail, "creditParty"), QStringLiteral("Asha"));
        // An empty narration builds no card at all, not a hidden one.
        QVERIFY(!detail->findChild<QWidget *>(QStringLiteral("narrationCard")));
    }

    void detailColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("two");
        QTest::newRow("900") << 900 << false;
        QTest::newRow("901") << 901 << true;
    }
    void detailColumns()
    {
        QFETCH(int, width);
        QFETCH(bool, two);
        // The row holds nothing but a narration, so the other labels must show their fallback
        // texts. The screen has no parent and is deleted at the end of the test.
        auto *detail = new ReceiptDetailsScreen(Json::object({{"narration", "Paid in cash"}}));
        detail->resize(width, 700);
        detail->show();
        QTRY_COMPARE(detail->showsTwoColumns(), two);
        QCOMPARE(labelText(detail, "receiptTitle"), QStringLiteral("Unknown Party"));
        QCOMPARE(labelText(detail, "nameValue"), QStringLiteral("Unknown"));
        QCOMPARE(labelText(detail, "debitAccount"), QStringLiteral("Unknown Account"));
        QCOMPARE(labelText(detail, "amountValue"), QStringLiteral("₹0.00"));
        QCOMPARE(labelText(detail, "creditParty"), QStringLiteral("<none>"));
        QCOMPARE(labelText(detail, "narrationText"), QStringLiteral("Paid in cash"));
        delete detail;
    }
};

DORMEK_TEST_MAIN(TestReceiptsScreen)
} // namespace test_receipts_screen

#include "test_receipts_screen.moc"
