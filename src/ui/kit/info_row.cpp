#include "ui/kit/info_row.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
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
    build(label, icon, role);
}

InfoRow::InfoRow(const QString &label, QLabel *value, QStringView icon, QWidget *parent, Role role)
    : QWidget(parent), m_value(value)
{
    m_value->setParent(this);
    build(label, icon, role);
}

void InfoRow::build(const QString &label, QStringView icon, Role role)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(12);
    if (!icon.isEmpty())
        layout->addWidget(iconLabel(icon, 22, AppTheme::roleColors(role).ink, this));
    m_texts = new QVBoxLayout;
    m_texts->setSpacing(0);
    m_caption = roleLabel(label, TextRole::Muted, this);
    m_texts->addWidget(m_caption);
    m_texts->addWidget(m_value);
    layout->addLayout(m_texts, 1);
}

void InfoRow::setBeside(Qt::Alignment valueAlignment)
{
    m_texts->removeWidget(m_caption);
    m_texts->removeWidget(m_value);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(m_caption, 0, Qt::AlignTop);
    row->addWidget(m_value, 1, valueAlignment);
    m_texts->addLayout(row);
}

} // namespace Kit
