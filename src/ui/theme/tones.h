#pragma once
#include "ui/theme/app_theme.h"
#include <QColor>
#include <QString>

// The palette's colours by what they mean: a few inks, grounds and edges and the hues of charts and
// accents. An area names them through Kit::Tone (ui/kit/tone.h); a role's shades are ui's own
// (ui/private/tones_of.h). The palette's near-twins answer to one name here, so the same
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

// Hues where no role applies: charts, card accents, gradients, the logo.
namespace Hue {
enum Name {
    yellow, orange, orangeDeep, orangeWarm, violet, violetBright, violetFill, purple, purpleBright, fuchsia,
    indigo, indigoDeep, indigoBright, indigoLight, indigoDark, teal, tealVivid, cyan, cyanVivid, pink,
    pinkBright, rose, brand, brandCyan, brandViolet, urgentStart, urgentEnd, night, pictureTop, pictureBottom,
    indigoFill, fuchsiaFill, orangeFill, slateFill, // pale grounds: of a badge, a slate page and its quiet chips
    azure, mist,                        // the sign-in pages' blue and their pale grey-blue ground
    blue, green,   // the information blue and the gains green, for a page whose own colour they are
};
QColor of(Name name);
} // namespace Hue

// Corners by size (px), for parts drawn by hand; a look by name carries its own.
namespace Corner {
enum Size { square = 0, tiny = 4, small = 8, medium = 12, large = 16, huge = 24 };
} // namespace Corner

// Padding steps, as a style sheet writes them.
namespace Pad {
enum Step { none, tight, snug, normal, roomy, wide };
QString of(Step step);
} // namespace Pad
