#include "purchases/purchase_search.h"
#include "core/loadable.h"
#include "core/spawn.h"

PurchaseSearch::PurchaseSearch(std::chrono::milliseconds delay, Fetch fetch, QObject *parent)
    : QObject(parent), m_fetch(std::move(fetch)), m_load(new Loadable<QList<Json>>(this))
{
    m_load->setKeepsStale(false);
    m_load->setRetry([this] { searchNow(); });
    m_load->setEmptyWhen([](const QList<Json> &found) { return found.isEmpty(); });
    connect(m_load, &LoadState::changed, this, &PurchaseSearch::changed);
    m_timer.setSingleShot(true);
    m_timer.setInterval(delay);
    connect(&m_timer, &QTimer::timeout, this, [this] { spawn(search(m_query)); });
}

void PurchaseSearch::setQuery(const QString &text)
{
    if (text.isEmpty()) {
        reset();
        return;
    }
    m_query = text;
    m_timer.start();
    Q_EMIT changed();
}

void PurchaseSearch::searchNow()
{
    m_timer.stop();
    spawn(search(m_query));
}

void PurchaseSearch::reset(const QString &text)
{
    m_timer.stop();
    m_query = text;
    m_results.clear();
    m_load->reset();
    Q_EMIT changed();
}

bool PurchaseSearch::isSearching() const { return m_load->isLoading(); }

QCoro::Task<> PurchaseSearch::search(QString query)
{
    // Void once a newer search starts, the text is cleared or this object is gone. The fetch is a
    // copy: the one in this object may go with it while the answer is on its way.
    auto ask = [fetch = m_fetch, query] { return fetch(query); };
    Loadable<QList<Json>>::Ends ends;
    ends.answered = [this](const QList<Json> &found) { m_results = found; };
    ends.failed = [this](std::exception_ptr) {
        m_results.clear();
        return true;
    };
    co_await m_load->load(std::move(ask), query, std::move(ends));
}
