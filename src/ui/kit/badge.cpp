/*
 * Styles small labels and checkable pills, and lays pills out in rows that wrap. Both setRole()
 * and setTint() of a badge end in setColors(), which replaces the whole style sheet, so the last
 * call wins. A chip remembers a role and perhaps a hue, and showChosen() prefers the hue while one
 * is set.
 */
#include "ui/kit/badge.h"
#include "ui/private/named_looks.h"
#include "ui/private/looks.h"
#include "ui/kit/flow_layout.h"
#include "ui/theme/tones.h"
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionButton>

namespace Kit {

namespace {
// A tone's badge colours: its ink on a pale wash of it.
AppTheme::RoleColors tinted(Tone tint)
{
    const QColor hue = tint.color();
    const QColor wash = AppTheme::withAlpha(hue, 28);
    return {hue, wash, wash};
}
} // namespace

// The empty tone makes the delegated constructor skip its tint, leaving the colours to setRole().
Badge::Badge(const QString &text, Role role, QWidget *parent) : Badge(text, Tone(), parent) { setRole(role); }

Badge::Badge(const QString &text, Tone tint, QWidget *parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    font.setBold(true);
    setFont(font);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (!tint.isNone())
        setTint(tint);
}

Badge::Badge(const QString &text, Tone ink, Tone fill, Tone edge, QWidget *parent) : Badge(text, Tone(), parent)
{
    setColors({ink.color(), fill.color(), edge.color()});
}

void Badge::setTint(Tone tint) { setColors(tinted(tint)); }

void Badge::setRole(Role role) { setColors(AppTheme::roleColors(role)); }

void Badge::setColors(const AppTheme::RoleColors &colors)
{
    // A border equal to the ink would be as strong as the words, so it is thinned to an alpha of
    // 60; any other border is kept as given.
    const QColor border = colors.border == colors.ink ? AppTheme::withAlpha(colors.ink, 60) : colors.border;
    setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 8px;"
                                 " padding: 3px 8px; }")
                      .arg(AppTheme::css(colors.ink), AppTheme::css(colors.fill), AppTheme::css(border)));
}

Chip::Chip(const QString &text, Role role, QWidget *parent) : QPushButton(text, parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setRole(role);
}

Chip::Chip(const QString &text, Hue::Name hue, QWidget *parent) : Chip(text, Role::accent, parent)
{
    // Has to follow the delegated constructor, whose setRole() clears m_hue.
    m_hue = hue;
    Look::chip(this, hue);
}

void Chip::setRole(Role role)
{
    m_role = role;
    m_hue.reset();
    Look::chip(this, role, false);
}

void Chip::showChosen(qreal share)
{
    if (m_hue)
        Look::chipBetween(this, *m_hue, share);
    else
        Look::chipBetween(this, m_role, share);
}

QSize Chip::sizeHint() const
{
    // The style's font and padding must be applied before anything is measured.
    ensurePolished();
    QStyleOptionButton option;
    initStyleOption(&option);
    option.state |= QStyle::State_On;
    QFont bold = font();
    bold.setWeight(QFont::Bold);
    QSize words = QFontMetrics(bold).size(Qt::TextShowMnemonic, text());
    if (!icon().isNull()) {
        // Icon and words stand side by side with a gap of 4: a 16 pixel icon and 40 pixel words
        // need 60.
        words.rwidth() += iconSize().width() + 4;
        words.setHeight(qMax(words.height(), iconSize().height()));
    }
    const QSize chosen = style()->sizeFromContents(QStyle::CT_PushButton, &option, words, this);
    // The larger of the plain and the chosen size in each direction, so neither look is cut.
    return QPushButton::sizeHint().expandedTo(chosen);
}

ChipRow::ChipRow(QWidget *parent, int spacing) : QWidget(parent), m_flow(new FlowLayout(this, spacing)) {}

void ChipRow::addChip(QWidget *chip) { m_flow->addWidget(chip); }

} // namespace Kit
