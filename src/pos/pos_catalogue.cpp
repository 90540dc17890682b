/*
 * Runs the product side of a store counter: it loads the categories, pages the products of the
 * chosen category or of a store search, and adds fuzzy matches from a local cache. Each such list
 * is described by a Source that is copied into a new PageLoader; its first page lands in
 * onFirstPage() and later ones in onNextPage(), which write m_state before they signal. Two
 * LoadStates carry loading, failure and retry, and a ticket from begin() tells a coroutine after
 * its wait whether a newer request has replaced it. A debounce timer holds back typed store
 * searches, and cart work is passed on to the cart half.
 */
#include "pos/pos_catalogue.h"
#include "core/api_call.h"
#include "core/failure_words.h"
#include "core/page_loader.h"
#include "core/preferences.h"
#include "core/spawn.h"
#include "pos/pos_api.h"
#include "pos/pos_cart_half.h"
#include "ui/navigation/desktop_action_controller.h"

Q_LOGGING_CATEGORY(lcPosCatalogue, "StoreOwnerPOS")

// What one list of pages is: a category's products or the store search for a query.
// Taken by value into every ask, so an answer never reads the catalogue.
struct PosCatalogue::Source
{
    // Chooses the request in askPage(): true uses query, lat and lng, false uses categoryId.
    bool isSearch = false;
    QString categoryId;
    QString query;   // as typed
    // Filled in by loadFirstPage(), like the fields below, so its callers set only the ones above.
    QString storeId;
    PosApi::ShopperKeys shopper;
    double lat = 0;
    double lng = 0;
};

namespace {

// A first page that brought no records: what the grid shows instead, whether the
// records shown so far go too, and the failure's kind.
struct PageFailure : std::exception
{
    // The text parameter has been moved from when m_what is built, so this->text is read. That
    // works because m_what is declared after text and is therefore initialised later.
    PageFailure(QString text, bool clearsProducts, FailureKind kind)
        : text(std::move(text)), clearsProducts(clearsProducts), kind(kind), m_what(this->text.toStdString())
    {
    }
    // The pointer leads into m_what, so it stays valid as long as the exception object does; a
    // temporary converted here would dangle.
    const char *what() const noexcept override { return m_what.c_str(); }
    QString text;
    bool clearsProducts;
    FailureKind kind;

private:
    std::string m_what;
};

QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// Starting from Json::array() makes an empty list come out as [] and not as null.
Json toJsonArray(const QList<Json> &records)
{
    Json array = Json::array();
    for (const Json &record : records)
        array.push_back(record);
    return array;
}

} // namespace

PosCatalogue::PosCatalogue(QString storeId, QString storeName, QObject *parent)
    : QObject(parent),
      m_storeId(std::move(storeId)),
      m_storeName(std::move(storeName)),
      m_cart(new PosCartHalf(this)),
      m_categoriesLoad(new LoadState(this)),
      m_productsLoad(new LoadState(this))
{
    // The categories' retry stays the same, so it is set once here. The products' retry is set
    // anew by each request, because it has to repeat that very request.
    m_categoriesLoad->setRetry([this] { spawn(fetchCategories()); });
    connect(m_categoriesLoad, &LoadState::changed, this, &PosCatalogue::categoriesChanged);
    connect(m_productsLoad, &LoadState::changed, this, &PosCatalogue::productsStatusChanged);
    m_searchDebounce.setSingleShot(true);
    m_searchDebounce.setInterval(kSearchDebounceMs);
    // m_pendingQuery is read when the timer fires, not when it starts. Typing "a", "ab", "abc"
    // with less than 500 ms between the keys restarts the timer each time and sends one store
    // search, for "abc".
    connect(&m_searchDebounce, &QTimer::timeout, this, [this] { spawn(searchProducts(m_pendingQuery)); });
}

// The loader is deleted by hand so that it goes while the members its callbacks read still exist.
// As a child object it would otherwise live on until ~QObject, after they are destroyed.
PosCatalogue::~PosCatalogue()
{
    m_searchDebounce.stop();
    // Answers still on their way find their loader gone and change nothing.
    delete m_loader;
}

void PosCatalogue::setCartHalf(PosCartHalf *cart)
{
    // Without this return the delete below would destroy the very object about to be stored. A
    // null cart is not allowed, as it is given a parent at once.
    if (cart == m_cart)
        return;
    delete m_cart;
    m_cart = cart;
    m_cart->setParent(this);
}

void PosCatalogue::start(DesktopActionController *actionController, std::function<void()> focusSearch)
{
    if (actionController) {
        // An empty focusSearch leaves the handler that the controller already has in place.
        if (focusSearch)
            actionController->onFocusSearch = std::move(focusSearch);
        // The controller keeps the callback after this call, so it holds a QPointer and does
        // nothing once the catalogue is deleted.
        QPointer<PosCatalogue> self(this);
        actionController->onRefreshProducts = [self] {
            if (self)
                self->refreshProducts();
        };
    }
    // QCoro runs a task at once up to its first wait, so each call below has already begun its
    // work when the next line runs, and none holds up the others.
    spawn(m_cart->fetchOwnerName());
    spawn(fetchCategories());
    spawn(m_cart->fetchPaymentMethods());
    spawn(m_cart->fetchStoreBankDetails());
    spawn(m_cart->fetchAvailableTables());
    loadViewPreferences();
    spawn(m_cart->initLocationAndCart());
}

// ---- categories ----

QCoro::Task<> PosCatalogue::fetchCategories()
{
    // Taken before the wait. A second call takes a newer ticket, so of two overlapping fetches
    // only the later one gets past the isCurrent() check below.
    const LatestOnly::Ticket load = m_categoriesLoad->begin();
    // The grid waits for the categories too: their answer asks its products, their failure is its
    // failure, and its Retry asks them again.
    const LatestOnly::Ticket products = m_productsLoad->begin();
    m_productsLoad->setRetry([this] { spawn(fetchCategories()); });
    Json listed;
    QString failure;
    // Stands for an answer that arrived but is no array; the handlers below overwrite it for
    // requests that threw.
    FailureKind kind = FailureKind::Malformed;
    try {
        listed = co_await PosApi::linkedCategories(m_storeId);
    } catch (const ApiRefusal &refusal) {
        // A refusal shows the back-end's own words; an answer that was no envelope at all, this.
        failure = !refusal.enveloped() ? QStringLiteral("Failed to fetch categories")
                  : refusal.worded()         ? refusal.message()
                                             : QStringLiteral("No categories found");
        kind = failureKind(std::current_exception());
    } catch (...) {
        failure = ownerText(std::current_exception(), {.prefix = QStringLiteral("Error: ")});
        kind = failureKind(std::current_exception());
    }
    // Between the co_await and this check only locals are touched, because the catalogue may have
    // been deleted during the wait.
    if (!load.isCurrent())
        co_return;
    if (failure.isEmpty() && !listed.is_array())
        failure = QStringLiteral("No categories found");
    if (!failure.isEmpty()) {
        m_categoriesLoad->fail(kind, failure);
        // A category chosen while the list was on its way has begun its own products load. The
        // ticket is then stale, and the grid keeps that load although the menu fails.
        if (products.isCurrent())
            m_productsLoad->fail(kind, failure);
        co_return;
    }

    // Put in front here and not taken from the answer, so the menu has an "All" entry even when
    // the back-end lists nothing.
    Json categories = Json::array({Json::object({{"id", toStd(kAllCategoryId)}, {"category_name", "All"}})});
    // The loop compares the answer's entries only. With "7" selected and "7" listed the selection
    // stays; with "9" selected and not listed it falls back to "all".
    bool selectionListed = false;
    for (const Json &category : listed) {
        if (!category.is_object())
            continue;
        categories.push_back(category);
        if (m_state.selectedCategoryId && jsonString(category, "id") == *m_state.selectedCategoryId)
            selectionListed = true;
    }
    if (!selectionListed)
        m_state.selectedCategoryId = kAllCategoryId;
    m_state.categories = std::move(categories);
    // Called once the new list and selection are in m_state, because the load state's change is
    // passed on as categoriesChanged() and its receivers may read both.
    m_categoriesLoad->succeed();
    // The selection is read now and not at the start, so a category chosen during the wait is the
    // one whose products are asked. It has a value here: either it was found in the list or it was
    // just set to "all".
    spawn(fetchProductsByCategory(*m_state.selectedCategoryId));
}

void PosCatalogue::selectCategory(const QString &categoryId)
{
    // A store search typed for the old selection must not land on the new one.
    m_searchDebounce.stop();
    m_state.selectedCategoryId = categoryId;
    if (!m_state.searchText.isEmpty()) {
        // Cleared before the signal, so that when the field writes the empty text back,
        // onSearchChanged() finds no difference and does not start the debounce again.
        m_state.searchText.clear();
        Q_EMIT searchTextChanged(m_state.searchText);
    }
    Q_EMIT categoriesChanged();
    spawn(fetchProductsByCategory(categoryId));
}

// ---- pages ----

QCoro::Task<> PosCatalogue::fetchProductsByCategory(QString categoryId, bool isRefresh)
{
    m_state.currentPage = 1;
    // Provisional until onFirstPage() takes over the loader's word. Once loadFirstPage() has begun
    // the load, canLoadMore() stays false anyway while it runs.
    m_state.hasNextPage = true;
    // Another category's records do not stand under the new choice while it loads.
    if (!isRefresh)
        m_productsLoad->reset();
    // The lambda keeps its own copy of the id, and must be made before categoryId is moved into
    // source below.
    m_productsLoad->setRetry([this, categoryId] { spawn(fetchProductsByCategory(categoryId)); });
    Source source;
    source.categoryId = std::move(categoryId);
    co_await loadFirstPage(std::move(source));
}

QCoro::Task<> PosCatalogue::loadFirstPage(Source source)
{
    source.storeId = m_storeId;
    // Shopper keys and position are fixed here for the whole list, so page 3 is asked with the
    // same values as page 1 even if the customer or the location changes in between.
    source.shopper = m_state.shopperKeys();
    source.lat = m_state.lat;
    source.lng = m_state.lng;
    const bool isSearch = source.isSearch;
    replaceLoader(source);
    const LatestOnly::Ticket load = m_productsLoad->begin();

    QPointer<PageLoader> loader(m_loader);
    std::exception_ptr failure;
    try {
        co_await loader->reload();
    } catch (...) {
        failure = std::current_exception();
    }
    // Overtaken by a newer list, or the counter is gone: nothing to show. The first page itself
    // lands in onFirstPage().
    if (!failure || !load.isCurrent())
        co_return;
    showFirstPageFailure(failure, isSearch);
}

void PosCatalogue::replaceLoader(const Source &source)
{
    if (m_loader) {
        // Disconnected first, so that a signal sent during the old loader's deletion cannot reach
        // handlers that now serve the next list.
        disconnect(m_loader, nullptr, this, nullptr);
        delete m_loader;
    }
    // The catalogue's own copy, read by onFirstPage() and onSearchChanged(). The loader's lambda
    // below holds another, so replacing m_source changes nothing for a page on its way.
    m_source = std::make_unique<Source>(source);
    // Until onFirstPage() sets this, the loader's loading and error signals concern the first
    // page, which m_productsLoad reports. Afterwards they concern further pages and drive
    // isLoadingMore and the warning below.
    m_firstPageArrived = false;
    m_state.isLoadingMore = false;

    auto *loader = new PageLoader([source](int page) { return askPage(source, page); }, this);
    m_loader = loader;
    connect(loader, &PageLoader::firstPageLoaded, this, &PosCatalogue::onFirstPage);
    connect(loader, &PageLoader::pageLoaded, this, &PosCatalogue::onNextPage);
    connect(loader, &PageLoader::loadingChanged, this, [this](bool loading) {
        if (!m_firstPageArrived)
            return;
        m_state.isLoadingMore = loading;
        emitProductsStatus();
    });
    connect(loader, &PageLoader::errorChanged, this, [this, loader] {
        if (m_firstPageArrived && loader->error())
            qCWarning(lcPosCatalogue).noquote() << "Error loading more products: " + loader->errorText();
    });
    // m_needsMore is looked up at each call, so it may be installed after the loader was made.
    // While it is unset, or once another loader has taken over, the answer is no.
    loader->setNeedsMore([this, loader] { return loader == m_loader && m_needsMore && m_needsMore(); });
}

// Puts the answers into the loader's terms: a page is returned, a refusal becomes a PageFailure,
// and other exceptions pass through unchanged. The coroutine owns its source, because a reference
// into the loader's lambda would dangle once that loader is deleted.
QCoro::Task<Page> PosCatalogue::askPage(Source source, int page)
{
    const QString nothingFound = source.isSearch ? QStringLiteral("No products found for \"%1\"").arg(source.query)
                                                 : QStringLiteral("No products found");
    PosApi::ProductPage answer;
    try {
        if (source.isSearch)
            answer = co_await PosApi::storeSearch(source.storeId, source.query, page, source.lat, source.lng,
                                                  source.shopper);
        else
            answer = co_await PosApi::productPage(source.storeId, source.categoryId, page, source.shopper);
    } catch (const ApiRefusal &refusal) {
        // A refusal is a failure to show (and a further page to ask again), never an empty list.
        const FailureKind kind = failureKind(std::current_exception());
        // An envelope without words gets the "nothing found" text, yet the records on show stay: a
        // refusal does not prove that the list is empty.
        if (refusal.enveloped())
            throw PageFailure(refusal.worded() ? refusal.message() : nothingFound, false, kind);
        throw PageFailure(source.isSearch ? QStringLiteral("Search failed") : QStringLiteral("Failed to fetch products"),
                          false, kind);
    }
    const bool further = page > PageLoader::kFirstPage;
    if (!answer.page) {
        // Nothing found: a further page ends the paging, a first page says so instead of the records.
        if (further)
            co_return Page{};
        // The one failure that clears the grid, since here the back-end did answer and had
        // nothing. For the query "tea", page 1 ends here with its message, while an empty page 2
        // has already returned above.
        throw PageFailure(nothingFound, true, FailureKind::Other);
    }
    if (!further && !source.isSearch) {
        qCInfo(lcPosCatalogue).noquote()
            << QStringLiteral("Loaded %1 products, page: %2, has_next: %3, total_pages: %4")
                   .arg(answer.page->records.size())
                   .arg(page)
                   .arg(flag(answer.page->hasNext),
                        answer.page->pages ? QString::number(*answer.page->pages) : QStringLiteral("null"));
    }
    co_return *answer.page;
}

void PosCatalogue::showFirstPageFailure(std::exception_ptr failure, bool isSearch)
{
    QString text;
    bool clearsProducts = false;
    FailureKind kind = failureKind(failure);
    // An exception_ptr shows its type only when it is rethrown. A PageFailure then replaces the
    // kind taken above with the one askPage() read from the original refusal.
    try {
        std::rethrow_exception(failure);
    } catch (const PageFailure &pageFailure) {
        text = pageFailure.text;
        clearsProducts = pageFailure.clearsProducts;
        kind = pageFailure.kind;
    } catch (...) {
        text = ownerText(failure, {.prefix = isSearch ? QStringLiteral("Search error: ") : QStringLiteral("Error: ")});
    }
    m_state.hasNextPage = false;
    // m_searchLocal keeps the matches of the last search even after a category was chosen, so it
    // counts only when the failed list is a search.
    const bool localShown = isSearch && !m_searchLocal.isEmpty();
    if (localShown && clearsProducts) {
        // The store found nothing more: the local matches on show are the answer.
        m_productsLoad->succeed();
        return;
    }
    if (clearsProducts) {
        // Nothing found is said in the records' place, never over another list.
        setProducts(Json::array());
        m_productsLoad->reset();
    }
    // Local matches (or a refreshed list) stay usable under the failure and its Retry.
    m_productsLoad->fail(kind, text);
}

// Leaves nothing to page: loadMoreProducts() returns early, and canLoadMore() and nextPageFailed()
// are false. m_firstPageArrived can keep its old value, as nextPageFailed() checks m_loader first
// and the loader's handlers are disconnected.
void PosCatalogue::dropLoader()
{
    if (m_loader) {
        disconnect(m_loader, nullptr, this, nullptr);
        delete m_loader;
        m_loader = nullptr;
    }
    m_source.reset();
    m_state.isLoadingMore = false;
    m_state.hasNextPage = false;
}

// m_loader and m_source are used unchecked here because only the current loader is connected, and
// dropLoader() disconnects it before it clears both.
void PosCatalogue::onFirstPage(const Json &records)
{
    m_firstPageArrived = true;
    cacheProducts(records);
    m_state.currentPage = PageLoader::kFirstPage;
    m_state.hasNextPage = m_loader->hasNext();
    if (m_source->isSearch)
        setProducts(toJsonArray(ProductSearch::mergeSearchResults(QList<Json>(records.begin(), records.end()),
                                                                  m_searchLocal)));
    else
        setProducts(records);
    // Judges the list after the merge, not the store's page alone, so local matches keep a search
    // from counting as empty.
    m_productsLoad->succeed(m_state.products.empty());
}

void PosCatalogue::onNextPage(const Json &records)
{
    cacheProducts(records);
    for (const Json &record : records)
        m_state.products.push_back(record);
    // nextPage() is the number to be asked next: when it gives 4, page 3 is the one recorded.
    m_state.currentPage = m_loader->nextPage() - 1;
    m_state.hasNextPage = m_loader->hasNext();
    qCInfo(lcPosCatalogue).noquote() << QStringLiteral("%1 new products. Total now: %2, page: %3")
                                            .arg(records.size())
                                            .arg(m_state.products.size())
                                            .arg(m_state.currentPage);
    // Carries the new records alone, after they have joined m_state.products, so a view can add
    // rows instead of building the list again.
    Q_EMIT productsAppended(records);
    qCInfo(lcPosCatalogue).noquote() << "hasMoreProducts now: " + flag(m_state.hasNextPage);
    emitProductsStatus();
}

QCoro::Task<> PosCatalogue::loadMoreProducts()
{
    qCInfo(lcPosCatalogue).noquote() << QStringLiteral("_loadMoreProducts called - isLoadingMore: %1, hasMore: %2, page: %3")
                                            .arg(flag(m_state.isLoadingMore), flag(m_state.hasNextPage))
                                            .arg(m_state.currentPage);
    // isLoadingMore follows the loader's own signal, so a second call during a request ends here
    // and does not ask the same page twice.
    if (m_state.isLoadingMore || !m_state.hasNextPage) {
        qCInfo(lcPosCatalogue).noquote() << QStringLiteral("Skipping load: isLoadingMore=%1, hasMore=%2")
                                                .arg(flag(m_state.isLoadingMore), flag(m_state.hasNextPage));
        co_return;
    }
    if (!m_loader) {
        qCInfo(lcPosCatalogue).noquote() << "Skipping load: no category selected and not searching";
        co_return;
    }
    // isLoadingMore does not cover a first page on its way, as it changes only after that page has
    // arrived; this check does.
    if (m_productsLoad->isLoading())
        co_return;
    QPointer<PageLoader> loader(m_loader);
    co_await loader->loadMore();
}

void PosCatalogue::setNeedsMore(std::function<bool()> needsMore) { m_needsMore = std::move(needsMore); }

// Mirrors the early returns of loadMoreProducts(); a condition changed in one belongs in the other
// too.
bool PosCatalogue::canLoadMore() const
{
    return m_loader && m_state.hasNextPage && !m_state.isLoadingMore && !m_productsLoad->isLoading();
}

// The arrival flag leaves out a failed first page, which is shown through m_productsLoad.
bool PosCatalogue::nextPageFailed() const { return m_loader && m_firstPageArrived && m_loader->error(); }

// Takes in each page that lands, whichever list it belongs to, so a local search can also find
// products of categories visited earlier.
void PosCatalogue::cacheProducts(const Json &records)
{
    m_state.productCache.add(QList<Json>(records.begin(), records.end()));
    qCInfo(lcPosCatalogue).noquote() << QStringLiteral("Product cache size: %1").arg(m_state.productCache.size());
}

void PosCatalogue::setProducts(Json products)
{
    m_state.products = std::move(products);
    Q_EMIT productsReplaced(m_state.products);
}

void PosCatalogue::emitProductsStatus() { Q_EMIT productsStatusChanged(); }

// ---- search ----

void PosCatalogue::onSearchChanged(const QString &text)
{
    // The field echoing a text the catalogue set itself (a category cleared it) is no change.
    if (text == m_state.searchText)
        return;
    m_state.searchText = text;
    bool localShown = false;
    if (!text.isEmpty()) {
        const QList<Json> local = fuzzySearchLocal(text);
        if (!local.isEmpty()) {
            // The matches replace the list; a page of what was shown before must not follow them.
            dropLoader();
            m_productsLoad->reset();
            setProducts(toJsonArray(local));
            m_productsLoad->showContent(text);
            localShown = true;
        }
    }
    // A store search for an earlier text is no longer wanted; the one for this text follows the
    // pause, and the grid says so at once.
    if (!localShown && m_source && m_source->isSearch && m_source->query != text) {
        dropLoader();
        m_productsLoad->begin(text);
    }
    // An empty text goes this way too: after the pause, searchProducts() finds it empty and brings
    // back the selected category.
    m_pendingQuery = text;
    m_searchDebounce.start();
}

QCoro::Task<> PosCatalogue::searchScannedCode(QString code)
{
    // A typed search still waiting would otherwise replace the scanned one when its pause ends.
    // The code is stored before the signal, so the field's echo starts no debounced search.
    m_searchDebounce.stop();
    m_state.searchText = code;
    Q_EMIT searchTextChanged(code);
    co_await searchProducts(code);
}

QCoro::Task<> PosCatalogue::searchProducts(QString query)
{
    if (query.isEmpty()) {
        if (m_state.selectedCategoryId)
            co_await fetchProductsByCategory(*m_state.selectedCategoryId);
        co_return;
    }
    // Kept in a member because onFirstPage() merges these matches with the store's answer after
    // the wait.
    m_searchLocal = fuzzySearchLocal(query);
    m_state.currentPage = 1;
    // Local matches can be on show before the store has answered, and no further page is known to
    // exist yet.
    m_state.hasNextPage = false;
    if (!m_searchLocal.isEmpty()) {
        // Local matches stay usable while the store answers.
        setProducts(toJsonArray(m_searchLocal));
        m_productsLoad->showContent(query);
    } else {
        // Without them the grid waits for the store, not over the list shown before.
        m_productsLoad->reset();
    }
    m_productsLoad->setRetry([this, query] { spawn(searchProducts(query)); });
    Source source;
    source.isSearch = true;
    source.query = std::move(query);
    co_await loadFirstPage(std::move(source));
}

QList<Json> PosCatalogue::fuzzySearchLocal(const QString &query) const { return m_state.productCache.search(query); }

void PosCatalogue::setSearchDebounceInterval(int ms) { m_searchDebounce.setInterval(ms); }

// ---- refresh and retry ----

void PosCatalogue::refreshProducts()
{
    spawn(fetchCategories());
    spawn(m_cart->validateCart());
    spawn(m_cart->fetchOrderMethods());
}

QCoro::Task<> PosCatalogue::pullToRefresh()
{
    // All three run side by side; the products that the categories start are not awaited.
    QCoro::Task<> cart = m_cart->validateCart();
    QCoro::Task<> categories = fetchCategories();
    QCoro::Task<> orderMethods = m_cart->fetchOrderMethods();
    // The tasks were started by the calls above, so these waits only collect them. Awaiting each
    // call directly would run the requests one after another.
    co_await std::move(cart);
    co_await std::move(categories);
    co_await std::move(orderMethods);
}

void PosCatalogue::retryCategories() { spawn(fetchCategories()); }

// ---- the product card ----

void PosCatalogue::handleAddToCart(const Json &product) { spawn(m_cart->handleAddToCart(product)); }

void PosCatalogue::decrementCartItem(const QString &productCombinationId, const QString &productId)
{
    spawn(m_cart->decrementCartItem(productCombinationId, productId));
}

void PosCatalogue::decrementProduct(const Json &product)
{
    const QString productId = jsonString(product, "id");
    decrementCartItem(m_state.cartCombinationIdFor(productId), productId);
}

// ---- view preferences ----

void PosCatalogue::loadViewPreferences()
{
    namespace Keys = PosViewPreferenceKeys;
    // An absent key falls back to the struct's initial value and not to the one in use, so a
    // removed preference returns to its default on the next load.
    const PosViewSettings defaults;
    PosViewSettings view = m_state.view;
    view.textOnlyMode = Preferences::getBool(Keys::kTextOnlyMode, defaults.textOnlyMode);
    view.categoryLayout = Preferences::getString(Keys::kCategoryLayout, defaults.categoryLayout);
    view.categorySize = Preferences::getDouble(Keys::kCategorySize, defaults.categorySize);
    view.productCardSize = Preferences::getDouble(Keys::kProductCardSize, defaults.productCardSize);
    setViewPreferences(view, Preferences::getString(Keys::kOptionsLayout, QStringLiteral("dropdown")),
                       Preferences::getBool(Keys::kUseOnscreenKeyboard, false));
}

void PosCatalogue::setViewPreferences(const PosViewSettings &view, const QString &optionsLayout, bool useOnscreenKeyboard)
{
    // The width is kept across the assignment, so the one inside view is ignored: with 400 in the
    // state and 300 passed in, it stays 400. setCheckoutPanelWidth() changes it.
    const double panelWidth = m_state.view.checkoutPanelWidth;
    m_state.view = view;
    m_state.view.checkoutPanelWidth = panelWidth;
    m_state.optionsLayout = optionsLayout;
    m_state.useOnscreenKeyboard = useOnscreenKeyboard;
    Q_EMIT viewPreferencesChanged();
}

void PosCatalogue::setCheckoutPanelWidth(double width)
{
    // A width of 200 becomes 260, 600 becomes 480, and 350 stays as it is.
    m_state.view.checkoutPanelWidth = std::clamp(width, kMinCheckoutPanelWidth, kMaxCheckoutPanelWidth);
    Q_EMIT viewPreferencesChanged();
}

// ---- the cart half's fields ----

void PosCatalogue::setCart(int totalProductsInCart, double grandTotal, Json cartItems)
{
    m_state.totalProductsInCart = totalProductsInCart;
    m_state.grandTotal = grandTotal;
    // Anything but an array, such as null, is stored as [], so readers of the state can walk the
    // lines without checking the type.
    m_state.cartItems = cartItems.is_array() ? std::move(cartItems) : Json::array();
    Q_EMIT cartChanged();
}

void PosCatalogue::setCustomerUserId(std::optional<QString> customerUserId)
{
    m_state.customerUserId = std::move(customerUserId);
    Q_EMIT customerChanged();
}

void PosCatalogue::setGuestSessionId(std::optional<QString> guestSessionId)
{
    m_state.guestSessionId = std::move(guestSessionId);
    Q_EMIT customerChanged();
}

void PosCatalogue::setCustomerWorkflow(const QString &workflow)
{
    m_state.customerWorkflow = workflow;
    Q_EMIT customerChanged();
}

// Emits no signal. The new position counts from the next list on, when loadFirstPage() copies it;
// a search under way keeps the old one.
void PosCatalogue::setLocation(double lat, double lng)
{
    m_state.lat = lat;
    m_state.lng = lng;
}

void PosCatalogue::setProductQuantity(const QString &productId, int quantity)
{
    // There is no early exit: a product standing in rows 2 and 9 is updated in both, with a signal
    // for each. An empty id matches no row, not even a record without an id.
    for (size_t row = 0; row < m_state.products.size(); ++row) {
        const Json &record = m_state.products[row];
        if (!record.is_object() || productId.isEmpty() || jsonString(record, "id") != productId)
            continue;
        // A copy in its place: views holding the old record see a change, not an edit under them.
        Json updated = record;
        updated["quantity"] = quantity;
        m_state.products[row] = std::move(updated);
        Q_EMIT productChanged(int(row));
    }
}
