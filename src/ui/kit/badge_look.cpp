#include "ui/kit/badge_look.h"
#include "ui/kit/widgets.h"
#include "ui/private/kit_paint.h"
#include "ui/private/named_looks.h"
#include "ui/private/tones_of.h"
#include <QLabel>

namespace Kit {

namespace {
constexpr int kWash = 28;        // the alpha of a wash under the words
constexpr int kHueFill = 16;     // a hue's pale fill, as the palette's fills are to their roles
constexpr int kEdge = 60;        // the alpha of a faint edge
constexpr int kOnColour = 48;    // a white wash on a coloured ground
constexpr int kTint = 31;        // a tinted badge's ground: 12 %
constexpr int kTintEdge = 77;    // and its edge: 30 %

void draw(QLabel *label, const QColor &ink, const QColor &fill, BadgeGround ground)
{
    switch (ground) {
    case BadgeGround::wash:
        setLabelColor(label, ink, AppTheme::withAlpha(ink, kWash));
        return;
    case BadgeGround::fill:
        setLabelColor(label, ink, fill);
        return;
    case BadgeGround::edged:
        setLabelColor(label, ink, fill, AppTheme::withAlpha(ink, kEdge));
        return;
    case BadgeGround::solid:
        setLabelColor(label, Ground::surface(), ink);
        return;
    case BadgeGround::outlined:
        setLabelColor(label, ink, Ground::surface(), Edge::line());
        return;
    case BadgeGround::tinted:
        setLabelColor(label, ink, AppTheme::withAlpha(ink, kTint), AppTheme::withAlpha(ink, kTintEdge));
        return;
    case BadgeGround::toned:
        break;   // drawn from the whole tone, by the callers
    }
}
} // namespace

void asBadge(QLabel *label, Role role, BadgeGround ground)
{
    if (ground == BadgeGround::toned)
        return Look::badge(label, role);
    const ToneColors &tone = Tones::of(role);
    draw(label, tone.ink, tone.fill, ground);
}

void asBadge(QLabel *label, Hue::Name hue, BadgeGround ground)
{
    if (ground == BadgeGround::toned)
        return Look::badge(label, hue);
    const QColor ink = Hue::of(hue);
    draw(label, ink, AppTheme::withAlpha(ink, kHueFill), ground);
}

void asBadge(QLabel *label, Tone ink, BadgeGround ground)
{
    const QColor colour = ink.color();
    draw(label, colour, AppTheme::withAlpha(colour, kHueFill), ground == BadgeGround::toned ? BadgeGround::edged : ground);
}

void asBadgeFrame(QWidget *frame, Role role) { Look::badge(frame, role); }

void asBadgeOnColour(QLabel *label)
{
    setLabelColor(label, Ground::surface(), AppTheme::withAlpha(Ground::surface(), kOnColour));
}

} // namespace Kit
