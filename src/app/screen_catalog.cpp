#include "app/screen_catalog.h"
#include "ui/remote_config_debug_screen.h"
#include "ui/screen_registry.h"

void registerAppScreens(ScreenRegistry &registry)
{
    // Sign-in and main frame.
    registry.registerPlaceholder(QStringLiteral("SplashScreen"), QStringLiteral("Dormek Store"));
    registry.registerPlaceholder(QStringLiteral("OnboardingScreen"), QStringLiteral("Welcome"));
    registry.registerPlaceholder(QStringLiteral("AuthLandingScreen"), QStringLiteral("Dormek Store"));
    registry.registerPlaceholder(QStringLiteral("LoginScreen"), QStringLiteral("Login"));
    registry.registerPlaceholder(QStringLiteral("SignupScreen"), QStringLiteral("Create Account"));
    registry.registerPlaceholder(QStringLiteral("SimplePhoneRegistrationScreen"), QStringLiteral("Phone Registration"));
    registry.registerPlaceholder(QStringLiteral("SimpleOTPVerificationScreen"), QStringLiteral("Verify OTP"));
    registry.registerPlaceholder(QStringLiteral("StoreSelectionScreen"), QStringLiteral("Select Store"));
    registry.registerPlaceholder(QStringLiteral("StoreOwnerDashboardScreen"), QStringLiteral("Dashboard"));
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
