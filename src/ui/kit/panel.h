#pragma once
#include "ui/kit/role.h"
#include "ui/theme/tones.h"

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
    round,   // a circle of a widget whose size is fixed (a dot, an avatar, a round button); else round ends
};

// What an outlined frame stands on, where no role or hue tints it.
enum class Fill {
    clear,   // nothing of its own: the ground under it shows
    surface, // white, as the cards
    page,    // the page's pale ground (a chosen or opened card)
    quiet,   // the quiet grey of field boxes and segments
    hover,   // the grey under the pointer: a track, a section switched off
    scrim,   // the shade over a page under a sheet or a picture
    veil,    // white over what lies under it, which still shows a little (a hint on a map, a form while it waits)
};

// How strongly a role or a hue fills a box of its own.
enum class Shade {
    fill,    // its pale fill
    wash,    // its stronger wash
    ink,     // its ink: the box is the mark itself (a dot, a bar, a letter on white)
    dark,    // its darker ink (a mark that warns, white on it)
    light,   // its status light (a dot that says whether it is live)
    marked,  // its pale fill, the words on it in its ink (a letter's square)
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
void ground(QWidget *widget, Panel shape, Role role, Shade shade = Shade::fill);
void ground(QWidget *widget, Panel shape, Hue::Name hue, Shade shade = Shade::fill);
// No ground and no edge of its own: what lies under it shows through (a scroll area over the page).
void bare(QWidget *widget);

// The corners of a shape (px), for a part that draws its own frame.
int radiusOf(Panel shape, const QWidget *frame = nullptr);

} // namespace Kit
