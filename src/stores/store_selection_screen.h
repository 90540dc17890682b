#pragma once
#include "core/json.h"
#include "ui/screen.h"
#include <QDate>
#include <QTime>
#include <chrono>
#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;

namespace store_selection_detail {
class StoreCardArea;
}

// Where a signed-in user picks the store to work in. With a remembered store
// it passes straight through to the dashboard; otherwise it lists the stores
// the account may manage, under a fixed header with a greeting, the date, a
// search field, LOGOUT and NEW STORE.
class StoreSelectionScreen : public Screen
{
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 212;
    // Above this body width the stores stand in a grid, else in one column.
    static constexpr int kGridBreakpoint = 700;
    static constexpr int kGridMaxCellWidth = 450;
    static constexpr int kGridCellHeight = 350;
    static constexpr int kGridSpacing = 24;
    static constexpr int kGridMargin = 24;
    static constexpr int kColumnCardHeight = 320;
    static constexpr int kColumnSpacing = 24;
    static constexpr int kColumnSideMargin = 20;
    static constexpr int kColumnVerticalMargin = 24;
    // How far the wheel must pull down at the top of the list to refresh it.
    static constexpr int kPullRefreshDistance = 240;
    static inline const QString kStoreIdKey = QStringLiteral("selected_store_id");
    static inline const QString kStoreNameKey = QStringLiteral("selected_store_name");

    explicit StoreSelectionScreen(QWidget *parent = nullptr);
    ~StoreSelectionScreen() override;

    // "Good morning," before 12, "Good afternoon," before 17, else "Good evening,".
    static QString greetingFor(const QTime &time);
    // "5 Mar, 2026".
    static QString dateText(const QDate &date);
    // The records, in their order, whose lower-cased name, city or area contains the
    // lower-cased query (not trimmed); all of them for an empty query.
    static Json filterStores(const Json &stores, const QString &query);
    // The card's location line: "area, city", or the city alone when the area is empty.
    static QString locationLine(const Json &store);

    const Json &allStores() const { return m_allStores; }
    const Json &shownStores() const { return m_shownStores; }
    bool usesGrid() const;
    QLineEdit *searchField() const { return m_searchField; }

    // Remembers the store and replaces this screen with its dashboard.
    QCoro::Task<> selectStore(Json store);

protected:
    QCoro::Task<Json> fetch() override;
    void apply(Json stores) override;
    QString errorTextFor(std::exception_ptr error) const override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<> checkExistingStoreSelection();
    void applyFilter();
    void rebuildList();
    void updateHeader();
    QWidget *buildCreativeHeader();
    QWidget *buildActionButton(const QString &label, QStringView icon, bool isPrimary, const QString &objectName,
                               std::function<void()> onTap);
    void openDashboard(const QString &storeId, const QString &storeName);
    QCoro::Task<> logout();
    void openCreateStore();

    Json m_allStores = Json::array();
    Json m_shownStores = Json::array();
    QWidget *m_header = nullptr;
    QLabel *m_greeting = nullptr;
    QLabel *m_date = nullptr;
    QLineEdit *m_searchField = nullptr;
    QStackedWidget *m_body = nullptr;
    QScrollArea *m_scroll = nullptr;
    store_selection_detail::StoreCardArea *m_cards = nullptr;
    int m_pullDistance = 0;
};
