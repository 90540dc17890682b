#pragma once
#include "core/json.h"
#include "core/latest_only.h"
#include "core/loadable.h"
#include "core/page_loader.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <chrono>
#include <exception>
#include <functional>
#include <qcoro/qcorotask.h>

// What the store's product list shows and how it loads, without a window: the listing, ten
// records a page, and the server search over the same combinations. The screen shows this
// state, forwards the search field and the scroll, and answers whether its view is full.
class ProductListState : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSearchDebounce{400};
    // The scroll distance from the end within which the next page is asked.
    static constexpr int kLoadMoreDistance = 300;

    explicit ProductListState(QString storeId, QObject *parent = nullptr);
    ~ProductListState() override;

    const QString &storeId() const { return m_storeId; }

    // Asked once after a first page arrived: true while the records do not fill the view. Only
    // that one extra page is loaded by itself; later pages wait for the scroll.
    void setViewNeedsMore(std::function<bool()> needsMore) { m_viewNeedsMore = std::move(needsMore); }
    void setSearchDebounce(std::chrono::milliseconds interval) { m_debounce.setInterval(interval); }

    // ---- the listing ----
    // The first page again; refused while any listing page is loading. The records shown stay until
    // it arrives, and after a failure under it (stale).
    QCoro::Task<> fetchProducts();
    // The next page, when the back-end reported one and nothing is loading.
    QCoro::Task<> fetchMore();
    const Json &products() const { return m_products; }
    // The first page's load: loading, its failure with Retry, "no products", or the list.
    LoadState *listingState() const { return m_listingLoad; }
    bool isLoading() const { return m_listingLoad->isLoading(); }
    bool isLoadingMore() const;
    bool hasMore() const { return m_hasMore; }
    int page() const;   // the last page asked for
    // The first page's failure; empty when it loaded.
    QString error() const { return m_listingLoad->failureText(); }

    // ---- the search ----
    // The banner's search button: the search field shows, nothing is asked yet.
    void enterSearchMode();
    // Each change of the search field: a blank text leaves search, else the search runs once the
    // field has been still for kSearchDebounce.
    void onSearchChanged(const QString &text);
    // A search for query; reset starts again from its first page (also the pull to refresh).
    QCoro::Task<> runSearch(QString query, bool reset);
    QCoro::Task<> loadMoreSearch();
    // Back to the listing as it was; the field keeps its text.
    void exitSearchMode();
    // The field's clear button: the text goes, then search ends.
    void clearSearch();
    bool searchMode() const { return m_searchMode; }
    // The search's first page: loading from the first keystroke of a text, its failure with Retry,
    // "no results" (also before any text), or the hits.
    LoadState *searchState() const { return m_searchLoad; }
    bool isSearching() const { return m_searchLoad->isLoading(); }
    bool isLoadingMoreSearch() const;
    bool searchHasMore() const { return m_searchHasMore; }
    const QString &activeQuery() const { return m_activeQuery; }
    const QString &fieldText() const { return m_fieldText; }
    const Json &searchResults() const { return m_searchResults; }
    // The failure of the current search's first page ("Error: ..."); empty when it answered.
    QString searchError() const { return m_searchLoad->failureText(); }
    bool searchPending() const { return m_debounce.isActive(); }

    // What is shown (the listing or the search) has a next page and none is on its way.
    bool canLoadMore() const;
    // The view reached kLoadMoreDistance from its end: the next page of what is shown.
    void approachEnd();

    // ---- texts ----
    // How many records of what is shown (the listing or the search) could not be read; empty for none.
    QString skippedText() const;
    // The banner's chip: "PAGE 2" while more pages exist, else "37 PRODUCTS"; empty before a first page came.
    QString chipText() const;
    // The footer under the shown cards: empty when there is none (a further page exists and none
    // is loading) and while a page loads (the spinner), else "25 products loaded".
    bool hasFooter() const;
    QString footerText() const;
    static QString endOfListText(int count, const QString &label = QStringLiteral("product"));
    // A figure in a few characters: 1234 -> "1.2K", 2500000 -> "2.5M", 999.5 -> "1000".
    static QString compactFormat(double value);

Q_SIGNALS:
    // Anything shown changed: records, loading marks, texts.
    void changed();
    // A further page of what is shown (the listing or the search) failed, in the owner's words. The list
    // stays as it was and the page is asked again on the next approach to the end (approachEnd()).
    void furtherPageFailed(const QString &words);

private:
    QCoro::Task<Page> fetchListingPage(int page);
    QCoro::Task<Page> fetchSearchPage(int page, QString query);

    QString m_storeId;
    std::function<bool()> m_viewNeedsMore;

    PageLoader *m_listing = nullptr;
    Json m_products = Json::array();
    Loadable<bool> *m_listingLoad;   // its rows are the listing's pages
    bool m_hasMore = true;
    bool m_fillAfterFirstPage = false;
    int m_skipped = 0;

    PageLoader *m_search = nullptr;
    QTimer m_debounce;
    QString m_fieldText;
    QString m_activeQuery;
    bool m_searchMode = false;
    bool m_searchHasMore = false;
    Json m_searchResults = Json::array();
    int m_searchSkipped = 0;
    // The current search; leaving search or a new query ends it, and its answers change nothing.
    Loadable<bool> *m_searchLoad;
    LatestOnly m_searchTurns;   // a search's pages are void once the text changes
    LatestOnly::Ticket m_searchTicket;
};
