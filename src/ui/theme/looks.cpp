/*
 * Holds the named looks of the interface, each a set of Box values handed to box(), or to
 * boxSheet() where a further rule is added. Roles and hues are first resolved to colours, so their
 * overloads can share one helper for buttons, badges and stat boxes. A call replaces the widget's
 * whole sheet and nothing here remembers it, so a change of role, hue or chosen state means
 * calling the look again, and a focusRing() added earlier is lost.
 */
#include "ui/private/looks.h"
#include <QComboBox>
#include "ui/private/named_looks.h"
#include "ui/private/look.h"
#include "ui/private/tones_of.h"
#include <QAbstractButton>

namespace Look {

namespace {
// Names a focus fill so that boxSheet() doesn't add its default 2px ring, which would shift the
// words of a row that has no border at rest. The fill is written after the hover one, so a focused
// row keeps it under the pointer.
void rowIn(QAbstractButton *row, const QColor &ink, int weight)
{
    box(row, {.padding = QStringLiteral("12px 8px"), .words = {.ink = ink, .weight = weight},
              .hoverFill = Ground::hover(), .textLeft = true, .focusFill = Tones::accent().fill, .square = true});
}

// `share` of the way from one colour to another.
QColor mixed(const QColor &from, const QColor &to, qreal share)
{
    // Each channel, alpha included, moves in a straight line: from 0.2 to 0.6 with a share of 0.25
    // gives 0.3. A share of 0 gives the first colour and 1 the second; callers keep it within that
    // range.
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * share),
                            float(from.greenF() + (to.greenF() - from.greenF()) * share),
                            float(from.blueF() + (to.blueF() - from.blueF()) * share),
                            float(from.alphaF() + (to.alphaF() - from.alphaF()) * share));
}

void buttonIn(QAbstractButton *button, Button kind, const ToneColors &tone)
{
    switch (kind) {
    // There is no border at rest, so the 2px focus ring is new width and the focus padding has to
    // make room for it: 6 + 2 = 8px above and below, 12 + 2 = 14px at the sides.
    case Button::primary:
        box(button, {.fill = tone.ink, .radius = Corner::small, .padding = Pad::of(Pad::roomy),
                     .words = {.ink = Ground::surface(), .weight = 600}, .hoverFill = tone.ink.darker(108),
                     .focusBorder = tone.deep, .focusBorderWidth = 2, .pressedFill = tone.ink.darker(120),
                     .disabledFill = Edge::divider(), .disabledInk = Ink::faint(), .focusPadding = QStringLiteral("6px 12px")});
        return;
    // The focus padding is a pixel larger than the primary button's because this one already has a
    // border at rest, and the ring only replaces it.
    case Button::secondary:
        box(button, {.fill = Ground::surface(), .radius = Corner::small, .border = tone.ink,
                     .padding = Pad::of(Pad::roomy), .words = {.ink = tone.ink, .weight = 600},
                     .hoverFill = tone.fill, .focusBorder = tone.ink, .focusBorderWidth = 2,
                     .disabledInk = Ink::faint(), .disabledBorder = Edge::line(), .focusPadding = QStringLiteral("7px 13px")});
        return;
    // With focus drawn like hover, the keyboard gets the same wash as the pointer and boxSheet()
    // leaves out its default ring.
    case Button::text:
        box(button, {.radius = Corner::small, .padding = Pad::of(Pad::snug), .words = {.ink = tone.ink, .weight = 600},
                     .hoverFill = AppTheme::withAlpha(tone.ink, 20), .disabledInk = Ink::faint(),
                     .focusLikeHover = true});
        return;
    case Button::icon:
        box(button, {.fill = Ground::surface(), .radius = Corner::medium, .border = Edge::line(),
                     .padding = Pad::of(Pad::none), .hoverFill = Ground::quiet(), .focusBorder = tone.ink,
                     .focusBorderWidth = 2});
        return;
    }
}

void badgeIn(QWidget *label, const ToneColors &colors)
{
    box(label, {.fill = colors.fill, .radius = Corner::small, .border = colors.edge, .padding = QStringLiteral("3px 8px"),
                .words = {.ink = colors.ink, .weight = 700}});
}

void statBoxIn(QWidget *widget, const QColor &fill, const QColor &edge)
{
    box(widget, {.fill = fill, .radius = Corner::medium, .border = edge});
}
} // namespace

// The choice shows only in the colour and weight of the words; the ground, hover and focus are the
// same either way.
void listRow(QAbstractButton *row, bool chosen)
{
    rowIn(row, chosen ? Tones::accent().ink : Ink::text(), chosen ? 700 : 400);
}

void chip(QAbstractButton *chip, Role role, bool chosen)
{
    const ToneColors &tone = Tones::of(role);
    const QColor wash = AppTheme::withAlpha(tone.ink, 28);
    const QColor ring = AppTheme::withAlpha(tone.ink, 80);
    // No focus look is named here, so a chosen chip gets the default 2px accent ring from
    // boxSheet() when the keyboard reaches it.
    if (chosen) {
        box(chip, {.fill = wash, .radius = Corner::small, .border = ring, .padding = QStringLiteral("5px 10px"),
                   .words = {.ink = tone.ink, .weight = 700}});
        return;
    }
    // The checked values repeat the chosen look above, so a checkable button can switch by its own
    // state without another call. They are written after hover, so the wash stays while the
    // pointer is over a checked chip.
    box(chip, {.fill = Ground::surface(), .radius = Corner::small, .border = Edge::field(),
               .padding = QStringLiteral("5px 10px"), .words = {.ink = Ink::muted(), .weight = 500},
               .hoverFill = Ground::quiet(), .focusBorder = tone.ink, .checkedFill = wash, .checkedBorder = ring,
               .checkedInk = tone.ink, .checkedWeight = 700});
}

// Filled while chosen, so the white words stand on the hue; the keyboard's ring is dark to show on it.
void chip(QAbstractButton *chip, Hue::Name hue, bool chosen)
{
    const QColor ink = Hue::of(hue);
    // The border has the colour of the fill and so can't be seen, but it keeps the chosen chip's
    // frame as wide as the unchosen one's.
    if (chosen) {
        box(chip, {.fill = ink, .radius = Corner::small, .border = ink, .padding = QStringLiteral("5px 10px"),
                   .words = {.ink = Ground::surface(), .weight = 700}, .focusBorder = Ink::title()});
        return;
    }
    // Unchosen, quiet on a report's slate: its pale ground inside the cards' line.
    box(chip, {.fill = Hue::of(Hue::slateFill), .radius = Corner::small, .border = Edge::line(), .padding = QStringLiteral("5px 10px"),
               .words = {.ink = Ink::muted(), .weight = 500}, .hoverFill = Ground::hover(), .focusBorder = Ink::title(),
               .checkedFill = ink, .checkedBorder = ink, .checkedInk = Ground::surface(), .checkedWeight = 700});
}

void button(QAbstractButton *button, Button kind, Role role)
{
    buttonIn(button, kind, Tones::of(role));
}

void button(QAbstractButton *button, Button kind, Hue::Name hue)
{
    buttonIn(button, kind, Tones::of(hue));
}

void card(QWidget *widget, int radius)
{
    box(widget, {.fill = Ground::surface(), .radius = radius, .border = Edge::line()});
}

void sectionCard(QWidget *widget)
{
    box(widget, {.fill = Ground::page(), .radius = Corner::medium, .border = Edge::line()});
}

void badge(QWidget *label, Role tone) { badgeIn(label, Tones::of(tone)); }

void badge(QWidget *label, Hue::Name hue) { badgeIn(label, Tones::of(hue)); }

void sheet(QWidget *widget, const QColor &ground)
{
    box(widget, {.fill = ground, .radius = Corner::huge, .roundedEdge = Qt::TopEdge});
}

// Naming a single edge makes boxSheet() clear the other three and set the corner radius to 0, so
// the line runs the full width.
void headerBar(QWidget *widget, const QColor &ground)
{
    box(widget, {.fill = ground, .border = Edge::divider(), .borderEdges = Qt::BottomEdge});
}

// A neutral box takes the plain surface and line colours in place of its tone's own; the hue
// overload has no such exception.
void statBox(QWidget *widget, Role tone)
{
    const ToneColors &colors = Tones::of(tone);
    statBoxIn(widget, tone == Role::neutral ? Ground::surface() : colors.fill,
              tone == Role::neutral ? Edge::line() : colors.edge);
}

void statBox(QWidget *widget, Hue::Name hue)
{
    statBoxIn(widget, Tones::of(hue).fill, Tones::of(hue).edge);
}

// A corner of huge or more on a widget of fixed size becomes half its shorter side, which makes a
// pill or a circle: 40 by 24 gives a radius of 12. The size has to be fixed before this call, as
// it is read once; a widget that can still resize keeps the plain corner value.
void panel(QWidget *widget, const QColor &fill, Corner::Size corner, const QColor &ink)
{
    int radius = corner;
    if (corner >= Corner::huge && widget->minimumSize() == widget->maximumSize())
        radius = qMin(widget->width(), widget->height()) / 2;
    box(widget, {.fill = fill, .radius = radius, .padding = Pad::of(Pad::none), .words = {ink}});
}

void plain(QWidget *widget)
{
    box(widget, {});
}

void outlined(QWidget *widget, Corner::Size corner, const QColor &ground)
{
    box(widget, {.fill = ground, .radius = corner, .border = Edge::line()});
}

// Passing both orientations in `run` gives a diagonal from the top left to the bottom right.
void gradient(QWidget *widget, const QColor &from, const QColor &to, Corner::Size corner, Qt::Orientations run)
{
    box(widget, {.fill = from, .radius = corner, .gradientEnd = to, .gradientRun = run});
}

void toneRow(QAbstractButton *row, Role role)
{
    rowIn(row, Tones::of(role).ink, 400);
}

// A tint, when given, decides both fill and border and wins over `fixed`; null means no tint.
// `fixed` changes only the fill.
void field(QWidget *widget, bool fixed, const ToneColors *tint)
{
    // The 2px ring takes its width from the padding, so the words stay put.
    box(widget, {.fill = tint ? tint->fill : fixed ? Edge::line() : Ground::quiet(), .radius = Corner::small,
                 .border = tint ? tint->edge : Edge::outline(),
                 .padding = Pad::of(Pad::wide), .words = {.ink = Ink::text(), .weight = 400},
                 .focusBorder = Tones::accent().ink, .textLeft = true, .focusBorderWidth = 2,
                 .focusPadding = QStringLiteral("11px 15px")});
}

void formField(QWidget *widget)
{
    const Box look{.fill = Ground::surface(), .radius = Corner::medium, .border = Edge::divider(),
                   .padding = QStringLiteral("8px 12px"), .words = {.ink = Ink::text(), .weight = 400},
                   .focusBorder = Tones::accent().ink, .textLeft = true};
    // Takes the sheet as text instead of calling box(), so the drop-down rule can join it and the
    // widget's sheet is set once.
    QString sheet = boxSheet(widget, look);
    // A drop-down's list opens under it, measured as a list (the menu-like popup cuts its last entry).
    if (qobject_cast<QComboBox *>(widget))
        sheet += QStringLiteral(" QComboBox { combobox-popup: 0; }");
    widget->setStyleSheet(sheet);
}

void gradientHead(QWidget *widget, const QColor &from, const QColor &to)
{
    box(widget, {.fill = from, .radius = Corner::large, .gradientEnd = to, .roundedEdge = Qt::TopEdge});
}

// The radius comes from the minimum size, which has to be set first: 24 by 24 gives 12, a full
// circle. With no minimum it is 0 and no rounding is written.
void numberDot(QWidget *label, const QColor &fill, const QColor &ink)
{
    const int radius = qMin(label->minimumWidth(), label->minimumHeight()) / 2;
    box(label, {.fill = fill, .radius = radius, .padding = Pad::of(Pad::none), .words = {.ink = ink, .weight = 700}});
}

// The focus border has the same colour and width as the resting one, so focus shows as the dashed
// line turning solid: boxSheet() writes state borders as solid.
void dropZone(QWidget *zone, bool holding)
{
    const QColor ring = holding ? Tones::accent().ink : Edge::field();
    box(zone, {.fill = holding ? AppTheme::withAlpha(Tones::accent().ink, 20) : QColor(), .radius = Corner::medium,
               .border = ring, .borderWidth = 2, .focusBorder = ring, .dashed = true});
}

void cardButton(QAbstractButton *button, bool chosen, int radius, const QColor &hue)
{
    // A card in a hue of its own is set apart in that hue, so its icon and its ground agree.
    const QColor ink = hue.isValid() ? hue : Tones::accent().ink;
    const QColor fill = hue.isValid() ? AppTheme::withAlpha(hue, 20) : Tones::accent().fill;
    // A chosen card names no hover fill, as one would cover the fill that marks it as chosen.
    box(button, {.fill = chosen ? fill : Ground::surface(), .radius = radius, .border = chosen ? ink : Edge::line(),
                 .padding = Pad::of(Pad::none), .hoverFill = chosen ? QColor() : Ground::quiet(), .focusBorder = ink,
                 .textLeft = true, .focusBorderWidth = 2});
}

void note(QWidget *label, Role tone)
{
    const ToneColors &colors = Tones::of(tone);
    box(label, {.fill = colors.fill, .radius = Corner::small, .border = colors.edge, .padding = QStringLiteral("8px 10px"),
                .words = {colors.deep}});
}

// Rounds by the same rule as panel(), so the label's size has to be fixed first: 32 by 32 gives
// 16, a circle. The hue serves twice, thinned for the ground and in full for the words.
void mark(QWidget *label, const QColor &hue, Corner::Size corner)
{
    int radius = corner;
    if (corner >= Corner::huge && label->minimumSize() == label->maximumSize())
        radius = qMin(label->width(), label->height()) / 2;
    box(label, {.fill = AppTheme::withAlpha(hue, 28), .radius = radius, .padding = Pad::of(Pad::none), .words = {hue}});
}

// Draws one step between the unchosen chip at 0 and the chosen one at 1. Colours blend, but the
// weight jumps from 500 to 700 at 0.5. Hover and checked looks are left out, so a chip() call has
// to follow to bring them back.
void chipBetween(QAbstractButton *chip, Role role, qreal chosen)
{
    const ToneColors &tone = Tones::of(role);
    const auto mix = [chosen](const QColor &from, const QColor &to) { return mixed(from, to, chosen); };
    const QColor wash = AppTheme::withAlpha(tone.ink, 28);
    const QColor ring = AppTheme::withAlpha(tone.ink, 80);
    box(chip, {.fill = mix(Ground::surface(), wash), .radius = Corner::small, .border = mix(Edge::field(), ring),
               .padding = QStringLiteral("5px 10px"), .words = {.ink = mix(Ink::muted(), tone.ink), .weight = chosen >= 0.5 ? 700 : 500},
               .focusBorder = tone.ink});
}

// The ends match the hue chip: slate ground with muted words at 0, the full hue with
// surface-coloured words at 1. The focus ring stays in the title ink throughout, as it does there.
void chipBetween(QAbstractButton *chip, Hue::Name hue, qreal chosen)
{
    const QColor ink = Hue::of(hue);
    box(chip, {.fill = mixed(Hue::of(Hue::slateFill), ink, chosen), .radius = Corner::small,
               .border = mixed(Edge::line(), ink, chosen), .padding = QStringLiteral("5px 10px"),
               .words = {.ink = mixed(Ink::muted(), Ground::surface(), chosen), .weight = chosen >= 0.5 ? 700 : 500},
               .focusBorder = Ink::title()});
}

} // namespace Look
