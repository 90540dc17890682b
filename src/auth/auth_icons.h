#pragma once
#include "ui/svg_icon.h"
#include <QStringView>

class QPainter;
class QRectF;
class QColor;

// Path data (24 by 24 grid) of the icons of the sign-in pages; drawn with paintSvgIcon.
namespace AuthIcons {
inline constexpr QStringView arrowBack = IconPaths::arrowBack;
inline constexpr QStringView chevronLeft = u"M15.41 7.41L14 6l-6 6 6 6 1.41-1.41L10.83 12z";
inline constexpr QStringView chevronRight = u"M10 6L8.59 7.41 13.17 12l-4.58 4.59L10 18l6-6z";
inline constexpr QStringView dropDown = u"M7 10l5 5 5-5z";
inline constexpr QStringView phone = u"M6.62 10.79c1.44 2.83 3.76 5.14 6.59 6.59l2.2-2.2c.27-.27.67-.36 1.02-.24 1.12.37 2.33.57 3.57.57.55 0 1 .45 1 1V20c0 .55-.45 1-1 1-9.39 0-17-7.61-17-17 0-.55.45-1 1-1h3.5c.55 0 1 .45 1 1 0 1.25.2 2.45.57 3.57.11.35.03.74-.25 1.02l-2.2 2.2z";
inline constexpr QStringView store = IconPaths::store;
inline constexpr QStringView search = IconPaths::search;
inline constexpr QStringView star = u"M12 17.27L18.18 21l-1.64-7.03L22 9.24l-7.19-.61L12 2 9.19 8.63 2 9.24l5.46 4.73L5.82 21z";
inline constexpr QStringView calendar = IconPaths::calendar;
inline constexpr QStringView tracking = u"M19.07 4.93l-1.41 1.41C19.1 7.79 20 9.79 20 12c0 4.42-3.58 8-8 8s-8-3.58-8-8c0-4.08 3.05-7.44 7-7.93v2.02C8.16 6.57 6 9.03 6 12c0 3.31 2.69 6 6 6s6-2.69 6-6c0-1.66-.67-3.16-1.76-4.24l-1.41 1.41C15.55 9.9 16 10.9 16 12c0 2.21-1.79 4-4 4s-4-1.79-4-4c0-1.86 1.28-3.41 3-3.86v2.14c-.6.35-1 .98-1 1.72 0 1.1.9 2 2 2s2-.9 2-2c0-.74-.4-1.38-1-1.72V2h-1C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10c0-2.76-1.12-5.26-2.93-7.07z";
inline constexpr QStringView receipt = IconPaths::receipt;
inline constexpr QStringView cart = u"M7 18c-1.1 0-1.99.9-1.99 2S5.9 22 7 22s2-.9 2-2-.9-2-2-2zM1 2v2h2l3.6 7.59-1.35 2.45c-.16.28-.25.61-.25.96 0 1.1.9 2 2 2h12v-2H7.42c-.14 0-.25-.11-.25-.25l.03-.12.9-1.63h7.45c.75 0 1.41-.41 1.75-1.03l3.58-6.49c.08-.14.12-.31.12-.48 0-.55-.45-1-1-1H5.21l-.94-2H1zm16 16c-1.1 0-1.99.9-1.99 2s.89 2 1.99 2 2-.9 2-2-.9-2-2-2z";
inline constexpr QStringView box = u"M20 2H4c-1 0-2 .9-2 2v3.01c0 .72.43 1.34 1 1.69V20c0 1.1 1.1 2 2 2h14c.9 0 2-.9 2-2V8.7c.57-.35 1-.97 1-1.69V4c0-1.1-1-2-2-2zm-5 12H9v-2h6v2zm5-7H4V4l16-.02V7z";
inline constexpr QStringView truck = IconPaths::truck;
inline constexpr QStringView bag = u"M18 6h-2c0-2.21-1.79-4-4-4S8 3.79 8 6H6c-1.1 0-1.99.9-1.99 2L4 20c0 1.1.9 2 2 2h12c1.1 0 2-.9 2-2V8c0-1.1-.9-2-2-2zm-6-2c1.1 0 2 .9 2 2h-4c0-1.1.9-2 2-2zm6 16H6V8h2v2c0 .55.45 1 1 1s1-.45 1-1V8h4v2c0 .55.45 1 1 1s1-.45 1-1V8h2v12z";
// A calculator: body with a display and a keypad cut out.
inline constexpr QStringView calculator = u"M6 2h12c1.1 0 2 .9 2 2v16c0 1.1-.9 2-2 2H6c-1.1 0-2-.9-2-2V4c0-1.1.9-2 2-2zM7 5v4h10V5zM7 11v2.5h2.5V11zM10.75 11v2.5h2.5V11zM14.5 11v2.5H17V11zM7 15v2.5h2.5V15zM10.75 15v2.5h2.5V15zM14.5 15v5H17v-5zM7 18.5V20h6.25v-1.5z";
// A code scanner: four corner brackets and a scan line.
inline constexpr QStringView scanner = u"M3 3h6v2H5v4H3zM15 3h6v6h-2V5h-4zM3 15h2v4h4v2H3zM19 15h2v6h-6v-2h4zM3 11h18v2H3z";
// A point-of-sale terminal: screen, keypad body and a receipt slot.
inline constexpr QStringView terminal = u"M5 2h14v7H5zM7 4v3h10V4zM3 11h18v11H3zM6 13v2h2v-2zM11 13v2h2v-2zM16 13v2h2v-2zM6 17v2h2v-2zM11 17v2h2v-2zM16 17v2h2v-2z";
// A rocket.
inline constexpr QStringView rocket = u"M12 2c3 2.5 4.5 6 4.5 10l2.5 3v4l-3.5-1.5h-7L5 19v-4l2.5-3C7.5 8 9 4.5 12 2zm0 6.5c-.83 0-1.5.67-1.5 1.5s.67 1.5 1.5 1.5 1.5-.67 1.5-1.5-.67-1.5-1.5-1.5zM10 19h4l-2 3z";
// A clothes hanger.
inline constexpr QStringView hanger = u"M12 3c1.66 0 3 1.34 3 3 0 1.3-.84 2.4-2 2.82v.9l8.4 6.3c.77.58.36 1.8-.6 1.8H3.2c-.96 0-1.37-1.22-.6-1.8L11 9.72V8h1c.55 0 1-.45 1-1V6c0-.55-.45-1-1-1s-1 .45-1 1H9c0-1.66 1.34-3 3-3zm0 8.5L6.2 15.8h11.6z";
} // namespace AuthIcons

// The product's mark: a rounded square in `color` with a white store front, and
// the name "dormek" beside or under it when `withName` is set (drawn in `textColor`).
void paintDormekLogo(QPainter &painter, const QRectF &target, const QColor &color, bool withName,
                     const QColor &textColor);
