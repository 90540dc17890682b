#include "app/guarded_application.h"
#include "app/my_app.h"
#include "app/screen_catalog.h"
#include "app/startup.h"
#include "app/theme_manager.h"
#include "core/spawn.h"
#include "platform/web_engine_sanitizer.h"
#include "platform/web_engine_view.h"
#include "ui/kit/accessible_scroll_area.h"
#include "ui/navigation/return_presses_buttons.h"
#include "ui/navigation/screen_registry.h"
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QScreen>

namespace {
// 1280x800 where it fits with its frame (the 80 pixels); on a desktop barely larger or smaller
// (1366x768, 1280x800) it takes the whole work area instead of running past the bottom of the
// screen.
//
// The frame's children are shown just after the window itself: showing a child first would start
// the platform's accessibility bridge (a session-bus connection, on a machine without one the
// launch of a bus) before the window is mapped. Nothing is painted before the event loop runs, so
// the first frame drawn is the same.
void showFrame(MyApp &frame)
{
    QList<QWidget *> children;
    for (QWidget *child : frame.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const bool hiddenByHand = child->testAttribute(Qt::WA_WState_ExplicitShowHide) && child->isHidden();
        if (!child->isWindow() && !hiddenByHand) {
            child->hide();
            children.append(child);
        }
    }
    const QSize preferred(1280, 800);
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(QPoint(), preferred);
    if (available.width() > preferred.width() + 80 && available.height() > preferred.height() + 80) {
        frame.resize(preferred);
        frame.show();
    } else {
        frame.setGeometry(available);
        frame.showMaximized();
    }
    for (QWidget *child : children)
        child->show();
}
} // namespace

int main(int argc, char *argv[])
{
    // No Qt::AA_ShareOpenGLContexts: it would make an OpenGL context (and load the GL driver) before
    // the first window. The web engine's plugin makes the shared context when it loads.
    GuardedApplication app(argc, argv);
    installWebEngineViews();
    QCoreApplication::setOrganizationName(QStringLiteral("dormek"));
    QCoreApplication::setApplicationName(QStringLiteral("dormek"));
    ThemeManager::applyThemeWithoutFont(app);
    installReturnPressesButtons(&app);
    installAccessibleScrollAreas();
    registerAppScreens(ScreenRegistry::instance());

    // The window first: start-up's steps run behind it, and then it gets its home (the splash).
    // It shows nothing that needs a font yet, so the font database is read once it shows.
    MyApp frame(nullptr, MyApp::Home::Later);
    showFrame(frame);
    ThemeManager::applyFont(app);
    QPointer<MyApp> shown(&frame);
    spawn(Startup::run(Startup::defaultSteps([shown]() {
        if (shown)
            shown->showHome();
    })));
    return app.exec();
}
