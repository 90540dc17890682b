#pragma once
#include "core/api_call.h"
#include "core/failure_words.h"
#include "core/read_hold.h"
#include "core/write_pass.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <type_traits>

// The one road every form's write takes. A write goes out once: while it runs the form takes no
// second press; an answer that never came (or could not be read after the request left) may stand
// for a write the back-end carried out, so the form is locked and says so instead of offering the
// write again.
//
//   m_write = new WriteOnce(QStringLiteral("godown"), this);
//   bindWriteButton(m_write, saveButton);           // ui/write_button.h: busy while it runs
//   ...
//   // Named first: GCC 12 destroys a lambda made inside a co_await's arguments twice.
//   auto send = [=](const WritePass &pass) { return StockApi::createGodown(pass, ...); };
//   const auto result = co_await m_write->run<ApiCall::WriteOutcome>(std::move(send));
//   if (showWriteEnd(this, result, showError))      // ui/kit/write_button.h; settleWrite in a widget-free state
//       close, and the opener reloads;
//
// No form switches on a WriteEnd itself (scripts/check-rules.py): the ends are told apart in
// settleWrite, once.

enum class WriteEnd
{
    Saved,        // accepted
    Refused,      // the back-end (or the form's own check) said no: nothing was written, input kept
    NotSent,      // the request could not reach the back-end: nothing was written, input kept
    MaybeSaved,   // no answer in time, or one that could not be read: it may have been written
    Ignored,      // a write was under way or the form is locked: nothing was sent
};

// How a failed write reads to the owner.
struct WriteVerdict
{
    WriteEnd end = WriteEnd::Refused;
    QString text;

    bool saved() const { return end == WriteEnd::Saved; }
    bool maybeSaved() const { return end == WriteEnd::MaybeSaved; }
};

// A write's own words, where its screen names them; core still words each failure by its kind.
// Given where the write is made: `m_write->setSubject({.lead = QStringLiteral("Error: ")})`.
struct WriteSubject
{
    // Before the words of a write that failed: one that never reached the back-end, one an error
    // answer refused, one whose answer was lost ("Error updating role: ").
    QString lead;
    // In place of a refusal that came without words of its own ("Failed to update status"). A refusal
    // in the back-end's words, or in the form's own, stands as it is.
    QString fallback;
    // What to do on this screen after a write that may have been saved: the list to look at, or what
    // the screen shows or does next. "Check the list before trying again." without.
    QString check;
};

// What a press that would leave a form while its write runs is told.
inline QString waitForWriteText() { return QStringLiteral("Saving… wait for the answer"); }

// "<what happened>: the <thing> may have been saved. <check>", what happened by the failure's kind:
// no answer in time, an answer that could not be read, or the server's gateway failing; `check` is
// what to do next ("Check the list before trying again." without).
QString maybeSavedText(const QString &thing, FailureKind why, const QString &check = {});
// What became of an answer that was lost, by the failure's kind: "No answer in time", "The answer could
// not be read", "The server's gateway failed".
QString lostAnswerText(FailureKind why);
// How a failure caught from a write ends, in the subject's words; the full chain goes to the log.
WriteVerdict judgeWriteFailure(std::exception_ptr failure, const QString &thing, const WriteSubject &subject = {});

template<typename T>
struct WriteResult
{
    WriteEnd end = WriteEnd::Ignored;
    QString text;              // what the form shows: the refusal, or what became of the write
    std::optional<T> value;    // what the write answered, when it ended Saved (or Refused with an answer)

    bool saved() const { return end == WriteEnd::Saved; }
    bool maybeSaved() const { return end == WriteEnd::MaybeSaved; }
    // Whether the back-end (or the form's own check) said no, rather than the request not reaching it.
    bool refused() const { return end == WriteEnd::Refused; }
    // Whether anything was sent (not Ignored).
    bool sent() const { return end != WriteEnd::Ignored; }
    // Whether the form offers the write again (nothing was written).
    bool retryable() const { return end == WriteEnd::Refused || end == WriteEnd::NotSent; }
};

// What a form does with a write that was sent and not saved.
struct WriteEnds
{
    // Refused or NotSent: nothing was written; the form shows the words and keeps its input.
    std::function<void(const QString &)> unsaved;
    // MaybeSaved: it may have been written; the words are said (ui/kit's showMaybeSaved), and the form
    // goes on as after a save.
    std::function<void(const QString &)> maybeSaved;
};

// The one place a write's ends are told apart: hands the end to `ends` and answers true when the
// form goes on as after a save (Saved or MaybeSaved): it closes, or reloads what shows the record, and
// its opener reloads. Ignored (nothing was sent) does nothing and answers false.
bool settleWrite(WriteEnd end, const QString &text, const WriteEnds &ends);

template<typename Result>
bool settleWrite(const Result &result, const WriteEnds &ends)
{
    return settleWrite(result.end, result.text, ends);
}

// The one send the write roads share (WriteOnce, TapRoad): the write goes out on a pass of its own and
// how it ended is judged here, once. Only the roads call it.
class WriteSend
{
    friend class WriteOnce;
    friend class TapRoad;

    template<typename T>
    struct Sent
    {
        WriteResult<T> result;
        std::exception_ptr failure;   // what the send raised: a road may word a lost answer its own way
    };

    // An ApiCall::WriteOutcome (or Outcome<T>) that was not accepted ends Refused with its words, and so
    // does a form's own answer (std::optional<QString>: the refusal's words, none when saved) that holds
    // words; a failure ends by its kind (judgeWriteFailure, `thing` naming what was written), both in
    // the subject's words. A send that writes takes the pass; a form's own check takes none.
    template<typename T, typename Send>
    static QCoro::Task<Sent<T>> send(Send send, QString thing, WriteSubject subject = {})
    {
        Sent<T> sent;
        WriteResult<T> &result = sent.result;
        try {
            // The pass lives in this frame: the send's writes go out on it, and nothing else has one.
            const WritePass pass;
            if constexpr (std::is_invocable_v<Send &, const WritePass &>)
                result.value = co_await send(pass);
            else
                result.value = co_await send();
            result.end = WriteEnd::Saved;
            if constexpr (std::is_base_of_v<ApiCall::WriteOutcome, T>) {
                if (!result.value->accepted) {
                    result.end = WriteEnd::Refused;
                    result.text = !result.value->worded && !subject.fallback.isEmpty() ? subject.fallback
                                                                                       : result.value->message;
                }
            } else if constexpr (std::is_same_v<T, std::optional<QString>>) {
                if (*result.value) {
                    result.end = WriteEnd::Refused;
                    result.text = **result.value;
                }
            }
        } catch (...) {
            sent.failure = std::current_exception();
        }
        if (sent.failure) {
            const WriteVerdict verdict = judgeWriteFailure(sent.failure, thing, subject);
            result.end = verdict.end;
            result.text = verdict.text;
        }
        co_return sent;
    }
};

// One write in flight per form, and none after one that may have been carried out.
//
// While a write runs, the form that holds it cannot be left: the overlay host, the navigator and the
// form dialog ask inFlightWithin() before they close or leave a widget. A write held by an object
// outside the form's widgets (a model the screen owns) names its form with setHolder().
class WriteOnce : public QObject
{
    Q_OBJECT
public:
    // `thing` names what the form writes in the owner's words ("godown", "production run").
    explicit WriteOnce(QString thing, QObject *parent = nullptr);

    const QString &thing() const { return m_thing; }
    // The screen's own words for how the write ends (WriteSubject); core's alone without.
    const WriteSubject &subject() const { return m_subject; }
    void setSubject(WriteSubject subject) { m_subject = std::move(subject); }
    bool isBusy() const { return m_state->busy; }
    // After a write that may have been carried out the form sends nothing more.
    bool isLocked() const { return m_state->locked; }
    // Whether a press would send.
    bool isOpen() const { return !isBusy() && !isLocked(); }

    // Whether a write runs inside `root`: held by `root` or any object below it.
    static bool inFlightWithin(const QObject *root);
    // The widget (or object) that holds this write when it is not one of its parents.
    void setHolder(QObject *holder);

    // Runs `send` unless a write is under way or the form is locked (then Ignored, nothing sent). A send
    // that writes takes the road's pass (core/write_pass.h) and hands it to the area's write; a form's
    // own check takes none.
    // An ApiCall::WriteOutcome (or Outcome<T>) that was not accepted ends Refused with its words, and so
    // does a form's own answer (std::optional<QString>: the refusal's words, none when saved) that holds
    // words (WriteSend). Safe to await after the owner is gone: nothing here touches it then.
    template<typename T, typename Send>
    QCoro::Task<WriteResult<T>> run(Send send)
    {
        if (!isOpen())
            co_return WriteResult<T>{};
        const std::shared_ptr<State> state = m_state;
        const QPointer<WriteOnce> self(this);
        const QString thing = m_thing;
        const WriteSubject subject = m_subject;
        setBusy(true);
        const Flight flight(this);
        // The page's reads under way, or begun meanwhile, may answer what stood before the write.
        std::optional<ReadHold::Held> reads(std::in_place, m_state->holder ? m_state->holder.data() : this);
        // Named first: GCC 12 destroys what is made inside a co_await's arguments twice.
        QCoro::Task<WriteSend::Sent<T>> sending = WriteSend::send<T>(std::move(send), thing, subject);
        WriteSend::Sent<T> sent = co_await std::move(sending);
        const WriteResult<T> result = std::move(sent.result);
        state->busy = false;
        if (result.end == WriteEnd::MaybeSaved)
            state->locked = true;
        reads.reset();
        if (self) {
            Q_EMIT self->changed();
            Q_EMIT self->ended(result.end, result.text);
        }
        co_return result;
    }

    // Takes presses again (a form reused after its write was settled elsewhere).
    void reset();

Q_SIGNALS:
    void changed();
    // How a write that was sent ended (never Ignored): whoever opened the form reloads on Saved or MaybeSaved.
    void ended(WriteEnd end, const QString &text);

private:
    struct State
    {
        bool busy = false;
        bool locked = false;
        QPointer<WriteOnce> write;
        QPointer<QObject> holder;
    };
    void setBusy(bool busy);

    // Counts this write among those in flight for as long as it lives (the write's coroutine frame).
    class Flight
    {
    public:
        explicit Flight(WriteOnce *write);
        ~Flight();
        Flight(const Flight &) = delete;
        Flight &operator=(const Flight &) = delete;

    private:
        std::shared_ptr<State> m_state;
    };

    QString m_thing;
    WriteSubject m_subject;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
