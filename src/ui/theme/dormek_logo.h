#pragma once

class QColor;
class QPainter;
class QRectF;

// The product's mark: a rounded square in `color` with a white store front, and
// the name "dormek" beside or under it when `withName` is set (drawn in `textColor`).
void paintDormekLogo(QPainter &painter, const QRectF &target, const QColor &color, bool withName,
                     const QColor &textColor);
