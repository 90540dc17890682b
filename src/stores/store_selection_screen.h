#pragma once
#include "core/json.h"
#include "ui/navigation/screen.h"
#include <QDate>
#include <QTime>
#include <chrono>
#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QStackedWidget;
class StoreCardView;
class StoreFilterModel;
class StoreListModel;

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

    explicit StoreSelectionScreen(QWidget *parent = nullptr);
    ~StoreSelectionScreen() override;

    // "Good morning," before 12, "Good afternoon," before 17, else "Good evening,".
    static QString greetingFor(const QTime &time);
    // "5 Mar, 2026".
    static QString dateText(const QDate &date);

    bool usesGrid() const;
    QLineEdit *searchField() const { return m_searchField; }
    // The cards: every store as a row of the view's model (the stores the search shows).
    StoreCardView *storeView() const { return m_view; }

    // Remembers the store and replaces this screen with its dashboard.
    QCoro::Task<> selectStore(Json store);

protected:
    QCoro::Task<Json> fetch() override;
    void apply(Json stores) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> checkExistingStoreSelection();
    void applyFilter();
    void showBody();
    void updateHeader();
    QWidget *buildCreativeHeader();
    QWidget *buildActionButton(const QString &label, QStringView icon, bool isPrimary, const QString &objectName,
                               std::function<void()> onTap);
    void openDashboard(const QString &storeId, const QString &storeName);
    QCoro::Task<> logout();
    void openCreateStore();
    QCoro::Task<> createStore();

    StoreListModel *m_stores = nullptr;
    StoreFilterModel *m_shown = nullptr;
    QWidget *m_header = nullptr;
    QLabel *m_greeting = nullptr;
    QLabel *m_date = nullptr;
    QLineEdit *m_searchField = nullptr;
    QStackedWidget *m_body = nullptr;
    StoreCardView *m_view = nullptr;
};
