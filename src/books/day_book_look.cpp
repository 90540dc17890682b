#include "books/day_book_look.h"
#include "books/book_widgets.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/looks.h"
#include "ui/theme/tones.h"
#include <QFrame>
#include <QLabel>
#include <QPainter>

namespace DayBookLook {
QFont sized(const QFont &base, qreal delta, bool bold)
{
    return BookWidgets::resized(base, delta, bold);
}

QColor tint(const QColor &colour, int alpha)
{
    return AppTheme::withAlpha(colour, alpha);
}

QRect drawChip(QPainter *painter, const QPoint &topLeft, const QString &text, const QColor &colour, const QColor &fill)
{
    const QFontMetrics metrics(painter->font());
    const QRect box(topLeft, QSize(metrics.horizontalAdvance(text) + 12, metrics.height() + 4));
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawRoundedRect(box, 5, 5);
    painter->setPen(colour);
    painter->drawText(box, Qt::AlignCenter, text);
    return box;
}

QLabel *caption(const QString &text, QWidget *parent) { return BookWidgets::caption(text, parent); }

QFrame *panel(const QString &name, QWidget *parent, const QColor &fill)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    Look::outlined(frame, Corner::medium, fill.isValid() ? fill : Ground::surface());
    return frame;
}
} // namespace DayBookLook
