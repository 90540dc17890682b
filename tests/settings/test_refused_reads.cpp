#include "settings/create_staff_bottom_sheet.h"
#include "settings/my_store_qr_screen.h"
#include "settings/settings_screen.h"
#include "settings/staff_management_screen.h"
#include "support/fake_backend.h"
#include "support/refused_reads.h"
#include "support/test_main.h"
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// The store QR, the staff and the settings over a back-end whose every read fails say the failure once, in
// plain words, with Retry, and no figure they never had; while nothing answers, no failure and no figure either.
// So does the add-staff sheet's request for a new member's code.

namespace test_refused_reads {

class TestRefusedReads : public RefusedReadsTest
{
protected:
    QList<Opened> opened() const override
    {
        static const QString s = QStringLiteral("s-1");
        // The part's own words for a code request refused.
        static const QString notSent = QStringLiteral("Failed to send OTP. Please try again.");
        const Json cashier{{"id", "role-2"}, {"role_name", "Cashier"}};
        return {
            // The sticker and the linked codes load apart, and each says its failure.
            {"store QR", [] { return new MyStoreQrScreen(s, QStringLiteral("Dosa Corner")); }, kRefusal, 2},
            {"staff", [] { return new StaffManagementScreen(s); }},
            {"settings", [] { return new SettingsScreen(s); }},
            // A number that is no member yet: its code is asked, and that request fails.
            {.name = "add-staff code request",
             .make = [cashier] { return new CreateStaffBottomSheet(s, {cashier}); },
             .words = notSent,
             .script = [](FakeBackend &backend) {
                 backend.on("POST", QStringLiteral("/store-staff/"),
                            FakeResponse::envelope(404, nullptr, QStringLiteral("User not found")));
             },
             .send = [](QWidget *page, const std::function<void()> &fail) {
                 auto *sheet = static_cast<CreateStaffBottomSheet *>(page);
                 sheet->roleTiles().constFirst()->click();
                 sheet->phoneField()->setText(QStringLiteral("9876543210"));
                 sheet->saveButton()->click();
                 QTRY_VERIFY(sheet->sendCodeButton()->isVisible());
                 fail();
                 sheet->sendCodeButton()->click();
             },
             .retry = QStringLiteral("Resend")},
        };
    }
};

DORMEK_TEST_MAIN(TestRefusedReads)
} // namespace test_refused_reads
