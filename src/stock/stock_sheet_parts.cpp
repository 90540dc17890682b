#include "stock/stock_sheet_parts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/look.h"
#include <QAbstractButton>
#include <QLabel>
#include <QVBoxLayout>

void StockSheetParts::showFocusRing(QAbstractButton *button, const QColor &ring)
{
    // Kept as a sheet: a focus state added to a look written elsewhere (a kit button's), which a look
    // cannot extend. Named, so it outranks the button's own look.
    const QString type = QString::fromLatin1(button->metaObject()->className());
    const QString who = button->objectName().isEmpty() ? type : QStringLiteral("#") + button->objectName();
    button->setStyleSheet(button->styleSheet() + QStringLiteral(" %1:focus { border: 2px solid %2; }")
                                                     .arg(who, AppTheme::css(ring.isValid() ? ring : AppTheme::palette().accent)));
}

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
    Look::text(label, AppTheme::palette().inkBody);
    layout->addWidget(label, 0, Qt::AlignHCenter);
    button->setParent(column);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    return column;
}
