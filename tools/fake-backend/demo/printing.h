#pragma once

class FakeBackend;

// The demo store's print data: "/generate-custom-invoice-data/" answers the bill of the order asked
// for (the demo cafe's heading, a few lines, totals and a payment QR code) in the shape the print
// engines read, {"data": {...}}.
void installDemoPrinting(FakeBackend &backend);
