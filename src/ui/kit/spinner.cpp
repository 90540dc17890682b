/*
 * Draws a ring, either turning with a gap or filled to a known share, through one arc helper. The
 * widget's animation asks for a repaint at each step, and paintEvent passes its current value on
 * as the angle. Showing the widget starts the animation and hiding it stops it; an owner that
 * takes a turn from makeTurn() has to do both itself.
 */
#include "ui/kit/spinner.h"
#include <QPainter>
#include <QVariantAnimation>

namespace {
// An arc of the ring inside `box`, in sixteenths of a degree as QPainter counts them.
void paintArc(QPainter &painter, const QRectF &box, const QColor &color, int start, int span)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, qMax(2.0, box.width() / 9));
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The stroke straddles its path, so an inset of one pen width keeps it within the box: a box
    // 36 wide gets a pen of 4 and a path 4 in, with the stroke's outer edge 2 in.
    const qreal w = pen.widthF();
    painter.drawArc(box.adjusted(w, w, -w, -w), start, span);
    painter.restore();
}
} // namespace

Spinner::Spinner(int size, const QColor &color, QWidget *parent) : QWidget(parent), m_color(color)
{
    setFixedSize(size, size);
    setAccessibleName(QStringLiteral("In progress"));
    m_turn = makeTurn(this);
}

void Spinner::setColor(const QColor &color)
{
    m_color = color;
    update();
}

bool Spinner::isTurning() const { return m_turn->state() == QAbstractAnimation::Running; }

QVariantAnimation *Spinner::makeTurn(QWidget *owner)
{
    auto *turn = new QVariantAnimation(owner);
    turn->setStartValue(0.0);
    turn->setEndValue(360.0);
    turn->setDuration(int(kTurnPeriod.count()));
    turn->setLoopCount(-1);
    QObject::connect(turn, &QVariantAnimation::valueChanged, owner, [owner] { owner->update(); });
    return turn;
}

void Spinner::paint(QPainter &painter, const QRectF &box, const QColor &color, qreal angle)
{
    // QPainter counts angles counter-clockwise, so the minus turns the ring clockwise.
    paintArc(painter, box, color, int(-angle * 16), 270 * 16);
}

void Spinner::paintFraction(QPainter &painter, const QRectF &box, const QColor &color, qreal fraction)
{
    // A negative span runs clockwise: 0.25 gives -1440 sixteenths, a quarter turn. Shares outside
    // 0 to 1 are clamped.
    paintArc(painter, box, color, 90 * 16, -int(qBound(0.0, fraction, 1.0) * 360 * 16));
}

QPixmap Spinner::pixmap(int size, const QColor &color, qreal angle)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    paint(painter, QRectF(0, 0, size, size), color, angle);
    return picture;
}

void Spinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_color, m_turn->currentValue().toReal());
}

void Spinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_turn->start();
}

void Spinner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_turn->stop();
}
