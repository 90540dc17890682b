/*
 * Builds a framed caption over a value, styled through a style sheet keyed to the box's object
 * name. The constructor lays out the labels and leaves the value empty until setValue(); setTint()
 * swaps the whole style sheet, taking the border width from the stored hero flag. A box renamed
 * after either of them no longer matches its rule and loses its ground and border.
 */
#include "ui/kit/stat_box.h"
#include "ui/private/kit_paint.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Kit {

StatBox::StatBox(const QString &label, QStringView icon, const QColor &color, bool hero, const QString &objectName,
                 QWidget *parent)
    : QFrame(parent), m_hero(hero)
{
    setObjectName(objectName);
    QColor border = hero ? color : Edge::divider();
    // The selector names this box, so the ground and border don't spread to the labels inside it.
    setStyleSheet(QStringLiteral("#%1 { background: %2; border: %3px solid %4; border-radius: 12px; }")
                      .arg(objectName, Ground::surface().name())
                      .arg(hero ? 2 : 1)
                      .arg(border.name()));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, hero ? 14 : 10, 14, hero ? 14 : 10);
    layout->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    if (!icon.isEmpty())
        top->addWidget(iconLabel(icon, 18, color, this));
    auto *caption = new QLabel(label.toUpper(), this);
    QFont captionFont = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    captionFont.setWeight(QFont::Bold);
    caption->setFont(captionFont);
    setTextRole(caption, TextRole::Muted);
    top->addWidget(caption, 1);
    layout->addLayout(top);
    m_value = new QLabel(this);
    m_value->setObjectName(objectName + QStringLiteral("Value"));
    QFont valueFont = AppTheme::textStyle(hero ? AppTheme::TextStyle::HeadlineSmall : AppTheme::TextStyle::TitleLarge);
    valueFont.setWeight(QFont::Bold);
    m_value->setFont(valueFont);
    layout->addWidget(m_value);
    // The label as given, not the capitals drawn in the caption.
    setAccessibleName(label);
}

void StatBox::setTint(const QColor &hue)
{
    QColor ground = hue;
    ground.setAlpha(20);
    QColor ring = hue;
    ring.setAlpha(90);
    // A new style sheet replaces the old one whole, so the width and radius are repeated here.
    // QColor::name() would drop the alpha of 20 and 90 out of 255.
    setStyleSheet(QStringLiteral("#%1 { background: %2; border: %3px solid %4; border-radius: 12px; }")
                      .arg(objectName(), AppTheme::css(ground))
                      .arg(m_hero ? 2 : 1)
                      .arg(AppTheme::css(ring)));
    setLabelColor(m_value, hue);
}

void StatBox::setValue(const QString &value)
{
    m_value->setText(value);
    m_value->setAccessibleName(value);
}

} // namespace Kit
