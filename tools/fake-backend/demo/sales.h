#pragma once
class FakeBackend;

// What the store sold, received and paid: 450 sales over the last year ("/view-sales-entry/", by
// offset, posted and draft, lines with GST), 130 payments with their ledger lines ("/list-payments/",
// "/view-payment/") and 60 receipts, 20 a page, searchable by voucher number ("/list-receipts/").
void installDemoSales(FakeBackend &backend);
