#pragma once
#include "demo/cart.h"

class FakeBackend;

// The demo store's orders. Placing an order ("/place-order/", or "/place-order-with-completion/"
// with its payments) takes the shopper's cart and keeps the order with its lines, totals, payments,
// customer and status history; "/orders/" lists them newest first with the list's filters and
// paging (and one order by `query.id`), PUT "/orders/" moves an order's status with its amount and
// account, and the detail's products, status history, bank accounts and invoice are served.
// A few dozen earlier orders are there from the start, so the list pages.
void installDemoOrders(FakeBackend &backend, const DemoCartCheckout &checkout);
