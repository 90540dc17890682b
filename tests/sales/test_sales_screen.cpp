/*
 * Drives the sales screen against a scripted back-end and checks its paging, figures, search,
 * filters, sorting and layouts, and the sale details dialog. A formula turns an offset and a limit
 * into sale records, so the expected rows, sums and dates all follow from a sale's number. A test
 * of the screen scripts the reply for the sales path first, then opens a window with a menu page
 * under the screen and, where it judges rows, waits until these are held. The test of the dialog's
 * texts uses a hand-written voucher without the screen. Back-end, fixture and screen pointer are
 * shared members, put in order around each test.
 */
#include "core/format.h"
#include "core/page_loader.h"
#include "ui/kit/register_views.h"
#include "sales/sales_details_dialog.h"
#include "sales/sales_screen.h"
#include "sales/sales_api.h"
#include "sales/sales_table_model.h"
#include "support/fake_backend.h"
#include "ui/kit/pull_to_refresh.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/navigation/placeholder_screen.h"
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QPushButton>
#include <QWheelEvent>
#include <QtTest>

namespace test_sales_screen {

namespace {
// The number fixes the whole record: sale 3 is INV-3 of 2024-12-28 for Ravi, 103 plus 5 tax, so
// 108, and a draft because 3 divides by 3. The tests below count on these values, so a changed
// formula here changes their expected rows and totals.
Json saleRecord(int n)
{
    // Newest first, one sale a day back from 2024-12-31.
    const QDate date = QDate(2024, 12, 31).addDays(-n);
    return Json::object({{"id", "s" + std::to_string(n)},
                         {"voucher_number", "INV-" + std::to_string(n)},
                         {"date", toStd(date.toString(Qt::ISODate))},
                         {"customer", Json::object({{"name", n % 2 ? "Ravi" : "Asha"}, {"party_type", "customer"}})},
                         {"total_amount", 100.0 + n},
                         {"tax_breakdown", Json::object({{"total_tax", 5.0}})},
                         {"grand_total", 105.0 + n},
                         {"is_posted", n % 3 != 0}});
}

// The back-end's pages of `total` sales, by the body's offset and limit.
FakeResponse salesPage(const RecordedRequest &request, int total)
{
    const Json body = request.json();
    // A body without these fields is answered with the first 200 sales. A missing offset still
    // shows up in offsets(), which reports it as -1.
    const int offset = body.value("offset", 0);
    const int limit = body.value("limit", 200);
    Json vouchers = Json::array();
    // The smaller bound cuts the last page short: with 450 sales, offset 400 and limit 200 the
    // loop runs from 400 to 449 and gives 50 records. An offset at or past the total gives an
    // empty list.
    for (int n = offset; n < std::min(total, offset + limit); ++n)
        vouchers.push_back(saleRecord(n));
    // `count` is the size of the whole store and `returned` that of this page: the last page of
    // 450 sales says 450 and 50.
    return FakeResponse::json(200, Json::object({{"status", 200},
                                                 {"body", Json::object({{"count", total},
                                                                        {"returned", vouchers.size()},
                                                                        {"vouchers", vouchers}})}}));
}

QString statValue(QWidget *screen, const char *name)
{
    auto *label = screen->findChild<QLabel *>(QString::fromLatin1(name) + QStringLiteral("Value"));
    return label ? label->text() : QStringLiteral("<none>");
}

// A voucher with gaps on purpose of its checks: no customer at all, a second item without product
// name or tax details, and a first item without inventory. detailDialog() expects the dialog's
// fallback texts for these, so filling a gap here breaks it.
Sales::Voucher detailedSale()
{
    return Sales::Voucher::fromJson(parseJson(QByteArray(R"({
        "id": "v1", "voucher_number": "INV-7", "date": "2025-03-07", "is_posted": false,
        "total_amount": -12.5, "grand_total": -12.5,
        "tax_breakdown": {"total_cgst": 1, "total_sgst": 1, "total_igst": 0, "total_cess": 0, "total_tax": 2},
        "items": [{"quantity": 1.5, "rate": 10, "amount": 15, "product": {"name": "Tea"},
                   "tax_details": {"cgst_rate": 2.5, "cgst_amount": 12.5, "sgst_rate": 9, "sgst_amount": 45}},
                  {"quantity": 2, "rate": 5, "amount": 10, "inventory": {"hsn_code": ""}}]
    })")).value());
}
} // namespace

// Qt Test runs each private slot as a test, with init() before and cleanup() after it. A slot
// ending in _data fills the table for the slot of the same name, which then runs once per row.
class TestSalesScreen : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    // Set once in initTestCase() and used by all tests; init() resets it, so that replies and
    // recorded requests of one test do not count in the next.
    FakeBackend *backend = nullptr;
    // Becomes null by itself when the screen is destroyed with its window.
    QPointer<SalesScreen> screen;

    void openScreen(int total, QSize size = QSize(1280, 800))
    {
        // The reply is scripted before the screen is pushed, so that its first request already
        // finds it. `total` is captured by value because the handler is called after this function
        // has returned.
        backend->onHandler("POST", SalesApi::kPath, [total](const RecordedRequest &r) { return salesPage(r, total); });
        open(size);
    }

    void open(QSize size)
    {
        // The token is stored and awaited before the screen exists, so its first request is made
        // with one in place.
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
        f.openWindow(size);
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Menu"), QStringLiteral("Menu"), {}));
        screen = new SalesScreen(QStringLiteral("store-1"));
        // With no delay a typed search takes effect without the tests having to wait for a timer.
        // It is set before the push, while nothing has been typed yet.
        screen->setSearchDelay(std::chrono::milliseconds(0));
        (void)f.navigator->push(screen);
    }

    QList<int> offsets() const
    {
        // Keeps the order in which the requests came. The -1 marks a body without an offset, which
        // would otherwise look like a request for the first page.
        QList<int> asked;
        for (const RecordedRequest &r : backend->requestsTo("POST", SalesApi::kPath))
            asked << r.json().value("offset", -1);
        return asked;
    }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    void init() { resetForNextTest(*backend); }
    void cleanup()
    {
        // A failed check leaves its test function at once and can leave a dialog or a snack bar
        // behind. This runs even then, and takes them off before the window goes.
        if (f.host) {
            f.host->clearSnackBars();
            while (f.host->modalCount() > 0)
                f.host->closeTop();
        }
        f.closeWindow();
    }

    // 450 sales: offsets 0, 200, 400 as the list is scrolled to its end, then no more; the figures
    // count what is held and the back-end's count.
    void pagesByOffset()
    {
        openScreen(450);
        QTRY_COMPARE(screen->sales().held(), 200);
        // Holding 200 of 450 sales does not by itself ask for more: the second request comes only
        // with the scroll below.
        QCOMPARE(offsets(), QList<int>{0});
        QCOMPARE(statValue(screen, "invoicesStat"), QStringLiteral("200"));
        QCOMPARE(statValue(screen, "totalSalesStat"), QStringLiteral("450"));
        QTableView *table = screen->views()->table();
        for (int expected : {400, 450}) {
            // The maximum is read anew in each round because the bar's range grows with the rows.
            // The first scroll brings 200 more sales, the second the remaining 50.
            table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
            QTRY_COMPARE(screen->sales().held(), expected);
        }
        QCOMPARE(offsets(), (QList<int>{0, 200, 400}));
        QVERIFY(!screen->loader()->hasNext());
        // Another move to the end, now that the loader has no next page: the request count stays
        // at three.
        table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
        QCOMPARE(offsets().size(), 3);
        double revenue = 0;
        // The sum is 450 × 105 + (0 + 1 + … + 449) = 47,250 + 101,025 = 148,275. The tax is 450 ×
        // 5 = 2,250.
        for (int n = 0; n < 450; ++n)
            revenue += 105.0 + n;
        QCOMPARE(statValue(screen, "revenueStat"), Format::rupeesGrouped(revenue));
        QCOMPARE(statValue(screen, "totalTaxStat"), QStringLiteral("₹2,250.00"));
    }

    void emptyStore()
    {
        openScreen(0);
        QTRY_VERIFY(screen->showsEmptyState());
        QCOMPARE(statValue(screen, "revenueStat"), QStringLiteral("₹0.00"));
        QCOMPARE(statValue(screen, "invoicesStat"), QStringLiteral("0"));
        QCOMPARE(statValue(screen, "totalSalesStat"), QStringLiteral("0"));
        // A first page that reports a count of 0 ends the paging, so there is one request and no
        // second try.
        QCOMPARE(offsets(), QList<int>{0});
    }

    // A search typed while the page is on its way is applied when it arrives; figures stay.
    void searchAppliedWhenThePageArrives()
    {
        // The hold has to be in force before the screen opens, or the first page could arrive
        // before the search is typed.
        backend->hold("POST", SalesApi::kPath);
        openScreen(30);
        QTRY_COMPARE(backend->heldCount("POST", SalesApi::kPath), 1);
        screen->toggleSearch();
        QVERIFY(screen->searchField()->isVisible());
        // Typed in lower case while no sale is held yet; that it finds "INV-" numbers later shows
        // that the search ignores case.
        QTest::keyClicks(screen->searchField(), QStringLiteral("inv-1"));
        backend->release("POST", SalesApi::kPath, FakeBackend::Which::Newest);
        QTRY_COMPARE(screen->sales().held(), 30);
        // INV-1 and INV-10..INV-19
        QCOMPARE(screen->model()->rowCount(), 11);
        QCOMPARE(statValue(screen, "invoicesStat"), QStringLiteral("30"));
        // The second toggle closes the search and drops its text, so all 30 rows come back without
        // a new request being needed.
        screen->toggleSearch();
        QCOMPARE(screen->searchField()->text(), QString());
        QCOMPARE(screen->model()->rowCount(), 30);
        QTest::keyClicks(screen->searchField(), QStringLiteral("nothing"));
        // The empty state also appears when the search leaves no row, although 30 sales are held.
        // The figures count the held sales, not the rows shown.
        QTRY_VERIFY(screen->showsEmptyState());
        QCOMPARE(statValue(screen, "invoicesStat"), QStringLiteral("30"));
    }

    // A failed first page is said once, by the panel in the list's place with Retry: no snack bar says it again.
    void failedPageShowsItsText()
    {
        // Scripted here instead of through openScreen(), which would install the handler for good
        // pages.
        backend->on("POST", SalesApi::kPath, FakeResponse::envelope(500, nullptr, QStringLiteral("Store closed")));
        open(QSize(1280, 800));
        // The expected text is nested: the screen's prefix, then the loader's "Failed to load
        // sales", then the back-end's own message.
        QTRY_COMPARE(screen->errorText(),
                     QStringLiteral("Error fetching sales data: Failed to load sales: Store closed"));
        QTRY_VERIFY(visibleChild<QPushButton>(screen, QStringLiteral("retryButton")));
        // Gives a late snack bar 50 milliseconds to appear; checked at once, its absence would
        // prove little.
        spinEventLoop(50);
        QCOMPARE(snackText(f.host), QString());
        QCOMPARE(screen->sales().held(), 0);
    }

    // Table from 768 pixels, cards below.
    void tableFromWideWindows_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("table");
        // The two widths lie on either side of the limit, so a shift by a single pixel in either
        // direction fails one row.
        QTest::newRow("767") << 767 << false;
        QTest::newRow("768") << 768 << true;
    }
    void tableFromWideWindows()
    {
        QFETCH(int, width);
        QFETCH(bool, table);
        openScreen(5, QSize(width, 700));
        QTRY_COMPARE(screen->sales().held(), 5);
        // Checks that the screen really got the width asked for. A window even one pixel off could
        // land on the other side of the limit.
        QTRY_COMPARE(screen->width(), width);
        QCOMPARE(screen->views()->isWide(), table);
        QCOMPARE(screen->views()->currentView() == screen->views()->table(), table);
    }

    // A narrow card: the badge at the left of its footer, the tax over the amount at the right,
    // no part over another and all inside the card's row.
    void narrowCardLayout()
    {
        // 700 pixels lie below the table's limit of 768, so the cards are shown.
        openScreen(5, QSize(700, 700));
        QTRY_COMPARE(screen->sales().held(), 5);
        QTRY_VERIFY(!screen->views()->isWide());
        QListView *cards = screen->views()->cards();
        const QModelIndex first = screen->model()->index(0, 0);
        QCOMPARE(first.data(RegisterRoles::CardAmountNote).toString(), QStringLiteral("Tax: ₹5.00"));
        const QRect row = cards->visualRect(first);
        // Asks the delegate for the places of a card's parts, given the row's rectangle as the
        // view lays it out. The row's height must equal the height the layout reports, or cards
        // would be cut off or leave gaps.
        const RegisterCardDelegate::Layout at = RegisterCardDelegate::layout(row, first);
        QCOMPARE(row.height(), at.height);
        QCOMPARE(at.lines.size(), 2);   // voucher number, date
        // From top to bottom: text lines, divider, then the footer with badge, tax note and
        // amount. The note ends above the amount and shares its right edge.
        QVERIFY(at.dividerY > at.lines.last().bottom());
        QVERIFY(at.badge.top() > at.dividerY && at.note.top() > at.dividerY);
        QVERIFY(at.note.bottom() <= at.amount.top());
        QCOMPARE(at.note.right(), at.amount.right());
        // The title, note and amount are kept apart from `lines` in the layout and are added here,
        // so that the loop tests them against the badge and the card as well.
        QList<QRectF> parts = at.lines;
        parts << at.title << at.note << at.amount;
        for (const QRectF &part : parts) {
            QVERIFY2(!part.intersects(at.badge), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                .arg(part.x()).arg(part.y()).arg(part.width()).arg(part.height())));
            QVERIFY(at.card.contains(part));
        }
        QVERIFY(at.card.contains(at.badge));
        QVERIFY(QRectF(row).contains(at.card));
    }

    void filterPanelRows_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("oneRow");
        // 600 is the last width with more than one row and 601 the first with one.
        QTest::newRow("600") << 600 << false;
        QTest::newRow("601") << 601 << true;
    }
    void filterPanelRows()
    {
        QFETCH(int, width);
        QFETCH(bool, oneRow);
        openScreen(1);
        screen->toggleFilters();
        // The panel itself is resized, not the window, so the limit is tested on the panel's own
        // width whatever the window measures.
        screen->filterPanel()->resize(width, 120);
        QCOMPARE(screen->filterPanel()->inOneRow(), oneRow);
    }

    // Status, dates and the sort reach the rows; the sort action lights up away from "Date".
    void filtersAndSortFromTheScreen()
    {
        openScreen(10);
        QTRY_COMPARE(screen->sales().held(), 10);
        auto *sort = screen->findChild<QToolButton *>(QStringLiteral("sortButton"));
        QVERIFY(!sort->property("highlighted").toBool());
        // Sorting by amount puts the largest first: the highest number, INV-9, with 105 + 9 = 114
        // rupees.
        screen->sortBy(SalesRegister::SortKey::Amount);
        QVERIFY(sort->property("highlighted").toBool());
        QCOMPARE(screen->model()->index(0, SalesTableModel::Voucher).data().toString(), QStringLiteral("INV-9"));
        QCOMPARE(screen->model()->index(0, SalesTableModel::Amount).data().toString(), QStringLiteral("₹114.00"));
        screen->selectStatus(SalesRegister::Status::Draft);
        QCOMPARE(screen->model()->rowCount(), 4);   // 0, 3, 6, 9
        // The dates narrow the drafts already chosen; the filters add up. Both end dates belong to
        // the range: sales 3 to 6 fall in it, and the drafts among them lie exactly on its ends.
        screen->setDateFrom(QDate(2024, 12, 25));
        screen->setDateTo(QDate(2024, 12, 28));
        QCOMPARE(screen->model()->rowCount(), 2);   // INV-3 on the 28th, INV-6 on the 25th
        QCOMPARE(screen->findChild<QPushButton *>(QStringLiteral("dateToButton"))->text(), QStringLiteral("Date To\n12/28/2024"));
        // The figure still counts the ten held sales, not the two rows left by the filters.
        QCOMPARE(statValue(screen, "invoicesStat"), QStringLiteral("10"));
    }

    // A store without sales: the empty register is refreshed as a full one is, by pulling it down.
    void anEmptyRegisterIsPulledToRefresh()
    {
        openScreen(0);
        // The wheel turned upwards over the empty state, as far as a pull goes.
        QWidget *empty = screen->findChild<QWidget *>(QStringLiteral("noSalesState"));
        QTRY_VERIFY(empty && empty->isVisible());
        // Taken after the first load, so that just the request caused by the pull is counted.
        const int asked = backend->countOf("POST", SalesApi::kPath);
        // Each event is a turn of 120 upwards, and the loop rounds up to reach the distance: a
        // distance of 300, for example, would take three events, 360 in all.
        for (int i = 0; i * 120 < PullToRefresh::kDistance; ++i) {
            QWheelEvent wheel(QPointF(20, 20), empty->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            // Delivered straight to the empty state and handled before the call returns, so the
            // event may live on the stack.
            QCoreApplication::sendEvent(empty, &wheel);
        }
        QTRY_COMPARE(backend->countOf("POST", SalesApi::kPath), asked + 1);
    }

    // The sort sheet by keyboard: it opens on the sort in force, Return picks an option.
    void sortSheetByKeyboard()
    {
        openScreen(5);
        QTRY_COMPARE(screen->sales().held(), 5);
        // The task runs on while the test handles the sheet, and finishes once an option is
        // picked.
        auto done = startTask(screen->showSortOptions());
        QTRY_COMPARE(f.host->modalCount(), 1);
        QList<QPushButton *> options = f.host->topModalContent()->findChildren<QPushButton *>(QStringLiteral("sortOption"));
        QCOMPARE(options.size(), 3);
        // The key goes directly to the third option, which stands for the amount.
        QTest::keyClick(options[2], Qt::Key_Return);
        QTRY_VERIFY(done->finished);
        QCOMPARE(screen->sales().sortBy(), SalesRegister::SortKey::Amount);
    }

    void opensTheSale()
    {
        openScreen(3);
        QTRY_COMPARE(screen->sales().held(), 3);
        QTableView *table = screen->views()->table();
        // An item view takes its clicks on the viewport, and visualRect() gives viewport
        // coordinates. Row 1 is INV-1, as the newest sale, INV-0, comes first.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(screen->model()->index(1, 0)).center());
        QTRY_COMPARE(f.host->modalCount(), 1);
        auto *dialog = qobject_cast<SalesDetailsDialog *>(f.host->topModalContent());
        QVERIFY(dialog);
        QCOMPARE(dialog->voucher().voucherNumber, QStringLiteral("INV-1"));
        f.host->closeTop();
        QTRY_COMPARE(f.host->modalCount(), 0);
    }

    // The dialog's texts: negative amounts after the rupee sign, rates without needless
    // decimals, the quantity as it came, the breakdown closed at each opening.
    void detailDialog()
    {
        // No screen is opened: the dialog needs only the window's host, and the voucher comes from
        // detailedSale().
        f.openWindow(QSize(1000, 800));
        f.showWindow();
        // The first round leaves the breakdown open. The second shows that a new dialog starts
        // closed all the same.
        for (int opening = 0; opening < 2; ++opening) {
            auto *dialog = new SalesDetailsDialog(detailedSale());
            auto done = startTask(f.host->showDialog(dialog));
            QTRY_COMPARE(f.host->modalCount(), 1);
            QVERIFY(!dialog->isTaxExpanded());
            QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("saleTotal"))->text(), QStringLiteral("₹-12.50"));
            QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("saleStatus"))->text(), QStringLiteral("DRAFT"));
            QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("saleDate"))->text(), QStringLiteral("Mar 7, 2025"));
            QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("customerName"))->text(), QStringLiteral("Unknown"));
            QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("customerType"))->text(), QStringLiteral("Customer"));
            const QList<QLabel *> badges = dialog->findChildren<QLabel *>(QStringLiteral("quantityBadge"));
            QCOMPARE(badges.size(), 2);
            QCOMPARE(badges[0]->text(), QStringLiteral("1.5x"));
            QCOMPARE(badges[1]->text(), QStringLiteral("2x"));
            const QList<QLabel *> names = dialog->findChildren<QLabel *>(QStringLiteral("itemName"));
            // The second item has no product, so a general name stands in for it.
            QCOMPARE(names[1]->text(), QStringLiteral("Item"));
            const QList<QLabel *> taxes = dialog->findChildren<QLabel *>(QStringLiteral("taxLine"));
            // One line for two items: the item without tax details gets none.
            QCOMPARE(taxes.size(), 1);
            QVERIFY2(taxes[0]->text().startsWith(QStringLiteral("CGST: 2.5% (₹12.50)   SGST: 9% (₹45.00)")),
                     qPrintable(taxes[0]->text()));
            const QList<QLabel *> hsn = dialog->findChildren<QLabel *>(QStringLiteral("itemHsn"));
            // Only the item with an inventory gets this label.
            QCOMPARE(hsn.size(), 1);
            QCOMPARE(hsn[0]->text(), QStringLiteral("HSN: "));
            QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("taxValue"))->text(), QStringLiteral("₹2.00"));
            QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("grandTotalValue"))->text(), QStringLiteral("₹-12.50"));
            auto *boxes = dialog->findChild<QWidget *>(QStringLiteral("taxBoxes"));
            QVERIFY(!boxes->isVisible());
            // The one click must change both the dialog's state and the visibility of the boxes.
            QTest::mouseClick(dialog->findChild<QToolButton *>(QStringLiteral("taxToggle")), Qt::LeftButton);
            QVERIFY(dialog->isTaxExpanded());
            QVERIFY(boxes->isVisible());
            QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("cgstTotal"))->text(), QStringLiteral("₹1.00"));
            QTest::mouseClick(dialog->findChild<QToolButton *>(QStringLiteral("closeButton")), Qt::LeftButton);
            QTRY_VERIFY(done->finished);
        }
    }
};

DORMEK_TEST_MAIN(TestSalesScreen)
} // namespace test_sales_screen

#include "test_sales_screen.moc"
