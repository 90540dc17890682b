#pragma once
#include "ui/kit/role.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"

class QLabel;
class QWidget;

namespace Kit {

// How a badge's words stand on its ground; the colours come from a role or a named hue.
enum class BadgeGround {
    wash,      // the ink on a pale wash of itself: a tag beside a title, a count, a step
    fill,      // the ink on the role's pale fill: a kind, a quantity, a date
    edged,     // that fill with a faint edge of the ink: a status (as Kit::Badge draws a role)
    solid,     // the surface's colour on the ink: the one chosen among many
    outlined,  // the ink on the surface, inside the line of cards and pills
    toned,     // the tone's own fill inside its faint edge, the words bold: a count, a key's cap, a status
    tinted,    // the ink on a 12 % tint of itself inside a 30 % edge of it: a status chip on a banner
};

// Draws a label of the area's own as a badge: rounded, a little room round the words, its ink and
// ground from the role or the hue. Its font and size stay the label's, bold where the ground says so
// (Kit::Badge is the part in the badges' own small bold type).
void asBadge(QLabel *label, Role role, BadgeGround ground = BadgeGround::wash);
void asBadge(QLabel *label, Hue::Name hue, BadgeGround ground = BadgeGround::wash);
// In a tone a status works out (a role's bright shade, the muted slate); `toned` draws as `edged`.
void asBadge(QLabel *label, Tone ink, BadgeGround ground);
// A widget holding a badge's words (a frame the area lays an icon and words in, a translated text):
// the toned badge's ground.
void asBadgeFrame(QWidget *frame, Role role);
// White words on a white wash: a tag on a coloured head or a gradient.
void asBadgeOnColour(QLabel *label);

} // namespace Kit
