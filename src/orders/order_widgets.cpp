#include "orders/order_widgets.h"
#include "ui/theme/app_theme.h"
#include "ui/translated_text.h"
#include <QLabel>
#include <QVBoxLayout>

QVBoxLayout *OrderWidgets::titleBlock(QLabel *title, const QString &tag, QWidget *parent)
{
    auto *block = new QVBoxLayout;
    block->setSpacing(2);
    title->setFont(AppTheme::textStyle(AppTheme::TextStyle::TitleLarge));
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
