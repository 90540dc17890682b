#pragma once
#include "core/json.h"
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class PageLoader;

// The customer or supplier list without a window: the party-list pages asked through the page
// loader, the search and sort they carry, the supplier chips that only choose among the rows
// loaded, and the figures over what is loaded.
class PartyList : public QObject
{
    Q_OBJECT
public:
    enum class Kind { Customers, Suppliers };
    // The supplier chips: never sent, they choose among the loaded rows.
    enum class Chip { All, Outstanding, Settled };
    struct SortOption
    {
        QString label;
        QString sortBy;
        QString sortOrder;
    };
    // The six orders of "SORT CUSTOMERS BY".
    static const QList<SortOption> &customerSorts();

    PartyList(Kind kind, QString storeId, QObject *parent = nullptr);
    ~PartyList() override;

    Kind kind() const { return m_kind; }
    QString storeId() const { return m_storeId; }
    bool hasStore() const { return !m_storeId.isEmpty(); }
    PageLoader *loader() const { return m_loader; }

    // What the next first page asks (the loader's query); the rows on show keep the query they were asked with.
    void setSearch(const QString &text);
    QString search() const { return m_search; }
    void setSort(const QString &sortBy, const QString &sortOrder);
    QString sortBy() const { return m_sortBy; }
    QString sortOrder() const { return m_sortOrder; }
    void setChip(Chip chip);
    Chip chip() const { return m_chip; }

    int rowCount() const { return int(m_shown.size()); }
    const Json &row(int index) const { return m_loaded[size_t(m_shown[size_t(index)])]; }
    int held() const { return int(m_loaded.size()); }   // every loaded record, whatever the chip
    qint64 count() const { return m_count; }             // the back-end's count of matching parties
    // The sum of every loaded record's balance, whatever the chip.
    double totalOutstanding() const { return m_totalOutstanding; }
    // Entries of the loaded pages that were no party and are not shown.
    int skipped() const { return m_skipped; }

    static bool passes(const Json &record, Chip chip);
    // A record the lists can show: a map whose name is a text, or without a name an id.
    static bool isParty(const Json &record);

Q_SIGNALS:
    void rowsReplaced();
    void rowsAppended(int first, int count);

private:
    void take(const Json &records, bool firstPage);
    void askQuery();

    Kind m_kind;
    QString m_storeId;
    QString m_search;
    QString m_sortBy;
    QString m_sortOrder;
    Chip m_chip = Chip::All;
    PageLoader *m_loader = nullptr;
    Json m_loaded = Json::array();
    std::vector<int> m_shown;
    qint64 m_count = 0;
    double m_totalOutstanding = 0;
    int m_skipped = 0;
};
