#pragma once
#include "core/date_range.h"
#include "core/json.h"
#include "gst/gst_ledger_records.h"
#include "gst/gst_rate_records.h"
#include <QString>
#include <qcoro/qcorotask.h>

// The three views of the store's GST over a period, all POSTed to one path with the bearer token.
// Every failure is raised under the view's prefix ("Failed to fetch GST ledger: ", ...); an answer
// without a body fails as "Failed to load GST ledger data" under it. An envelope without "status"
// reads as 200; an answer that cannot be read (not JSON, no "response" map, a status in words, a
// section or list of the wrong kind, a list of which no entry is a record) fails with the kind
// Malformed, never as an empty view.
namespace GstLedgerService {

inline const QString kPath = QStringLiteral("/gst-ledger-operations/");

// The ledger lines asked for: period, filters ("all" for none) and the search text as typed.
struct LedgerQuery
{
    QString storeId;
    DateRange period;
    QString gstType = QStringLiteral("all");       // "all", "input", "output"
    QString voucherType = QStringLiteral("all");   // "all", "PURCHASE", "SALES", "CREDIT_NOTE", "DEBIT_NOTE"
    QString sortBy = QStringLiteral("date");       // "date", "amount", "party_name"
    QString hsnCode;                               // sent only when not empty, untrimmed
    bool operator==(const LedgerQuery &) const = default;
};

Json ledgerBody(const LedgerQuery &query, int page);
Json summaryBody(const QString &storeId, const DateRange &period);
Json partyWiseBody(const QString &storeId, const DateRange &period, const QString &gstType);

QCoro::Task<Gst::GstLedgerData> getGstLedger(LedgerQuery query, int page);
QCoro::Task<Gst::GstSummaryData> getGstSummary(QString storeId, DateRange period);
QCoro::Task<Gst::PartyWiseReportData> getPartyWiseReport(QString storeId, DateRange period, QString gstType);

} // namespace GstLedgerService

// The back-end's read-only GST rate master, 200 rows a page, searched by HSN code or description.
// An envelope "status" outside 200/201 is a refused page under its "message"; an answer that is no
// JSON map, says its status in words or holds no list of rows under "response" cannot be read (the
// kind Malformed); every failure is raised under "Error fetching GST rates: ".
namespace GstService {

inline const QString kRatesPath = QStringLiteral("/gst-rate-operations/");
inline constexpr int kRatesPageSize = 200;

Json ratesBody(const QString &storeId, int offset, const QString &search);
QCoro::Task<Gst::GstResponse> fetchGstRates(QString storeId, int offset, QString search);

// A GST report worked out for the period, as a file of fileType ("xlsx", "json"). Answers the accepted
// envelope, which must be whole; a refusal raises ApiRefusal, every failure under "Failed to generate GST report: ".
inline const QString kReportPath = QStringLiteral("/gst-report/");
QCoro::Task<Json> generateReport(QString endDate, QString fileType, QString reportType, QString startDate,
                                 QString storeId);

} // namespace GstService
