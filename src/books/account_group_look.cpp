#include "books/account_group_look.h"
#include "ui/kit/widgets.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/look.h"
#include "ui/theme/tones.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace GroupLook {
QLabel *cell(const QString &text, QWidget *parent, const QColor &colour)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setMinimumWidth(0);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    if (colour.isValid())
        setLabelColor(label, colour);
    return label;
}

QFrame *card(const QString &name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    setOutlinedPanel(frame, 12, Ground::surface());
    return frame;
}

QPushButton *rowButton(const QString &accessible, QWidget *parent, QHBoxLayout **cells)
{
    auto *row = new QPushButton(parent);
    row->setAccessibleName(accessible);
    row->setCursor(Qt::PointingHandCursor);
    setStyleProperty(row, "variant", QStringLiteral("bare"));
    // A square row: its fill under the pointer and with the keyboard reaches the list's edges.
    Look::box(row, {.padding = QStringLiteral("0"), .hoverFill = Ground::hover(), .textLeft = true,
                    .focusFill = Tones::accent().fill, .square = true});
    // The row is as wide as the list, whatever its cells would ask.
    row->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    row->setMinimumWidth(1);
    *cells = new QHBoxLayout(row);
    (*cells)->setContentsMargins(16, 10, 16, 10);
    (*cells)->setSpacing(12);
    return row;
}

QLabel *chipLabel(const QString &text, const QColor &colour, const QColor &fill, QWidget *parent)
{
    auto *chip = new QLabel(text, parent);
    chip->setTextFormat(Qt::PlainText);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    font.setBold(true);
    chip->setFont(font);
    setLabelColor(chip, colour, fill);
    return chip;
}
} // namespace GroupLook
