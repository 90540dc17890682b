#pragma once
#include "core/answer_parts.h"
#include "core/json.h"
#include "core/log_text.h"
#include "core/read_hold.h"
#include "core/latest_only.h"
#include <QObject>
#include <QString>
#include <any>
#include <exception>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

// One page of a back-end list: its records, whether the back-end has more, the back-end's count
// of the whole list when the answer says it, and the records read into their type when the call
// has a reader (ApiCall::page with a RecordReader).
struct Page
{
    Json records = Json::array();
    bool hasNext = false;
    int skipped = 0;   // entries of the page left out of records: not records of the list
    bool listed = true;   // the answer held its list; without it the back-end says it found nothing
    std::optional<qint64> total;   // records over all pages; none when the answer does not say
    std::optional<qint64> pages;   // the back-end's count of pages; none when the answer does not say
    std::optional<qint64> current;   // the page the answer holds, when the answer says (PageShape::current)
    std::any typed;   // a std::vector<T>, one per kept record, in order
    std::any summary;   // what the page brings beside its records (a ledger's totals), typed by the area
    Parts beside;   // the members PageShape::beside names

    // The typed records; none when the page was read without a reader of T.
    template<typename T>
    const std::vector<T> &typedRecords() const
    {
        static const std::vector<T> none;
        const auto *held = std::any_cast<std::vector<T>>(&typed);
        return held ? *held : none;
    }
    // The summary as T; nullptr when the page has none of that type.
    template<typename T>
    const T *summaryAs() const
    {
        return std::any_cast<T>(&summary);
    }
};

// The pages of one back-end list, asked one at a time: the first page on reload(),
// the next one on loadMore(). The page number advances only when a page arrived, so a
// failed page is asked again by the next loadMore(). reload() starts a new generation:
// every answer to an ask made before it is dropped, first page or further page.
// After each page, while setNeedsMore's callback says the list's end is in view and the
// back-end reports more, the next page follows by itself.
//
// The rows on show own their query (a search, a sort, filters): reload() asks the query
// set last, and once its first page has arrived that query is the list's; every further
// page asks with it. A reload under a new query that fails leaves the old rows with
// their own query, so the list never goes on under a query its rows were not asked with.
//
// It holds no records and knows no widget: a model follows firstPageLoaded (replace)
// and pageLoaded (append), see RecordListModel::follow(), and followPages() (ui/kit/page_follower.h) ties
// it to a view. A handler that needs more of the page than its records (the total, the
// typed records) reads landed() while the signal runs. On a Screen, fetch() awaits reload(), so a failed first page becomes
// the screen's error and what was shown stays.
// An answer to a search that is no longer the current one: it changes nothing and is told to no one.
struct SearchOvertaken : std::exception
{
    const char *what() const noexcept override { return "search overtaken"; }
};
bool isOvertaken(std::exception_ptr failure);

// A further page's failure as the owner reads it: "More <things> could not be loaded: <why>".
QString furtherPageText(const QString &things, std::exception_ptr failure);

class PageLoader : public QObject, private ReadHold::Reader
{
    Q_OBJECT
public:
    // Asks one page of the list `query` names. Copied for each ask, so a lambda may capture by value.
    using Fetch = std::function<QCoro::Task<Page>(int page, const Json &query)>;
    // A list that sends nothing beside the page number.
    using PageOnly = std::function<QCoro::Task<Page>(int page)>;
    static constexpr int kFirstPage = 1;

    explicit PageLoader(Fetch fetch, QObject *parent = nullptr);
    explicit PageLoader(PageOnly fetch, QObject *parent = nullptr);
    ~PageLoader() override;

    // Asked after each page that arrived: true while the list's end is in view.
    void setNeedsMore(std::function<bool()> needsMore);

    // What the next reload() asks (the search, sort and filters as the owner chose them).
    void setQuery(Json query) { m_query = std::move(query); }
    const Json &query() const { return m_query; }
    // The query of the rows on show: the one their first page was asked with; further pages ask it.
    const Json &shownQuery() const { return m_shownQuery; }

    // Starts again from the first page. A failure of the first page is kept in error()
    // and thrown again (the caller shows it; what was shown stays, and so does its paging). An ask overtaken by a
    // newer reload() ends quietly without applying anything.
    QCoro::Task<> reload();
    // reload() as the fetch of a load (Loadable<bool>::load): answers once the first page has landed
    // (after firstPageLoaded; the pages that fill the view follow it), throws its failure.
    std::function<QCoro::Task<bool>()> firstPage();
    // Asks the next page when the back-end reported one and nothing is being asked.
    // Never throws: a failure is kept in error() and the page is asked again next time.
    QCoro::Task<> loadMore();

    bool isLoading() const { return m_loading; }
    // No further page while a first page is on its way.
    bool hasNext() const { return m_hasNext && !m_reloading; }
    int nextPage() const { return m_reloading ? kFirstPage : m_nextPage; }   // the page loadMore() asks
    // Entries left out of the pages of the list so far (Page::skipped), known when a page lands.
    int skipped() const { return m_skipped; }
    // Pages of the list shown, up to the last that arrived, that brought no record, in a row (its
    // first page counts): a back-end that keeps saying "more" and sends nothing.
    int emptyPagesInARow() const { return m_emptyPagesInARow; }
    // The page whose failure error() holds: the first (the list's own failure) or a further one.
    int failedPage() const { return m_failedPage; }
    // The page that arrived last: inside a firstPageLoaded/pageLoaded handler, the page handed out.
    const Page &landed() const { return m_landed; }
    // The back-end's count of the list shown (the last page that arrived); none when it did not say.
    std::optional<qint64> total() const { return m_landed.total; }
    std::exception_ptr error() const { return m_error; }
    LogText errorText() const;   // for the log

Q_SIGNALS:
    void firstPageLoaded(const Json &records);
    void pageLoaded(const Json &records);
    void loadingChanged(bool loading);
    void errorChanged();

private:
    // A first page asked before a write of this list's page began, or answered while one runs, may
    // stand before it: it is dropped, and the first page asked again once the write has ended.
    const QObject *readerObject() const override { return this; }
    void writeBegan() override;
    void writeEnded() override;
    void reloadOwed();

    enum class Outcome { applied, failed, dropped };
    enum class Fill { Awaited, Follows };   // the pages that fill the view, after the first one
    QCoro::Task<> reload(Fill fill);
    QCoro::Task<Outcome> fetchPage(int page, Json query, LatestOnly::Ticket generation);
    QCoro::Task<> fillView(LatestOnly::Ticket generation);
    QCoro::Task<> fillLater(LatestOnly::Ticket generation);
    void setLoading(bool loading);
    void setError(std::exception_ptr error);

    Fetch m_fetch;
    std::function<bool()> m_needsMore;
    Json m_query;
    Json m_shownQuery;
    LatestOnly m_latest;
    LatestOnly::Ticket m_list;   // the list the latest reload() started; its further pages share it
    int m_nextPage = kFirstPage;
    bool m_hasNext = false;
    bool m_reloading = false;   // a first page is on its way
    bool m_loading = false;
    bool m_lastPageEmpty = false;
    int m_emptyPagesInARow = 0;
    int m_skipped = 0;
    int m_failedPage = kFirstPage;
    Page m_landed;
    std::exception_ptr m_error;
    int m_writes = 0;              // writes of the page under way
    quint64 m_writeEpoch = 0;      // writes of the page begun so far
    quint64 m_reloadEpoch = 0;     // m_writeEpoch when the latest first page was asked
    int m_reloads = 0;
    bool m_reloadOwed = false;
};
