/*
 * Draws the rounded card frame and the titled card built on it. Card takes its fill, border and
 * corners from a style sheet, and paints the optional colour bar itself, on top of what QFrame
 * drew. SectionCard fills body() with a head row: an optional icon or dot, then a column holding
 * the title row and any subtitle. Its setAccent calls both end in accentBy, which sets the bar and
 * colours the icon or dot.
 */
#include "ui/kit/card.h"
#include "ui/private/look.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include "ui/private/tones_of.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace Kit {

Card::Card(const QString &objectName, QWidget *parent, Kit::Panel shape) : Card(objectName, parent, radiusOf(shape)) {}

Card::Card(const QString &objectName, QWidget *parent, int radius) : QFrame(parent), m_radius(radius)
{
    // The name is written into the style selector below at construction, so renaming the card
    // later would leave its rule matching nothing.
    setObjectName(objectName);
    setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: %4px; }")
                      .arg(objectName, AppTheme::css(Ground::surface()), AppTheme::css(Edge::line()))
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
    // An invalid colour, the state before setTopBar is called, means no bar.
    if (!m_topBar.isValid())
        return;
    constexpr int kBar = 3;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Half a pixel in from the frame, the centre of a 1-pixel pen falls on whole pixels.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    p.setClipPath(shape);
    p.fillRect(QRect(0, 0, width(), kBar), m_topBar);
    // The card's edge stays drawn over the bar.
    p.setClipRect(QRect(0, 0, width(), kBar));
    // setClipRect replaced the rounded clip, which would have cut the outer half of this line
    // away.
    p.setPen(QPen(Edge::line(), 1));
    p.drawPath(shape);
}

SectionCard::SectionCard(const QString &title, const QString &objectName, QWidget *parent, QStringView icon,
                         Role role)
    : Card(objectName, parent), m_iconPath(icon.toString())
{
    m_head = new QHBoxLayout;
    m_head->setSpacing(8);
    if (!icon.isEmpty()) {
        m_icon = iconLabel(icon, 20, AppTheme::roleColors(role).ink, this);
        m_head->addWidget(m_icon);
    }
    m_title = new QLabel(title, this);
    m_title->setObjectName(objectName + QStringLiteral("Title"));
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
    font.setWeight(QFont::Bold);
    m_title->setFont(font);
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::css(Ink::title())));
    m_titleRow = new QHBoxLayout;
    m_titleRow->setSpacing(8);
    m_titleRow->addWidget(m_title);
    m_titleRow->addStretch(1);
    // Title row and subtitle share this column, so a subtitle starts under the title and not under
    // the icon.
    m_texts = new QVBoxLayout;
    m_texts->setSpacing(2);
    m_texts->addLayout(m_titleRow);
    m_head->addLayout(m_texts, 1);
    body()->addLayout(m_head);
}

QLabel *SectionCard::setSubtitle(const QString &text)
{
    auto *subtitle = new QLabel(text, this);
    subtitle->setObjectName(objectName() + QStringLiteral("Subtitle"));
    subtitle->setWordWrap(true);
    subtitle->setFont(AppTheme::textStyle(AppTheme::TextStyle::BodySmall));
    Look::text(subtitle, Ink::muted());
    m_texts->addWidget(subtitle);
    return subtitle;
}

void SectionCard::setEmblem(const QColor &hue)
{
    // Without an icon there is nothing to enlarge.
    if (!m_icon)
        return;
    m_head->setSpacing(12);
    m_icon->setFixedSize(40, 40);
    m_icon->setAlignment(Qt::AlignCenter);
    m_icon->setPixmap(svgIconPixmap(m_iconPath, 22, hue, devicePixelRatioF()));
    Look::box(m_icon, {.fill = AppTheme::withAlpha(hue, 28), .radius = 10});
    // Keeps the icon level with the title when a wrapped subtitle makes the head taller.
    m_head->setAlignment(m_icon, Qt::AlignTop);
}

void SectionCard::setAccent(Role role) { accentBy(Tones::of(role).bright); }

void SectionCard::setAccent(Hue::Name hue) { accentBy(Hue::of(hue)); }

void SectionCard::accentBy(const QColor &color)
{
    setTopBar(color);
    if (m_icon) {
        m_icon->setPixmap(svgIconPixmap(m_iconPath, 20, color, devicePixelRatioF()));
        return;
    }
    // The dot is made once; later calls just recolour it. A radius of 4 on 8 by 8 pixels makes it
    // round.
    if (!m_dot) {
        m_dot = new QFrame(this);
        m_dot->setObjectName(objectName() + QStringLiteral("Dot"));
        m_dot->setFixedSize(8, 8);
        m_head->insertWidget(0, m_dot);
    }
    Look::box(m_dot, {.fill = color, .radius = 4});
}

} // namespace Kit
