#pragma once
#include "core/private/failure_text.h"
#include "core/spawn.h"
#include <QEventLoop>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <exception>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;
class QWidget;

// What a task ended with: its value, or the text form of its failure.
template<typename T>
struct Outcome
{
    std::optional<T> value;
    std::exception_ptr error;
    bool finished = false;
    QString errorText() const { return error ? failureTextForm(error) : QString(); }
    bool ok() const { return finished && !error; }
};

template<>
struct Outcome<void>
{
    std::exception_ptr error;
    bool finished = false;
    QString errorText() const { return error ? failureTextForm(error) : QString(); }
    bool ok() const { return finished && !error; }
};

namespace detail {
// The outcome is shared with the running task and the loop is watched: when the caller
// stopped waiting (a safety bound, a failed check), a late end writes to live memory and
// wakes nobody.
template<typename T>
QCoro::Task<> capture(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> out, QPointer<QEventLoop> loop)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            out->value = co_await std::move(task);
    } catch (...) {
        out->error = std::current_exception();
    }
    out->finished = true;
    if (loop)
        loop->quit();
}
} // namespace detail

// Starts a task that the test watches while it drives the window; the outcome fills in
// when the task ends, however long after the test has moved on.
template<typename T>
std::shared_ptr<const Outcome<T>> startTask(QCoro::Task<T> task)
{
    auto out = std::make_shared<Outcome<T>>();
    auto runner = detail::capture<T>(std::move(task), out, nullptr);
    return out;
}

// Runs the event loop until the task ends (or the safety bound runs out: finished stays false).
template<typename T>
Outcome<T> awaitTask(QCoro::Task<T> task, int safetyMs = 20000)
{
    auto out = std::make_shared<Outcome<T>>();
    QEventLoop loop;
    QTimer::singleShot(safetyMs, &loop, &QEventLoop::quit);
    auto runner = detail::capture<T>(std::move(task), out, &loop);
    if (!out->finished)
        loop.exec();
    return std::move(*out);
}

// Spins the event loop for a while without sleeping the thread.
void spinEventLoop(int ms);

// The shown one of a parent's children of that name (a screen has a "retryButton" on its error page
// and another on its error strip); null when none is shown.
template<typename T>
T *visibleChild(const QObject *parent, const QString &name)
{
    for (T *child : parent->findChildren<T *>(name)) {
        if (child->isVisible())
            return child;
    }
    return nullptr;
}

// Whether a click at the widget's centre reaches it: it is shown and laid out, and nothing lies over
// it. A page shown a moment ago may not be laid out yet; a mouse click sent then lands elsewhere.
bool takesClick(const QWidget *widget);
// A left click at the widget's centre once it takes one. A button shown by an answer that just came
// (a Retry) is laid out a moment later, the more so on a busy machine. One that never takes a click
// is clicked anyway after the wait: the test's own checks then tell what followed.
void clickWhenPlaced(QWidget *widget, int timeoutMs = 5000);
// A double-click at the widget's centre as the window system sends one: a press and release, then
// within the double-click time a second press, its double-click event and a release, each stamped
// so. (QTest's own double-click sends the double-click event alone, and its clicks are stamped a
// double-click time apart.)
void doubleClick(QWidget *widget);

// Whether the widget scrolls with what is around it: it lies inside a scroll area (a sheet's fields do,
// its header and fixed part do not).
bool scrollsAway(const QWidget *widget);

// Counts the answers to a path that reached the client, applied or dropped: a test that releases a
// held answer waits for it here before checking that it changed nothing. An empty path counts every
// answer; `network` is the API client's unless given (the pictures have their own).
class AnswersTaken : public QObject
{
public:
    explicit AnswersTaken(QString path, QNetworkAccessManager *network = nullptr);
    int count() const { return m_count; }

private:
    QString m_path;
    int m_count = 0;
};

// Collects log lines of chosen categories for exact assertions.
class LogCapture
{
public:
    explicit LogCapture(QStringList categories = {});
    ~LogCapture();
    QStringList lines() const;                     // messages only
    QList<QPair<QString, QString>> entries() const;   // (category, message)
    QStringList linesOf(const QString &category) const;
    void clear();

private:
    QStringList m_categories;
};
