#pragma once
class FakeBackend;

// What the dashboard and its side menu read: the financial years, and small lists of the
// back-office reads (units, order methods, coupons, staff) so their screens show
// something. An area that grows real state takes its list into its own file.
void installDemoDashboard(FakeBackend &backend);
