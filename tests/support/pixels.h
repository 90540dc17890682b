#pragma once
#include <QColor>
#include <QImage>
#include <QPoint>

class QWidget;

// What a widget draws, over a white page (so a see-through part reads as white).
QImage shotOnWhite(QWidget *widget);
QColor pixelAt(QWidget *widget, QPoint point);
// Colours within `by` on each channel: anti-aliasing and blending move a drawn colour a little.
bool colourNear(const QColor &a, const QColor &b, int by = 3);
