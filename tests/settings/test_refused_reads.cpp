#include "settings/my_store_qr_screen.h"
#include "settings/settings_screen.h"
#include "settings/staff_management_screen.h"
#include "support/refused_reads.h"
#include "support/test_main.h"

// The store QR, the staff and the settings over a back-end whose every read fails say the failure once, in
// plain words, with Retry, and no figure they never had; while nothing answers, no failure and no figure either.

namespace test_refused_reads {

class TestRefusedReads : public RefusedReadsTest
{
protected:
    QList<Opened> opened() const override
    {
        static const QString s = QStringLiteral("s-1");
        return {
            // The sticker and the linked codes load apart, and each says its failure.
            {"store QR", [] { return new MyStoreQrScreen(s, QStringLiteral("Dosa Corner")); }, kRefusal, 2},
            {"staff", [] { return new StaffManagementScreen(s); }},
            {"settings", [] { return new SettingsScreen(s); }},
        };
    }
};

DORMEK_TEST_MAIN(TestRefusedReads)
} // namespace test_refused_reads
