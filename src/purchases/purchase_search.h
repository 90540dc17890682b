#pragma once
#include "core/json.h"
#include "core/loadable.h"
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <qcoro/qcorotask.h>

// A search the wizard asks as the owner types: after a pause, the latest answer wins. Its load is one
// LoadState: a failed search (a refusal too) is a failure with Retry, never "no results", and leaves
// none of the earlier text's results. Clearing the text drops what is on its way.

class PurchaseSearch : public QObject
{
    Q_OBJECT
public:
    using Fetch = std::function<QCoro::Task<QList<Json>>(QString query)>;

    PurchaseSearch(std::chrono::milliseconds delay, Fetch fetch, QObject *parent = nullptr);
    void setDelay(std::chrono::milliseconds delay) { m_timer.setInterval(delay); }

    const QString &query() const { return m_query; }
    // Asks after the pause; an empty text asks nothing and clears the results.
    void setQuery(const QString &text);
    const QList<Json> &results() const { return m_results; }
    bool isSearching() const;
    LoadState *loadState() const { return m_load; }
    // Asks the current text at once.
    void searchNow();
    // Shows `text` without asking anything: what was found or on its way goes.
    void reset(const QString &text = {});

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> search(QString query);

    Fetch m_fetch;
    QString m_query;
    QList<Json> m_results;
    Loadable<QList<Json>> *m_load = nullptr;
    QTimer m_timer;
};
