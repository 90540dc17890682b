#pragma once
#include "ui/kit/panel.h"
#include "ui/kit/role.h"
#include "ui/theme/tones.h"

class QAbstractButton;
class QWidget;

// Buttons, pills, rows and fields of an area's own drawn as every one of their kind: the area names the
// kind and a role or a hue, and the kit draws it.
namespace Kit {

enum class ButtonKind {
    primary,     // filled in the role's ink
    secondary,   // outlined in the role's ink, on the surface
    text,        // words alone in the role's ink, a wash under the pointer
    icon,        // a square icon on the surface with a faint edge
};
// A push button in the role's ink, or in a hue its page names as its own (a report's Retry in the
// report's colour).
void asButton(QAbstractButton *button, ButtonKind kind, Role role = Role::accent);
void asButton(QAbstractButton *button, ButtonKind kind, Hue::Name hue);

// A pill (Kit::Chip is the part): plain while unchosen; in the role's ink on its wash while chosen
// (checked, or `chosen` for a pill that is no check box). In a hue: filled in it with white words.
void asChip(QAbstractButton *chip, Role role = Role::accent, bool chosen = false);
void asChip(QAbstractButton *chip, Hue::Name hue, bool chosen = false);

// A row in a list of choices: words at the left, the quiet ground under the pointer and the keyboard,
// the accent and bold words while chosen.
void asListRow(QAbstractButton *row, bool chosen = false);
// A row whose words warn in the role's ink (a row that signs out or leaves the store).
void asListRow(QAbstractButton *row, Role ink);

// A control drawn as a form field (a picker shown as a button, a search box), as the theme draws its
// line edits; greyed while its value is fixed.
void asField(QWidget *widget, bool fixed = false);
// A field whose value a choice settles: while `fixed`, in the role's pale fill inside its faint edge.
void asField(QWidget *widget, bool fixed, Role tint);
// A field inside a form that saves: boxed as the form's own text fields, so a picker beside them is one
// of them.
void asFormField(QWidget *widget);

// A dashed zone a file is dropped on or chosen through, tinted in the accent once it holds one.
void asDropZone(QWidget *zone, bool holding);

// A card pressed as a whole (a tile, a card of a list that opens something), in its shape's corners: a
// quiet ground under the pointer, the accent's ring under the keyboard; `chosen` rings it in the accent
// on the accent's fill, or in the hue its page names as the card's own.
void asCardButton(QAbstractButton *button, bool chosen = false, Panel shape = Panel::panel);
void asCardButton(QAbstractButton *button, bool chosen, Panel shape, Hue::Name hue);

// A ring in the role's ink while the widget has the keyboard, added to the look it has (a card, a round
// button); white on a button standing on a coloured or dark ground.
void focusRing(QWidget *widget, Role role);
// A flat tab of a strip ruled under the current one in the accent, its words bold and in the accent
// while current, muted otherwise; the theme's hover fill stays.
void asRuledTab(QAbstractButton *tab, bool current);
void focusRingOnColour(QWidget *widget);

} // namespace Kit
