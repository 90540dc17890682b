/*
 * Opens the point-of-sale screen in a test window against a scripted back-end and checks its
 * layout, search, cards, paging, load failures and menu sync. Opening the screen starts its loads,
 * so a test scripts or holds the answers first and then waits with the QTRY macros while the event
 * loop delivers them. Clicks and keys pass through the screen to its catalogue, and their effect
 * is read from the grid's model, from the requests the back-end recorded, or from a recording cart
 * put in place of the real one. The back-end is shared by the whole run, so it is reset before
 * each test, while the window is opened anew.
 */
#include "app/screen_catalog.h"
#include "core/api_service.h"
#include "platform/file_picker.h"
#include "pos/menu_sync_model.h"
#include "pos/pos_tools_dialogs.h"
#include "pos/pos_banner.h"
#include "pos/pos_cart_half.h"
#include "pos/pos_catalogue.h"
#include "pos/pos_category_menu.h"
#include "pos/pos_floating_cart_button.h"
#include "pos/pos_product_grid.h"
#include "pos/pos_product_list_model.h"
#include "pos/pos_search_overlay.h"
#include "pos/store_owner_pos_screen.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/theme/app_theme.h"
#include "ui/navigation/desktop_action_controller.h"
#include "ui/keyboard/onscreen_keyboard_aware_field.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include "ui/translated_text.h"
#include "ui/theme/tones.h"
#include <QAbstractButton>
#include <QAccessible>
#include <QBuffer>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace test_store_owner_pos_screen {

namespace {

// A price without a value leaves its key out. The screen shows the lowest available price when
// present (p-1, 20.0), the starting price when that is all there is (p-2, 30.5), and "Not
// Available" when both are absent (p-3).
Json product(const char *id, const char *name, std::optional<double> lowest, std::optional<double> startsFrom = {})
{
    Json p = Json::object({{"id", id}, {"product_name", name}});
    if (lowest)
        p["lowest_available_price"] = *lowest;
    if (startsFrom)
        p["price_starts_from"] = *startsFrom;
    return p;
}

// A page of the store's products as the back-end sends it.
FakeResponse productPage(const Json &products, bool hasNext)
{
    // current_page stays 1 even when this answers a later page. The paging tests expect page 3 to
    // be asked for all the same, so the next page number cannot come from this field.
    return FakeResponse::json(200, Json{{"status", 200},
                                        {"response", products},
                                        {"pagination", Json{{"has_next", hasNext}, {"current_page", 1}}}});
}

// Ids and names carry n, so pages built from different starting numbers share no product: first
// 200 and count 30 give p-200 to p-229.
Json numberedProducts(int first, int count)
{
    Json products = Json::array();
    for (int n = first; n < first + count; ++n)
        products.push_back(Json{{"id", toStd(QStringLiteral("p-%1").arg(n))},
                                {"product_name", toStd(QStringLiteral("Item %1").arg(n))},
                                {"lowest_available_price", 10 + n}});
    return products;
}

// The menu puts its own "All" tile in front, so these three make four tiles. The lower-case name
// tests capitalising, and the empty one must still get a tile.
const Json kCategories = Json::array({Json{{"id", "c-tea"}, {"category_name", "tea"}},
                                      Json{{"id", "c-snk"}, {"category_name", "Snacks"}},
                                      Json{{"id", "c-empty"}, {"category_name", ""}}});

// The four cover a lowest price, a starting price alone, no price, and a second name with "Chai",
// so that a search for it finds two products and leaves two out.
const Json kProducts = Json::array({product("p-1", "Masala Chai", 20.0), product("p-2", "Filter Coffee", {}, 30.5),
                                    product("p-3", "Mystery Box", {}), product("p-4", "Chai Latte", 45.0)});

// Records what the card's controls ask of the cart half.
class RecordingCart : public PosCartHalf
{
public:
    using PosCartHalf::PosCartHalf;
    // Product ids in the order the cart was asked to add them.
    QStringList added;
    // Pairs of combination id and product id, in the order of the calls.
    QList<QPair<QString, QString>> decremented;
    int profileDialogs = 0;

    // Records the product and does not call the base class, so a tap changes no quantity and tests
    // set quantities themselves. A QCoro task runs at once up to its first suspension, and there
    // is none here, so the id is stored by the time the call returns.
    QCoro::Task<> handleAddToCart(Json product) override
    {
        added << jsonString(product, "id");
        co_return;
    }
    QCoro::Task<> decrementCartItem(QString combinationId, QString productId) override
    {
        decremented.append({combinationId, productId});
        co_return;
    }
    void showCustomerProfileDialog() override { ++profileDialogs; }
};

// Asks whether the widget would show if the screen did, so the answer does not depend on the
// window itself being visible. A widget that was not found counts as not shown.
bool isShown(QWidget *widget, QWidget *screen) { return widget && widget->isVisibleTo(screen); }

} // namespace

// QObject has to be the first base, because moc takes the first one as the QObject side. The
// window and the navigator used below come from the fixture.
class TestStoreOwnerPOSScreen : public QObject, private ScreenFixture
{
    Q_OBJECT
    FakeBackend *backend = nullptr;

    // Sets the answers for both loads that opening the screen starts, so call it before open().
    // Calling it again replaces them for screens opened later, as the test with 5000 products
    // does.
    void scriptStore(const Json &products = kProducts, bool hasNext = false)
    {
        backend->on("POST", "/get-linked-product-categories/", FakeResponse::envelope(200, kCategories));
        backend->on("POST", "/product/", productPage(products, hasNext));
    }

    // Builds the screen directly and pushes it, returning once it is visible. Its products may
    // still be loading then; use openLoaded() when a test needs cards.
    StoreOwnerPOSScreen *open(QSize size, DesktopActionController *controller = nullptr,
                              std::function<void()> onOpenDrawer = {})
    {
        // The window gets its size before the screen exists, so the screen is laid out at the
        // width under test from the start.
        window->resize(size);
        auto *screen = new StoreOwnerPOSScreen(QStringLiteral("st-1"), QStringLiteral("Dormek Demo Cafe"),
                                               std::move(onOpenDrawer), controller);
        (void)navigator->push(screen);
        // On failure the QTRY macros execute a plain return, which would not compile in a function
        // that returns a pointer. Inside the lambda it ends just the lambda: the failure is
        // recorded and the helper still returns the screen.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(screen->isVisible(), 3000); }();
        return screen;
    }

    // Opens the screen and waits until the first page is on the grid.
    StoreOwnerPOSScreen *openLoaded(QSize size, DesktopActionController *controller = nullptr)
    {
        StoreOwnerPOSScreen *screen = open(size, controller);
        [&] { QTRY_COMPARE_WITH_TIMEOUT(screen->productAreaState(), QStringLiteral("grid"), 5000); }();
        return screen;
    }

    // Reads the names from the grid's model and not from what is painted, so rows scrolled out of
    // view are included.
    static QStringList shownNames(StoreOwnerPOSScreen *screen)
    {
        QStringList names;
        const QAbstractItemModel *model = screen->productGrid()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, 0).data().toString();
        return names;
    }

    // Gives a point to click on the card in that row, in viewport coordinates. The plain point
    // lies a quarter of the card's height above its centre: on a card 280 high that is 70 below
    // its top edge.
    static QPoint cardPoint(StoreOwnerPOSScreen *screen, int row, bool onMinus = false)
    {
        PosProductGridView *grid = screen->productGrid();
        const QRect card = grid->visualRect(grid->model()->index(row, 0));
        if (!onMinus)
            return card.center() - QPoint(0, card.height() / 4);
        // The delegate itself says where the minus goes, so the point follows the drawn layout. It
        // is worked out even for a card that shows no minus, which lets a test click that same
        // spot there.
        return PosProductCardDelegate::minusRect(grid->cardDelegate()->actionRect(QRectF(card))).center().toPoint();
    }

    // An item view takes mouse events on its viewport, and visualRect() uses the viewport's
    // coordinates, so the click goes there and not to the grid.
    static void click(StoreOwnerPOSScreen *screen, QPoint point)
    {
        QTest::mouseClick(screen->productGrid()->viewport(), Qt::LeftButton, {}, point);
    }

    // Swaps the cart half of a screen that is already open. Call it before the first click to be
    // recorded, as earlier ones go to the previous cart.
    static RecordingCart *recordingCart(StoreOwnerPOSScreen *screen)
    {
        auto *cart = new RecordingCart(screen->catalogue());
        screen->catalogue()->setCartHalf(cart);
        return cart;
    }

private Q_SLOTS:
    // Runs once before the tests. If the back-end does not start, the failed check makes Qt Test
    // skip them all.
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }

    // Runs before each test and before each data row, so scripted answers and recorded requests do
    // not carry over from one row to the next.
    void init()
    {
        resetForNextTest(*backend);
        openWindow(QSize(1280, 800));
        showWindow();
    }

    // Qt Test calls this after a failed row as well, so the window is closed even when a check
    // returned early.
    void cleanup() { closeWindow(); }

    void frameFollowsTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("categoryLayout");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("cellWidth");
        QTest::addColumn<double>("cellHeight");
        QTest::addColumn<bool>("checkoutPanel");
        QTest::addColumn<bool>("sidebar");
        QTest::addColumn<bool>("wideCategories");
        // The cards share the window's width less the panel (340), the sidebar (153) and a margin
        // of 8 on both sides. Here 1280 - 340 - 153 - 16 = 771; less two gaps of 10 that is 751,
        // or 250.33 for each of three cards.
        QTest::newRow("1280: three cards beside the panel") << 1280 << "left" << 3 << 250.33 << 280.0 << true << true << true;
        QTest::newRow("1101: wide") << 1101 << "left" << 2 << 291.0 << 320.0 << true << true << true;
        // One pixel below 1101 the panel goes and its 340 passes to the cards: 1100 - 153 - 16 =
        // 931, less three gaps is 901, so four cards of 225.25.
        QTest::newRow("1100: narrow, no panel") << 1100 << "left" << 4 << 225.25 << 280.0 << false << true << true;
        // The estimate follows the tablet form (127.5) while the sidebar is wide (153).
        QTest::newRow("800: estimate and sidebar differ") << 800 << "left" << 2 << 310.5 << 211.32 << false << true << true;
        QTest::newRow("701: wide categories") << 701 << "left" << 2 << 261.0 << 209.75 << false << true << true;
        // The narrow sidebar is 85 * 1.5 = 127.5, rounded to 128. That leaves 700 - 128 - 16 - 10
        // = 546, so the cards are 273 wide, more than the 261 at 701, where the sidebar takes 153.
        QTest::newRow("700: narrow categories") << 700 << "left" << 2 << 273.0 << 219.80 << false << true << false;
        // Chips take height and no width: 1000 - 16 - 30 = 954 for four cards of 238.5. The next
        // row takes off the panel as well: 1280 - 340 - 16 - 30 = 894, or 223.5 each.
        QTest::newRow("1000, top: chips over the grid") << 1000 << "top" << 4 << 238.5 << 280.0 << false << false << true;
        QTest::newRow("1280, top: chips, panel") << 1280 << "top" << 4 << 223.5 << 280.0 << true << false << true;
    }

    void frameFollowsTheWidth()
    {
        QFETCH(int, width);
        QFETCH(QString, categoryLayout);
        QFETCH(int, columns);
        QFETCH(double, cellWidth);
        QFETCH(double, cellHeight);
        QFETCH(bool, checkoutPanel);
        QFETCH(bool, sidebar);
        QFETCH(bool, wideCategories);
        // Set before the screen is opened, so that it opens in this layout.
        Preferences::setString(QStringLiteral("pos_category_layout"), categoryLayout);
        scriptStore();
        StoreOwnerPOSScreen *screen = openLoaded(QSize(width, 800));
        // The expected sizes hold for this exact width, so a window that did not take it should
        // fail here and not in the sums below.
        QCOMPARE(screen->width(), width);

        PosProductGridView *grid = screen->productGrid();
        QCOMPARE(grid->columns(), columns);
        // The table gives two decimals, 250.33 for 250.333, hence the tolerance. The message
        // prints the real size, which a bare true or false would hide.
        QVERIFY2(qAbs(grid->cellSize().width() - cellWidth) < 0.01, qPrintable(QString::number(grid->cellSize().width())));
        QVERIFY2(qAbs(grid->cellSize().height() - cellHeight) < 0.01, qPrintable(QString::number(grid->cellSize().height())));
        // The cards as the view places them.
        const QRect second = grid->visualRect(grid->model()->index(1, 0));
        // The second card starts after the left margin of 8, one card and a gap of 10. At 1280
        // that is 268.33, cut to 268 because the view places items on whole pixels.
        QCOMPARE(second.left(), int(8 + cellWidth + 10));
        QCOMPARE(second.top(), 12);

        QCOMPARE(isShown(screen->checkoutPanel(), screen), checkoutPanel);
        if (checkoutPanel)
            QCOMPARE(screen->checkoutPanel()->width(), 340);
        QCOMPARE(screen->categoryMenu()->form(),
                 sidebar ? PosCategoryMenu::Form::Sidebar : PosCategoryMenu::Form::Chips);
        QCOMPARE(screen->categoryMenu()->isWide(), wideCategories);
        // The sidebar is 85 * 1.8 = 153 when wide and 85 * 1.5 = 127.5 when narrow. lround() takes
        // that half up to 128, where a plain cast would give 127.
        if (sidebar)
            QCOMPARE(screen->categoryMenu()->width(), int(std::lround(85 * (wideCategories ? 1.8 : 1.5))));
        else
            QCOMPARE(screen->categoryMenu()->height(), PosCategoryMenu::kChipStripHeight);
    }

    void floatingCartButtonStandsInForThePanel_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("shown");
        // Two conditions meet here: the checkout panel must be absent, which holds up to 1100, and
        // the cart must hold something. The rows at 1100 and 1101 sit on either side of the limit.
        QTest::newRow("1100 with items") << 1100 << 3 << true;
        QTest::newRow("1101 with items") << 1101 << 3 << false;
        QTest::newRow("600 with one item") << 600 << 1 << true;
        QTest::newRow("900, empty cart") << 900 << 0 << false;
    }

    void floatingCartButtonStandsInForThePanel()
    {
        QFETCH(int, width);
        QFETCH(int, items);
        QFETCH(bool, shown);
        scriptStore();
        StoreOwnerPOSScreen *screen = open(QSize(width, 800));
        // The cart is set directly, without products on the grid, so open() is enough and there is
        // no need to wait for the first page.
        screen->catalogue()->setCart(items, 1234.5, Json::array());
        PosFloatingCartButton *button = screen->floatingCartButton();
        QCOMPARE(isShown(button, screen), shown);
        // The text follows the cart even while the button is hidden, so it is checked before the
        // branch. The total is written with two decimals: 1234.5 becomes 1234.50.
        QCOMPARE(button->text(), QStringLiteral("%1 Items  \u2022  \u20B91234.50").arg(items));
        if (shown) {
            QTRY_VERIFY(button->isShimmering());
            QCOMPARE(button->height(), PosFloatingCartButton::kHeight);
            // The lower right corner, in the screen's coordinates, must lie inside the screen, or
            // the button would be cut off at its edge.
            QVERIFY(screen->rect().contains(button->mapTo(screen, button->rect().bottomRight())));
        }
        // Emptied, it goes at any width.
        screen->catalogue()->setCart(0, 0, Json::array());
        QVERIFY(!isShown(button, screen));
    }

    void bannerToolsFollowTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("fourTools");
        QTest::newRow("600: TOOLS") << 600 << false;
        QTest::newRow("601: four tools") << 601 << true;
    }

    void bannerToolsFollowTheWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, fourTools);
        scriptStore();
        StoreOwnerPOSScreen *screen = open(QSize(width, 800));
        QStringList shown;
        // Captions that do not fit the width may still exist as hidden children, so visibility
        // decides which ones count.
        for (TranslatedText *text : screen->banner()->findChildren<TranslatedText *>()) {
            if (text->isVisibleTo(screen))
                shown << text->text();
        }
        // The four tools and the single TOOLS entry exclude each other: at 601 the four show and
        // TOOLS does not, at 600 the other way round.
        const QStringList four = {"LAYOUT", "MENU SYNC", "PRINT", "WORKFLOW"};
        for (const QString &caption : four)
            QCOMPARE(shown.contains(caption), fourTools);
        QCOMPARE(shown.contains(QStringLiteral("TOOLS")), !fourTools);
        // The caption doubles as the failure message, so a failed check names the one that is
        // missing.
        for (const char *always : {"MENU", "ADD USER", "Dormek Demo Cafe", "SEARCH", "SCAN"})
            QVERIFY2(shown.contains(QLatin1String(always)), always);
        QVERIFY(screen->banner()->findChild<QLabel *>(QStringLiteral("pointOfSaleTag"))->isVisibleTo(screen));
        QCOMPARE(screen->banner()->scanBox()->width(), PosBanner::kScanBoxWidth);
    }

    void userButtonFollowsTheCustomer()
    {
        scriptStore();
        StoreOwnerPOSScreen *screen = open(QSize(1280, 800));
        RecordingCart *cart = recordingCart(screen);
        PosBanner *banner = screen->banner();
        QCOMPARE(banner->userCaption(), QStringLiteral("ADD USER"));
        // An empty id is a chosen customer too.
        screen->catalogue()->setCustomerUserId(QString());
        QCOMPARE(banner->userCaption(), QStringLiteral("USER STATS"));
        screen->catalogue()->setCustomerUserId(QStringLiteral("u-7"));
        QCOMPARE(banner->userCaption(), QStringLiteral("USER STATS"));
        screen->catalogue()->setCustomerUserId(std::nullopt);
        QCOMPARE(banner->userCaption(), QStringLiteral("ADD USER"));
        // The count must be exactly 1 after this click, which also shows that setting the customer
        // above opened no dialog.
        QTest::mouseClick(banner->findChild<QAbstractButton *>(QStringLiteral("userButton")), Qt::LeftButton);
        QCOMPARE(cart->profileDialogs, 1);
    }

    void menuControlUsesTheGivenOpener()
    {
        scriptStore();
        int opened = 0;
        // The opener keeps a reference to the local counter, so the counter has to outlive the
        // clicks.
        StoreOwnerPOSScreen *withOpener = open(QSize(1000, 800), nullptr, [&opened]() { ++opened; });
        auto *menu = withOpener->banner()->findChild<QAbstractButton *>(QStringLiteral("bannerMenuButton"));
        QTest::mouseClick(menu, Qt::LeftButton);
        QCOMPARE(opened, 1);
        // From the side menu: no opener, nothing happens.
        StoreOwnerPOSScreen *plain = open(QSize(1000, 800));
        QTest::mouseClick(plain->banner()->findChild<QAbstractButton *>(QStringLiteral("bannerMenuButton")), Qt::LeftButton);
        QCOMPARE(opened, 1);
        QCOMPARE(navigator->currentPage(), plain);
    }

    void overlayClosesAndKeepsTheResults_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Enter") << "enter" << true;
        QTest::newRow("Escape") << "escape" << true;
        QTest::newRow("tap outside the card") << "outside" << true;
        QTest::newRow("tap on the card") << "card" << false;
        QTest::newRow("Shift+Escape") << "shift-escape" << false;
    }

    void overlayClosesAndKeepsTheResults()
    {
        QFETCH(QString, how);
        QFETCH(bool, closes);
        scriptStore();
        DesktopActionController controller;
        int refocused = 0;
        // Counts how often the overlay hands the focus back; a close must do it exactly once, and
        // an overlay that stays open not at all.
        controller.onRefocus = [&refocused]() { ++refocused; };
        StoreOwnerPOSScreen *screen = openLoaded(QSize(1280, 800), &controller);
        // A minute of debounce keeps the store search from being sent during the test. What the
        // grid shows is then the local match alone, and the search can still be pending at the
        // end.
        screen->catalogue()->setSearchDebounceInterval(60000);

        QTest::mouseClick(screen->banner()->searchBox(), Qt::LeftButton);
        PosSearchOverlay *overlay = screen->searchOverlay();
        QVERIFY(screen->isDesktopSearchShown());
        QVERIFY(overlay->isVisible());
        // Focus arrives through the event loop, so it has to be waited for; keys sent earlier
        // could miss the field.
        QTRY_VERIFY(overlay->field()->hasFocus());
        QCOMPARE(overlay->field()->placeholderText(), QStringLiteral("Search products by name or code..."));
        QVERIFY(!overlay->clearButton()->isVisibleTo(overlay));

        QTest::keyClicks(overlay->field(), QStringLiteral("chai"));
        // The local matches at once, before the store is asked.
        const QStringList local = shownNames(screen);
        // "chai" finds both names in spite of the capital C. Their order is left open, as the
        // check asks for presence only.
        QCOMPARE(local.size(), 2);
        QVERIFY(local.contains(QStringLiteral("Masala Chai")) && local.contains(QStringLiteral("Chai Latte")));
        QVERIFY(overlay->clearButton()->isVisibleTo(overlay));

        if (how == QLatin1String("enter"))
            QTest::keyClick(overlay->field(), Qt::Key_Return);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(overlay->field(), Qt::Key_Escape);
        else if (how == QLatin1String("shift-escape"))
            QTest::keyClick(overlay->field(), Qt::Key_Escape, Qt::ShiftModifier);
        else if (how == QLatin1String("outside"))
            QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(10, overlay->height() - 10));
        else
            QTest::mouseClick(overlay, Qt::LeftButton, {}, overlay->card()->geometry().bottomLeft() + QPoint(4, -4));

        QCOMPARE(screen->isDesktopSearchShown(), !closes);
        QCOMPARE(overlay->isVisible(), !closes);
        QCOMPARE(refocused, closes ? 1 : 0);
        QCOMPARE(shownNames(screen), local);
        // Closing neither cancels the waiting search nor sends it early.
        QVERIFY(screen->catalogue()->isSearchPending());
        if (!closes)
            return;
        // Opened again, the text is still there.
        controller.focusSearch();
        QVERIFY(overlay->isVisible());
        QCOMPARE(overlay->field()->text(), QStringLiteral("chai"));
    }

    void clearControlShowsTheCategoryAgain()
    {
        scriptStore();
        StoreOwnerPOSScreen *screen = openLoaded(QSize(1280, 800));
        // A short debounce, so that a search which wrongly outlived the clearing would be sent
        // soon instead of after the test.
        screen->catalogue()->setSearchDebounceInterval(20);
        screen->focusSearch();
        PosSearchOverlay *overlay = screen->searchOverlay();
        QTest::keyClicks(overlay->field(), QStringLiteral("coffee"));
        QCOMPARE(shownNames(screen), QStringList{QStringLiteral("Filter Coffee")});
        // Forgets the requests made on opening, so the checks below see just what came after.
        backend->clearRequests();
        QTest::mouseClick(overlay->clearButton(), Qt::LeftButton);
        QCOMPARE(overlay->field()->text(), QString());
        QVERIFY(!overlay->clearButton()->isVisibleTo(overlay));
        QTRY_COMPARE(shownNames(screen).size(), int(kProducts.size()));
        // Clearing drops the pending search for "coffee", and the category is loaded again
        // instead. An empty query object means no category filter; a chosen category would put its
        // id there.
        QCOMPARE(backend->countOf("POST", "/search-in-store/"), 0);
        QCOMPARE(backend->requestsTo("POST", "/product/").last().json()["query"], Json::object());
    }

    void overlayCardGeometry_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("width");
        // The top is 12% of the height but at least 80: a height of 500 gives 60, raised to 80,
        // while 1000 gives 120. The width is 75% of the window up to 640: 1000 gives 750, held to
        // 640, and 800 gives 600.
        QTest::newRow("500 high: at least 80") << QSize(1000, 500) << 80 << 640;
        QTest::newRow("1000 high: 12%") << QSize(1000, 1000) << 120 << 640;
        QTest::newRow("800 wide: 75%") << QSize(800, 800) << 96 << 600;
    }

    void overlayCardGeometry()
    {
        QFETCH(QSize, window);
        QFETCH(int, top);
        QFETCH(int, width);
        scriptStore();
        StoreOwnerPOSScreen *screen = open(window);
        screen->focusSearch();
        const QRect card = screen->searchOverlay()->card()->geometry();
        QCOMPARE(card.top(), top);
        QCOMPARE(card.width(), width);
        // Centred: at a width of 1000 the card starts at 180, and 180 + 320 = 500.
        QCOMPARE(card.left() + card.width() / 2, screen->width() / 2);
    }

    void cardsReadNamePriceAndQuantity()
    {
        scriptStore();
        StoreOwnerPOSScreen *screen = openLoaded(QSize(1280, 800));
        // Set after the page has arrived, so the text must follow a quantity that changes on a
        // card already shown.
        screen->catalogue()->setProductQuantity(QStringLiteral("p-4"), 2);
        const QStringList expected = {QStringLiteral("Masala Chai, \u20B920.0, 0 in cart"),
                                      QStringLiteral("Filter Coffee, \u20B930.5, 0 in cart"),
                                      QStringLiteral("Mystery Box, Not Available"),
                                      QStringLiteral("Chai Latte, \u20B945.0, 2 in cart")};
        // The cards are painted and not widgets, so this interface is how a screen reader reaches
        // them. It has one child per card, in row order. Without a price the quantity is left out
        // of the name.
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(screen->productGrid());
        QVERIFY(list);
        QStringList cells;
        for (int i = 0; i < list->childCount(); ++i)
            cells << list->child(i)->text(QAccessible::Name);
        QCOMPARE(cells, expected);
    }

    void cardControlsReachTheCart()
    {
        scriptStore();
        StoreOwnerPOSScreen *screen = openLoaded(QSize(1280, 800));
        RecordingCart *cart = recordingCart(screen);

        click(screen, cardPoint(screen, 0));
        QCOMPARE(cart->added, QStringList{QStringLiteral("p-1")});
        // Without a price the card ignores taps, its badge included.
        click(screen, cardPoint(screen, 2));
        click(screen, cardPoint(screen, 2, true));
        QCOMPARE(cart->added.size(), 1);
        // Checks in the model why the taps were ignored: the product does not count as priced.
        QCOMPARE(screen->productModel()->index(2).data(PosProductListModel::PricedRole).toBool(), false);
        // With a quantity the minus lowers it: no cart line, so no combination id.
        screen->catalogue()->setProductQuantity(QStringLiteral("p-2"), 1);
        click(screen, cardPoint(screen, 1, true));
        QCOMPARE(cart->decremented, (QList<QPair<QString, QString>>{{QString(), QStringLiteral("p-2")}}));
        // A card without a quantity has no minus: the same spot adds.
        click(screen, cardPoint(screen, 3, true));
        QCOMPARE(cart->added, (QStringList{QStringLiteral("p-1"), QStringLiteral("p-4")}));
        QCOMPARE(cart->decremented.size(), 1);
    }

    // The same controls by keyboard and by assistive technology: Enter taps the card, + and -
    // press the stepper; a card without a price offers nothing.
    void cardControlsByKeyboardAndAssistiveTechnology()
    {
        scriptStore();
        StoreOwnerPOSScreen *screen = openLoaded(QSize(1280, 800));
        RecordingCart *cart = recordingCart(screen);
        // A quantity turns the single Add control of this card into the pair of stepper buttons,
        // so it has to be set before the names are read.
        screen->catalogue()->setProductQuantity(QStringLiteral("p-2"), 1);
        PosProductGridView *grid = screen->productGrid();

        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(grid);
        // Lists the controls inside one card as assistive technology meets them. Their order
        // matters below, where the stepper buttons are pressed by position.
        const auto names = [list](int row) {
            QStringList out;
            for (int i = 0; i < list->child(row)->childCount(); ++i)
                out << list->child(row)->child(i)->text(QAccessible::Name);
            return out;
        };
        QCOMPARE(names(0), QStringList{"Add"});
        QCOMPARE(names(1), (QStringList{"Decrease quantity", "Increase quantity"}));
        QCOMPARE(names(2), QStringList{});
        QVERIFY(list->child(2)->actionInterface()->actionNames().isEmpty());
        // Position 1 is the increase and adds p-2, position 0 is the decrease. Pressing the card
        // itself, in row 0, works as a tap and adds p-1.
        list->child(1)->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        list->child(1)->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        list->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(cart->added, (QStringList{"p-2", "p-1"}));
        QCOMPARE(cart->decremented, (QList<QPair<QString, QString>>{{QString(), QStringLiteral("p-2")}}));

        // The keys start on the first card. Return adds p-1, Right moves to p-2, minus lowers it
        // and plus adds it. Another Right reaches p-3, which has no price, so Return and plus
        // there change nothing.
        grid->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(grid->hasFocus());
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_Right);
        QTest::keyClick(grid, Qt::Key_Minus);
        QTest::keyClick(grid, Qt::Key_Plus, Qt::ShiftModifier);
        QTest::keyClick(grid, Qt::Key_Right);
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_Plus, Qt::ShiftModifier);
        QCOMPARE(cart->added, (QStringList{"p-2", "p-1", "p-1", "p-2"}));
        QCOMPARE(cart->decremented.size(), 2);
    }

    void cardsPaintTheirPictures()
    {
        backend->on("GET", "/p.png", FakeResponse::text(200, solidPng(Qt::red), "image/png"));
        const std::string url = toStd(backend->rootUrl() + QStringLiteral("/p.png"));
        Json products = Json::array({product("p-1", "Priced", 20.0), product("p-2", "Unpriced", {}),
                                     product("p-3", "No picture", 5.0), product("p-4", "Not http", 5.0)});
        // Two cards share one address, which lets the last check show that the picture is fetched
        // once for both. The third has no address at all, and the fourth has one that is not http.
        products[0]["img_url"] = url;
        products[1]["img_url"] = url;
        products[3]["img_url"] = "ftp://example.in/p.png";
        scriptStore(products);
        StoreOwnerPOSScreen *screen = openLoaded(QSize(1280, 800));
        PosProductGridView *grid = screen->productGrid();
        // Inside the picture, clear of the placeholder icon and the price tag.
        const auto pictureColour = [grid](int row) {
            const QRect card = grid->visualRect(grid->model()->index(row, 0));
            // Paints the viewport into an image and reads one pixel 30 in from the card's corner,
            // so the test sees what the delegate really draws.
            return grid->viewport()->grab().toImage().pixelColor(card.left() + 30, card.top() + 30);
        };
        // The picture comes over the network after the cards are shown, so the colour has to be
        // waited for. Once this card has it, the second card has the same picture and can be read
        // directly.
        QTRY_COMPARE(pictureColour(0), QColor(Qt::red));
        // Without a price: grey by luminance at 60% over the white card.
        const int grey = qRound(0.2126 * 255 * 0.6 + 255 * 0.4);
        const QColor unpriced = pictureColour(1);
        // Blending may round differently, so two steps either way are allowed, but the three
        // channels must be equal or the colour is no grey.
        QVERIFY2(qAbs(unpriced.red() - grey) <= 2 && unpriced.red() == unpriced.green() && unpriced.green() == unpriced.blue(),
                 qPrintable(unpriced.name()));
        // The two cards without a picture differ: no address leaves the quiet ground, while an
        // address that cannot be loaded gives the divider colour.
        QCOMPARE(pictureColour(2), Ground::quiet());
        QCOMPARE(pictureColour(3), Edge::divider());
        QCOMPARE(backend->countOf("GET", "/p.png"), 1);
    }

    void thousandsOfProductsNeedNoWidgetEach()
    {
        scriptStore();
        StoreOwnerPOSScreen *few = openLoaded(QSize(1280, 800));
        // The count for four products is the yardstick. Both screens are told there is no further
        // page, so their footers do not account for a difference.
        const qsizetype widgetsForFour = few->findChildren<QWidget *>().size();
        scriptStore(numberedProducts(0, 5000));
        StoreOwnerPOSScreen *screen = openLoaded(QSize(1280, 800));
        QCOMPARE(shownNames(screen).size(), 5000);
        // The same number of widgets for 5000 products: the delegate paints the cards, and a
        // widget for each would show here at once.
        QCOMPARE(screen->findChildren<QWidget *>().size(), widgetsForFour);
    }

    void unavailableBadgeFitsItsRow_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("text");
        QTest::newRow("80") << 80.0 << "Not Available";
        // The limits are 80 for the full text and 60 for the short one, both included. 79.5 shows
        // that the width is compared unrounded, as it would otherwise count as 80.
        QTest::newRow("79.5") << 79.5 << "Unavail...";
        QTest::newRow("60") << 60.0 << "Unavail...";
        QTest::newRow("59") << 59.0 << "N/A";
    }

    void unavailableBadgeFitsItsRow()
    {
        QFETCH(double, width);
        QFETCH(QString, text);
        QCOMPARE(PosProductCardDelegate::unavailableText(width), text);
    }

    void productAreaStates_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("errorText");
        QTest::newRow("HTTP 500") << FakeResponse::json(500, Json::object()) << "error" << "Error: ";
        QTest::newRow("refused") << FakeResponse::envelope(403, nullptr, QStringLiteral("Store is closed")) << "error"
                                 << "Store is closed";
        // An answer that lacks the response key is an error, whereas an empty list in the next row
        // is a valid answer with nothing to show.
        QTest::newRow("no response") << FakeResponse::json(200, Json{{"status", 200}}) << "error" << "No products found";
        QTest::newRow("empty list") << productPage(Json::array(), false) << "empty" << "";
    }

    void productAreaStates()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, state);
        QFETCH(QString, errorText);
        backend->on("POST", "/get-linked-product-categories/", FakeResponse::envelope(200, kCategories));
        backend->on("POST", "/product/", answer);
        StoreOwnerPOSScreen *screen = open(QSize(1280, 800));
        QTRY_COMPARE_WITH_TIMEOUT(screen->productAreaState(), state, 5000);
        auto *text = screen->findChild<QLabel *>(QStringLiteral("productsError"));
        // Any text starts with an empty string, so when no error is expected the label has to be
        // checked for being empty instead.
        QVERIFY2(errorText.isEmpty() ? text->text().isEmpty() : text->text().startsWith(errorText), qPrintable(text->text()));
        if (state != QLatin1String("error"))
            return;
        // Retry asks again and shows what arrives.
        backend->on("POST", "/product/", productPage(kProducts, false));
        clickWhenPlaced(screen->findChild<QPushButton *>(QStringLiteral("productsRetry")));
        QTRY_COMPARE_WITH_TIMEOUT(screen->productAreaState(), QStringLiteral("grid"), 5000);
        QCOMPARE(shownNames(screen).size(), int(kProducts.size()));
    }

    // A catalogue that never answers shows loading over the grid, never "No products found"; one
    // that refuses shows its failure with Retry, which loads it again.
    void catalogueRefusedOrSilent_data()
    {
        QTest::addColumn<QString>("held");   // the path that does not answer; none when empty
        QTest::addColumn<FakeResponse>("categories");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("errorText");
        const FakeResponse listed = FakeResponse::envelope(200, kCategories);
        // Products could be answered in this row and categories in the next, yet both must read
        // "loading": on opening, the grid does not count as loaded until both have come.
        QTest::newRow("categories never answer") << "/get-linked-product-categories/" << listed << "loading" << "";
        QTest::newRow("products never answer") << "/product/" << listed << "loading" << "";
        QTest::newRow("categories refused") << "" << FakeResponse::envelope(403, nullptr, QStringLiteral("Store is closed"))
                                            << "error" << "Store is closed";
        QTest::newRow("categories failed") << "" << FakeResponse::json(500, Json::object()) << "error" << "Error: ";
    }

    void catalogueRefusedOrSilent()
    {
        QFETCH(QString, held);
        QFETCH(FakeResponse, categories);
        QFETCH(QString, state);
        QFETCH(QString, errorText);
        backend->on("POST", "/get-linked-product-categories/", categories);
        backend->on("POST", "/product/", productPage(kProducts, false));
        // The hold has to be in place before the screen opens, or the answer could slip through.
        if (!held.isEmpty())
            backend->hold("POST", held);
        StoreOwnerPOSScreen *screen = open(QSize(1280, 800));
        if (!held.isEmpty()) {
            // Waits until the request has reached the back-end, so the state is read in the middle
            // of a load and not before it began.
            QTRY_COMPARE_WITH_TIMEOUT(backend->heldCount("POST", held), 1, 5000);
            QCOMPARE(screen->productAreaState(), state);
            QVERIFY(isShown(screen->findChild<QWidget *>(QStringLiteral("productsSpinner")), screen));
            // The held answer is the good one scripted above, so letting it go must bring the
            // screen to the grid without Retry.
            backend->releaseAll("POST", held);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(screen->productAreaState(), state, 5000);
            auto *text = screen->findChild<QLabel *>(QStringLiteral("productsError"));
            QVERIFY2(isShown(text, screen) && text->text().startsWith(errorText), qPrintable(text->text()));
            backend->on("POST", "/get-linked-product-categories/", FakeResponse::envelope(200, kCategories));
            clickWhenPlaced(screen->findChild<QPushButton *>(QStringLiteral("productsRetry")));
        }
        QTRY_COMPARE_WITH_TIMEOUT(screen->productAreaState(), QStringLiteral("grid"), 5000);
        QCOMPARE(shownNames(screen).size(), int(kProducts.size()));
        // Three categories and "All": the menu has to be filled as well, whichever of the two
        // loads was late or refused.
        QCOMPARE(screen->categoryMenu()->tiles().size(), 4);
    }

    // The local matches stay on the grid, usable, while the store search loads and after it was
    // refused; the refusal and its Retry stand over them.
    void localMatchesStayUnderTheStoreSearch()
    {
        const QString search = QStringLiteral("/search-in-store/");
        scriptStore();
        StoreOwnerPOSScreen *screen = openLoaded(QSize(1280, 800));
        // The refusal is scripted and then held back, which gives two moments to look at: the
        // search under way, and the search refused.
        backend->on("POST", search, FakeResponse::envelope(429, nullptr, QStringLiteral("Too many searches")));
        backend->hold("POST", search);
        // Starts the search directly, without the overlay or its debounce. The returned object
        // tells later when the task has finished.
        auto done = startTask(screen->catalogue()->searchProducts(QStringLiteral("chai")));
        QTRY_COMPARE(backend->heldCount("POST", search), 1);
        const QStringList local = shownNames(screen);
        QVERIFY(local.contains(QStringLiteral("Masala Chai")) && local.size() < int(kProducts.size()));
        // The area stays in its grid state while the search loads; a progress bar inside it shows
        // the work instead of a spinner over the cards.
        QCOMPARE(screen->productAreaState(), QStringLiteral("grid"));
        auto *area = screen->findChild<QWidget *>(QStringLiteral("productArea"));
        QVERIFY(isShown(area->findChild<QWidget *>(QStringLiteral("screenProgress")), screen));

        backend->releaseAll("POST", search);
        QTRY_VERIFY(done->finished);
        QCOMPARE(screen->productAreaState(), QStringLiteral("grid"));
        QCOMPARE(shownNames(screen), local);
        // This label is a different one from productsError, which belongs to the state where there
        // are no cards to keep.
        auto *stale = screen->findChild<QLabel *>(QStringLiteral("productsStaleError"));
        QVERIFY(isShown(stale, screen));
        QCOMPARE(stale->text(), QStringLiteral("Too many searches"));

        // Replaces the refusal with a good answer holding just Chai Latte. The hold on this path
        // is still in force, so the retry can be caught on its way as well.
        backend->on("POST", search,
                    FakeResponse::json(200, Json{{"status", 200}, {"response", Json::array({kProducts[3]})}, {"has_next", false}}));
        clickWhenPlaced(screen->findChild<QPushButton *>(QStringLiteral("productsStaleRetry")));
        QTRY_COMPARE(backend->heldCount("POST", search), 1);
        // Retry repeats the search with the same words and does not fall back to the category.
        QCOMPARE(jsonString(backend->requestsTo("POST", search).last().json(), "query"), QStringLiteral("chai"));
        backend->releaseAll("POST", search);
        QTRY_VERIFY(!isShown(stale, screen) && !screen->catalogue()->productsLoad()->isLoading());
        // The refused search and its one retry, so nothing was sent again on its own.
        QCOMPARE(backend->countOf("POST", search), 2);
        QVERIFY(shownNames(screen).contains(QStringLiteral("Chai Latte")));
    }

    void pagesFillTheViewThenFollowTheScroll()
    {
        backend->on("POST", "/get-linked-product-categories/", FakeResponse::envelope(200, kCategories));
        backend->onHandler("POST", "/product/", [](const RecordedRequest &r) {
            // The answer depends on the page that was asked for, so a wrong page number shows up
            // as a wrong number of cards.
            const int page = int(r.json().value("page", 0));
            // A short first page, then long ones; the third is the last.
            if (page == 1)
                return productPage(numberedProducts(0, 3), true);
            // Pages 2 and 3 start at 200 and 300, so their ids are distinct from the first page's
            // and the cards add up: 3 + 30 = 33, then 63.
            return productPage(numberedProducts(page * 100, 30), page < 3);
        });
        StoreOwnerPOSScreen *screen = open(QSize(1280, 800));
        PosProductGridView *grid = screen->productGrid();
        // The short first page did not fill the grid: the second followed by itself.
        QTRY_COMPARE_WITH_TIMEOUT(shownNames(screen).size(), 33, 5000);
        QTRY_COMPARE(grid->footer(), PosProductGridView::Footer::LoadMoreButton);
        // It stops at two requests although a third page exists: 33 cards in three columns make
        // eleven rows, far more than the window can show.
        QCOMPARE(backend->countOf("POST", "/product/"), 2);
        QVERIFY(grid->loadMoreButton()->isVisibleTo(grid));

        // Reaching the end of the scroll range asks for the next page without a press on the
        // button.
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        QTRY_COMPARE_WITH_TIMEOUT(shownNames(screen).size(), 63, 5000);
        QCOMPARE(backend->countOf("POST", "/product/"), 3);
        // The third page said there is no next one, so the footer changes from the button to the
        // closing text.
        QTRY_COMPARE(grid->footer(), PosProductGridView::Footer::NoMore);
        QVERIFY(screen->findChild<QLabel *>(QStringLiteral("noMoreProductsText"))->isVisibleTo(grid));
    }

    // A short first page that lands while the counter is hidden asks nothing more until the grid
    // is shown; then the next page follows, and no further one once the cards fill the grid.
    void hiddenGridAsksTheNextPageWhenShown()
    {
        backend->on("POST", "/get-linked-product-categories/", FakeResponse::envelope(200, kCategories));
        backend->onHandler("POST", "/product/", [](const RecordedRequest &r) {
            const int page = int(r.json().value("page", 0));
            // Every page claims to have a next one, so it is the filled grid and not the back-end
            // that stops the requests.
            return productPage(page == 1 ? numberedProducts(0, 3) : numberedProducts(page * 100, 30), true);
        });
        // Hidden before the screen is built, so the first page lands while nothing can be seen.
        // open() cannot be used here, as it waits for the screen to become visible.
        window->hide();
        auto *screen = new StoreOwnerPOSScreen(QStringLiteral("st-1"), QStringLiteral("Dormek Demo Cafe"));
        (void)navigator->push(screen);
        QTRY_COMPARE_WITH_TIMEOUT(shownNames(screen).size(), 3, 5000);
        QCOMPARE(screen->productAreaState(), QStringLiteral("grid"));
        QVERIFY(!screen->productGrid()->isVisible());
        // Three cards would not fill the grid, but without a visible grid there is nothing to
        // fill, so the second page must not be asked for yet.
        QCOMPARE(backend->countOf("POST", "/product/"), 1);

        showWindow();
        QTRY_COMPARE_WITH_TIMEOUT(shownNames(screen).size(), 33, 5000);
        QCOMPARE(backend->countOf("POST", "/product/"), 2);
        QCOMPARE(backend->requestsTo("POST", "/product/").last().json()["page"], 2);
    }

    void loadMoreButtonAsksTheNextPage()
    {
        backend->on("POST", "/get-linked-product-categories/", FakeResponse::envelope(200, kCategories));
        backend->onHandler("POST", "/product/", [](const RecordedRequest &r) {
            const int page = int(r.json().value("page", 0));
            return productPage(numberedProducts(page * 100, 30), page < 2);
        });
        StoreOwnerPOSScreen *screen = openLoaded(QSize(1280, 800));
        PosProductGridView *grid = screen->productGrid();
        // Thirty cards already overflow the grid, so the second page is not fetched on its own and
        // the button is left to ask for it.
        QCOMPARE(grid->footer(), PosProductGridView::Footer::LoadMoreButton);
        QTest::mouseClick(grid->loadMoreButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(shownNames(screen).size(), 60, 5000);
        QCOMPARE(backend->requestsTo("POST", "/product/").last().json()["page"], 2);
    }

    void categoryMenuChoosesAndRetries()
    {
        // The first load fails and the one that Retry starts succeeds.
        backend->onSequence("POST", "/get-linked-product-categories/",
                            {FakeResponse::json(500, Json::object()), FakeResponse::envelope(200, kCategories)});
        backend->on("POST", "/product/", productPage(kProducts, false));
        StoreOwnerPOSScreen *screen = open(QSize(1280, 800));
        PosCategoryMenu *menu = screen->categoryMenu();
        // The failure is the grid's too: said once, there, with its Retry; the menu keeps quiet.
        QTRY_COMPARE_WITH_TIMEOUT(screen->productAreaState(), QStringLiteral("error"), 5000);
        auto *retry = screen->findChild<QPushButton *>(QStringLiteral("productsRetry"));
        QVERIFY(retry && retry->isVisibleTo(screen));
        QVERIFY(!menu->findChild<QToolButton *>(QStringLiteral("categoriesRetryButton"))->isVisibleTo(screen));
        // Counts the visible buttons called Retry across the whole screen, by text or by
        // accessible name, so that a button with just an icon is found too. A true condition adds
        // 1.
        int shownRetries = 0;
        for (QAbstractButton *button : screen->findChildren<QAbstractButton *>())
            shownRetries += button->isVisibleTo(screen) && (button->text() == QLatin1String("Retry") ||
                                                            button->accessibleName() == QLatin1String("Retry"));
        QCOMPARE(shownRetries, 1);
        clickWhenPlaced(retry);
        QTRY_COMPARE_WITH_TIMEOUT(menu->tiles().size(), 4, 5000);

        QStringList names;
        for (PosCategoryTile *tile : menu->tiles())
            names << tile->text();
        // "All" comes first, "tea" is shown as "Tea", and the category without a name keeps its
        // tile with no text.
        QCOMPARE(names, (QStringList{"All", "Tea", "Snacks", ""}));
        QVERIFY(menu->tileFor(QStringLiteral("all"))->isSelected());

        // The first products must be in before the requests are cleared; otherwise their request
        // could be counted as the one that the tile causes.
        QTRY_COMPARE_WITH_TIMEOUT(screen->productAreaState(), QStringLiteral("grid"), 5000);
        backend->clearRequests();
        QTest::mouseClick(menu->tileFor(QStringLiteral("c-tea")), Qt::LeftButton);
        // The mark moves with the click itself, before the products of the category have arrived.
        QVERIFY(menu->tileFor(QStringLiteral("c-tea"))->isSelected());
        QVERIFY(!menu->tileFor(QStringLiteral("all"))->isSelected());
        QTRY_COMPARE_WITH_TIMEOUT(backend->countOf("POST", "/product/"), 1, 5000);
        QCOMPARE(backend->requestsTo("POST", "/product/").first().json()["query"],
                 Json({{"parent_category_id", "c-tea"}}));
    }

    // "Done — Refresh Store" reloads the categories and the products of the category on show. An upload
    // that got no answer in time, or was taken without a job named, may have started a job: the dialog
    // sends it once (Close and the close icon wait for it) and says so, and Close then reloads the
    // counter the same way.
    void menuSyncRefreshesTheShownCategory_data()
    {
        // The upload's answer decides the path: with a job id the dialog polls the job, without
        // one or without any answer it must warn and let the user close.
        QTest::addColumn<FakeResponse>("upload");
        QTest::addColumn<QString>("said");   // empty: the job is followed to its end
        QTest::newRow("job done") << FakeResponse::json(202, Json{{"job_id", "j1"}}) << QString();
        QTest::newRow("upload unanswered")
            << FakeResponse::hang()
            << QStringLiteral("No answer in time: the menu may have been saved. Check the list before trying again.");
        QTest::newRow("taken without a job") << FakeResponse::json(202, Json::object())
                                             << MenuSyncModel::maybeStartedText();
    }

    void menuSyncRefreshesTheShownCategory()
    {
        QFETCH(FakeResponse, upload);
        QFETCH(QString, said);
        const bool unanswered = !said.isEmpty();
        scriptStore();
        StoreOwnerPOSScreen *screen = openLoaded(QSize(1280, 800));
        PosCategoryMenu *menu = screen->categoryMenu();
        QTRY_COMPARE(menu->tiles().size(), 4);
        QTest::mouseClick(menu->tileFor(QStringLiteral("c-tea")), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(screen->productAreaState(), QStringLiteral("grid"), 5000);

        // Declared here so that the file exists until the test ends; the upload reads it later.
        // Its content is no real picture, just some bytes to send.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("menu.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("menu");
        file.close();
        // Answers with the path at once in place of a system dialog. The path is copied into the
        // lambda, which stays installed until it is replaced further down.
        FilePicker::setPickerForTests([path](QStringList) -> QCoro::Task<std::optional<QString>> { co_return path; });
        backend->on("POST", "/sync-menu-intelligence/", upload);
        // Read in the first row alone, since the other two name no job to ask about.
        backend->on("GET", "/sync-menu-intelligence/status/j1/",
                    FakeResponse::json(200, Json{{"job_status", "done"}, {"response", {{"total_items_parsed", 1}}}}));

        Q_EMIT screen->banner()->menuSyncRequested();
        MenuSyncDialog *dialog = nullptr;
        // The search is repeated inside the wait because the dialog does not have to exist yet
        // when the signal returns.
        QTRY_VERIFY((dialog = window->findChild<MenuSyncDialog *>()) && dialog->isVisible());
        // Set before the upload starts, so the first poll already uses the short interval.
        dialog->model()->setPollIntervalForTests(10);
        dialog->findChild<QPushButton *>(QStringLiteral("menuSyncPickArea"))->click();
        auto *start = dialog->findChild<QPushButton *>(QStringLiteral("menuSyncStart"));
        QTRY_VERIFY(start->isVisible());
        if (unanswered) {
            // Time enough for the presses below to land while the upload is out.
            ApiService::setTimeoutOverride(std::chrono::milliseconds(2000));
            // Keeps the upload out while the buttons are pressed. Without the hold, the row
            // answered with 202 could be over before the second press.
            backend->hold("POST", "/sync-menu-intelligence/");
            start->click();
            // click() works on a hidden button too, so this really tries a second upload. The
            // single request counted below shows the dialog ignored it.
            start->click();
            QVERIFY(!start->isVisible());
            QTRY_COMPARE(backend->countOf("POST", "/sync-menu-intelligence/"), 1);
            // Neither way of closing may work while the upload is out, since its outcome is not
            // known yet.
            dialog->findChild<QPushButton *>(QStringLiteral("menuSyncClose"))->click();
            dialog->findChild<QPushButton *>(QStringLiteral("closeButton"))->click();
            QVERIFY(dialog->isVisible());
            // The 202 answer now goes through, while the row that hangs still gets none and ends
            // with the timeout of two seconds. Both finish with the dialog's warning.
            backend->releaseAll("POST", "/sync-menu-intelligence/");
            QTRY_COMPARE(dialog->findChild<QLabel *>(QStringLiteral("menuSyncStatusText"))->text(), said);
            QCOMPARE(backend->countOf("POST", "/sync-menu-intelligence/"), 1);
            // From here the counts cover just the reload, which is why an upload count of 0
            // further down means that closing sent nothing again.
            backend->clearRequests();
            // With the categories held, a request for products can only come from a load that does
            // not wait for them.
            backend->hold("POST", "/get-linked-product-categories/");
            dialog->findChild<QPushButton *>(QStringLiteral("menuSyncEndClose"))->click();
        } else {
            start->click();
            auto *done = dialog->findChild<QPushButton *>(QStringLiteral("menuSyncRefresh"));
            QTRY_VERIFY_WITH_TIMEOUT(done->isVisible(), 5000);
            // The state is drawn as an icon beside the words, not as a character in them.
            QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("menuSyncStatusText"))->text(),
                     QStringLiteral("Done! 1 items synced."));
            QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("menuSyncStatusIcon"))->isVisible());
            backend->clearRequests();
            // The products are asked at once, not only after the categories came back.
            backend->hold("POST", "/get-linked-product-categories/");
            done->click();
        }
        // Takes the picker out again, as it is set for the whole program and not for this dialog.
        FilePicker::setPickerForTests({});

        QTRY_COMPARE_WITH_TIMEOUT(backend->heldCount("POST", "/get-linked-product-categories/"), 1, 5000);
        // The first product request goes out while the categories are still held, and it must
        // already carry the chosen category.
        QTRY_COMPARE_WITH_TIMEOUT(backend->countOf("POST", "/product/"), 1, 5000);
        QCOMPARE(backend->requestsTo("POST", "/product/").first().json()["query"],
                 Json({{"parent_category_id", "c-tea"}}));
        // The dialog is not necessarily gone when the click returns, so this waits for it to
        // disappear from the window.
        QTRY_VERIFY(!window->findChild<MenuSyncDialog *>());
        QCOMPARE(backend->countOf("POST", "/sync-menu-intelligence/"), 0);   // nothing sent again
        // With the categories back, their own load keeps the category on show.
        backend->release("POST", "/get-linked-product-categories/");
        QTRY_COMPARE_WITH_TIMEOUT(backend->countOf("POST", "/product/"), 2, 5000);
        QCOMPARE(backend->requestsTo("POST", "/product/").last().json()["query"],
                 Json({{"parent_category_id", "c-tea"}}));
        // The menu was rebuilt from the new answer, so the tile is looked up afresh and has to be
        // selected again.
        QCOMPARE(screen->categoryMenu()->tileFor(QStringLiteral("c-tea"))->isSelected(), true);
    }

    void capitalizesCategoryNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("tea") << "tea" << "Tea";
        QTest::newRow("empty") << "" << "";
        // Only the first letter changes. Lowering the rest would turn this into "Dal makhani".
        QTest::newRow("rest unchanged") << "dAL mAKHANI" << "DAL mAKHANI";
        QTest::newRow("not a letter") << "7up" << "7up";
        QTest::newRow("accented") << "éclair" << "Éclair";
    }

    void capitalizesCategoryNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(PosCategoryMenu::capitalizeCategoryName(name), shown);
    }

    void chipsOnTopAboveTheGrid()
    {
        Preferences::setString(QStringLiteral("pos_category_layout"), QStringLiteral("top"));
        scriptStore();
        StoreOwnerPOSScreen *screen = openLoaded(QSize(900, 800));
        PosCategoryMenu *menu = screen->categoryMenu();
        QTRY_COMPARE(menu->tiles().size(), 4);
        QCOMPARE(menu->form(), PosCategoryMenu::Form::Chips);
        // The strip ends above the grid's first line. The grid sits deeper in the layout, so its
        // position is mapped to the screen before the two are compared.
        QVERIFY(menu->geometry().bottom() < screen->productGrid()->mapTo(screen, QPoint(0, 0)).y());
        // At 900 there is no checkout panel beside it, so the strip has the full width.
        QCOMPARE(menu->width(), screen->width());
        QTest::mouseClick(menu->tileFor(QStringLiteral("c-snk")), Qt::LeftButton);
        QVERIFY(menu->tileFor(QStringLiteral("c-snk"))->isSelected());
    }

    void actionControllerReachesTheCounter()
    {
        scriptStore();
        DesktopActionController controller;
        ScreenRegistry &registry = ScreenRegistry::instance();
        registerAppScreens(registry);
        // The screen comes from the registry here, as the app builds it, so this first makes sure
        // that the name leads to the real screen and not to a placeholder.
        QVERIFY(!registry.isPlaceholder(ScreenNames::StoreOwnerPOS));
        ScreenArgs args;
        args.storeId = QStringLiteral("st-1");
        args.storeName = QStringLiteral("Dormek Demo Cafe");
        // The controller travels as a plain QObject pointer inside a QVariant, so the reader has
        // to fetch that same type. It is a local variable and must outlive the hooks the screen
        // puts on it.
        args.extra.insert(QLatin1String(DesktopActionController::kArgName), QVariant::fromValue<QObject *>(&controller));
        auto *screen = qobject_cast<StoreOwnerPOSScreen *>(registry.build(ScreenNames::StoreOwnerPOS, args));
        QVERIFY(screen);
        (void)navigator->push(screen);
        QTRY_COMPARE_WITH_TIMEOUT(screen->productAreaState(), QStringLiteral("grid"), 5000);

        // True means that a screen has taken the hook; the overlay opening shows that it was this
        // one.
        QVERIFY(controller.focusSearch());
        QVERIFY(screen->isDesktopSearchShown());
        // Opening the screen has already loaded the categories, so the refresh is measured as one
        // more than before.
        const int before = backend->countOf("POST", "/get-linked-product-categories/");
        QVERIFY(controller.refreshProducts());
        QTRY_COMPARE_WITH_TIMEOUT(backend->countOf("POST", "/get-linked-product-categories/"), before + 1, 5000);

        // Closed with a page still on its way: the late answer and the hooks change nothing.
        backend->hold("POST", "/product/");
        screen->refreshProducts();
        QTRY_VERIFY_WITH_TIMEOUT(backend->heldCount("POST", "/product/") > 0, 5000);
        // Deleted while its requests are still out, so nothing that handles their answers may
        // touch the screen any more.
        delete screen;
        const int held = backend->heldCount("POST", "/product/");
        // Set up before the release, so that it sees each answer from the first on. Waiting for
        // all of them gives a handler that still used the deleted screen the time to run inside
        // this test.
        AnswersTaken taken(QStringLiteral("/product/"));
        backend->releaseAll("POST", "/product/");
        QTRY_COMPARE_WITH_TIMEOUT(taken.count(), held, 5000);
        // The controller outlives the screen, so its calls must find no hook that still points
        // there.
        controller.focusSearch();
        controller.refreshProducts();
    }

    void openedFromTheMenuInstallsNothing()
    {
        scriptStore();
        registerAppScreens(ScreenRegistry::instance());
        // No controller is put into the arguments. The overlay still has to open and close on
        // Escape, with nobody to hand the focus back to.
        ScreenArgs args;
        args.storeId = QStringLiteral("st-1");
        args.storeName = QStringLiteral("Dormek Demo Cafe");
        auto *screen = qobject_cast<StoreOwnerPOSScreen *>(ScreenRegistry::instance().build(ScreenNames::StoreOwnerPOS, args));
        QVERIFY(screen);
        (void)navigator->push(screen);
        screen->focusSearch();
        QTest::keyClick(screen->searchOverlay()->field(), Qt::Key_Escape);
        QVERIFY(!screen->isDesktopSearchShown());
    }
};

DORMEK_TEST_MAIN(TestStoreOwnerPOSScreen)
} // namespace test_store_owner_pos_screen

#include "test_store_owner_pos_screen.moc"
