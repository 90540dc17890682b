#pragma once
#include "core/json.h"
class FakeBackend;

// The store's units ({"id", "code", "description", ...}; kept with the purchases demo, which answers
// "/units/") and order methods ({"id", "order_method_name"}).
Json demoUnits();
Json demoOrderMethods();

// What the dashboard and its side menu read: small lists of the
// back-office reads (order methods, staff) so their screens show
// something. An area that grows real state takes its list into its own file.
void installDemoDashboard(FakeBackend &backend);
