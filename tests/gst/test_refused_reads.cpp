#include "gst/gst_ledger_screen.h"
#include "gst/gst_rates_screen.h"
#include "support/refused_reads.h"
#include "support/test_main.h"

// The GST ledger and rates over a back-end whose every read fails say the failure once, with Retry, and
// no figure they never had; while nothing answers, no failure and no figure either.

namespace test_refused_reads {

class TestRefusedReads : public RefusedReadsTest
{
protected:
    QList<Opened> opened() const override
    {
        static const QString s = QStringLiteral("s-1");
        return {
            {"ledger", [] { return new GstLedgerScreen(s); }, kRefusal, 1, QStringLiteral("Failed to load GST ledger data")},
            {"rates", [] { return new GstRatesScreen(s); }, kRefusal, 1, QStringLiteral("Failed to load GST rates")},
        };
    }
};

DORMEK_TEST_MAIN(TestRefusedReads)
} // namespace test_refused_reads
