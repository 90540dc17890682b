/*
 * Turns a raw ledger record into the texts and the flag its views ask for. Each call of either
 * method builds a LedgerEntry from the JSON anew. recordData answers one role at a time,
 * displayText joins the whole line into one text, and both use the same formatting helpers, so a
 * figure reads alike in the two.
 */
#include "gst/gst_ledger_line_model.h"
#include "core/format.h"

namespace {

QString hsnText(const QString &code) { return code.isEmpty() ? QString() : QStringLiteral("HSN: ") + code; }

} // namespace

QString GstLedgerLineModel::displayText(const Json &record) const
{
    const Gst::LedgerEntry line = Gst::LedgerEntry::fromJson(record);
    QStringList parts{line.voucherType, line.voucherNumber, Gst::lineDayMonth(line.date), line.partyName};
    if (!line.itemName.isEmpty())
        parts << line.itemName;
    if (!line.hsnCode.isEmpty())
        parts << hsnText(line.hsnCode);
    parts << QStringLiteral("Taxable ") + Format::rupees(line.taxableValueDouble())
          << QStringLiteral("CGST ") + Gst::taxText(line.cgstAmountDouble())
          << QStringLiteral("SGST ") + Gst::taxText(line.sgstAmountDouble())
          << QStringLiteral("IGST ") + Gst::taxText(line.igstAmountDouble())
          << QStringLiteral("Total ") + Format::rupees(line.lineTotal());
    // An empty part would leave two commas in a row. QString() equals an empty string whether null
    // or not, so a missing voucher number or party drops out. The date stays in, as lineDayMonth
    // gives a dash for an empty one.
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

QVariant GstLedgerLineModel::recordData(const Json &record, int role) const
{
    const Gst::LedgerEntry line = Gst::LedgerEntry::fromJson(record);
    switch (role) {
    case DayMonthRole:
        return Gst::lineDayMonth(line.date);
    case YearRole:
        return Gst::lineYear(line.date);
    case VoucherNumberRole:
        return line.voucherNumber;
    case VoucherTypeRole:
        return line.voucherType;
    case IsPurchaseRole:
        // Case counts: "Purchase" gives false.
        return line.voucherType == QLatin1String("PURCHASE");
    case PartyRole:
        return line.partyName;
    case ItemRole:
        return line.itemName;
    case HsnRole:
        return hsnText(line.hsnCode);
    case TaxableRole:
        return Format::rupees(line.taxableValueDouble());
    case CgstRole:
        return Gst::taxText(line.cgstAmountDouble());
    case SgstRole:
        return Gst::taxText(line.sgstAmountDouble());
    case IgstRole:
        return Gst::taxText(line.igstAmountDouble());
    case TotalRole:
        return Format::rupees(line.lineTotal());
    default:
        return RecordListModel::recordData(record, role);
    }
}
