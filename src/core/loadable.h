#pragma once
#include "core/read_hold.h"
#include "core/api_exception.h"
#include "core/failure_words.h"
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
// follows changed(); ui/kit/state_panel.h shows it. Loads are driven one way: Loadable<T>::load (a
// Screen's own state through Screen::reload); the steps they take are the ground's alone.
//
// Rules it keeps: a load started shows loading at once, whatever was shown before; only the latest
// load of a living owner takes effect (its ticket is void once a newer load starts or the state is
// destroyed); a refusal is a failure, never "nothing found"; a failure after content keeps that
// content only as stale (isStale()), and shownLabel() still names what it is.
// A failure the owner words itself, thrown by a load's fetch or its Ends::answered (an answer that says
// the record is not there): shown as these words, of this kind, whatever the state's words are.
struct LoadFailure : std::exception
{
    LoadFailure(FailureKind kind, QString words) : kind(kind), words(std::move(words)) {}
    const char *what() const noexcept override { return "load failure"; }
    FailureKind kind;
    QString words;
};

class LoadState : public QObject, private ReadHold::Reader
{
    Q_OBJECT
public:
    enum class Phase { Idle, Loading, Loaded, Failed, Empty };
    using Words = std::function<QString(std::exception_ptr)>;

    explicit LoadState(QObject *parent = nullptr);
    ~LoadState() override;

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
    // The words core gives a failure of this subject (ownerText): what failed, or the prefix before them.
    void setFailureSubject(FailureSubject subject) { m_words = wordsFor(std::move(subject)); }
    // What Retry does when it is more than the latest load again (that load and another beside it).
    void setRetry(std::function<void()> retry) { m_retry = std::move(retry); }
    bool canRetry() const { return m_retry || m_loadAgain; }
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

    // Nothing shown, no failure, and every load under way void.
    void reset();
    // A load of `label` starts a moment later (once the screen is up, after the typing pauses):
    // loading shows from now, over what is shown, and every load under way is void.
    void expectLoad(const QString &label = {});

Q_SIGNALS:
    void changed();

private:
    template<typename T>
    friend class Loadable;
    friend class Screen;
    // Still steps its catalogue's loads itself: categories and products share one request, and
    // local matches stand in while the store searches.
    friend class PosCatalogue;
    // Its page shows once either of its model's two loads (sticker, list) has answered.
    friend class MyStoreQrScreen;

    enum class Shown { Nothing, Content, Empty };
    void holdChange();
    void endChange();
    // A write of this state's page is held as a change: read again once it has its answer.
    const QObject *readerObject() const override { return this; }
    void writeBegan() override { holdChange(); }
    void writeEnded() override { endChange(); }

    // The steps of a load. begin() shows loading at once and voids every earlier ticket; a load goes
    // on after an await only while its ticket is current.
    LatestOnly::Ticket begin(const QString &label = {});
    // The latest load succeeded: what it asked for is shown now (or "nothing found").
    void succeed(bool empty = false);
    void fail(std::exception_ptr failure);
    void fail(FailureKind kind, const QString &words);
    // The latest load ended and its owner said its failure itself: what was shown stays as it was.
    void endQuietly();

    // Single flags, for Screen's own steps.
    void setLoading(bool loading);
    void clearFailure();
    void showContent(const QString &label);

    LatestOnly m_loads;
    int m_changes = 0;         // changes begun and not yet answered
    bool m_readOwed = false;   // a read was voided by a change: read again once they are answered
    quint64 m_begun = 0;       // loads begun so far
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
    std::function<void()> m_loadAgain;   // the latest load, asked again
};

// How a load ended, for an owner that goes on after it. Only Answered and Failed leave the owner
// alive: after Overtaken it may be gone.
enum class LoadEnd { Overtaken, Answered, Failed };

// A LoadState that holds the value its loads answer: the one way a load is driven.
//
//   m_orders = new Loadable<Json>(this);
//   m_orders->setEmptyWhen([](const Json &rows) { return rows.empty(); });
//   connect(m_orders, &LoadState::changed, this, &OrdersTab::show);
//   auto ask = [storeId = m_storeId, period] { return OrdersApi::list(storeId, period); };
//   m_orders->start(std::move(ask), period.label());
//
// An owner that keeps parts of the answer in its own fields, or must undo something when a load
// fails, says so in Ends; neither runs for a load that was overtaken or outlived its owner.
template<typename T>
class Loadable : public LoadState
{
public:
    // Must not touch its owner: it may be gone when the answer comes.
    using Fetch = std::function<QCoro::Task<T>()>;

    struct Ends
    {
        // Before the latest answer shows: the owner takes what it needs of it. What it throws is the
        // load's failure.
        std::function<void(const T &)> answered;
        // Before the latest load's failure shows: the owner drops what the failure makes untrue.
        // Answers false when the owner said the failure itself (a snack bar over a list that stays):
        // the load then ends with what was shown as it was.
        std::function<bool(std::exception_ptr)> failed;
    };

    explicit Loadable(QObject *parent = nullptr) : LoadState(parent) {}

    // Which answers count as "nothing found".
    void setEmptyWhen(std::function<bool(const T &)> isEmpty) { m_isEmpty = std::move(isEmpty); }

    // The answer of the latest load that succeeded; kept while a later one runs or after it failed.
    const std::optional<T> &value() const { return m_value; }

    // Loads; Retry loads the same again (unless the owner set its own). Ends quietly when overtaken or
    // when the owner is gone.
    QCoro::Task<LoadEnd> load(Fetch fetch, QString label = {}, Ends ends = {})
    {
        m_loadAgain = [this, fetch, label, ends] { start(fetch, label, ends); };
        const LatestOnly::Ticket ticket = begin(label);
        std::optional<T> answer;
        std::exception_ptr failure;
        try {
            answer = co_await fetch();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!ticket.isCurrent())
            co_return LoadEnd::Overtaken;
        if (!failure && ends.answered) {
            try {
                ends.answered(*answer);
            } catch (...) {
                failure = std::current_exception();
            }
            // The owner may have started another load, or reset the state.
            if (!ticket.isCurrent())
                co_return LoadEnd::Overtaken;
        }
        if (failure) {
            if (!ends.failed || ends.failed(failure))
                fail(failure);
            else
                endQuietly();
            co_return LoadEnd::Failed;
        }
        const bool empty = m_isEmpty && m_isEmpty(*answer);
        m_value = std::move(answer);
        succeed(empty);
        co_return LoadEnd::Answered;
    }
    // The same, not awaited.
    void start(Fetch fetch, QString label = {}, Ends ends = {})
    {
        spawn(ended(load(std::move(fetch), std::move(label), std::move(ends))));
    }

    // An answer that came another way (a write's answer carrying the whole list): shown now as the
    // latest load's, and every load under way is void.
    void show(T value, const QString &label = {})
    {
        (void)begin(label);
        const bool empty = m_isEmpty && m_isEmpty(value);
        m_value = std::move(value);
        succeed(empty);
    }

private:
    static QCoro::Task<> ended(QCoro::Task<LoadEnd> load) { co_await std::move(load); }

    std::function<bool(const T &)> m_isEmpty;
    std::optional<T> m_value;
};
