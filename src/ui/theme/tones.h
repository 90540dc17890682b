#pragma once
#include "ui/theme/app_theme.h"
#include <QColor>
#include <QString>

// The colours an area may ask for, by what they mean: a few inks, grounds and edges, a tone per role
// and the hues of charts and accents. The palette's near-twins answer to one name here, so the same
// kind of words or box takes the same colour on every screen.

// Words and marks, from the strongest.
namespace Ink {
QColor title();    // titles, amounts, the chosen tab
QColor text();     // body text and headings
QColor body();     // prompts, plain main lines, labels
QColor muted();    // explanations, sub-lines, icons
QColor faint();    // zero amounts, "not provided", icons in fields
QColor hint();     // fine print, countdowns
} // namespace Ink

// What boxes stand on.
namespace Ground {
QColor surface();  // cards, the window, words on the accent
QColor page();     // behind the cards
QColor quiet();    // quiet panels, field boxes, unchosen chips
QColor hover();    // under the pointer, tracks
QColor dark();     // dark bars
QColor picture();  // full-screen picture pages
QColor scrim();    // shade (painted with alpha)
QColor shadow();   // a soft drop shadow
} // namespace Ground

// Lines and borders.
namespace Edge {
QColor divider();  // lines between groups
QColor line();     // borders of cards, pills and fields
QColor field();    // a form field's frame
QColor outline();  // outlines, light marks
} // namespace Edge

// A role's colours: its ink, a deeper and a darker one (a message that something worked), a brighter
// one, its status light, the pale fill under its words, a stronger wash and a pale edge.
struct ToneColors
{
    QColor ink;
    QColor deep;
    QColor dark;
    QColor bright;
    QColor light;
    QColor fill;
    QColor wash;
    QColor edge;
};

namespace Tones {
const ToneColors &of(AppTheme::Role role);
inline const ToneColors &neutral() { return of(AppTheme::Role::neutral); }
inline const ToneColors &accent() { return of(AppTheme::Role::accent); }
inline const ToneColors &info() { return of(AppTheme::Role::info); }
inline const ToneColors &positive() { return of(AppTheme::Role::positive); }
inline const ToneColors &negative() { return of(AppTheme::Role::negative); }
inline const ToneColors &warning() { return of(AppTheme::Role::warning); }
} // namespace Tones

// Hues where no role applies: charts, card accents, gradients, the logo.
namespace Hue {
enum Name {
    yellow, orange, orangeDeep, orangeWarm, violet, violetBright, violetFill, purple, purpleBright, fuchsia,
    indigo, indigoDeep, indigoBright, indigoLight, indigoDark, teal, tealVivid, cyan, cyanVivid, pink,
    pinkBright, rose, brand, brandCyan, brandViolet, urgentStart, urgentEnd, night, pictureTop, pictureBottom,
    blue, green,   // the information blue and the gains green, for a page whose own colour they are
};
QColor of(Name name);
} // namespace Hue

namespace Tones {
// A hue's colours as a role's are given, for a part in a page's own hue (a report's teal Retry): the
// hue as its ink, a deeper one, a pale fill, a stronger wash and a faint edge of it.
const ToneColors &of(Hue::Name hue);
} // namespace Tones

// Corners by size (px), for parts drawn by hand; a look by name carries its own.
namespace Corner {
enum Size { square = 0, tiny = 4, small = 8, medium = 12, large = 16, huge = 24 };
} // namespace Corner

// Padding steps, as a style sheet writes them.
namespace Pad {
enum Step { none, tight, snug, normal, roomy, wide };
QString of(Step step);
} // namespace Pad
