/*
 * Floats the keyboard widget over a parent frame and turns clicks, drags and frame events into its
 * size, place and visibility. Placement ends in relayout(), which fits m_keyboardWidth to the
 * frame and applies m_position; setPosition() and dragWidth() store a new value and then call it.
 * Opening and closing go to the controller, whose openChanged signal shows or hides this widget.
 * An event filter on the frame and its child widgets keeps the keyboard fitted and on top.
 */
#include "ui/keyboard/onscreen_keyboard_host.h"
#include "ui/keyboard/onscreen_keyboard.h"
#include "ui/keyboard/onscreen_keyboard_controller.h"
#include "ui/keyboard/onscreen_keyboard_layout.h"
#include "ui/keyboard/onscreen_keyboard_prefs.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace {
QPointer<OnscreenKeyboardHost> &currentHost()
{
    static QPointer<OnscreenKeyboardHost> host;
    return host;
}

QToolButton *controlButton(QWidget *parent, QStyle::StandardPixmap icon, const QString &tip, const QString &name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(16, 16));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    // The button must not take focus, or a click on it would pull the focus out of the field being
    // typed into.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
} // namespace

OnscreenKeyboardHost::OnscreenKeyboardHost(QWidget *frame, std::optional<double> initialWidth,
                                           std::optional<QPointF> initialPosition)
    : QWidget(frame),
      m_controller(new OnscreenKeyboardController(PosKeyboardLayout::instance(), this)),
      m_keyboard(new OnscreenKeyboard(m_controller, this)),
      m_widthGrip(new OnscreenKeyboardDragArea(OnscreenKeyboardDragArea::Look::WidthGrip)),
      m_raiseTimer(new QTimer(this)),
      m_keyboardWidth(initialWidth.value_or(kDefaultWidth)),
      m_initialWidth(initialWidth),
      m_initialPosition(initialPosition)
{
    setObjectName(QStringLiteral("onscreenKeyboardHost"));
    setFocusPolicy(Qt::NoFocus);
    auto *layout = new QHBoxLayout(this);
    // relayout() sizes this widget for the keyboard alone, so margins here would take room from
    // the keys.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_keyboard);

    QToolButton *bottom = controlButton(this, QStyle::SP_ArrowDown, QStringLiteral("Move to bottom"),
                                        QStringLiteral("onscreenKeyboardMoveToBottom"));
    QToolButton *top = controlButton(this, QStyle::SP_ArrowUp, QStringLiteral("Move to top"),
                                     QStringLiteral("onscreenKeyboardMoveToTop"));
    QToolButton *close = controlButton(this, QStyle::SP_TitleBarCloseButton, QStringLiteral("Close"),
                                       QStringLiteral("onscreenKeyboardClose"));
    auto *gripBox = new QWidget;
    auto *gripLayout = new QHBoxLayout(gripBox);
    gripLayout->setContentsMargins(0, 0, 4, 0);
    gripLayout->addWidget(m_widthGrip);
    m_keyboard->addControl(bottom);
    m_keyboard->addControl(top);
    m_keyboard->addControl(close);
    m_keyboard->addControl(gripBox);

    connect(bottom, &QToolButton::clicked, this, &OnscreenKeyboardHost::moveToBottom);
    connect(top, &QToolButton::clicked, this, &OnscreenKeyboardHost::moveToTop);
    connect(close, &QToolButton::clicked, this, &OnscreenKeyboardHost::closeAndSaveWidth);
    connect(m_widthGrip, &OnscreenKeyboardDragArea::dragMoved, this, [this](QPoint d) { dragWidth(d.x()); });
    // A drag step changes the width in memory only; it is written to the preferences once, when
    // the drag ends.
    connect(m_widthGrip, &OnscreenKeyboardDragArea::dragFinished, this,
            [this] { OnscreenKeyboardPrefs::setWidth(m_keyboardWidth); });
    connect(m_keyboard->dragHandle(), &OnscreenKeyboardDragArea::dragMoved, this, &OnscreenKeyboardHost::dragPosition);
    connect(m_controller, &OnscreenKeyboardController::openChanged, this, [this](bool open) {
        // The geometry is set before show(), so the keyboard does not first appear at an old
        // place, and raise() puts it above pages that came up while it was closed.
        if (open) {
            relayout();
            show();
            raise();
        } else {
            hide();
        }
    });

    // Pages, dialogs and sheets added to or raised in the frame later must stay below the keyboard.
    m_raiseTimer->setSingleShot(true);
    // A zero interval puts the raise off until the event loop runs again, and restarting a pending
    // timer merges a burst of events into one raise().
    m_raiseTimer->setInterval(0);
    connect(m_raiseTimer, &QTimer::timeout, this, [this] { raise(); });
    if (frame) {
        frame->installEventFilter(this);
        // Children that are already there send no further ChildAdded, so they are watched from
        // here on.
        for (QObject *child : frame->children())
            watchSibling(child);
    }

    // Without an explicit hide() a child widget is shown together with its parent.
    hide();
    currentHost() = this;
    build();
}

OnscreenKeyboardHost::~OnscreenKeyboardHost()
{
    // A newer host may have taken the slot by now, and the end of an older one must not clear it.
    if (currentHost() == this)
        currentHost() = nullptr;
}

OnscreenKeyboardHost *OnscreenKeyboardHost::instance()
{
    return currentHost();
}

void OnscreenKeyboardHost::setInitialValues(std::optional<double> initialWidth, std::optional<QPointF> initialPosition)
{
    // A width is taken only while the values held so far had none, so a repeated call does not
    // undo a width the user has dragged to since.
    if (initialWidth && !m_initialWidth)
        m_keyboardWidth = *initialWidth;
    m_initialWidth = initialWidth;
    m_initialPosition = initialPosition;
    build();
}

void OnscreenKeyboardHost::build()
{
    restorePositionIfNeeded();
    relayout();
}

void OnscreenKeyboardHost::restorePositionIfNeeded()
{
    if (m_positionRestored || !m_initialPosition)
        return;
    // Set before the timer fires, so another build() in the meantime does not queue a second
    // restore.
    m_positionRestored = true;
    const QPointF stored = *m_initialPosition;
    // Once the current frame is drawn, as the keyboard then has its size.
    QTimer::singleShot(0, this, [this, stored] { setPosition(stored); });
}

double OnscreenKeyboardHost::limitWidth(double width)
{
    // std::clamp would hand NaN back, and turning that into an int in drawnWidth() is undefined.
    // NaN and infinity therefore give 600, while 150 gives 280 and 5000 gives 1200.
    if (!std::isfinite(width))
        return kDefaultWidth;
    return std::clamp(width, kMinWidth, kMaxWidth);
}

int OnscreenKeyboardHost::drawnWidth() const
{
    double width = limitWidth(m_keyboardWidth);
    const QWidget *frame = parentWidget();
    if (frame && frame->width() > 0 && frame->height() > 0) {
        // Keys outside the window could not be reached.
        const double ratio = m_controller->layout().aspectRatio();
        // The height left beside the control bar, times the ratio, is the widest key area that
        // fits: 200 pixels at a ratio of 2.5 allow 500, even if 600 is wanted and the frame is
        // 1000 wide.
        const double fitHeight = (frame->height() - OnscreenKeyboard::kControlBarHeight) * ratio;
        width = std::min({width, double(frame->width()), fitHeight});
    }
    // A frame lower than the control bar makes fitHeight negative, hence the floor of 1.
    return std::max(1, int(std::floor(width)));
}

void OnscreenKeyboardHost::setPosition(QPointF position)
{
    // Each axis falls back on its own: a NaN x with a y of 0.2 gives (0.5, 0.2).
    const double x = std::isfinite(position.x()) ? std::clamp(position.x(), 0.0, 1.0) : 0.5;
    const double y = std::isfinite(position.y()) ? std::clamp(position.y(), 0.0, 1.0) : 1.0;
    m_position = QPointF(x, y);
    relayout();
}

void OnscreenKeyboardHost::moveToTop()
{
    setPosition(QPointF(0.5, 0.0));
}

void OnscreenKeyboardHost::moveToBottom()
{
    setPosition(QPointF(0.5, 1.0));
}

void OnscreenKeyboardHost::openFor(QLineEdit *field, const QString &mode)
{
    // Opening comes last, so the keyboard is shown with its field and mode already set.
    m_controller->attach(field);
    m_controller->switchMode(mode);
    m_controller->open();
}

void OnscreenKeyboardHost::closeKeyboard()
{
    m_controller->close();
}

bool OnscreenKeyboardHost::isOpen() const
{
    return m_controller->isOpen();
}

void OnscreenKeyboardHost::closeAndSaveWidth()
{
    closeKeyboard();
    // Saves the wanted width, not the drawn one, so closing in a small window does not shrink the
    // stored value.
    OnscreenKeyboardPrefs::setWidth(m_keyboardWidth);
}

void OnscreenKeyboardHost::relayout()
{
    const QWidget *frame = parentWidget();
    if (!frame)
        return;
    const int w = drawnWidth();
    const int h = OnscreenKeyboard::heightForKeyboardWidth(w, m_controller->layout().aspectRatio());
    // A frame 1000 wide with a keyboard of 600 leaves 400 free, so an x of 0.5 puts the left edge
    // at 200.
    const int freeW = std::max(0, frame->width() - w);
    const int freeH = std::max(0, frame->height() - h);
    setGeometry(int(std::lround(m_position.x() * freeW)), int(std::lround(m_position.y() * freeH)), w, h);
}

// With 900 stored but only 700 drawn, a step of -20 gives 680 and shows at once; counted from 900
// it would give 880 and change nothing on screen.
void OnscreenKeyboardHost::dragWidth(int dx)
{
    // The drag grows or shrinks the keyboard from the width it is drawn at.
    m_keyboardWidth = limitWidth(drawnWidth() + dx);
    relayout();
}

void OnscreenKeyboardHost::dragPosition(QPoint delta)
{
    const QWidget *frame = parentWidget();
    if (!frame)
        return;
    // Pixels become fractions of the free room: 40 to the right with 400 free adds 0.1. An axis
    // without free room keeps its fraction, which also avoids dividing by zero.
    const double freeW = frame->width() - width();
    const double freeH = frame->height() - height();
    QPointF next = m_position;
    if (freeW > 0)
        next.setX(m_position.x() + delta.x() / freeW);
    if (freeH > 0)
        next.setY(m_position.y() + delta.y() / freeH);
    setPosition(next);
}

void OnscreenKeyboardHost::watchSibling(QObject *child)
{
    if (child == this || !child->isWidgetType())
        return;
    child->installEventFilter(this);
}

bool OnscreenKeyboardHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        switch (event->type()) {
        case QEvent::Resize:
            relayout();
            break;
        case QEvent::ChildAdded:
            // The child may still be under construction when this event arrives, so only QObject
            // calls are made on it.
            watchSibling(static_cast<QChildEvent *>(event)->child());
            m_raiseTimer->start();
            break;
        default:
            break;
        }
    } else if (watched != this && watched->parent() == parentWidget()
               && (event->type() == QEvent::ZOrderChange || event->type() == QEvent::Show)) {
        // raise() sends ZOrderChange to the host itself, which is not watched, so one raise does
        // not set off the next. A widget since moved to another parent still has the filter but
        // fails the parent test.
        m_raiseTimer->start();
    }
    return QWidget::eventFilter(watched, event);
}
