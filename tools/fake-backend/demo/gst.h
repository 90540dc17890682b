#pragma once
class FakeBackend;

// The demo store's GST ledger on "/gst-ledger-operations/": about 120 seeded lines over the last three
// months (purchases, sales, credit and debit notes, a few HSN codes, intra- and inter-state parties),
// denser in the last four weeks. "list" answers the period's lines with the GST type, voucher type and
// search (HSN code or item) applied, sorted, in pages of 50 with "count", "total_pages" and totals of
// every matching line; "summary" the input and output GST, the net liability and the HSN summary;
// "party_wise" each party's figures.
// The read-only rate master on "/gst-rate-operations/": 480 HSN rows (the three key spellings of each
// rate, texts and numbers, some inactive) searched by code or description and paged by "offset" and
// "limit". "/gst-report/" answers the nine returns for a period with the HSN totals of the ledger lines
// above and the address of a small PDF, CSV or JSON file served under "/demo-media/gst-report/".
void installDemoGst(FakeBackend &backend);
