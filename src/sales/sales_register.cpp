/*
 * Holds the sales loaded so far and works out which of them to show, in what order, and their
 * totals. Pages come in through replace() or append(), and both go through add(), which prepares
 * search and sort keys, then renews the totals and the shown list. The setters only store a
 * choice, so applyFilters() must be called after them. The shown list holds indices into m_sales
 * and has to be rebuilt whenever that vector is replaced.
 */
#include "sales/sales_register.h"
#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <limits>

// Ten characters are read as a bare date, starting at local midnight; other lengths as a date with
// time. A time with an offset moves to local time, which can change its day: 20:00 UTC becomes
// 01:30 of the next day in a zone five and a half hours ahead. Unreadable text gives an invalid
// value.
QDateTime saleDateTime(const QString &text)
{
    if (text.size() == 10) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        return date.isValid() ? date.startOfDay() : QDateTime();
    }
    QDateTime dateTime = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dateTime.isValid())
        return {};
    return dateTime.timeSpec() == Qt::LocalTime ? dateTime : dateTime.toLocalTime();
}

void SalesRegister::replace(Sales::SalesResponse page)
{
    m_sales.clear();
    add(std::move(page.vouchers), page.count, 0);
}

void SalesRegister::append(Sales::SalesResponse page)
{
    const size_t before = m_sales.size();
    add(std::move(page.vouchers), page.count, before);
}

void SalesRegister::add(std::vector<Sales::Voucher> vouchers, qint64 count, size_t before)
{
    // Stands in as the sort key for dates that do not read, so such sales come after those dated
    // later when the newest are first. It is worked out once per run.
    static const qint64 epochLocal = QDate(1970, 1, 1).startOfDay().toMSecsSinceEpoch();
    m_sales.reserve(m_sales.size() + vouchers.size());
    for (Sales::Voucher &voucher : vouchers) {
        Held held;
        // Lower-case copies are kept so that a search need not convert each sale again.
        held.voucherLower = voucher.voucherNumber.toLower();
        held.customerLower = voucher.customer ? voucher.customer->name.toLower() : QString();
        const QDateTime when = saleDateTime(voucher.date);
        if (when.isValid()) {
            held.dayNumber = when.date().toJulianDay();
            held.sortMs = when.toMSecsSinceEpoch();
        } else {
            held.sortMs = epochLocal;
        }
        // The voucher is moved last because the keys above are read from it.
        held.voucher = std::move(voucher);
        m_sales.push_back(std::move(held));
    }
    m_totalCount = count;
    const bool added = m_sales.size() > before;
    // With 400 of 450 held, an appended page that brings nothing sets this false, so loading stops
    // short of the count. A first page is exempt: empty with a count of 450, it leaves this true.
    m_hasMore = qint64(m_sales.size()) < m_totalCount && (added || before == 0);
    calculateStats();
    applyFilters();
}

void SalesRegister::calculateStats()
{
    // Summed anew over all held sales, whatever the filters show, so an appended page does not
    // count the earlier ones twice.
    m_totalRevenue = 0;
    m_totalTax = 0;
    for (const Held &held : m_sales) {
        m_totalRevenue += held.voucher.grandTotal;
        m_totalTax += held.voucher.totalTax();
    }
}

void SalesRegister::setQuery(const QString &query)
{
    m_query = query;
    m_queryLower = query.toLower();   // not trimmed
}
void SalesRegister::setStatus(Status status) { m_status = status; }
void SalesRegister::setDateFrom(std::optional<QDate> date) { m_dateFrom = date; }
void SalesRegister::setDateTo(std::optional<QDate> date) { m_dateTo = date; }
void SalesRegister::setSortBy(SortKey key) { m_sortBy = key; }

bool SalesRegister::passes(const Held &held, qint64 from, qint64 to) const
{
    const Sales::Voucher &sale = held.voucher;
    if (m_status == Status::Posted && !sale.isPosted)
        return false;
    if (m_status == Status::Draft && sale.isPosted)
        return false;
    // Whole local calendar days, from <= day <= to; a date that does not read passes.
    if (held.dayNumber && (*held.dayNumber < from || *held.dayNumber > to))
        return false;
    if (m_queryLower.isEmpty())
        return true;
    return held.voucherLower.contains(m_queryLower) || held.customerLower.contains(m_queryLower);
}

void SalesRegister::applyFilters()
{
    // An open end takes the lowest or highest qint64, so passes() can compare both ends without
    // asking whether they are set.
    const qint64 from = m_dateFrom ? m_dateFrom->toJulianDay() : std::numeric_limits<qint64>::min();
    const qint64 to = m_dateTo ? m_dateTo->toJulianDay() : std::numeric_limits<qint64>::max();
    m_shown.clear();
    for (size_t i = 0; i < m_sales.size(); ++i)
        if (passes(m_sales[i], from, to))
            m_shown.push_back(int(i));

    const auto &sales = m_sales;
    switch (m_sortBy) {
    case SortKey::Date:
        // Newest first. The indices start in loading order and the sort is stable, so sales with
        // equal keys keep that order.
        std::stable_sort(m_shown.begin(), m_shown.end(),
                         [&](int a, int b) { return sales[size_t(a)].sortMs > sales[size_t(b)].sortMs; });
        break;
    case SortKey::VoucherNumber:
        // By UTF-16 code units: INV-10 before INV-9.
        std::stable_sort(m_shown.begin(), m_shown.end(), [&](int a, int b) {
            return QStringView(sales[size_t(a)].voucher.voucherNumber)
                       .compare(sales[size_t(b)].voucher.voucherNumber, Qt::CaseSensitive)
                < 0;
        });
        break;
    case SortKey::Amount:
        // Largest amount first.
        std::stable_sort(m_shown.begin(), m_shown.end(), [&](int a, int b) {
            return sales[size_t(a)].voucher.grandTotal > sales[size_t(b)].voucher.grandTotal;
        });
        break;
    }
}

QString SalesRegister::statusLabel(Status status)
{
    switch (status) {
    case Status::Posted:
        return QStringLiteral("Posted");
    case Status::Draft:
        return QStringLiteral("Draft");
    case Status::All:
        break;
    }
    return QStringLiteral("All");
}

// Compares with statusLabel() itself, so the labels are written in one place. The match is exact:
// "posted" finds nothing. A new status must be added to this list to be found.
std::optional<SalesRegister::Status> SalesRegister::statusFromLabel(const QString &label)
{
    for (Status status : {Status::All, Status::Posted, Status::Draft})
        if (statusLabel(status) == label)
            return status;
    return std::nullopt;
}

QString SalesRegister::sortLabel(SortKey key)
{
    switch (key) {
    case SortKey::VoucherNumber:
        return QStringLiteral("Voucher Number");
    case SortKey::Amount:
        return QStringLiteral("Amount");
    case SortKey::Date:
        break;
    }
    return QStringLiteral("Date");
}
