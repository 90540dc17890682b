#pragma once
#include "ui/kit/tone.h"

class QWidget;

namespace Kit {

// The shapes of an outlined frame, by what it is; each says its own corners. (QFrame has a Panel of its
// own: inside a frame's class, name this one Kit::Panel.)
enum class Panel {
    tile,    // a small box inside a card: a figure, a row of options, a search field
    panel,   // a group of rows, a note, a card in a list
    card,    // a card standing on its own
    large,   // a page's or a sheet's leading card
    pill,    // round ends: half its fixed height
    band,    // square corners: a strip across the page
    chip,    // as small as a chip's or a badge's: an icon's square, a short row inside a card
    tick,    // barely rounded: a thin bar, a small square mark
    round,   // a circle of a widget whose size is fixed (a dot, an avatar, a round button); else round ends
};

// Outlines a named frame in the divider's colour in its shape, on its fill; a role or a named hue gives a
// pale wash of its own light instead (a note, a warning, a tile told apart by its colour). The look is
// the frame's own: frames inside it keep theirs.
void outline(QWidget *frame, Panel shape, Fill fill = Fill::surface);
void outline(QWidget *frame, Panel shape, Role wash);
void outline(QWidget *frame, Panel shape, Hue::Name wash);

// A box filled without an edge, in its shape's corners (a page's or a strip's ground, a tile, an icon's
// square, a dot). The look is the widget's own: boxes inside it keep theirs.
void ground(QWidget *widget, Panel shape, Fill fill);
// In any tone (a status's, a mark seen through), its words in `words` when given.
void ground(QWidget *widget, Panel shape, Tone fill, Tone words = {});
void ground(QWidget *widget, Panel shape, Role role, Shade shade = Shade::fill);
void ground(QWidget *widget, Panel shape, Hue::Name hue, Shade shade = Shade::fill);
// No ground and no edge of its own: what lies under it shows through (a scroll area over the page).
void bare(QWidget *widget);

// The corners of a shape (px), for a part that draws its own frame.
int radiusOf(Panel shape, const QWidget *frame = nullptr);

} // namespace Kit
