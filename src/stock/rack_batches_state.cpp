/*
 * Keeps a rack's batches, the hits of a product search, and the online and POS flags of both.
 * Batches come page by page; fetchListingPage() filters them here, and the PageLoader handlers add
 * them to m_products and sort. Searching runs beside this in m_searchResults, behind a debounce
 * timer and a ticket that makes late answers void. A flag change is written into both lists at
 * once, put back if it was not saved, and settled by a reload if that is uncertain. changed() is
 * emitted for new pages, load states and flags.
 */
#include "stock/rack_batches_state.h"
#include <QPointer>
#include "core/api_exception.h"
#include "core/page_loader.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "stock/stock_format.h"
#include <QDateTime>
#include <algorithm>
#include <vector>

namespace {

void appendAll(Json &to, const Json &records)
{
    for (const Json &record : records)
        to.push_back(record);
}
} // namespace

const QList<RackBatchesState::SortOption> &RackBatchesState::sortOptions()
{
    // A leading minus means descending and the rest is the record's field; sortRecords() takes the
    // key apart that way. setSort() expects a key of this form.
    static const QList<SortOption> options{
        {QStringLiteral("Newest First"), QStringLiteral("-purchase_timestamp")},
        {QStringLiteral("Oldest First"), QStringLiteral("purchase_timestamp")},
        {QStringLiteral("Price: Low to High"), QStringLiteral("selling_amount_excluding_tax")},
        {QStringLiteral("Price: High to Low"), QStringLiteral("-selling_amount_excluding_tax")},
        {QStringLiteral("Stock: Low to High"), QStringLiteral("total_stocks_left")},
        {QStringLiteral("Stock: High to Low"), QStringLiteral("-total_stocks_left")},
    };
    return options;
}

RackBatchesState::RackBatchesState(QString storeId, QString rackId, QString godownId, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_rackId(std::move(rackId)), m_godownId(std::move(godownId)),
      m_now([] { return QDateTime::currentSecsSinceEpoch(); }), m_listingLoad(new Loadable<bool>(this)),
      m_searchLoad(new Loadable<bool>(this))
{
    m_listingLoad->setRetry([this] { spawn(reload()); });
    m_listingLoad->setFailureSubject({.unread = QStringLiteral("Failed to load products")});
    // A first page whose batches the filters all dropped is no "nothing found" while pages are left.
    m_listingLoad->setEmptyWhen([this](bool) { return m_products.empty() && !m_listing->hasNext(); });
    connect(m_listingLoad, &LoadState::changed, this, &RackBatchesState::changed);
    // Each search starts from no hits: its failure has nothing of an earlier text under it.
    m_searchLoad->setKeepsStale(false);
    m_searchLoad->setRetry([this] { spawn(runSearch()); });
    m_searchLoad->setEmptyWhen([this](bool) { return m_searchResults.empty(); });
    connect(m_searchLoad, &LoadState::changed, this, &RackBatchesState::changed);

    // The empty test above reads m_listing, so no load may start before this line. The constructor
    // starts none; reload() asks for the first page.
    m_listing = new PageLoader([this](int page) { return fetchListingPage(page); }, this);
    connect(m_listing, &PageLoader::firstPageLoaded, this, [this](const Json &records) {
        m_products = records;
        sortRecords(m_products, m_sortKey);
        // Only a page that has landed counts: m_pendingRaw is written by the fetch, and taking it
        // over here keeps a page that was not delivered out of the sum.
        m_rawLoaded = m_pendingRaw;
        // Without a total from the back-end, the number of batches shown so far stands in for it.
        m_totalCount = m_listing->landed().total.value_or(qint64(m_products.size()));
    });
    connect(m_listing, &PageLoader::pageLoaded, this, [this](const Json &records) {
        appendAll(m_products, records);
        // The request carries no sort key, so the whole list is sorted anew: a batch of a later
        // page can land above ones already shown.
        sortRecords(m_products, m_sortKey);
        m_rawLoaded = m_pendingRaw;
        m_totalCount = m_listing->landed().total.value_or(qint64(m_products.size()));
        settleListing();
    });
    connect(m_listing, &PageLoader::loadingChanged, this, &RackBatchesState::changed);
    // A further page's failure is told (the first page's is the listing's own, whose load runs meanwhile).
    connect(m_listing, &PageLoader::errorChanged, this, [this] {
        if (m_listing->error() && !m_listingLoad->isLoading() && !isInSearchMode())
            Q_EMIT furtherPageFailed(furtherPageText(QStringLiteral("products"), m_listing->error()));
    });

    m_search = new PageLoader([this](int page, const Json &query) { return fetchSearchPage(page, jsonString(query, "search")); }, this);
    connect(m_search, &PageLoader::firstPageLoaded, this, [this](const Json &records) {
        m_searchResults = records;
        m_searchTotal = m_search->landed().total.value_or(qint64(m_searchResults.size()));
    });
    connect(m_search, &PageLoader::pageLoaded, this, [this](const Json &records) {
        appendAll(m_searchResults, records);
        m_searchTotal = m_search->landed().total.value_or(qint64(m_searchResults.size()));
        Q_EMIT changed();
    });
    connect(m_search, &PageLoader::loadingChanged, this, &RackBatchesState::changed);
    connect(m_search, &PageLoader::errorChanged, this, [this] {
        // An overtaken search ends in an error too, but the text has only moved on, so it is not
        // told.
        if (m_search->error() && !m_searchLoad->isLoading() && isInSearchMode() && !isOvertaken(m_search->error()))
            Q_EMIT furtherPageFailed(furtherPageText(QStringLiteral("products"), m_search->error()));
    });

    m_debounce.setSingleShot(true);
    m_debounce.setInterval(kSearchDebounce);
    connect(&m_debounce, &QTimer::timeout, this, [this] { spawn(runSearch()); });
}

RackBatchesState::~RackBatchesState() = default;

// ---- the rack's list ----

QCoro::Task<Page> RackBatchesState::fetchListingPage(int page)
{
    const qint64 cutoff = m_now() - kSevenDays;
    // A first page starts the count again at 0, otherwise a reload would add to the count of the
    // list it replaces.
    const int loadedBefore = page == PageLoader::kFirstPage ? 0 : m_rawLoaded;
    // The rack page may be closed while the page loads: nothing of it is touched after that.
    const QPointer<RackBatchesState> self(this);
    const Page answer = co_await StockApi::batches(m_storeId, m_rackId, m_godownId, page);
    if (!self)
        co_return Page{};
    Json kept = Json::array();
    for (const Json &record : answer.records)
        if (m_filters.passes(record, cutoff))
            kept.push_back(record);
    const int raw = int(answer.records.size());
    // Counts what came, not what passed. With a total of 45 and pages of 20 the sum goes 20, 40,
    // 45 and the last page ends it, however many batches the filters dropped.
    m_pendingRaw = loadedBefore + raw;
    // The raw records loaded against the back-end's total, so a filter that drops records never
    // asks past the last page; without a total there is no further page.
    Page shown{.records = std::move(kept), .total = answer.total};
    // An empty page ends the list even below the total; askOnWhileNoneShown() would otherwise go
    // on asking.
    shown.hasNext = answer.total && raw > 0 && m_pendingRaw < *answer.total;
    co_return shown;
}

void RackBatchesState::settleListing()
{
    // A further page decides "nothing found" anew: the filters may have dropped all that came before.
    const bool empty = m_products.empty() && !m_listing->hasNext();
    // Only a settled list is switched over, and only if the verdict changed: when the filters
    // dropped each earlier page and now the last one too, "has content" must become "empty".
    // show(true) is there to have the empty test run again; that test ignores the bool.
    if (!m_listingLoad->isLoading() && (m_listingLoad->hasContent() || m_listingLoad->isEmpty()) &&
        empty != m_listingLoad->isEmpty())
        m_listingLoad->show(true);
    else
        Q_EMIT changed();
}

QCoro::Task<> RackBatchesState::reload()
{
    // The batches shown before a failed reload stay, under the failure.
    const QPointer<RackBatchesState> self(this);
    co_await m_listingLoad->load(m_listing->firstPage());
    if (self)
        co_await askOnWhileNoneShown();
}

QCoro::Task<> RackBatchesState::loadMore()
{
    if (isLoading() || !m_listing->hasNext() || m_listing->isLoading())
        co_return;
    const QPointer<RackBatchesState> self(this);
    co_await m_listing->loadMore();
    if (self)
        co_await askOnWhileNoneShown();
}

QCoro::Task<> RackBatchesState::askOnWhileNoneShown()
{
    // The filters dropped every batch loaded so far: nothing to scroll, so the next pages are asked until
    // one brings a batch that passes or none is left ("Rack is Empty"). A failed page stops it (told with
    // Retry); the raw count against the total bounds it.
    const QPointer<RackBatchesState> self(this);
    // self is tested first on each round, because the object may have gone during the co_await and
    // the other conditions read its members.
    while (self && m_products.empty() && !isLoading() && m_listing->hasNext() && !m_listing->isLoading() &&
           !m_listing->error())
        co_await m_listing->loadMore();
}

bool RackBatchesState::isLoadingMore() const { return m_listing->isLoading() && !isLoading(); }

bool RackBatchesState::hasMore() const { return m_listing->hasNext(); }

void RackBatchesState::setSort(const QString &key)
{
    m_sortKey = key;
    startOver();
}

void RackBatchesState::startOver()
{
    // Batches of another sort or filter are not shown under the new one, not even after a failure.
    m_products = Json::array();
    // reload() alone keeps what was loaded before, so the load state is dropped along with the
    // batches.
    m_listingLoad->reset();
    spawn(reload());
}

bool RackBatchesState::filterOn(Filter filter) const
{
    switch (filter) {
    case Filter::Last7Days:
        return m_filters.last7Days;
    case Filter::Available:
        return m_filters.available;
    case Filter::LowStock:
        return m_filters.lowStock;
    }
    return false;
}

void RackBatchesState::toggleFilter(Filter filter)
{
    switch (filter) {
    case Filter::Last7Days:
        m_filters.last7Days = !m_filters.last7Days;
        break;
    case Filter::Available:
        m_filters.available = !m_filters.available;
        break;
    case Filter::LowStock:
        m_filters.lowStock = !m_filters.lowStock;
        break;
    }
    // Batches a filter dropped were not kept, so switching it off needs the pages again.
    startOver();
}

// The filters that are on must all pass; with none on, every record does. A stamp exactly at the
// cutoff passes, a null one does not.
bool RackBatchesState::QuickFilters::passes(const Json &record, qint64 cutoff) const
{
    if (last7Days) {
        const Json &stamp = StockFormat::valueOf(record, "purchase_timestamp");
        if (stamp.is_null() || StockFormat::wholeNumber(stamp) < cutoff)
            return false;
    }
    const double left = StockFormat::number(StockFormat::valueOf(record, "total_stocks_left"));
    if (available && !(left > 0))
        return false;
    // None left is not low stock: 0 fails, while exactly kLowStockLimit passes.
    if (lowStock && !(left > 0 && left <= double(kLowStockLimit)))
        return false;
    return true;
}

// Sorts pairs of value and index and moves the records once at the end, so no JSON is read or
// swapped during the comparisons.
void RackBatchesState::sortRecords(Json &records, const QString &key)
{
    if (!records.is_array() || records.size() < 2)
        return;
    const bool descending = key.startsWith(QLatin1Char('-'));
    const std::string name = toStd(descending ? key.mid(1) : key);
    const bool whole = name == "purchase_timestamp";
    std::vector<std::pair<double, size_t>> order;
    order.reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        const Json &value = StockFormat::valueOf(records[i], name.c_str());
        order.emplace_back(whole ? double(StockFormat::wholeNumber(value)) : StockFormat::number(value), i);
    }
    // Equal values keep their order in both directions, because descending swaps the operands
    // instead of turning the result round: 5, 9, 5 sorts to 9, then the first 5, then the second.
    std::stable_sort(order.begin(), order.end(), [descending](const auto &a, const auto &b) {
        return descending ? b.first < a.first : a.first < b.first;
    });
    Json sorted = Json::array();
    for (const auto &[value, index] : order)
        sorted.push_back(std::move(records[index]));
    records = std::move(sorted);
}

// ---- the search ----

void RackBatchesState::setSearchVisible(bool visible)
{
    m_searchVisible = visible;
    // Hiding the field counts as emptying it, which also stops the timer and voids a request on
    // its way.
    if (!visible)
        onSearchChanged(QString());
    Q_EMIT changed();
}

void RackBatchesState::onSearchChanged(const QString &text)
{
    m_fieldText = text;
    m_debounce.stop();
    if (text.trimmed().isEmpty()) {
        m_searchLoad->reset();
        m_searchTicket = m_searchTurns.next();   // an answer on its way finds its search gone
        m_searchResults = Json::array();
        m_searchTotal = 0;
        m_activeQuery.clear();
    } else {
        // Loading from the first keystroke: never the last text's hits or "no matches" meanwhile.
        m_searchLoad->expectLoad(text.trimmed());
        // Taken now and not when the timer fires, so an answer to the previous text landing in
        // between is already void.
        m_searchTicket = m_searchTurns.next();
        m_debounce.start();
    }
    Q_EMIT changed();
}

bool RackBatchesState::isInSearchMode() const { return m_searchVisible && !m_fieldText.trimmed().isEmpty(); }

QCoro::Task<Page> RackBatchesState::fetchSearchPage(int page, QString query)
{
    // Copied before the wait, as m_searchTicket moves on with each keystroke while this request
    // keeps the turn it started with.
    const LatestOnly::Ticket ticket = m_searchTicket;
    const int loadedBefore = page == PageLoader::kFirstPage ? 0 : int(m_searchResults.size());
    const QPointer<RackBatchesState> self(this);
    const Page answer = co_await StockApi::searchBatches(m_storeId, query, page);
    // Throws because an empty page would look like a search without hits.
    if (!self || !ticket.isCurrent())
        throw SearchOvertaken();
    const int raw = int(answer.records.size());
    Page shown{.records = answer.records, .total = answer.total};
    shown.hasNext = answer.total && raw > 0 && loadedBefore + raw < *answer.total;
    co_return shown;
}

QCoro::Task<> RackBatchesState::runSearch()
{
    const QString query = m_fieldText.trimmed();
    if (query.isEmpty())
        co_return;
    m_searchResults = Json::array();
    m_searchTotal = 0;
    // The ticket and the query have to be in place before firstPage(), since fetchSearchPage()
    // copies the ticket as it starts; a turn taken later would void the new search's own answer.
    m_searchTicket = m_searchTurns.next();
    m_activeQuery = query;
    m_search->setQuery(Json{{"search", toStd(query)}});
    // A failed search is shown as such, never as "No matching products found".
    co_await m_searchLoad->load(m_search->firstPage(), query);
}

QCoro::Task<> RackBatchesState::loadMoreSearch()
{
    if (!isInSearchMode() || isSearching() || m_search->isLoading() || !m_search->hasNext())
        co_return;
    co_await m_search->loadMore();
}

bool RackBatchesState::isLoadingMoreSearch() const { return m_search->isLoading() && !isSearching(); }

bool RackBatchesState::canLoadMore() const
{
    if (isInSearchMode())
        return !isSearching() && !m_search->isLoading() && m_search->hasNext();
    return !isLoading() && !m_listing->isLoading() && m_listing->hasNext();
}

void RackBatchesState::approachEnd()
{
    // Loads of both lists are tested whichever is shown, so a page under way in one holds back the
    // other until the next call.
    if (isLoading() || isSearching() || isLoadingMore() || isLoadingMoreSearch())
        return;
    if (isInSearchMode())
        spawn(loadMoreSearch());
    else
        spawn(loadMore());
}

// ---- sale channels ----

QString RackBatchesState::batchId(const Json &record)
{
    const Json &id = StockFormat::valueOf(record, "id");
    return id.is_null() ? QString() : jsonText(id);
}

void RackBatchesState::setFlags(const QString &id, bool online, bool pos)
{
    // A batch can be in the rack's list and among the hits at once, and both must agree.
    for (Json *list : {&m_products, &m_searchResults})
        for (Json &record : *list)
            if (record.is_object() && batchId(record) == id) {
                record["is_accessible_online"] = online;
                record["is_accessible_pos"] = pos;
            }
}

RackBatchesState::Flags RackBatchesState::shownFlags(const QString &id) const
{
    Flags flags;
    for (const Json *list : {&m_products, &m_searchResults})
        for (const Json &record : *list)
            if (batchId(record) == id) {
                flags.online = StockFormat::flagOn(StockFormat::valueOf(record, "is_accessible_online"));
                flags.pos = StockFormat::flagOn(StockFormat::valueOf(record, "is_accessible_pos"));
            }
    return flags;
}

WriteOnce *RackBatchesState::accessWrite(const QString &id)
{
    // A reference into the map: an id seen for the first time gets a null entry, filled right
    // below. There is one WriteOnce per batch, so batches do not block each other.
    WriteOnce *&write = m_accessWrites[id];
    if (!write) {
        write = new WriteOnce(QStringLiteral("access setting"), this);
        connect(write, &WriteOnce::changed, this, &RackBatchesState::changed);
    }
    return write;
}

bool RackBatchesState::isUpdating(const QString &batchId) const
{
    // Also while an update that may have been kept waits for the lists' reload.
    const WriteOnce *write = m_accessWrites.value(batchId);
    return (write && !write->isOpen()) || m_sheetSaves.contains(batchId) || m_settling.contains(batchId);
}

QCoro::Task<> RackBatchesState::updateAccess(QString id, bool online, bool pos)
{
    WriteOnce *write = accessWrite(id);
    if (isUpdating(id))
        co_return;
    // Read before setFlags() overwrites them: these are what putBack restores.
    const Flags was = shownFlags(id);
    setFlags(id, online, pos);

    QPointer<RackBatchesState> self(this);
    const QString storeId = m_storeId;
    // Named: GCC 12 destroys a temporary in a co_await's arguments twice.
    const auto send = [id, storeId, online, pos](const WritePass &pass) { return StockApi::updateAccess(pass, id, storeId, online, pos); };
    const auto result = co_await write->run<ApiCall::WriteOutcome>(send);
    if (!self)
        co_return;
    const auto putBack = [this, &id, was](const QString &text) {
        setFlags(id, was.online, was.pos);
        Q_EMIT changed();
        Q_EMIT accessFailed(QStringLiteral("Error updating access: ") + text);
    };
    const auto maybe = [this](const QString &text) { Q_EMIT accessMaybeSaved(text); };
    // When the write may have been kept, the new flags stay shown until settleAccess() has
    // reloaded the lists.
    if (settleWrite(result, {.unsaved = putBack, .maybeSaved = maybe}) && result.maybeSaved())
        spawn(settleAccess(id));
}

QCoro::Task<std::optional<QString>> RackBatchesState::saveAccess(const WritePass &pass, QString id, bool online, bool pos)
{
    const Flags was = shownFlags(id);
    // Marks the batch as busy and keeps the flags to go back to. The entry stays when this
    // coroutine ends, whatever the outcome; accessSaveEnded() takes it out, so it has to be
    // called.
    m_sheetSaves.insert(id, was);
    setFlags(id, online, pos);
    Q_EMIT changed();
    QPointer<RackBatchesState> self(this);
    // Named: GCC 12 destroys a temporary in a co_await's arguments twice.
    auto sending = StockApi::updateAccess(pass, id, m_storeId, online, pos);
    const ApiCall::WriteOutcome outcome = co_await std::move(sending);
    if (outcome.accepted)
        co_return std::nullopt;
    if (self) {
        setFlags(id, was.online, was.pos);
        Q_EMIT changed();
    }
    co_return outcome.message;
}

void RackBatchesState::accessSaveEnded(const QString &id, WriteEnd end, const QString &text)
{
    // No entry means no save was begun for this batch, or its end was already dealt with.
    if (!m_sheetSaves.contains(id))
        return;
    const Flags was = m_sheetSaves.take(id);
    // The sheet says what happened; the lists show it.
    bool maybeKept = false;
    // maybeKept is captured by reference and read straight after, which relies on settleWrite()
    // calling its handlers before it returns.
    settleWrite(end, text, {.unsaved = [this, &id, was](const QString &) { setFlags(id, was.online, was.pos); },
                            .maybeSaved = [&maybeKept](const QString &) { maybeKept = true; }});
    if (maybeKept) {
        // The batch moves from m_sheetSaves to m_settling before changed() goes out, so it does
        // not look free in between.
        m_settling.insert(id);
        spawn(settleAccess(id));
    }
    Q_EMIT changed();
}

QCoro::Task<> RackBatchesState::settleAccess(QString id)
{
    // The flags may have changed: the lists show what the back-end holds, and the batch's switches
    // take changes again after that (setting the flags twice leaves the same batch).
    QPointer<RackBatchesState> self(this);
    co_await reload();
    if (self && isInSearchMode())
        co_await runSearch();
    if (!self)
        co_return;
    // Freed only after the reloads have ended; the reset lets the batch's WriteOnce take the next
    // change.
    m_settling.remove(id);
    accessWrite(id)->reset();
    Q_EMIT changed();
}
