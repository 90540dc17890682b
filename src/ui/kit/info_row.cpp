/*
 * Lays out a caption over its value, with an optional icon at the left. The three constructors
 * differ in who makes the labels and how they are styled; all end in build(), which creates the
 * layouts and keeps the pointers that setBeside() and setIconColor() use later.
 */
#include "ui/kit/info_row.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/private/look.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Kit {

InfoRow::InfoRow(const QString &label, const QString &value, QStringView icon, QWidget *parent, Role role)
    : QWidget(parent), m_value(new QLabel(value, this))
{
    m_value->setWordWrap(true);
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::BodyLarge);
    font.setWeight(QFont::Medium);
    m_value->setFont(font);
    build(roleLabel(label, TextRole::Muted, this), m_value, icon, role);
}

// The caller's label keeps its own font, wrapping and selection; only the caption is made here.
InfoRow::InfoRow(const QString &label, QLabel *value, QStringView icon, QWidget *parent, Role role)
    : QWidget(parent), m_value(value)
{
    build(roleLabel(label, TextRole::Muted, this), m_value, icon, role);
}

// m_value stays null here, so valueLabel() returns null even when the value is a QLabel.
InfoRow::InfoRow(QWidget *caption, QWidget *value, QStringView icon, QWidget *parent, Role role) : QWidget(parent)
{
    Look::text(caption, Ink::muted());
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::BodyLarge);
    font.setWeight(QFont::Medium);
    value->setFont(font);
    build(caption, value, icon, role);
}

void InfoRow::build(QWidget *caption, QWidget *value, QStringView icon, Role role)
{
    // From here on the row owns both widgets, including those the caller made.
    caption->setParent(this);
    value->setParent(this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(12);
    if (!icon.isEmpty()) {
        // Kept because setIconColor() has to draw the icon again from its path.
        m_iconPath = icon.toString();
        m_icon = iconLabel(icon, 22, AppTheme::roleColors(role).ink, this);
        layout->addWidget(m_icon);
    }
    m_caption = caption;
    m_valueWidget = value;
    m_texts = new QVBoxLayout;
    m_texts->setSpacing(0);
    m_texts->addWidget(caption);
    m_texts->addWidget(value);
    layout->addLayout(m_texts, 1);
}

QLabel *InfoRow::captionLabel() const { return qobject_cast<QLabel *>(m_caption); }

void InfoRow::setBeside(Qt::Alignment valueAlignment)
{
    // This only takes the widgets out of the vertical layout; they stay children of the row.
    m_texts->removeWidget(m_caption);
    m_texts->removeWidget(m_valueWidget);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(m_caption, 0, Qt::AlignTop);
    // With no alignment the value fills the remaining width; with one it keeps its own size within
    // it.
    row->addWidget(m_valueWidget, 1, valueAlignment);
    m_texts->addLayout(row);
}

// Does nothing on a row built without an icon.
void InfoRow::setIconColor(const QColor &hue)
{
    if (m_icon)
        m_icon->setPixmap(svgIconPixmap(m_iconPath, m_icon->width(), hue, devicePixelRatioF()));
}

} // namespace Kit
