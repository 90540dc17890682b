/*
 * Keeps the keyboard's state apart from its widgets: the mode, Shift and Caps Lock, the field
 * being typed into, and whether the keyboard is open. A pressed key comes in through press(),
 * which edits the target field or changes a modifier; mode, modifier and open changes go out as
 * signals. attach() and detach() set the target, open() and close() the open state, and close()
 * also lets the target go.
 */
#include "ui/keyboard/onscreen_keyboard_controller.h"
#include "ui/keyboard/onscreen_keyboard_layout.h"
#include <QLineEdit>

OnscreenKeyboardController::OnscreenKeyboardController(const OnscreenKeyboardLayout &layout, QObject *parent)
    : QObject(parent), m_layout(layout)
{
    Q_ASSERT(!layout.modes().isEmpty());
    m_mode = layout.modes().constFirst().name;
}

const OnscreenKeyboardMode &OnscreenKeyboardController::currentMode() const
{
    const OnscreenKeyboardMode *m = m_layout.mode(m_mode);
    return m ? *m : m_layout.modes().constFirst();
}

void OnscreenKeyboardController::switchMode(const QString &name)
{
    // Unknown names are ignored, so m_mode keeps naming a mode the layout has.
    if (name == m_mode || !m_layout.mode(name))
        return;
    m_mode = name;
    Q_EMIT modeChanged(m_mode);
}

bool OnscreenKeyboardController::isActionActive(const QString &action) const
{
    if (action == QLatin1String("shift"))
        return m_shift;
    if (action == QLatin1String("capslock"))
        return m_capsLock;
    return false;
}

void OnscreenKeyboardController::attach(QLineEdit *field)
{
    if (m_target == field)
        return;
    detach();
    m_target = field;
    if (field) {
        // A field destroyed while attached gets no focus-out of its own; close for it.
        m_targetGone = connect(field, &QObject::destroyed, this, [this] { close(); });
    }
}

void OnscreenKeyboardController::detach()
{
    // Otherwise destroying an earlier field would close the keyboard while it serves another.
    disconnect(m_targetGone);
    m_target = nullptr;
}

void OnscreenKeyboardController::open()
{
    if (m_open)
        return;
    m_open = true;
    Q_EMIT openChanged(true);
}

void OnscreenKeyboardController::close()
{
    // Comes before the check and the signal: the target is dropped even when already closed, and
    // listeners of openChanged find none.
    detach();
    if (!m_open)
        return;
    m_open = false;
    Q_EMIT openChanged(false);
}

QString OnscreenKeyboardController::textFor(const OnscreenKeyboardKey &key) const
{
    if (!key.isText())
        return {};
    // Shift and Caps Lock cancel out: both on gives a, one alone gives A. Caps Lock also picks the
    // secondary text, so 1 with secondary ! gives !.
    if (m_shift == m_capsLock)
        return key.primary;
    return key.secondary.isEmpty() ? key.primary.toUpper() : key.secondary;
}

void OnscreenKeyboardController::press(const OnscreenKeyboardKey &key)
{
    // A key's own function replaces all the handling below, including the release of Shift.
    if (key.onTap) {
        key.onTap(*this);
        return;
    }
    if (key.isText()) {
        type(textFor(key));
        // Shift lasts for one text key; Caps Lock stays until pressed again.
        setShift(false);
        return;
    }
    const QString &action = key.action;
    if (action == QLatin1String("backspace")) {
        backspace();
    } else if (action == QLatin1String("tab")) {
        type(QStringLiteral("\t"));
    } else if (action == QLatin1String("enter")) {
        if (m_target)
            m_target->clearFocus();
    } else if (action == QLatin1String("capslock")) {
        m_capsLock = !m_capsLock;
        Q_EMIT modifiersChanged();
    } else if (action == QLatin1String("shift")) {
        setShift(!m_shift);
    }
}

void OnscreenKeyboardController::type(const QString &text)
{
    if (!m_target || m_target->isReadOnly() || text.isEmpty())
        return;
    // Replaces the selection and leaves the caret behind the text, and keeps the field's
    // validator and length limit, as a typed key would.
    m_target->insert(text);
}

void OnscreenKeyboardController::backspace()
{
    if (!m_target || m_target->isReadOnly())
        return;
    // Deletes the selection, or else the character before the caret.
    m_target->backspace();
}

void OnscreenKeyboardController::setShift(bool on)
{
    if (m_shift == on)
        return;
    m_shift = on;
    Q_EMIT modifiersChanged();
}
