#pragma once
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QFrame;
class QLabel;
class QPainter;
class QPoint;
class QWidget;

// The day book's look, shared by its voucher cards, its screen and the voucher sheet.
namespace DayBookLook {
QFont sized(const QFont &base, qreal delta, bool bold);
QColor tint(const QColor &colour, int alpha);
// A rounded chip of `text` in `colour` on `fill`; answers its rectangle.
QRect drawChip(QPainter *painter, const QPoint &topLeft, const QString &text, const QColor &colour, const QColor &fill);
// The books' caption (BookWidgets::caption).
QLabel *caption(const QString &text, QWidget *parent);
QFrame *panel(const QString &name, QWidget *parent, const QColor &fill = QColor());
} // namespace DayBookLook
