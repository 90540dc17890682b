/*
 * Waits, sends mouse input and records logs and network answers for tests. Waiting runs a real
 * event loop, so timers and replies go on meanwhile. Log messages go into one process-wide record,
 * which the message handler fills and LogCapture empties, filters and reads.
 */
#include "support/test_helpers.h"
#include "core/api_service.h"
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QMutex>
#include <QTest>
#include <QScrollArea>
#include <QWidget>

namespace {
struct Captured
{
    QMutex mutex;
    QList<QPair<QString, QString>> entries;
    QList<QStringList *> filters;
    QtMessageHandler previous = nullptr;
};
Captured &captured()
{
    static Captured c;
    return c;
}

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    auto &c = captured();
    {
        // Messages can come from any thread. The lock ends with this block, so the previous
        // handler runs without it.
        QMutexLocker lock(&c.mutex);
        c.entries.append({QString::fromLatin1(context.category ? context.category : "default"), message});
    }
    if (c.previous && qEnvironmentVariableIsSet("DORMEK_TEST_VERBOSE"))
        c.previous(type, context, message);
}
} // namespace

void spinEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool takesClick(const QWidget *widget)
{
    if (!widget || !widget->isVisible() || widget->rect().isEmpty())
        return false;
    const QWidget *window = widget->window();
    // childAt gives the deepest visible child at that point, so a label inside a button counts as
    // a hit, while an overlay lying there or a point outside the window does not.
    const QWidget *hit = window->childAt(widget->mapTo(window, widget->rect().center()));
    return hit && (hit == widget || widget->isAncestorOf(hit));
}

void clickWhenPlaced(QWidget *widget, int timeoutMs)
{
    (void)QTest::qWaitFor([widget] { return takesClick(widget); }, timeoutMs);
    QTest::mouseClick(widget, Qt::LeftButton);
}

void doubleClick(QWidget *widget)
{
    const QPointF at = QPointF(widget->rect().center());
    const QPointF global = widget->mapToGlobal(at);
    // With an interval of 400 and a last stamp of 1000, the first press is stamped 1400, its
    // release 1420, the second press and double-click 1500 and the last release 1520. QTest's
    // clock then moves to 1920, so a later click does not join this pair.
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // After QTest's own presses, and they come after these, a double-click time apart each way.
    const quint64 first = quint64(QTest::lastMouseTimestamp) + quint64(interval);
    const auto send = [&](QEvent::Type type, quint64 stamp) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, global, Qt::LeftButton, held, {});
        event.setTimestamp(stamp);
        QApplication::sendEvent(widget, &event);
    };
    // Each event may run a slot that deletes the widget, so the rest are sent only while it lives.
    const QPointer<QWidget> alive(widget);
    send(QEvent::MouseButtonPress, first);
    if (alive)
        send(QEvent::MouseButtonRelease, first + 20);
    if (alive)
        send(QEvent::MouseButtonPress, first + 100);
    if (alive)
        send(QEvent::MouseButtonDblClick, first + 100);
    if (alive)
        send(QEvent::MouseButtonRelease, first + 120);
    QTest::lastMouseTimestamp = int(first + 120) + interval;
}

// The record and the previous handler are shared, so captures are meant to live one at a time:
// starting one clears what was recorded before.
LogCapture::LogCapture(QStringList categories) : m_categories(std::move(categories))
{
    auto &c = captured();
    QMutexLocker lock(&c.mutex);
    c.entries.clear();
    c.previous = qInstallMessageHandler(handler);
}

LogCapture::~LogCapture()
{
    auto &c = captured();
    qInstallMessageHandler(c.previous);
}

QList<QPair<QString, QString>> LogCapture::entries() const
{
    // Categories are filtered on reading, not on recording; an empty list lets everything through.
    auto &c = captured();
    QMutexLocker lock(&c.mutex);
    QList<QPair<QString, QString>> out;
    for (const auto &e : c.entries)
        if (m_categories.isEmpty() || m_categories.contains(e.first))
            out.append(e);
    return out;
}

QStringList LogCapture::lines() const
{
    QStringList out;
    for (const auto &e : entries())
        out.append(e.second);
    return out;
}

QStringList LogCapture::linesOf(const QString &category) const
{
    QStringList out;
    for (const auto &e : entries())
        if (e.first == category)
            out.append(e.second);
    return out;
}

void LogCapture::clear()
{
    auto &c = captured();
    QMutexLocker lock(&c.mutex);
    c.entries.clear();
}

AnswersTaken::AnswersTaken(QString path, QNetworkAccessManager *network) : m_path(std::move(path))
{
    // Only the end of the path is compared, without the query: "/orders" counts "/v1/orders" but
    // not "/v1/orders/7".
    connect(network ? network : ApiService::network(), &QNetworkAccessManager::finished, this,
            [this](QNetworkReply *reply) { m_count += reply->url().path().endsWith(m_path); });
}

bool scrollsAway(const QWidget *widget)
{
    // The search starts at the parent, so a scroll area does not count as inside itself.
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (qobject_cast<const QScrollArea *>(up))
            return true;
    }
    return false;
}
