#pragma once
#include "core/json.h"
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class Navigator;

class QLabel;
class QVBoxLayout;
class QStackedWidget;
struct ScreenArgs;

// The side menu of the chosen store: reaches every area of the client. Entries
// that are also dashboard tabs ask onNavigate first and open a new page only
// when it declines; every other entry opens its screen (built through the
// screen registry) as a new page. It loads the financial years before the
// accounting home opens, switches stores and signs the user out.
class StoreMainDrawer : public QWidget
{
    Q_OBJECT
public:
    // Answers true when the dashboard switched to the tab of that id.
    using NavigateHandler = std::function<bool(const QString &tabId)>;

    static constexpr double kWidthFactor = 0.85;
    static constexpr int kMaxWidth = 340;
    static constexpr std::chrono::milliseconds kComingSoonDuration{4000};
    static inline const QString kDefaultOwnerName = QStringLiteral("Store Owner");

    StoreMainDrawer(QString storeId, QString storeName, NavigateHandler onNavigate = {}, QWidget *parent = nullptr);
    ~StoreMainDrawer() override;

    // Opens a new menu at the left edge of `host`, over a dimming layer that closes
    // it when clicked. The menu is built afresh each time.
    static StoreMainDrawer *open(QWidget *host, QString storeId, QString storeName, NavigateHandler onNavigate = {});
    // The width of the menu in a window that wide.
    static int widthFor(int windowWidth);

    void closeMenu();
    bool isClosed() const { return m_closed; }

    QString storeId() const { return m_storeId; }
    QString storeName() const { return m_storeName; }
    std::optional<QString> ownerName() const { return m_ownerName; }
    bool isOpeningAccounting() const { return m_isOpeningAccounting; }
    // Every registered screen the menu opens.
    QStringList screenNames() const { return m_screenNames; }

Q_SIGNALS:
    void closed();

private:
    void fetchOwnerName();
    QWidget *buildHeader();
    QWidget *buildStoreCard();
    QWidget *buildAccountingCard();
    QWidget *buildDrawerItem(QStringView icon, std::function<void()> onTap, const QString &text,
                             bool isDestructive = false, bool isSmall = false);
    QWidget *buildSectionTitle(const QString &text);
    QWidget *buildExpansionGroup(const QList<QWidget *> &entries, QStringView icon, const QString &text);
    QWidget *buildDivider();

    // Plain entries: close the menu, then push the screen.
    std::function<void()> plain(const QString &screenName, std::function<void(ScreenArgs &)> fill = {});
    // Dashboard tabs: close the menu; push only when onNavigate declines.
    std::function<void()> tab(const QString &tabId, const QString &screenName,
                              std::function<void(ScreenArgs &)> fill = {});
    void handleNavigation(const QString &tabId, std::function<QWidget *()> build);
    QWidget *buildScreen(const QString &screenName, const std::function<void(ScreenArgs &)> &fill) const;

    QCoro::Task<> openAccountingPro();
    QCoro::Task<> switchStore();
    QCoro::Task<> logout();
    static void replaceStackWithStoreSelection(Navigator *navigator);
    void setOpeningAccounting(bool opening);
    void showSnackBar(const QString &text, std::chrono::milliseconds duration);

    QString m_storeId;
    QString m_storeName;
    NavigateHandler m_onNavigate;
    std::optional<QString> m_ownerName;
    bool m_isOpeningAccounting = false;
    bool m_closed = false;
    QLabel *m_ownerLabel = nullptr;
    QStackedWidget *m_accountingBadge = nullptr;
    QStringList m_screenNames;
};
