#pragma once
#include "ui/kit/tone.h"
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
// A rounded chip of `text` in `ink` on `fill`; answers its rectangle.
QRect drawChip(QPainter *painter, const QPoint &topLeft, const QString &text, Kit::Tone ink, Kit::Tone fill);
// The books' caption (BookWidgets::caption).
QLabel *caption(const QString &text, QWidget *parent);
QFrame *panel(const QString &name, QWidget *parent, Kit::Tone fill = Kit::Fill::surface);
} // namespace DayBookLook
