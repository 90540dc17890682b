/*
 * Gives tool buttons a round, filled look with an SVG icon; the creating function makes the button
 * and leaves all the painting to the other.
 */
#include "ui/private/kit_paint.h"
#include "ui/theme/svg_icon.h"
#include <QIcon>
#include <QToolButton>

QToolButton *roundIconButton(QStringView icon, int diameter, int iconSize, const QColor &iconColor, const QColor &fill,
                             QWidget *parent)
{
    auto *button = new QToolButton(parent);
    paintRoundIconButton(button, icon, diameter, iconSize, iconColor, fill);
    return button;
}

void paintRoundIconButton(QToolButton *button, QStringView icon, int diameter, int iconSize, const QColor &iconColor,
                          const QColor &fill)
{
    QWidget *parent = button->parentWidget();
    // The icon is rendered for the parent's pixel ratio, or 1.0 without a parent, so the button
    // should have its parent before this call.
    button->setIcon(QIcon(svgIconPixmap(icon, iconSize, iconColor, parent ? parent->devicePixelRatioF() : 1.0)));
    button->setIconSize(QSize(iconSize, iconSize));
    // The fixed square makes the half-diameter radius below a circle: 40 across gives 20 px.
    button->setFixedSize(diameter, diameter);
    button->setCursor(Qt::PointingHandCursor);
    // The radius follows the size, so this look stays with the button.
    button->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: %2px; }")
                              .arg(fill.name(QColor::HexArgb))
                              .arg(diameter / 2));
}
