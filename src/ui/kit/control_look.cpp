/*
 * Translates the kit's public kinds, roles, hues and panel shapes into the calls and values the
 * private look code takes, and leaves the drawing to it. Most functions forward directly; the
 * others first pick a tone, a corner radius or a colour.
 */
#include "ui/kit/control_look.h"
#include "ui/private/look.h"
#include "ui/private/named_looks.h"
#include "ui/private/tones_of.h"

namespace Kit {

namespace {
Look::Button lookOf(ButtonKind kind)
{
    switch (kind) {
    case ButtonKind::secondary:
        return Look::Button::secondary;
    case ButtonKind::text:
        return Look::Button::text;
    case ButtonKind::icon:
        return Look::Button::icon;
    // Primary leaves the switch for the final return, which also catches a value outside the enum.
    // With no default case, a compiler can warn when a new kind is not handled.
    case ButtonKind::primary:
        break;
    }
    return Look::Button::primary;
}
} // namespace

void asButton(QAbstractButton *button, ButtonKind kind, Role role) { Look::button(button, lookOf(kind), role); }

void asButton(QAbstractButton *button, ButtonKind kind, Hue::Name hue) { Look::button(button, lookOf(kind), hue); }

void asChip(QAbstractButton *chip, Role role, bool chosen) { Look::chip(chip, role, chosen); }

void asChip(QAbstractButton *chip, Hue::Name hue, bool chosen) { Look::chip(chip, hue, chosen); }

void asListRow(QAbstractButton *row, bool chosen) { Look::listRow(row, chosen); }

void asListRow(QAbstractButton *row, Role ink) { Look::toneRow(row, ink); }

void asField(QWidget *widget, bool fixed) { Look::field(widget, fixed); }

void asField(QWidget *widget, bool fixed, Role tint)
{
    // The tint counts only while the value is fixed; an open field takes the plain look and
    // ignores it.
    if (!fixed) {
        Look::field(widget);
        return;
    }
    const ToneColors &tone = Tones::of(tint);
    Look::field(widget, true, &tone);
}

void asFormField(QWidget *widget) { Look::formField(widget); }

void asDropZone(QWidget *zone, bool holding) { Look::dropZone(zone, holding); }

void asCardButton(QAbstractButton *button, bool chosen, Panel shape)
{
    Look::cardButton(button, chosen, radiusOf(shape, button));
}

void asCardButton(QAbstractButton *button, bool chosen, Panel shape, Hue::Name hue)
{
    // The hue is resolved to its colour here and passed as an extra argument; the overload without
    // a hue leaves that argument to its default.
    Look::cardButton(button, chosen, radiusOf(shape, button), Hue::of(hue));
}

void focusRing(QWidget *widget, Role role) { Look::focusRing(widget, Tones::of(role).ink); }

void focusRingOnColour(QWidget *widget) { Look::focusRing(widget, Ground::surface()); }

void asRuledTab(QAbstractButton *tab, bool current)
{
    const QColor accent = Tones::accent().ink;
    // The bottom edge is 3 wide in both states and merely transparent when not current, so
    // switching tabs changes its colour without changing the room it takes.
    Look::box(tab, {.border = current ? accent : QColor(Qt::transparent), .borderWidth = 3,
                    .words = {.ink = current ? accent : Ink::muted(), .weight = current ? 600 : 0}, .themeGround = true,
                    .borderEdges = Qt::BottomEdge});
}

} // namespace Kit
