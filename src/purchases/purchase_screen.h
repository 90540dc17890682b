#pragma once
#include "core/event_bus.h"
#include "core/json.h"
#include "ui/kit/list_shell.h"
#include <QList>
#include <functional>
#include <optional>

class PurchaseRegister;
class QLabel;
class QPushButton;
class QToolButton;
class RegisterViews;
struct NetworkSpeedResult;

// The store's purchase register: the vouchers newest first with a date filter, payment chips over what
// is loaded, four counts, a voucher's detail, and the two roads of adding a purchase. The dashboard's
// "purchases" tab gives onOpenDrawer; without it the menu button opens the screen's own side menu.
class PurchaseScreen : public Kit::ListShell
{
    Q_OBJECT
public:
    static constexpr int kTableAbove = 600;   // a wider body shows the table and REFRESH, else cards

    PurchaseScreen(QString storeId, QString storeName, std::function<void()> onOpenDrawer = {},
                   QWidget *parent = nullptr);
    ~PurchaseScreen() override;

    PurchaseRegister *purchaseRegister() const { return m_register; }
    RegisterViews *views() const { return m_views; }
    // The speed of the network analyser's latest result; none before a first one.
    std::optional<double> networkMbps() const { return m_networkMbps; }

    void openMenu();
    // The date button: picks a range without one, clears it with one.
    QCoro::Task<> pickOrClearRange();
    void clearRange();
    void choosePayment(const QString &status);
    QCoro::Task<> openPurchase(int row);

    // The "Add New Purchase" sheet and its two roads; each answers once the road ended.
    QCoro::Task<> showAddPurchaseMenu();
    QCoro::Task<> manualEntry();
    QCoro::Task<> handleAiPurchase();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Stat
    {
        QWidget *card = nullptr;
        QLabel *label = nullptr;
        QLabel *value = nullptr;
        QString wideLabel;
        QString compactLabel;
    };
    QWidget *buildStats(QWidget *parent);
    QWidget *buildChips(QWidget *parent);
    void updateStats();
    void updateDateButton();
    void updateLayout();
    void takeSpeed(const NetworkSpeedResult &result);

    QString m_storeId;
    QString m_storeName;
    std::function<void()> m_onOpenDrawer;
    std::optional<double> m_networkMbps;
    PurchaseRegister *m_register = nullptr;
    RegisterViews *m_views = nullptr;
    QToolButton *m_dateButton = nullptr;
    QLabel *m_dateCaption = nullptr;
    QWidget *m_refreshBox = nullptr;
    QList<QPushButton *> m_chips;
    QList<Stat> m_stats;
    QWidget *m_statsRow = nullptr;
    QLabel *m_skipped = nullptr;   // how many vouchers could not be read
    QPushButton *m_clearFilter = nullptr;
    EventSubscription m_entryCreated;
};
