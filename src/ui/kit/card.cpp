#include "ui/kit/card.h"
#include "ui/theme/svg_icon.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Kit {

Card::Card(const QString &objectName, QWidget *parent, int radius) : QFrame(parent)
{
    const AppTheme::Palette &p = AppTheme::palette();
    setObjectName(objectName);
    setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: %4px; }")
                      .arg(objectName, AppTheme::css(p.surface), AppTheme::css(p.line))
                      .arg(radius));
    m_body = new QVBoxLayout(this);
    m_body->setContentsMargins(18, 16, 18, 16);
    m_body->setSpacing(10);
}

SectionCard::SectionCard(const QString &title, const QString &objectName, QWidget *parent, QStringView icon,
                         Role role)
    : Card(objectName, parent)
{
    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    if (!icon.isEmpty())
        head->addWidget(iconLabel(icon, 20, AppTheme::roleColors(role).ink, this));
    m_title = new QLabel(title, this);
    m_title->setObjectName(objectName + QStringLiteral("Title"));
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
    font.setWeight(QFont::Bold);
    m_title->setFont(font);
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::css(AppTheme::palette().inkSlate)));
    head->addWidget(m_title, 1);
    body()->addLayout(head);
}

} // namespace Kit
