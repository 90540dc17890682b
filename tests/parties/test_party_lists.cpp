#include "core/page_loader.h"
#include "parties/create_supplier_bottom_sheet.h"
#include "parties/customers_list_screen.h"
#include "parties/party_colors.h"
#include "parties/party_report_screen.h"
#include "parties/party_table_model.h"
#include "parties/suppliers_list_screen.h"
#include "ui/kit/register_views.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/kit/busy_button.h"
#include "ui/navigation/placeholder_screen.h"
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace test_party_lists {

namespace {
const QString kPath = QStringLiteral("/party-list/");

Json party(int id, const Json &balance, const char *name = nullptr)
{
    Json record{{"id", id}, {"name", name ? std::string(name) : "Party " + std::to_string(id)}, {"city", "Pune"}};
    if (!balance.is_null())
        record["total_outstanding"] = balance;
    return record;
}

FakeResponse page(const Json &parties, const Json &hasNext, const Json &count, const Json &returned = Json())
{
    Json body{{"parties", parties}, {"pagination", Json{{"has_next", hasNext}}}, {"count", count}};
    if (!returned.is_null())
        body["returned"] = returned;
    return FakeResponse::json(200, Json{{"status", 200}, {"message", "ok"}, {"body", body}});
}

// `pages` pages of `perPage` parties each, balances from `balanceOf`; the last says no more.
FakeResponse pagedParties(const RecordedRequest &request, int pages, int perPage, std::function<Json(int)> balanceOf)
{
    const int n = request.json().value("page", 1);
    Json parties = Json::array();
    for (int i = 0; i < perPage; ++i) {
        const int id = (n - 1) * perPage + i + 1;
        parties.push_back(party(id, balanceOf(id)));
    }
    return page(parties, n < pages, pages * perPage, std::to_string(perPage));
}

QString valueOf(QWidget *root, const char *name)
{
    auto *label = root->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
}
} // namespace

class TestPartyLists : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    FakeBackend *backend = nullptr;
    QPointer<PartyListScreen> screen;

    void open(PartyListScreen *built, QSize size = QSize(1280, 800))
    {
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
        f.openWindow(size);
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Menu"), QStringLiteral("Menu"), {}));
        screen = built;
        // Short, but longer than a burst of typed keys: one request per burst.
        screen->setSearchDelay(std::chrono::milliseconds(20));
        (void)f.navigator->push(screen);
    }

    QList<Json> bodies() const
    {
        QList<Json> sent;
        for (const RecordedRequest &r : backend->requestsTo("POST", kPath))
            sent << r.json();
        return sent;
    }

    void scrollToEnd()
    {
        QAbstractItemView *view = screen->views()->currentView();
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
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
        if (f.host) {
            f.host->clearSnackBars();
            while (f.host->modalCount() > 0)
                f.host->closeTop();
        }
        f.closeWindow();
    }

    // The first body of each list, byte for byte: the defaults, a chosen sort, a search of spaces.
    void listBodies_data()
    {
        QTest::addColumn<bool>("customers");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("body");
        QTest::newRow("customers")
            << true << QString()
            << R"({"store_id":"store-1","store_access":true,"page":1,"page_size":25,"sort_by":"name","sort_order":"asc","filter":"customers"})";
        QTest::newRow("customers by outstanding")
            << true << QStringLiteral("sort")
            << R"({"store_id":"store-1","store_access":true,"page":1,"page_size":25,"sort_by":"total_outstanding","sort_order":"desc","filter":"customers"})";
        QTest::newRow("customers, spaces only")
            << true << QStringLiteral("  ")
            << R"({"store_id":"store-1","store_access":true,"page":1,"page_size":25,"sort_by":"name","sort_order":"asc","filter":"customers","search":"  "})";
        QTest::newRow("suppliers")
            << false << QString()
            << R"({"store_id":"store-1","store_access":true,"page":1,"page_size":25,"sort_by":"name","sort_order":"desc","filter":"suppliers"})";
        QTest::newRow("customer report")
            << true << QStringLiteral("report")
            << R"({"store_id":"store-1","store_access":true,"page":1,"page_size":50,"sort_by":"name","sort_order":"desc","filter":"customers","search":"1","include_aging_report":true,"as_of_date":"2026-03-15","include_ledger_report":true,"ledger_start_date":"2026-02-13","ledger_end_date":"2026-03-15"})";
        QTest::newRow("supplier report")
            << false << QStringLiteral("report")
            << R"({"store_id":"store-1","store_access":true,"page":1,"page_size":50,"sort_by":"name","sort_order":"desc","filter":"suppliers","search":"1","include_aging_report":true,"as_of_date":"2026-03-15","include_ledger_report":true,"ledger_start_date":"2026-02-13","ledger_end_date":"2026-03-15"})";
        QTest::newRow("suppliers, a chip is never sent")
            << false << QStringLiteral("chip")
            << R"({"store_id":"store-1","store_access":true,"page":1,"page_size":25,"sort_by":"name","sort_order":"desc","filter":"suppliers"})";
    }

    void listBodies()
    {
        QFETCH(bool, customers);
        QFETCH(QString, action);
        QFETCH(QString, body);
        backend->on("POST", kPath, page(Json::array({party(1, 10)}), false, 1));
        if (action == QStringLiteral("report")) {
            // A fixed clock: the window runs from 30 days before it to it, as local dates.
            const QDateTime now(QDate(2026, 3, 15), QTime(0, 30));
            awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
            f.openWindow(QSize(1280, 800));
            f.showWindow();
            (void)f.navigator->push(customers ? static_cast<QWidget *>(new CustomerDetailsScreen(QStringLiteral("store-1"), party(1, 10), now))
                                              : new SupplierReportScreen(QStringLiteral("store-1"), party(1, 10), now));
            QTRY_COMPARE(bodies().size(), 1);
            QCOMPARE(fromStd(bodies().last().dump()), body);
            return;
        }
        open(customers ? static_cast<PartyListScreen *>(new CustomersListScreen(QStringLiteral("store-1")))
                       : new SuppliersListScreen(QStringLiteral("store-1")));
        QTRY_COMPARE(screen->model()->rowCount(), 1);
        QTRY_VERIFY(!screen->isLoading());
        if (action == QStringLiteral("sort")) {
            static_cast<CustomersListScreen *>(screen.data())->sortBy(PartyList::customerSorts().at(2));
            QTRY_COMPARE(bodies().size(), 2);
        } else if (action == QStringLiteral("chip")) {
            static_cast<SuppliersListScreen *>(screen.data())->tapChip(PartyList::Chip::Settled);
            QTRY_COMPARE(bodies().size(), 2);
        } else if (!action.isEmpty()) {
            screen->toggleSearch();
            QTest::keyClicks(screen->searchField(), action);
            QTRY_COMPARE(bodies().size(), 2);
        }
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(bodies().size(), action.isEmpty() ? 1 : 2);
        QCOMPARE(fromStd(bodies().last().dump()), body);
    }

    // The sort sheet lists the six orders, marks the one in force and loads page 1 for any choice.
    void sortSheetMarksAndReloads()
    {
        backend->on("POST", kPath, page(Json::array({party(1, 10)}), false, 1));
        open(new CustomersListScreen(QStringLiteral("store-1")));
        QTRY_VERIFY(!screen->isLoading());
        auto *customers = static_cast<CustomersListScreen *>(screen.data());
        auto sheet = startTask(customers->showSortOptions());
        QTRY_COMPARE(f.host->modalCount(), 1);
        const QList<QPushButton *> options = f.host->topModalContent()->findChildren<QPushButton *>(QStringLiteral("sortOption"));
        QCOMPARE(options.size(), 6);
        QCOMPARE(options.at(0)->accessibleName(), QStringLiteral("Name (A-Z), chosen"));
        QCOMPARE(options.at(2)->text(), QStringLiteral("Outstanding (High to Low)"));
        // The marked option still reloads.
        QTest::mouseClick(options.at(0), Qt::LeftButton);
        QTRY_COMPARE(bodies().size(), 2);
        QTRY_COMPARE(f.host->modalCount(), 0);
    }

    // has_next counts only when it is the boolean true; "true" as text ends the paging.
    void hasNextOnlyWhenTrue_data()
    {
        QTest::addColumn<QByteArray>("hasNext");
        QTest::addColumn<bool>("more");
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("text") << QByteArray(R"("true")") << false;
        QTest::newRow("one") << QByteArray("1") << false;
        QTest::newRow("null") << QByteArray("null") << false;
    }

    void hasNextOnlyWhenTrue()
    {
        QFETCH(QByteArray, hasNext);
        QFETCH(bool, more);
        backend->hold("POST", kPath);
        backend->on("POST", kPath, page(Json::array({party(1, 10)}), Json::parse(hasNext.toStdString()), 50));
        open(new SuppliersListScreen(QStringLiteral("store-1")));
        QTRY_COMPARE(backend->heldCount("POST", kPath), 1);
        backend->release("POST", kPath);
        QTRY_COMPARE(screen->model()->rowCount(), 1);
        QCOMPARE(screen->list()->loader()->hasNext(), more);
        // One row does not fill the view: with more, page 2 follows (and is held here, so it
        // cannot land in the next case's hold).
        QTRY_COMPARE(backend->heldCount("POST", kPath), more ? 1 : 0);
    }

    // Customers: "Showing" counts the rows held over the count read from its text; the total sums
    // every held row, signed, in green.
    void customerFiguresAcrossPages()
    {
        backend->onHandler("POST", kPath, [](const RecordedRequest &r) {
            return pagedParties(r, 3, 25, [](int id) { return id == 1 ? Json(-1200.5) : id == 2 ? Json("abc") : Json("100.00"); });
        });
        // Narrow and short, so the three pages come as the list is scrolled.
        open(new CustomersListScreen(QStringLiteral("store-1")), QSize(700, 600));
        QTRY_COMPARE(screen->model()->rowCount(), 25);
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(valueOf(screen, "showingStatValue"), QStringLiteral("25 / 75"));
        for (int pages = 2; pages <= 3; ++pages) {
            scrollToEnd();
            QTRY_COMPARE(screen->model()->rowCount(), pages * 25);
        }
        QCOMPARE(valueOf(screen, "showingStatValue"), QStringLiteral("75 / 75"));
        QCOMPARE(valueOf(screen, "countStatValue"), QStringLiteral("75"));
        // 73 rows of 100, one of -1200.5, one unreadable.
        QCOMPARE(valueOf(screen, "outstandingStatValue"), QStringLiteral("₹6,099.50"));
        const QModelIndex first = screen->model()->index(0, PartyTableModel::Outstanding);
        QCOMPARE(first.data().toString(), QStringLiteral("-₹1,200.50"));
        QCOMPARE(first.data(Qt::ForegroundRole).value<QColor>(), PartyColors::debit().color());
        QCOMPARE(screen->model()->index(1, PartyTableModel::Outstanding).data().toString(), QStringLiteral("₹0.00"));
    }

    // Suppliers: the chips choose among the loaded rows (a chosen one pushes none after it); "Total
    // Outstanding" sums every loaded record whatever the chip, "Active" counts the rows shown,
    // "Suppliers" the back-end's count.
    void supplierChipsAndTotals()
    {
        backend->onHandler("POST", kPath, [](const RecordedRequest &r) {
            return pagedParties(r, 2, 20, [](int id) { return id % 2 ? Json(1500) : id % 4 ? Json(-500) : Json(nullptr); });
        });
        open(new SuppliersListScreen(QStringLiteral("store-1")), QSize(1280, 600));
        auto *suppliers = static_cast<SuppliersListScreen *>(screen.data());
        QTRY_COMPARE(screen->list()->held(), 20);
        QTRY_VERIFY(!screen->isLoading());
        // Each page: 10 of 1500, 5 of -500, 5 without a balance.
        QCOMPARE(valueOf(screen, "outstandingStatValue"), QStringLiteral("₹12,500.00 Cr"));
        QCOMPARE(valueOf(screen, "activeStatValue"), QStringLiteral("20"));
        QPushButton *outstanding = suppliers->chipButton(PartyList::Chip::Outstanding);
        const int outstandingWidth = outstanding->width();
        const int settledX = suppliers->chipButton(PartyList::Chip::Settled)->x();
        suppliers->tapChip(PartyList::Chip::Outstanding);
        QTRY_COMPARE(bodies().size(), 2);
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(screen->model()->rowCount(), 15);
        // The chosen chip keeps its width: the chip after it stays where it was.
        QVERIFY(outstanding->isChecked());
        QVERIFY(!suppliers->chipButton(PartyList::Chip::All)->isChecked());
        QCOMPARE(outstanding->width(), outstandingWidth);
        QCOMPARE(suppliers->chipButton(PartyList::Chip::Settled)->x(), settledX);
        scrollToEnd();
        QTRY_COMPARE(screen->list()->held(), 40);
        // The total covers every loaded supplier whatever the chip; "Active" the rows shown.
        QCOMPARE(screen->model()->rowCount(), 30);
        QCOMPARE(valueOf(screen, "activeStatValue"), QStringLiteral("30"));
        QCOMPARE(valueOf(screen, "outstandingStatValue"), QStringLiteral("₹25,000.00 Cr"));
        QCOMPARE(valueOf(screen, "countStatValue"), QStringLiteral("40"));
        // Tapping the selected chip returns to "View All" and loads page 1.
        suppliers->tapChip(PartyList::Chip::Outstanding);
        QCOMPARE(screen->list()->chip(), PartyList::Chip::All);
        QTRY_COMPARE(bodies().size(), 4);
        QCOMPARE(bodies().last().value("page", 0), 1);
        // Five settled rows do not fill the view: the second page follows by itself.
        suppliers->tapChip(PartyList::Chip::Settled);
        // Its page 1 (the fifth ask), then page 2; the rows held before it are no sign.
        QTRY_COMPARE(bodies().size(), 6);
        QTRY_COMPARE(screen->list()->held(), 40);
        QCOMPARE(bodies().last().value("page", 0), 2);
        QCOMPARE(screen->model()->rowCount(), 10);
        QCOMPARE(valueOf(screen, "outstandingStatValue"), QStringLiteral("₹25,000.00 Cr"));
    }

    // A supplier's balance with its side and colour: table by side, card red unless 0.
    void supplierBalances_data()
    {
        QTest::addColumn<QByteArray>("balance");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("table");
        QTest::addColumn<QColor>("card");
        const QColor credit = PartyColors::credit().color();
        const QColor debit = PartyColors::debit().color();
        const QColor settled = PartyColors::settled().color();
        QTest::newRow("credit") << QByteArray("1500") << QStringLiteral("₹1,500.00 Cr") << credit << credit;
        QTest::newRow("debit") << QByteArray(R"("-1500.00")") << QStringLiteral("₹1,500.00 Dr") << debit << credit;
        QTest::newRow("zero") << QByteArray("0") << QStringLiteral("₹0.00") << settled << debit;
        QTest::newRow("not a number") << QByteArray(R"("n/a")") << QStringLiteral("₹0.00") << settled << debit;
    }

    void supplierBalances()
    {
        QFETCH(QByteArray, balance);
        QFETCH(QString, text);
        QFETCH(QColor, table);
        QFETCH(QColor, card);
        Json record = party(7, Json::parse(balance.toStdString()), "");
        record["gstin"] = "";
        record["supplier_gst_in"] = "27AAECM3000Q1ZP";
        record["state"] = "";
        backend->on("POST", kPath, page(Json::array({record}), false, 1));
        open(new SuppliersListScreen(QStringLiteral("store-1")));
        QTRY_COMPARE(screen->model()->rowCount(), 1);
        const QModelIndex cell = screen->model()->index(0, PartyTableModel::Outstanding);
        QCOMPARE(cell.data().toString(), text);
        QCOMPARE(cell.data(Qt::ForegroundRole).value<QColor>(), table);
        const QVariantMap gstRow = cell.data(PartyRoles::CardRows).toList().last().toMap();
        QCOMPARE(gstRow.value("right").toString(), text);
        QCOMPARE(gstRow.value("rightColor").value<QColor>(), card);
        // The GSTIN tag takes the first non-empty key; an empty name draws "S"; a city with an
        // empty state keeps its ", ".
        QCOMPARE(gstRow.value("left").toString(), QStringLiteral("27AAECM3000Q1ZP"));
        QCOMPARE(cell.data(PartyRoles::Avatar).toString(), QStringLiteral("S"));
        QCOMPARE(cell.data(PartyRoles::CardLines).toStringList(), QStringList{QStringLiteral("Pune, ")});
    }

    // The table from 768 pixels for customers and above 900 for suppliers.
    void wideFrom_data()
    {
        QTest::addColumn<bool>("customers");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("customers 767") << true << 767 << false;
        QTest::newRow("customers 768") << true << 768 << true;
        QTest::newRow("suppliers 900") << false << 900 << false;
        QTest::newRow("suppliers 901") << false << 901 << true;
    }

    void wideFrom()
    {
        QFETCH(bool, customers);
        QFETCH(int, width);
        QFETCH(bool, wide);
        backend->on("POST", kPath, page(Json::array({party(1, 10)}), false, 1));
        open(customers ? static_cast<PartyListScreen *>(new CustomersListScreen(QStringLiteral("store-1")))
                       : new SuppliersListScreen(QStringLiteral("store-1")),
             QSize(width, 700));
        QTRY_COMPARE(screen->width(), width);
        QCOMPARE(screen->views()->isWide(), wide);
        QTRY_COMPARE(screen->model()->rowCount(), 1);
    }

    // Tab leaves the table: a person moves between rows with the arrows, not between cells.
    void tabLeavesTheTable()
    {
        backend->on("POST", kPath, page(Json::array({party(1, 10), party(2, 20)}), false, 2));
        open(new CustomersListScreen(QStringLiteral("store-1")));
        QTRY_COMPARE(screen->model()->rowCount(), 2);
        QTableView *table = screen->views()->table();
        table->setFocus();
        QTRY_VERIFY(table->hasFocus());
        QTest::keyClick(table, Qt::Key_Tab);
        QTRY_VERIFY(!table->hasFocus());
    }

    // Without a store id (the route without arguments) nothing is asked and the list says so.
    void supplierListWithoutStore()
    {
        open(new SuppliersListScreen(QString()));
        QCOMPARE(screen->errorText(), QStringLiteral("Store ID is required"));
        static_cast<SuppliersListScreen *>(screen.data())->tapChip(PartyList::Chip::Settled);
        screen->findChild<QToolButton *>(QStringLiteral("refreshButton"))->click();
        auto added = startTask(static_cast<SuppliersListScreen *>(screen.data())->openNewSupplier());
        QCOMPARE(f.host->modalCount(), 0);
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(screen->errorText(), QStringLiteral("Store ID is required"));
        QCOMPARE(backend->countOf("POST", kPath), 0);
    }

    // A refused list is a failure with the back-end's words, never "No customers found".
    void refusedListIsAFailure()
    {
        backend->on("POST", kPath, FakeResponse::envelope(403, nullptr, QStringLiteral("Not your store")));
        open(new CustomersListScreen(QStringLiteral("store-1")));
        QTRY_COMPARE(screen->errorText(), QStringLiteral("Failed to fetch parties: Not your store"));
        QVERIFY(!screen->showsEmptyState());
    }

    // An answer that is not JSON is a failure too, not an empty list.
    void answerNotJsonIsAFailure()
    {
        backend->on("POST", kPath, FakeResponse::text(200, "<html>busy</html>", "text/html"));
        open(new CustomersListScreen(QStringLiteral("store-1")));
        QTRY_VERIFY(!screen->errorText().isEmpty());
        QVERIFY(!screen->showsEmptyState());
        QCOMPARE(screen->model()->rowCount(), 0);
    }

    // A count that is no whole number (the customers write theirs as text) or a body that is no map is
    // an answer the list cannot read: a failure, never zero parties.
    void unreadablePageIsAFailure_data()
    {
        QTest::addColumn<bool>("customers");
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<bool>("fails");
        const Json one = Json::array({party(1, 10)});
        QTest::newRow("customers: count as text") << true << page(one, false, "12") << false;
        QTest::newRow("customers: count in words") << true << page(one, false, "many") << true;
        QTest::newRow("suppliers: count as text") << false << page(one, false, "12") << true;
        QTest::newRow("suppliers: count a fraction") << false << page(one, false, 1.5) << true;
        QTest::newRow("body a text") << false << FakeResponse::json(200, Json{{"status", 200}, {"body", "none"}}) << true;
        QTest::newRow("no body") << true << FakeResponse::json(200, Json{{"status", 200}, {"message", "ok"}}) << true;
    }
    void unreadablePageIsAFailure()
    {
        QFETCH(bool, customers);
        QFETCH(FakeResponse, answer);
        QFETCH(bool, fails);
        backend->on("POST", kPath, answer);
        open(customers ? static_cast<PartyListScreen *>(new CustomersListScreen(QStringLiteral("store-1")))
                       : new SuppliersListScreen(QStringLiteral("store-1")));
        if (!fails) {
            QTRY_COMPARE(screen->model()->rowCount(), 1);
            QCOMPARE(screen->list()->count(), qint64(12));
            return;
        }
        QTRY_VERIFY(!screen->errorText().isEmpty());
        QVERIFY(!screen->showsEmptyState());
        QCOMPARE(screen->model()->rowCount(), 0);
    }

    // A failed further page keeps the rows, tells it in a snack bar and is asked again.
    void failedFurtherPage()
    {
        auto failing = std::make_shared<bool>(true);
        backend->onHandler("POST", kPath, [failing](const RecordedRequest &r) {
            if (r.json().value("page", 1) == 2 && *failing)
                return FakeResponse::envelope(500, nullptr, QStringLiteral("Busy"));
            return pagedParties(r, 3, 25, [](int) { return Json(10); });
        });
        open(new CustomersListScreen(QStringLiteral("store-1")), QSize(1280, 600));
        QTRY_COMPARE(screen->model()->rowCount(), 25);
        QTRY_VERIFY(!screen->isLoading());
        scrollToEnd();
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Failed to fetch parties: Busy"));
        QCOMPARE(screen->model()->rowCount(), 25);
        *failing = false;
        screen->views()->currentView()->verticalScrollBar()->setValue(0);
        scrollToEnd();
        QTRY_COMPARE(screen->model()->rowCount(), 50);
        QCOMPARE(bodies().last().value("page", 0), 2);
    }

    // A further page carries its first page's query, and one that lands after a new first page
    // is dropped.
    void furtherPageKeepsItsQueryAndIsDroppedAfterANewList()
    {
        backend->onHandler("POST", kPath, [](const RecordedRequest &r) {
            return pagedParties(r, 3, 25, [](int) { return Json(10); });
        });
        open(new CustomersListScreen(QStringLiteral("store-1")), QSize(1280, 600));
        screen->toggleSearch();
        QTest::keyClicks(screen->searchField(), QStringLiteral("ram"));
        QTRY_COMPARE(bodies().size(), 2);
        QTRY_VERIFY(!screen->isLoading());
        QTRY_COMPARE(screen->model()->rowCount(), 25);
        backend->hold("POST", kPath);
        // Typed but not yet asked: the further page still asks "ram".
        screen->setSearchDelay(std::chrono::hours(1));
        QTest::keyClicks(screen->searchField(), QStringLiteral("a"));
        scrollToEnd();
        QTRY_COMPARE(backend->heldCount("POST", kPath), 1);
        QCOMPARE(bodies().last().value("search", std::string()), std::string("ram"));
        QCOMPARE(bodies().last().value("page", 0), 2);
        // Hiding the search empties it and asks page 1 at once; the old further page is dropped.
        screen->toggleSearch();
        QTRY_COMPARE(backend->heldCount("POST", kPath), 2);
        QVERIFY(!bodies().last().contains("search"));
        backend->release("POST", kPath, FakeBackend::Which::Newest);
        QTRY_VERIFY(!screen->isLoading());
        AnswersTaken taken(kPath);
        backend->release("POST", kPath);
        QTRY_COMPARE(taken.count(), 1);
        QCOMPARE(screen->model()->rowCount(), 25);
        QCOMPARE(screen->searchField()->text(), QString());
    }

    // The rows on show own their query: a search or sort whose reload fails leaves the old rows under the
    // failure with Retry, and scrolling to their end asks their next page with their own query, never the
    // failed one. Retry asks the new query again; its rows replace the old ones and page on under it.
    void failedNewQueryKeepsTheRowsAndTheirQuery_data()
    {
        QTest::addColumn<bool>("customers");
        QTest::addColumn<QString>("change");
        QTest::newRow("customers, search") << true << QStringLiteral("search");
        QTest::newRow("customers, sort") << true << QStringLiteral("sort");
        QTest::newRow("suppliers, search") << false << QStringLiteral("search");
    }
    void failedNewQueryKeepsTheRowsAndTheirQuery()
    {
        QFETCH(bool, customers);
        QFETCH(QString, change);
        auto refuse = std::make_shared<bool>(false);
        backend->onHandler("POST", kPath, [refuse](const RecordedRequest &r) {
            if (*refuse)
                return FakeResponse::json(500, Json{{"status", 500}, {"message", "Server down"}});
            return pagedParties(r, 3, 25, [](int) { return Json(10); });
        });
        open(customers ? static_cast<PartyListScreen *>(new CustomersListScreen(QStringLiteral("store-1")))
                       : new SuppliersListScreen(QStringLiteral("store-1")),
             QSize(1280, 600));
        QTRY_COMPARE(screen->model()->rowCount(), 25);
        QTRY_VERIFY(!screen->isLoading());
        const Json old = bodies().first();
        const auto queryOf = [](Json body) {
            body.erase("page");
            return body;
        };

        *refuse = true;
        if (change == QStringLiteral("sort")) {
            static_cast<CustomersListScreen *>(screen.data())->sortBy(PartyList::customerSorts().at(2));
        } else {
            screen->toggleSearch();
            QTest::keyClicks(screen->searchField(), QStringLiteral("ram"));
        }
        QTRY_COMPARE(bodies().size(), 2);
        QTRY_VERIFY(screen->loadState()->isStale());
        const Json asked = bodies().last();
        QVERIFY(queryOf(asked) != queryOf(old));
        QCOMPARE(screen->model()->rowCount(), 25);
        QVERIFY(visibleChild<QWidget>(screen, QStringLiteral("errorStrip")));

        *refuse = false;
        scrollToEnd();
        QTRY_COMPARE(bodies().size(), 3);
        QCOMPARE(bodies().last().value("page", 0), 2);
        QCOMPARE(queryOf(bodies().last()), queryOf(old));
        QTRY_COMPARE(screen->model()->rowCount(), 50);

        clickWhenPlaced(visibleChild<QPushButton>(screen, QStringLiteral("retryButton")));
        QTRY_COMPARE(bodies().size(), 4);
        QCOMPARE(bodies().last(), asked);
        QTRY_VERIFY(!screen->isLoading());
        QTRY_COMPARE(screen->model()->rowCount(), 25);
        QVERIFY(!screen->loadState()->hasFailed());
        scrollToEnd();
        QTRY_COMPARE(bodies().size(), 5);
        QCOMPARE(bodies().last().value("page", 0), 2);
        QCOMPARE(queryOf(bodies().last()), queryOf(asked));
    }

    // "NEW" reloads page 1 only when the form closes with true.
    void newSupplierReloadsOnlyWhenAdded()
    {
        backend->on("POST", kPath, page(Json::array({party(1, 10)}), false, 1));
        backend->on("POST", QStringLiteral("/store-registration-by-store/"),
                    FakeResponse::json(201, Json{{"status", 201}, {"message", "Store registered"}}));
        open(new SuppliersListScreen(QStringLiteral("store-1")));
        QTRY_VERIFY(!screen->isLoading());
        auto *suppliers = static_cast<SuppliersListScreen *>(screen.data());
        auto cancelled = startTask(suppliers->openNewSupplier());
        QTRY_COMPARE(f.host->modalCount(), 1);
        f.host->closeTop();
        QTRY_VERIFY(cancelled->finished);
        QCOMPARE(bodies().size(), 1);

        auto added = startTask(suppliers->openNewSupplier());
        QTRY_COMPARE(f.host->modalCount(), 1);
        auto *sheet = f.host->topModalContent()->findChild<CreateSupplierBottomSheet *>();
        if (!sheet)
            sheet = qobject_cast<CreateSupplierBottomSheet *>(f.host->topModalContent());
        QVERIFY(sheet);
        NewSupplierForm *form = sheet->form();
        form->setText(NewSupplierForm::Name, QStringLiteral("Fresh Farms"));
        form->setText(NewSupplierForm::City, QStringLiteral("Pune"));
        form->setText(NewSupplierForm::State, QStringLiteral("Maharashtra"));
        form->setText(NewSupplierForm::Pincode, QStringLiteral("411001"));
        sheet->saveButton()->click();
        QTRY_VERIFY(added->finished);
        QTRY_COMPARE(bodies().size(), 2);
        QCOMPARE(bodies().last().value("page", 0), 1);
        QCOMPARE(snackText(f.host), QStringLiteral("Supplier Added Successfully"));
    }

    // A tapped row opens its report with the record the list holds.
    void rowOpensItsReport()
    {
        backend->on("POST", kPath, page(Json::array({party(41, 10, "Asha")}), false, 1));
        open(new SuppliersListScreen(QStringLiteral("store-1")));
        QTRY_COMPARE(screen->model()->rowCount(), 1);
        screen->openRow(0);
        auto *report = qobject_cast<SupplierReportScreen *>(f.navigator->currentPage());
        QVERIFY(report);
        QCOMPARE(report->report().partyId(), QStringLiteral("41"));
        QCOMPARE(report->report().title(), QStringLiteral("Asha"));
        QTRY_VERIFY(!report->isLoading());
    }
};

DORMEK_TEST_MAIN(TestPartyLists)
} // namespace test_party_lists

#include "test_party_lists.moc"
