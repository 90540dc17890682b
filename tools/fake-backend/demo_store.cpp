/*
 * Fills one fake back-end with the whole demo store by running the installer of each area in turn.
 * Some installers return data that later ones take as an argument, and those pairs fix the order
 * of the calls; the others take nothing from an earlier call here.
 */
#include "demo_store.h"
#include "demo/analytics.h"
#include "demo/addresses.h"
#include "demo/assistant.h"
#include "demo/auth.h"
#include "demo/books.h"
#include "demo/cart.h"
#include "demo/catalogue.h"
#include "demo/customers.h"
#include "demo/dashboard.h"
#include "demo/demo_common.h"
#include "demo/gst.h"
#include "demo/manufacturing.h"
#include "demo/marketing.h"
#include "demo/menu_sync.h"
#include "demo/orders.h"
#include "demo/parties.h"
#include "demo/payments.h"
#include "demo/pictures.h"
#include "demo/printing.h"
#include "demo/product_templates.h"
#include "demo/purchases.h"
#include "demo/sales.h"
#include "demo/settings.h"
#include "demo/store_products.h"
#include "demo/statements.h"
#include "demo/stock.h"
#include "demo/stores.h"
#include "demo/tables.h"

// One area per file under demo/; each is registered here with one line.
void installDemoStore(FakeBackend &backend)
{
    // The staff installer runs first, as its result is an argument of the sign-in's.
    installDemoAuth(backend, installDemoStaff(backend));
    // The settings and the store QR get this same shared list, so a store registered later is in
    // it for them too.
    const std::shared_ptr<Json> stores = installDemoStores(backend);
    installDemoSettings(backend, stores);
    installDemoOrderMethodSettings(backend);
    installDemoStoreQr(backend, stores);
    installDemoDashboard(backend);
    installDemoBooks(backend);
    installDemoGst(backend);
    installDemoCatalogue(backend, demoSignedIn, demoUnauthorised);
    // The orders take the cart's checkout, so the cart has to be installed before them.
    const DemoCartCheckout checkout = installDemoCart(backend);
    installDemoAddresses(backend, demoSignedIn, demoUnauthorised);
    installDemoMenuSync(backend, demoSignedIn, demoUnauthorised);
    installDemoOrders(backend, checkout);
    installDemoTables(backend);
    installDemoCustomers(backend);
    installDemoPayments(backend);
    installDemoPrinting(backend);
    installDemoSales(backend);
    installDemoStock(backend);
    installDemoStatements(backend);
    // Product templates and manufacturing are both given this one result, so they work from the
    // same products.
    const DemoStoreProducts products = installDemoStoreProducts(backend);
    installDemoProductTemplates(backend, products);
    installDemoManufacturing(backend, products);
    // The parties are built on the partners that the purchases return.
    const DemoPurchases purchases = installDemoPurchases(backend);
    installDemoParties(backend, purchases.partners);
    installDemoMarketing(backend);
    installDemoAssistant(backend);
    installDemoAnalytics(backend);
    installDemoPictures(backend);
}
