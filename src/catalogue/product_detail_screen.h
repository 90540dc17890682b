#pragma once
#include "core/json.h"
#include "ui/navigation/screen.h"
#include <QList>
#include <QString>
#include <chrono>

class AppBar;
class ImageSlot;
class ProductDetailCards;
class ProductDetailState;
class ProductHeroBanner;
class ProductInventoryPane;
class ProductManufacturingPane;
class ProductReviewsPane;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

// One product combination of the store: its picture, banner and cards (prices with their editor,
// the channel switches), and the tabs "Inventory" (stock batches), "Reviews" and "Manufacturing".
// Above kWideAbove pixels the cards stand in a left column beside the tabs; narrower, everything is
// one scrolling page with pill tabs. The list's record shows at once; the fresh one replaces it.
class ProductDetailScreen : public Screen
{
    Q_OBJECT
public:
    static constexpr int kWideAbove = 680;
    static constexpr std::chrono::milliseconds kNoticeDuration{2000};

    ProductDetailScreen(QString storeId, QString combinationId, Json product, QWidget *parent = nullptr);
    ~ProductDetailScreen() override;

    ProductDetailState *state() const { return m_state; }
    bool isWide() const { return m_wide; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildNarrowPage();
    QWidget *buildWidePage();
    void applyLayout(bool wide);
    // Shows what the state holds now.
    void sync();
    void syncHero();
    void syncTabs();
    // The reviews' first page once the tab that shows them is on screen.
    void scheduleReviews();

    QString m_storeId;
    QString m_combinationId;
    ProductDetailState *m_state = nullptr;
    bool m_wide = false;
    bool m_layoutApplied = false;

    QStackedWidget *m_pages = nullptr;
    AppBar *m_stateBar = nullptr;

    // The narrow page.
    QWidget *m_narrowPage = nullptr;
    QScrollArea *m_narrowScroll = nullptr;
    QVBoxLayout *m_sheet = nullptr;
    ImageSlot *m_headerImage = nullptr;
    QWidget *m_pinnedBar = nullptr;
    QList<QPushButton *> m_pills;

    // The wide page.
    QWidget *m_widePage = nullptr;
    QVBoxLayout *m_leftColumn = nullptr;
    ImageSlot *m_wideImage = nullptr;
    QTabBar *m_tabBar = nullptr;
    QStackedWidget *m_wideTabs = nullptr;

    // Shown in either page.
    ProductHeroBanner *m_hero = nullptr;
    ProductDetailCards *m_details = nullptr;
    ProductInventoryPane *m_inventoryPane = nullptr;
    ProductReviewsPane *m_reviewsPane = nullptr;
    ProductManufacturingPane *m_manufacturingPane = nullptr;
    QScrollArea *m_manufacturingScroll = nullptr;
    int m_shownTab = 0;   // the tab shown when the state last changed
};
