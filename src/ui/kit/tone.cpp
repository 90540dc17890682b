/*
 * Turns a symbolic tone into a concrete colour at the moment it is asked for, and styles widgets'
 * words with it. Tone::color() picks the lookup by the tone's kind, takes the colour from the
 * theme and then applies an opacity if one was set; both words() overloads resolve their tone this
 * way before passing it on with a size and weight.
 */
#include "ui/kit/tone.h"
#include "ui/private/look.h"
#include "ui/private/tones_of.h"
#include <QWidget>

namespace Kit {

namespace {
QColor wordsColour(Words words)
{
    switch (words) {
    case Words::title:
        return Ink::title();
    case Words::text:
        return Ink::text();
    case Words::body:
        return Ink::body();
    case Words::muted:
        return Ink::muted();
    case Words::faint:
        return Ink::faint();
    case Words::hint:
        return Ink::hint();
    case Words::onColour:
        break;
    }
    return Ground::surface();
}

QColor fillColourOf(Fill fill)
{
    switch (fill) {
    case Fill::surface:
        return Ground::surface();
    case Fill::page:
        return Ground::page();
    case Fill::quiet:
        return Ground::quiet();
    case Fill::hover:
        return Ground::hover();
    case Fill::scrim:
        return Ground::scrim();
    case Fill::veil:
        return AppTheme::withAlpha(Ground::surface(), 220);
    case Fill::dark:
        return Ground::dark();
    case Fill::picture:
        return Ground::picture();
    case Fill::clear:
        break;
    }
    // An invalid QColor stands for no ground of its own; Tone::color() checks for it before it
    // applies an opacity.
    return {};
}

QColor lineColour(Line line)
{
    switch (line) {
    case Line::divider:
        return Edge::divider();
    case Line::line:
        return Edge::line();
    case Line::field:
        return Edge::field();
    case Line::outline:
        break;
    }
    return Edge::outline();
}

QColor shadeOf(const ToneColors &tone, Shade shade)
{
    switch (shade) {
    case Shade::wash:
        return tone.wash;
    case Shade::ink:
        return tone.ink;
    case Shade::deep:
        return tone.deep;
    case Shade::dark:
        return tone.dark;
    case Shade::bright:
        return tone.bright;
    case Shade::light:
        return tone.light;
    case Shade::edge:
        return tone.edge;
    // Both take the pale fill: the ink that goes on a marked box is not part of the one colour
    // returned here.
    case Shade::fill:
    case Shade::marked:
        break;
    }
    return tone.fill;
}

int pixelsOf(Size size)
{
    // Indexed by the enumerator, so the order must match Size: body is the fifth entry and gives
    // 13. The 0 for `same` means no size was chosen.
    static constexpr int pixels[] = {0, 10, 11, 12, 13, 14, 15, 16, 18, 20, 22, 24, 26};
    return pixels[int(size)];
}

int weightOf(Weight weight)
{
    // In the order of Weight, as above: semi is at index 3 and gives 600.
    static constexpr int weights[] = {0, 400, 500, 600, 700, 800};
    return weights[int(weight)];
}
} // namespace

// m_name is a bare number whose enum only m_kind tells, so the cast in each case must match the
// constructor that stored it. m_shade counts for roles and hues alone.
QColor Tone::color() const
{
    QColor colour;
    switch (m_kind) {
    case Kind::words:
        colour = wordsColour(Words(m_name));
        break;
    case Kind::fill:
        colour = fillColourOf(Fill(m_name));
        break;
    case Kind::line:
        colour = lineColour(Line(m_name));
        break;
    case Kind::role:
        colour = shadeOf(Tones::of(Role(m_name)), m_shade);
        break;
    case Kind::hue:
        colour = shadeOf(Tones::of(Hue::Name(m_name)), m_shade);
        break;
    case Kind::none:
        return {};
    }
    // -1 keeps the colour's own opacity, while 0 is a real value. A faded Fill::clear stays
    // invalid instead of becoming a colour.
    return m_alpha >= 0 && colour.isValid() ? AppTheme::withAlpha(colour, m_alpha) : colour;
}

void words(QWidget *label, Tone ink, Size size, Weight weight, Spacing spacing)
{
    Look::text(label, {ink.color(), pixelsOf(size), weightOf(weight), spacing == Spacing::spaced ? 1 : 0});
}

void words(QWidget *label, Tone ink, AppTheme::TextStyle style, Weight weight)
{
    const QFont font = AppTheme::textStyle(style);
    // The size always comes from the style here; only the weight can be overridden, and `same`
    // means the style's weight rather than the widget's.
    Look::text(label, ink.color(), font.pixelSize(), weight == Weight::same ? font.weight() : weightOf(weight));
}

} // namespace Kit
