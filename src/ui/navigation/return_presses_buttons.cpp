/*
 * An application-wide event filter turns a plain Return or Enter press on the focused button into
 * a click and swallows the key. Every other event passes through untouched.
 */
#include "ui/navigation/return_presses_buttons.h"
#include "ui/kit/write_button.h"
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace {
class ReturnPressesButtons : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Keypad Enter carries KeypadModifier, so that one is masked out, while Ctrl+Return is
        // left alone. Skipping auto-repeat keeps a held key from clicking again and again.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || key->isAutoRepeat())
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || button != QApplication::focusWidget() || !button->isEnabled())
            return false;
        // Swallows the key without clicking, so that a button marked this way stays inert and no
        // parent widget acts on the press instead.
        if (button->property(kPressesDead).toBool())
            return true;
        // A dialog's own buttons already take Return.
        if (auto *push = qobject_cast<QPushButton *>(button); push && (push->autoDefault() || push->isDefault()))
            return false;
        if (!qobject_cast<QPushButton *>(button) && !qobject_cast<QToolButton *>(button))
            return false;
        button->click();
        return true;
    }
};
} // namespace

void installReturnPressesButtons(QCoreApplication *app)
{
    app->installEventFilter(new ReturnPressesButtons(app));
}
