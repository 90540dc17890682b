/*
 * Renders a widget to an image and compares colours read from it, channel by channel.
 */
#include "support/pixels.h"
#include <QPainter>
#include <QWidget>

QImage shotOnWhite(QWidget *widget)
{
    QImage page(widget->size(), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.drawPixmap(0, 0, widget->grab());
    painter.end();
    return page;
}

// Each call grabs the widget afresh; take one shot to read many points.
QColor pixelAt(QWidget *widget, QPoint point) { return shotOnWhite(widget).pixelColor(point); }

bool colourNear(const QColor &a, const QColor &b, int by)
{
    return qAbs(a.red() - b.red()) <= by && qAbs(a.green() - b.green()) <= by && qAbs(a.blue() - b.blue()) <= by;
}
