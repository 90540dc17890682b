#include "ui/kit/card.h"
#include "ui/theme/svg_icon.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace Kit {

Card::Card(const QString &objectName, QWidget *parent, int radius) : QFrame(parent), m_radius(radius)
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

void Card::setTopBar(const QColor &color)
{
    m_topBar = color;
    update();
}

void Card::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (!m_topBar.isValid())
        return;
    constexpr int kBar = 3;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    p.setClipPath(shape);
    p.fillRect(QRect(0, 0, width(), kBar), m_topBar);
    // The card's edge stays drawn over the bar.
    p.setClipRect(QRect(0, 0, width(), kBar));
    p.setPen(QPen(AppTheme::palette().line, 1));
    p.drawPath(shape);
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
