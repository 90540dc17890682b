/*
 * Works the counter with mouse clicks and cart calls while the accessible tree of the whole window
 * is walked again and again. The steps build on each other: the last category chosen supplies the
 * products, the products clicked fill the cart, and the cart is then changed and emptied. A bare
 * walk is made in the middle of a change, where reading the tree must merely be survived, and a
 * verified one once the screen has settled. The back-end is started once, while each test has its
 * own window.
 */
#include "demo_session.h"
#include "pos/pos_cart.h"
#include "pos/pos_catalogue.h"
#include "pos/pos_category_menu.h"
#include "pos/pos_product_grid.h"
#include "pos/store_owner_pos_screen.h"
#include "support/accessibility/accessible_walk.h"
#include "support/test_main.h"
#include <QPushButton>
#include <QtTest>

// The counter read by a screen reader over the demo store: categories chosen, cart lines added,
// changed and removed, each change read while it happens and after.

namespace test_demo_screen_reader {

class TestDemoScreenReader : public QObject, private ScreenFixture
{
    Q_OBJECT
    FakeBackend *backend = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        backend = startDemoSession(this);
        QVERIFY(backend);
    }

    void init()
    {
        openWindow(QSize(1366, 768));
        showWindow();
    }

    void cleanup() { closeWindow(); }

    void theCounter()
    {
        // The probe stays for the whole test, so it hears the events of every step; its count is
        // checked at the end.
        ScreenReaderProbe reader;
        auto *screen = new StoreOwnerPOSScreen(QStringLiteral("st-1"), QStringLiteral("Dormek Demo Cafe"), {}, nullptr);
        (void)navigator->push(screen);
        // The products arrive after the screen is pushed, so the grid is waited for, up to five
        // seconds.
        QTRY_COMPARE_WITH_TIMEOUT(screen->productAreaState(), QStringLiteral("grid"), 5000);
        VERIFY_ACCESSIBLE_TREE(window, "the counter");

        PosCategoryMenu *menu = screen->categoryMenu();
        // The loop below clicks tile 2, so at least three tiles must be there first.
        QTRY_VERIFY(menu->tiles().size() > 2);
        // Each click lands on another tile than the one before, and tile 0 comes last, so the cart
        // steps work on the first category's products.
        for (int i : {1, 2, 0}) {
            QTest::mouseClick(menu->tiles().at(i), Qt::LeftButton);
            walkAccessibleTree(window);   // while the products change, as the bridge may
            QTRY_COMPARE_WITH_TIMEOUT(screen->productAreaState(), QStringLiteral("grid"), 5000);
            VERIFY_ACCESSIBLE_TREE(window, "a category");
        }

        PosProductGridView *grid = screen->productGrid();
        auto *cart = qobject_cast<PosCart *>(screen->catalogue()->cartHalf());
        QVERIFY(cart);
        // Three clicks make two lines: row 0, row 6, then row 0 again, which adds to the line it
        // already has.
        for (int row : {0, 6, 0}) {
            const QRect card = grid->visualRect(grid->model()->index(row, 0));
            // The click goes a quarter of the card's height above its centre: on a card 200 high,
            // 50 above the middle.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, card.center() - QPoint(0, card.height() / 4));
            walkAccessibleTree(window);
        }
        QTRY_COMPARE_WITH_TIMEOUT(screen->catalogue()->state().cartItems.size(), size_t(2), 5000);
        VERIFY_ACCESSIBLE_TREE(window, "two lines");

        // A copy, since setting the quantity changes the cart it was read from.
        const Json first = screen->catalogue()->state().cartItems.front();
        QVERIFY(awaitTask(cart->setCartItemQuantity(jsonString(first, "product_combination_id"),
                                                    jsonString(first, "product_id"), 4))
                    .ok());
        VERIFY_ACCESSIBLE_TREE(window, "a quantity changed");
        // The first through the removal question, read while it is open.
        const auto asked = startTask(cart->confirmAndDeleteCartItem(screen->catalogue()->state().cartItems.front(), {}));
        // The removal was started without waiting for it, as it ends only after the question is
        // answered. Waiting there would leave nobody to press the button.
        QPushButton *remove = nullptr;
        // The dialog opens a little later, so the button is looked for until it is found; the
        // pointer is kept for the click.
        QTRY_VERIFY((remove = window->findChild<QPushButton *>(QStringLiteral("removeConfirm"))));
        VERIFY_ACCESSIBLE_TREE(window, "the removal question");
        QTest::mouseClick(remove, Qt::LeftButton);
        QTRY_VERIFY(asked->finished);
        // A true value means the removal was confirmed, beyond the task having ended without an
        // error.
        QVERIFY(asked->ok() && *asked->value);
        VERIFY_ACCESSIBLE_TREE(window, "the question answered");
        // The cart is read afresh on each round and its last line removed, so the loop ends with
        // the empty cart walked too. A failed removal returns from the test instead of looping on.
        while (!screen->catalogue()->state().cartItems.empty()) {
            const Json line = screen->catalogue()->state().cartItems.back();
            QVERIFY(awaitTask(cart->deleteCartItem(jsonString(line, "product_combination_id"),
                                                   jsonString(line, "product_id")))
                        .ok());
            VERIFY_ACCESSIBLE_TREE(window, "a line removed");
        }
        // With no events read, the walks above would have passed without any reader being told of
        // the changes.
        QVERIFY(reader.eventsRead() > 0);
    }
};

DORMEK_TEST_MAIN(TestDemoScreenReader)
} // namespace test_demo_screen_reader

#include "test_demo_screen_reader.moc"
