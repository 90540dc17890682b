/*
 * Draws the on-screen keyboard and turns taps and drags into calls and signals. The controller
 * holds the mode and modifiers; the widget builds one button for each key of the current mode, and
 * a click goes to the controller's press(). Its signals lead back here: a new mode rebuilds the
 * buttons, a changed modifier refreshes their texts and checks. m_keys lists the buttons in the
 * layout's row order, and refreshing and placing pair buttons with keys by that position, so the
 * order must match. Drag areas only report movement and leave the moving to whoever listens.
 */
#include "ui/keyboard/onscreen_keyboard.h"
#include "ui/kit/shown_text.h"
#include "ui/theme/app_theme.h"
#include "ui/keyboard/onscreen_keyboard_controller.h"
#include "ui/keyboard/onscreen_keyboard_layout.h"
#include "ui/theme/tones.h"
#include "ui/private/tones_of.h"
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <cmath>

namespace {
// Light-theme colours of the keyboard.
const QColor kGripFill = Ground::quiet();
const QColor kGripIcon = Ink::muted();
// Each key's slot includes one gap after it, so the sums in placeKeys add one extra gap for the
// last key, which has no neighbour.
constexpr int kKeyGap = 4;
constexpr int kPadding = 6;

QString keyId(const OnscreenKeyboardKey &key)
{
    if (!key.isText())
        return key.action;
    return key.primary == QLatin1String(" ") ? QStringLiteral("space") : key.primary;
}

// Two columns of three dots: the drag-indicator mark.
void paintDots(QPainter &p, const QPointF &centre, qreal size, const QColor &colour)
{
    const qreal r = size / 10.0;
    const qreal dx = size / 5.0;
    const qreal dy = size / 3.0;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (int col = -1; col <= 1; col += 2) {
        for (int row = -1; row <= 1; ++row)
            p.drawEllipse(QPointF(centre.x() + col * dx, centre.y() + row * dy), r, r);
    }
}
} // namespace

OnscreenKeyboardDragArea::OnscreenKeyboardDragArea(Look look, QWidget *parent) : QWidget(parent), m_look(look)
{
    // Pressing the area must not take the focus: an attached field that loses it closes the
    // keyboard.
    setFocusPolicy(Qt::NoFocus);
    if (look == Look::WidthGrip) {
        setFixedSize(20, 28);
        setCursor(Qt::SizeHorCursor);
        setObjectName(QStringLiteral("onscreenKeyboardWidthGrip"));
        setAccessibleName(QStringLiteral("Keyboard width"));
    } else {
        setFixedSize(40, 28);
        setCursor(Qt::SizeAllCursor);
        setObjectName(QStringLiteral("onscreenKeyboardDragHandle"));
        setAccessibleName(QStringLiteral("Move keyboard"));
    }
}

void OnscreenKeyboardDragArea::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    if (m_look == Look::WidthGrip) {
        QPainterPath box;
        box.addRoundedRect(r, 4, 4);
        p.fillPath(box, kGripFill);
        paintDots(p, r.center(), 14, kGripIcon);
    } else {
        p.setPen(QPen(kGripIcon, 2, Qt::SolidLine, Qt::RoundCap));
        const qreal mid = r.center().y();
        p.drawLine(QPointF(8, mid - 3), QPointF(r.width() - 8, mid - 3));
        p.drawLine(QPointF(8, mid + 3), QPointF(r.width() - 8, mid + 3));
    }
}

void OnscreenKeyboardDragArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_dragging = true;
    m_last = event->globalPosition().toPoint();
    event->accept();
}

void OnscreenKeyboardDragArea::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    // Screen coordinates: the area itself moves while the keyboard follows the drag.
    const QPoint now = event->globalPosition().toPoint();
    const QPoint delta = now - m_last;
    // The next delta counts from here, so the reported steps add up to the whole drag.
    m_last = now;
    if (!delta.isNull())
        Q_EMIT dragMoved(delta);
}

void OnscreenKeyboardDragArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    // Reports the distance left since the last move before dragFinished. m_dragging must still be
    // set, or mouseMoveEvent returns at once.
    mouseMoveEvent(event);
    m_dragging = false;
    Q_EMIT dragFinished();
}

OnscreenKeyboard::OnscreenKeyboard(OnscreenKeyboardController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("onscreenKeyboard"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "#onscreenKeyboard { background: %1; border: 1px solid %2; border-radius: 8px; }"
        "#onscreenKeyboard QPushButton { background: white; color: %3; border: 1px solid %2;"
        " border-radius: 6px; padding: 0; }"
        "#onscreenKeyboard QPushButton:pressed { background: %4; }"
        "#onscreenKeyboard QPushButton:checked { background: %5; color: white; border-color: %5; }")
                      .arg(Ground::hover().name(), Edge::outline().name(), Ink::text().name(),
                           Edge::divider().name(), Tones::accent().ink.name()));

    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("onscreenKeyboardControlBar"));
    auto *barLayout = new QHBoxLayout(m_bar);
    barLayout->setContentsMargins(kPadding, 2, kPadding, 2);
    barLayout->setSpacing(2);
    m_handle = new OnscreenKeyboardDragArea(OnscreenKeyboardDragArea::Look::Handle, m_bar);
    barLayout->addWidget(m_handle);
    barLayout->addStretch(1);
    m_controls = new QHBoxLayout;
    m_controls->setSpacing(2);
    barLayout->addLayout(m_controls);

    m_keyArea = new QWidget(this);
    m_keyArea->setObjectName(QStringLiteral("onscreenKeyboardKeys"));

    connect(m_controller, &OnscreenKeyboardController::modeChanged, this, &OnscreenKeyboard::rebuildKeys);
    connect(m_controller, &OnscreenKeyboardController::modifiersChanged, this, &OnscreenKeyboard::refreshKeys);
    // The controller sends no signal for the mode it starts in, so the first keys are built here;
    // m_keyArea must exist by then.
    rebuildKeys();
}

int OnscreenKeyboard::heightForKeyboardWidth(int width, double aspectRatio)
{
    // At width 800 and ratio 4 the keys get 200 and the total is 232. The ratio must not be zero.
    return kControlBarHeight + int(std::lround(width / aspectRatio));
}

void OnscreenKeyboard::addControl(QWidget *control)
{
    control->setFocusPolicy(Qt::NoFocus);
    m_controls->addWidget(control);
}

void OnscreenKeyboard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeKeys();
}

void OnscreenKeyboard::rebuildKeys()
{
    // A key's own tap may switch the mode from inside its click: delete the old keys later.
    for (QPushButton *old : std::as_const(m_keys)) {
        // Hidden at once, since deleteLater leaves the old keys in place until the event loop runs
        // again.
        old->hide();
        old->deleteLater();
    }
    m_keys.clear();

    for (const OnscreenKeyboardRow &row : m_controller->currentMode().rows) {
        for (const OnscreenKeyboardKey &key : row) {
            auto *button = new QPushButton(m_keyArea);
            button->setObjectName(QStringLiteral("onscreenKey_") + keyId(key));
            button->setFocusPolicy(Qt::NoFocus);
            button->setCheckable(key.toggle || key.action == QLatin1String("shift"));
            // Holding the key repeats clicked, so it goes on deleting.
            button->setAutoRepeat(key.action == QLatin1String("backspace"));
            if (!key.accessibleName.isEmpty())
                button->setAccessibleName(key.accessibleName);
            button->setProperty("flex", key.flex);
            const OnscreenKeyboardKey *k = &key; // the layout is constant and outlives the keys
            connect(button, &QPushButton::clicked, this, [this, k] {
                m_controller->press(*k);
                // A checkable button flips itself when clicked. This sets it back to the
                // controller's state even when press() changed no modifier and sent no signal.
                refreshKeys();
            });
            m_keys << button;
            button->show();
        }
    }
    refreshKeys();
    placeKeys();
}

void OnscreenKeyboard::refreshKeys()
{
    int i = 0;
    for (const OnscreenKeyboardRow &row : m_controller->currentMode().rows) {
        for (const OnscreenKeyboardKey &key : row) {
            if (i >= m_keys.size())
                return;
            QPushButton *button = m_keys.at(i++);
            // A key labelled with its own character follows Shift and Caps Lock, such as a and A;
            // one with a separate label keeps it.
            const QString shown = key.isText() && key.label == key.primary ? m_controller->textFor(key) : key.label;
            // "&" would otherwise mark a mnemonic and vanish.
            button->setText(shortcutFree(shown));
            // setChecked sends toggled, not clicked, so this does not press the key again.
            if (button->isCheckable())
                button->setChecked(m_controller->isActionActive(key.action));
        }
    }
}

void OnscreenKeyboard::placeKeys()
{
    m_bar->setGeometry(0, 0, width(), kControlBarHeight);
    const QRect area(kPadding, kControlBarHeight, width() - 2 * kPadding, height() - kControlBarHeight - kPadding);
    m_keyArea->setGeometry(area);

    const QList<OnscreenKeyboardRow> &rows = m_controller->currentMode().rows;
    if (rows.isEmpty() || area.width() <= 0 || area.height() <= 0)
        return;
    // The extra gap makes the last row end at the area's edge: height 196 and 4 rows give steps of
    // 50, keys 46 high and a last row from 150 to 196.
    const double rowHeight = double(area.height() + kKeyGap) / rows.size();
    const int keyHeight = std::max(1, int(rowHeight) - kKeyGap);
    QFont keyFont = font();
    keyFont.setPixelSize(std::clamp(keyHeight * 2 / 5, 8, 28));

    int i = 0;
    for (int r = 0; r < rows.size(); ++r) {
        // Flex counts within its row alone, so each row fills the width whatever its sum, which
        // must be above zero.
        double flexSum = 0;
        for (const OnscreenKeyboardKey &key : rows.at(r))
            flexSum += key.flex;
        const double usable = area.width() + kKeyGap;
        double x = 0;
        for (const OnscreenKeyboardKey &key : rows.at(r)) {
            if (i >= m_keys.size())
                return;
            const double w = usable * key.flex / flexSum;
            QPushButton *button = m_keys.at(i++);
            // One font object serves all keys, so bold is set for each key, on or off.
            keyFont.setBold(key.boldLabel);
            button->setFont(keyFont);
            // Both edges are rounded from the exact x, so errors do not add up along the row.
            // Width 300 with three equal keys gives starts 0, 101 and 203, widths 97, 98 and 97,
            // and the last key ends at 300.
            button->setGeometry(int(std::lround(x)), int(std::lround(r * rowHeight)),
                                std::max(1, int(std::lround(x + w)) - int(std::lround(x)) - kKeyGap), keyHeight);
            x += w;
        }
    }
}
