#pragma once
#include "core/json.h"
#include <QList>
#include <QString>

// The three views of "/gst-ledger-operations/": ledger lines, the summary and the party-wise report.
// Every record tolerates missing and wrongly typed fields: a number under a text key keeps its text
// form (1500 -> "1500"), anything else unreadable takes the default.
namespace Gst {

// An amount text as a number: "N/A", "", "1,234.50" and anything else that is no plain decimal count as 0.
double amountValue(const QString &text);

// Totals of the whole period as the back-end computed them.
struct GstTotals
{
    QString totalTaxable = QStringLiteral("0.00");
    QString totalCgst = QStringLiteral("0.00");
    QString totalSgst = QStringLiteral("0.00");
    QString totalIgst = QStringLiteral("0.00");
    QString totalGst = QStringLiteral("0.00");

    double totalTaxableValue() const { return amountValue(totalTaxable); }
    double totalCgstValue() const { return amountValue(totalCgst); }
    double totalSgstValue() const { return amountValue(totalSgst); }
    double totalIgstValue() const { return amountValue(totalIgst); }
    double totalGstValue() const { return amountValue(totalGst); }

    static GstTotals fromJson(const Json &json);
};

// One GST ledger line.
struct LedgerEntry
{
    QString date;   // ISO date as received
    QString voucherNumber;
    QString voucherType;   // "PURCHASE", "SALES", "CREDIT_NOTE", "DEBIT_NOTE"
    QString partyName;
    QString itemName;
    QString hsnCode;
    QString taxableValue = QStringLiteral("0.00");
    QString cgstAmount = QStringLiteral("0.00");
    QString sgstAmount = QStringLiteral("0.00");
    QString igstAmount = QStringLiteral("0.00");

    double taxableValueDouble() const { return amountValue(taxableValue); }
    double cgstAmountDouble() const { return amountValue(cgstAmount); }
    double sgstAmountDouble() const { return amountValue(sgstAmount); }
    double igstAmountDouble() const { return amountValue(igstAmount); }
    // Taxable value and the three taxes; the cess is not part of it.
    double lineTotal() const
    {
        return taxableValueDouble() + cgstAmountDouble() + sgstAmountDouble() + igstAmountDouble();
    }

    static LedgerEntry fromJson(const Json &json);
};

// One page of ledger lines with the period's totals.
struct GstLedgerData
{
    qint64 count = 0;        // lines of the whole period
    qint64 page = 1;
    qint64 totalPages = 1;
    GstTotals totals;
    Json ledger = Json::array();   // the line maps of this page, in the order received
    int skipped = 0;               // entries of this page that were no line map

    static GstLedgerData fromJson(const Json &json);
};

struct TaxData
{
    QString taxableValue = QStringLiteral("0.00");
    QString cgst = QStringLiteral("0.00");
    QString sgst = QStringLiteral("0.00");
    QString igst = QStringLiteral("0.00");
    QString cess = QStringLiteral("0.00");
    QString total = QStringLiteral("0.00");

    static TaxData fromJson(const Json &json);
};

// Positive: tax payable; negative: refund or carry-forward.
struct NetLiabilityData
{
    QString cgst = QStringLiteral("0.00");
    QString sgst = QStringLiteral("0.00");
    QString igst = QStringLiteral("0.00");
    QString total = QStringLiteral("0.00");

    double totalValue() const { return amountValue(total); }

    static NetLiabilityData fromJson(const Json &json);
};

struct HsnSummaryItem
{
    QString hsnCode;
    QString taxableValue = QStringLiteral("0.00");
    QString totalGst = QStringLiteral("0.00");

    static HsnSummaryItem fromJson(const Json &json);
};

struct GstSummaryData
{
    TaxData inputGst;
    TaxData outputGst;
    NetLiabilityData netLiability;
    QList<HsnSummaryItem> hsnSummary;
    int skipped = 0;   // HSN entries that were no map

    static GstSummaryData fromJson(const Json &json);
};

struct PartyItem
{
    QString partyName;
    QString gstin = QStringLiteral("N/A");
    qint64 transactionCount = 0;
    QString taxableValue = QStringLiteral("0.00");
    QString totalGst = QStringLiteral("0.00");

    static PartyItem fromJson(const Json &json);
};

struct PartyWiseReportData
{
    qint64 partyCount = 0;
    QString totalTaxable = QStringLiteral("0.00");   // of "totals"
    QList<PartyItem> parties;
    int skipped = 0;   // party entries that were no map

    static PartyWiseReportData fromJson(const Json &json);
};

// Texts the tabs show.
// A tax amount: "-" for 0, else "₹" and whole rupees, ties away from zero (12.5 -> ₹13, -3.2 -> ₹-3).
QString taxText(double amount);
// A line's date as "dd MMM" / "yyyy" with English month names: "—" for an empty date, the text as
// received when it is no ISO date (and no year then).
QString lineDayMonth(const QString &date);
QString lineYear(const QString &date);

} // namespace Gst
