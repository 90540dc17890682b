#include "parties/customers_list_screen.h"
#include "parties/party_report_screen.h"
#include "parties/suppliers_list_screen.h"
#include "support/refused_reads.h"
#include "support/test_main.h"

// The customers and suppliers, lists and reports, over a back-end whose every read fails say the failure
// once, with Retry, and no figure they never had; while nothing answers, no failure and no figure either.

namespace test_refused_reads {

class TestRefusedReads : public RefusedReadsTest
{
protected:
    QList<Opened> opened() const override
    {
        static const QString s = QStringLiteral("s-1");
        static const Json party{{"id", "p-1"}, {"name", "Ravi"}};
        return {
            {"customers", [] { return new CustomersListScreen(s); }},
            {"suppliers", [] { return new SuppliersListScreen(s); }},
            {"customer report", [] { return new CustomerDetailsScreen(s, party); }},
            {"supplier report", [] { return new SupplierReportScreen(s, party); }},
        };
    }
};

DORMEK_TEST_MAIN(TestRefusedReads)
} // namespace test_refused_reads
