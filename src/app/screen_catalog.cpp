#include "app/screen_catalog.h"
#include "auth/auth_landing_screen.h"
#include "auth/login_screen.h"
#include "auth/onboarding_screen.h"
#include "auth/signup_screen.h"
#include "auth/simple_otp_verification_screen.h"
#include "auth/simple_phone_registration_screen.h"
#include "auth/splash_screen.h"
#include "dashboard/store_owner_dashboard_screen.h"
#include "stores/store_selection_screen.h"
#include "ui/remote_config_debug_screen.h"
#include "ui/screen_registry.h"

void registerAppScreens(ScreenRegistry &registry)
{
    // Sign-in and main frame.
    registry.registerScreen(QStringLiteral("SplashScreen"), QStringLiteral("Dormek Store"),
                            [](const ScreenArgs &) { return new SplashScreen; });
    registry.registerScreen(QStringLiteral("OnboardingScreen"), QStringLiteral("Welcome"),
                            [](const ScreenArgs &) { return new OnboardingScreen; });
    registry.registerScreen(QStringLiteral("AuthLandingScreen"), QStringLiteral("Dormek Store"),
                            [](const ScreenArgs &) { return new AuthLandingScreen; });
    registry.registerScreen(QStringLiteral("LoginScreen"), QStringLiteral("Login"),
                            [](const ScreenArgs &) { return new LoginScreen; });
    registry.registerScreen(QStringLiteral("SignupScreen"), QStringLiteral("Create Account"),
                            [](const ScreenArgs &) { return new SignupScreen; });
    registry.registerScreen(QStringLiteral("SimplePhoneRegistrationScreen"), QStringLiteral("Phone Registration"),
                            [](const ScreenArgs &) { return new SimplePhoneRegistrationScreen; });
    registry.registerScreen(QStringLiteral("SimpleOTPVerificationScreen"), QStringLiteral("Verify OTP"), [](const ScreenArgs &a) {
        return new SimpleOTPVerificationScreen(a.phoneNumber.value_or(QString()));
    });
    registry.registerScreen(QStringLiteral("StoreSelectionScreen"), QStringLiteral("Select Store"),
                            [](const ScreenArgs &) { return new StoreSelectionScreen; });
    registry.registerScreen(QStringLiteral("StoreOwnerDashboardScreen"), QStringLiteral("Dashboard"), [](const ScreenArgs &a) {
        return new StoreOwnerDashboardScreen(a.storeId.value_or(QString()), a.storeName.value_or(QString()));
    });
    registry.registerScreen(QStringLiteral("RemoteConfigDebugScreen"), QStringLiteral("Remote Config Debug"),
                            [](const ScreenArgs &) { return new RemoteConfigDebugScreen; });

    // Counter and printing.
    registry.registerPlaceholder(QStringLiteral("StoreOwnerPOSScreen"), QStringLiteral("Sales Panel (POS)"));
    registry.registerPlaceholder(QStringLiteral("ReceiptKotEditorScreen"), QStringLiteral("Customize Layout"));

    // Orders, tables, addresses and store registration.
    registry.registerPlaceholder(QStringLiteral("OrdersListScreen"), QStringLiteral("Orders"));
    registry.registerPlaceholder(QStringLiteral("TableManagementScreen"), QStringLiteral("Table Management"));
    registry.registerPlaceholder(QStringLiteral("LocationSelectionScreen"), QStringLiteral("Select Location"));
    registry.registerPlaceholder(QStringLiteral("SavedAddressesScreen"), QStringLiteral("Saved Addresses"));
    registry.registerPlaceholder(QStringLiteral("CreateStoreScreen"), QStringLiteral("New Store"));

    // Catalogue, stock, purchases, sales, parties.
    registry.registerPlaceholder(QStringLiteral("ProductsScreen"), QStringLiteral("Products"));
    registry.registerPlaceholder(QStringLiteral("InventoryScreen"), QStringLiteral("Inventory"));
    registry.registerPlaceholder(QStringLiteral("PurchaseScreen"), QStringLiteral("Purchases"));
    registry.registerPlaceholder(QStringLiteral("ReceiptsScreen"), QStringLiteral("Receipts"));
    registry.registerPlaceholder(QStringLiteral("SalesScreen"), QStringLiteral("Sales"));
    registry.registerPlaceholder(QStringLiteral("PaymentScreen"), QStringLiteral("Payments"));
    registry.registerPlaceholder(QStringLiteral("CustomersListScreen"), QStringLiteral("Customers"));
    registry.registerPlaceholder(QStringLiteral("SuppliersListScreen"), QStringLiteral("Suppliers"));

    // Books, GST, administration, coupons, analytics, assistant.
    registry.registerPlaceholder(QStringLiteral("AccountingProScreen"), QStringLiteral("Accounting PRO"));
    registry.registerPlaceholder(QStringLiteral("FinancialYearsScreen"), QStringLiteral("Financial Years"));
    registry.registerPlaceholder(QStringLiteral("DayBookScreen"), QStringLiteral("Day Book"));
    registry.registerPlaceholder(QStringLiteral("GstLedgerScreen"), QStringLiteral("Ledger"));
    registry.registerPlaceholder(QStringLiteral("GstRatesScreen"), QStringLiteral("GST Rates"));
    registry.registerPlaceholder(QStringLiteral("GstReportsScreen"), QStringLiteral("GST Report"));
    registry.registerPlaceholder(QStringLiteral("MyStoreQrScreen"), QStringLiteral("My Store QR"));
    registry.registerPlaceholder(QStringLiteral("StaffManagementScreen"), QStringLiteral("Staff Management"));
    registry.registerPlaceholder(QStringLiteral("SettingsScreen"), QStringLiteral("Settings"));
    registry.registerPlaceholder(QStringLiteral("OverviewScreen"), QStringLiteral("Overview"));
    registry.registerPlaceholder(QStringLiteral("CouponsScreen"), QStringLiteral("Coupons"));
    registry.registerPlaceholder(QStringLiteral("AssistantScreen"), QStringLiteral("Assistant"));
}
