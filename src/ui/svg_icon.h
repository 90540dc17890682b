#pragma once
#include <QColor>
#include <QStringView>

class QPainter;
class QPixmap;
class QRectF;

// Path data of the icons drawn on a 24 by 24 grid.
namespace IconPaths {
inline constexpr QStringView image = u"M21 19V5c0-1.1-.9-2-2-2H5c-1.1 0-2 .9-2 2v14c0 1.1.9 2 2 2h14c1.1 0 2-.9 2-2zM8.5 13.5l2.5 3.01L14.5 12l4.5 6H5l3.5-4.5z";
inline constexpr QStringView brokenImage = u"M21 5v6.59l-3-3.01-4 4.01-4-4-4 4-3-3.01V5c0-1.1.9-2 2-2h14c1.1 0 2 .9 2 2zm-3 6.42l3 3.01V19c0 1.1-.9 2-2 2H5c-1.1 0-2-.9-2-2v-6.58l3 2.99 4-4 4 4 4-3.99z";
inline constexpr QStringView systemUpdate = u"M17 1.01L7 1c-1.1 0-1.99.9-1.99 2v18c0 1.1.89 2 1.99 2h10c1.1 0 2-.9 2-2V3c0-1.1-.9-1.99-2-1.99zM17 19H7V5h10v14zm-1-6h-3V8h-2v5H8l4 4 4-4z";
inline constexpr QStringView update = u"M21 10.12h-6.78l2.74-2.82c-2.73-2.7-7.15-2.8-9.88-.1-2.73 2.71-2.73 7.08 0 9.79s7.15 2.71 9.88 0C18.32 15.65 19 14.08 19 12.1h2c0 1.98-.88 4.55-2.64 6.29-3.51 3.48-9.21 3.48-12.72 0-3.5-3.47-3.53-9.11-.02-12.58s9.14-3.47 12.65 0L21 3v7.12zM12.5 8v4.25l3.5 2.08-.72 1.21L11 13V8h1.5z";
inline constexpr QStringView download = u"M19 9h-4V3H9v6H5l7 7 7-7zM5 18v2h14v-2H5z";
inline constexpr QStringView arrowForward = u"M12 4l-1.41 1.41L16.17 11H4v2h12.17l-5.58 5.59L12 20l8-8z";
} // namespace IconPaths

// Draws an icon's path data scaled into `target`, filled with `color` (alpha included).
void paintSvgIcon(QPainter &painter, const QRectF &target, QStringView pathData, const QColor &color);
// The same as a square pixmap of `size` logical pixels.
QPixmap svgIconPixmap(QStringView pathData, int size, const QColor &color, qreal devicePixelRatio = 1.0);
