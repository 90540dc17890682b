#pragma once
#include "ui/theme/app_theme.h"
#include "ui/theme/tones.h"

class QAbstractButton;
class QWidget;

// Looks by name: each kind of part is drawn here once, from the tones, so a chip or a card looks the
// same on every screen. Areas ask for these; Look::box with its raw fields is for ui/ and the few
// parts no name fits.
namespace Look {

using Role = AppTheme::Role;

// A control drawn as a form field (a picker shown as a button, a framed box): the field's frame and
// corners, its words at the left, the accent ring while it has the keyboard.
void field(QWidget *widget);
// A row in a list of choices: words at the left, the quiet ground under the pointer and the keyboard,
// the accent and bold words while chosen.
void listRow(QAbstractButton *row, bool chosen = false);
// A pill: plain while unchosen; in the role's ink on its wash while chosen (checked, or `chosen` for a
// pill that is no check box).
void chip(QAbstractButton *chip, Role role = Role::accent, bool chosen = false);

enum class Button {
    primary,     // filled in the role's ink
    secondary,   // outlined in the role's ink, on the surface
    text,        // words alone in the role's ink, a wash under the pointer
    icon,        // a square icon on the surface with a faint edge
};
void button(QAbstractButton *button, Button kind, Role role = Role::accent);

// A white card with a thin edge and large corners; `corner` for the smaller cards of a dense list.
void card(QWidget *widget, Corner::Size corner = Corner::large);
// A card that heads a section of a form or a page: the quiet ground, medium corners.
void sectionCard(QWidget *widget);
// A small label in a tone: its ink on its fill, a faint edge.
void badge(QWidget *label, Role tone);
// A sheet or dialog's face: the surface (or `ground`), rounded on top; also a card's tinted head.
void sheet(QWidget *widget, const QColor &ground = Ground::surface());
// A bar across the top of a page or a sheet: the surface with a divider under it.
void headerBar(QWidget *widget);
// A box of one figure in a tone: its fill and edge.
void statBox(QWidget *widget, Role tone = Role::neutral);
// A plain box in a colour (a tile, an icon's square, a dot); Corner::huge and over draw a circle of a
// widget whose size is fixed.
void panel(QWidget *widget, const QColor &fill, Corner::Size corner = Corner::medium);
// An outlined box on a ground (a group of rows, a frame around a picture).
void outlined(QWidget *widget, Corner::Size corner = Corner::medium, const QColor &ground = Ground::surface());
// No look of its own: what lies behind shows through (a scroll area over the page, a field inside a
// framed box).
void bare(QWidget *widget);

} // namespace Look
