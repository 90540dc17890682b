#pragma once
#include "ui/kit/role.h"
#include "ui/theme/tones.h"
#include <QColor>

class QWidget;

namespace Kit {

// How strongly a role or a hue colours what takes it.
enum class Shade {
    fill,    // its pale fill
    wash,    // its stronger wash
    ink,     // its ink: words, a mark, a box that is the mark itself (a dot, a bar)
    deep,    // a deeper ink (words on its fill)
    dark,    // its darker ink (a message that something worked, a mark that warns)
    bright,  // a brighter one (a chart's, an icon's on a dark ground)
    light,   // its status light (a dot that says whether it is live)
    edge,    // a faint edge of it
    marked,  // a box's pale fill with the words on it in its ink (a letter's square); elsewhere its fill
};

// The inks of words and marks where no role applies, from the strongest; `onColour` is the white of
// words on a filled ground.
enum class Words { title, text, body, muted, faint, hint, onColour };

// What boxes stand on, where no role or hue tints them.
enum class Fill {
    clear,   // nothing of its own: the ground under it shows
    surface, // white, as the cards
    page,    // the page's pale ground (a chosen or opened card)
    quiet,   // the quiet grey of field boxes and segments
    hover,   // the grey under the pointer: a track, a section switched off
    scrim,   // the shade over a page under a sheet or a picture
    veil,    // white over what lies under it, which still shows a little (a hint on a map, a form while it waits)
    dark,    // a dark bar's
    picture, // a full-screen picture page's
};

// Lines and borders, by what they part.
enum class Line {
    divider, // between groups
    line,    // a card's, a pill's edge
    field,   // a form field's frame
    outline, // outlines, light marks
};

// A colour by what it says, never by its value: the inks of words, a ground, a line, a role's shade or
// a hue's. Parts are handed a tone; a painter of its own asks it for its colour.
class Tone
{
public:
    constexpr Tone() = default;   // none: what the widget inherits
    constexpr Tone(Words words) : m_kind(Kind::words), m_name(int(words)) {}
    constexpr Tone(Fill fill) : m_kind(Kind::fill), m_name(int(fill)) {}
    constexpr Tone(Line line) : m_kind(Kind::line), m_name(int(line)) {}
    constexpr Tone(Role role, Shade shade = Shade::ink) : m_kind(Kind::role), m_name(int(role)), m_shade(shade) {}
    constexpr Tone(Hue::Name hue, Shade shade = Shade::ink) : m_kind(Kind::hue), m_name(int(hue)), m_shade(shade) {}

    // The same seen through: a shade's own opacity (0 to 255) for a glow, a fading line, a mark on a
    // coloured ground.
    constexpr Tone faded(int alpha) const
    {
        Tone tone = *this;
        tone.m_alpha = alpha;
        return tone;
    }

    constexpr bool isNone() const { return m_kind == Kind::none; }
    QColor color() const;

    constexpr bool operator==(const Tone &other) const = default;

private:
    enum class Kind { none, words, fill, line, role, hue };
    Kind m_kind = Kind::none;
    int m_name = 0;
    Shade m_shade = Shade::ink;
    int m_alpha = -1;   // -1: the shade's own
};

// Words in a tone, at a size and weight of the type scale where they differ from the widget's font.
// Pixels: fine 10, small 11, caption 12, body 13, lead 14, figure 15, sub 16, heading 18, title 20, large 22,
// headline 24, display 26; weights: plain 400, medium 500, semi 600, bold 700, heavy 800.
enum class Size { same, fine, small, caption, body, lead, figure, sub, heading, title, large, headline, display };
enum class Weight { same, plain, medium, semi, bold, heavy };
// Capitals spaced apart (a small heading over a greeting).
enum class Spacing { normal, spaced };
void words(QWidget *label, Tone ink, Size size = Size::same, Weight weight = Weight::same,
           Spacing spacing = Spacing::normal);
// Words in a style of the type scale, said again in a sheet of their own: the application's sheet
// resets the font of a label inside a TranslatedText otherwise.
void words(QWidget *label, Tone ink, AppTheme::TextStyle style, Weight weight = Weight::same);

} // namespace Kit
