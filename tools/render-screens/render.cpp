#include "render.h"
#include "app/my_app.h"
#include "app/screen_catalog.h"
#include "auth/splash_screen.h"
#include "core/api_service.h"
#include "core/financial_year.h"
#include "core/store_lists_api.h"
#include "tools/demo_session.h"
#include "ui/kit/cached_network_image.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/screen.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include "ui/overlays/overlay_host.h"
#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QVariantAnimation>
#include <cstdio>

namespace {
using namespace std::chrono_literals;

void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// A screen counts as drawn once nothing has moved for this long: no load, no request, no animation.
constexpr auto kQuiet = 300ms;
// And then a little more, for what a finished load lays out on its next turn.
constexpr auto kSettle = 200ms;
// The splash is drawn with its logo whole, before the bar bursts open into plain blue.
constexpr auto kSplashMoment = 700ms;

// The demo store as the menu opens its screens: its id and name, and its working financial year.
struct DemoStore
{
    QString id;
    QString name;
    Json years = Json::array();
    Json year = Json::object();
};

// The store, its years and the other addresses of the session on the fake back-end, so that no
// screen reaches outside (the chat, the PIN-code lookup, the assistant, the version file).
std::optional<DemoStore> openDemoStore(FakeBackend &backend)
{
    const QString root = backend.baseUrl().chopped(QStringLiteral("/api/v1").size());
    qputenv("DORMEK_CHAT_BASE_URL", (root + QStringLiteral("/chat/api/v1")).toUtf8());
    qputenv("DORMEK_WEBSITE_URL", root.toUtf8());
    qputenv("DORMEK_PINCODE_BASE_URL", root.toUtf8());
    qputenv("DORMEK_ASSISTANT_URL", root.toUtf8());

    const Json store = demoStores().at(0);
    DemoStore demo{jsonString(store, "id"), jsonString(store, "name")};
    Outcome<Json> years = awaitTask(StoreListsApi::getFinancialYearRows(demo.id));
    if (!years.ok() || !years.value->is_array() || years.value->empty())
        return std::nullopt;
    demo.years = *years.value;
    demo.year = demo.years.at(0);
    for (const Json &row : demo.years)
        if (FinancialYearRow::isActive(row))
            demo.year = row;
    return demo;
}

// What the menu (or the screen that leads to it) hands the screen: every screen gets the store and
// its working year and reads what it needs; the order, product and year record go to the screens
// that show one.
ScreenArgs argsFor(const QString &name, const DemoStore &demo)
{
    ScreenArgs args;
    args.storeId = demo.id;
    args.storeName = demo.name;
    args.financialYears = demo.years;
    args.financialYearId = FinancialYearRow::id(demo.year);
    args.label = FinancialYearRow::label(demo.year);
    args.phoneNumber = QStringLiteral("9876543210");
    args.orderId = QStringLiteral("demo-order-0001");   // a completed order, paid
    args.combinationId = QStringLiteral("comb-1");
    if (name == QLatin1String(ScreenNames::FinancialYearDetail) || name == QLatin1String(ScreenNames::TaxComplianceDetail))
        args.record = demo.year;
    return args;
}

// Something on the way: a visible screen's load, a request of the client or of its pictures, or an
// animation that will end (a spinner's endless one is never waited for).
bool busy(const QWidget *window)
{
    for (const Screen *screen : window->findChildren<Screen *>())
        if (screen->isVisible() && screen->isLoading())
            return true;
    for (const QNetworkAccessManager *network : {ApiService::network(), CustomCachedNetworkImage::network()})
        for (const QNetworkReply *reply : network->findChildren<QNetworkReply *>())
            if (reply->isRunning())
                return true;
    for (const QAbstractAnimation *animation : window->findChildren<QAbstractAnimation *>())
        if (animation->state() == QAbstractAnimation::Running && animation->loopCount() >= 0)
            return true;
    return false;
}

// Waits until the window has been quiet for kQuiet (then kSettle more), or the bound runs out.
bool waitUntilDrawn(const QWidget *window, const FakeBackend &backend, std::chrono::milliseconds bound)
{
    QElapsedTimer total;
    total.start();
    QElapsedTimer quiet;
    quiet.start();
    qsizetype requests = backend.requests().size();
    while (total.elapsed() < bound.count()) {
        spinEventLoop(25);
        if (backend.requests().size() != requests || busy(window)) {
            requests = backend.requests().size();
            quiet.restart();
        } else if (quiet.elapsed() >= kQuiet.count()) {
            spinEventLoop(int(kSettle.count()));
            return true;
        }
    }
    return false;
}

// Endless animations (a bobbing pin, a spinner) held at their start, so that each run draws the same.
void holdEndlessAnimations(const QWidget *window)
{
    for (QAbstractAnimation *animation : window->findChildren<QAbstractAnimation *>()) {
        if (animation->state() == QAbstractAnimation::Running && animation->loopCount() < 0) {
            animation->pause();
            animation->setCurrentTime(0);
        }
    }
    spinEventLoop(30);
}

// The failures the visible screens show, joined.
QString shownFailures(const QWidget *window)
{
    QStringList failures;
    for (const Screen *screen : window->findChildren<Screen *>())
        if (screen->isVisible() && !screen->errorText().isEmpty())
            failures << screen->errorText();
    failures.removeDuplicates();
    return failures.join(QStringLiteral(" | "));
}

// A sheet or dialog a screen opens from its main button, drawn over it as <screen>--<button>.png.
struct Sheet
{
    const char *screen;
    const char *button;   // the button's object name
};
constexpr Sheet kSheets[] = {
    {ScreenNames::Coupons, "newCouponButton"},         {ScreenNames::FinancialYears, "newYearButton"},
    {ScreenNames::Inventory, "newGodownButton"},       {ScreenNames::OrdersList, "dateButton"},
    {ScreenNames::ProductDetail, "editPricesButton"},  {ScreenNames::Products, "addProductButton"},
    {ScreenNames::Purchase, "newButton"},              {ScreenNames::Receipts, "filterButton"},
    {ScreenNames::Sales, "filterButton"},              {ScreenNames::StaffManagement, "addStaffButton"},
    {ScreenNames::SuppliersList, "newButton"},         {ScreenNames::TableManagement, "addTableButton"},
};

// Opens each state in the frame, one after the other, and saves its picture.
class Renderer
{
public:
    Renderer(const RenderOptions &options, const DemoStore &demo, const FakeBackend &backend)
        : m_options(options), m_demo(demo), m_backend(backend)
    {
        // The frame as the application has it, without the splash as its home.
        m_frame.resize(options.size);
        m_frame.show();
        spinEventLoop(50);
    }

    ~Renderer()
    {
        closeOverlays();
        (void)m_frame.navigator()->pushAndRemoveUntil(new QWidget, Navigator::removeAll());
        spinEventLoop(50);
    }

    // The screen alone, or with the sheet its button opens. False when the picture could not be written.
    bool render(const QString &name, const QString &button = {})
    {
        const QString picture = button.isEmpty() ? name : name + QStringLiteral("--") + button;
        QElapsedTimer clock;
        clock.start();
        closeOverlays();
        QWidget *page = ScreenRegistry::instance().build(name, argsFor(name, m_demo));
        (void)m_frame.navigator()->pushAndRemoveUntil(page, Navigator::removeAll());
        auto *splashAnimation = name == QLatin1String(ScreenNames::Splash) ? page->findChild<QVariantAnimation *>() : nullptr;
        if (splashAnimation) {
            splashAnimation->pause();
            splashAnimation->setCurrentTime(int(kSplashMoment.count()));
        }
        bool drawn = waitUntilDrawn(&m_frame, m_backend, m_options.loadBound);
        if (!button.isEmpty()) {
            auto *pressed = visibleChild<QAbstractButton>(page, button);
            if (!pressed) {
                say(QStringLiteral("%1: no button %2 shown").arg(picture, button));
                m_failed << picture;
                return true;
            }
            pressed->click();
            drawn = waitUntilDrawn(&m_frame, m_backend, m_options.loadBound) && drawn;
        }
        holdEndlessAnimations(&m_frame);
        const QString file = QDir(m_options.outDir).filePath(picture + QStringLiteral(".png"));
        if (!m_frame.grab().save(file, "PNG")) {
            say(QStringLiteral("render-screens: cannot write %1").arg(file));
            return false;
        }
        ++m_rendered;
        QString line = QStringLiteral("%1: %2 ms").arg(picture).arg(clock.elapsed());
        if (!drawn) {
            m_stillLoading << picture;
            line += QStringLiteral(", still loading after %1 ms").arg(m_options.loadBound.count());
        }
        const Route *route = m_frame.navigator()->currentRoute();
        if (route && route->screenName() != name)
            line += QStringLiteral(", shows %1").arg(route->screenName());
        if (const QString failures = shownFailures(&m_frame); !failures.isEmpty())
            line += QStringLiteral(", shows the failure: ") + failures;
        say(line);
        return true;
    }

    void skip(const QString &name)
    {
        say(QStringLiteral("%1: not a screen of the registry").arg(name));
        m_failed << name;
    }

    // The summary; answers the exit code.
    int finish() const
    {
        say(QStringLiteral("%1 pictures in %2").arg(m_rendered).arg(m_options.outDir));
        if (!m_stillLoading.isEmpty())
            say(QStringLiteral("still loading: ") + m_stillLoading.join(QStringLiteral(", ")));
        if (!m_failed.isEmpty())
            say(QStringLiteral("not opened: ") + m_failed.join(QStringLiteral(", ")));
        return m_stillLoading.isEmpty() && m_failed.isEmpty() ? 0 : 1;
    }

private:
    // What the last state left open (a sheet, a dialog, a snack bar) goes before the next one.
    void closeOverlays()
    {
        OverlayHost *host = m_frame.overlayHost();
        for (int left = host->modalCount(); left > 0 && host->closeTop(); --left) {
        }
        host->clearSnackBars();
        spinEventLoop(30);
    }

    const RenderOptions &m_options;
    const DemoStore &m_demo;
    const FakeBackend &m_backend;
    MyApp m_frame{nullptr, MyApp::Home::Later};
    int m_rendered = 0;
    QStringList m_stillLoading;
    QStringList m_failed;
};
} // namespace

int renderScreens(const RenderOptions &options)
{
    if (!QDir().mkpath(options.outDir)) {
        say(QStringLiteral("render-screens: cannot make %1").arg(options.outDir));
        return 2;
    }
    QObject owner;
    FakeBackend *backend = startDemoSession(&owner, options.port);
    if (!backend) {
        say(QStringLiteral("render-screens: the demo back-end could not listen on port %1 (--port)").arg(options.port));
        return 2;
    }
    const std::optional<DemoStore> demo = openDemoStore(*backend);
    if (!demo) {
        say(QStringLiteral("render-screens: the demo store's financial years did not load"));
        return 2;
    }
    ScreenRegistry &registry = ScreenRegistry::instance();
    registerAppScreens(registry);
    // The splash stays (its animation ends at 3.2 s, it would move on at 3 s) and asks for no version.
    SplashScreen::setMinimumWaitForTests([](std::chrono::milliseconds) -> QCoro::Task<> {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(20s);
        co_await qCoro(timer).waitForTimeout();
    });
    SplashScreen::setVersionCheckForTests([](QWidget *) -> QCoro::Task<> { co_return; });

    const QStringList names = options.only.isEmpty() ? registry.names() : options.only;
    Renderer renderer(options, *demo, *backend);
    for (const QString &name : names) {
        if (!registry.contains(name) || registry.isPlaceholder(name))
            renderer.skip(name);
        else if (!renderer.render(name))
            return 2;
    }
    // Then the sheets, over their screens.
    for (const Sheet &sheet : kSheets) {
        const QString name = QLatin1String(sheet.screen);
        if (names.contains(name) && !renderer.render(name, QLatin1String(sheet.button)))
            return 2;
    }
    return renderer.finish();
}
