/*
 * Reads and writes the keyboard's settings through Preferences, treating a missing or unusable
 * number as absent.
 */
#include "ui/keyboard/onscreen_keyboard_prefs.h"
#include "core/preferences.h"
#include <cmath>

namespace {
std::optional<double> storedNumber(const QString &key)
{
    const QVariant v = Preferences::value(key);
    // Text such as "0.25" converts, while "abc" fails the conversion. "nan" and "inf" do convert,
    // so they need the finite check. Ranges are not checked here; the keyboard host limits width
    // and position itself.
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}
} // namespace

std::optional<double> OnscreenKeyboardPrefs::getWidth()
{
    return storedNumber(kWidthKey);
}

void OnscreenKeyboardPrefs::setWidth(double width)
{
    Preferences::setDouble(kWidthKey, width);
}

std::optional<QPointF> OnscreenKeyboardPrefs::getPosition()
{
    const std::optional<double> x = storedNumber(kAlignXKey);
    const std::optional<double> y = storedNumber(kAlignYKey);
    if (!x || !y)
        return std::nullopt;
    return QPointF(*x, *y);
}

bool OnscreenKeyboardPrefs::useOnscreenKeyboard()
{
    return Preferences::getBool(kUseOnscreenKeyboardKey, false);
}

void OnscreenKeyboardPrefs::setUseOnscreenKeyboard(bool use)
{
    Preferences::setBool(kUseOnscreenKeyboardKey, use);
}
