/*
 * Draws an on/off switch and animates its knob. A toggle restarts the slide, each step of the
 * animation asks for a repaint, and paintEvent hands the knob's place to the static paintSwitch,
 * which takes all it draws from its arguments and so needs no widget.
 */
#include "ui/kit/toggle_switch.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/tones.h"
#include "ui/private/tones_of.h"
#include <QPainter>
#include <QVariantAnimation>

ToggleSwitch::ToggleSwitch(QWidget *parent) : QAbstractButton(parent), m_slide(new QVariantAnimation(this))
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    m_slide->setDuration(kSlideMs);
    m_slide->setStartValue(0.0);
    m_slide->setEndValue(0.0);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        m_slide->stop();
        // The animation keeps its last value after stop(), so a toggle in mid-slide turns back
        // from where the knob is: switched off at 0.4, it runs from 0.4 to 0.0 without a jump.
        m_slide->setStartValue(m_slide->currentValue().isValid() ? m_slide->currentValue() : QVariant(on ? 0.0 : 1.0));
        m_slide->setEndValue(on ? 1.0 : 0.0);
        m_slide->start();
    });
}

QSize ToggleSwitch::sizeHint() const { return {52, 32}; }

void ToggleSwitch::checkStateSet() { update(); }

void ToggleSwitch::nextCheckState() { setChecked(!isChecked()); }

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    // At rest the checked state decides, not the animation's last value, so a state set while
    // signals are blocked still shows correctly.
    const qreal at = m_slide->state() == QAbstractAnimation::Running ? m_slide->currentValue().toReal()
                                                                     : (isChecked() ? 1.0 : 0.0);
    QPainter painter(this);
    paintSwitch(&painter, QRectF(rect()), isChecked(), at, hasFocus());
}

void ToggleSwitch::paintSwitch(QPainter *painter, const QRectF &rect, bool on, qreal at, bool focused)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF track = rect.adjusted(2, 4, -2, -4);
    const qreal r = track.height() / 2;
    painter->setPen(on ? Qt::NoPen : QPen(Edge::outline(), 1.5));
    painter->setBrush(on ? Tones::accent().ink : Ground::quiet());
    painter->drawRoundedRect(track, r, r);
    const qreal knob = track.height() - 8;
    // The knob keeps 4 pixels from the track's ends. At 52 by 32 the track is 48 by 24 from x = 2
    // and the knob 16 wide, so x runs from 6 to 30.
    const qreal x = track.left() + 4 + at * (track.width() - 8 - knob);
    painter->setPen(Qt::NoPen);
    painter->setBrush(on ? Ground::surface() : Ink::muted());
    painter->drawEllipse(QRectF(x, track.top() + 4, knob, knob));
    if (focused) {
        painter->setPen(QPen(AppTheme::withAlpha(Tones::accent().ink, 120), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(rect.adjusted(1, 1, -1, -1), r + 2, r + 2);
    }
    painter->restore();
}
