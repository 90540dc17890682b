#include "core/page_loader.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include <QPointer>
#include <QTimer>
#include <qcoro/qcorotimer.h>

PageLoader::PageLoader(Fetch fetch, QObject *parent) : QObject(parent), m_fetch(std::move(fetch)) { ReadHold::add(this); }

PageLoader::PageLoader(PageOnly fetch, QObject *parent)
    : PageLoader(Fetch([fetch = std::move(fetch)](int page, const Json &) { return fetch(page); }), parent)
{
}

PageLoader::~PageLoader() { ReadHold::remove(this); }

void PageLoader::writeBegan()
{
    ++m_writes;
    ++m_writeEpoch;
}

void PageLoader::writeEnded()
{
    if (--m_writes == 0)
        reloadOwed();
}

void PageLoader::reloadOwed()
{
    if (!std::exchange(m_reloadOwed, false))
        return;
    // After the turn: the owner's load, read again by its own state, asks first where it has one.
    const int reloads = m_reloads;
    QTimer::singleShot(0, this, [this, reloads] {
        if (m_reloads != reloads)
            return;
        spawn([](QPointer<PageLoader> loader) -> QCoro::Task<> {
            try {
                if (loader)
                    co_await loader->reload();
            } catch (...) {
                // Kept in error(), which tells.
            }
        }(this));
    });
}

void PageLoader::setNeedsMore(std::function<bool()> needsMore) { m_needsMore = std::move(needsMore); }

LogText PageLoader::errorText() const { return m_error ? exceptionText(m_error) : LogText(QString()); }

std::function<QCoro::Task<bool>()> PageLoader::firstPage()
{
    return [loader = QPointer<PageLoader>(this)]() -> QCoro::Task<bool> {
        if (loader)
            co_await loader->reload(Fill::Follows);
        co_return true;
    };
}

QCoro::Task<> PageLoader::reload() { return reload(Fill::Awaited); }

QCoro::Task<> PageLoader::reload(Fill fill)
{
    m_list = m_latest.next();
    ++m_reloads;
    m_reloadEpoch = m_writeEpoch;
    const LatestOnly::Ticket generation = m_list;
    // The old list's further pages are not asked for while the first page is on its way; a failed
    // first page leaves that list shown, and its paging with it, so a next page continues it.
    m_reloading = true;
    QPointer<PageLoader> self(this);
    const Outcome outcome = co_await fetchPage(kFirstPage, m_query, generation);
    if (!self)
        co_return;
    if (outcome == Outcome::failed)
        std::rethrow_exception(m_error);
    if (outcome != Outcome::applied)
        co_return;
    if (fill == Fill::Awaited)
        co_await fillView(generation);
    else
        spawn(fillLater(generation));
}

QCoro::Task<> PageLoader::fillLater(LatestOnly::Ticket generation)
{
    // After the load that awaited the first page has shown it: the view's needs are read then.
    QPointer<PageLoader> self(this);
    QTimer turn;
    turn.setSingleShot(true);
    turn.start(0);
    co_await qCoro(turn).waitForTimeout();
    if (self)
        co_await self->fillView(generation);
}

QCoro::Task<> PageLoader::loadMore()
{
    if (m_loading || !hasNext())
        co_return;
    const LatestOnly::Ticket generation = m_list;
    QPointer<PageLoader> self(this);
    const Outcome outcome = co_await fetchPage(m_nextPage, m_shownQuery, generation);
    if (self && outcome == Outcome::applied)
        co_await fillView(generation);
}

QCoro::Task<PageLoader::Outcome> PageLoader::fetchPage(int page, Json query, LatestOnly::Ticket generation)
{
    QPointer<PageLoader> self(this);
    setLoading(true);
    // A copy: the lambda's captures must outlive the ask even if the loader goes.
    Fetch fetch = m_fetch;
    Page result;
    std::exception_ptr failure;
    try {
        QCoro::Task<Page> ask = fetch(page, query);
        result = co_await std::move(ask);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!generation.isCurrent())
        co_return Outcome::dropped;
    if (page == kFirstPage && (m_writes > 0 || m_reloadEpoch != m_writeEpoch)) {
        m_reloadOwed = true;
        if (m_writes == 0)
            reloadOwed();
        co_return Outcome::dropped;
    }
    // The first page's answer, whichever it was: the paging is the list's on show again (a new one's, or
    // the old one's after a failure) before anyone hears that the load ended.
    if (page == kFirstPage)
        m_reloading = false;
    if (failure) {
        m_failedPage = page;
        setError(failure);
        setLoading(false);
        co_return Outcome::failed;
    }
    m_nextPage = page + 1;
    m_hasNext = result.hasNext;
    m_skipped = (page == kFirstPage ? 0 : m_skipped) + result.skipped;
    m_lastPageEmpty = !result.records.is_array() || result.records.empty();
    m_emptyPagesInARow = m_lastPageEmpty ? (page == kFirstPage ? 0 : m_emptyPagesInARow) + 1 : 0;
    setError(nullptr);
    if (!result.records.is_array())
        result.records = Json::array();
    m_landed = std::move(result);
    // The rows that land now are the query's: their further pages ask it.
    if (page == kFirstPage)
        m_shownQuery = std::move(query);
    // Still loading while the records land, so a view that asks for more meanwhile waits. A copy:
    // a handler may start the next page, which replaces landed().
    const Json records = m_landed.records;
    if (page == kFirstPage)
        Q_EMIT firstPageLoaded(records);
    else
        Q_EMIT pageLoaded(records);
    if (!self)
        co_return Outcome::dropped;
    setLoading(false);
    co_return Outcome::applied;
}

QCoro::Task<> PageLoader::fillView(LatestOnly::Ticket generation)
{
    QPointer<PageLoader> self(this);
    // A page without records ends the run: a back-end that keeps saying "more" and sends
    // nothing must not be asked in a loop.
    while (self && generation.isCurrent() && hasNext() && !m_loading && !m_lastPageEmpty && m_needsMore
           && m_needsMore()) {
        const Outcome outcome = co_await fetchPage(m_nextPage, m_shownQuery, generation);
        if (outcome != Outcome::applied)
            co_return;
    }
}

void PageLoader::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged(loading);
}

void PageLoader::setError(std::exception_ptr error)
{
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}

bool isOvertaken(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const SearchOvertaken &) {
        return true;
    } catch (...) {
    }
    return false;
}

QString furtherPageText(const QString &things, std::exception_ptr failure)
{
    return QStringLiteral("More %1 could not be loaded: ").arg(things) + ownerText(failure);
}
