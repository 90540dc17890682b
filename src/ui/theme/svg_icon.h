#pragma once
#include <QColor>
#include <QStringView>

class QLabel;
class QPainter;
class QPixmap;
class QRectF;
class QWidget;

// Draws an icon's path data scaled into `target`, filled with `color` (alpha included).
void paintSvgIcon(QPainter &painter, const QRectF &target, QStringView pathData, const QColor &color);
// The same as a square pixmap of `size` logical pixels.
QPixmap svgIconPixmap(QStringView pathData, int size, const QColor &color, qreal devicePixelRatio = 1.0);
// A label showing the icon at its parent's pixel ratio; `fixedSize` pins the label to the icon's size.
QLabel *iconLabel(QStringView pathData, int size, const QColor &color, QWidget *parent, bool fixedSize = true);
