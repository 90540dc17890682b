/*
 * Reports the content's full height as its preferred size and repeats the request when the content
 * changes, while a small minimum lets it shrink and scroll.
 */
#include "ui/kit/fitting_scroll_area.h"
#include <QEvent>
#include <QStackedWidget>

FittingScrollArea::FittingScrollArea(QWidget *parent) : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    viewport()->setAutoFillBackground(false);
}

QSize FittingScrollArea::sizeHint() const
{
    QWidget *content = widget();
    if (!content)
        return QScrollArea::sizeHint();
    // Wrapped content gets taller as it narrows, so the real viewport width is used once there is
    // one.
    const int width = viewport()->width() > 0 ? viewport()->width() : content->sizeHint().width();
    const int height = content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
    return QSize(content->sizeHint().width(), height);
}

QSize FittingScrollArea::minimumSizeHint() const { return QSize(0, 40); }

bool FittingScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    // QScrollArea already filters its widget's events; a layout request there means the content's
    // size may have changed.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

void showFittingPage(QStackedWidget *stack, QWidget *page)
{
    for (int i = 0; i < stack->count(); ++i) {
        QWidget *each = stack->widget(i);
        // A stack leaves pages with an Ignored policy out of its size hint.
        const QSizePolicy::Policy policy = each == page ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        each->setSizePolicy(policy, policy);
    }
    stack->setCurrentWidget(page);
    stack->updateGeometry();
}
