/*
 * Holds the data side of one party's report: it builds the request, picks the party's record out
 * of the answer, and derives the ledger lines to show. fetch() changes nothing in the object; its
 * result has to go through take(), which replaces profile, ledger and aging together. The search,
 * type filter and sort are plain settings that lines() applies afresh to the untouched ledger at
 * each call. Customer and supplier rules part ways in how a line's side is read, how types are
 * compared and where the sort direction comes from.
 */
#include "parties/party_report.h"
#include "core/api_exception.h"
#include "core/readable_records.h"
#include "core/format.h"
#include "parties/party_fields.h"
#include <QLoggingCategory>
#include <QTimeZone>
#include <algorithm>

using namespace PartyFields;

Q_LOGGING_CATEGORY(lcPartyReport, "PartyReport")

namespace {
// Compared as text, so "0" or "0.0" would not count as the empty side.
const QString kEmptySide = QStringLiteral("0.00");

// A line's side text as received ("0.00" marks the empty side); none when missing.
std::optional<QString> sideText(const Json &line, const char *key)
{
    // A missing side differs from an empty one. It equals no text, so a customer line without a
    // debit is read as a debit line, and a supplier line without a credit as a credit line.
    if (!has(line, key))
        return std::nullopt;
    return text(line, key);
}

// Tries the ISO form with milliseconds, then without, then a bare date, which stands for the start
// of that day in local time. Empty or unreadable text gives an invalid QDateTime, which callers
// have to test for.
QDateTime readInstant(const QString &written)
{
    if (written.isEmpty())
        return {};
    QDateTime when = QDateTime::fromString(written, Qt::ISODateWithMs);
    if (!when.isValid())
        when = QDateTime::fromString(written, Qt::ISODate);
    if (!when.isValid()) {
        const QDate day = QDate::fromString(written, Qt::ISODate);
        if (day.isValid())
            when = day.startOfDay();
    }
    return when;
}
} // namespace

// A party that is no map becomes an empty one, so the lookups by key always have a map to read.
// Opened on 31 March at 10:00, the ledger window starts on 1 March.
PartyReport::PartyReport(Side side, QString storeId, Json party, QDateTime now)
    : m_side(side), m_storeId(std::move(storeId)), m_given(party.is_object() ? std::move(party) : Json::object()),
      m_start(now.addSecs(-kLedgerWindowSeconds)), m_end(now)
{
}

QString PartyReport::partyId() const { return text(m_given, "id"); }

QString PartyReport::title() const { return textOr(m_given, "name", QStringLiteral("Details")); }

PartyListOptions PartyReport::options(const QDate &today) const
{
    PartyListOptions options;
    options.pageSize = kPageSize;
    options.includeAgingReport = true;
    // The aging date comes from the caller at each request, while the ledger dates stay those
    // fixed at construction.
    options.asOfDate = Format::date(today);
    options.includeLedgerReport = true;
    options.ledgerStartDate = Format::date(m_start.date());
    options.ledgerEndDate = Format::date(m_end.date());
    return options;
}

namespace {
// A report the record carries is read by the members rule; a party without it has none.
void requireReport(const Json &party, const char *name, std::initializer_list<const char *> keys,
                   std::initializer_list<const char *> lists = {})
{
    if (const Json report = party.value(name, Json()); !report.is_null())
        requireMembers(report, keys, {}, lists, std::string("party's ") + name);
}
} // namespace

QCoro::Task<Json> PartyReport::fetch(QDate today) const
{
    // Read once before the wait, so the search sent and the comparison with the answer use the
    // same id.
    const QString asked = partyId();
    const bool customers = m_side == Side::Customer;
    const Page parties = co_await PartiesApi::listPage(
        m_storeId, customers ? QStringLiteral("customers") : QStringLiteral("suppliers"), 1, asked, options(today),
        customers);
    // Only the asked party's record: a search may also match another party's text.
    for (const Json &party : parties.records)
        if (party.is_object() && text(party, "id") == asked) {
            // The reports are checked for the matching record alone; a malformed report of another
            // party in the answer does not fail this one.
            requireReport(party, "ledger_report", {"opening_balance", "total_debit", "total_credit", "closing_balance"},
                          {"transactions"});
            requireReport(party, "aging_report",
                          {"total_outstanding", "0_30", "31_60", "61_90", "91_120", "121_180", "above_180"});
            co_return party;
        }
    // No match is not an error: take() ignores the null and the earlier report stays.
    co_return Json();
}

void PartyReport::take(const Json &record)
{
    if (!record.is_object())
        return;
    m_loaded = record;
    // A record without a ledger leaves null here, so hasLedger() turns false instead of keeping
    // the ledger of the answer before.
    m_ledger = record.value("ledger_report", Json());
    m_aging = record.value("aging_report", Json());
    // Cleared first, or an answer without a transactions list would keep the previous count.
    m_skippedLines = 0;
    if (const Json transactions = m_ledger.is_object() ? m_ledger.value("transactions", Json()) : Json();
        transactions.is_array())
        m_skippedLines = int(std::count_if(transactions.begin(), transactions.end(),
                                           [](const Json &line) { return !line.is_object(); }));
    if (m_skippedLines > 0)
        qCWarning(lcPartyReport).noquote() << "Ledger lines that are no records left out:" << m_skippedLines;
}

QStringList PartyReport::voucherTypes() const
{
    // The order here is the order in the screen's box, and setVoucherType() accepts exactly these
    // spellings.
    if (m_side == Side::Customer)
        return {kAllTypes, QStringLiteral("RECEIPT"), QStringLiteral("SALES"), QStringLiteral("CN"), QStringLiteral("PAYMENT")};
    return {kAllTypes, QStringLiteral("PURCHASE"), QStringLiteral("PAYMENT"), QStringLiteral("SALES"),
            QStringLiteral("RECEIPT"), QStringLiteral("CONTRA")};
}

QStringList PartyReport::sortOptions() const
{
    if (m_side == Side::Customer)
        return {kSortByDate, QStringLiteral("Sort by Voucher"), QStringLiteral("Amount: High to Low"),
                QStringLiteral("Amount: Low to High")};
    return {kSortByDate, QStringLiteral("Sort by Amount")};
}

void PartyReport::setVoucherType(const QString &type)
{
    // An unlisted type turns the filter off: "sales" in lower case gives all types.
    m_voucherType = voucherTypes().contains(type) ? type : kAllTypes;
}

void PartyReport::setSortBy(const QString &option)
{
    // The options belong to a side: "Sort by Amount" set on a customer report falls back to the
    // date.
    m_sortBy = sortOptions().contains(option) ? option : kSortByDate;
}

bool PartyReport::isCreditLine(const Json &line) const
{
    // When both sides read "0.00", a customer line counts as credit and a supplier line as debit;
    // the amount is zero either way.
    if (m_side == Side::Customer)
        return sideText(line, "debit") == kEmptySide;
    return sideText(line, "credit") != kEmptySide;
}

double PartyReport::lineAmount(const Json &line) const
{
    return amount(line, isCreditLine(line) ? "credit" : "debit");
}

qint64 PartyReport::sortInstant(const Json &line) const
{
    const QDateTime when = readInstant(text(line, "date"));
    if (when.isValid())
        return when.toMSecsSinceEpoch();
    // A line without a readable date gets a very early one, so newest first puts it after the
    // lines with later dates.
    const QDate fallback = m_side == Side::Customer ? QDate(1900, 1, 1) : QDate(1970, 1, 1);
    return fallback.startOfDay().toMSecsSinceEpoch();
}

// Returns copies, filtered first and then sorted, so the ledger keeps the order it was received
// in.
std::vector<Json> PartyReport::lines() const
{
    std::vector<Json> kept;
    if (!hasLedger())
        return kept;
    const Json transactions = m_ledger.value("transactions", Json::array());
    if (!transactions.is_array())
        return kept;
    // Lowered once for the whole pass. The query is not trimmed, so a space in it has to match
    // too.
    const QString query = m_search.toLower();
    for (const Json &line : transactions) {
        if (!line.is_object())
            continue;
        if (!query.isEmpty()) {
            bool found = text(line, "voucher_number").toLower().contains(query)
                || text(line, "voucher_type").toLower().contains(query);
            // The supplier search also reads the amount as received ("1500.00").
            if (!found && m_side == Side::Supplier)
                found = text(line, isCreditLine(line) ? "credit" : "debit").toLower().contains(query);
            if (!found)
                continue;
        }
        if (m_voucherType != kAllTypes) {
            const QString type = text(line, "voucher_type");
            // Customers need the exact spelling; for suppliers "Purchase" also passes the PURCHASE
            // filter.
            const bool same = m_side == Side::Customer ? type == m_voucherType
                                                       : type.toUpper() == m_voucherType.toUpper();
            if (!same)
                continue;
        }
        kept.push_back(line);
    }

    // Voucher numbers compare as text, so "10" comes before "9". This order ignores the direction
    // setting.
    if (m_sortBy == QStringLiteral("Sort by Voucher")) {
        std::stable_sort(kept.begin(), kept.end(), [](const Json &a, const Json &b) {
            return text(a, "voucher_number") < text(b, "voucher_number");
        });
        return kept;
    }
    const bool byDate = m_sortBy == kSortByDate;
    bool ascending = m_ascending;
    // For customers the option itself carries the direction and m_ascending is ignored: the date
    // runs newest first, and "Amount: High to Low" also leaves this false.
    if (m_side == Side::Customer)
        ascending = m_sortBy == QStringLiteral("Amount: Low to High");
    // Lines with equal keys keep their received order in both directions, since the comparison is
    // strict and the sort stable. Milliseconds of present-day dates fit a double exactly, so one
    // comparison serves dates and amounts.
    std::stable_sort(kept.begin(), kept.end(), [this, byDate, ascending](const Json &a, const Json &b) {
        const double left = byDate ? double(sortInstant(a)) : lineAmount(a);
        const double right = byDate ? double(sortInstant(b)) : lineAmount(b);
        return ascending ? left < right : left > right;
    });
    return kept;
}

QString PartyReport::money(const Json &record, const char *key)
{
    return has(record, key) ? rupees(amount(record, key)) : QStringLiteral("\u20B90.00");
}

QString PartyReport::signedBalance(const Json &record, const char *key) { return withSide(amount(record, key)); }

QString PartyReport::shownDate(const Json &line)
{
    if (!has(line, "date"))
        return QStringLiteral("-");
    const QString written = text(line, "date");
    const QDateTime when = readInstant(written);
    // The day shown is the local one: "2024-05-01T20:00:00Z" reads May 2, 2024 at five and a half
    // hours ahead of UTC.
    return when.isValid() ? Format::englishDate(when.toLocalTime().date(), QStringLiteral("MMM d, yyyy")) : written;
}

// The position matters as well as the key: the screen pairs its cards with these entries by index,
// and agingLook() picks the colours by the same index.
const QList<PartyReport::AgingBucket> &PartyReport::agingBuckets()
{
    static const QList<AgingBucket> buckets = {
        {"total_outstanding", QStringLiteral("Total Outstanding")}, {"0_30", QStringLiteral("0-30 Days")},
        {"31_60", QStringLiteral("31-60 Days")},   {"61_90", QStringLiteral("61-90 Days")},
        {"91_120", QStringLiteral("91-120 Days")}, {"121_180", QStringLiteral("121-180 Days")},
        {"above_180", QStringLiteral("180+ Days")},
    };
    return buckets;
}

QString PartyReport::noAgingText() const
{
    return m_side == Side::Customer ? QStringLiteral("No aging data available") : QStringLiteral("No aging data");
}
