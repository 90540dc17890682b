#pragma once
#include <QColor>
#include <QList>
#include <QPainterPath>

class QPainter;
class QSizeF;

// A repeating list of lengths: next() hands them out in order, starting again after the last.
template<typename T>
class CircularIntervalList
{
public:
    explicit CircularIntervalList(QList<T> values) : values(std::move(values)) {}

    T next()
    {
        if (index >= values.size())
            index = 0;
        return values[index++];
    }

    QList<T> values;
    qsizetype index = 0;
};

// The dashed outline of an image tile: 8 drawn, 4 left out, around a circle filling the area or
// a rectangle with rounded corners.
class DashedBorderPainter
{
public:
    enum class Shape { Rectangle, Circle };

    DashedBorderPainter(QColor color, double strokeWidth, double radius, Shape shape)
        : color(std::move(color)), strokeWidth(strokeWidth), radius(radius), shape(shape) {}

    void paint(QPainter &painter, const QSizeF &size) const;
    // The stroke width is not compared: every tile draws with the same one.
    bool shouldRepaint(const DashedBorderPainter &previous) const;
    // The pieces of every contour of `source` that the lengths mark as drawn; each begins with a
    // move, and a piece that runs past its contour's end stops there.
    static QPainterPath dashPath(const QPainterPath &source, CircularIntervalList<double> &dashArray);

    QColor color;
    double strokeWidth;
    double radius;
    Shape shape;
};
