#include "stock/inventory_screen.h"
#include "support/refused_reads.h"
#include "support/test_main.h"

// The inventory over a back-end whose every read fails says the failure once, in plain words, with Retry,
// and no figure it never had; while nothing answers, no failure and no figure either.

namespace test_refused_reads {

class TestRefusedReads : public RefusedReadsTest
{
protected:
    QList<Opened> opened() const override
    {
        static const QString s = QStringLiteral("s-1");
        return {
            {"inventory", [] { return new InventoryScreen(s); }},
        };
    }
};

DORMEK_TEST_MAIN(TestRefusedReads)
} // namespace test_refused_reads
