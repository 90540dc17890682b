#include "ui/kit/busy_button.h"
#include "ui/kit/shown_text.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/spinner.h"
#include "ui/theme/tones.h"
#include <QPainter>
#include <QVariantAnimation>

namespace {
constexpr int kRingSize = 20;
constexpr int kSmallRingSize = 16;
} // namespace

BusyButton::BusyButton(const QString &text, QWidget *parent)
    : QPushButton(shortcutFree(text), parent), m_label(text), m_ringColor(Ground::surface())
{
    setAccessibleName(text);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(48);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_turn = Spinner::makeTurn(this);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this] { showTurn(); });
}

void BusyButton::setBusyWords(const QString &words)
{
    m_busyWords = words;
    if (m_busy)
        setText(shortcutFree(m_busyWords));
}

// With busy words the ring is the button's icon, so that the style sets it before the words.
void BusyButton::showTurn()
{
    if (!m_busy || m_busyWords.isEmpty())
        return;
    // Disabled while it saves: the ring in the ink of the disabled words beside it.
    const QColor color = isEnabled() ? m_ringColor : Ink::faint();
    const QPixmap ring = Spinner::pixmap(kSmallRingSize, color, m_turn->currentValue().toReal());
    QIcon icon;
    icon.addPixmap(ring, QIcon::Normal);
    icon.addPixmap(ring, QIcon::Disabled);
    setIcon(icon);
}

void BusyButton::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    setText(busy ? shortcutFree(m_busyWords) : shortcutFree(m_label));
    // Its icon gives way to the ring (set as the icon when words stand beside it).
    if (busy) {
        m_icon = icon();
        m_iconSize = iconSize();
        setIcon(QIcon());
        if (!m_busyWords.isEmpty())
            setIconSize(QSize(kSmallRingSize, kSmallRingSize));
    } else {
        setIcon(m_icon);
        setIconSize(m_iconSize);
    }
    setAccessibleDescription(busy ? QStringLiteral("In progress") : QString());
    if (busy)
        m_turn->start();
    else
        m_turn->stop();
    showTurn();
    update();
}

void BusyButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    if (!m_busy || !m_busyWords.isEmpty())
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
