/*
 * Fills the screen registry: a screen's name is tied to a title and to a builder that makes the
 * screen from a ScreenArgs. registerAppScreens() is the entry point; it makes two set-up calls on
 * other classes and then runs one helper per area of the application. No screen is constructed at
 * that time: the builders run later, when code such as appRoutes() or MyApp::showHome() asks the
 * registry for a name. Each builder picks from the arguments just the fields its screen takes and
 * mostly turns an unset one into an empty text, so a forgotten argument is not noticed here.
 */
#include "app/screen_catalog.h"
#include "addresses/location_selection_screen.h"
#include "addresses/saved_addresses_screen.h"
#include "auth/auth_landing_screen.h"
#include "auth/login_screen.h"
#include "auth/onboarding_screen.h"
#include "auth/signup_screen.h"
#include "auth/simple_otp_verification_screen.h"
#include "auth/simple_phone_registration_screen.h"
#include "auth/splash_screen.h"
#include "assistant/assistant_screen.h"
#include "books/account_groups_screen.h"
#include "books/accounting_pro_screen.h"
#include "books/accounts_screen.h"
#include "books/day_book_screen.h"
#include "books/financial_year_detail_screen.h"
#include "books/financial_years_screen.h"
#include "books/ob_operations_screen.h"
#include "books/opening_balances_screen.h"
#include "books/parties_screen.h"
#include "catalogue/ai_template_generator_sheet.h"
#include "catalogue/product_detail_screen.h"
#include "catalogue/products_screen.h"
#include "chat/chat_screen.h"
#include "dashboard/store_owner_dashboard_screen.h"
#include "gst/gst_ledger_screen.h"
#include "gst/gst_rates_screen.h"
#include "gst/gst_reports_screen.h"
#include "marketing/coupons_screen.h"
#include "marketing/overview_screen.h"
#include "orders/order_details_screen.h"
#include "orders/orders_list_screen.h"
#include "parties/customers_list_screen.h"
#include "parties/suppliers_list_screen.h"
#include "pos/store_owner_pos_screen.h"
#include "printing/receipt_kot_editor_screen.h"
#include "purchases/add_purchase_order_screen.h"
#include "purchases/purchase_screen.h"
#include "sales/payment_screen.h"
#include "sales/receipts_screen.h"
#include "sales/sales_screen.h"
#include "scanner/qr_scanner_screen.h"
#include "settings/my_store_qr_screen.h"
#include "settings/settings_screen.h"
#include "settings/staff_management_screen.h"
#include "statements/balance_sheet_screen.h"
#include "statements/cash_flow_screen.h"
#include "statements/eway_bill_screen.h"
#include "statements/gst_itc_ledger_screen.h"
#include "statements/income_tax_computation_screen.h"
#include "statements/outstanding_screen.h"
#include "statements/profit_loss_screen.h"
#include "statements/tds_report_screen.h"
#include "statements/tax_compliance_detail_screen.h"
#include "store_registration/create_store_screen.h"
#include "stock/inventory_screen.h"
#include "stock/stock_summary_screen.h"
#include "stores/store_selection_screen.h"
#include "printing/print_dialog_openers.h"
#include "tables/table_management_screen.h"
#include "ui/navigation/desktop_action_controller.h"
#include "ui/remote_config_debug_screen.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"

namespace {
// Sign-in and main frame.
void registerSignInAndFrame(ScreenRegistry &registry)
{
    // Both MyApp::showHome() and the "/restart_app" route build this name, and showHome() passes
    // no arguments, so the builder must not come to depend on any. The route table holds names
    // alone: removing an entry here still compiles but leaves its route without a screen.
    registry.registerScreen(ScreenNames::Splash, QStringLiteral("Dormek Store"),
                            [](const ScreenArgs &) { return new SplashScreen; });
    registry.registerScreen(ScreenNames::Onboarding, QStringLiteral("Welcome"),
                            [](const ScreenArgs &) { return new OnboardingScreen; });
    // Shares its title with the splash screen, so a title does not identify a screen; lookups go
    // by name.
    registry.registerScreen(ScreenNames::AuthLanding, QStringLiteral("Dormek Store"),
                            [](const ScreenArgs &) { return new AuthLandingScreen; });
    registry.registerScreen(ScreenNames::Login, QStringLiteral("Login"),
                            [](const ScreenArgs &) { return new LoginScreen; });
    registry.registerScreen(ScreenNames::Signup, QStringLiteral("Create Account"),
                            [](const ScreenArgs &) { return new SignupScreen; });
    registry.registerScreen(ScreenNames::SimplePhoneRegistration, QStringLiteral("Phone Registration"),
                            [](const ScreenArgs &) { return new SimplePhoneRegistrationScreen; });
    registry.registerScreen(ScreenNames::SimpleOTPVerification, QStringLiteral("Verify OTP"), [](const ScreenArgs &a) {
        // The "/otp_verification" route sets phoneNumber to an empty text, so the screen gets the
        // same value from there as from arguments with no number at all. A pusher that knows the
        // number has to build the screen with it set.
        return new SimpleOTPVerificationScreen(a.phoneNumber.value_or(QString()));
    });
    // Two routes, "/home" and "/store-selection", lead to this one entry, so a change to its
    // builder shows on both.
    registry.registerScreen(ScreenNames::StoreSelection, QStringLiteral("Select Store"),
                            [](const ScreenArgs &) { return new StoreSelectionScreen; });
    registry.registerScreen(ScreenNames::StoreOwnerDashboard, QStringLiteral("Dashboard"), [](const ScreenArgs &a) {
        // No named route opens the dashboard, so its id and name come from whoever builds it by
        // name. Both are passed as texts side by side, id first; swapping them would still
        // compile.
        return new StoreOwnerDashboardScreen(a.storeId.value_or(QString()), a.storeName.value_or(QString()));
    });
    registry.registerScreen(ScreenNames::RemoteConfigDebug, QStringLiteral("Remote Config Debug"),
                            [](const ScreenArgs &) { return new RemoteConfigDebugScreen; });
}

// Counter and printing.
void registerCounterAndPrinting(ScreenRegistry &registry)
{
    registry.registerScreen(ScreenNames::StoreOwnerPOS, QStringLiteral("Sales Panel (POS)"), [](const ScreenArgs &a) {
        // The id and the name fall back to an empty text, while the drawer opener is handed on as
        // it stands, set or not. The action controller is not a field of its own here: fromArgs()
        // derives it from extra, so whoever fills extra must do so in the form fromArgs() reads.
        return new StoreOwnerPOSScreen(a.storeId.value_or(QString()), a.storeName.value_or(QString()), a.onOpenDrawer,
                                       DesktopActionController::fromArgs(a.extra));
    });
    registry.registerScreen(ScreenNames::ReceiptKotEditor, QStringLiteral("Print Layouts"),
                            [](const ScreenArgs &) { return new ReceiptKotEditorScreen; });
    // Arguments without scan options give a default ScanOptions{}. The options are the second
    // constructor argument, which is why the nullptr before them has to be written out.
    registry.registerScreen(ScreenNames::QrScanner, QStringLiteral("Scan QR Code"),
                            [](const ScreenArgs &a) { return new QRScannerScreen(nullptr, a.scan.value_or(ScanOptions{})); });
}

// Orders, tables, addresses and store registration.
void registerOrdersAndStores(ScreenRegistry &registry)
{
    registry.registerScreen(ScreenNames::OrdersList, QStringLiteral("Orders"), [](const ScreenArgs &a) {
        // The one builder that passes storeId on as the optional itself, so "no store" stays
        // distinct from an empty id. Opened through "/orders", which sets neither field, the list
        // receives an unset id; adding value_or(QString()) here would turn that into an empty text
        // and lose the difference.
        return new OrdersListScreen(a.storeId, a.onOpenDrawer);
    });
    registry.registerScreen(ScreenNames::OrderDetails, QStringLiteral("Order Details"), [](const ScreenArgs &a) {
        // The order id comes first and the store id second, the reverse of the store-first order
        // used by most builders here. Both are passed as QString, so a swap would compile
        // unnoticed.
        return new OrderDetailsScreen(a.orderId.value_or(QString()), a.storeId.value_or(QString()));
    });
    registry.registerScreen(ScreenNames::TableManagement, QStringLiteral("Table Management"), [](const ScreenArgs &a) {
        return new TableManagementScreen(a.storeId.value_or(QString()));
    });
    registry.registerScreen(ScreenNames::Chat, QStringLiteral("Customer Chat"), [](const ScreenArgs &a) {
        // The order id alone selects the chat; a store id in the arguments is not looked at.
        return new ChatScreen(a.orderId.value_or(QString()));
    });
    registry.registerScreen(ScreenNames::LocationSelection, QStringLiteral("Select Location"), [](const ScreenArgs &a) {
        // Unset counts as false, which is also what the "/location_selection" route sets outright.
        // Picking a location for a new store has to be asked for with forStoreCreation set to
        // true.
        return new LocationSelectionScreen(a.forStoreCreation.value_or(false));
    });
    // The constructor's only parameter is the parent, left null here, so the new screen has no Qt
    // owner until whoever receives it gives it one.
    registry.registerScreen(ScreenNames::SavedAddresses, QStringLiteral("Saved Addresses"),
                            [](const ScreenArgs &) { return new SavedAddressesScreen; });
    registry.registerScreen(ScreenNames::CreateStore, QStringLiteral("Create Store"),
                            [](const ScreenArgs &) { return new CreateStoreScreen; });
}

// Catalogue, stock, purchases, sales, parties.
void registerTrade(ScreenRegistry &registry)
{
    // Throughout this group a missing store id becomes an empty text, and the screen's constructor
    // can no longer tell the two apart. A pusher therefore has to set storeId itself; the
    // registration does not look up a current store.
    registry.registerScreen(ScreenNames::Products, QStringLiteral("Products"),
                            [](const ScreenArgs &a) { return new ProductsScreen(a.storeId.value_or(QString())); });
    registry.registerScreen(ScreenNames::ProductDetail, QStringLiteral("Product Detail"), [](const ScreenArgs &a) {
        // The record falls back to a default-constructed Json, whereas the financial year and tax
        // compliance builders fall back to Json::object(). Check how the constructor reads the
        // record before making them alike.
        return new ProductDetailScreen(a.storeId.value_or(QString()), a.combinationId.value_or(QString()),
                                       a.record.value_or(Json()));
    });
    registry.registerScreen(ScreenNames::AiProductTemplateGenerator, QStringLiteral("AI Product Template Generator"),
                            [](const ScreenArgs &a) {
                                // Built like any other screen although the class is called a
                                // sheet, so the pointer must stay convertible to what the
                                // registry's builders return. An unset initialText arrives as an
                                // empty text.
                                return new AiProductTemplateGeneratorSheet(a.storeId.value_or(QString()),
                                                                           a.initialText.value_or(QString()));
                            });
    registry.registerScreen(ScreenNames::Inventory, QStringLiteral("Inventory"),
                            [](const ScreenArgs &a) { return new InventoryScreen(a.storeId.value_or(QString())); });
    registry.registerScreen(ScreenNames::StockSummary, QStringLiteral("Stock Summary"), [](const ScreenArgs &a) {
        // Store id, financial year id and label are three texts in a row, an order that the year
        // screens further down repeat. The compiler cannot catch two of them being exchanged, so
        // compare with the constructor when editing.
        return new StockSummaryScreen(a.storeId.value_or(QString()), a.financialYearId.value_or(QString()),
                                      a.label.value_or(QString()));
    });
    registry.registerScreen(ScreenNames::Purchase, QStringLiteral("Purchases"), [](const ScreenArgs &a) {
        // The opener is passed on without a fallback, here and for the receipts, so arguments that
        // set none reach the screen in that state.
        return new PurchaseScreen(a.storeId.value_or(QString()), a.storeName.value_or(QString()), a.onOpenDrawer);
    });
    registry.registerScreen(ScreenNames::AddPurchaseOrder, QStringLiteral("New Purchase"), [](const ScreenArgs &a) {
        return new AddPurchaseOrderScreen(a.storeId.value_or(QString()));
    });
    registry.registerScreen(ScreenNames::Receipts, QStringLiteral("Receipts"), [](const ScreenArgs &a) {
        return new ReceiptsScreen(a.storeId.value_or(QString()), a.storeName.value_or(QString()), a.onOpenDrawer);
    });
    registry.registerScreen(ScreenNames::Sales, QStringLiteral("Sales"),
                            [](const ScreenArgs &a) { return new SalesScreen(a.storeId.value_or(QString())); });
    registry.registerScreen(ScreenNames::Payment, QStringLiteral("Payments"),
                            [](const ScreenArgs &a) { return new PaymentScreen(a.storeId.value_or(QString())); });
    registry.registerScreen(ScreenNames::CustomersList, QStringLiteral("Customers"),
                            [](const ScreenArgs &a) { return new CustomersListScreen(a.storeId.value_or(QString())); });
    // The end of the "/suppliers" path: a pusher's {"storeId": "s1"} is copied into the arguments
    // by the route's builder and arrives here as "s1". With no text under that key the optional
    // stays unset and the screen gets an empty id.
    registry.registerScreen(ScreenNames::SuppliersList, QStringLiteral("Suppliers"),
                            [](const ScreenArgs &a) { return new SuppliersListScreen(a.storeId.value_or(QString())); });
}

// Books: the year's screens and statements.
void registerBooksAndStatements(ScreenRegistry &registry)
{
    registry.registerScreen(ScreenNames::AccountingPro, QStringLiteral("Accounting PRO"), [](const ScreenArgs &a) {
        // A missing list of years becomes an empty array, so the screen is still given a list, one
        // with no entries.
        return new AccountingProScreen(a.storeId.value_or(QString()), a.financialYears.value_or(Json::array()));
    });
    registry.registerScreen(ScreenNames::FinancialYearDetail, QStringLiteral("Financial Year"), [](const ScreenArgs &a) {
        // A missing record becomes an object without keys, so the default has the shape of a
        // record even when the caller gives none.
        return new FinancialYearDetailScreen(a.storeId.value_or(QString()), a.record.value_or(Json::object()));
    });
    registry.registerScreen(ScreenNames::TaxComplianceDetail, QStringLiteral("Tax & Compliance"), [](const ScreenArgs &a) {
        return new TaxComplianceDetailScreen(a.storeId.value_or(QString()), a.record.value_or(Json::object()));
    });
    const QList<QPair<const char *, const char *>> yearScreens{
        {ScreenNames::AccountGroups, "Account Groups"}, {ScreenNames::Accounts, "Accounts"},
    };
    for (const auto &[name, title] : yearScreens)
        registry.registerPlaceholder(QLatin1String(name), QLatin1String(title));
    registry.registerScreen(ScreenNames::AccountGroups, QStringLiteral("Account Groups"), [](const ScreenArgs &a) {
        return new AccountGroupsScreen(a.storeId.value_or(QString()), a.financialYearId.value_or(QString()),
                                       a.label.value_or(QString()));
    });
    registry.registerScreen(ScreenNames::Accounts, QStringLiteral("Accounts"), [](const ScreenArgs &a) {
        return new AccountsScreen(a.storeId.value_or(QString()), a.financialYearId.value_or(QString()),
                                  a.label.value_or(QString()));
    });
    registry.registerScreen(ScreenNames::Parties, QStringLiteral("Parties"), [](const ScreenArgs &a) {
        return new PartiesScreen(a.storeId.value_or(QString()), a.financialYearId.value_or(QString()),
                                 a.label.value_or(QString()));
    });
    registry.registerScreen(ScreenNames::OpeningBalances, QStringLiteral("Opening Balances"), [](const ScreenArgs &a) {
        // The list of years and the id of one year are separate arguments, and the list comes
        // before the id. Nothing here checks that the id occurs in the list: with years A and B
        // and an id of C, all three are handed on as given.
        return new OpeningBalancesScreen(a.storeId.value_or(QString()), a.financialYears.value_or(Json::array()),
                                         a.financialYearId.value_or(QString()), a.label.value_or(QString()));
    });
    registry.registerScreen(ScreenNames::ObOperations, QStringLiteral("OB Operations"), [](const ScreenArgs &a) {
        return new OBOperationsScreen(a.storeId.value_or(QString()), a.financialYearId.value_or(QString()),
                                      a.label.value_or(QString()));
    });
    registry.registerScreen(ScreenNames::BalanceSheet, QStringLiteral("Balance Sheet"), [](const ScreenArgs &a) {
        // This statement and the six after it, up to the credit ledger, read the same three fields
        // in the same order. The label is not derived from the year id, so the caller must set
        // both to match; with a new id and an old label the two would disagree on the screen's
        // input.
        return new BalanceSheetScreen(a.storeId.value_or(QString()), a.financialYearId.value_or(QString()),
                                      a.label.value_or(QString()));
    });
    registry.registerScreen(ScreenNames::ProfitLoss, QStringLiteral("Profit & Loss"), [](const ScreenArgs &a) {
        return new ProfitLossScreen(a.storeId.value_or(QString()), a.financialYearId.value_or(QString()),
                                    a.label.value_or(QString()));
    });
    registry.registerScreen(ScreenNames::CashFlow, QStringLiteral("Cash Flow"), [](const ScreenArgs &a) {
        return new CashFlowScreen(a.storeId.value_or(QString()), a.financialYearId.value_or(QString()),
                                  a.label.value_or(QString()));
    });
    registry.registerScreen(ScreenNames::Outstanding, QStringLiteral("Outstanding Analysis"), [](const ScreenArgs &a) {
        return new OutstandingScreen(a.storeId.value_or(QString()), a.financialYearId.value_or(QString()),
                                     a.label.value_or(QString()));
    });
    registry.registerScreen(ScreenNames::IncomeTaxComputation, QStringLiteral("Income Tax Computation"),
                            [](const ScreenArgs &a) {
                                return new IncomeTaxComputationScreen(a.storeId.value_or(QString()),
                                                                      a.financialYearId.value_or(QString()),
                                                                      a.label.value_or(QString()));
                            });
    registry.registerScreen(ScreenNames::TdsReport, QStringLiteral("TDS Report"), [](const ScreenArgs &a) {
        return new TdsReportScreen(a.storeId.value_or(QString()), a.financialYearId.value_or(QString()),
                                   a.label.value_or(QString()));
    });
    registry.registerScreen(ScreenNames::GstItcLedger, QStringLiteral("GST Electronic Credit Ledger"),
                            [](const ScreenArgs &a) {
                                return new GstItcLedgerScreen(a.storeId.value_or(QString()),
                                                              a.financialYearId.value_or(QString()),
                                                              a.label.value_or(QString()));
                            });
    // The e-way bill register is asked for no year: it takes the label alone.
    registry.registerScreen(ScreenNames::EWayBill, QStringLiteral("E-Way Bill Register"), [](const ScreenArgs &a) {
        // The second text is the label, not a year id as in the entries above. Copying a
        // neighbour's argument list here would put the year id in the label's place.
        return new EWayBillScreen(a.storeId.value_or(QString()), a.label.value_or(QString()));
    });
}

// Financial years, the day book and GST.
void registerYearsDayBookAndGst(ScreenRegistry &registry)
{
    // The five entries of this group take the store id alone. A financialYearId or label in the
    // arguments is ignored, so a pusher cannot preselect a year through them.
    registry.registerScreen(ScreenNames::FinancialYears, QStringLiteral("Financial Years"),
                            [](const ScreenArgs &a) { return new FinancialYearsScreen(a.storeId.value_or(QString())); });
    registry.registerScreen(ScreenNames::DayBook, QStringLiteral("Day Book"),
                            [](const ScreenArgs &a) { return new DayBookScreen(a.storeId.value_or(QString())); });
    // A different entry from GstItcLedger in the statements group, which has the title "GST
    // Electronic Credit Ledger" and also takes a year and a label. The names are close, so check
    // which one a caller means.
    registry.registerScreen(ScreenNames::GstLedger, QStringLiteral("GST Ledger"),
                            [](const ScreenArgs &a) { return new GstLedgerScreen(a.storeId.value_or(QString())); });
    registry.registerScreen(ScreenNames::GstRates, QStringLiteral("GST Rates"),
                            [](const ScreenArgs &a) { return new GstRatesScreen(a.storeId.value_or(QString())); });
    registry.registerScreen(ScreenNames::GstReports, QStringLiteral("GST Report"),
                            [](const ScreenArgs &a) { return new GstReportsScreen(a.storeId.value_or(QString())); });
}

// Administration, coupons, analytics, assistant.
void registerAdministration(ScreenRegistry &registry)
{
    registry.registerScreen(ScreenNames::MyStoreQr, QStringLiteral("My Store QR"), [](const ScreenArgs &a) {
        // Id first, then name, as for the dashboard. The name is not looked up from the id: unset,
        // it stays an empty text.
        return new MyStoreQrScreen(a.storeId.value_or(QString()), a.storeName.value_or(QString()));
    });
    registry.registerScreen(ScreenNames::StaffManagement, QStringLiteral("Staff Management"),
                            [](const ScreenArgs &a) { return new StaffManagementScreen(a.storeId.value_or(QString())); });
    registry.registerScreen(ScreenNames::Settings, QStringLiteral("Settings"),
                            [](const ScreenArgs &a) { return new SettingsScreen(a.storeId.value_or(QString())); });
    registry.registerScreen(ScreenNames::Overview, QStringLiteral("Overview"), [](const ScreenArgs &a) {
        // The fallback applies when ownerName is unset, not when it is empty, since value_or()
        // tests for presence alone. No name gives "Store Owner", while a name set to "" is passed
        // on as "".
        return new OverviewScreen(a.storeId.value_or(QString()), a.ownerName.value_or(QStringLiteral("Store Owner")));
    });
    registry.registerScreen(ScreenNames::Coupons, QStringLiteral("Coupons"),
                            [](const ScreenArgs &a) { return new CouponsScreen(a.storeId.value_or(QString())); });
    registry.registerScreen(ScreenNames::Assistant, QStringLiteral("Assistant"), [](const ScreenArgs &a) {
        // onClose goes through as given, with no default put in its place when the caller sets
        // none.
        return new AssistantScreen(a.storeId.value_or(QString()), a.onClose);
    });
}

} // namespace

void registerAppScreens(ScreenRegistry &registry)
{
    // These two calls take no registry and add no entry through it; they are set-up that other
    // classes need. main() runs this whole function before it creates the frame, so it is done
    // before any screen is built, including the splash that showHome() pushes.
    StoreOwnerDashboardScreen::registerDrawer();
    PrintDialogOpeners::registerOpeners();
    // No ScreenNames constant appears in more than one of the seven helpers, so none of them
    // relies on another having run. Keep it that way when adding a screen: put its entry in one
    // group, or which builder a name gets may come to depend on the order of these calls.
    registerSignInAndFrame(registry);
    registerCounterAndPrinting(registry);
    registerOrdersAndStores(registry);
    registerTrade(registry);
    registerBooksAndStatements(registry);
    registerYearsDayBookAndGst(registry);
    registerAdministration(registry);
}
