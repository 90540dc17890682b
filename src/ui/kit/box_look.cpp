/*
 * Translates the kit's panels, fills, roles and tones into the colours, radii and edges that Look
 * takes. Each function ends in a single Look call and keeps no state of its own. The common looks
 * go to Look's ready-made ones; the others describe a Look::box, naming just the fields that
 * differ and leaving the rest at their defaults.
 */
#include "ui/kit/box_look.h"
#include "ui/private/kit_paint.h"
#include "ui/private/named_looks.h"
#include "ui/private/look.h"
#include "ui/private/tones_of.h"

namespace Kit {

void asCard(QWidget *widget, Panel shape) { Look::card(widget, radiusOf(shape, widget)); }

void asCard(QWidget *widget, Panel shape, Tone ground)
{
    Look::box(widget, {.fill = ground.color(), .radius = radiusOf(shape, widget), .border = Edge::line()});
}

void asCard(QWidget *widget, Panel shape, Tone ground, Tone edge)
{
    Look::box(widget, {.fill = ground.color(), .radius = radiusOf(shape, widget), .border = edge.color()});
}

void asCard(QWidget *widget, Panel shape, Fill ground) { asCard(widget, shape, Tone(ground)); }

// A role used as a ground is taken in its pale fill shade, not its ink.
void asCard(QWidget *widget, Panel shape, Role ground) { asCard(widget, shape, Tone(ground, Shade::fill)); }

void asSectionCard(QWidget *widget) { Look::sectionCard(widget); }

void asToneBox(QWidget *widget, Role tone) { Look::statBox(widget, tone); }

void asNote(QWidget *label, Role tone) { Look::note(label, tone); }

void asSheet(QWidget *widget, Fill ground) { Look::sheet(widget, fillColour(ground)); }

void asSheet(QWidget *widget, Role fill) { Look::sheet(widget, Tones::of(fill).fill); }

void asHeaderBar(QWidget *widget, Fill ground) { Look::headerBar(widget, fillColour(ground)); }

void asFadingHeader(QWidget *widget, Tone from, Tone to)
{
    // No radius is named, and the border is limited to the bottom edge, which makes it a rule
    // under the header.
    Look::box(widget, {.fill = from.color(), .border = Edge::line(), .gradientEnd = to.color(), .borderEdges = Qt::BottomEdge});
}

void asFocusFrame(QWidget *widget, Fill ground)
{
    Look::box(widget, {.fill = fillColour(ground), .border = QColor(Qt::transparent), .borderWidth = 2,
                       .focusBorder = Tones::accent().ink});
}

void gradient(QWidget *widget, Tone from, Tone to, Panel shape, Qt::Orientations run)
{
    Look::box(widget, {.fill = from.color(), .radius = radiusOf(shape, widget), .gradientEnd = to.color(),
                       .gradientRun = run});
}

void asGradientHead(QWidget *widget, Tone from, Tone to)
{
    Look::box(widget, {.fill = from.color(), .radius = Corner::large, .gradientEnd = to.color(),
                       .roundedEdge = Qt::TopEdge});
}

void asMark(QWidget *label, Tone hue, Panel shape)
{
    // Only the ground is faded; the words take the same hue at full strength.
    Look::box(label, {.fill = hue.faded(28).color(), .radius = radiusOf(shape, label), .padding = Pad::of(Pad::none),
                      .words = {hue.color()}});
}

void asNumberDot(QWidget *label, Tone fill, Tone ink)
{
    // The radius comes from the minimum size, so the label's fixed size must be set before this
    // call. A 24 by 24 label gets 12, a full circle; one of 30 by 24 also gets 12, from its
    // shorter side; one with no minimum size gets 0 and square corners.
    const int radius = qMin(label->minimumWidth(), label->minimumHeight()) / 2;
    Look::box(label,
              {.fill = fill.color(), .radius = radius, .padding = Pad::of(Pad::none), .words = {.ink = ink.color(), .weight = 700}});
}

} // namespace Kit
