#pragma once
#include "core/json.h"
#include <QString>
#include <qcoro/qcorotask.h>

// The year's reports: each posts the store and the year to its path and answers the report the
// back-end computed.
namespace StatementsApi {

inline constexpr char kBalanceSheetPath[] = "/reports/balance-sheet/";
inline constexpr char kProfitLossPath[] = "/reports/profit-loss/";
inline constexpr char kCashFlowPath[] = "/reports/cash-flow/";
inline constexpr char kOutstandingPath[] = "/reports/outstanding/";
inline constexpr char kTaxComputationPath[] = "/reports/tax-computation/";
inline constexpr char kTdsReportPath[] = "/reports/tds-report/";
inline constexpr char kGstItcLedgerPath[] = "/reports/gst-itc-ledger/";
inline constexpr char kEWayBillsPath[] = "/reports/eway-bills/";

// {"store_id", "financial_year_id"}, both as the texts given.
Json reportBody(const QString &storeId, const QString &financialYearId);
// The same with "type" ("BOTH", "RECEIVABLE" or "PAYABLE").
Json outstandingBody(const QString &storeId, const QString &financialYearId, const QString &type);
// The year's body with "tds_type" ("BOTH", "DEDUCTED" or "RECEIVABLE").
Json tdsBody(const QString &storeId, const QString &financialYearId, const QString &tdsType);
// {"store_id", "status"}: the e-way bill register is asked for no year.
Json eWayBillsBody(const QString &storeId, const QString &status);

// How a report's answer is judged.
struct Reading
{
    QString fallback;            // the refusal text when the envelope has no message
    bool acceptCreated = true;   // false: an envelope status of 201 is a refusal too
};

// The report under the accepted envelope's "response"; null when the back-end sent none. A refusal
// (an envelope status other than 200 or 201, the text "200") raises ApiRefusal with the envelope's
// message, else the fallback. An answer that cannot be read (no body, a body that is no JSON map, a
// "message" that is not a text, a "response" that is not a map) raises MalformedAnswer; one without a
// body or not JSON is told in the fallback's words.
QCoro::Task<Json> report(QString path, Json body, Reading reading);

} // namespace StatementsApi
