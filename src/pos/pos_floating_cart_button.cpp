/*
 * Paints the cart button by hand as a rounded pill and sizes it to its text. setCart() stores the
 * label as the button's text, which sizeHint() measures and paintEvent() draws, both with
 * labelFont(), so the width and the drawing agree. A looping animation moves m_shimmer and asks
 * for a repaint at each step. It is started by showEvent() and stopped by hideEvent(), so a hidden
 * button causes no repaints.
 */
#include "pos/pos_floating_cart_button.h"
#include "core/format.h"
#include "ui/theme/icons.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {
constexpr int kIconSize = 20;
constexpr int kPaddingX = 20;
constexpr int kIconGap = 10;

QFont labelFont()
{
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelLarge);
    font.setPixelSize(15);
    font.setWeight(QFont::Bold);
    return font;
}
} // namespace

PosFloatingCartButton::PosFloatingCartButton(QWidget *parent)
    : QAbstractButton(parent), m_shimmerController(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("floatingCartButton"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    m_shimmerController->setDuration(int(kShimmerPeriod.count()));
    // The range reaches a full pill width beyond either side, so the band enters and leaves unseen
    // and the loop's jump back does not show. On a pill 180 wide the band is 60 wide and its
    // centre runs from -180 to 360, measured from the left edge; it touches the pill only between
    // -30 and 210.
    m_shimmerController->setStartValue(-1.0);
    m_shimmerController->setEndValue(2.0);
    m_shimmerController->setEasingCurve(QEasingCurve::InOutCubic);
    // A loop count of -1 repeats until stop() is called.
    m_shimmerController->setLoopCount(-1);
    connect(m_shimmerController, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_shimmer = value.toDouble();
        update();
    });
    setCart(0, 0);
}

QString PosFloatingCartButton::label(int totalProductsInCart, double grandTotal)
{
    return QStringLiteral("%1 Items  \u2022  %2").arg(totalProductsInCart).arg(Format::rupees(grandTotal));
}

void PosFloatingCartButton::setCart(int totalProductsInCart, double grandTotal)
{
    // The text comes first because sizeHint() measures it. resize() fits a button that stands free
    // of a layout, and updateGeometry() tells a layout if there is one.
    setText(label(totalProductsInCart, grandTotal));
    setAccessibleName(text());
    resize(sizeHint());
    updateGeometry();
    update();
}

bool PosFloatingCartButton::isShimmering() const
{
    return m_shimmerController->state() == QAbstractAnimation::Running;
}

QSize PosFloatingCartButton::sizeHint() const
{
    // The fixed part is 20 + 10 + 2 * 20 = 70 pixels, so a text 130 wide gives a button 200 wide.
    return {QFontMetrics(labelFont()).horizontalAdvance(text()) + kIconSize + kIconGap + 2 * kPaddingX, kHeight};
}

void PosFloatingCartButton::showEvent(QShowEvent *event)
{
    QAbstractButton::showEvent(event);
    m_shimmerController->start();
}

void PosFloatingCartButton::hideEvent(QHideEvent *event)
{
    QAbstractButton::hideEvent(event);
    m_shimmerController->stop();
}

void PosFloatingCartButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pill stops 2.5 pixels above the bottom to leave room for the shadow, drawn 2 pixels
    // lower. At a height of 45 it is 42 high with a radius of 21.
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -2.5);
    const double radius = pill.height() / 2;
    QPainterPath shape;
    shape.addRoundedRect(pill, radius, radius);

    QColor shadow = Ground::scrim();
    shadow.setAlpha(40);
    painter.fillPath(shape.translated(0, 2), shadow);
    const QColor green = Kit::Tone(Kit::Role::positive, Kit::Shade::dark).color();
    painter.fillPath(shape, isDown() ? green.darker(115) : green);

    // The lighter band, a third of the pill wide, at the shimmer's position.
    painter.save();
    // The band is filled as a rectangle, so without the clip it would light the corners outside
    // the rounded ends.
    painter.setClipPath(shape);
    const double bandWidth = pill.width() / 3;
    const double centre = pill.left() + m_shimmer * pill.width();
    QLinearGradient band(centre - bandWidth / 2, 0, centre + bandWidth / 2, 0);
    QColor light = Ground::surface();
    // The band fades to full transparency at both ends. A linear gradient carries its end colours
    // on beyond its stops, so the rest of the filled rectangle stays unchanged.
    light.setAlpha(0);
    band.setColorAt(0, light);
    light.setAlpha(60);
    band.setColorAt(0.5, light);
    light.setAlpha(0);
    band.setColorAt(1, light);
    painter.fillRect(pill, band);
    painter.restore();

    const QFont font = labelFont();
    const double textWidth = QFontMetricsF(font).horizontalAdvance(text());
    // Icon, gap and text are centred as one group.
    const double left = pill.center().x() - (kIconSize + kIconGap + textWidth) / 2;
    paintSvgIcon(painter, QRectF(left, pill.center().y() - kIconSize / 2.0, kIconSize, kIconSize), Icons::cart,
                 Ground::surface());
    painter.setFont(font);
    painter.setPen(Ground::surface());
    painter.drawText(QRectF(left + kIconSize + kIconGap, pill.top(), textWidth + 2, pill.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
    if (hasFocus()) {
        painter.setPen(QPen(Ground::surface(), 1.5, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(pill.adjusted(3, 3, -3, -3), radius - 3, radius - 3);
    }
}
