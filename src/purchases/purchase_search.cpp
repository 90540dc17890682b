#include "purchases/purchase_search.h"
#include "core/loadable.h"
#include "core/spawn.h"

PurchaseSearch::PurchaseSearch(std::chrono::milliseconds delay, Fetch fetch, QObject *parent)
    : QObject(parent), m_fetch(std::move(fetch)), m_load(new LoadState(this))
{
    m_load->setKeepsStale(false);
    m_load->setRetry([this] { searchNow(); });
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
    // Void once a newer search starts, the text is cleared or this object is gone.
    const LatestOnly::Ticket ticket = m_load->begin(query);
    Q_EMIT changed();
    // A copy: the one in this object may go with it while the answer is on its way.
    const Fetch fetch = m_fetch;
    QList<Json> found;
    std::exception_ptr failure;
    try {
        found = co_await fetch(query);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!ticket.isCurrent())
        co_return;
    if (failure) {
        m_results.clear();
        m_load->fail(failure);
    } else {
        m_results = found;
        m_load->succeed(found.isEmpty());
    }
    Q_EMIT changed();
}
