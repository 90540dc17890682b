/*
 * Builds the key tables the on-screen keyboard works from, as plain data. Small helpers make the
 * keys, qwertyRows() and numericRows() join them into rows, and modes() builds both tables on its
 * first call and hands out the same list from then on. Mode switch keys carry a callback into the
 * controller, while the other action keys carry just a name. The first call to modes() has to come
 * after static initialisation, as the glyphs and mode names are static strings themselves.
 */
#include "ui/keyboard/onscreen_keyboard_layout.h"
#include "ui/keyboard/onscreen_keyboard_controller.h"
#include <QStringList>

OnscreenKeyboardKey OnscreenKeyboardKey::text(const QString &primary, const QString &secondary)
{
    OnscreenKeyboardKey key;
    key.kind = Kind::Text;
    key.primary = primary;
    key.secondary = secondary;
    key.label = primary;
    return key;
}

OnscreenKeyboardKey OnscreenKeyboardKey::actionKey(const QString &action, const QString &label, double flex,
                                                   const QString &accessibleName, bool toggle)
{
    OnscreenKeyboardKey key;
    key.kind = Kind::Action;
    key.action = action;
    key.label = label;
    key.flex = flex;
    key.accessibleName = accessibleName;
    key.toggle = toggle;
    return key;
}

// The pointer leads into the list modes() returns and lasts as long as that list does. Names are
// compared exactly, the first match wins, and an unknown name gives null.
const OnscreenKeyboardMode *OnscreenKeyboardLayout::mode(const QString &name) const
{
    for (const OnscreenKeyboardMode &m : modes()) {
        if (m.name == name)
            return &m;
    }
    return nullptr;
}

QStringList OnscreenKeyboardLayout::modeNames() const
{
    QStringList names;
    for (const OnscreenKeyboardMode &m : modes())
        names << m.name;
    return names;
}

namespace {
// Glyphs stand in for icons so the keys stay plain push buttons.
const QString kBackspaceGlyph = QStringLiteral("\u232B");
const QString kTabGlyph = QStringLiteral("\u21E5");
const QString kCapsGlyph = QStringLiteral("\u21EA");
const QString kEnterGlyph = QStringLiteral("\u23CE");
const QString kShiftGlyph = QStringLiteral("\u21E7");
const QString kSpaceGlyph = QStringLiteral("\u2423");

OnscreenKeyboardKey backspaceKey(double flex)
{
    return OnscreenKeyboardKey::actionKey(QStringLiteral("backspace"), kBackspaceGlyph, flex, QStringLiteral("Backspace"));
}

OnscreenKeyboardKey enterKey(double flex)
{
    return OnscreenKeyboardKey::actionKey(QStringLiteral("enter"), kEnterGlyph, flex, QStringLiteral("Enter"));
}

OnscreenKeyboardKey shiftKey()
{
    // Not marked as a toggle, unlike caps lock, because shift is used up by the next typed
    // character.
    return OnscreenKeyboardKey::actionKey(QStringLiteral("shift"), kShiftGlyph, 35, QStringLiteral("Shift"));
}

OnscreenKeyboardKey modeSwitchKey(const QString &label, const QString &target, double flex)
{
    OnscreenKeyboardKey key = OnscreenKeyboardKey::actionKey(QStringLiteral("mode_switch"), label, flex, label);
    key.boldLabel = true;
    // The target is captured by value because the key outlives this call. It has to match a mode's
    // name exactly, as switchMode() ignores any other.
    key.onTap = [target](OnscreenKeyboardController &keyboard) { keyboard.switchMode(target); };
    return key;
}

OnscreenKeyboardRow textKeys(const QStringList &primaries)
{
    OnscreenKeyboardRow row;
    for (const QString &p : primaries)
        row << OnscreenKeyboardKey::text(p);
    return row;
}
} // namespace

QList<OnscreenKeyboardRow> PosKeyboardLayout::qwertyRows()
{
    using K = OnscreenKeyboardKey;
    // Text keys keep the default flex of 20, so this row adds up to 13 x 20 + 25 = 285, the same
    // total as the tab row below. Adding a key or changing a flex in one of them ends that match.
    OnscreenKeyboardRow row1 = {
        K::text("`", "~"), K::text("1", "!"), K::text("2", "@"), K::text("3", "#"), K::text("4", "$"),
        K::text("5", "%"), K::text("6", "^"), K::text("7", "&"), K::text("8", "*"), K::text("9", "("),
        K::text("0", ")"), K::text("-", "_"), K::text("=", "+"), backspaceKey(25),
    };
    OnscreenKeyboardRow row2 = {K::actionKey(QStringLiteral("tab"), kTabGlyph, 25, QStringLiteral("Tab"))};
    row2 << textKeys({"q", "w", "e", "r", "t", "y", "u", "i", "o", "p"});
    row2 << K::text("[", "{") << K::text("]", "}") << K::text("\\", "|");

    OnscreenKeyboardRow row3 = {K::actionKey(QStringLiteral("capslock"), kCapsGlyph, 30, QStringLiteral("Caps lock"), true)};
    row3 << textKeys({"a", "s", "d", "f", "g", "h", "j", "k", "l"});
    row3 << K::text(";", ":") << K::text("'", "\"") << enterKey(30);

    OnscreenKeyboardRow row4 = {shiftKey()};
    row4 << textKeys({"z", "x", "c", "v", "b", "n", "m"});
    // Both shift keys carry the same action name, so they share one state in the controller.
    row4 << K::text(",", "<") << K::text(".", ">") << K::text("/", "?") << shiftKey();

    OnscreenKeyboardKey space = K::text(QStringLiteral(" "));
    // Only the drawn label changes, as a blank one would leave the key looking empty; primary
    // stays a space, which is what gets typed.
    space.label = kSpaceGlyph;
    space.accessibleName = QStringLiteral("Space");
    OnscreenKeyboardRow row5 = {modeSwitchKey(QStringLiteral("123"), kNumericMode, 25), space};

    return {row1, row2, row3, row4, row5};
}

QList<OnscreenKeyboardRow> PosKeyboardLayout::numericRows()
{
    OnscreenKeyboardRow row4 = textKeys({".", "0"});
    row4 << backspaceKey(20);
    OnscreenKeyboardRow row5 = {modeSwitchKey(QStringLiteral("ABC"), kDefaultMode, 25)};
    row5 << textKeys({"+", "-"}) << enterKey(25);
    return {textKeys({"7", "8", "9"}), textKeys({"4", "5", "6"}), textKeys({"1", "2", "3"}), row4, row5};
}

const QList<OnscreenKeyboardMode> &PosKeyboardLayout::modes() const
{
    // The order matters: the first entry is the mode the keyboard starts in.
    static const QList<OnscreenKeyboardMode> all = {
        {kDefaultMode, qwertyRows()},
        {kNumericMode, numericRows()},
    };
    return all;
}

const PosKeyboardLayout &PosKeyboardLayout::instance()
{
    // Lives until the program ends, which the controller relies on, since it keeps the layout by
    // reference.
    static const PosKeyboardLayout layout;
    return layout;
}
