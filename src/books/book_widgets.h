#pragma once
#include "core/json.h"
#include <QColor>
#include <QString>
#include <QStringView>

class QLabel;
class QPushButton;
class QWidget;

// Pieces the accounting home and the two year hubs share.
namespace BookWidgets {
// A small bold text in `color` on `fill`, framed in the colour at 20 % opacity.
QLabel *badge(const QString &text, const QColor &color, const QColor &fill, QWidget *parent);
// "Active" / "Inactive", and "Locked" under it when the row is locked.
QWidget *yearBadges(const Json &row, QWidget *parent);
// A grey rounded chip ("2 total", "8 categories").
QLabel *chip(const QString &text, QWidget *parent);
// A tappable report card: the icon on a square of its tint, the title, the description and
// "VIEW REPORT" with an arrow in the accent colour; `chevron` adds a chevron at the right.
QPushButton *reportCard(const QString &objectName, QStringView icon, const QColor &accent, const QString &title,
                        const QString &description, bool chevron, QWidget *parent);
// A section heading with a chip at its right.
QWidget *heading(const QString &text, const QString &chipText, QWidget *parent);
} // namespace BookWidgets
