#include "ui/kit/panel.h"
#include "ui/kit/widgets.h"
#include "ui/private/kit_paint.h"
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
    case Kit::Fill::clear:
        break;
    }
    return {};
}
