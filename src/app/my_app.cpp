#include "app/my_app.h"
#include "ui/overlays/update_dialog.h"
#include "app/app_routes.h"
#include "app/theme_manager.h"
#include "core/api_service.h"
#include "core/log.h"
#include "core/mobile_services.h"
#include "core/performance_service.h"
#include "core/version_check_service.h"
#include "platform/url_launcher.h"
#include "ui/navigation/navigation_performance_observer.h"
#include "ui/navigation/navigator.h"
#include "ui/keyboard/onscreen_keyboard_host.h"
#include "ui/keyboard/onscreen_keyboard_prefs.h"
#include "ui/overlays/overlay_host.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include <QApplication>
#include <QLocale>
#include <QPointer>
#include <QTimer>

MyApp::MyApp(QWidget *parent, Home home) : QWidget(parent)
{
    setObjectName(QStringLiteral("appFrame"));
    setWindowTitle(kTitle);
    setAutoFillBackground(true);
    // English (United States) is the one supported locale, whatever the machine is set to.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));

    m_navigator = new Navigator(this);
    Navigator::setRoot(m_navigator);
    ApiService::setNavigatorKey(m_navigator);
    m_navigator->setRoutes(appRoutes());
    // The analytics observer records nothing on the desktop; the second turns page changes into traces.
    m_analyticsObserver = std::make_unique<NavigatorObserver>();
    m_performanceObserver = std::make_unique<NavigationPerformanceObserver>(PerformanceService::instance());
    m_navigator->addObserver(m_analyticsObserver.get());
    m_navigator->addObserver(m_performanceObserver.get());

    m_overlays = new OverlayHost(this);
    m_overlays->setNavigator(m_navigator);
    OverlayHost::setInstance(m_overlays);
    // The desktop version check lives in core; its dialog and the browser launcher are installed here.
    UpdateDialog::install();
    WindowsVersionCheckService::setUrlOpener(&UrlLauncher::launch);

    connect(&ThemeManager::instance(), &ThemeManager::themeChanged, this, []() {
        if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
            ThemeManager::applyTheme(*app);
    });

    // The saved keyboard values arrive one turn of the event loop after the first frame.
    QPointer<MyApp> self(this);
    QTimer::singleShot(0, this, [self]() {
        if (self)
            self->loadKeyboardPrefs();
    });
    NotificationService::initialize(m_navigator);
    qCInfo(lcFCM).noquote() << "⚠️ Push notifications not supported on windows";

    if (home == Home::AtOnce)
        showHome();
}

void MyApp::showHome()
{
    if (m_keyboardHost)
        return;
    m_keyboardHost = new OnscreenKeyboardHost(this);
    m_overlays->setTopLayer(m_keyboardHost);
    if (m_keyboardPrefsLoaded)
        m_keyboardPrefsLoaded = true;
    if (m_keyboardHost)
        m_keyboardHost->setInitialValues(m_savedKeyboardWidth, m_savedKeyboardPosition);

    // Home: always the splash screen, whatever is stored; built once the frame's own start has run.
    (void)m_navigator->push(ScreenRegistry::instance().build(ScreenNames::Splash),
                            RouteSettings{QStringLiteral("/"), {}});
}

MyApp::~MyApp()
{
    if (ApiService::navigatorKey() == m_navigator)
        ApiService::setNavigatorKey(nullptr);
    if (OverlayHost::instance() == m_overlays)
        OverlayHost::setInstance(nullptr);
    // The observers go before the navigator reports the pages it drops.
    m_navigator->removeObserver(m_analyticsObserver.get());
    m_navigator->removeObserver(m_performanceObserver.get());
}

void MyApp::loadKeyboardPrefs()
{
    try {
        std::optional<double> width = OnscreenKeyboardPrefs::getWidth();
        std::optional<QPointF> position = OnscreenKeyboardPrefs::getPosition();
        m_savedKeyboardWidth = width;
        m_savedKeyboardPosition = position;
    } catch (...) {
        // The host keeps its defaults.
        return;
    }
    m_keyboardPrefsLoaded = true;
    if (m_keyboardHost)
        m_keyboardHost->setInitialValues(m_savedKeyboardWidth, m_savedKeyboardPosition);
}

void MyApp::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_navigator->setGeometry(rect());
}
