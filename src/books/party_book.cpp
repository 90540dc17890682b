/*
 * Turns the back-end's party records into the texts and flags that the list and the detail screen
 * show, keeping no state between calls. row() serves the list and detail() the detail screen.
 * Credit limits pass through signedAmount(); the other amounts pass through absoluteAmount(), and
 * a separate word or column tells their side.
 */
#include "books/party_book.h"
#include "books/account_ledger_screen.h"
#include "core/format.h"
#include <cmath>

namespace {
const QString kEnDash = QStringLiteral("\u2013");

// Returns a reference into the record, which must outlive it, or to a static null that lives as
// long as the program. A null record is accepted, so lookups can be chained: when "outstanding" is
// missing, its fields read as null too.
const Json &field(const Json &record, const char *key)
{
    static const Json none;
    return record.is_object() && record.contains(key) ? record[key] : none;
}
} // namespace

// Null is caught first, so an absent limit shows as zero. -15000 gives "-15,000.00", while a text
// such as "on request" is no amount and passes through.
QString PartyBook::signedAmount(const Json &value)
{
    if (value.is_null())
        return QStringLiteral("0.00");
    const std::optional<double> amount = Format::readAmount(value);
    return amount ? Format::signedGrouped(*amount, Format::Minus::Hyphen) : jsonText(value);
}

// Both -15000 and 15000 give "15,000.00", so the caller has to show the side.
QString PartyBook::absoluteAmount(const Json &value)
{
    if (value.is_null())
        return QStringLiteral("0.00");
    const std::optional<double> amount = Format::readAmount(value);
    return amount ? Format::grouped(std::abs(*amount)) : jsonText(value);
}

PartyBook::Row PartyBook::row(const Json &party)
{
    Row row;
    row.name = jsonString(party, "name");
    row.accountName = jsonString(party, "account_name");
    // A missing key reads as null, which is not true, so such a party counts as a vendor.
    row.customer = field(party, "is_customer") == Json(true);
    row.kind = row.customer ? QStringLiteral("CUSTOMER") : QStringLiteral("VENDOR");
    row.gstin = jsonString(party, "gstin");
    if (row.gstin.isEmpty())
        row.gstin = kEnDash;
    row.creditLimit = signedAmount(field(party, "credit_limit"));
    row.partyId = jsonString(party, "party_id");
    return row;
}

PartyBook::Detail PartyBook::detail(const Json &response, const QString &partyName)
{
    Detail d;
    d.name = jsonString(response, "name", partyName);
    const QString gstin = jsonString(response, "gstin");
    d.aboutLine = QStringLiteral("GSTIN: ") + (gstin.isEmpty() ? QStringLiteral("N/A") : gstin) +
                  QStringLiteral("  \u2022  ") + jsonString(response, "party_type");
    d.accountId = jsonString(response, "account_id");
    const Json &outstanding = field(response, "outstanding");
    const QString side = jsonString(outstanding, "closing_balance_type", QStringLiteral("DR"));
    d.closing = absoluteAmount(field(outstanding, "closing_balance")) + QLatin1Char(' ') + side;
    // Compared in upper case while the text keeps the side as sent: "cr" shows as "cr" and still
    // sets the flag.
    d.closingCredit = side.toUpper() == QStringLiteral("CR");
    d.outstanding = absoluteAmount(field(outstanding, "net_payable_or_receivable"));
    d.direction = jsonString(outstanding, "direction").toUpper();
    d.payable = d.direction == QStringLiteral("PAYABLE");
    const Json &ledger = field(response, "ledger");
    // Anything but an array leaves the ledger empty; lines keep the order in which they came.
    if (ledger.is_array()) {
        for (const Json &entry : ledger) {
            LedgerLine line;
            line.date = AccountLedgerModel::dateText(jsonString(entry, "date"));
            line.voucher = jsonString(entry, "voucher_number");
            line.type = jsonString(entry, "voucher_type").toUpper();
            const Json &debit = field(entry, "debit");
            const Json &credit = field(entry, "credit");
            line.debit = Format::isZeroAmount(debit) ? QString() : absoluteAmount(debit);
            line.credit = Format::isZeroAmount(credit) ? QString() : absoluteAmount(credit);
            const QString runningSide = jsonString(entry, "running_balance_type", QStringLiteral("DR"));
            line.running = absoluteAmount(field(entry, "running_balance")) + QLatin1Char(' ') + runningSide;
            line.runningCredit = runningSide.toUpper() == QStringLiteral("CR");
            d.ledger << line;
        }
    }
    return d;
}
