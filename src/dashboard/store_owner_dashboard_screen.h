#pragma once
#include "core/json.h"
#include "ui/navigation/screen.h"
#include <QList>
#include <QPointer>
#include <chrono>
#include <qcoro/qcorotask.h>

class DesktopActionController;
class DesktopShortcutWrapper;
class KeyboardShortcutsOverlay;
class QGridLayout;
class QStackedWidget;
class StoreMainDrawer;
struct ShortcutCallbacks;

namespace dashboard_detail {
class BottomNavItem;
class AssistantIconTicker;
}

// The main frame once a store is chosen: the tab screens of the daily work
// (all built at once and kept alive), a bottom bar that switches them, the
// side menu, the assistant over the whole frame, the shortcut help panel and
// the desktop shortcuts. Leaving it asks first ("Exit App").
class StoreOwnerDashboardScreen : public Screen
{
    Q_OBJECT
public:
    static inline const QString kAssistantId = QStringLiteral("assistant");
    // The assistant screen's invokable that stops its page (called before it is hidden).
    static constexpr const char *kStopAssistantMethod = "stopAssistant";
    static constexpr std::chrono::milliseconds kLabelStyleDuration{200};
    static constexpr std::chrono::milliseconds kPulsePeriod{2000};
    static constexpr std::chrono::milliseconds kRotatePeriod{4000};
    static constexpr std::chrono::milliseconds kGlowPeriod{1500};

    StoreOwnerDashboardScreen(QString storeId, QString storeName, QWidget *parent = nullptr);
    ~StoreOwnerDashboardScreen() override;

    // The tab list used when the remote setting cannot be read.
    static QList<Json> defaultTabs();
    // The fixed entry always appended last.
    static Json assistantTab();
    // The remote tab list (the default list when reading fails), every "assistant"
    // entry removed and the fixed one appended: exactly one, always last.
    static QList<Json> loadTabs();
    // Every registered screen the dashboard builds: the tab screens and the assistant.
    static QStringList screenNames();
    // Registers the store's side menu with DrawerService, so other areas' screens open it.
    static void registerDrawer();

    QString storeId() const { return m_storeId; }
    QString storeName() const { return m_storeName; }
    const QList<Json> &tabs() const { return m_tabs; }
    int currentIndex() const { return m_currentIndex; }
    bool isAssistantShown() const { return m_showAssistant; }
    bool isShortcutsOverlayShown() const { return m_showShortcutsOverlay; }
    DesktopActionController *actionController() const { return m_actionController; }
    DesktopShortcutWrapper *shortcutWrapper() const { return m_wrapper; }
    QWidget *tabScreen(int index) const;
    QWidget *assistantScreen() const { return m_assistant; }
    KeyboardShortcutsOverlay *shortcutsOverlay() const;
    StoreMainDrawer *drawer() const;

    // The side menu's tab selection: false when no tab has that id.
    bool selectTabById(const QString &id);
    // A tap on the bottom bar item at `index`.
    void tapTab(int index);
    void openDrawer();
    void showAssistant();
    // The assistant's own close: hide it and stop its page.
    void closeAssistant();
    void setShortcutsOverlayShown(bool shown);

    // Asks "Exit App" first; leaves only on YES.
    QCoro::Task<bool> willPop() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ShortcutCallbacks shortcutCallbacks();
    QWidget *buildTabScreen(const Json &tab);
    QWidget *buildBottomNavigationBar();
    void setCurrentIndex(int index);
    void hideAssistant(bool stop);
    void refreshFrame();
    void restack();
    void ensureFocusInside();
    bool isCurrentPage() const;
    QCoro::Task<> checkAppVersion();
    QCoro::Task<> confirmWindowClose();

    QString m_storeId;
    QString m_storeName;
    QList<Json> m_tabs;
    int m_currentIndex = 0;
    bool m_showAssistant = false;
    bool m_showShortcutsOverlay = false;
    bool m_started = false;
    bool m_exitConfirmed = false;
    bool m_exitPromptOpen = false;

    DesktopActionController *m_actionController = nullptr;
    DesktopShortcutWrapper *m_wrapper = nullptr;
    QWidget *m_frame = nullptr;
    QGridLayout *m_frameLayout = nullptr;
    QWidget *m_scaffold = nullptr;
    QStackedWidget *m_tabStack = nullptr;
    QList<dashboard_detail::BottomNavItem *> m_navItems;
    dashboard_detail::AssistantIconTicker *m_ticker = nullptr;
    QPointer<QWidget> m_assistant;
    QPointer<KeyboardShortcutsOverlay> m_shortcutsOverlay;
    QPointer<StoreMainDrawer> m_drawer;
    QPointer<QWidget> m_closeFilterWindow;
};
