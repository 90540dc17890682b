/*
 * Walks one product through a real window over the demo back-end: card, detail, price edit,
 * switch, batches, reviews, then the narrow layout. The back-end and the screen registry are set
 * up once for the class, and the window is closed after each test. The steps build on each other,
 * so their order matters. Loads and saves finish in the event loop, which is why the QTRY_ macros
 * poll before a result is read.
 */
#include "app/screen_catalog.h"
#include "catalogue/product_detail_lists.h"
#include "catalogue/product_detail_screen.h"
#include "catalogue/product_detail_state.h"
#include "catalogue/products_screen.h"
#include "catalogue/product_list_state.h"
#include "support/test_main.h"
#include "tools/demo_session.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/card_grid_view.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/kit/toggle_switch.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// A product of the demo store as a new owner tries it: from the list to the detail, a price saved,
// a switch turned off, the reviews' second page, and the pill tabs of a narrow window.

namespace test_demo_product_detail {

class TestDemoProductDetail : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    FakeBackend *backend = nullptr;

    // Looked up afresh on each call and null until the detail screen is in the window. find() and
    // text() go through it unchecked, so they may be used only once detail() has been waited for.
    ProductDetailScreen *detail() const { return f.window->findChild<ProductDetailScreen *>(); }
    template<typename T>
    T *find(const char *name) const
    {
        return detail()->findChild<T *>(QLatin1String(name));
    }
    QString text(const char *name) const { return find<QLabel>(name)->text(); }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startDemoSession(this);
        QVERIFY(backend);
        registerAppScreens(ScreenRegistry::instance());
    }

    void cleanup() { f.closeWindow(); }

    void fromTheListToTheDetail()
    {
        f.openWindow(QSize(1100, 800));
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Menu"), QStringLiteral("Menu"), {}));
        auto *products = new ProductsScreen(QStringLiteral("store-1"));
        (void)f.navigator->push(products);
        auto *grid = products->findChild<CardGridView *>(QStringLiteral("productGrid"));
        QTRY_VERIFY(grid->model()->rowCount() > 0);
        grid->activateCard(grid->model()->index(1, 0));
        QTRY_VERIFY(detail());
        // Two waits: first for the screen to exist, then for its own load to end, before any field
        // is touched.
        QTRY_VERIFY(!detail()->state()->isLoading());
        QVERIFY(detail()->isWide());

        // The MRP changed and saved: the reload shows it.
        QTest::mouseClick(find<QPushButton>("editPricesButton"), Qt::LeftButton);
        auto *mrp = find<QLineEdit>("mrpField");
        // keyClicks types at the cursor, so the old price has to go first or the digits would join
        // it.
        mrp->clear();
        QTest::keyClicks(mrp, QStringLiteral("199.5"));
        QTest::mouseClick(find<QPushButton>("savePricesButton"), Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Prices updated successfully"));
        QTRY_VERIFY(!detail()->state()->isLoading());
        // The typed 199.5 comes back with the rupee sign and two decimals, so the label shows a
        // formatted amount and not the raw text.
        QCOMPARE(text("priceMrp"), QStringLiteral("\u20B9 199.50"));

        // "POS Sync" off, and still off after the reload.
        auto *pos = find<ToggleSwitch>("toggle_is_accessible_pos");
        // The switch must start on, or the click would turn it on and the message would differ.
        QVERIFY(pos->isChecked());
        QTest::mouseClick(pos, Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("POS Access disabled"));
        QTRY_VERIFY(pos->isEnabled());
        // The same pointer is read after the reload, so this relies on the reload keeping the
        // switch and not building a new one.
        QTRY_VERIFY(!detail()->state()->isLoading());
        QVERIFY(!pos->isChecked());

        // The stock batches of the record.
        QVERIFY(find<BatchListView>("batchList")->model()->rowCount() > 0);

        // "Reviews", then "Load More".
        detail()->state()->onTabChanged(ProductDetailState::ReviewsTab);
        QTRY_COMPARE(text("reviewCountChip"), QStringLiteral("10 reviews"));
        auto *list = find<ReviewListView>("reviewList");
        QTRY_VERIFY(list->loadMoreButton()->isVisible());
        QTest::mouseClick(list->loadMoreButton(), Qt::LeftButton);
        // The second page adds 4 reviews to the first 10. Nothing is left to load after that, so
        // the button must hide.
        QTRY_COMPARE(text("reviewCountChip"), QStringLiteral("14 reviews"));
        QVERIFY(!list->loadMoreButton()->isVisible());

        // Narrower than 680: one page with pill tabs.
        f.window->resize(600, 800);
        QTRY_VERIFY(!detail()->isWide());
        // The reviews tab was chosen above, so the inventory pill is pressed first to make a real
        // change of tab.
        QTest::mouseClick(find<QPushButton>("tabPill0"), Qt::LeftButton);
        QTRY_VERIFY(find<QWidget>("inventoryTab")->isVisible());
        QVERIFY(!find<QWidget>("reviewsTab")->isVisible());
        QTest::mouseClick(find<QPushButton>("tabPill1"), Qt::LeftButton);
        QTRY_VERIFY(find<QWidget>("reviewsTab")->isVisible());
        // The count stays at 14, not 10: the change of layout keeps the reviews already loaded.
        QCOMPARE(text("reviewCountChip"), QStringLiteral("14 reviews"));
    }
};

DORMEK_TEST_MAIN(TestDemoProductDetail)
} // namespace test_demo_product_detail

#include "test_demo_product_detail.moc"
