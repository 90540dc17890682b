/*
 * Ties buttons to the writes they start and keeps stray presses from starting one. A bound button
 * takes its enabled and busy state from the write each time the write signals a change. Event
 * filters do the rest: one swallows presses on a confirm button for a short time after it appears,
 * the other turns Return in a field into a click, and the two meet in the kPressesDead property.
 */
#include "ui/kit/write_button.h"
#include "core/write_once.h"
#include "ui/kit/busy_button.h"
#include "ui/overlays/snack_bar_helper.h"
#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {
// Handed out by reference so that setConfirmArmDelay can change it; disarm() reads it each time,
// so guards already installed follow the new value.
std::chrono::milliseconds &armDelay()
{
    static std::chrono::milliseconds delay = kConfirmArmDelay;
    return delay;
}

const char *const kCanPress = "dormekWriteCanPress";

// Wraps the condition so that a plain pointer to it can travel in a QVariant property on the
// button.
struct CanPress
{
    std::function<bool()> test;
};

void follow(WriteOnce *write, QAbstractButton *button)
{
    bool allowed = write->isOpen();
    // The form's condition is asked only while the write is open, so it can narrow the permission
    // but never widen it.
    if (allowed) {
        const auto *can = button->property(kCanPress).value<CanPress *>();
        if (can && can->test)
            allowed = can->test();
    }
    button->setEnabled(allowed);
    if (auto *busy = qobject_cast<BusyButton *>(button))
        busy->setBusy(write->isBusy());
}

const char *const kConfirmGuard = "dormekConfirmGuard";

class ConfirmGuard : public QObject
{
public:
    explicit ConfirmGuard(QAbstractButton *button) : QObject(button), m_button(button)
    {
        setObjectName(QString::fromLatin1(kConfirmGuard));
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { m_button->setProperty(kPressesDead, false); });
        // A button already on screen gets no Show event for now, so its dead time has to start
        // here.
        if (button->isVisible())
            disarm();
    }

    void disarm()
    {
        // The property is for pressOnReturn: its click() sends no mouse or key event, so this
        // filter would not see it. Starting a running timer again begins the interval anew.
        m_button->setProperty(kPressesDead, true);
        m_timer.start(armDelay());
    }

protected:
    // Presses are eaten rather than the button disabled: a disabled button would lose the focus the
    // step gives it.
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            disarm();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // With a delay of 500 ms, a press at 400 ms released at 600 ms does nothing: the press
            // was swallowed, so the button never went down and the release finds nothing to
            // finish.
            return m_timer.isActive();
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // A held Return repeats into whatever took the focus: only a fresh press counts.
            return m_timer.isActive() || static_cast<QKeyEvent *>(event)->isAutoRepeat();
        default:
            break;
        }
        return false;
    }

private:
    QAbstractButton *m_button;
    QTimer m_timer;
};

class ReturnPresses : public QObject
{
public:
    ReturnPresses(QLineEdit *field, QAbstractButton *button, std::function<bool()> ready)
        : QObject(field), m_button(button), m_ready(std::move(ready))
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // The button may be destroyed before the field, hence the QPointer check first. `ready` is
        // asked last, once the button itself would take a press.
        if (!key->isAutoRepeat() && m_button && m_button->isEnabled() && !m_button->property(kPressesDead).toBool() &&
            (!m_ready || m_ready()))
            m_button->click();
        // Return is consumed even when nothing was pressed, so it neither makes the field emit
        // returnPressed nor reaches a dialog's default button.
        return true;
    }

private:
    QPointer<QAbstractButton> m_button;
    std::function<bool()> m_ready;
};
} // namespace

Q_DECLARE_METATYPE(CanPress *)

void bindWriteButton(WriteOnce *write, QAbstractButton *button, std::function<bool()> canPress)
{
    if (canPress) {
        auto *holder = new CanPress{std::move(canPress)};
        button->setProperty(kCanPress, QVariant::fromValue(holder));
        // The property holds only a raw pointer, so the condition is freed when the button is
        // destroyed.
        QObject::connect(button, &QObject::destroyed, [holder] { delete holder; });
    }
    // With the button as context, the connection ends when either side is destroyed, and follow()
    // never runs on a dead button.
    QObject::connect(write, &WriteOnce::changed, button, [write, button] { follow(write, button); });
    follow(write, button);
}

// Emits the write's own signal although its state did not change, so whatever else listens to
// changed() runs as well.
void refreshWriteButtons(WriteOnce *write) { Q_EMIT write->changed(); }

void showMaybeSaved(QWidget *anchor, const QString &text)
{
    if (anchor)
        showSnackMessage(anchor, text, SnackKind::Warning, kMaybeSavedSnackDuration);
}

bool showWriteEnd(QWidget *anchor, WriteEnd end, const QString &text,
                  const std::function<void(const QString &)> &showError)
{
    return settleWrite(end, text, {.unsaved = showError, .maybeSaved = [anchor](const QString &words) {
                                       showMaybeSaved(anchor, words);
                                   }});
}

void guardConfirmButton(QAbstractButton *button) { button->installEventFilter(new ConfirmGuard(button)); }

void armConfirmButton(QAbstractButton *button)
{
    // The guard has no Q_OBJECT and so cannot be found by its class; its object name identifies
    // it, and the cast relies on no other direct child using that name.
    auto *guard = static_cast<ConfirmGuard *>(button->findChild<QObject *>(QString::fromLatin1(kConfirmGuard),
                                                                          Qt::FindDirectChildrenOnly));
    if (!guard) {
        // A new guard starts the dead time itself, at once if the button is visible and otherwise
        // when it is shown.
        guardConfirmButton(button);
        return;
    }
    guard->disarm();
}

void pressOnReturn(QLineEdit *field, QAbstractButton *button, std::function<bool()> ready)
{
    field->installEventFilter(new ReturnPresses(field, button, std::move(ready)));
}

void setConfirmArmDelay(std::chrono::milliseconds delay) { armDelay() = delay; }

std::chrono::milliseconds confirmArmDelay() { return armDelay(); }
