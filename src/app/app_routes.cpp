#include "app/app_routes.h"
#include "ui/screen_registry.h"

namespace {
RouteBuilder screen(const QString &name, ScreenArgs args = {})
{
    return [name, args]() { return ScreenRegistry::instance().build(name, args); };
}
} // namespace

QMap<QString, RouteBuilder> appRoutes()
{
    ScreenArgs otp;
    otp.phoneNumber = QString();
    ScreenArgs location;
    location.forStoreCreation = false;

    return {
        {QStringLiteral("/onboarding"), screen(QStringLiteral("OnboardingScreen"))},
        {QStringLiteral("/phone_registration"), screen(QStringLiteral("SimplePhoneRegistrationScreen"))},
        {QStringLiteral("/otp_verification"), screen(QStringLiteral("SimpleOTPVerificationScreen"), otp)},
        {QStringLiteral("/home"), screen(QStringLiteral("StoreSelectionScreen"))},
        {QStringLiteral("/store-selection"), screen(QStringLiteral("StoreSelectionScreen"))},
        {QStringLiteral("/location_selection"), screen(QStringLiteral("LocationSelectionScreen"), location)},
        {QStringLiteral("/saved_addresses"), screen(QStringLiteral("SavedAddressesScreen"))},
        {QStringLiteral("/remote_config_debug"), screen(QStringLiteral("RemoteConfigDebugScreen"))},
        // Neither a store id nor a menu opener: the list's requests then carry no store id.
        {QStringLiteral("/orders"), screen(QStringLiteral("OrdersListScreen"))},
        {QStringLiteral("/suppliers"), screen(QStringLiteral("SuppliersListScreen"))},
        {QStringLiteral("/restart_app"), screen(QStringLiteral("SplashScreen"))},
        {QStringLiteral("/auth_landing"), screen(QStringLiteral("AuthLandingScreen"))},
        {QStringLiteral("/login"), screen(QStringLiteral("LoginScreen"))},
        {QStringLiteral("/signup"), screen(QStringLiteral("SignupScreen"))},
    };
}
