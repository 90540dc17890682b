#pragma once
#include "core/api_call.h"
#include "core/failure_words.h"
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
//   auto send = [=] { return StockApi::createGodown(...); };
//   const auto result = co_await m_write->run<ApiCall::WriteOutcome>(std::move(send));
//   switch (result.end) { case WriteEnd::Saved: ...; case WriteEnd::MaybeSaved: close and reload; ... }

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
};

// "No answer in time: the <thing> may have been saved. Check the list before trying again."
QString maybeSavedText(const QString &thing);
// How a failure caught from a write ends; the full chain goes to the log.
WriteVerdict judgeWriteFailure(std::exception_ptr failure, const QString &thing);

template<typename T>
struct WriteResult
{
    WriteEnd end = WriteEnd::Ignored;
    QString text;              // what the form shows: the refusal, or what became of the write
    std::optional<T> value;    // what the write answered, when it ended Saved (or Refused with an outcome)

    bool saved() const { return end == WriteEnd::Saved; }
    // Whether the form offers the write again (nothing was written).
    bool retryable() const { return end == WriteEnd::Refused || end == WriteEnd::NotSent; }
};

// One write in flight per form, and none after one that may have been carried out.
class WriteOnce : public QObject
{
    Q_OBJECT
public:
    // `thing` names what the form writes in the owner's words ("godown", "production run").
    explicit WriteOnce(QString thing, QObject *parent = nullptr);

    const QString &thing() const { return m_thing; }
    bool isBusy() const { return m_state->busy; }
    // After a write that may have been carried out the form sends nothing more.
    bool isLocked() const { return m_state->locked; }
    // Whether a press would send.
    bool isOpen() const { return !isBusy() && !isLocked(); }

    // Runs `send` unless a write is under way or the form is locked (then Ignored, nothing sent).
    // An ApiCall::WriteOutcome that was not accepted ends Refused with its words. Safe to await
    // after the owner is gone: nothing here touches it then.
    template<typename T, typename Send>
    QCoro::Task<WriteResult<T>> run(Send send)
    {
        if (!isOpen())
            co_return WriteResult<T>{};
        const std::shared_ptr<State> state = m_state;
        const QPointer<WriteOnce> self(this);
        const QString thing = m_thing;
        setBusy(true);
        WriteResult<T> result;
        std::exception_ptr failure;
        try {
            result.value = co_await send();
            result.end = WriteEnd::Saved;
            if constexpr (std::is_same_v<T, ApiCall::WriteOutcome>) {
                if (!result.value->accepted) {
                    result.end = WriteEnd::Refused;
                    result.text = result.value->message;
                }
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            const WriteVerdict verdict = judgeWriteFailure(failure, thing);
            result.end = verdict.end;
            result.text = verdict.text;
        }
        state->busy = false;
        if (result.end == WriteEnd::MaybeSaved)
            state->locked = true;
        if (self)
            Q_EMIT self->changed();
        co_return result;
    }

    // Takes presses again (a form reused after its write was settled elsewhere).
    void reset();

Q_SIGNALS:
    void changed();

private:
    struct State
    {
        bool busy = false;
        bool locked = false;
    };
    void setBusy(bool busy);

    QString m_thing;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
