#include "catalogue/product_list_state.h"
#include "catalogue/catalogue_api.h"
#include "core/api_call.h"
#include "core/api_exception.h"
#include "core/failure_words.h"
#include "core/format.h"
#include "core/readable_records.h"
#include "core/spawn.h"
#include "core/write_once.h"

namespace {
// A first page whose envelope held no records.
struct NoProductList : std::exception
{
    const char *what() const noexcept override { return "No products found."; }
};

QString firstPageErrorText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const NoProductList &) {
        return QStringLiteral("No products found.");
    } catch (...) {
    }
    return ownerText(failure, {.prefix = QStringLiteral("Error: "),
                               .unread = QStringLiteral("Failed to load products. Please retry.")});
}

// A combination without an id or a name is no product to show: it is left out and counted.
ReadableRecords productsOf(const Json &records)
{
    return keptRecords(records, [](const Json &record) {
        return hasRecordId(record) && hasRecordName(record, "product_name");
    });
}


QString oneDecimalWithout0(double value)
{
    QString text = Format::fixed(value, 1);
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return text;
}
} // namespace

ProductListState::ProductListState(QString storeId, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_listingLoad(new Loadable<bool>(this)),
      m_searchLoad(new Loadable<bool>(this))
{
    m_listingLoad->setWords(firstPageErrorText);
    m_listingLoad->setRetry([this] { spawn(fetchProducts()); });
    m_listingLoad->setEmptyWhen([this](bool) { return m_products.empty(); });
    connect(m_listingLoad, &LoadState::changed, this, &ProductListState::changed);
    m_searchLoad->setFailureSubject({.prefix = QStringLiteral("Error: ")});
    // A new search starts from no results: its failure has nothing of an earlier query under it.
    m_searchLoad->setKeepsStale(false);
    m_searchLoad->setRetry([this] { spawn(runSearch(m_activeQuery, true)); });
    m_searchLoad->setEmptyWhen([this](bool) { return m_searchResults.empty(); });
    connect(m_searchLoad, &LoadState::changed, this, &ProductListState::changed);

    m_listing = new PageLoader([this](int page) { return fetchListingPage(page); }, this);
    m_listing->setNeedsMore([this] {
        const bool firstAsk = m_fillAfterFirstPage;
        m_fillAfterFirstPage = false;
        return firstAsk && m_viewNeedsMore && m_viewNeedsMore();
    });
    connect(m_listing, &PageLoader::firstPageLoaded, this, [this](const Json &records) {
        ReadableRecords kept = productsOf(records);
        m_products = std::move(kept.records);
        m_skipped = kept.skipped;
        m_hasMore = m_listing->hasNext();
        m_fillAfterFirstPage = true;
    });
    connect(m_listing, &PageLoader::pageLoaded, this, [this](const Json &records) {
        const ReadableRecords kept = productsOf(records);
        m_products.insert(m_products.end(), kept.records.begin(), kept.records.end());
        m_skipped += kept.skipped;
        m_hasMore = m_listing->hasNext();
        m_fillAfterFirstPage = false;
        // An empty first page said "nothing found": a further page that brought products says otherwise.
        if (!m_listingLoad->isLoading() && m_listingLoad->isEmpty() && !m_products.empty())
            m_listingLoad->show(true);
        else
            Q_EMIT changed();
    });
    connect(m_listing, &PageLoader::loadingChanged, this, &ProductListState::changed);
    // A further page's failure: the first page's is the listing's own (its load runs meanwhile).
    connect(m_listing, &PageLoader::errorChanged, this, [this] {
        if (m_listing->error() && !m_listingLoad->isLoading() && !m_searchMode)
            Q_EMIT furtherPageFailed(furtherPageText(QStringLiteral("products"), m_listing->error()));
    });

    m_search = new PageLoader([this](int page, const Json &query) { return fetchSearchPage(page, jsonString(query, "search")); }, this);
    connect(m_search, &PageLoader::firstPageLoaded, this, [this](const Json &records) {
        ReadableRecords kept = productsOf(records);
        m_searchResults = std::move(kept.records);
        m_searchSkipped = kept.skipped;
        m_searchHasMore = m_search->hasNext();
    });
    connect(m_search, &PageLoader::pageLoaded, this, [this](const Json &records) {
        const ReadableRecords kept = productsOf(records);
        m_searchResults.insert(m_searchResults.end(), kept.records.begin(), kept.records.end());
        m_searchSkipped += kept.skipped;
        m_searchHasMore = m_search->hasNext();
        Q_EMIT changed();
    });
    connect(m_search, &PageLoader::loadingChanged, this, &ProductListState::changed);
    connect(m_search, &PageLoader::errorChanged, this, [this] {
        if (m_search->error() && !m_searchLoad->isLoading() && m_searchMode && !isOvertaken(m_search->error()))
            Q_EMIT furtherPageFailed(furtherPageText(QStringLiteral("products"), m_search->error()));
    });

    m_debounce.setSingleShot(true);
    m_debounce.setInterval(kSearchDebounce);
    connect(&m_debounce, &QTimer::timeout, this, [this] {
        const QString query = m_fieldText.trimmed();
        if (!query.isEmpty())
            spawn(runSearch(query, true));
    });
}

ProductListState::~ProductListState() = default;

QCoro::Task<Page> ProductListState::fetchListingPage(int page)
{
    // A refusal is a failure with the back-end's words, never "nothing here".
    const std::optional<Page> answer = co_await CatalogueApi::listProducts(m_storeId, page);
    if (answer)
        co_return *answer;
    // The first page's "nothing here" is shown with Retry; a further one ends the list.
    if (page == PageLoader::kFirstPage)
        throw NoProductList();
    co_return Page{};
}

QCoro::Task<Page> ProductListState::fetchSearchPage(int page, QString query)
{
    const LatestOnly::Ticket ticket = m_searchTicket;
    std::exception_ptr failure;
    std::optional<Page> answer;
    try {
        answer = co_await CatalogueApi::searchProducts(m_storeId, query, page);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!ticket.isCurrent())
        throw SearchOvertaken();
    // A refused or failed page is a failure: the first page's is the search's, a further one's is told
    // and asked again.
    if (failure)
        std::rethrow_exception(failure);
    // An envelope without records empties a first page and ends the results.
    co_return answer.value_or(Page{});
}

QCoro::Task<> ProductListState::fetchProducts()
{
    if (m_listing->isLoading())
        co_return;
    // What is shown stays until the first page replaces it; a failed reload leaves it, stale.
    if (m_products.empty())
        m_hasMore = true;
    m_fillAfterFirstPage = false;
    co_await m_listingLoad->load(m_listing->firstPage());
}

QCoro::Task<> ProductListState::fetchMore()
{
    if (isLoading() || !m_hasMore)
        co_return;
    co_await m_listing->loadMore();
}

bool ProductListState::isLoadingMore() const { return m_listing->isLoading() && !isLoading(); }

int ProductListState::page() const
{
    const int next = m_listing->nextPage();
    return isLoadingMore() ? next : qMax(PageLoader::kFirstPage, next - 1);
}

void ProductListState::enterSearchMode()
{
    m_searchMode = true;
    // No text yet: no results to show.
    if (m_activeQuery.isEmpty() && !m_searchLoad->isLoading())
        m_searchLoad->show(true);
    Q_EMIT changed();
}

void ProductListState::onSearchChanged(const QString &text)
{
    m_debounce.stop();
    m_fieldText = text;
    const QString query = text.trimmed();
    if (query.isEmpty()) {
        exitSearchMode();
        return;
    }
    m_searchMode = true;
    // Loading from the first keystroke: never the last query's results or "no results" meanwhile.
    m_searchResults = Json::array();
    m_searchSkipped = 0;
    m_searchHasMore = false;
    m_activeQuery = query;
    m_searchLoad->reset();   // nothing of an earlier query shown while this one loads
    m_searchLoad->expectLoad(query);
    m_searchTicket = m_searchTurns.next();
    m_debounce.start();
}

QCoro::Task<> ProductListState::runSearch(QString query, bool reset)
{
    query = query.trimmed();
    if (query.isEmpty())
        co_return;
    if (!reset) {
        co_await loadMoreSearch();
        co_return;
    }
    m_searchResults = Json::array();
    m_searchSkipped = 0;
    m_searchHasMore = false;
    m_activeQuery = query;
    m_search->setQuery(Json{{"search", toStd(query)}});
    m_searchLoad->reset();
    m_searchTicket = m_searchTurns.next();
    // A failed search is not "no results": the panel says it failed.
    co_await m_searchLoad->load(m_search->firstPage(), query);
}

QCoro::Task<> ProductListState::loadMoreSearch()
{
    if (!m_searchMode || isSearching() || !m_searchHasMore)
        co_return;
    co_await m_search->loadMore();
}

bool ProductListState::isLoadingMoreSearch() const { return m_search->isLoading() && !isSearching(); }

void ProductListState::exitSearchMode()
{
    m_debounce.stop();
    m_searchMode = false;
    m_searchHasMore = false;
    m_searchResults = Json::array();
    m_searchSkipped = 0;
    m_activeQuery.clear();
    m_searchLoad->reset();
    m_searchTicket = m_searchTurns.next();   // an answer on its way finds its search gone
    Q_EMIT changed();
}

void ProductListState::clearSearch()
{
    m_fieldText.clear();
    exitSearchMode();
}

bool ProductListState::canLoadMore() const
{
    if (m_searchMode)
        return !isSearching() && !m_search->isLoading() && m_searchHasMore;
    return !isLoading() && !m_listing->isLoading() && m_hasMore;
}

void ProductListState::approachEnd()
{
    if (m_searchMode)
        spawn(loadMoreSearch());
    else
        spawn(fetchMore());
}

QString ProductListState::skippedText() const
{
    return ::skippedText(m_searchMode ? m_searchSkipped : m_skipped);
}

QString ProductListState::chipText() const
{
    // Before a first page came (loading, or failed) there is no page or count to name.
    if (!m_listingLoad->hasContent() && !m_listingLoad->isEmpty())
        return {};
    if (m_hasMore)
        return QStringLiteral("PAGE %1").arg(page());
    return QStringLiteral("%1 PRODUCTS").arg(m_products.size());
}

bool ProductListState::hasFooter() const
{
    if (m_searchMode)
        return !m_searchResults.empty() && (isLoadingMoreSearch() || !m_searchHasMore);
    return !m_products.empty() && (isLoadingMore() || !m_hasMore);
}

QString ProductListState::footerText() const
{
    if (!hasFooter())
        return {};
    if (m_searchMode)
        return isLoadingMoreSearch() ? QString() : endOfListText(int(m_searchResults.size()), QStringLiteral("result"));
    return isLoadingMore() ? QString() : endOfListText(int(m_products.size()));
}

QString ProductListState::endOfListText(int count, const QString &label)
{
    return QStringLiteral("%1 %2%3 loaded").arg(count).arg(label, count == 1 ? QString() : QStringLiteral("s"));
}

QString ProductListState::compactFormat(double value)
{
    // The unit is chosen before the decimals are cut: 999,950 is "1000K", not "1M".
    if (value >= 1e9)
        return oneDecimalWithout0(value / 1e9) + QLatin1Char('B');
    if (value >= 1e6)
        return oneDecimalWithout0(value / 1e6) + QLatin1Char('M');
    if (value >= 1e3)
        return oneDecimalWithout0(value / 1e3) + QLatin1Char('K');
    return Format::fixed(value, 0);
}
