#pragma once
#include "core/api_exception.h"
#include "core/latest_only.h"
#include "core/spawn.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>

// The one state of something a screen, tab or sheet loads, free of widgets: whether a load runs,
// how the latest one failed, and what is shown (content, "nothing found", or nothing yet). A view
// follows changed(); ui/state_panel.h shows it.
//
// Rules it keeps: a load started shows loading at once, whatever was shown before; only the latest
// load of a living owner takes effect (its ticket is void once a newer load starts or the state is
// destroyed); a refusal is a failure, never "nothing found"; a failure after content keeps that
// content only as stale (isStale()), and shownLabel() still names what it is.
class LoadState : public QObject
{
    Q_OBJECT
public:
    enum class Phase { Idle, Loading, Loaded, Failed, Empty };
    using Words = std::function<QString(std::exception_ptr)>;

    explicit LoadState(QObject *parent = nullptr);

    Phase phase() const;
    bool isLoading() const { return m_loading; }
    bool hasFailed() const { return m_failed; }
    // Content of a load that succeeded is on show (perhaps under a newer load or its failure).
    bool hasContent() const { return m_shown == Shown::Content; }
    // The latest load that succeeded found nothing.
    bool isEmpty() const { return m_shown == Shown::Empty; }
    // A later load failed while an earlier one's content is still shown.
    bool isStale() const { return m_failed && hasContent(); }
    FailureKind failureKind() const { return m_failureKind; }
    QString failureText() const { return m_failureText; }
    // What the shown content (or "nothing found") is of, as the load that brought it named it.
    QString shownLabel() const { return m_shownLabel; }
    // What the latest load asked for.
    QString askedLabel() const { return m_askedLabel; }

    // How a failure reads; ownerText() unless set.
    void setWords(Words words) { m_words = std::move(words); }
    // What Retry does; Loadable::load() sets it to the load itself.
    void setRetry(std::function<void()> retry) { m_retry = std::move(retry); }
    bool canRetry() const { return bool(m_retry); }
    void retry();
    // Whether content stays (stale, under its failure) when a later load fails; true unless set.
    // Off for content that must not be used once a reload failed (switches that write at once).
    void setKeepsStale(bool keeps) { m_keepsStale = keeps; }

    // A change the owner makes to what the loads show and writes at once (a switch flipped). A read
    // that began before it, or while it runs, may answer what stood before it: its ticket is void, so
    // its answer is never drawn over the change, and once the last change held has its answer the
    // state reads again (retry()). The change is held until its Change ends (end() or destruction).
    class Change
    {
    public:
        Change() = default;
        Change(Change &&other) noexcept : m_state(std::exchange(other.m_state, nullptr)) {}
        Change &operator=(Change &&other) noexcept;
        Change(const Change &) = delete;
        Change &operator=(const Change &) = delete;
        ~Change() { end(); }
        // The change has its answer (whichever it was).
        void end();

    private:
        friend class LoadState;
        explicit Change(LoadState *state) : m_state(state) {}
        QPointer<LoadState> m_state;
    };
    [[nodiscard]] Change beginChange();
    // Changes begun and not yet answered.
    bool hasChangesHeld() const { return m_changes > 0; }

    // The steps, for an owner that runs its request itself. begin() shows loading at once and voids
    // every earlier ticket; go on after an await only while the ticket is current.
    LatestOnly::Ticket begin(const QString &label = {});
    // The latest load succeeded: what it asked for is shown now (or "nothing found").
    void succeed(bool empty = false);
    void fail(std::exception_ptr failure);
    void fail(FailureKind kind, const QString &words);
    // Nothing shown, no failure, and every load under way void.
    void reset();

    // Single flags, for owners that set them one at a time (Screen's setters).
    void setLoading(bool loading);
    void clearFailure();
    void showContent(const QString &label);

Q_SIGNALS:
    void changed();

private:
    enum class Shown { Nothing, Content, Empty };
    void endChange();

    LatestOnly m_loads;
    int m_changes = 0;         // changes begun and not yet answered
    bool m_readOwed = false;   // a read was voided by a change: read again once they are answered
    bool m_loading = false;
    bool m_failed = false;
    FailureKind m_failureKind = FailureKind::Other;
    QString m_failureText;
    Shown m_shown = Shown::Nothing;
    QString m_shownLabel;
    QString m_askedLabel;
    bool m_keepsStale = true;
    Words m_words;
    std::function<void()> m_retry;
};

// A LoadState that holds the value its loads answer.
//
//   m_orders = new Loadable<Json>(this);
//   m_orders->setEmptyWhen([](const Json &rows) { return rows.empty(); });
//   connect(m_orders, &LoadState::changed, this, &OrdersTab::show);
//   auto ask = [storeId = m_storeId, period] { return OrdersApi::list(storeId, period); };
//   m_orders->start(std::move(ask), period.label());
template<typename T>
class Loadable : public LoadState
{
public:
    // Must not touch its owner: it may be gone when the answer comes.
    using Fetch = std::function<QCoro::Task<T>()>;

    explicit Loadable(QObject *parent = nullptr) : LoadState(parent) {}

    // Which answers count as "nothing found".
    void setEmptyWhen(std::function<bool(const T &)> isEmpty) { m_isEmpty = std::move(isEmpty); }

    // The answer of the latest load that succeeded; kept while a later one runs or after it failed.
    const std::optional<T> &value() const { return m_value; }

    // Loads; Retry loads the same again. Ends quietly when overtaken or when the owner is gone.
    QCoro::Task<> load(Fetch fetch, QString label = {})
    {
        setRetry([this, fetch, label] { start(fetch, label); });
        const LatestOnly::Ticket ticket = begin(label);
        std::optional<T> answer;
        std::exception_ptr failure;
        try {
            answer = co_await fetch();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!ticket.isCurrent())
            co_return;
        if (failure) {
            fail(failure);
            co_return;
        }
        const bool empty = m_isEmpty && m_isEmpty(*answer);
        m_value = std::move(answer);
        succeed(empty);
    }
    // The same, not awaited.
    void start(Fetch fetch, QString label = {}) { spawn(load(std::move(fetch), std::move(label))); }

private:
    std::function<bool(const T &)> m_isEmpty;
    std::optional<T> m_value;
};
