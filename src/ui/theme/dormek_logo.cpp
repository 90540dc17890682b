/*
 * Draws the mark at the largest size the target allows, adding the name to its right on request,
 * and hands the painter back with its state restored.
 */
#include "ui/theme/dormek_logo.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include <QPainter>
#include <QPainterPath>

void paintDormekLogo(QPainter &painter, const QRectF &target, const QColor &color, bool withName,
                     const QColor &textColor)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The layout with the name reserves 3.4 mark widths: a 340 by 120 target gives min(120, 100) =
    // 100, so the width decides.
    const qreal side = withName ? qMin(target.height(), target.width() / 3.4) : qMin(target.width(), target.height());
    QRectF mark(0, 0, side, side);
    if (withName)
        mark.moveTopLeft(QPointF(target.left(), target.center().y() - side / 2));
    else
        mark.moveCenter(target.center());
    QPainterPath rounded;
    rounded.addRoundedRect(mark, side * 0.22, side * 0.22);
    painter.fillPath(rounded, color);
    // On a light mark, such as white with lightness 255, a white store front would vanish, so it
    // takes the brand blue.
    const QColor inner = color.lightness() > 200 ? AppTheme::palette().brand : QColor(Qt::white);
    paintSvgIcon(painter, mark.adjusted(side * 0.2, side * 0.2, -side * 0.2, -side * 0.2), Icons::store, inner);
    if (withName) {
        QFont font(AppTheme::fontFamily());
        font.setPixelSize(int(side * 0.62));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(textColor);
        const QRectF textRect(mark.right() + side * 0.25, target.top(), target.right() - mark.right(), target.height());
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("dormek"));
    }
    painter.restore();
}
