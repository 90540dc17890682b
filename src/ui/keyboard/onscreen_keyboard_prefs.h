#pragma once
#include <QPointF>
#include <QString>
#include <optional>

// The on-screen keyboard's saved width and stored position, and the counter's
// choice between the on-screen and the platform keyboard.
class OnscreenKeyboardPrefs
{
public:
    static inline const QString kWidthKey = QStringLiteral("pos_keyboard_width");
    static inline const QString kAlignXKey = QStringLiteral("pos_keyboard_align_x");
    static inline const QString kAlignYKey = QStringLiteral("pos_keyboard_align_y");
    static inline const QString kUseOnscreenKeyboardKey = QStringLiteral("pos_use_onscreen_keyboard");

    // Absent when nothing (or no finite number) is stored.
    static std::optional<double> getWidth();
    static void setWidth(double width);
    // (x, y), each from 0 (left, top) to 1 (right, bottom); absent unless both are stored.
    static std::optional<QPointF> getPosition();

    static bool useOnscreenKeyboard();
    static void setUseOnscreenKeyboard(bool use);
};
