/*
 * Reads the card texts out of template records, and runs the catalogue search, its paging and the
 * adds to a store. search() holds a new loader in m_pending; its first page moves it to m_loader,
 * whose later pages are appended to m_results. The loader's signal handlers compare their own
 * loader with these two pointers, which is how late answers are dropped. addToStore() keeps one
 * WriteOnce per template id in m_adds, and an id enters m_added only after a saved result. The
 * const queries derive what is shown from these members.
 */
#include "catalogue/template_search_state.h"
#include "catalogue/catalogue_api.h"
#include "catalogue/product_card_text.h"
#include "core/api_exception.h"
#include "core/format.h"
#include "core/page_loader.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include <QStringList>
#include <algorithm>

// ---- TemplateCardText ----

QString TemplateCardText::id(const Json &templ) { return templ.is_object() ? jsonString(templ, "id") : QString(); }

QString TemplateCardText::name(const Json &templ)
{
    return jsonString(templ, "product_combination_template_name", QStringLiteral("Unknown"));
}

QString TemplateCardText::categoryLine(const Json &templ)
{
    QStringList parts;
    for (const char *key : {"parent_category", "child_category"}) {
        // The part is capitalised before the test, so the test lowers it again. A parent "food"
        // with a child "undefined" gives "Food" with no separator.
        const QString part = ProductCardText::capitalize(jsonString(templ, key));
        if (!part.isEmpty() && part.toLower() != QLatin1String("undefined"))
            parts << part;
    }
    return parts.join(QStringLiteral(" \u203A "));
}

QString TemplateCardText::gstBadge(const Json &templ)
{
    const auto gst = templ.find("gst_data");
    if (gst == templ.end() || !gst->is_object())
        return {};
    const double igst = jsonDouble(*gst, "igst_percent");
    // With igst_percent 0 and cgst_percent 9 the rate is 2 * 9, shown as "GST: 18%"; with
    // igst_percent 18 the cgst value is not read.
    const double rate = igst > 0 ? igst : 2 * jsonDouble(*gst, "cgst_percent");
    // The negated comparison also catches a NaN rate, for which rate <= 0 would be false.
    if (!(rate > 0))
        return {};
    return QStringLiteral("GST: %1%").arg(Format::fixed(rate, 0));
}

QString TemplateCardText::imageUrl(const Json &templ) { return jsonString(templ, "img_url"); }

// ---- TemplateSearchState ----

TemplateSearchState::TemplateSearchState(QString storeId, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_searchLoad(new Loadable<bool>(this))
{
    // search() passes its query to load() as the label, so Retry asks for the same text again.
    m_searchLoad->setRetry([this] { spawn(search(m_searchLoad->askedLabel())); });
    // The loaded bool is ignored: whether the search came back empty is read from m_results.
    m_searchLoad->setEmptyWhen([this](bool) { return m_results.empty(); });
    connect(m_searchLoad, &LoadState::changed, this, &TemplateSearchState::changed);
}

TemplateSearchState::~TemplateSearchState() = default;

// Store id and query are captured by value, so a later search cannot change what this loader's
// further pages ask for. The state is the loader's parent.
PageLoader *TemplateSearchState::makeLoader(const QString &query)
{
    auto *loader = new PageLoader(
        [storeId = m_storeId, query](int page) { return CatalogueApi::searchTemplates(storeId, query, page); }, this);
    loader->setNeedsMore([this] { return m_viewNeedsMore && m_viewNeedsMore(); });
    // A loader that a newer search has displaced from m_pending fails the test, and its first page
    // is dropped.
    connect(loader, &PageLoader::firstPageLoaded, this, [this, loader](const Json &records) {
        if (loader != m_pending)
            return;
        // The search answered: its loader now pages the shown results.
        if (m_loader)
            m_loader->deleteLater();
        m_loader = loader;
        // Cleared before resultsReplaced goes out, so a listener that calls body() no longer gets
        // Searching.
        m_pending = nullptr;
        m_lastQuery = m_pendingQuery;
        m_hasSearched = true;
        m_results = records;
        Q_EMIT resultsReplaced(m_results);
    });
    // Once a newer search has taken over m_loader, a late page of the older one would mix two
    // queries' records; the test stops that.
    connect(loader, &PageLoader::pageLoaded, this, [this, loader](const Json &records) {
        if (loader != m_loader)
            return;
        m_results.insert(m_results.end(), records.begin(), records.end());
        Q_EMIT resultsAppended(records);
        Q_EMIT changed();
    });
    connect(loader, &PageLoader::loadingChanged, this, [this, loader] {
        if (loader == m_loader || loader == m_pending)
            Q_EMIT changed();
    });
    // A further page's failure is told (a first page's is the search's own, while it is pending).
    connect(loader, &PageLoader::errorChanged, this, [this, loader] {
        if (loader == m_loader && !m_pending && loader->error())
            Q_EMIT furtherPageFailed(furtherPageText(QStringLiteral("products"), loader->error()));
    });
    return loader;
}

QCoro::Task<> TemplateSearchState::search(QString text)
{
    const QString query = text.trimmed();
    if (query.isEmpty())
        co_return;
    if (m_pending)
        m_pending->deleteLater();
    // Kept apart from m_lastQuery until the first page arrives, so that m_lastQuery still names
    // the query of the results on show.
    m_pendingQuery = query;
    PageLoader *loader = makeLoader(query);
    m_pending = loader;
    Loadable<bool>::Ends ends;
    // A failed search is no "nothing found": what was shown stays, under the failure.
    ends.failed = [this](std::exception_ptr) {
        m_pending->deleteLater();
        m_pending = nullptr;
        return true;
    };
    co_await m_searchLoad->load(loader->firstPage(), query, std::move(ends));
}

QCoro::Task<> TemplateSearchState::loadMore()
{
    if (!canLoadMore())
        co_return;
    co_await m_loader->loadMore();
}

bool TemplateSearchState::canLoadMore() const
{
    // A pending search blocks paging too: the old results are about to be replaced, so their next
    // page is not fetched.
    return m_loader && !m_pending && m_loader->hasNext() && !m_loader->isLoading();
}

bool TemplateSearchState::lastPageFailed() const { return m_loader && m_loader->error(); }

bool TemplateSearchState::isLoadingMore() const { return m_loader && !m_pending && m_loader->isLoading(); }

bool TemplateSearchState::hasNext() const { return m_loader && m_loader->hasNext(); }

bool TemplateSearchState::isAdding(const QString &templateId) const
{
    // value() gives null for a template never pressed and, unlike operator[], adds no entry.
    const WriteOnce *write = m_adds.value(templateId);
    return write && write->isBusy();
}

bool TemplateSearchState::mayHaveBeenAdded(const QString &templateId) const
{
    const WriteOnce *write = m_adds.value(templateId);
    return write && write->isLocked();
}

bool TemplateSearchState::isAddingAny() const
{
    // No null test is needed: addToStore() fills each entry of m_adds as soon as it creates it.
    return std::any_of(m_adds.cbegin(), m_adds.cend(), [](const WriteOnce *write) { return write->isBusy(); });
}

QCoro::Task<> TemplateSearchState::addToStore(Json templ)
{
    // The text form of the id keys m_adds, m_added and m_maybeSaidFor, while the request carries
    // the JSON value as it came.
    const QString id = TemplateCardText::id(templ);
    if (id.isEmpty() || m_added.contains(id))
        co_return;
    WriteOnce *&write = m_adds[id];
    if (!write) {
        write = new WriteOnce(QStringLiteral("product"), this);
        connect(write, &WriteOnce::changed, this, &TemplateSearchState::changed);
    }
    // An earlier add of this template ended without a readable answer. Its message is told again
    // and nothing is sent, since a second request could create the product twice.
    if (write->isLocked()) {
        Q_EMIT maybeSaved(m_maybeSaidFor.value(id));
        co_return;
    }
    // The state may be destroyed while the request is under way; no member may be touched after
    // the co_await until this pointer has been tested.
    QPointer<TemplateSearchState> self(this);
    // Named: GCC 12 destroys a temporary in a co_await's arguments twice.
    const auto send = [storeId = m_storeId, templateId = templ.value("id", Json())](const WritePass &pass) {
        return CatalogueApi::addFromTemplate(pass, storeId, templateId);
    };
    const auto result = co_await write->run<ApiCall::Outcome<Json>>(send);
    if (!self)
        co_return;
    // A refused answer's words are not shown here; a failed request says what happened.
    const QString refused = result.value ? kAddFailedText : QString();
    // With an answer present, kAddFailedText replaces the text handed in; without one, refused is
    // empty and the text itself is told.
    const auto unsaved = [this, refused](const QString &text) { Q_EMIT failed(refused.isEmpty() ? text : refused); };
    const auto maybe = [this, id](const QString &text) {
        m_maybeSaidFor.insert(id, text);
        Q_EMIT maybeSaved(text);
    };
    // Both conditions are needed to go on: only a saved result may mark the template as added.
    if (!settleWrite(result, {.unsaved = unsaved, .maybeSaved = maybe}) || !result.saved())
        co_return;
    // Inserted before changed() is emitted, so listeners already see isAdded() as true.
    m_added.insert(id);
    const Json response = result.value->record.value_or(Json());
    // For a response that is no object, end() stands for "not found". That case, a missing name
    // and a null name all give "Product".
    const auto name = response.is_object() ? response.find("product_name") : response.end();
    const QString productName = response.is_object() && name != response.end() && !name->is_null()
                                    ? jsonString(response, "product_name")
                                    : QStringLiteral("Product");
    Q_EMIT changed();
    Q_EMIT succeeded(QStringLiteral("\u2713 \"%1\" added to your store").arg(productName));
}

TemplateSearchState::Body TemplateSearchState::body() const
{
    // Tested first, so a new search shows as Searching even while older results are kept. If it
    // fails, m_pending is null again and the older state returns.
    if (m_pending)
        return Body::Searching;
    if (!m_hasSearched)
        return Body::Prompt;
    return m_results.empty() ? Body::NoResults : Body::Results;
}

QString TemplateSearchState::footerText() const
{
    if (isLoadingMore() || hasNext())
        return {};
    return countText(int(m_results.size()));
}

QString TemplateSearchState::countText(int count)
{
    // 1 gives "1 product found"; 0 and 12 give "0 products found" and "12 products found".
    return QStringLiteral("%1 product%2 found").arg(count).arg(count == 1 ? QString() : QStringLiteral("s"));
}

QString TemplateSearchState::noResultsText() const
{
    return QStringLiteral("No products found for \"%1\"").arg(m_lastQuery);
}
