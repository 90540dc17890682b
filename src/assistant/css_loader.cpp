/*
 * Draws the loader: two white rings that take over from each other in an endless cycle. A looping
 * animation feeds its value to the widget, which repaints; geometry() turns the value into the
 * sizes of the rings, and the painter draws a glow and then a ring for each one present. The show
 * event starts the animation and the hide event stops it.
 */
#include "assistant/css_loader.h"
#include <QPainter>
#include <QRadialGradient>
#include <QVariantAnimation>
#include <cmath>

namespace {
double easeOutQuad(double t) { return 1 - (1 - t) * (1 - t); }

bool visible(const LoaderRing &ring) { return ring.thickness > 0.5 && ring.opacity > 0.01; }

// A soft disc: the glow behind a ring, its edge faded over about two sigmas.
void paintGlow(QPainter &painter, QPointF centre, double radius, double opacity, double sigma)
{
    const double outer = radius + 2 * sigma;
    QRadialGradient gradient(centre, outer);
    QColor white(255, 255, 255);
    white.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    QColor clear = white;
    clear.setAlphaF(0);
    gradient.setColorAt(0, white);
    // For a small ring radius - 2 * sigma is negative, and a gradient stop must lie between 0 and
    // 1.
    gradient.setColorAt(std::max(0.0, (radius - 2 * sigma) / outer), white);
    gradient.setColorAt(1, clear);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(centre, outer, outer);
}

// A blurred ring: a few widening strokes at falling opacity stand in for the blur.
void paintRing(QPainter &painter, QPointF centre, const LoaderRing &ring, double sigma)
{
    painter.setBrush(Qt::NoBrush);
    constexpr int kPasses = 4;
    // Runs from the widest, faintest stroke to the narrowest, so the ring at its own thickness and
    // full opacity lands on top.
    for (int i = kPasses; i >= 0; --i) {
        const double spread = sigma * i / kPasses;
        QColor white(255, 255, 255);
        white.setAlphaF(float(std::clamp(ring.opacity / (1 + i), 0.0, 1.0)));
        QPen pen(white, ring.thickness + spread);
        painter.setPen(pen);
        painter.drawEllipse(centre, ring.radius, ring.radius);
    }
}
} // namespace

// With w = 100, b is 16.67. At v = 0.3 the outer ring's t is 0.75, so its thickness is 4.17, its
// opacity 0.2 and its radius 47.9; its outer edge stays at 50. The inner ring keeps its inner edge
// at 33.3 and grows outwards. At v = 1 it matches the outer ring at v = 0, so the loop restarts
// without a jump.
LoaderFrame CSSLoaderPainter::geometry(double v, double w)
{
    const double b = w / 6;
    LoaderFrame frame;
    if (v <= 0.6) {
        const double t = easeOutQuad(v / 0.6);
        const double thickness = b * (1 - t);
        const LoaderRing ring{thickness, 0.8 * (1 - t), w / 2 - thickness / 2};
        if (visible(ring))
            frame.outer = ring;
    }
    if (v > 0.4) {
        const double t = easeOutQuad((v - 0.4) / 0.6);
        const double thickness = b * t;
        const LoaderRing ring{thickness, 0.8 * t, (w - 2 * b) / 2 + thickness / 2};
        if (visible(ring))
            frame.inner = ring;
    }
    return frame;
}

void CSSLoaderPainter::paint(QPainter &painter, const QRectF &area) const
{
    const LoaderFrame frame = geometry(m_value, area.width());
    const QPointF centre = area.center();
    painter.setRenderHint(QPainter::Antialiasing);
    if (frame.outer) {
        paintGlow(painter, centre, frame.outer->radius, frame.outer->opacity * 0.4, 20);
        paintRing(painter, centre, *frame.outer, 4);
    }
    if (frame.inner) {
        paintGlow(painter, centre, frame.inner->radius, frame.inner->opacity * 0.4, 20);
        paintRing(painter, centre, *frame.inner, 8);
    }
}

CSSLoader::CSSLoader(QWidget *parent) : QWidget(parent), m_controller(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("cssLoader"));
    // Room around the 100 by 100 drawing for its glow.
    setFixedSize(kDrawing + 2 * kGlowRoom, kDrawing + 2 * kGlowRoom);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // With int ends the values between would be whole numbers, and the rings would not move
    // smoothly.
    m_controller->setStartValue(0.0);
    m_controller->setEndValue(1.0);
    m_controller->setDuration(2000);
    m_controller->setLoopCount(-1);
    connect(m_controller, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_value = v.toDouble();
        update();
    });
}

bool CSSLoader::isAnimating() const { return m_controller->state() == QAbstractAnimation::Running; }

void CSSLoader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    CSSLoaderPainter(m_value).paint(painter, QRectF((width() - kDrawing) / 2.0, (height() - kDrawing) / 2.0,
                                                    kDrawing, kDrawing));
}

void CSSLoader::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_controller->start();
}

void CSSLoader::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_controller->stop();
}
