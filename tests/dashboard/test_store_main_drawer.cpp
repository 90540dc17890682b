/*
 * Exercises the store menu inside a real window with a navigator and a fake backend. Before each
 * test a placeholder page is pushed and the menu is opened over it; rows are then clicked or
 * reached by keyboard, and the outcome is read from the page on top, the arguments it received,
 * the navigator's depth, the snack bar and the stored preferences and secrets. Where timing
 * matters, an answer or a write is held back, the menu is used meanwhile, and only then is the
 * work let go. Closing is immediate but deletion comes later, so tests that outlive the menu watch
 * it through a QPointer.
 */
#include "core/api_service.h"
#include "core/preferences.h"
#include "core/secure_storage.h"
#include "core/session_sign_out.h"
#include "core/write_once.h"
#include "dashboard/store_main_drawer.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_gate.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/navigation/app_bar.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/navigation/return_presses_buttons.h"
#include "ui/navigation/screen_registry.h"
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

namespace test_store_main_drawer {

namespace {
// The parse result is taken without a check, so the literals passed in have to be valid JSON.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

// The menu's rows in the order they stand, groups' entries included.
void collectRows(QLayout *layout, QStringList &rows)
{
    // QWidget::layout() and QLayoutItem::layout() return null where there is no layout, for
    // example for a plain label or a spacer. This ends the recursion for them.
    if (!layout)
        return;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QWidget *widget = item->widget()) {
            // A widget without the property gives an invalid QVariant and adds no row, but the
            // search still goes down into its layout.
            const QVariant row = widget->property("menuRow");
            if (row.isValid())
                rows << row.toString();
            // The contents of a scroll area belong to its inner widget and are not part of the
            // area's own layout, so they have to be visited separately.
            if (auto *scroll = qobject_cast<QScrollArea *>(widget))
                collectRows(scroll->widget()->layout(), rows);
            collectRows(widget->layout(), rows);
        } else {
            collectRows(item->layout(), rows);
        }
    }
}

// The text alone is not enough: "Reports" is both a group and an entry inside Accounting. The
// "small" property separates them, and a button without it counts as not being in a group. Returns
// null when nothing matches, which clickRow catches.
QPushButton *row(StoreMainDrawer *drawer, const QString &text, bool inGroup = false)
{
    for (auto *button : drawer->findChildren<QPushButton *>()) {
        if (button->property("menuRow").toString() == text && button->property("small").toBool() == inGroup)
            return button;
    }
    return nullptr;
}

// Clicks a row where a person would: scrolled into view first.
void clickRow(StoreMainDrawer *drawer, QWidget *rowWidget)
{
    // A failing QVERIFY returns from this helper only. The failure is recorded, but the calling
    // test goes on with its next statement.
    QVERIFY(rowWidget);
    // Let an expanded group lay itself out before scrolling to the row.
    QCoreApplication::processEvents();
    // The event loop runs once more after scrolling, so that the row is at its new place when the
    // click is sent to its centre.
    drawer->findChild<QScrollArea *>(QStringLiteral("drawerList"))->ensureWidgetVisible(rowWidget);
    QCoreApplication::processEvents();
    QTest::mouseClick(rowWidget, Qt::LeftButton);
}

} // namespace

// QObject has to stand first among the bases, because moc requires it of a class with several.
// QTest calls init and cleanup around each test and also around each data row, so every row starts
// with a fresh window and page.
class TestStoreMainDrawer : public QObject, private ScreenFixture
{
    Q_OBJECT
    FakeBackend *backend = nullptr;
    // The page under the menu, pushed anew by init. When it is the current page and the depth is
    // 1, nothing has been opened over it.
    QWidget *page = nullptr;

    // Opens the menu over page for store "st-1", named "Demo Cafe"; tests look for these two
    // values in the arguments of the page that opens. Leaving out the handler stands for a menu
    // with no dashboard behind it.
    StoreMainDrawer *openMenu(StoreMainDrawer::NavigateHandler onNavigate = {})
    {
        return StoreMainDrawer::open(page, QStringLiteral("st-1"), QStringLiteral("Demo Cafe"), std::move(onNavigate));
    }

    // Null if the current page is of another type. The page under the menu is a PlaceholderScreen
    // as well, so a result that is not null does not prove that something was pushed; the depth or
    // the screen name does.
    PlaceholderScreen *top() const { return qobject_cast<PlaceholderScreen *>(navigator->currentPage()); }

    // A pushed page is left with the mouse alone: its back arrow returns to the page under the menu.
    void leaveByBackArrow()
    {
        // Comparing with page rules out the case in which nothing was pushed and there is no way
        // back to test.
        QVERIFY(top() && top() != page);
        auto *back = top()->appBar()->findChild<QToolButton *>(QStringLiteral("backButton"));
        QVERIFY(back && back->isVisible());
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(navigator->depth(), 1);
        QCOMPARE(navigator->currentPage(), page);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // As the application does: Return presses the focused row.
        installReturnPressesButtons(qApp);
        // One backend serves the whole class. Answers and holds set by a test would reach the next
        // one, so init resets it each time.
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }

    void init()
    {
        // The reset comes before the window and page are made, so they start from clean stored
        // state and not from what the previous test wrote.
        resetForNextTest(*backend);
        openWindow(QSize(1000, 800));
        page = new PlaceholderScreen(QStringLiteral("PurchaseScreen"), QStringLiteral("Purchases"), {});
        (void)navigator->push(page);
        showWindow();
    }

    void cleanup() { closeWindow(); }

    void entriesInOrder()
    {
        auto *drawer = openMenu();
        QStringList rows;
        // Collapsed entries are hidden but remain in their layouts, so the whole list can be read
        // before a group is opened.
        collectRows(drawer->layout(), rows);
        const QStringList expected{
            "Switch Store", "DASHBOARD", "Overview", "Sales Panel (POS)", "INVENTORY & SALES", "Products", "Orders",
            "Coupons", "Inventory", "ADMINISTRATION", "Accounting PRO", "Table Management", "Accounting", "Purchases",
            "Sales", "Payments", "Receipts", "Suppliers", "Customers", "Ledger", "Invoices", "Reports",
            "Financial Years", "GST Rates", "Reports", "GST Report", "Day Book", "---", "My Store QR",
            "Staff Management", "Settings", "Logout"};
        // "Reports" is expected twice: first as an entry of Accounting, between "Invoices" and
        // "Financial Years", then as the group that holds "GST Report" and "Day Book".
        QCOMPARE(rows, expected);
        QVERIFY(row(drawer, "Switch Store")->property("destructive").toBool());
        QVERIFY(row(drawer, "Logout")->property("destructive").toBool());
        QVERIFY(!row(drawer, "Products")->property("destructive").toBool());
        // Groups start collapsed and open on a click.
        QVERIFY(!row(drawer, "Purchases", true)->isVisible());
        clickRow(drawer, row(drawer, "Accounting"));
        QVERIFY(row(drawer, "Purchases", true)->isVisible());
        // Opening Accounting must leave the other group collapsed.
        QVERIFY(!row(drawer, "Day Book", true)->isVisible());
        // The frame: title, store name, footer; 85% of the window, at most 340.
        QCOMPARE(drawer->findChild<QLabel *>(QStringLiteral("drawerTitle"))->text(), QStringLiteral("Menu"));
        QCOMPARE(drawer->findChild<QLabel *>(QStringLiteral("drawerStoreName"))->accessibleName(),
                 QStringLiteral("Demo Cafe"));
        QCOMPARE(drawer->findChild<QLabel *>(QStringLiteral("drawerFooter"))->text(), QStringLiteral("Dormek Retail POS"));
        // The window is 1000 wide and 85% of that is 850, so the cap of 340 applies. For 300 the
        // share is 255, which is below the cap and is used as it is.
        QCOMPARE(drawer->width(), 340);
        QCOMPARE(StoreMainDrawer::widthFor(300), 255);
    }

    void plainEntriesPushTheirScreen_data()
    {
        // "group" names the group to open first and is empty for an entry that stands outside the
        // groups. "passesStoreName" is true only for My Store QR; the other pages must receive no
        // store name, not even an empty one.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("passesStoreName");
        QTest::newRow("Products") << "Products" << "" << "ProductsScreen" << false;
        QTest::newRow("Coupons") << "Coupons" << "" << "CouponsScreen" << false;
        QTest::newRow("Inventory") << "Inventory" << "" << "InventoryScreen" << false;
        QTest::newRow("Table Management") << "Table Management" << "" << "TableManagementScreen" << false;
        QTest::newRow("Sales") << "Sales" << "Accounting" << "SalesScreen" << false;
        QTest::newRow("Payments") << "Payments" << "Accounting" << "PaymentScreen" << false;
        QTest::newRow("Suppliers") << "Suppliers" << "Accounting" << "SuppliersListScreen" << false;
        QTest::newRow("Customers") << "Customers" << "Accounting" << "CustomersListScreen" << false;
        QTest::newRow("Ledger") << "Ledger" << "Accounting" << "GstLedgerScreen" << false;
        QTest::newRow("Financial Years") << "Financial Years" << "Accounting" << "FinancialYearsScreen" << false;
        QTest::newRow("GST Rates") << "GST Rates" << "Accounting" << "GstRatesScreen" << false;
        QTest::newRow("GST Report") << "GST Report" << "Reports" << "GstReportsScreen" << false;
        QTest::newRow("Day Book") << "Day Book" << "Reports" << "DayBookScreen" << false;
        QTest::newRow("My Store QR") << "My Store QR" << "" << "MyStoreQrScreen" << true;
        QTest::newRow("Staff Management") << "Staff Management" << "" << "StaffManagementScreen" << false;
        QTest::newRow("Settings") << "Settings" << "" << "SettingsScreen" << false;
    }

    void plainEntriesPushTheirScreen()
    {
        QFETCH(QString, text);
        QFETCH(QString, group);
        QFETCH(QString, screen);
        QFETCH(bool, passesStoreName);
        QStringList asked;
        // The handler would accept any tab. If a plain entry consulted it, the id would appear in
        // asked and the entry could count as dealt with, so an empty list proves that these
        // entries bypass the dashboard.
        auto *drawer = openMenu([&asked](const QString &id) {
            asked << id;
            return true;
        });
        QPointer<StoreMainDrawer> guard(drawer);
        if (!group.isEmpty())
            clickRow(drawer, row(drawer, group));
        // The same condition that opened the group also selects the entry inside it rather than a
        // group of the same name.
        clickRow(drawer, row(drawer, text, !group.isEmpty()));
        QVERIFY(drawer->isClosed());
        QVERIFY(asked.isEmpty());
        QVERIFY(top());
        QCOMPARE(top()->screenName(), screen);
        // value_or turns a missing id into "unset", so the comparison fails with a readable text
        // instead of reading an empty optional.
        QCOMPARE(top()->args().storeId.value_or("unset"), QStringLiteral("st-1"));
        QCOMPARE(top()->args().storeName.has_value(), passesStoreName);
        if (passesStoreName)
            QCOMPARE(*top()->args().storeName, QStringLiteral("Demo Cafe"));
        QCOMPARE(navigator->depth(), 2);
        // The menu is closed at once but deleted later by the event loop, so its end is waited for
        // before the back arrow is used.
        QTRY_VERIFY(!guard);
        leaveByBackArrow();
    }

    // By keyboard alone: Return opens a group, Tab walks into its entries, Return opens one.
    void keyboardReachesAGroupsEntry()
    {
        auto *drawer = openMenu();
        QPointer<StoreMainDrawer> guard(drawer);
        QWidget *accounting = row(drawer, "Accounting");
        accounting->setFocus();
        // Focus changes arrive through the event loop, so each step waits for the focus before
        // sending the next key.
        QTRY_VERIFY(accounting->hasFocus());
        QTest::keyClick(accounting, Qt::Key_Return);
        QTRY_VERIFY(row(drawer, "Purchases", true)->isVisible());
        QTest::keyClick(accounting, Qt::Key_Tab);
        QTRY_VERIFY(row(drawer, "Purchases", true)->hasFocus());
        // From Purchases, five tabs pass Sales, Payments, Receipts and Suppliers and stop at
        // Customers. The focused widget is looked up each time because every key moves the focus
        // on.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *customers = row(drawer, "Customers", true);
        QTRY_VERIFY(customers->hasFocus());
        QTest::keyClick(customers, Qt::Key_Return);
        QTRY_VERIFY(top());
        QCOMPARE(top()->screenName(), QStringLiteral("CustomersListScreen"));
        QTRY_VERIFY(!guard);
        leaveByBackArrow();
    }

    void overviewGetsTheOwnerName_data()
    {
        // QVariant columns can tell a name that was never stored, given as an invalid variant,
        // from one that is stored but blank.
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("last");
        QTest::addColumn<QString>("owner");
        QTest::newRow("both") << QVariant("Asha") << QVariant("Rao") << "Asha Rao";
        // The spaces around the first name must go, and with no last name there must be no space
        // left behind: the result is "Asha".
        QTest::newRow("blanks around first, no last") << QVariant("  Asha  ") << QVariant() << "Asha";
        QTest::newRow("neither") << QVariant() << QVariant() << "Store Owner";
        QTest::newRow("last only") << QVariant() << QVariant("Rao") << "Rao";
    }

    void overviewGetsTheOwnerName()
    {
        QFETCH(QVariant, first);
        QFETCH(QVariant, last);
        QFETCH(QString, owner);
        // An invalid variant leaves the key unwritten. The names are stored before the menu is
        // opened because its owner name is checked straight afterwards.
        if (first.isValid())
            Preferences::setString(QStringLiteral("first_name"), first.toString());
        if (last.isValid())
            Preferences::setString(QStringLiteral("last_name"), last.toString());
        auto *drawer = openMenu();
        QCOMPARE(drawer->ownerName().value_or("unset"), owner);
        QCOMPARE(drawer->findChild<QLabel *>(QStringLiteral("drawerOwnerName"))->text(), owner);
        clickRow(drawer, row(drawer, "Overview"));
        QCOMPARE(top()->screenName(), QStringLiteral("OverviewScreen"));
        QCOMPARE(top()->args().ownerName.value_or("unset"), owner);
        QCOMPARE(top()->args().storeId.value_or("unset"), QStringLiteral("st-1"));
        leaveByBackArrow();
    }

    void tabEntries_data()
    {
        // "tabId" is what the handler must be asked for, and "screen" is the page that must open
        // if the handler refuses or there is none.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("inGroup");
        QTest::addColumn<QString>("tabId");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("passesStoreName");
        QTest::newRow("POS") << "Sales Panel (POS)" << false << "pos" << "StoreOwnerPOSScreen" << true;
        QTest::newRow("Orders") << "Orders" << false << "orders" << "OrdersListScreen" << false;
        QTest::newRow("Purchases") << "Purchases" << true << "purchases" << "PurchaseScreen" << true;
        QTest::newRow("Receipts") << "Receipts" << true << "receipts" << "ReceiptsScreen" << true;
    }

    void tabEntries()
    {
        QFETCH(QString, text);
        QFETCH(bool, inGroup);
        QFETCH(QString, tabId);
        QFETCH(QString, screen);
        QFETCH(bool, passesStoreName);
        // Each newly opened menu starts with its groups collapsed, so the group has to be opened
        // again for every one of the three rounds.
        auto click = [&](StoreMainDrawer *drawer) {
            if (inGroup)
                clickRow(drawer, row(drawer, "Accounting"));
            clickRow(drawer, row(drawer, text, inGroup));
        };

        // The dashboard accepts: it switched tabs, nothing is pushed.
        QStringList asked;
        auto *drawer = openMenu([&asked](const QString &id) {
            asked << id;
            return true;
        });
        click(drawer);
        // Exactly one question with exactly this id; asking twice would switch the tab twice.
        QCOMPARE(asked, QStringList{tabId});
        QVERIFY(drawer->isClosed());
        QCOMPARE(navigator->depth(), 1);

        // The dashboard has no such tab: a new page.
        drawer = openMenu([](const QString &) { return false; });
        click(drawer);
        QCOMPARE(navigator->depth(), 2);
        QCOMPARE(top()->screenName(), screen);
        QCOMPARE(top()->args().storeId.value_or("unset"), QStringLiteral("st-1"));
        QCOMPARE(top()->args().storeName.has_value(), passesStoreName);
        // A page opened this way gets no handler for opening the menu. The way out is its back
        // arrow, which is used next.
        QVERIFY(!top()->args().onOpenDrawer);
        leaveByBackArrow();

        // No dashboard behind the menu: a new page.
        drawer = openMenu();
        // Without a handler the result must match that of a refusal, so a menu opened away from
        // the dashboard still leads somewhere.
        click(drawer);
        QCOMPARE(navigator->depth(), 2);
        QCOMPARE(top()->screenName(), screen);
    }

    void accountingProLoadsFinancialYearsOnce()
    {
        backend->on("POST", "/financial-years/",
                    FakeResponse::envelope(200, J(R"([{"id": 3, "label": "2025-26"}, {"id": 2, "label": "2024-25"}])")));
        // Holding the answer keeps the request open, so the second click below surely falls into
        // the time when the first is still running.
        backend->hold("POST", "/financial-years/");
        awaitTask(SecureStorage::write(QStringLiteral("access_token"), QStringLiteral("tok-1")));
        // The menu deletes itself once it has closed.
        QPointer<StoreMainDrawer> drawer = openMenu();
        auto *card = drawer->findChild<QPushButton *>(QStringLiteral("accountingProCard"));
        clickRow(drawer, card);
        QVERIFY(drawer->isOpeningAccounting());
        // While the request runs, the menu's stacked widget shows its second page, index 1.
        QCOMPARE(drawer->findChild<QStackedWidget *>()->currentIndex(), 1);
        // This second click must not send another request. The total is checked after the release,
        // when a second one would have been counted too.
        clickRow(drawer, card);
        QTRY_COMPARE(backend->heldCount("POST", "/financial-years/"), 1);
        backend->releaseAll("POST", "/financial-years/");
        QTRY_VERIFY(top() && top()->screenName() == "AccountingProScreen");
        QCOMPARE(backend->countOf("POST", "/financial-years/"), 1);
        QCOMPARE(navigator->depth(), 2);
        const RecordedRequest request = backend->requestsTo("POST", "/financial-years/").first();
        QCOMPARE(request.json(), J(R"({"store_id": "st-1"})"));
        QCOMPARE(request.header("authorization"), QByteArray("Bearer tok-1"));
        QCOMPARE(top()->args().storeId.value_or("unset"), QStringLiteral("st-1"));
        // The list must arrive as the backend gave it, in the same order, so that the page opened
        // has the years without asking again.
        QCOMPARE(top()->args().financialYears.value_or(Json()),
                 J(R"([{"id": 3, "label": "2025-26"}, {"id": 2, "label": "2024-25"}])"));
        // Deletion may or may not have happened by now. Both are fine, and the null test keeps a
        // deleted menu from being touched.
        QVERIFY(!drawer || drawer->isClosed());
        leaveByBackArrow();
    }

    void accountingProWithoutYears_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        // A refusal, or an answer that cannot be read, hands no years on: the accounting home opens,
        // asks for itself and says its failure there, once (no snack bar over the menu's move).
        QTest::newRow("refused envelope") << FakeResponse::envelope(404, J("[]"), "none");
        QTest::newRow("refused, no message") << FakeResponse::envelope(403, J("[]"));
        QTest::newRow("no status") << FakeResponse::json(200, J(R"({"response": [{"id": 1}]})"));
        QTest::newRow("no response") << FakeResponse::json(200, J(R"({"status": 200})"));
        QTest::newRow("server error") << FakeResponse::json(500, J("{}"));
        // The envelope itself is in order here; only its content is an object where a list is
        // expected.
        QTest::newRow("not a list") << FakeResponse::envelope(200, J(R"({"id": 1})"));
    }

    void accountingProWithoutYears()
    {
        QFETCH(FakeResponse, answer);
        backend->on("POST", "/financial-years/", answer);
        auto *drawer = openMenu();
        clickRow(drawer, drawer->findChild<QPushButton *>(QStringLiteral("accountingProCard")));
        QTRY_VERIFY(top() && top()->screenName() == "AccountingProScreen");
        // An empty list is required, not a missing one: a missing value would become a null Json
        // through value_or and would not equal the empty array.
        QCOMPARE(top()->args().financialYears.value_or(Json()), Json::array());
        QCOMPARE(snackText(host), QString());
    }

    void reportsAndInvoicesKeepTheMenuOpen()
    {
        auto *drawer = openMenu();
        clickRow(drawer, row(drawer, "Accounting"));
        clickRow(drawer, row(drawer, "Invoices", true));
        QVERIFY(!drawer->isClosed());
        // Invoices neither closes the menu nor says anything. Checking before the next click
        // matters, because Reports does put up a snack bar.
        QVERIFY(!host->currentSnackBar());
        clickRow(drawer, row(drawer, "Reports", true));
        QVERIFY(!drawer->isClosed());
        QTRY_COMPARE(snackText(host), QStringLiteral("Coming Soon"));
        // The group "Reports" only expands.
        clickRow(drawer, row(drawer, "Reports", false));
        QVERIFY(!drawer->isClosed());
        QVERIFY(row(drawer, "Day Book", true)->isVisible());
        // After four clicks the depth is still 1, so none of them pushed a page.
        QCOMPARE(navigator->depth(), 1);
    }

    void switchStoreForgetsOnlyTheStore()
    {
        Preferences::setString(QStringLiteral("selected_store_id"), QStringLiteral("st-1"));
        Preferences::setString(QStringLiteral("selected_store_name"), QStringLiteral("Demo Cafe"));
        Preferences::setString(QStringLiteral("first_name"), QStringLiteral("Asha"));
        awaitTask(SecureStorage::write(QStringLiteral("access_token"), QStringLiteral("kept")));
        auto *drawer = openMenu();
        clickRow(drawer, row(drawer, "Switch Store"));
        QTRY_VERIFY(top() && top()->screenName() == "StoreSelectionScreen");
        // The depth is 1 although the page has changed: the store selection takes the place of the
        // whole stack, and there is no way back into the store that was left.
        QCOMPARE(navigator->depth(), 1);
        QVERIFY(!Preferences::contains(QStringLiteral("selected_store_id")));
        QVERIFY(!Preferences::contains(QStringLiteral("selected_store_name")));
        QCOMPARE(Preferences::getString(QStringLiteral("first_name")), QStringLiteral("Asha"));
        // The outer value is the result of the awaited task; the optional inside it says whether
        // the key is stored at all.
        QCOMPARE(awaitTask(SecureStorage::read(QStringLiteral("access_token"))).value.value(),
                 std::optional<QString>(QStringLiteral("kept")));
    }

    void logoutRemovesTheSession()
    {
        for (const QString &key : SessionSignOut::secureKeys())
            awaitTask(SecureStorage::write(key, QStringLiteral("secret")));
        Preferences::setString(QStringLiteral("selected_store_id"), QStringLiteral("st-1"));
        // This preference has nothing to do with the chosen store. It is set so that the check for
        // no keys at all shows that logging out clears more than switching stores does.
        Preferences::setBool(QStringLiteral("pos_text_only_mode"), true);
        auto *drawer = openMenu();
        clickRow(drawer, row(drawer, "Logout"));
        QTRY_VERIFY(top() && top()->screenName() == "StoreSelectionScreen");
        QCOMPARE(navigator->depth(), 1);
        QVERIFY(Preferences::keys().isEmpty());
        // The names are spelled out as C strings, which also lets QVERIFY2 print the key that was
        // left behind.
        for (const char *key : {"access_token", "csrf_token", "refresh_token", "refresh_token_cookie",
                                "csrf_token_cookie"})
            QVERIFY2(!awaitTask(SecureStorage::read(QString::fromLatin1(key))).value.value().has_value(), key);
    }

    // While a write of the frame runs the frame cannot be left: nothing is forgotten or signed out
    // meanwhile, the owner is told to wait; once it is answered the entry leaves as ever.
    void leavingWaitsForAWriteOfTheFrame_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("Switch Store") << "Switch Store";
        QTest::newRow("Logout") << "Logout";
    }

    void leavingWaitsForAWriteOfTheFrame()
    {
        QFETCH(QString, entry);
        awaitTask(SecureStorage::write(QStringLiteral("access_token"), QStringLiteral("secret")));
        Preferences::setString(QStringLiteral("selected_store_id"), QStringLiteral("st-1"));
        auto *write = new WriteOnce(QStringLiteral("sale"), page);
        TestGate gate;
        // The lambda is kept in a local variable because a coroutine reaches its captures through
        // the lambda object. That object and the gate must both outlive the suspended write.
        auto send = [&gate]() -> QCoro::Task<std::optional<QString>> {
            co_await gate.wait();
            co_return std::nullopt;
        };
        const auto running = startTask(write->run<std::optional<QString>>(send));
        // The write has already started by the time startTask returns and now waits at the gate,
        // so the menu is opened while the frame is busy.
        QVERIFY(write->isBusy());
        auto *drawer = openMenu();
        clickRow(drawer, row(drawer, entry));
        QTRY_COMPARE(snackText(host), waitForWriteText());
        // A snack bar alone does not prove that the entry stopped. The extra 50 ms give a late
        // page change or a late deletion time to show before the state is compared.
        spinEventLoop(50);
        QCOMPARE(navigator->currentPage(), page);
        QCOMPARE(Preferences::getString(QStringLiteral("selected_store_id")), QStringLiteral("st-1"));
        QCOMPARE(awaitTask(SecureStorage::read(QStringLiteral("access_token"))).value.value(),
                 std::optional<QString>(QStringLiteral("secret")));

        // Only after the write has been answered and its task has finished may the same entry
        // succeed; clicking earlier could meet the busy state again.
        gate.release();
        QTRY_VERIFY(running->finished);
        if (drawer->isClosed())
            drawer = openMenu();
        clickRow(drawer, row(drawer, entry));
        QTRY_VERIFY(top() && top()->screenName() == "StoreSelectionScreen");
        QVERIFY(!Preferences::contains(QStringLiteral("selected_store_id")));
        // The expected value depends on the entry: true for Switch Store, which keeps the token,
        // and false for Logout, which removes it.
        QCOMPARE(awaitTask(SecureStorage::read(QStringLiteral("access_token"))).value.value().has_value(),
                 entry == QStringLiteral("Switch Store"));
    }

    void logoutFinishesWhenTheMenuClosesMeanwhile()
    {
        // A slow key store: the menu is closed before the sign-out has finished.
        awaitTask(SecureStorage::write(QStringLiteral("access_token"), QStringLiteral("secret")));
        // With 50 ms for the store to answer, the closeMenu call right after the click comes while
        // the sign-out is still under way. The sign-out must therefore not depend on the menu
        // staying open.
        SecureStorage::setMemoryDelayForTests(std::chrono::milliseconds(50));
        QPointer<StoreMainDrawer> drawer = openMenu();
        clickRow(drawer, row(drawer, "Logout"));
        drawer->closeMenu();
        QTRY_VERIFY(top() && top()->screenName() == "StoreSelectionScreen");
        // The delay is a setting of the store and not of this test's objects, so it is put back
        // before the read below and the tests that follow.
        SecureStorage::setMemoryDelayForTests(std::chrono::milliseconds(0));
        QCOMPARE(navigator->depth(), 1);
        QVERIFY(!awaitTask(SecureStorage::read(QStringLiteral("access_token"))).value.value().has_value());
    }

    void signOutDropsARefreshUnderWay()
    {
        // A refresh that answers after the sign-out must not store its token.
        awaitTask(SecureStorage::write(QStringLiteral("refresh_token"), QStringLiteral("old-refresh")));
        // The answer carries two new tokens, so both keys have to be checked at the end.
        backend->on("POST", "/auth/refresh/", FakeResponse::json(200, J(R"({"access": "new-access", "refresh_token": "new-refresh"})")));
        backend->hold("POST", "/auth/refresh/");
        // The lambda captures nothing and receives the outcome as a parameter, which a coroutine
        // copies into its own frame. The outcome it points to must live until finished is set.
        auto refresh = [](Outcome<bool> *out) -> QCoro::Task<> {
            // An exception is stored instead of escaping, so finished is set in either case and
            // the wait below does not run into its timeout.
            try {
                out->value = co_await ApiService::refreshTokens();
            } catch (...) {
                out->error = std::current_exception();
            }
            out->finished = true;
        };
        Outcome<bool> outcome;
        spawn(refresh(&outcome));
        // The request must have reached the backend before the sign-out begins; otherwise the test
        // would not cover a refresh that is already on its way.
        QTRY_COMPARE(backend->heldCount("POST", "/auth/refresh/"), 1);
        awaitTask(SessionSignOut::signOut());
        // Released only after the sign-out has completed, so the new tokens arrive last. The call
        // returning true confirms that the request was still held.
        QVERIFY(backend->release("POST", "/auth/refresh/"));
        QTRY_VERIFY(outcome.finished);
        // Neither key may hold anything: "new-access" and "new-refresh" must not have been stored,
        // and "old-refresh" must be gone.
        QVERIFY(!awaitTask(SecureStorage::read(QStringLiteral("access_token"))).value.value().has_value());
        QVERIFY(!awaitTask(SecureStorage::read(QStringLiteral("refresh_token"))).value.value().has_value());
    }

    void clickBesideTheMenuClosesIt()
    {
        auto *drawer = openMenu();
        QPointer<StoreMainDrawer> guard(drawer);
        // The menu's parent is the layer around it. The click goes to that layer, ten pixels from
        // its right edge, so it meets the space beside the menu and not a row.
        QWidget *scrim = drawer->parentWidget();
        QTest::mouseClick(scrim, Qt::LeftButton, {}, QPoint(scrim->width() - 10, 100));
        QVERIFY(drawer->isClosed());
        QTRY_VERIFY(!guard);
        // Closing this way only removes the menu; the page under it stays and nothing is pushed.
        QCOMPARE(navigator->depth(), 1);
    }
};

DORMEK_TEST_MAIN(TestStoreMainDrawer)
} // namespace test_store_main_drawer

#include "test_store_main_drawer.moc"
