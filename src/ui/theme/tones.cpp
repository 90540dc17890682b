/*
 * Maps the palette's fields to names that say what a colour is for, and padding steps to style
 * sheet text. Inks, grounds, edges and single hues are read from the palette at each call. The two
 * Tones::of tables are instead filled once, on their first call, and handed out by reference, so
 * they keep the colours the palette had then.
 */
#include "ui/theme/tones.h"
#include "ui/private/tones_of.h"
#include <array>

namespace {
const AppTheme::Palette &p() { return AppTheme::palette(); }
} // namespace

namespace Ink {
QColor title() { return p().inkSlate; }
QColor text() { return p().ink; }
QColor body() { return p().inkBody; }
QColor muted() { return p().muted; }
QColor faint() { return p().faint; }
QColor hint() { return p().hint; }
} // namespace Ink

namespace Ground {
QColor surface() { return p().surface; }
QColor page() { return p().page; }
QColor quiet() { return p().surfaceAlt; }
QColor hover() { return p().hover; }
QColor dark() { return p().inverseSurface; }
QColor picture() { return p().showcase; }
QColor scrim() { return p().scrim; }
QColor shadow() { return p().shadow; }
} // namespace Ground

namespace Edge {
QColor divider() { return p().divider; }
QColor line() { return p().line; }
QColor field() { return p().lineStrong; }
QColor outline() { return p().outline; }
} // namespace Edge

namespace Tones {
const ToneColors &of(AppTheme::Role role)
{
    const AppTheme::Palette &c = p();
    // The shades are given by position, so their order must match ToneColors. Accent and info
    // differ only in their first shade and in the last, which is derived from it.
    static const ToneColors neutral{c.muted, c.ink, c.inkDeep, c.faint, c.outline, c.surfaceAlt, c.hover, c.line};
    static const ToneColors accent{c.accent, c.infoDeep, c.infoDeep, c.infoBright, c.infoLight, c.accentFill, c.accentFill,
                                   AppTheme::withAlpha(c.accent, 60)};
    static const ToneColors info{c.info, c.infoDeep, c.infoDeep, c.infoBright, c.infoLight, c.accentFill, c.accentFill,
                                 AppTheme::withAlpha(c.info, 60)};
    static const ToneColors positive{c.positive, c.positiveDeep, c.success, c.positiveBright, c.positiveLight, c.positiveFill,
                                     c.positiveWash, AppTheme::withAlpha(c.positive, 60)};
    static const ToneColors negative{c.negative, c.error, c.error, c.negativeBright, c.negativeLight, c.negativeFill,
                                     c.negativeWash, c.negativeBorder};
    static const ToneColors warning{c.warning, c.warningDeep, c.warningInk, c.warningBright, c.warningLight, c.warningFill,
                                    c.warningFill, AppTheme::withAlpha(c.warning, 60)};
    switch (role) {
    case AppTheme::Role::accent:
        return accent;
    case AppTheme::Role::info:
        return info;
    case AppTheme::Role::positive:
        return positive;
    case AppTheme::Role::negative:
        return negative;
    case AppTheme::Role::warning:
        return warning;
    // Neutral shares the final return with any value that no case names.
    case AppTheme::Role::neutral:
        break;
    }
    return neutral;
}
} // namespace Tones

namespace Hue {
QColor of(Name name)
{
    const AppTheme::Palette &c = p();
    // Indexed by Hue::Name, so the entries must stand in the enum's order: yellow is 0, violet is
    // 4. The last two names, blue and green, take the palette's info and positiveDeep.
    const QColor hues[] = {c.yellow, c.orange, c.orangeDeep, c.orangeWarm, c.violet, c.violetBright, c.violetFill,
                           c.purple, c.purpleBright, c.fuchsia, c.indigo, c.indigoDeep, c.indigoBright,
                           c.indigoLight, c.indigoDark, c.teal, c.tealVivid, c.cyan, c.cyanVivid, c.pink,
                           c.pinkBright, c.rose, c.brand, c.brandCyan, c.brandViolet, c.urgentStart, c.urgentEnd,
                           c.night, c.pictureTop, c.pictureBottom, c.indigoFill, c.fuchsiaFill, c.orangeFill, c.slateFill,
                           c.azure, c.mist, c.info, c.positiveDeep};
    // Checks the count only, not the order: green is 37, so 38 entries are needed. Green must stay
    // the last name, since the table in Tones::of is sized by it too.
    static_assert(sizeof(hues) / sizeof(hues[0]) == green + 1);
    return hues[name];
}
} // namespace Hue

namespace Tones {
const ToneColors &of(Hue::Name hue)
{
    static const auto tones = [] {
        std::array<ToneColors, Hue::green + 1> all;
        for (int i = 0; i <= Hue::green; ++i) {
            const QColor ink = Hue::of(Hue::Name(i));
            // A hue has one palette colour, so its other shades are computed. The factors are
            // percentages of the HSV value: from 200, darker(125) gives 160 and lighter(115) gives
            // 230. Where lighter would pass the maximum, Qt lowers the saturation instead; black
            // stays black.
            all[i] = {ink, ink.darker(125), ink.darker(150), ink.lighter(115), ink.lighter(130),
                      AppTheme::withAlpha(ink, 20), AppTheme::withAlpha(ink, 28), AppTheme::withAlpha(ink, 60)};
        }
        return all;
    }();
    return tones[hue];
}
} // namespace Tones

namespace Pad {
// Two-part steps give the vertical padding first, then the horizontal. The step none yields "0"
// rather than an empty string, so a padding rule built from it stays valid.
QString of(Step step)
{
    switch (step) {
    case none:
        return QStringLiteral("0");
    case tight:
        return QStringLiteral("2px 8px");
    case snug:
        return QStringLiteral("4px 10px");
    case normal:
        return QStringLiteral("6px 12px");
    case roomy:
        return QStringLiteral("8px 14px");
    case wide:
        return QStringLiteral("12px 16px");
    }
    // Reached only by a value outside the enum.
    return {};
}
} // namespace Pad
