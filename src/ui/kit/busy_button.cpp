#include "ui/kit/busy_button.h"
#include "ui/kit/shown_text.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/spinner.h"
#include "ui/theme/tones.h"
#include <QPainter>
#include <QVariantAnimation>

namespace {
constexpr int kRingSize = 20;
} // namespace

BusyButton::BusyButton(const QString &text, QWidget *parent)
    : QPushButton(shortcutFree(text), parent), m_label(text), m_ringColor(Ground::surface())
{
    setAccessibleName(text);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(48);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_turn = Spinner::makeTurn(this);
}

void BusyButton::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    setText(busy ? QString() : shortcutFree(m_label));
    setAccessibleDescription(busy ? QStringLiteral("In progress") : QString());
    if (busy)
        m_turn->start();
    else
        m_turn->stop();
    update();
}

void BusyButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    if (!m_busy)
        return;
    QPainter painter(this);
    QRectF box(0, 0, kRingSize, kRingSize);
    box.moveCenter(QRectF(rect()).center());
    Spinner::paint(painter, box, m_ringColor, m_turn->currentValue().toReal());
}

void BusyButton::setLabel(const QString &text)
{
    m_label = text;
    if (!m_busy)
        setText(shortcutFree(m_label));
}
