/*
 * Turns a tile's outline into separate dash pieces and strokes them with an ordinary solid pen.
 * paint() builds the circle or rounded rectangle, dashPath() flattens it into polygons and walks
 * along each by distance, and pointAt() converts a distance into a point on the polygon's edges.
 */
#include "store_registration/dashed_border.h"
#include <QLineF>
#include <QPainter>
#include <QPen>

namespace {
// The contour's point `at` along it; segment `i` holds it (cumulative lengths `upTo`).
QPointF pointAt(const QPolygonF &contour, const QList<double> &upTo, double at, qsizetype &i)
{
    // The index moves forward only, so the calls for one contour must come with growing distances.
    while (i + 1 < upTo.size() && upTo[i + 1] < at)
        ++i;
    const double length = upTo[i + 1] - upTo[i];
    const double t = length > 0 ? (at - upTo[i]) / length : 0.0;
    return contour[i] + (contour[i + 1] - contour[i]) * t;
}
} // namespace

QPainterPath DashedBorderPainter::dashPath(const QPainterPath &source, CircularIntervalList<double> &dashArray)
{
    QPainterPath dashed;
    for (QPolygonF contour : source.toSubpathPolygons()) {
        if (contour.size() < 2)
            continue;
        QList<double> upTo{0.0};
        for (qsizetype k = 1; k < contour.size(); ++k)
            upTo.append(upTo.last() + QLineF(contour[k - 1], contour[k]).length());
        const double total = upTo.last();
        double d = 0;
        bool draw = true;
        qsizetype segment = 0;
        // With lengths 8 and 4, a contour 20 long gives dashes 0 to 8 and 12 to 20. The lengths
        // need a positive sum, or d would not advance.
        while (d < total) {
            const double length = dashArray.next();
            if (draw) {
                const double end = std::min(d + length, total);
                qsizetype i = segment;
                dashed.moveTo(pointAt(contour, upTo, d, i));
                // Corners inside the dash are kept, so it follows the outline instead of cutting
                // across.
                for (qsizetype k = i + 1; k < contour.size() && upTo[k] < end; ++k)
                    dashed.lineTo(contour[k]);
                dashed.lineTo(pointAt(contour, upTo, end, i));
                segment = i;
            }
            d += length;
            draw = !draw;
        }
    }
    return dashed;
}

void DashedBorderPainter::paint(QPainter &painter, const QSizeF &size) const
{
    QPainterPath outline;
    const QRectF area(QPointF(0, 0), size);
    if (shape == Shape::Circle)
        outline.addEllipse(area);
    else
        outline.addRoundedRect(area, radius, radius);
    CircularIntervalList<double> dashes({8.0, 4.0});
    QPen pen(color, strokeWidth);
    // Flat caps keep a dash at its 8; wider ones would reach into the gap of 4.
    pen.setCapStyle(Qt::FlatCap);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(dashPath(outline, dashes));
    painter.restore();
}

bool DashedBorderPainter::shouldRepaint(const DashedBorderPainter &previous) const
{
    return color != previous.color || radius != previous.radius || shape != previous.shape;
}
