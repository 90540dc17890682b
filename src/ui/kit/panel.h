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
};

// What an outlined frame stands on, where no role or hue tints it.
enum class Fill {
    clear,   // nothing of its own: the ground under it shows
    surface, // white, as the cards
    page,    // the page's pale ground (a chosen or opened card)
    quiet,   // the quiet grey of field boxes and segments
};

// Outlines a named frame in the divider's colour in its shape, on its fill; a role or a named hue gives a
// pale wash of its own light instead (a note, a warning, a tile told apart by its colour). The look is
// the frame's own: frames inside it keep theirs.
void outline(QWidget *frame, Panel shape, Fill fill = Fill::surface);
void outline(QWidget *frame, Panel shape, Role wash);
void outline(QWidget *frame, Panel shape, Hue::Name wash);

// The corners of a shape (px), for a part that draws its own frame.
int radiusOf(Panel shape, const QWidget *frame = nullptr);

} // namespace Kit
