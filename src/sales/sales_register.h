#pragma once
#include "sales/sales_records.h"
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

// The sales register without a window: the sales held (pages appended in load order), what the
// search, posted status and date range let through, sorted, and the figures over every sale held
// (never over the filtered ones). Dates are read once, when a sale arrives.
class SalesRegister
{
public:
    enum class Status { All, Posted, Draft };
    enum class SortKey { Date, VoucherNumber, Amount };

    // A first page replaces what is held; a further page is added at the end.
    void replace(Sales::SalesResponse page);
    void append(Sales::SalesResponse page);

    void setQuery(const QString &query);
    void setStatus(Status status);
    void setDateFrom(std::optional<QDate> date);
    void setDateTo(std::optional<QDate> date);
    void setSortBy(SortKey key);
    // Rebuilds what is shown from the sales held.
    void applyFilters();
    // The figures over every sale held (done whenever a page arrives).
    void calculateStats();

    QString query() const { return m_query; }
    Status status() const { return m_status; }
    std::optional<QDate> dateFrom() const { return m_dateFrom; }
    std::optional<QDate> dateTo() const { return m_dateTo; }
    SortKey sortBy() const { return m_sortBy; }

    int held() const { return int(m_sales.size()); }
    const Sales::Voucher &sale(int index) const { return m_sales[size_t(index)].voucher; }
    // What the list shows: indexes into the sales held.
    const std::vector<int> &shown() const { return m_shown; }
    const Sales::Voucher &shownSale(int row) const { return sale(m_shown[size_t(row)]); }

    qint64 totalCount() const { return m_totalCount; }   // the back-end's count
    double totalRevenue() const { return m_totalRevenue; }
    double totalTax() const { return m_totalTax; }
    // Whether a further page remains; a page that added nothing ends the paging.
    bool hasMore() const { return m_hasMore; }

    static QString statusLabel(Status status);
    static std::optional<Status> statusFromLabel(const QString &label);
    static QString sortLabel(SortKey key);   // "Date", "Voucher Number", "Amount"

private:
    struct Held
    {
        Sales::Voucher voucher;
        QString voucherLower;
        QString customerLower;
        std::optional<qint64> dayNumber;   // the local calendar day of the date, when it reads
        qint64 sortMs = 0;                 // unreadable: 1 January 1970, local time
    };
    void add(std::vector<Sales::Voucher> vouchers, qint64 count, size_t before);
    bool passes(const Held &held, qint64 from, qint64 to) const;

    std::vector<Held> m_sales;
    std::vector<int> m_shown;
    qint64 m_totalCount = 0;
    double m_totalRevenue = 0;
    double m_totalTax = 0;
    bool m_hasMore = true;
    QString m_query;
    QString m_queryLower;
    Status m_status = Status::All;
    std::optional<QDate> m_dateFrom;
    std::optional<QDate> m_dateTo;
    SortKey m_sortBy = SortKey::Date;
};

// The sale's date as local time: an ISO 8601 date or date-time; a date alone or a time without a
// zone is local time. Invalid when it does not read.
QDateTime saleDateTime(const QString &text);
