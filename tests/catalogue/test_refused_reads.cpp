#include "catalogue/products_screen.h"
#include "support/refused_reads.h"
#include "support/test_main.h"

// The products over a back-end whose every read fails say the failure once, in plain words, with Retry,
// and no figure they never had; while nothing answers, no failure and no figure either.

namespace test_refused_reads {

class TestRefusedReads : public RefusedReadsTest
{
protected:
    QList<Opened> opened() const override
    {
        static const QString s = QStringLiteral("s-1");
        return {
            {"products", [] { return new ProductsScreen(s); }, kRefusal, 1, QStringLiteral("Failed to load products. Please retry.")},
        };
    }
};

DORMEK_TEST_MAIN(TestRefusedReads)
} // namespace test_refused_reads
