#pragma once
#include "core/json.h"
#include "core/loadable.h"
#include "pos/pos_counter_state.h"
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class DesktopActionController;
class PageLoader;
class PosCartHalf;
struct Page;

Q_DECLARE_LOGGING_CATEGORY(lcPosCatalogue)

// The counter's catalogue half, without widgets: categories, the products of the chosen
// category page by page, the local and store search, the product cache, the view
// preferences, and the start-up order of the whole counter. The counter's widgets show
// state() and forward input; they hold no request code.
//
// Every answer is matched to the request that asked: a late answer for an older
// category list, category, query or page is dropped, and so is every answer that
// arrives after the catalogue is deleted.
//
// Two load states: the categories' (the menu), and the grid's (productsLoad()), which also
// waits for the categories at start and on a refresh and fails with them, so a catalogue
// that never answers shows loading and one that refuses shows its failure with Retry.
// Local search matches are content: they stay usable under a store search that loads or
// fails.
class PosCatalogue : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSearchDebounceMs = 500;    // store search after the last keystroke
    static inline const QString kAllCategoryId = QStringLiteral("all");

    PosCatalogue(QString storeId, QString storeName, QObject *parent = nullptr);
    ~PosCatalogue() override;

    QString storeId() const { return m_storeId; }
    QString storeName() const { return m_storeName; }
    const PosCounterState &state() const { return m_state; }
    // The menu's categories; Retry loads them again.
    LoadState *categoriesLoad() const { return m_categoriesLoad; }
    // What the grid shows: the first page of the category or store search on show (or the
    // categories before it); Retry asks the same again. Further pages are the footer's.
    LoadState *productsLoad() const { return m_productsLoad; }

    // The cart half; an inert one until the cart is built. Takes ownership.
    PosCartHalf *cartHalf() const { return m_cart; }
    void setCartHalf(PosCartHalf *cart);

    // The counter's start-up: installs focusSearch and refreshProducts into the action
    // controller when one is given, then starts (none awaited) the owner's name,
    // categories (and with them the first products), payment methods, bank details,
    // tables, the view preferences, and the position and cart.
    void start(DesktopActionController *actionController = nullptr, std::function<void()> focusSearch = {});

    // ---- categories and pages ----
    // Loads the categories, keeps the selection when still listed (else "All") and
    // loads its first page.
    QCoro::Task<> fetchCategories();
    // A category tile or chip: selects it, clears the search text (searchTextChanged),
    // cancels a pending store search and loads its first page.
    void selectCategory(const QString &categoryId);
    // Page 1 of a category ("all" for every product); the selection is not changed.
    // isRefresh keeps the shown records (under a thin progress bar) until the new ones arrive;
    // otherwise a spinner stands in for another category's records.
    QCoro::Task<> fetchProductsByCategory(QString categoryId, bool isRefresh = false);
    // The next page of what is shown (the category or the store search). A page that
    // fails is asked again next time.
    QCoro::Task<> loadMoreProducts();
    // Asked right after each page has landed (productsReplaced / productsAppended have
    // been handled): true while the grid's rows do not fill its view. Pages keep coming
    // while it says so and the back-end reports more.
    void setNeedsMore(std::function<bool()> needsMore);
    // Whether loadMoreProducts() would ask a page now: one is reported and none is in flight.
    bool canLoadMore() const;
    // Whether the last further page asked failed (it is asked again on the next loadMoreProducts()).
    bool nextPageFailed() const;

    // ---- search ----
    // The search field's every change: local matches at once, the store search after
    // the debounce (an empty text then shows the selected category again).
    void onSearchChanged(const QString &text);
    // The store search for a query as typed (the debounce's end; a scanned code).
    QCoro::Task<> searchProducts(QString query);
    // A scanned code: becomes the search text and is searched at once, without the debounce.
    QCoro::Task<> searchScannedCode(QString code);
    // The cached records matching the query, best first.
    QList<Json> fuzzySearchLocal(const QString &query) const;
    void setSearchDebounceInterval(int ms);
    bool isSearchPending() const { return m_searchDebounce.isActive(); }

    // ---- refresh and retry ----
    // Categories (and products), the cart's validation and the order methods; not awaited.
    void refreshProducts();
    // The grid's pull to refresh: the same three, awaited together.
    QCoro::Task<> pullToRefresh();
    // The category menu's retry control.
    void retryCategories();

    // ---- the product card ----
    int productQuantityInCart(const Json &product) const { return m_state.productQuantityInCart(product); }
    // Forwarded to the cart half.
    void handleAddToCart(const Json &product);
    void decrementCartItem(const QString &productCombinationId, const QString &productId);
    // The card's minus control: the combination id of the product's cart line, then decrement.
    void decrementProduct(const Json &product);

    // ---- view preferences ----
    // Reads the six view preferences, each with its default when absent.
    void loadViewPreferences();
    void setViewPreferences(const PosViewSettings &view, const QString &optionsLayout, bool useOnscreenKeyboard);
    // The checkout panel's width, kept within 260..480; not stored.
    void setCheckoutPanelWidth(double width);
    static constexpr double kMinCheckoutPanelWidth = 260;
    static constexpr double kMaxCheckoutPanelWidth = 480;

    // ---- the cart half's fields ----
    void setCart(int totalProductsInCart, double grandTotal, Json cartItems);
    void setCustomerUserId(std::optional<QString> customerUserId);
    void setGuestSessionId(std::optional<QString> guestSessionId);
    void setCustomerWorkflow(const QString &workflow);
    void setLocation(double lat, double lng);
    // The cart quantity of one shown product (written into its record as "quantity").
    void setProductQuantity(const QString &productId, int quantity);

Q_SIGNALS:
    void categoriesChanged();                         // list, selection, or categoriesLoad()
    void productsReplaced(const Json &products);      // state().products is now this
    void productsAppended(const Json &records);       // added at the end of state().products
    void productChanged(int row);                     // one record of state().products
    void productsStatusChanged();                     // productsLoad(), loading more, has next, page
    void searchTextChanged(const QString &text);      // the catalogue changed the text itself
    void viewPreferencesChanged();                    // the six preferences or the panel width
    void cartChanged();                               // count, grand total, lines
    void customerChanged();                           // customer, guest session, workflow

private:
    struct Source;
    static QCoro::Task<Page> askPage(Source source, int page);

    QCoro::Task<> loadFirstPage(Source source);
    void replaceLoader(const Source &source);
    void showFirstPageFailure(std::exception_ptr failure, bool isSearch);
    void dropLoader();
    void onFirstPage(const Json &records);
    void onNextPage(const Json &records);
    void cacheProducts(const Json &records);
    void setProducts(Json products);
    void emitProductsStatus();

    QString m_storeId;
    QString m_storeName;
    PosCounterState m_state;
    PosCartHalf *m_cart = nullptr;

    LoadState *m_categoriesLoad;
    LoadState *m_productsLoad;
    PageLoader *m_loader = nullptr;    // the list being shown; replaced for each first page
    std::unique_ptr<Source> m_source;  // what m_loader pages
    QList<Json> m_searchLocal;         // the local matches the store's first page is merged with
    bool m_firstPageArrived = false;
    std::function<bool()> m_needsMore;

    QTimer m_searchDebounce;
    QString m_pendingQuery;
};
