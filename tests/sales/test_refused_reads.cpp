#include "sales/payment_screen.h"
#include "sales/receipts_screen.h"
#include "sales/sales_screen.h"
#include "support/refused_reads.h"
#include "support/test_main.h"

// Every register of sales over a back-end whose every read fails says the failure once on the page (the
// snack bar the registers also show is not the page's), with Retry, and no figure it never had; while
// nothing answers, no failure and no figure either.

namespace test_refused_reads {

class TestRefusedReads : public RefusedReadsTest
{
protected:
    QList<Opened> opened() const override
    {
        static const QString s = QStringLiteral("s-1");
        return {
            {"payments", [] { return new PaymentScreen(s); }},
            {"receipts", [] { return new ReceiptsScreen(s, QStringLiteral("Dosa Corner")); }},
            {"sales", [] { return new SalesScreen(s); }},
        };
    }
};

DORMEK_TEST_MAIN(TestRefusedReads)
} // namespace test_refused_reads
