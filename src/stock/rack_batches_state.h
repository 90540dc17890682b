#pragma once
#include "core/json.h"
#include "core/latest_only.h"
#include "core/loadable.h"
#include "core/page_loader.h"
#include "stock/stock_api.h"
#include <QHash>
#include <QSet>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class WriteOnce;
class WritePass;
enum class WriteEnd;

// What the stock batches of one rack show and how they load, without a window: the rack's list,
// 25 batches a page, with quick filters and a sort over what is loaded; the store-wide search over
// batches; and the switching of a batch's two sale channels.
class RackBatchesState : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSearchDebounce{400};
    static constexpr qint64 kSevenDays = 604800;   // seconds
    static constexpr qint64 kLowStockLimit = 10;

    // The sort keys, a leading "-" meaning descending.
    struct SortOption
    {
        QString label;
        QString key;
    };
    static const QList<SortOption> &sortOptions();
    static inline const QString kDefaultSort = QStringLiteral("-purchase_timestamp");

    enum class Filter { Last7Days, Available, LowStock };
    // The quick filters that are on; a record must pass all of them.
    struct QuickFilters
    {
        bool last7Days = false;
        bool available = false;
        bool lowStock = false;
        // "7d": a "purchase_timestamp" read as a whole number at or after `cutoff` (seconds);
        // "Available": more than 0 left; "Low Stock": more than 0 and at most kLowStockLimit left.
        bool passes(const Json &record, qint64 cutoff) const;
    };

    RackBatchesState(QString storeId, QString rackId, QString godownId, QObject *parent = nullptr);
    ~RackBatchesState() override;

    // Seconds since 1970, read once per load for the "7d" filter.
    void setClock(std::function<qint64()> now) { m_now = std::move(now); }
    void setSearchDebounce(std::chrono::milliseconds interval) { m_debounce.setInterval(interval); }

    // ---- the rack's list ----
    QCoro::Task<> reload();
    // The next page, when the raw records loaded are fewer than the back-end's total and nothing loads.
    QCoro::Task<> loadMore();
    const Json &products() const { return m_products; }
    // The first page's load: loading, its failure with Retry (the batches shown before stay, stale),
    // "nothing found" once no batch passed and no page is left, or the list.
    LoadState *listingState() const { return m_listingLoad; }
    bool isLoading() const { return m_listingLoad->isLoading(); }
    bool isLoadingMore() const;
    bool hasMore() const;
    qint64 totalCount() const { return m_totalCount; }
    // Why the last first page failed ("Failed to load products", or the failure's text form).
    QString error() const { return m_listingLoad->failureText(); }

    QString sortKey() const { return m_sortKey; }
    // Chooses a sort and loads from the first page again.
    void setSort(const QString &key);
    bool filterOn(Filter filter) const;
    // Flips a quick filter and loads from the first page again.
    void toggleFilter(Filter filter);

    const QuickFilters &filters() const { return m_filters; }
    // Orders records stably by a sort key: "purchase_timestamp" read as whole numbers, every other
    // key as numbers; a leading "-" for descending.
    static void sortRecords(Json &records, const QString &key);

    // ---- the search ----
    bool isSearchVisible() const { return m_searchVisible; }
    // The banner's search button; hiding the field empties it (the caller clears its field).
    void setSearchVisible(bool visible);
    // Each change of the search field.
    void onSearchChanged(const QString &text);
    QCoro::Task<> runSearch();
    QCoro::Task<> loadMoreSearch();
    const QString &fieldText() const { return m_fieldText; }
    bool isInSearchMode() const;
    // The search's first page: loading from the first keystroke of a text, its failure with Retry,
    // "no matches", or the hits.
    LoadState *searchState() const { return m_searchLoad; }
    bool isSearching() const { return m_searchLoad->isLoading(); }
    bool isLoadingMoreSearch() const;
    const Json &searchResults() const { return m_searchResults; }
    qint64 searchTotalCount() const { return m_searchTotal; }
    QString searchError() const { return m_searchLoad->failureText(); }
    bool searchPending() const { return m_debounce.isActive(); }

    // What the body shows: the hits in search mode, else the rack's list.
    const Json &displayProducts() const { return isInSearchMode() ? m_searchResults : m_products; }

    // What is shown (the rack's list or the search) has a next page and none is on its way.
    bool canLoadMore() const;
    // The view came near its end: the next page of what is shown.
    void approachEnd();

    // ---- sale channels ----
    // A card's switch: sends both flags for the batch `batchId` (its "id" as text) on the batch's own
    // write, shows them at once and puts the earlier ones back when the update is refused. One update
    // per batch at a time. Without an answer in time the lists reload to show what was kept.
    QCoro::Task<> updateAccess(QString batchId, bool online, bool pos);
    // The detail sheet's save, sent on the sheet's pass: the flags show at once, and the batch's
    // switches wait until the sheet tells how its write ended (accessSaveEnded). Answers the refusal's
    // words, the flags put back, or none once kept. A failed request raises: the sheet's write road
    // tells one that never left from one that may have been kept.
    QCoro::Task<std::optional<QString>> saveAccess(const WritePass &pass, QString batchId, bool online, bool pos);
    // How the sheet's write ended: one that never left puts the flags back; after one that may have
    // been kept the lists reload, and the batch takes changes again once they did.
    void accessSaveEnded(const QString &batchId, WriteEnd end, const QString &text);
    // A card's update, or the sheet's, runs for the batch (or the lists reload after one that may
    // have been kept): its switches wait.
    bool isUpdating(const QString &batchId) const;
    // The write of one batch's switches (made on first use).
    WriteOnce *accessWrite(const QString &batchId);
    static QString batchId(const Json &record);

Q_SIGNALS:
    void changed();
    // A channel update failed: "Error updating access: " and why.
    void accessFailed(const QString &text);
    // A further page of what is shown failed, in the owner's words; the list stays and the next
    // approach to its end asks that page again.
    void furtherPageFailed(const QString &words);
    // A channel update got no answer in time: it may have been kept (the lists reload).
    void accessMaybeSaved(const QString &text);

private:
    struct Flags
    {
        bool online = false;
        bool pos = false;
    };
    QCoro::Task<Page> fetchListingPage(int page);
    QCoro::Task<Page> fetchSearchPage(int page, QString query);
    void setFlags(const QString &batchId, bool online, bool pos);
    // The batch's flags as shown (as true or false).
    Flags shownFlags(const QString &batchId) const;
    // The listing found nothing once no page is left to ask.
    void settleListing();
    QCoro::Task<> askOnWhileNoneShown();
    void startOver();
    QCoro::Task<> settleAccess(QString batchId);

    QString m_storeId;
    QString m_rackId;
    QString m_godownId;
    std::function<qint64()> m_now;

    PageLoader *m_listing = nullptr;
    Json m_products = Json::array();
    int m_rawLoaded = 0;
    qint64 m_totalCount = 0;
    Loadable<bool> *m_listingLoad;   // its rows are the listing's pages
    QString m_sortKey = kDefaultSort;
    QuickFilters m_filters;
    // What the page that arrives last counted, taken by the handler that shows it.
    int m_pendingRaw = 0;

    PageLoader *m_search = nullptr;
    QTimer m_debounce;
    bool m_searchVisible = false;
    QString m_fieldText;
    QString m_activeQuery;
    Json m_searchResults = Json::array();
    qint64 m_searchTotal = 0;
    Loadable<bool> *m_searchLoad;
    LatestOnly m_searchTurns;   // a search's pages are void once the text changes
    LatestOnly::Ticket m_searchTicket;

    QHash<QString, WriteOnce *> m_accessWrites;
    QHash<QString, Flags> m_sheetSaves;   // the flags before a sheet's save, until it ended
    QSet<QString> m_settling;             // after a sheet's save that may have been kept, until the reload
};
