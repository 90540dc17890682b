/*
 * Builds the heading for an order banner: the title label the caller passes in, stacked over a
 * small bold tag, in a layout that the caller then places in its own.
 */
#include "orders/order_widgets.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/svg_icon.h"
#include "ui/translated_text.h"
#include "ui/theme/look.h"
#include "ui/theme/tones.h"
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

QToolButton *OrderWidgets::iconButton(QStringView icon, const QColor &color, const QString &name, const QString &objectName,
                                      QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setIcon(QIcon(svgIconPixmap(icon, 22, color, 2.0)));
    button->setIconSize(QSize(22, 22));
    button->setFixedSize(42, 42);
    button->setCursor(Qt::PointingHandCursor);
    Look::box(button, {.fill = Ground::surface(), .radius = 12, .border = AppTheme::withAlpha(color, 60)});
    return button;
}

QVBoxLayout *OrderWidgets::titleBlock(QLabel *title, const QString &tag, QWidget *parent)
{
    auto *block = new QVBoxLayout;
    block->setSpacing(2);
    title->setFont(AppTheme::textStyle(AppTheme::TextStyle::TitleLarge));
    // With Ignored the layout takes no notice of the title's own width hint, so a long store name
    // is cut short instead of forcing the banner wider. A caller that wants part of the title kept
    // in a narrow window sets a minimum width on the label, as the list screen does with 80.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    block->addWidget(title);
    auto *small = new TranslatedText(tag, parent);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    font.setWeight(QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    small->setFont(font);
    block->addWidget(small);
    return block;
}
