/*
 * Sets out the small pieces the day book draws and builds again and again, leaving font sizes and
 * captions to BookWidgets and card styling to Kit.
 */
#include "books/day_book_look.h"
#include "books/book_widgets.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/box_look.h"
#include "ui/theme/tones.h"
#include <QFrame>
#include <QLabel>
#include <QPainter>

namespace DayBookLook {
QFont sized(const QFont &base, qreal delta, bool bold)
{
    return BookWidgets::resized(base, delta, bold);
}

QRect drawChip(QPainter *painter, const QPoint &topLeft, const QString &text, Kit::Tone ink, Kit::Tone fill)
{
    const QFontMetrics metrics(painter->font());
    // Measured in the painter's current font, so set that first; 12 and 4 add 6 px at each side
    // and 2 px above and below.
    const QRect box(topLeft, QSize(metrics.horizontalAdvance(text) + 12, metrics.height() + 4));
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill.color());
    painter->drawRoundedRect(box, 5, 5);
    painter->setPen(ink.color());
    painter->drawText(box, Qt::AlignCenter, text);
    return box;
}

QLabel *caption(const QString &text, QWidget *parent) { return BookWidgets::caption(text, parent); }

QFrame *panel(const QString &name, QWidget *parent, Kit::Tone fill)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    Kit::asCard(frame, Kit::Panel::panel, fill);
    return frame;
}
} // namespace DayBookLook
