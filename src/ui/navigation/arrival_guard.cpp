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
        }
        return false;
    }

private:
    PressWatch() : QObject(qApp) { qApp->installEventFilter(this); }
};

// Lives on the shown page for the double-click time. A mouse press belongs to the opening press's
// double-click when its time stamp is within that time of it and it lands where that press did.
class Guard : public QObject
{
public:
    Guard(QWidget *page, const PressWatch &watch)
        : QObject(page), m_page(page), m_mouse(watch.lastWasMouse), m_stamp(watch.mouseStamp), m_at(watch.mouseAt)
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(doubleClickMs(), this, [this] { deleteLater(); });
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
            return m_mouse && mouse->timestamp() >= m_stamp && mouse->timestamp() - m_stamp < quint64(doubleClickMs())
                   && qAbs(off.x()) <= near && qAbs(off.y()) <= near;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return !m_mouse && static_cast<QKeyEvent *>(event)->isAutoRepeat();
        default:
            return false;
        }
    }

private:
    QPointer<QWidget> m_page;
    bool m_mouse;
    quint64 m_stamp;
    QPointF m_at;
};

} // namespace

void ArrivalGuard::watchPresses() { (void)PressWatch::instance(); }

void ArrivalGuard::pageShown(QWidget *page)
{
    const PressWatch &watch = PressWatch::instance();
    if (page && watch.pressed.isValid() && watch.pressed.elapsed() < doubleClickMs())
        new Guard(page, watch);
}
