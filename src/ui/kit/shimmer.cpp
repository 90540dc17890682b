/*
 * Paints a rounded placeholder box with a light band that an endless animation carries across it.
 * Each animation step asks for a repaint; paintEvent reads the position through sweep() and hands
 * it to the static paint(), which keeps no state, so another owner can call it with a position it
 * drives itself. Showing the widget starts the animation and hiding it stops it, so a hidden box
 * asks for no repaints.
 */
#include "ui/kit/shimmer.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/tones.h"
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <algorithm>

namespace {
// The gradient's line reaches past the box on both sides, so the band enters and leaves it whole.
constexpr double kOverhang = 0.4;    // of the box's diagonal, on each side
constexpr double kBandHalf = 0.12;   // of the gradient's line
} // namespace

ShimmerBox::ShimmerBox(int radius, QWidget *parent) : QWidget(parent), m_radius(radius)
{
    setObjectName(QStringLiteral("shimmer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QStringLiteral("Loading"));
    m_sweep = new QVariantAnimation(this);
    m_sweep->setStartValue(0.0);
    m_sweep->setEndValue(1.0);
    m_sweep->setDuration(int(kSweepPeriod.count()));
    m_sweep->setEasingCurve(QEasingCurve::InOutSine);
    m_sweep->setLoopCount(-1);
    connect(m_sweep, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

bool ShimmerBox::isSweeping() const { return m_sweep->state() == QAbstractAnimation::Running; }

// A stopped animation keeps its last value, so a box that isn't sweeping answers 0 instead.
double ShimmerBox::sweep() const { return isSweeping() ? m_sweep->currentValue().toDouble() : 0.0; }

void ShimmerBox::paint(QPainter &painter, const QRectF &box, qreal radius, double sweep)
{
    const QColor base = Edge::divider();
    const QColor light = Ground::quiet();
    const QPointF diagonal = box.bottomRight() - box.topLeft();
    QLinearGradient gradient(box.topLeft() - kOverhang * diagonal, box.bottomRight() + kOverhang * diagonal);
    // The centre runs from 0.12 to 0.88 of the line, which keeps the band's three stops within the
    // 0 to 1 that setColorAt accepts; at sweep 0.5 they lie at 0.38, 0.5 and 0.62.
    const double centre = kBandHalf + std::clamp(sweep, 0.0, 1.0) * (1 - 2 * kBandHalf);
    gradient.setColorAt(0.0, base);
    gradient.setColorAt(centre - kBandHalf, base);
    gradient.setColorAt(centre, light);
    gradient.setColorAt(centre + kBandHalf, base);
    gradient.setColorAt(1.0, base);
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, gradient);
    painter.restore();
}

void ShimmerBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_radius, sweep());
}

void ShimmerBox::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_sweep->start();
}

void ShimmerBox::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_sweep->stop();
}
