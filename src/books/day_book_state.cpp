/*
 * Holds the day book's filter, its current page and its totals, and turns voucher JSON into the
 * texts shown on cards and sheets. The static functions read records defensively: a missing or
 * wrongly typed field becomes an empty text, a dash or zero. Changes of filter and page lead to
 * load(), which remembers the filter it asked with; takeAnswer() stores a good answer, while a
 * failure keeps the held page only if it belongs to that same filter. Changes are announced by the
 * one signal changed.
 */
#include "books/day_book_state.h"
#include "books/books_api.h"
#include "core/api_exception.h"
#include "core/failure_words.h"
#include "core/format.h"
#include "core/readable_records.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/tones.h"
#include <QPointer>

namespace DayBookText {
// Narrower than textOf(): numbers, null and "" do not count, so a party name sent as a number is
// treated as absent.
bool isText(const Json &value) { return value.is_string() && !value.get<std::string>().empty(); }

QString textOf(const Json &record, const char *key)
{
    // contains() must come before the const [], which may not be asked for a missing key. A
    // missing key and an explicit null give the same empty text.
    if (!record.is_object() || !record.contains(key) || record[key].is_null())
        return {};
    const Json &value = record[key];
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : jsonText(value);
}

// Answers an object in every case, so callers can use value() on the result without a test. The
// reference may lead into record, which has to outlive it.
const Json &member(const Json &record, const char *key)
{
    // Static, so that the reference handed out for a missing member stays valid after the return.
    static const Json none = Json::object();
    if (!record.is_object() || !record.contains(key) || !record[key].is_object())
        return none;
    return record[key];
}

} // namespace DayBookText

// The keys are matched by name in choosePeriod(); a key added here without a branch there would
// leave the choice without effect.
const QList<DayBookState::Period> &DayBookState::periods()
{
    static const QList<Period> table{
        {QStringLiteral("today"), QStringLiteral("Today")},
        {QStringLiteral("yesterday"), QStringLiteral("Yesterday")},
        {QStringLiteral("week"), QStringLiteral("This Week")},
        {QStringLiteral("month"), QStringLiteral("This Month")},
        {QStringLiteral("year"), QStringLiteral("This Year")},
        {QStringLiteral("custom"), QStringLiteral("Custom Range")},
    };
    return table;
}

const QList<DayBookState::VoucherType> &DayBookState::voucherTypes()
{
    // The first entry is the filter's "no type" choice, not a type a voucher can have, so
    // typeLabel() and typeColour() pass over it.
    static const QList<VoucherType> table{
        {QString(), QStringLiteral("All Types"), Kit::Tone()},
        {QStringLiteral("SALES"), QStringLiteral("Sales"), Kit::Tone(Kit::Role::info)},
        {QStringLiteral("PURCHASE"), QStringLiteral("Purchase"), Kit::Tone(Hue::violet)},
        {QStringLiteral("RECEIPT"), QStringLiteral("Receipt"), Kit::Tone(Kit::Role::positive, Kit::Shade::deep)},
        {QStringLiteral("PAYMENT"), QStringLiteral("Payment"), Kit::Tone(Kit::Role::negative)},
        {QStringLiteral("JOURNAL"), QStringLiteral("Journal"), Kit::Tone(Kit::Role::warning)},
        {QStringLiteral("STOCK_JRNL"), QStringLiteral("Stock Journal"), Kit::Tone(Hue::cyan)},
        {QStringLiteral("CREDIT_NOTE"), QStringLiteral("Credit Note"), Kit::Tone(Kit::Role::positive)},
        {QStringLiteral("DEBIT_NOTE"), QStringLiteral("Debit Note"), Kit::Tone(Hue::orangeDeep)},
    };
    return table;
}

// "SALES" gives "Sales", null gives "-", and a type not in the table is shown as it came, so new
// types stay readable.
QString DayBookState::typeLabel(const Json &type)
{
    if (type.is_null())
        return QStringLiteral("-");
    const QString value = type.is_string() ? QString::fromStdString(type.get<std::string>()) : jsonText(type);
    for (const VoucherType &entry : voucherTypes())
        if (!entry.value.isEmpty() && entry.value == value)
            return entry.label;
    return value;
}

// Types that are null, not text or not in the table fall back to the muted tone.
Kit::Tone DayBookState::typeColour(const Json &type)
{
    if (type.is_string()) {
        const QString value = QString::fromStdString(type.get<std::string>());
        for (const VoucherType &entry : voucherTypes())
            if (!entry.value.isEmpty() && entry.value == value)
                return entry.colour;
    }
    return Kit::Words::muted;
}

// "Credit Note" gives "CR"; a label of two letters or fewer is used whole.
QString DayBookState::abbreviation(const QString &label)
{
    return (label.size() > 2 ? label.left(2) : label).toUpper();
}

// "2024-04-05" becomes "05 Apr 2024". A text that does not parse is shown unchanged, so nothing
// the record holds is lost.
QString DayBookState::formatDate(const Json &value)
{
    if (value.is_null())
        return QStringLiteral("-");
    const QString text = value.is_string() ? QString::fromStdString(value.get<std::string>()) : jsonText(value);
    if (text.isEmpty())
        return QStringLiteral("-");
    const QDate date = Format::parseIsoDate(text);
    return date.isValid() ? Format::englishDate(date, QStringLiteral("dd MMM yyyy")) : text;
}

// A missing or unreadable amount counts as 0, so sums need no tests, but the caller cannot tell it
// from a real zero.
double DayBookState::amount(const Json &record, const char *key)
{
    if (!record.is_object() || !record.contains(key))
        return 0;
    return Format::readAmount(record[key]).value_or(0);
}

QString DayBookState::summaryAmount(double value)
{
    QString digits = Format::fixed(value, 2);
    // The sign is taken off before grouping; otherwise -123.00 would become "-,123.00". It returns
    // after the rupee sign.
    const bool negative = digits.startsWith(QLatin1Char('-'));
    if (negative)
        digits.remove(0, 1);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    // Works from the right, so an inserted comma does not shift the places still to come. For
    // "1234567.50" the point is at 7: commas go in at 4 and then at 1, giving "1,234,567.50", and
    // -2 ends the loop.
    for (qsizetype at = (point < 0 ? digits.size() : point) - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return QString(Format::kRupeeSign) + (negative ? QStringLiteral("-") : QString()) + digits;
}

// An absent or null number reads "#-"; a number sent as 42 and one sent as "42" both go through
// textOf().
QString DayBookState::numberText(const Json &voucher)
{
    const QString number = DayBookText::textOf(voucher, "voucher_number");
    return QStringLiteral("#") + (voucher.is_object() && voucher.contains("voucher_number") &&
                                          !voucher["voucher_number"].is_null()
                                      ? number
                                      : QStringLiteral("-"));
}

QString DayBookState::cardTotal(const Json &voucher)
{
    return Format::rupees(amount(DayBookText::member(voucher, "totals"), "grand_total"));
}

bool DayBookState::totalIsZero(const Json &voucher)
{
    return amount(DayBookText::member(voucher, "totals"), "grand_total") == 0;
}

// Adds the three GST parts: 9 + 9 + 0 gives a line for 18. A sum of zero or less gives an empty
// text, which tells the card to leave the line out.
QString DayBookState::cardGst(const Json &voucher)
{
    const Json &totals = DayBookText::member(voucher, "totals");
    const double gst = amount(totals, "cgst") + amount(totals, "sgst") + amount(totals, "igst");
    return gst > 0 ? QStringLiteral("GST: ") + Format::rupees(gst) : QString();
}

// Only a JSON true counts; 1, "true" and a missing key all mean not cancelled.
bool DayBookState::isCancelled(const Json &voucher)
{
    return voucher.is_object() && voucher.value("is_cancelled", Json()) == Json(true);
}

bool DayBookState::isPosted(const Json &voucher)
{
    return voucher.is_object() && voucher.value("is_posted", Json()) == Json(true);
}

// Empty when there is no usable name; the card's height and its painting both depend on that test.
QString DayBookState::partyName(const Json &voucher)
{
    const Json &party = DayBookText::member(voucher, "party");
    return DayBookText::isText(party.value("name", Json())) ? DayBookText::textOf(party, "name") : QString();
}

QString DayBookState::partyId(const Json &voucher)
{
    const Json &party = DayBookText::member(voucher, "party");
    return DayBookText::isText(party.value("id", Json())) ? DayBookText::textOf(party, "id") : QString();
}

QString DayBookState::narration(const Json &voucher)
{
    return voucher.is_object() && DayBookText::isText(voucher.value("narration", Json()))
               ? DayBookText::textOf(voucher, "narration")
               : QString();
}

// Joins the card's parts into one line in reading order, leaving out the optional ones that are
// empty, so no doubled commas arise.
QString DayBookState::cardText(const Json &voucher)
{
    const Json type = voucher.is_object() ? voucher.value("voucher_type", Json()) : Json();
    QStringList parts{typeLabel(type) + QLatin1Char(' ') + numberText(voucher)};
    if (isCancelled(voucher))
        parts << QStringLiteral("CANCELLED");
    parts << formatDate(voucher.is_object() ? voucher.value("date", Json()) : Json());
    if (const QString party = partyName(voucher); !party.isEmpty())
        parts << party;
    if (const QString text = narration(voucher); !text.isEmpty())
        parts << text;
    parts << cardTotal(voucher);
    if (const QString gst = cardGst(voucher); !gst.isEmpty())
        parts << gst;
    return parts.join(QStringLiteral(", "));
}

// Cancelled is asked first, so a voucher both posted and cancelled reads as cancelled.
DayBookState::Status DayBookState::status(const Json &voucher)
{
    if (isCancelled(voucher))
        return Status::Cancelled;
    return isPosted(voucher) ? Status::Posted : Status::Unposted;
}

QString DayBookState::statusText(Status status)
{
    switch (status) {
    case Status::Cancelled:
        return QStringLiteral("CANCELLED");
    case Status::Posted:
        return QStringLiteral("POSTED");
    case Status::Unposted:
        break;
    }
    return QStringLiteral("UNPOSTED");
}

QString DayBookState::sheetTitle(const Json &voucher)
{
    const Json type = voucher.is_object() ? voucher.value("voucher_type", Json()) : Json();
    return typeLabel(type) + QStringLiteral("  ") + numberText(voucher);
}

// Zero becomes a dash, so an amount that is missing, and thus read as 0, looks the same as a true
// zero.
QString DayBookState::sheetAmount(double value)
{
    return value == 0 ? QStringLiteral("\u2014") : Format::rupees(value);
}

// The five rows are present in every case; the total follows only when the taxes add up to more
// than zero.
QList<QPair<QString, QString>> DayBookState::taxRows(const Json &voucher)
{
    const Json &totals = DayBookText::member(voucher, "totals");
    QList<QPair<QString, QString>> rows{
        {QStringLiteral("Taxable Amount"), sheetAmount(amount(totals, "taxable"))},
        {QStringLiteral("CGST"), sheetAmount(amount(totals, "cgst"))},
        {QStringLiteral("SGST"), sheetAmount(amount(totals, "sgst"))},
        {QStringLiteral("IGST"), sheetAmount(amount(totals, "igst"))},
        {QStringLiteral("Cess"), sheetAmount(amount(totals, "cess"))},
    };
    // Cess counts here, and the taxable amount does not: 9 + 9 + 0 + 1 gives a total of 19.
    const double gst = amount(totals, "cgst") + amount(totals, "sgst") + amount(totals, "igst") + amount(totals, "cess");
    if (gst > 0)
        rows.append({QStringLiteral("Total GST"), sheetAmount(gst)});
    return rows;
}

QList<QPair<QString, QString>> DayBookState::infoRows(const Json &voucher)
{
    const bool hasId = voucher.is_object() && voucher.contains("id") && !voucher["id"].is_null();
    // The display name sent with the voucher wins over the label from the table.
    const bool hasDisplay = voucher.is_object() && voucher.contains("voucher_type_display") &&
                            !voucher["voucher_type_display"].is_null();
    const Json type = voucher.is_object() ? voucher.value("voucher_type", Json()) : Json();
    return {
        {QStringLiteral("Voucher ID"), hasId ? DayBookText::textOf(voucher, "id") : QStringLiteral("\u2014")},
        {QStringLiteral("Type"), hasDisplay ? DayBookText::textOf(voucher, "voucher_type_display") : typeLabel(type)},
        {QStringLiteral("Date"), formatDate(voucher.is_object() ? voucher.value("date", Json()) : Json())},
        {QStringLiteral("Posted"), isPosted(voucher) ? QStringLiteral("Yes") : QStringLiteral("No")},
        {QStringLiteral("Cancelled"), isCancelled(voucher) ? QStringLiteral("Yes") : QStringLiteral("No")},
    };
}

DayBookState::DayBookState(QString storeId, Clock clock, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_clock(std::move(clock)), m_load(new Loadable<Page>(this))
{
    // Read once, so that both ends of the starting range, the first of the month to today, come
    // from the same moment.
    const QDateTime at = now();
    m_start = QDate(at.date().year(), at.date().month(), 1);
    m_end = at.date();
    // A retry goes through refresh() and so asks for page 1 with the filter as it stands then.
    m_load->setRetry([this] { spawn(refresh()); });
    m_load->setEmptyWhen([](const Page &page) { return page.records.empty(); });
    // Passes the load's changes on, so that a listener needs to follow just this object.
    connect(m_load, &LoadState::changed, this, &DayBookState::changed);
}

QDateTime DayBookState::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

QString DayBookState::periodLabel() const
{
    for (const Period &period : periods())
        if (period.key == m_period)
            return period.label;
    return {};
}

// Here the table's first entry may match, so having no type chosen gives "All Types".
QString DayBookState::typeChoiceLabel() const
{
    for (const VoucherType &type : voucherTypes())
        if (type.value == m_type)
            return type.label;
    return m_type;
}

QCoro::Task<> DayBookState::choosePeriod(QString key)
{
    // Choosing the custom range keeps the dates held and loads nothing; the user sets the ends
    // first and then applies them.
    if (key == QStringLiteral("custom")) {
        m_period = key;
        Q_EMIT changed();
        co_return;
    }
    const QDateTime at = now();
    const QDate today = at.date();
    QDate start;
    QDate end = today;
    if (key == QStringLiteral("today")) {
        start = today;
    } else if (key == QStringLiteral("yesterday")) {
        // Both ends are set, so the range covers that one day and not today as well.
        start = end = at.addSecs(-24 * 60 * 60).date();
    } else if (key == QStringLiteral("week")) {
        // dayOfWeek() is 1 for Monday, so on a Wednesday, 3, this goes back 2 days to Monday; on a
        // Monday it stays.
        start = today.addDays(-(today.dayOfWeek() - 1));
    } else if (key == QStringLiteral("month")) {
        start = QDate(today.year(), today.month(), 1);
    } else if (key == QStringLiteral("year")) {
        start = Format::financialYearStart(today);
    } else {
        // An unknown key leaves before anything is stored or announced.
        co_return;
    }
    // Key and dates are set together before the signal, so a listener does not see the new period
    // with the old range.
    m_period = key;
    m_start = start;
    m_end = end;
    Q_EMIT changed();
    co_await refresh();
}

// Stores the date and announces it, without loading: the vouchers on show still belong to the
// former range until refresh() is called.
void DayBookState::setStartDate(const QDate &date)
{
    m_start = date;
    Q_EMIT changed();
}

void DayBookState::setEndDate(const QDate &date)
{
    m_end = date;
    Q_EMIT changed();
}

// Goes back to page 1, since a page number under one type means nothing under another.
QCoro::Task<> DayBookState::chooseType(QString value)
{
    m_type = std::move(value);
    Q_EMIT changed();
    co_await refresh();
}

QCoro::Task<> DayBookState::refresh()
{
    // The page shown changes only with an answer: a failed refresh leaves the pager on the page held.
    co_await load(1);
}

QCoro::Task<> DayBookState::nextPage()
{
    // m_page moves only when an answer arrives, so a second click during a load would ask for the
    // same page again; isLoading() stops that.
    if (m_hasNext && !isLoading())
        co_await load(m_page + 1);
}

QCoro::Task<> DayBookState::previousPage()
{
    if (m_hasPrev && !isLoading())
        co_await load(m_page - 1);
}

void DayBookState::closeBanner()
{
    // Holds until the next load, which clears it so that a new failure can be seen.
    m_bannerClosed = true;
    Q_EMIT changed();
}

QCoro::Task<> DayBookState::load(int page)
{
    // A copy of what is asked now. The user may change the filter while the request runs, and the
    // answer must be marked with the filter it belongs to.
    const Filter filter{m_start, m_end, m_type};
    m_bannerClosed = false;
    Q_EMIT changed();
    // With no type chosen the list is empty, so no type is named in the request.
    const QStringList types = m_type.isEmpty() ? QStringList() : QStringList{m_type};
    // Captures copies and not this, so the request does not depend on later changes to the state.
    auto ask = [storeId = m_storeId, filter, page, types] {
        return BooksApi::voucherRegister(storeId, Format::date(filter.start), Format::date(filter.end), page, types);
    };
    Loadable<Page>::Ends ends;
    // Records the filter along with the page it brought; the failure branch compares against it.
    ends.answered = [this, filter](const Page &answer) {
        takeAnswer(answer);
        m_shown = filter;
        m_dropped = false;
    };
    ends.failed = [this, filter](std::exception_ptr) {
        // The page of another period, date or type is not shown under this filter's failure.
        if (m_shown != filter) {
            // An m_shown without a value differs from every filter, so a failed first load comes
            // through here too. If the filters match, all this is skipped and the held page stays.
            m_vouchers = Json::array();
            m_summary = Json::object();
            // One page in total also keeps the pager hidden.
            m_page = m_totalPages = 1;
            m_count = 0;
            m_hasNext = m_hasPrev = false;
            m_skipped = 0;
            m_shown.reset();
            m_dropped = true;
            // Nothing of another filter is shown, not even as stale: the failure takes the body.
            m_load->reset();
        }
        return true;
    };
    // An overtaken load stays silent, as its outcome no longer describes what is on show.
    if (co_await m_load->load(std::move(ask), QString(), std::move(ends)) != LoadEnd::Overtaken)
        Q_EMIT changed();
}

void DayBookState::takeAnswer(const Page &answer)
{
    m_vouchers = answer.records;
    m_skipped = answer.skipped;
    // The summary may be absent; an empty object then makes the overall figures read 0.
    const Json *summary = answer.summaryAs<Json>();
    m_summary = summary ? *summary : Json::object();
    // Without paging details the answer counts as page 1 of 1 with a total of 0.
    m_page = int(answer.current.value_or(1));
    m_totalPages = int(answer.pages.value_or(1));
    m_count = answer.total.value_or(0);
    m_hasNext = answer.hasNext;
    // "Previous" follows the page on show, so it never asks for a page before the first.
    m_hasPrev = m_page > 1;
}

double DayBookState::overallTaxable() const
{
    return amount(m_summary, "total_taxable");
}

// Adds the four tax totals from the summary, cess included: 90 + 90 + 0 + 5 gives 185.
double DayBookState::overallTax() const
{
    return amount(m_summary, "total_cgst") + amount(m_summary, "total_sgst") + amount(m_summary, "total_igst") +
           amount(m_summary, "total_cess");
}

double DayBookState::overallGrandTotal() const
{
    return amount(m_summary, "grand_total");
}

// A count of 1 gives "1 VOUCHER" and 40 gives "40 VOUCHERS"; with none, or before the first
// answer, a plain heading stands in.
QString DayBookState::chipText() const
{
    if (m_count <= 0)
        return QStringLiteral("VOUCHER REGISTER");
    return QString::number(m_count) + (m_count == 1 ? QStringLiteral(" VOUCHER") : QStringLiteral(" VOUCHERS"));
}

QString DayBookState::pagerText() const
{
    return QStringLiteral("Page %1 of %2  (%3 entries)").arg(m_page).arg(m_totalPages).arg(m_count);
}

// m_dropped keeps the figures away after a page was discarded, until an answer arrives for the
// filter asked.
bool DayBookState::showsSummary() const
{
    return !isLoading() && !hasError() && !m_dropped && !m_vouchers.empty();
}

// A single page needs no pager, so it shows from two pages on.
bool DayBookState::showsPager() const
{
    return !isLoading() && !hasError() && !m_dropped && m_totalPages > 1;
}
