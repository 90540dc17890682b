/*
 * Stacks a bold caption over a given button in a new column widget, both centred.
 */
#include "stock/stock_sheet_parts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/tones.h"
#include "ui/kit/tone.h"
#include <QLabel>
#include <QVBoxLayout>

QWidget *StockSheetParts::captioned(const QString &caption, QWidget *button, QWidget *parent)
{
    auto *column = new QWidget(parent);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *label = new QLabel(caption, column);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    font.setBold(true);
    label->setFont(font);
    Kit::words(label, Kit::Words::body);
    layout->addWidget(label, 0, Qt::AlignHCenter);
    // The column becomes the button's parent and deletes it with itself; the caller must not
    // delete it separately after that.
    button->setParent(column);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    return column;
}
