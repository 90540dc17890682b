/*
 * Turns a shape and a colour choice into the look of a widget. The outline and ground overloads
 * each resolve their colour, take the corners from radiusOf and hand both to one shared styling
 * call. The radius is worked out once, at the call, so a widget whose corners depend on its size
 * must have that size fixed beforehand.
 */
#include "ui/kit/panel.h"
#include "ui/kit/widgets.h"
#include "ui/private/kit_paint.h"
#include "ui/private/named_looks.h"
#include "ui/private/look.h"
#include "ui/private/tones_of.h"
#include <QWidget>

namespace Kit {

namespace {
constexpr int kWash = 28;   // the alpha of a role's or hue's wash
} // namespace

int radiusOf(Panel shape, const QWidget *frame)
{
    switch (shape) {
    case Panel::tile:
        return 10;
    case Panel::panel:
        return Corner::medium;
    case Panel::card:
        return 14;
    case Panel::large:
        return Corner::large;
    case Panel::pill:
        // QWIDGETSIZE_MAX is Qt's value for no maximum height. A height fixed at 32 gives 16;
        // without a limit, or without a frame, the large fallback is used.
        return frame && frame->maximumHeight() < QWIDGETSIZE_MAX ? frame->maximumHeight() / 2 : Corner::huge;
    case Panel::chip:
        return Corner::small;
    case Panel::tick:
        return Corner::tiny;
    case Panel::round:
        // Equal minimum and maximum sizes mean a fixed size: 40 by 40 gives 20, a circle.
        return frame && frame->minimumSize() == frame->maximumSize() ? qMin(frame->width(), frame->height()) / 2
                                                                     : Corner::huge;
    case Panel::band:
        break;
    }
    return Corner::square;
}

void outline(QWidget *frame, Panel shape, Fill fill) { setOutlinedPanel(frame, radiusOf(shape, frame), fillColour(fill)); }

void outline(QWidget *frame, Panel shape, Role wash)
{
    setOutlinedPanel(frame, radiusOf(shape, frame), AppTheme::withAlpha(Tones::of(wash).light, kWash));
}

void outline(QWidget *frame, Panel shape, Hue::Name wash)
{
    setOutlinedPanel(frame, radiusOf(shape, frame), AppTheme::withAlpha(Hue::of(wash), kWash));
}

void ground(QWidget *widget, Panel shape, Tone fill, Tone words)
{
    Look::box(widget, {.fill = fill.color(), .radius = radiusOf(shape, widget), .padding = Pad::of(Pad::none),
                       .words = {words.color()}});
}

void ground(QWidget *widget, Panel shape, Fill fill) { ground(widget, shape, Tone(fill)); }

void ground(QWidget *widget, Panel shape, Role role, Shade shade)
{
    // Only the marked shade also colours the words in the role's own tone; other shades pass a
    // default Tone, as when no words are given.
    ground(widget, shape, Tone(role, shade), shade == Shade::marked ? Tone(role) : Tone());
}

void ground(QWidget *widget, Panel shape, Hue::Name hue, Shade shade)
{
    ground(widget, shape, Tone(hue, shade), shade == Shade::marked ? Tone(hue) : Tone());
}

void bare(QWidget *widget) { Look::plain(widget); }

} // namespace Kit

QColor fillColour(Kit::Fill fill) { return Kit::Tone(fill).color(); }
