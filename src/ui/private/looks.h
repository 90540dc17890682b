#pragma once
#include "ui/theme/app_theme.h"
#include "ui/theme/tones.h"

class QWidget;

// Looks by name for the plain boxes no kit part names yet: each is drawn here once, from the tones. A box
// named by its shape and fill is the kit's (Kit::ground, Kit::asCard, Kit::bare); these stay for a colour a
// page computes (a status's, a chart's).
// The parts named by kind (a button, a chip, a card, a field, a badge) are the kit's (ui/kit/control_look.h,
// box_look.h, badge_look.h), drawn from ui/private/named_looks.h; Look::box with its raw fields is for ui/
// and the few parts no name fits.
namespace Look {

// A plain box in a colour (a tile, an icon's square, a dot), its words in `ink` when given;
// Corner::huge and over draw a circle of a widget whose size is fixed.
void panel(QWidget *widget, const QColor &fill, Corner::Size corner = Corner::medium, const QColor &ink = {});
// An outlined box on a ground (a group of rows, a frame around a picture).
void outlined(QWidget *widget, Corner::Size corner = Corner::medium, const QColor &ground = Ground::surface());
// A box filled from one colour to another (a status's banner, a line that fades), across and down
// unless `run` says one way.
void gradient(QWidget *widget, const QColor &from, const QColor &to, Corner::Size corner = Corner::square,
              Qt::Orientations run = Qt::Horizontal | Qt::Vertical);

// The coloured head of a dialog: a gradient from `from` to `to`, rounded on top.
void gradientHead(QWidget *widget, const QColor &from, const QColor &to);
// A round mark of a fixed size with a number or a small icon in it (a step, a line's number).
void numberDot(QWidget *label, const QColor &fill, const QColor &ink);

// A mark (initials, an icon) on a pale wash of a hue, its words in the hue: round on a widget whose
// size is fixed, or with the given corners (an icon's tinted square).
void mark(QWidget *label, const QColor &hue, Corner::Size corner = Corner::huge);

} // namespace Look
