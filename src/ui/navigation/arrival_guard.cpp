#include "ui/navigation/arrival_guard.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>

namespace {

int doubleClickMs() { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); }

// How long after its press a page may take to show and still be guarded, and how long a guard
// stands at most: a window busy building the page handles the press's second half late.
constexpr int kGuardLifeMs = 3000;

// The last press anywhere in the application: a mouse press's time stamp and place, and whether a
// key was pressed after it.
class PressWatch : public QObject
{
public:
    static PressWatch &instance()
    {
        static auto *watch = new PressWatch;
        return *watch;
    }

    QElapsedTimer pressed;     // since the last press of either kind
    bool lastWasMouse = false;
    int key = 0;   // the last key pressed
    quint64 mouseStamp = 0;
    QPointF mouseAt;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType())
            return false;
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            pressed.start();
            lastWasMouse = true;
            mouseStamp = mouse->timestamp();
            mouseAt = mouse->globalPosition();
        } else if (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent *>(event)->isAutoRepeat()) {
            pressed.start();
            lastWasMouse = false;
            key = static_cast<QKeyEvent *>(event)->key();
        }
        return false;
    }

private:
    PressWatch() : QObject(qApp) { qApp->installEventFilter(this); }
};

// Lives on the shown page. A mouse press belongs to the opening press's double-click when its time
// stamp is within the double-click time of that press's and it lands where that press did.
class Guard : public QObject
{
public:
    Guard(QWidget *page, const PressWatch &watch)
        : QObject(page), m_page(page), m_mouse(watch.lastWasMouse), m_key(watch.key), m_stamp(watch.mouseStamp),
          m_at(watch.mouseAt)
    {
        qApp->installEventFilter(this);
        // Presses are told apart by their own time stamps, not by when they are handled: a busy
        // window handles the second half of a double-click late. The guard stands until a press
        // past the double-click time comes, or a while in any case.
        QTimer::singleShot(kGuardLifeMs, this, [this] { deleteLater(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || !m_page || (widget != m_page && !m_page->isAncestorOf(widget)))
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const QPointF off = mouse->globalPosition() - m_at;
            const int near = QGuiApplication::styleHints()->startDragDistance();
            const bool sameGesture = m_mouse && mouse->timestamp() >= m_stamp
                                     && mouse->timestamp() - m_stamp < quint64(doubleClickMs());
            if (!sameGesture && event->type() == QEvent::MouseButtonPress)
                deleteLater();
            return sameGesture && qAbs(off.x()) <= near && qAbs(off.y()) <= near;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // The held key that opened the page; another key held down on it is the owner's own.
            return !m_mouse && static_cast<QKeyEvent *>(event)->isAutoRepeat()
                   && static_cast<QKeyEvent *>(event)->key() == m_key;
        default:
            return false;
        }
    }

private:
    QPointer<QWidget> m_page;
    bool m_mouse;
    int m_key;
    quint64 m_stamp;
    QPointF m_at;
};

} // namespace

void ArrivalGuard::watchPresses() { (void)PressWatch::instance(); }

void ArrivalGuard::pageShown(QWidget *page)
{
    const PressWatch &watch = PressWatch::instance();
    if (page && watch.pressed.isValid() && watch.pressed.elapsed() < kGuardLifeMs)
        new Guard(page, watch);
}
