/*
 * Makes the small labels, frames, stat boxes and painted badges of the GST ledger. The label
 * makers, drawBadge and fontWith all size their text through resized, so widgets and painted text
 * follow one rule. The makers return new widgets owned by the given parent; without one the caller
 * must place them in a parent's layout or delete them.
 */
#include "gst/gst_ledger_parts.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/box_look.h"
#include "ui/theme/icons.h"
#include "ui/kit/stat_box.h"
#include "ui/theme/tones.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace GstParts {

QColor tint(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

// A font sized in pixels reports a point size of -1, which picks the second branch. There the
// delta is converted at 4/3 pixels to the point: -1.5 takes 13 pixels to 11. The floors of 6
// points and 8 pixels keep the size above zero whatever the negative delta.
QFont resized(QFont font, double delta)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(std::max(6.0, font.pointSizeF() + delta));
    else
        font.setPixelSize(std::max(8, font.pixelSize() + int(std::lround(delta * 4 / 3))));
    return font;
}

QLabel *boldLabel(const QString &text, Kit::Tone tone, int pointDelta, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = resized(label->font(), pointDelta);
    font.setBold(true);
    label->setFont(font);
    Kit::words(label, tone);
    return label;
}

QLabel *smallLabel(const QString &text, Kit::Tone tone, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(resized(label->font(), -1));
    Kit::words(label, tone);
    return label;
}

QFrame *tintedCard(const QString &name, Kit::Tone tone, QWidget *parent, bool white)
{
    auto *card = new QFrame(parent);
    card->setObjectName(name);
    if (white)
        Kit::asCard(card, Kit::Panel::panel, Kit::Fill::surface, tone);
    else
        Kit::asCard(card, Kit::Panel::panel, tone.faded(20));
    return card;
}

QFrame *statCard(const QString &name, const QString &label, const QString &value, Kit::Tone tone, QWidget *parent)
{
    auto *card = new Kit::StatBox(label, Icons::circle, tone.color(), false, name, parent);
    card->setTint(tone.color());
    card->setValue(value);
    card->setMinimumWidth(110);
    return card;
}

void clearLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // Gone from view and from name look-ups at once; deleted once the event in hand is over.
            widget->hide();
            widget->setObjectName(QString());
            widget->deleteLater();
        }
        else if (QLayout *child = item->layout())
            clearLayout(child);
        // takeAt hands the item over, so it is deleted here. For a nested layout the item is the
        // layout itself, already emptied by the call above; for a widget it is only the wrapper,
        // and the widget goes by its deleteLater.
        delete item;
    }
}

// The size follows the text, with 6 pixels of room at each side and 2 above and below, in bold two
// points under the painter's current font. Font, pen and brush stay changed afterwards, so a
// caller must set its own again.
void drawBadge(QPainter *painter, const QPoint &at, const QString &text, const QColor &fore, const QColor &fill,
               QRect *drawn)
{
    QFont font = resized(painter->font(), -2);
    font.setBold(true);
    painter->setFont(font);
    const QFontMetrics metrics(font);
    const QRect rect(at, QSize(metrics.horizontalAdvance(text) + 12, metrics.height() + 4));
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawRoundedRect(rect, 6, 6);
    painter->setPen(fore);
    painter->drawText(rect, Qt::AlignCenter, text);
    if (drawn)
        *drawn = rect;
}

QFont fontWith(const QFont &base, double delta, bool bold)
{
    QFont font = resized(base, delta);
    font.setBold(bold);
    return font;
}

} // namespace GstParts
