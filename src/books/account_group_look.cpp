/*
 * Builds the small widgets that the group list and the group detail share, so both get the same
 * cells, cards, chips and tappable rows. Each function returns a widget under the given parent,
 * and the caller adds it to a layout.
 */
#include "books/account_group_look.h"
#include "ui/kit/widgets.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/badge.h"
#include "ui/kit/control_look.h"
#include "ui/kit/box_look.h"
#include "ui/theme/tones.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace GroupLook {
// Ignores the width of its text, so the stretch factors of the row decide the column. With no tone
// the label keeps its default colour.
QLabel *cell(const QString &text, QWidget *parent, Kit::Tone tone)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setMinimumWidth(0);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    if (!tone.isNone())
        Kit::words(label, tone);
    return label;
}

QFrame *card(const QString &name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    Kit::asCard(frame, Kit::Panel::panel);
    return frame;
}

// cells must not be null: it receives the row's new layout, which the button owns.
QPushButton *rowButton(const QString &accessible, QWidget *parent, QHBoxLayout **cells)
{
    auto *row = new QPushButton(parent);
    row->setAccessibleName(accessible);
    row->setCursor(Qt::PointingHandCursor);
    setStyleProperty(row, "variant", QStringLiteral("bare"));
    Kit::asListRow(row);
    // The row is as wide as the list, whatever its cells would ask.
    row->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    // Qt reads a minimum of 0 as "not set", so 1 is the smallest explicit one.
    row->setMinimumWidth(1);
    *cells = new QHBoxLayout(row);
    (*cells)->setContentsMargins(16, 10, 16, 10);
    (*cells)->setSpacing(12);
    return row;
}

QLabel *chipLabel(const QString &text, Kit::Tone ink, Kit::Tone fill, QWidget *parent)
{
    // The third tone is derived from the ink, so callers choose just two.
    return new Kit::Badge(text, ink, fill, ink.faded(60), parent);
}
} // namespace GroupLook
