#pragma once
#include <QCoreApplication>
#include <QMetaObject>
#include <coroutine>
#include <memory>
#include <optional>
#include <vector>
#include <qcoro/qcorotask.h>

// A value that arrives later: a route's pop result, a dialog's choice.
// Whoever holds it completes it once; every waiter resumes from the event
// loop, never inside the call that completed it, so the completing code
// (a pop, a dialog closing) finishes first. No nested event loop is used.
template<typename T>
class PendingResult
{
    struct State
    {
        bool done = false;
        std::optional<T> value;
        std::vector<std::coroutine_handle<>> waiters;
    };

public:
    PendingResult() : m_state(std::make_shared<State>()) {}

    bool isDone() const { return m_state->done; }

    // The first completion wins; later ones are ignored.
    void complete(std::optional<T> value = std::nullopt)
    {
        auto state = m_state;
        if (state->done)
            return;
        state->done = true;
        state->value = std::move(value);
        auto waiters = std::move(state->waiters);
        state->waiters.clear();
        for (auto handle : waiters) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [handle]() { handle.resume(); }, Qt::QueuedConnection);
        }
    }

    // Resumes when completed; gives the value, or none.
    QCoro::Task<std::optional<T>> wait() const
    {
        // A named awaiter: GCC 12 destroys a temporary in a co_await expression twice.
        Awaiter awaiter{m_state};
        std::optional<T> value = co_await awaiter;
        co_return value;
    }

private:
    struct Awaiter
    {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->done; }
        void await_suspend(std::coroutine_handle<> handle) { state->waiters.push_back(handle); }
        std::optional<T> await_resume() const { return state->value; }
    };

    std::shared_ptr<State> m_state;
};
