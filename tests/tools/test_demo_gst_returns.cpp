/*
 * Checks the demo's GST endpoints through GstService, and the report helpers that read the
 * answers. The rate test pages through the list by offset, looks at both raw and parsed rows, and
 * then searches by code prefix. The returns test generates a report for the last 30 days, turns
 * the answer into a view and a file link, and downloads the file to compare its total with the
 * report. Each test gets its own demo session from init.
 */
#include "core/format.h"
#include "gst/gst_api.h"
#include "gst/gst_reports.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "tools/demo_session.h"
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

// The demo store's GST rate master (search and offsets over a few hundred rows in every key spelling)
// and its returns, whose totals come from the demo's ledger lines and whose file the browser can fetch.

namespace test_demo_gst_returns {

class TestDemoGstReturns : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;

private Q_SLOTS:
    void init()
    {
        backend = startDemoSession(this);
        QVERIFY(backend);
    }

    void cleanup()
    {
        delete backend;
        backend = nullptr;
    }

    void rateMasterPagesAndSearches()
    {
        const auto first = awaitTask(GstService::fetchGstRates(QStringLiteral("st-1"), 0, QString()));
        QVERIFY2(first.ok(), qPrintable(first.errorText()));
        // count covers the whole list, while rows holds one page of 200.
        QVERIFY(first.value->count > 400);
        QCOMPARE(first.value->rows.size(), 200);
        // Integer division gives the offset of the last page: with 450 rates, 200 * (450 / 200) =
        // 400, which leaves 450 % 200 = 50 rows.
        const auto last = awaitTask(GstService::fetchGstRates(QStringLiteral("st-1"), 200 * (first.value->count / 200), QString()));
        QVERIFY(last.ok());
        QCOMPARE(last.value->rows.size(), first.value->count % 200);

        // All three spellings, texts and numbers, and some inactive rows reach the records.
        QSet<QString> spellings;
        int inactive = 0;
        // The spellings are looked for in rawRows, each noted with the type of its value, such as
        // "cgst_rate:number".
        for (const Json &row : first.value->rawRows) {
            for (const char *key : {"cgst_percent", "cgst_rate", "cgst"})
                if (row.contains(key))
                    spellings << QString::fromLatin1(key) + (row[key].is_string() ? QStringLiteral(":text") : QStringLiteral(":number"));
        }
        for (const Gst::GstRate &rate : first.value->rows)
            inactive += rate.isActive ? 0 : 1;
        QVERIFY(spellings.contains(QStringLiteral("cgst_percent:text")));
        QVERIFY(spellings.contains(QStringLiteral("cgst_rate:number")));
        QVERIFY(spellings.contains(QStringLiteral("cgst:number")));
        QVERIFY(inactive > 0);

        const auto found = awaitTask(GstService::fetchGstRates(QStringLiteral("st-1"), 0, QStringLiteral("8471")));
        QVERIFY(found.ok());
        QVERIFY(!found.value->rows.isEmpty());
        // Under a search, count is the number of matches; it equals the rows only while the
        // matches fit in one page.
        QCOMPARE(found.value->count, found.value->rows.size());
        for (const Gst::GstRate &rate : found.value->rows)
            QVERIFY(rate.hsnCode.startsWith(QStringLiteral("8471")));
    }

    void returnsCarryTheLedgersTotalsAndAFile()
    {
        const QDate end = QDate::currentDate();
        const QDate start = end.addDays(-30);
        // The end date is the first argument and the start date the fourth.
        const auto answer = awaitTask(GstService::generateReport(Format::date(end), QStringLiteral("csv"),
                                                                 QStringLiteral("GSTR3B"), Format::date(start),
                                                                 QStringLiteral("st-1")));
        QVERIFY2(answer.ok(), qPrintable(answer.errorText()));
        const Json report = (*answer.value)["report"];
        QCOMPARE(report["period"]["from"], Json(toStd(Format::date(start))));
        QVERIFY(report["hsn_summary"]["totals"]["total_tax"].get<double>() > 0);
        // This helper and readAnswer below take the whole answer, not the report inside it.
        const GstReports::ReportView view = GstReports::reportView(*answer.value);
        QCOMPARE(view.summary.size(), 2);

        const GstReports::Outcome outcome = GstReports::readAnswer(*answer.value, false);
        // Cast to int so that a mismatch prints its numbers.
        QCOMPARE(int(outcome.kind), int(GstReports::Outcome::Kind::OpenFile));
        QNetworkAccessManager network;
        // A plain request without headers set by the app, as a browser would send it.
        QNetworkReply *reply = network.get(QNetworkRequest(outcome.url));
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        const QByteArray csv = reply->readAll();
        QVERIFY(csv.startsWith("HSN Code,Taxable Value,Total Tax"));
        // The total is taken from the report rather than written out, so file and report must
        // agree whatever the demo's ledger holds.
        QVERIFY(csv.contains("Total," + jsonText(report["hsn_summary"]["totals"]["total_taxable_value"]).toLatin1()));
        reply->deleteLater();

        // A refused period is the back-end's words.
        const auto refused = awaitTask(GstService::generateReport(Format::date(start), QStringLiteral("pdf"),
                                                                  QStringLiteral("GSTR3B"), Format::date(end),
                                                                  QStringLiteral("st-1")));
        // The dates are swapped in this call, so the period would start 30 days after its end.
        QVERIFY(!refused.ok());
        QCOMPARE(refused.errorText(),
                 QStringLiteral("Exception: Failed to generate GST report: start_date must not be after end_date"));
    }
};

DORMEK_TEST_MAIN(TestDemoGstReturns)

} // namespace test_demo_gst_returns

#include "test_demo_gst_returns.moc"
