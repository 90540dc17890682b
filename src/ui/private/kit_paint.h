#pragma once
#include "ui/kit/panel.h"
#include <QColor>
#include <QStringView>

class QLabel;
class QToolButton;
class QWidget;

// The raw painting the kit's parts are made with: sizes and colours given by number. Only ui/ sees this
// folder (cmake/layers.cmake), so an area asks a part for its look by name and cannot paint one itself.

// A round borderless button showing an icon: `diameter` across, filled with `fill`.
QToolButton *roundIconButton(QStringView icon, int diameter, int iconSize, const QColor &iconColor, const QColor &fill,
                             QWidget *parent);
// The same look given to a button already made (a part that is a QToolButton of its own).
void paintRoundIconButton(QToolButton *button, QStringView icon, int diameter, int iconSize, const QColor &iconColor,
                          const QColor &fill);
// Outlines a named frame in the divider colour with rounded corners, filled with `fill` when it is
// valid. The rule names the frame, so frames inside it keep their own looks.
void setOutlinedPanel(QWidget *frame, int radius, const QColor &fill = QColor());
// A label's text colour and, when given, a rounded fill and border: badges and chips.
void setLabelColor(QLabel *label, const QColor &color, const QColor &fill = QColor(), const QColor &border = QColor());
// The colour of a named fill; invalid for a clear one.
QColor fillColour(Kit::Fill fill);
