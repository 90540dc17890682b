#pragma once
#include "dashboard/shortcut_callbacks.h"
#include <QList>
#include <Qt>
#include <functional>

class QKeyEvent;

// One key with exactly its modifiers: Ctrl where `control` says so and nowhere
// else; Shift, Alt and the system key never.
struct ShortcutActivator
{
    int key = 0;
    bool control = false;

    // Keypad keys never match: the digits and the slash are those of the main keyboard.
    bool accepts(int pressedKey, Qt::KeyboardModifiers modifiers) const;
};

// The key map of the desktop shortcuts. Plain logic: no widget is needed to
// ask which action a key press runs. Every key repeat is a press of its own.
class DesktopShortcutBindings
{
public:
    using Action = std::function<void()>;

    // The dashboard's keys: Ctrl+S, Ctrl+F search; Ctrl+R, F5 refresh; Ctrl+M menu;
    // Escape; Ctrl+1 to Ctrl+4 the tabs 0 to 3; Ctrl+5 the assistant.
    static DesktopShortcutBindings fromCallbacks(const ShortcutCallbacks &callbacks);

    // An empty action is not bound.
    void bind(ShortcutActivator activator, Action action);

    // Runs the action bound to the press; answers whether one ran.
    bool handle(int key, Qt::KeyboardModifiers modifiers) const;
    bool handle(const QKeyEvent &event) const;

    QList<ShortcutActivator> activators() const;

private:
    struct Binding
    {
        ShortcutActivator activator;
        Action action;
    };
    QList<Binding> m_bindings;
};
