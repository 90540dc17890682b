#pragma once
#include "core/loadable.h"
#include "core/event_bus.h"
#include "core/json.h"
#include "orders/order_rules.h"
#include "ui/navigation/screen.h"
#include <QList>
#include <functional>
#include <optional>

class OrderCardDelegate;
class OrderListModel;
class OrderSearchFilter;
class PageLoader;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class Spinner;
class TranslatedText;

// The store's order register: the orders page by page as the back-end returns them, under a
// banner with the menu, the title, a date filter, a search field, a refresh control and a row of
// status filters. The search text filters the loaded orders (it reaches no request). A card opens
// the order's detail. Every order placed at the counter or changed
// on a detail reloads the first page with the filters kept.
class OrdersListScreen : public Screen
{
    Q_OBJECT
public:
    static constexpr int kGridFrom = 600;        // wider than this: a grid of cards
    static inline const QDate kFirstPickableDate{2020, 1, 1};

    OrdersListScreen(std::optional<QString> storeId, std::function<void()> onOpenDrawer, QWidget *parent = nullptr);
    ~OrdersListScreen() override;

    std::optional<QString> storeId() const { return m_storeId; }
    std::optional<QString> storeName() const { return m_storeName; }
    QString bannerTitle() const;
    OrderListModel *orders() const { return m_orders; }
    // What the list shows: the loaded orders that match the search text.
    OrderSearchFilter *matches() const { return m_matches; }
    PageLoader *loader() const { return m_loader; }
    QListView *view() const { return m_view; }
    bool usesGrid() const { return m_grid; }
    const Json &statusOptions() const { return m_statusOptions; }
    std::optional<QString> selectedStatus() const { return m_selectedStatus; }
    std::optional<OrderRules::DateRange> dateRange() const { return m_dateRange; }
    QList<QPushButton *> statusButtons() const { return m_statusButtons; }
    const LoadState *statusOptionsLoad() const;
    bool showsSearch() const { return m_showSearch; }

    // The banner's and the status row's actions.
    void selectStatus(const std::optional<QString> &status);
    void applyDateRange(const std::optional<OrderRules::DateRange> &range);
    void toggleSearch();
    void submitSearch();
    QCoro::Task<> pickDateRange();
    // Opens the order's detail.
    void openOrder(const Json &order);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void init();
    QWidget *buildBanner();
    QWidget *bannerControl(const QString &label, QToolButton *button, TranslatedText **labelOut = nullptr);
    void rebuildStatusRow();
    void deriveStatusOptions();
    void updateBody();
    // The list's query: the chosen status and dates.
    void askQuery();
    void searchTextChanged(const QString &text);
    void updateLayout();
    void updateDateButton();
    void openMenu();
    QCoro::Task<> fetchStoreName();
    void fetchStatusOptions();
    void statusOptionsLoaded();

    std::optional<QString> m_storeId;
    std::optional<QString> m_givenStoreId;
    std::function<void()> m_onOpenDrawer;
    std::optional<QString> m_storeName;
    Json m_statusOptions = Json::array();
    Loadable<Json> *m_statusLoad = nullptr;
    std::optional<QString> m_selectedStatus;
    std::optional<OrderRules::DateRange> m_dateRange;
    bool m_showSearch = false;
    bool m_grid = false;
    bool m_layoutDone = false;

    OrderListModel *m_orders = nullptr;
    OrderSearchFilter *m_matches = nullptr;
    OrderCardDelegate *m_delegate = nullptr;
    PageLoader *m_loader = nullptr;
    QStackedWidget *m_body = nullptr;
    QListView *m_view = nullptr;
    QLabel *m_title = nullptr;
    QToolButton *m_dateButton = nullptr;
    TranslatedText *m_dateLabel = nullptr;
    QToolButton *m_searchButton = nullptr;
    QLineEdit *m_searchField = nullptr;
    QWidget *m_statusRow = nullptr;
    QScrollArea *m_statusScroll = nullptr;
    QHBoxLayout *m_statusLayout = nullptr;
    Spinner *m_statusSpinner = nullptr;
    QList<QPushButton *> m_statusButtons;
    EventSubscription m_orderPlacedSubscription;
    EventSubscription m_statusUpdatedSubscription;
};
