#pragma once
#include "core/json.h"
#include "parties/parties_api.h"
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

// One party's report without a window: the request for its 30-day ledger and its aging as of
// today, the record of the answer, and the ledger lines searched, filtered and sorted. The
// customer and the supplier reports differ only in their Side's rules.
class PartyReport
{
public:
    enum class Side { Customer, Supplier };
    static constexpr qint64 kLedgerWindowSeconds = 30 * 24 * 60 * 60;
    static constexpr int kPageSize = 50;
    static inline const QString kAllTypes = QStringLiteral("All Voucher Types");
    static inline const QString kSortByDate = QStringLiteral("Sort by Date");

    // The ledger window runs from `now` less 30 days to `now`, fixed for the report's life.
    PartyReport(Side side, QString storeId, Json party, QDateTime now = QDateTime::currentDateTime());

    Side side() const { return m_side; }
    QString storeId() const { return m_storeId; }
    // The asked party's "id" as text.
    QString partyId() const;
    // The header's title: the opener's "name", else "Details".
    QString title() const;

    // The party-list request: page 1 of 50, searched by the party's id, both reports; the as-of
    // date is `today` (the day the report is asked).
    PartyListOptions options(const QDate &today) const;
    // Asks the report; answers the record whose "id" is the asked id, else null. Raises what the
    // call raises (a refusal with the back-end's words).
    QCoro::Task<Json> fetch(QDate today) const;
    // Takes an answer's record; a null one keeps what was shown.
    void take(const Json &record);

    // The loaded record, else the opener's.
    const Json &profile() const { return m_loaded.is_object() ? m_loaded : m_given; }
    bool hasLedger() const { return m_ledger.is_object(); }
    bool hasAging() const { return m_aging.is_object(); }
    const Json &ledger() const { return m_ledger; }
    const Json &aging() const { return m_aging; }
    // The ledger's lines that are no records, left out of lines() (and logged).
    int skippedLines() const { return m_skippedLines; }

    // The ledger's search, voucher-type filter, sort and direction (the direction is the supplier's).
    QStringList voucherTypes() const;
    QStringList sortOptions() const;
    void setSearch(const QString &query) { m_search = query; }
    void setVoucherType(const QString &type);
    void setSortBy(const QString &option);
    void setAscending(bool ascending) { m_ascending = ascending; }
    QString search() const { return m_search; }
    QString voucherType() const { return m_voucherType; }
    QString sortBy() const { return m_sortBy; }
    bool isAscending() const { return m_ascending; }

    // The lines left after the search and the type filter, in the chosen order.
    std::vector<Json> lines() const;
    // The customer's line amount is the credit when the debit is "0.00"; the supplier's is the
    // credit unless the credit is "0.00".
    bool isCreditLine(const Json &line) const;
    double lineAmount(const Json &line) const;

    // Formats: a missing value reads "₹0.00"; the signed balance adds " Cr" or " Dr".
    static QString money(const Json &record, const char *key);
    static QString signedBalance(const Json &record, const char *key);
    // "MMM d, yyyy" for an ISO date; "-" when missing; other text as received.
    static QString shownDate(const Json &line);
    // The instant a line's date stands for in the sort; the side's fallback when it does not read.
    qint64 sortInstant(const Json &line) const;

    struct AgingBucket
    {
        const char *key;
        QString label;
    };
    static const QList<AgingBucket> &agingBuckets();
    QString noAgingText() const;

private:
    Side m_side;
    QString m_storeId;
    Json m_given;
    Json m_loaded;
    Json m_ledger;
    Json m_aging;
    int m_skippedLines = 0;
    QDateTime m_start;
    QDateTime m_end;
    QString m_search;
    QString m_voucherType = kAllTypes;
    QString m_sortBy = kSortByDate;
    bool m_ascending = false;
};
