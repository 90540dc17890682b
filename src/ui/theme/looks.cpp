#include "ui/theme/looks.h"
#include "ui/theme/look.h"
#include <QAbstractButton>

namespace Look {

void field(QWidget *widget)
{
    box(widget, {.fill = Ground::surface(), .radius = Corner::small, .border = Edge::field(),
                 .padding = Pad::of(Pad::normal), .words = {Ink::body()}, .focusBorder = Tones::accent().ink,
                 .textLeft = true, .focusBorderWidth = 2});
}

void listRow(QAbstractButton *row, bool chosen)
{
    const ToneColors &accent = Tones::accent();
    box(row, {.padding = QStringLiteral("12px 8px"),
              .words = {.ink = chosen ? accent.ink : Ink::text(), .weight = chosen ? 700 : 400},
              .hoverFill = Ground::hover(), .textLeft = true, .focusFill = accent.fill, .square = true});
}

void chip(QAbstractButton *chip, Role role, bool chosen)
{
    const ToneColors &tone = Tones::of(role);
    const QColor wash = AppTheme::withAlpha(tone.ink, 28);
    const QColor ring = AppTheme::withAlpha(tone.ink, 80);
    if (chosen) {
        box(chip, {.fill = wash, .radius = Corner::small, .border = ring, .padding = QStringLiteral("5px 10px"),
                   .words = {.ink = tone.ink, .weight = 700}});
        return;
    }
    box(chip, {.fill = Ground::surface(), .radius = Corner::small, .border = Edge::field(),
               .padding = QStringLiteral("5px 10px"), .words = {.ink = Ink::muted(), .weight = 500},
               .hoverFill = Ground::quiet(), .focusBorder = tone.ink, .checkedFill = wash, .checkedBorder = ring,
               .checkedInk = tone.ink, .checkedWeight = 700});
}

void button(QAbstractButton *button, Button kind, Role role)
{
    const ToneColors &tone = Tones::of(role);
    switch (kind) {
    case Button::primary:
        box(button, {.fill = tone.ink, .radius = Corner::small, .padding = Pad::of(Pad::roomy),
                     .words = {.ink = Ground::surface(), .weight = 600}, .hoverFill = tone.ink.darker(108),
                     .focusBorder = tone.deep, .pressedFill = tone.ink.darker(120),
                     .disabledFill = Edge::divider(), .disabledInk = Ink::faint()});
        return;
    case Button::secondary:
        box(button, {.fill = Ground::surface(), .radius = Corner::small, .border = tone.ink,
                     .padding = Pad::of(Pad::roomy), .words = {.ink = tone.ink, .weight = 600},
                     .hoverFill = tone.fill, .focusBorderWidth = 2, .disabledInk = Ink::faint(),
                     .disabledBorder = Edge::line()});
        return;
    case Button::text:
        box(button, {.radius = Corner::small, .padding = Pad::of(Pad::snug), .words = {.ink = tone.ink, .weight = 600},
                     .hoverFill = AppTheme::withAlpha(tone.ink, 20), .disabledInk = Ink::faint()});
        return;
    case Button::icon:
        box(button, {.fill = Ground::surface(), .radius = Corner::medium, .border = Edge::line(),
                     .padding = Pad::of(Pad::none), .hoverFill = Ground::quiet(), .focusBorder = tone.ink,
                     .focusBorderWidth = 2});
        return;
    }
}

void card(QWidget *widget, Corner::Size corner)
{
    box(widget, {.fill = Ground::surface(), .radius = corner, .border = Edge::line()});
}

void sectionCard(QWidget *widget)
{
    box(widget, {.fill = Ground::page(), .radius = Corner::medium, .border = Edge::line()});
}

void badge(QWidget *label, Role tone)
{
    const ToneColors &colors = Tones::of(tone);
    box(label, {.fill = colors.fill, .radius = Corner::small, .border = colors.edge, .padding = QStringLiteral("3px 8px"),
                .words = {.ink = colors.ink, .weight = 700}});
}

void sheet(QWidget *widget, const QColor &ground)
{
    box(widget, {.fill = ground, .radius = Corner::large, .roundedEdge = Qt::TopEdge});
}

void headerBar(QWidget *widget)
{
    box(widget, {.fill = Ground::surface(), .border = Edge::divider(), .borderEdges = Qt::BottomEdge});
}

void statBox(QWidget *widget, Role tone)
{
    const ToneColors &colors = Tones::of(tone);
    box(widget, {.fill = tone == Role::neutral ? Ground::surface() : colors.fill, .radius = Corner::medium,
                 .border = tone == Role::neutral ? Edge::line() : colors.edge});
}

void panel(QWidget *widget, const QColor &fill, Corner::Size corner)
{
    int radius = corner;
    if (corner >= Corner::huge && widget->minimumSize() == widget->maximumSize())
        radius = qMin(widget->width(), widget->height()) / 2;
    box(widget, {.fill = fill, .radius = radius, .padding = Pad::of(Pad::none)});
}

void outlined(QWidget *widget, Corner::Size corner, const QColor &ground)
{
    box(widget, {.fill = ground, .radius = corner, .border = Edge::line()});
}

void bare(QWidget *widget) { box(widget, {}); }

} // namespace Look
