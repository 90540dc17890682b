/*
 * Keeps the frame's named routes in one table and derives both public results from it. appRoutes()
 * wraps each row in a builder that asks the screen registry for the row's screen by name, while
 * appRouteScreens() lists the same rows as plain names. Screens must therefore be registered
 * before a route is opened, not before the map is made.
 */
#include "app/app_routes.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"

namespace {
struct RouteEntry
{
    const char *route;
    const char *screen;
    ScreenArgs args;
    bool storeIdFromArguments = false;   // the pusher's arguments may map "storeId" to the store
};

QList<RouteEntry> routeTable()
{
    ScreenArgs otp;
    otp.phoneNumber = QString();
    ScreenArgs location;
    location.forStoreCreation = false;

    using namespace ScreenNames;
    return {
        {"/onboarding", Onboarding, {}},
        {"/phone_registration", SimplePhoneRegistration, {}},
        {"/otp_verification", SimpleOTPVerification, otp},
        {"/home", StoreSelection, {}},
        {"/store-selection", StoreSelection, {}},
        {"/location_selection", LocationSelection, location},
        {"/saved_addresses", SavedAddresses, {}},
        {"/remote_config_debug", RemoteConfigDebug, {}},
        // Neither a store id nor a menu opener: the list's requests then carry no store id.
        {"/orders", OrdersList, {}},
        {"/suppliers", SuppliersList, {}, true},
        {"/restart_app", Splash, {}},
        {"/auth_landing", AuthLanding, {}},
        {"/login", Login, {}},
        {"/signup", Signup, {}},
    };
}
} // namespace

QMap<QString, RouteBuilder> appRoutes()
{
    QMap<QString, RouteBuilder> routes;
    for (const RouteEntry &entry : routeTable()) {
        const QString name = QString::fromLatin1(entry.screen);
        // The table is a temporary, so the builder captures copies of the name and the args; a
        // reference to entry would dangle.
        routes.insert(QString::fromLatin1(entry.route),
                      [name, args = entry.args, fromArguments = entry.storeIdFromArguments](const QVariant &arguments) {
                          // A fresh copy per call, so one pusher's store id never reaches the next
                          // call.
                          ScreenArgs given = args;
                          const QVariant storeId = arguments.toMap().value(QStringLiteral("storeId"));
                          // A missing id or one that is not a text leaves storeId unset:
                          // {"storeId": 7} opens "/suppliers" without a store.
                          if (fromArguments && storeId.typeId() == QMetaType::QString)
                              given.storeId = storeId.toString();
                          return ScreenRegistry::instance().build(name, given);
                      });
    }
    return routes;
}

QList<AppRoute> appRouteScreens()
{
    QList<AppRoute> routes;
    for (const RouteEntry &entry : routeTable())
        routes.append({QString::fromLatin1(entry.route), QString::fromLatin1(entry.screen)});
    return routes;
}
