#pragma once
#include "ui/kit/role.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <optional>

class FlowLayout;

namespace Kit {

// A small rounded label in a role's colours: its words, its fill and a faint border.
class Badge : public QLabel
{
public:
    Badge(const QString &text, Role role, QWidget *parent = nullptr);
    // For the few badges in a tone no role names (a chart's hue, a card's accent, a role's bright
    // shade): its ink on a pale wash of it.
    Badge(const QString &text, Tone tint, QWidget *parent = nullptr);
    // In tones of its own: its words, its fill and its edge (white words on a report's hue).
    Badge(const QString &text, Tone ink, Tone fill, Tone edge, QWidget *parent = nullptr);
    void setRole(Role role);
    void setTint(Tone tint);

private:
    void setColors(const AppTheme::RoleColors &colors);
};

// A checkable pill: plain while unchosen, in its role's ink with a wash of it while chosen.
class Chip : public QPushButton
{
public:
    Chip(const QString &text, Role role = Role::accent, QWidget *parent = nullptr);
    // A chip in a hue its page names as its own (a report's filter): while chosen, filled in the hue
    // with white words.
    Chip(const QString &text, Hue::Name hue, QWidget *parent = nullptr);
    void setRole(Role role);
    // Drawn part of the way from plain (0) to chosen (1), for a choice that fades over.
    void showChosen(qreal share);
    // Wide enough for its chosen look (bold words, a thicker border), chosen or not, so choosing
    // a chip never cuts its label nor moves the chips after it.
    QSize sizeHint() const override;

private:
    Role m_role = Role::accent;
    std::optional<Hue::Name> m_hue;
};

// Chips in rows that wrap to the next line where the width ends.
class ChipRow : public QWidget
{
public:
    explicit ChipRow(QWidget *parent = nullptr, int spacing = 6);
    void addChip(QWidget *chip);
    FlowLayout *flow() const { return m_flow; }

private:
    FlowLayout *m_flow = nullptr;
};

} // namespace Kit
