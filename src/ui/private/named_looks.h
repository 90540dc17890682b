#pragma once
#include "ui/theme/app_theme.h"
#include "ui/theme/tones.h"

class QAbstractButton;
class QWidget;
struct ToneColors;

// The kit's parts are drawn from these, each kind once, from the tones; only ui/ sees this folder
// (cmake/layers.cmake), so an area asks a kit part for its look by kind (ui/kit/control_look.h,
// ui/kit/box_look.h, ui/kit/badge_look.h) and never gives it a corner or a colour.
namespace Look {

using Role = AppTheme::Role;

// A control drawn as a form field (a picker shown as a button, a framed box), as the theme draws its
// line edits: the field's ground, frame and corners, its words at the left, the accent ring while it has
// the keyboard; greyed while its value is fixed, or in a tint's pale fill inside its edge.
void field(QWidget *widget, bool fixed = false, const ToneColors *tint = nullptr);
// A field inside a form (a sheet that saves): drawn as the form's own text fields are boxed, white
// with a divider's edge and 12 px corners, so a picker or a plain field beside them is one of them.
void formField(QWidget *widget);
// A row in a list of choices: words at the left, the quiet ground under the pointer and the keyboard,
// the accent and bold words while chosen.
void listRow(QAbstractButton *row, bool chosen = false);
// A pill: plain while unchosen; in the role's ink on its wash while chosen (checked, or `chosen` for a
// pill that is no check box).
void chip(QAbstractButton *chip, Role role = Role::accent, bool chosen = false);
// A pill in a hue a page names as its own (a report's filter): plain while unchosen; filled in the hue
// with white words while chosen.
void chip(QAbstractButton *chip, Hue::Name hue, bool chosen = false);

enum class Button {
    primary,     // filled in the role's ink
    secondary,   // outlined in the role's ink, on the surface
    text,        // words alone in the role's ink, a wash under the pointer
    icon,        // a square icon on the surface with a faint edge
};
void button(QAbstractButton *button, Button kind, Role role = Role::accent);
// The same in a hue a page names as its own (a report's Retry in the report's colour).
void button(QAbstractButton *button, Button kind, Hue::Name hue);

// A white card with a thin edge and large corners; smaller ones for the cards of a dense list.
void card(QWidget *widget, int radius = Corner::large);
// A card that heads a section of a form or a page: the quiet ground, medium corners.
void sectionCard(QWidget *widget);
// A small label in a tone: its ink on its fill, a faint edge.
void badge(QWidget *label, Role tone);
void badge(QWidget *label, Hue::Name hue);
// A sheet or dialog's face: rounded on top, on the surface unless it lies on the page's ground.
void sheet(QWidget *widget, const QColor &ground = Ground::surface());
// A bar across the top of a page or a sheet: its ground with a divider under it.
void headerBar(QWidget *widget, const QColor &ground = Ground::surface());
// A box of one figure in a tone: its fill and edge.
void statBox(QWidget *widget, Role tone = Role::neutral);
// A box tinted in a hue a page names as its own (a report's closing total).
void statBox(QWidget *widget, Hue::Name hue);
// A row of a list whose words warn in the role's ink (a row that signs out or leaves the store).
void toneRow(QAbstractButton *row, Role role);

// A dashed zone a file is dropped on or chosen through, tinted in the accent once it holds one; the
// ring drawn solid while it has the keyboard.
void dropZone(QWidget *zone, bool holding);

// A card that is pressed as a whole (a tile, a card of a list that opens something): the card's look
// on a button whose parts are laid out inside it, a quiet ground under the pointer and the accent ring
// under the keyboard; `chosen` rings it in the accent on the accent's fill, or in its own `hue`.
void cardButton(QAbstractButton *button, bool chosen = false, int radius = Corner::medium, const QColor &hue = QColor());

// A note in a tone that stands in a form or a page (a warning, a refusal, what is still unknown): its
// deep ink on its fill, a faint edge, room around the words.
void note(QWidget *label, Role tone);

// A chip part of the way from plain (0) to chosen (1), for a chip whose choosing fades over; at either
// end it is drawn as Look::chip draws it.
void chipBetween(QAbstractButton *chip, Role role, qreal chosen);
void chipBetween(QAbstractButton *chip, Hue::Name hue, qreal chosen);

// No ground of its own: what lies under it shows through (a scroll area over the page); Kit::bare.
void plain(QWidget *widget);

// A ring while the widget has the keyboard, added to the look it has (a kit part's, which says none).
void focusRing(QWidget *widget, const QColor &ring, int width = 2);

} // namespace Look
