#include "app/guarded_application.h"
#include "app/my_app.h"
#include "app/screen_catalog.h"
#include "app/startup.h"
#include "app/theme_manager.h"
#include "core/spawn.h"
#include "ui/screen_registry.h"
#include <QPointer>
#include <QScreen>
#include <memory>

namespace {
QCoro::Task<> start(std::unique_ptr<MyApp> *frame)
{
    co_await Startup::run(Startup::defaultSteps([frame]() {
        *frame = std::make_unique<MyApp>();
        // No larger than the screen: on a 1366x768 screen the foot of every page would be off it.
        (*frame)->resize(QSize(1280, 800).boundedTo((*frame)->screen()->availableGeometry().size()));
        (*frame)->show();
    }));
}
} // namespace

int main(int argc, char *argv[])
{
    GuardedApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("dormek"));
    QCoreApplication::setApplicationName(QStringLiteral("dormek"));
    ThemeManager::applyTheme(app);
    registerAppScreens(ScreenRegistry::instance());

    std::unique_ptr<MyApp> frame;
    spawn(start(&frame));
    const int code = app.exec();
    frame.reset();
    return code;
}
