#include "platform/file_picker.h"
#include "platform/geolocation.h"
#include "purchases/intelligence_upload_dialog.h"
#include "purchases/invoice_analysis.h"
#include "purchases/purchase_screen.h"
#include "support/fake_backend.h"
#include "support/refused_reads.h"
#include "support/test_main.h"
#include <QPushButton>
#include <QTemporaryFile>
#include <QtTest>

// The purchases over a back-end whose every read fails say the failure once, in plain words, with Retry,
// and no figure they never had; while nothing answers, no failure and no figure either. So does the
// invoice scanner's poll of an accepted job.

namespace test_refused_reads {

namespace {
using namespace std::chrono_literals;

// An invoice to upload, for the whole run.
QString invoiceFile()
{
    static QTemporaryFile file;
    if (!file.isOpen() && file.open()) {
        file.write("%PDF-1.4 demo invoice");
        file.flush();
    }
    return file.fileName();
}
} // namespace

class TestRefusedReads : public RefusedReadsTest
{
protected:
    QList<Opened> opened() const override
    {
        static const QString s = QStringLiteral("s-1");
        return {
            {"purchases", [] { return new PurchaseScreen(s, QStringLiteral("Dosa Corner")); }},
            // The upload is accepted as a job; its polls fail.
            {.name = "invoice poll",
             .make = [] {
                 auto *dialog = new IntelligenceUploadDialog(s);
                 dialog->analysis()->setIntervals({.firstPolls = 30ms, .laterPolls = 60ms, .progressStep = 10ms,
                                                   .limit = 5000ms, .completePause = 50ms, .positionLimit = 50ms});
                 return dialog;
             },
             .script = [](FakeBackend &backend) {
                 backend.on("POST", QStringLiteral("/purchase-entry-intelligence/"),
                            FakeResponse::json(202, Json{{"status", 202}, {"job_id", "job-7"}}));
             },
             .send = [](QWidget *page, const std::function<void()> &fail) {
                 auto *dialog = static_cast<IntelligenceUploadDialog *>(page);
                 auto location = std::make_shared<FakeGeolocationPlatform>();
                 location->serviceEnabled = false;
                 Geolocation::setPlatform(location);
                 FilePicker::setPickerForTests(
                     [path = invoiceFile()](QStringList) -> QCoro::Task<std::optional<QString>> { co_return path; });
                 QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("uploadZone")), Qt::LeftButton);
                 QTRY_VERIFY(!dialog->selectedFile().isEmpty());
                 FilePicker::setPickerForTests({});
                 // Accepted: the polls follow, and every one of them fails.
                 InvoiceAnalysis *analysis = dialog->analysis();
                 QObject::connect(analysis, &InvoiceAnalysis::changed, dialog, [analysis, fail] {
                     if (analysis->statusText() == QStringLiteral("AI is analyzing your invoice..."))
                         fail();
                 });
                 QTest::mouseClick(dialog->analyzeButton(), Qt::LeftButton);
             },
             .retry = QStringLiteral("Analyze with AI")},
        };
    }
};

DORMEK_TEST_MAIN(TestRefusedReads)
} // namespace test_refused_reads
