#pragma once
#include "catalogue/manufacturing_dialogs.h"
#include "core/json.h"
#include "ui/navigation/screen.h"
#include <QList>
#include <QString>
#include <array>
#include <chrono>
#include <qcoro/qcorotask.h>

class AppBar;
class BatchListModel;
class BatchListView;
class BusyButton;
class CardColumnView;
class ImageSlot;
class ProductDetailState;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QVBoxLayout;
class ManufacturingState;
class ReviewListModel;
class ReviewListView;
class StatePanel;
class ToggleSwitch;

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
    static constexpr std::chrono::milliseconds kPrintNoticeDuration{4000};

    ProductDetailScreen(QString storeId, QString combinationId, Json product, QWidget *parent = nullptr);
    ~ProductDetailScreen() override;

    ProductDetailState *state() const { return m_state; }
    bool isWide() const { return m_wide; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildNarrowPage();
    QWidget *buildWidePage();
    QWidget *buildHero();
    QWidget *buildDetails();
    QWidget *buildPricing();
    QWidget *buildAccess();
    QWidget *buildInventoryPane();
    QWidget *buildReviewsPane();
    QWidget *buildManufacturingPane();
    void applyLayout(bool wide);
    // Shows what the state holds now.
    void sync();
    void syncHero();
    void syncDetails();
    void syncTabs();
    void syncReviews();
    void syncManufacturing();
    QWidget *bomCard(const Json &bom);
    // The third tab came into view: loads unless a load succeeded.
    void manufacturingShown();
    void productionEnded(ProduceEnd end);
    QCoro::Task<> createBom();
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
    QWidget *m_hero = nullptr;
    ImageSlot *m_thumbnail = nullptr;
    QLabel *m_statusChip = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_categoryChip = nullptr;
    QWidget *m_details = nullptr;
    std::array<QLabel *, 3> m_stats{};
    QPushButton *m_editPrices = nullptr;
    QWidget *m_priceView = nullptr;
    QWidget *m_priceEditor = nullptr;
    std::array<QLabel *, 4> m_priceColumns{};
    std::array<QLineEdit *, 4> m_priceFields{};
    BusyButton *m_savePrices = nullptr;
    std::array<QLabel *, 4> m_detailRows{};
    QList<ToggleSwitch *> m_toggles;

    QWidget *m_inventoryPane = nullptr;
    BatchListModel *m_batches = nullptr;
    BatchListView *m_batchList = nullptr;
    QWidget *m_noBatches = nullptr;

    QWidget *m_reviewsPane = nullptr;
    QLabel *m_reviewsChip = nullptr;
    QWidget *m_noReviews = nullptr;
    ReviewListModel *m_reviews = nullptr;
    ReviewListView *m_reviewList = nullptr;

    QWidget *m_manufacturingPane = nullptr;
    QScrollArea *m_manufacturingScroll = nullptr;
    ManufacturingState *m_manufacturing = nullptr;
    int m_shownTab = 0;   // the tab shown when the state last changed
    QLabel *m_bomCount = nullptr;
    QToolButton *m_methodButton = nullptr;
    StatePanel *m_bomPanel = nullptr;
    QWidget *m_bomEmpty = nullptr;
    QLabel *m_bomEmptyText = nullptr;
    QWidget *m_bomCardBox = nullptr;
    QVBoxLayout *m_bomCards = nullptr;
};
