#include "purchases/purchase_search.h"
#include "core/spawn.h"
#include <QPointer>

PurchaseSearch::PurchaseSearch(std::chrono::milliseconds delay, Fetch fetch, QObject *parent)
    : QObject(parent), m_fetch(std::move(fetch))
{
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
    m_searches.drop();
    m_query = text;
    m_results.clear();
    m_searching = false;
    Q_EMIT changed();
}

QCoro::Task<> PurchaseSearch::search(QString query)
{
    QPointer<PurchaseSearch> self(this);
    const auto ticket = m_searches.next();
    m_searching = true;
    Q_EMIT changed();
    // A copy: the one in this object may go with it while the answer is on its way.
    const Fetch fetch = m_fetch;
    QList<Json> found;
    try {
        found = co_await fetch(query);
    } catch (...) {
        found.clear();
    }
    if (!self || !ticket.isCurrent())
        co_return;
    m_results = found;
    m_searching = false;
    Q_EMIT changed();
}
