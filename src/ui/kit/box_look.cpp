#include "ui/kit/box_look.h"
#include "ui/private/kit_paint.h"
#include "ui/private/named_looks.h"
#include "ui/theme/look.h"

namespace Kit {

void asCard(QWidget *widget, Panel shape) { Look::card(widget, radiusOf(shape, widget)); }

void asCard(QWidget *widget, Panel shape, Fill ground)
{
    Look::box(widget, {.fill = fillColour(ground), .radius = radiusOf(shape, widget), .border = Edge::line()});
}

void asCard(QWidget *widget, Panel shape, Role ground)
{
    Look::box(widget, {.fill = Tones::of(ground).fill, .radius = radiusOf(shape, widget), .border = Edge::line()});
}

void asSectionCard(QWidget *widget) { Look::sectionCard(widget); }

void asToneBox(QWidget *widget, Role tone) { Look::statBox(widget, tone); }

void asNote(QWidget *label, Role tone) { Look::note(label, tone); }

void asSheet(QWidget *widget, Fill ground) { Look::sheet(widget, fillColour(ground)); }

void asSheet(QWidget *widget, Role fill) { Look::sheet(widget, Tones::of(fill).fill); }

void asHeaderBar(QWidget *widget, Fill ground) { Look::headerBar(widget, fillColour(ground)); }

} // namespace Kit
