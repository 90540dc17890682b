#pragma once
#include "core/json.h"
#include "core/latest_only.h"
#include "core/loadable.h"
#include "core/page_loader.h"
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>

class WriteOnce;


// What a template card of the add-product dialog reads, without painting it.
namespace TemplateCardText {
// The template's "id" as text; empty without one.
QString id(const Json &templ);
// "product_combination_template_name", else "Unknown".
QString name(const Json &templ);
// "Parent › Child", each word capitalised; a blank part or one reading "undefined" is left out.
QString categoryLine(const Json &templ);
// "GST: 18%": "igst_percent" when above 0, else twice "cgst_percent", no decimals; empty at 0.
QString gstBadge(const Json &templ);
// "img_url"; empty when absent.
QString imageUrl(const Json &templ);
} // namespace TemplateCardText

// The add-product dialog without a window: a search of the shared template catalogue, its pages,
// and the templates added to the store from it. The dialog shows this state and forwards the
// search field, the scroll and the cards' "Add to Store".
//
// A search's results replace what is shown only once its first page arrived: a failed search keeps
// what was shown, stale under its failure (searchState()). Each search pages through its own
// PageLoader, so an answer to an older search (first or further page) never enters newer results.
class TemplateSearchState : public QObject
{
    Q_OBJECT
public:
    enum class Body { Prompt, Searching, Results, NoResults };

    inline static const QString kAddFailedText = QStringLiteral("Failed to add product. Please try again.");

    explicit TemplateSearchState(QString storeId, QObject *parent = nullptr);
    ~TemplateSearchState() override;

    const QString &storeId() const { return m_storeId; }

    // Asked after each page that arrived: true while the cards do not fill the view; the next page
    // then follows by itself.
    void setViewNeedsMore(std::function<bool()> needsMore) { m_viewNeedsMore = std::move(needsMore); }

    // Enter in the search field: the first page of the trimmed text; a blank text does nothing.
    QCoro::Task<> search(QString text);
    // The next page of the shown results, when the back-end reported one and nothing is loading.
    QCoro::Task<> loadMore();
    bool canLoadMore() const;
    // The last further page failed; it is asked again by the next scroll.
    bool lastPageFailed() const;

    // A card's "Add to Store"; nothing while that template is being added or once it was added.
    // Without an answer to read the product may have been added: the card is no longer offered and
    // sends nothing more.
    QCoro::Task<> addToStore(Json templ);

    Body body() const;
    const Json &results() const { return m_results; }
    // The query of the shown results (empty before the first search answered).
    const QString &lastQuery() const { return m_lastQuery; }
    bool isSearching() const { return bool(m_pending); }
    // The search's load, labelled by its query: loading, its failure with Retry, "nothing found", or
    // the results.
    LoadState *searchState() const { return m_searchLoad; }
    bool isLoadingMore() const;
    bool hasNext() const;
    bool isAdding(const QString &templateId) const;
    bool isAdded(const QString &templateId) const { return m_added.contains(templateId); }
    // An add got no answer that could be read: the product may have been made; the card is not
    // offered again (the store's list shows whether it was).
    bool mayHaveBeenAdded(const QString &templateId) const;
    bool isAddingAny() const;

    // Under the cards: "12 products found" once no further page exists; empty while one does or loads.
    QString footerText() const;
    static QString countText(int count);
    // "No products found for \"tea\"".
    QString noResultsText() const;

Q_SIGNALS:
    // A first page replaced the shown results / a further page was added after them.
    void resultsReplaced(const Json &records);
    void resultsAppended(const Json &records);
    // Anything shown changed: body, loading marks, adding and added sets.
    void changed();
    // A snack bar's message: green for an added product, red for an add that failed.
    void succeeded(const QString &text);
    void failed(const QString &text);
    // A further page of the results failed, in the owner's words; the results stay and loadMore() asks
    // that page again.
    void furtherPageFailed(const QString &words);
    // An add got no answer in time (or one that could not be read): the product may have been added.
    void maybeSaved(const QString &text);

private:
    PageLoader *makeLoader(const QString &query);

    QString m_storeId;
    std::function<bool()> m_viewNeedsMore;
    // The loader of the shown results, and that of a search still waiting for its first page.
    QPointer<PageLoader> m_loader;
    QPointer<PageLoader> m_pending;
    QString m_pendingQuery;
    Loadable<bool> *m_searchLoad;
    Json m_results = Json::array();
    QString m_lastQuery;
    bool m_hasSearched = false;
    QHash<QString, WriteOnce *> m_adds;   // a card's write, made on its first press
    QSet<QString> m_added;
    QHash<QString, QString> m_maybeSaidFor;   // what a card whose add may have been made was told
};
