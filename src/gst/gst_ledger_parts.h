#pragma once
#include "ui/kit/tone.h"
#include <QColor>
#include <QFont>
#include <QString>

class QFrame;
class QLabel;
class QLayout;
class QPainter;
class QPoint;
class QRect;
class QWidget;

// The small pieces the GST ledger's tabs, its period card and its line painter share.
namespace GstParts {

QColor tint(QColor colour, int alpha);
// The font `delta` points larger (smaller when negative), whether it is sized in points or in pixels.
QFont resized(QFont font, double delta);
QFont fontWith(const QFont &base, double delta, bool bold);
QLabel *boldLabel(const QString &text, Kit::Tone tone, int pointDelta = 0, QWidget *parent = nullptr);
QLabel *smallLabel(const QString &text, Kit::Tone tone, QWidget *parent = nullptr);
// A named frame on a faint tint of its colour, or white inside an edge of it.
QFrame *tintedCard(const QString &name, Kit::Tone tone, QWidget *parent, bool white = false);
// A total told apart by its colour: a stat box washed in it, a dot by its label and the figure in it.
QFrame *statCard(const QString &name, const QString &label, const QString &value, Kit::Tone tone, QWidget *parent);
// Empties a layout whose widgets are rebuilt at each answer.
void clearLayout(QLayout *layout);
// A painted pill with its text; `drawn` answers where it went.
void drawBadge(QPainter *painter, const QPoint &at, const QString &text, const QColor &fore, const QColor &fill,
               QRect *drawn = nullptr);

} // namespace GstParts
