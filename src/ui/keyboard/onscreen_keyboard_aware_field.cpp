/*
 * Ties a line edit's focus to the application's on-screen keyboard: gaining it opens the keyboard
 * through the host in the mode the input hints call for, losing it closes the keyboard again.
 * While that is in use the platform's own input method stays off.
 */
#include "ui/keyboard/onscreen_keyboard_aware_field.h"
#include "ui/keyboard/onscreen_keyboard_controller.h"
#include "ui/keyboard/onscreen_keyboard_host.h"
#include "ui/keyboard/onscreen_keyboard_layout.h"
#include "ui/keyboard/onscreen_keyboard_prefs.h"

OnscreenKeyboardAwareField::OnscreenKeyboardAwareField(QWidget *parent)
    : OnscreenKeyboardAwareField(OnscreenKeyboardPrefs::useOnscreenKeyboard(), parent)
{
}

OnscreenKeyboardAwareField::OnscreenKeyboardAwareField(bool useOnscreenKeyboard, QWidget *parent) : QLineEdit(parent)
{
    setUseOnscreenKeyboard(useOnscreenKeyboard);
}

void OnscreenKeyboardAwareField::setUseOnscreenKeyboard(bool use)
{
    m_useOnscreenKeyboard = use;
    // With the on-screen keyboard the platform is asked for no soft keyboard of its own.
    setAttribute(Qt::WA_InputMethodEnabled, !use && !isReadOnly());
}

QString OnscreenKeyboardAwareField::inferKeyboardMode(Qt::InputMethodHints hints)
{
    // One matching hint is enough; other hints set beside it do not matter.
    if (hints & (Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly | Qt::ImhDialableCharactersOnly))
        return PosKeyboardLayout::kNumericMode;
    return PosKeyboardLayout::kDefaultMode;
}

void OnscreenKeyboardAwareField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (!m_useOnscreenKeyboard)
        return;
    if (OnscreenKeyboardHost *host = OnscreenKeyboardHost::instance())
        host->openFor(this, keyboardMode());
}

void OnscreenKeyboardAwareField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    OnscreenKeyboardHost *host = OnscreenKeyboardHost::instance();
    // Only the field the controller types into may close the keyboard. The preference is not
    // checked, so a field switched off while it has the focus still closes what it opened.
    if (host && host->controller()->target() == this)
        host->closeKeyboard();
}

void OnscreenKeyboardAwareField::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    // QLineEdit turns the input method back on when it becomes editable.
    if (event->type() == QEvent::ReadOnlyChange && m_useOnscreenKeyboard)
        setAttribute(Qt::WA_InputMethodEnabled, false);
}
