/*
 * Reports page changes as traces to the performance service. Push, pop and replace go through
 * trackRouteNavigation, which builds the trace name, remembers it by route id and spawns a
 * coroutine that does the tracing. Pop, remove and replace also forget the name kept for the route
 * that left. routeName finds a readable name for logs and attributes, and cleanRouteName reduces
 * it to the key used in the trace name.
 */
#include "ui/navigation/navigation_performance_observer.h"
#include "core/log.h"
#include "core/performance_service.h"
#include "core/spawn.h"
#include <QRegularExpression>
#include <chrono>
#include <qcoro/qcorotimer.h>

namespace {
// Keys are lower case without underscores, the shape a name has when cleanRouteName looks it up.
const QHash<QString, QString> &aliases()
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("splashscreen"), QStringLiteral("splash")},
        {QStringLiteral("onboardingscreen"), QStringLiteral("onboarding")},
        {QStringLiteral("phoneregistrationscreen"), QStringLiteral("phone_register")},
        {QStringLiteral("otpverificationscreen"), QStringLiteral("otp_verify")},
        {QStringLiteral("userdetailsscreen"), QStringLiteral("user_details")},
        {QStringLiteral("notificationpermissionscreen"), QStringLiteral("notification_permission")},
        {QStringLiteral("myprofilescreen"), QStringLiteral("my_profile")},
        {QStringLiteral("chatscreen"), QStringLiteral("chat")},
        {QStringLiteral("mybusinessesscreen"), QStringLiteral("my_businesses")},
        {QStringLiteral("referandearnscreen"), QStringLiteral("refer_earn")},
        {QStringLiteral("myemployeeprofileonboardingscreen"), QStringLiteral("employee_onboarding")},
        {QStringLiteral("myprofessionalprofileonboardingscreen"), QStringLiteral("professional_onboarding")},
        {QStringLiteral("mybusinessprofileonboardingscreen"), QStringLiteral("business_onboarding")},
        {QStringLiteral("userprofileeditablescreen"), QStringLiteral("profile_edit")},
        {QStringLiteral("homescreen"), QStringLiteral("home")},
        {QStringLiteral("searchscreen"), QStringLiteral("search")},
        {QStringLiteral("materialpage"), QStringLiteral("unknown_page")},
    };
    return table;
}

// The strings and attributes are taken by value because the coroutine suspends and the caller's
// temporaries are gone by then. The service is a bare pointer and has to outlive the trace.
QCoro::Task<> traceNavigation(PerformanceService *service, QString traceName, PerformanceService::Attributes attributes)
{
    // A tracing failure ends here as a warning, so it cannot disturb the navigation that started
    // it.
    try {
        // The traced operation is only a zero-length timer wait: the trace records that a
        // navigation happened, not how long the page took to build.
        const auto nextTurn = []() -> QCoro::Task<> { co_await QCoro::sleepFor(std::chrono::milliseconds(0)); };
        co_await service->traceOperation<void>(traceName, nextTurn, attributes);
    } catch (...) {
        qCWarning(lcNavigationPerformance).noquote()
            << "❌ Failed to track navigation: " + exceptionText(std::current_exception());
    }
}
} // namespace

NavigationPerformanceObserver::NavigationPerformanceObserver(PerformanceService &service) : m_service(service) {}

void NavigationPerformanceObserver::didPush(Route *route, Route *previousRoute)
{
    if (route)
        trackRouteNavigation(*route, previousRoute, QStringLiteral("push"));
}

void NavigationPerformanceObserver::didPop(Route *route, Route *previousRoute)
{
    if (!route)
        return;
    // Tracking stores an entry for this route again, so the cleanup has to come second; the other
    // way round would leave an entry for a route that is gone.
    trackRouteNavigation(*route, previousRoute, QStringLiteral("pop"));
    cleanupRouteTrace(*route);
}

void NavigationPerformanceObserver::didRemove(Route *route, Route *)
{
    // A removed route is forgotten without a trace of its own.
    if (route)
        cleanupRouteTrace(*route);
}

void NavigationPerformanceObserver::didReplace(Route *newRoute, Route *oldRoute)
{
    if (!newRoute || !oldRoute)
        return;
    trackRouteNavigation(*newRoute, oldRoute, QStringLiteral("replace"));
    cleanupRouteTrace(*oldRoute);
}

QString NavigationPerformanceObserver::routeName(const Route &route)
{
    // All slashes go, not just the first: "/store/list" becomes "storelist".
    if (!route.name().isEmpty())
        return QString(route.name()).remove(QLatin1Char('/'));
    if (route.kind() == Route::Kind::Page) {
        // An unnamed page gives text such as "PageRoute(RouteSettings(none), HomeScreen)", from
        // which this takes "HomeScreen". "PageRoute" itself does not match, because a word
        // character must come before "Page".
        static const QRegularExpression screenOrPage(QStringLiteral("(\\w+Screen|\\w+Page)"));
        const QRegularExpressionMatch match = screenOrPage.match(route.toString());
        if (match.hasMatch())
            return match.captured(1);
    }
    const QVariant arguments = route.arguments();
    if (arguments.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = arguments.toMap();
        if (map.contains(QStringLiteral("screenName")))
            return map.value(QStringLiteral("screenName")).toString();
    }
    // The last resort is the route's kind: "DialogRoute" becomes "Dialog".
    return route.className().remove(QStringLiteral("<dynamic>")).remove(QStringLiteral("Route"));
}

QString NavigationPerformanceObserver::cleanRouteName(const QString &name)
{
    // The words are removed in their capitalised form, before lower-casing. "HomeScreen" becomes
    // "home" directly, while "splash_screen" becomes "splashscreen" and the table turns that into
    // "splash". A name not in the table is returned as cleaned.
    QString cleaned = name;
    cleaned.remove(QStringLiteral("Screen"))
        .remove(QStringLiteral("Page"))
        .remove(QStringLiteral("Route"))
        .remove(QLatin1Char('_'));
    cleaned = cleaned.toLower();
    return aliases().value(cleaned, cleaned);
}

void NavigationPerformanceObserver::trackRouteNavigation(const Route &route, const Route *previousRoute,
                                                         const QString &operation)
{
    const QString name = routeName(route);
    const QString previousName = previousRoute ? routeName(*previousRoute) : QStringLiteral("none");
    const QString traceName = QStringLiteral("dormek_") + operation + QStringLiteral("_") + cleanRouteName(name);
    // A later operation on the same route overwrites the earlier name.
    m_routeTraces.insert(route.id(), traceName);
    spawn(traceNavigation(&m_service, traceName,
                          {{QStringLiteral("route_name"), name},
                           {QStringLiteral("previous_route"), previousName},
                           {QStringLiteral("operation"), operation},
                           {QStringLiteral("category"), QStringLiteral("navigation")},
                           {QStringLiteral("app"), QStringLiteral("dormek")}}));
    qCInfo(lcNavigationPerformance).noquote()
        << "📊 Navigation tracked: " + operation + " from " + previousName + " to " + name;
}

void NavigationPerformanceObserver::cleanupRouteTrace(const Route &route)
{
    // A route that was never tracked has no entry, and nothing is logged for it.
    if (m_routeTraces.remove(route.id()) > 0)
        qCInfo(lcNavigationPerformance).noquote() << "🧹 Cleaned up trace for route: " + routeName(route);
}
