/*
 * Adds up upward wheel turns made at the top of a scroll area or page and runs a callback once
 * enough have gathered. Both install functions create a WheelPull, an event filter that is a child
 * of the widget it serves and is deleted with it. The filter only watches, so scrolling goes on as
 * usual.
 */
#include "ui/kit/pull_to_refresh.h"
#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace {
class WheelPull : public QObject
{
public:
    WheelPull(QAbstractScrollArea *area, std::function<bool()> ready, std::function<void()> refresh)
        : QObject(area), m_area(area), m_ready(std::move(ready)), m_refresh(std::move(refresh))
    {
        // A scroll area receives its wheel events on the viewport, so the filter has to sit there
        // and not on the area itself.
        area->viewport()->installEventFilter(this);
    }
    // A page: every wheel turn that reaches it comes from a place already at its top.
    WheelPull(QWidget *page, std::function<bool()> ready, std::function<void()> refresh)
        : QObject(page), m_ready(std::move(ready)), m_refresh(std::move(refresh))
    {
        page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel)
            return QObject::eventFilter(watched, event);
        const int dy = static_cast<QWheelEvent *>(event)->angleDelta().y();
        QScrollBar *bar = m_area ? m_area->verticalScrollBar() : nullptr;
        // A turn down, a purely sideways one or one away from the top starts the count again. The
        // bar is read before the area handles this event, so the turn that brings the list to its
        // top does not count.
        if (dy <= 0 || (bar && bar->value() != bar->minimum())) {
            m_pulled = 0;
            return QObject::eventFilter(watched, event);
        }
        m_pulled += dy;
        // An ordinary wheel notch is 120, so two notches in a row reach 240. While m_ready()
        // refuses, the sum is kept and the next upward turn asks again.
        if (m_pulled >= PullToRefresh::kDistance && m_ready()) {
            m_pulled = 0;
            m_refresh();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractScrollArea *m_area = nullptr;
    std::function<bool()> m_ready;
    std::function<void()> m_refresh;
    int m_pulled = 0;
};
} // namespace

void PullToRefresh::install(QAbstractScrollArea *area, std::function<bool()> ready, std::function<void()> refresh)
{
    new WheelPull(area, std::move(ready), std::move(refresh));
}

void PullToRefresh::installOnPage(QWidget *page, std::function<bool()> ready, std::function<void()> refresh)
{
    new WheelPull(page, std::move(ready), std::move(refresh));
}
