#include "ui/kit/panel.h"
#include "ui/kit/widgets.h"
#include "ui/private/kit_paint.h"
#include "ui/private/named_looks.h"
#include "ui/theme/look.h"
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
        return frame && frame->maximumHeight() < QWIDGETSIZE_MAX ? frame->maximumHeight() / 2 : Corner::huge;
    case Panel::chip:
        return Corner::small;
    case Panel::round:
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

namespace {
QColor shadeOf(const ToneColors &tone, Shade shade)
{
    switch (shade) {
    case Shade::wash:
        return tone.wash;
    case Shade::ink:
        return tone.ink;
    case Shade::dark:
        return tone.dark;
    case Shade::light:
        return tone.light;
    case Shade::fill:
    case Shade::marked:
        break;
    }
    return tone.fill;
}

void groundIn(QWidget *widget, Panel shape, const ToneColors &tone, Shade shade)
{
    Look::box(widget, {.fill = shadeOf(tone, shade), .radius = radiusOf(shape, widget), .padding = Pad::of(Pad::none),
                       .words = {shade == Shade::marked ? tone.ink : QColor()}});
}
} // namespace

void ground(QWidget *widget, Panel shape, Fill fill)
{
    Look::box(widget, {.fill = fillColour(fill), .radius = radiusOf(shape, widget), .padding = Pad::of(Pad::none)});
}

void ground(QWidget *widget, Panel shape, Role role, Shade shade) { groundIn(widget, shape, Tones::of(role), shade); }

void ground(QWidget *widget, Panel shape, Hue::Name hue, Shade shade) { groundIn(widget, shape, Tones::of(hue), shade); }

void bare(QWidget *widget) { Look::plain(widget); }

} // namespace Kit

QColor fillColour(Kit::Fill fill)
{
    switch (fill) {
    case Kit::Fill::surface:
        return Ground::surface();
    case Kit::Fill::page:
        return Ground::page();
    case Kit::Fill::quiet:
        return Ground::quiet();
    case Kit::Fill::hover:
        return Ground::hover();
    case Kit::Fill::scrim:
        return Ground::scrim();
    case Kit::Fill::veil:
        return AppTheme::withAlpha(Ground::surface(), 220);
    case Kit::Fill::clear:
        break;
    }
    return {};
}
