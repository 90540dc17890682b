/*
 * Builds two kinds of heading row. BarHeading keeps its row layout so that buttons can be added
 * later at the right end, in its role's colour; badgedHeading is built in one go and returns a
 * plain widget.
 */
#include "ui/kit/headings.h"
#include "ui/private/named_looks.h"
#include "ui/kit/badge.h"
#include "ui/kit/widgets.h"
#include "ui/private/kit_paint.h"
#include "ui/theme/icons.h"
#include "ui/private/looks.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include "ui/private/tones_of.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace Kit {

BarHeading::BarHeading(const QString &title, Role role, QWidget *parent) : QWidget(parent), m_role(role)
{
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(4, 0, 0, 0);
    m_row->setSpacing(8);
    auto *bar = new QFrame(this);
    bar->setFixedSize(4, 14);
    Look::panel(bar, Tones::of(role).ink, Corner::tiny);
    m_row->addWidget(bar);
    // The capitals are in the label's text itself, so titleLabel()->text() gives them back, not
    // the title as passed.
    m_title = new QLabel(title.toUpper(), this);
    m_title->setObjectName(QStringLiteral("barHeadingTitle"));
    m_title->setTextFormat(Qt::PlainText);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelMedium);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    m_title->setFont(font);
    setLabelColor(m_title, Ink::muted());
    m_row->addWidget(m_title);
    // Whatever is added to the row after this stretch is pushed to the right edge.
    m_row->addStretch(1);
}

QPushButton *BarHeading::addButton(const QString &text, const QString &objectName)
{
    auto *add = new QPushButton(text, this);
    add->setObjectName(objectName);
    add->setCursor(Qt::PointingHandCursor);
    add->setIcon(QIcon(svgIconPixmap(Icons::add, 16, Tones::of(m_role).ink, 2.0)));
    Look::button(add, Look::Button::secondary, m_role);
    // Lands after the constructor's stretch, so several buttons stand at the right in the order of
    // the calls.
    m_row->addWidget(add);
    return add;
}

QWidget *badgedHeading(const QString &title, const QString &badgeText, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 8, 0, 0);
    auto *words = new QLabel(title, box);
    words->setObjectName(QStringLiteral("headingTitle"));
    QFont bold = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
    bold.setBold(true);
    words->setFont(bold);
    row->addWidget(words);
    auto *badge = new Badge(badgeText, Role::neutral, box);
    badge->setObjectName(QStringLiteral("headingBadge"));
    row->addWidget(badge);
    // Keeps the badge close to the title; the spare width goes to the right of both.
    row->addStretch();
    return box;
}

} // namespace Kit
