#pragma once
#include <qcoro/qcorotask.h>
#include "pos/pos_grid_geometry.h"
#include "ui/navigation/screen.h"
#include <QPointer>
#include <functional>

class DesktopActionController;
class PosBanner;
class PosCatalogue;
class PosCategoryMenu;
class PosFloatingCartButton;
class PosProductGridView;
class PosProductListModel;
class PosSearchOverlay;
class StatePanel;

// The point-of-sale counter: the banner on top; below it the category menu, the product
// grid and, wider than 1100 pixels, the checkout panel; narrower, a floating cart button
// while the cart holds something. The search overlay lies over the whole screen while
// it is open.
//
// It shows PosCatalogue's state and forwards input to it; the cart half's views (the
// checkout panel, the cart sheet, the customer dialogs) are the cart's.
class StoreOwnerPOSScreen : public Screen
{
    Q_OBJECT
public:
    StoreOwnerPOSScreen(QString storeId, QString storeName, std::function<void()> onOpenDrawer = {},
                        DesktopActionController *actionController = nullptr, QWidget *parent = nullptr);
    ~StoreOwnerPOSScreen() override;

    QString storeId() const { return m_storeId; }
    QString storeName() const { return m_storeName; }
    PosCatalogue *catalogue() const { return m_catalogue; }

    // Opens the search overlay and, a moment later, focuses its field.
    void focusSearch();
    // Categories (and products), the cart's validation and the order methods again.
    void refreshProducts();
    bool isDesktopSearchShown() const { return m_showDesktopSearch; }

    // What the body shows at the screen's current width.
    PosFrameLayout frameLayout() const;

    PosBanner *banner() const { return m_banner; }
    PosCategoryMenu *categoryMenu() const { return m_categories; }
    PosProductGridView *productGrid() const { return m_grid; }
    PosProductListModel *productModel() const { return m_products; }
    PosSearchOverlay *searchOverlay() const { return m_overlay; }
    PosFloatingCartButton *floatingCartButton() const { return m_cartButton; }
    QWidget *checkoutPanel() const { return m_checkoutPanel; }
    // What the product area shows: "loading", "error", "empty" or "grid".
    QString productAreaState() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildProductArea();
    void hideDesktopSearchOverlay();
    // The banner's tools.
    QCoro::Task<> openMenuSync();
    QCoro::Task<> openTools();
    void openQRScanner();
    void relayout();
    void showCategories();
    void showProductsStatus();
    void showCart();
    void showCustomer();
    void applyViewPreferences();

    QString m_storeId;
    QString m_storeName;
    std::function<void()> m_onOpenDrawer;
    QPointer<DesktopActionController> m_actionController;
    PosCatalogue *m_catalogue = nullptr;
    bool m_showDesktopSearch = false;

    QWidget *m_body = nullptr;
    PosBanner *m_banner = nullptr;
    PosCategoryMenu *m_categories = nullptr;
    StatePanel *m_productArea = nullptr;
    PosProductGridView *m_grid = nullptr;
    PosProductListModel *m_products = nullptr;
    QWidget *m_checkoutPanel = nullptr;
    PosFloatingCartButton *m_cartButton = nullptr;
    PosSearchOverlay *m_overlay = nullptr;
};
