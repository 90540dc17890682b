#pragma once
class FakeBackend;

// The demo store's customers at the counter: "/view-user-data/" looks a phone number (a JSON
// number) up, "/add-store-customer/" registers a new one. The store knows its walk-in customer
// (910000000018) and one regular customer (919876543210, with scores); registered numbers are
// kept for as long as the demo back-end runs.
void installDemoCustomers(FakeBackend &backend);
