#pragma once

// The names screens are registered and opened under in the screen registry.
// Every name used anywhere comes from here: the registry builds a placeholder
// for a name it does not know, so a misspelt literal would open an empty page.
namespace ScreenNames {
// Sign-in and main frame.
inline constexpr char Splash[] = "SplashScreen";
inline constexpr char Onboarding[] = "OnboardingScreen";
inline constexpr char AuthLanding[] = "AuthLandingScreen";
inline constexpr char Login[] = "LoginScreen";
inline constexpr char Signup[] = "SignupScreen";
inline constexpr char SimplePhoneRegistration[] = "SimplePhoneRegistrationScreen";
inline constexpr char SimpleOTPVerification[] = "SimpleOTPVerificationScreen";
inline constexpr char StoreSelection[] = "StoreSelectionScreen";
inline constexpr char StoreOwnerDashboard[] = "StoreOwnerDashboardScreen";
inline constexpr char RemoteConfigDebug[] = "RemoteConfigDebugScreen";

// Counter and printing.
inline constexpr char StoreOwnerPOS[] = "StoreOwnerPOSScreen";
inline constexpr char ReceiptKotEditor[] = "ReceiptKotEditorScreen";
// The camera code reader; its route answers the scanned text (a QString).
inline constexpr char QrScanner[] = "QRScannerScreen";

// Orders, tables, addresses and store registration.
inline constexpr char OrdersList[] = "OrdersListScreen";
inline constexpr char OrderDetails[] = "OrderDetailsScreen";   // ScreenArgs::orderId
inline constexpr char TableManagement[] = "TableManagementScreen";
inline constexpr char Chat[] = "ChatScreen";
inline constexpr char LocationSelection[] = "LocationSelectionScreen";
inline constexpr char SavedAddresses[] = "SavedAddressesScreen";
inline constexpr char CreateStore[] = "CreateStoreScreen";

// Catalogue, stock, purchases, sales, parties.
inline constexpr char Products[] = "ProductsScreen";
// ScreenArgs::storeId, combinationId and record (the list's record, shown until the fresh one arrives)
inline constexpr char ProductDetail[] = "ProductDetailScreen";
// The AI template generator, a bottom sheet (ScreenArgs::storeId, initialText); it answers the
// published template (a Json map). Open it with generateProductTemplate (ui/product_template_generator.h).
inline constexpr char AiProductTemplateGenerator[] = "AiProductTemplateGeneratorSheet";
inline constexpr char Inventory[] = "InventoryScreen";
// ScreenArgs::storeId, financialYearId and label
inline constexpr char StockSummary[] = "StockSummaryScreen";
inline constexpr char Purchase[] = "PurchaseScreen";
// The manual purchase entry (ScreenArgs::storeId); it closes with no result.
inline constexpr char AddPurchaseOrder[] = "AddPurchaseOrderScreen";
inline constexpr char Receipts[] = "ReceiptsScreen";
inline constexpr char Sales[] = "SalesScreen";
inline constexpr char Payment[] = "PaymentScreen";
inline constexpr char CustomersList[] = "CustomersListScreen";
inline constexpr char SuppliersList[] = "SuppliersListScreen";

// Books, GST, administration, coupons, analytics, assistant.
// ScreenArgs::storeId and financialYears (the "/financial-years/" rows)
inline constexpr char AccountingPro[] = "AccountingProScreen";
inline constexpr char FinancialYears[] = "FinancialYearsScreen";
// The two hubs of one year: ScreenArgs::storeId and record (a "/financial-years/" row or
// FinancialYear::toJson()).
inline constexpr char FinancialYearDetail[] = "FinancialYearDetailScreen";
inline constexpr char TaxComplianceDetail[] = "TaxComplianceDetailScreen";
// The books and reports of one year: ScreenArgs::storeId, financialYearId and label (the e-way bill
// register takes no year id; the opening balances also take financialYears).
inline constexpr char AccountGroups[] = "AccountGroupsScreen";
inline constexpr char Accounts[] = "AccountsScreen";
inline constexpr char Parties[] = "PartiesScreen";
inline constexpr char OpeningBalances[] = "OpeningBalancesScreen";
inline constexpr char ObOperations[] = "OBOperationsScreen";
inline constexpr char BalanceSheet[] = "BalanceSheetScreen";
inline constexpr char ProfitLoss[] = "ProfitLossScreen";
inline constexpr char CashFlow[] = "CashFlowScreen";
inline constexpr char Outstanding[] = "OutstandingScreen";
inline constexpr char TdsReport[] = "TdsReportScreen";
inline constexpr char EWayBill[] = "EWayBillScreen";
inline constexpr char IncomeTaxComputation[] = "IncomeTaxComputationScreen";
inline constexpr char GstItcLedger[] = "GstItcLedgerScreen";
inline constexpr char DayBook[] = "DayBookScreen";
inline constexpr char GstLedger[] = "GstLedgerScreen";
inline constexpr char GstRates[] = "GstRatesScreen";
inline constexpr char GstReports[] = "GstReportsScreen";
inline constexpr char MyStoreQr[] = "MyStoreQrScreen";
inline constexpr char StaffManagement[] = "StaffManagementScreen";
inline constexpr char Settings[] = "SettingsScreen";
inline constexpr char Overview[] = "OverviewScreen";
inline constexpr char Coupons[] = "CouponsScreen";
inline constexpr char Assistant[] = "AssistantScreen";
} // namespace ScreenNames
