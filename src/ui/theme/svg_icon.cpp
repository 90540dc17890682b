/*
 * Renders single-colour icons from SVG path data drawn in a 24 by 24 box. Each function builds on
 * the one before it: the label holds a pixmap, and the pixmap is painted through the SVG renderer.
 */
#include "ui/theme/svg_icon.h"
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRectF>
#include <QSvgRenderer>

void paintSvgIcon(QPainter &painter, const QRectF &target, QStringView pathData, const QColor &color)
{
    // HexRgb leaves the alpha out, so it goes in separately as fill-opacity.
    const QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\">"
                                       "<path fill=\"%1\" fill-opacity=\"%2\" d=\"%3\"/></svg>")
                            .arg(color.name(QColor::HexRgb))
                            .arg(color.alphaF())
                            .arg(pathData);
    QSvgRenderer renderer(svg.toUtf8());
    renderer.render(&painter, target);
}

QPixmap svgIconPixmap(QStringView pathData, int size, const QColor &color, qreal devicePixelRatio)
{
    // Sized in device pixels: size 24 at ratio 2 gives 48 by 48, while the painter below still
    // works in 0 to 24.
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's content is undefined until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paintSvgIcon(painter, QRectF(0, 0, size, size), pathData, color);
    return pixmap;
}

QLabel *iconLabel(QStringView pathData, int size, const QColor &color, QWidget *parent, bool fixedSize)
{
    auto *label = new QLabel(parent);
    // Without a parent, the application's ratio is used.
    label->setPixmap(svgIconPixmap(pathData, size, color, parent ? parent->devicePixelRatioF() : qApp->devicePixelRatio()));
    if (fixedSize)
        label->setFixedSize(size, size);
    return label;
}
