#include "marketing/coupons_screen.h"
#include "marketing/overview_screen.h"
#include "support/refused_reads.h"
#include "support/test_main.h"

// The overview and the coupons over a back-end whose every read fails say the failure once, in plain words,
// with Retry, and no figure they never had; while nothing answers, no failure and no figure either.

namespace test_refused_reads {

class TestRefusedReads : public RefusedReadsTest
{
protected:
    QList<Opened> opened() const override
    {
        static const QString s = QStringLiteral("s-1");
        return {
            {"overview", [] { return new OverviewScreen(s, QStringLiteral("Asha")); }},
            {"coupons", [] { return new CouponsScreen(s); }},
        };
    }
};

DORMEK_TEST_MAIN(TestRefusedReads)
} // namespace test_refused_reads
