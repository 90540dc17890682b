/*
 * Maps key presses to dashboard actions through an ordered list of bindings. The list is filled
 * from the callbacks that are set, and more can be added behind them. A press runs down the list
 * and the first binding that accepts it runs alone, so a later binding for the same key takes
 * effect only when the earlier one was left out as empty.
 */
#include "dashboard/desktop_shortcut_bindings.h"
#include <QKeyEvent>

bool ShortcutActivator::accepts(int pressedKey, Qt::KeyboardModifiers modifiers) const
{
    if (pressedKey != key || modifiers.testFlag(Qt::KeypadModifier))
        return false;
    // AltGr reaches some platforms as the group switch: it counts as Alt.
    const Qt::KeyboardModifiers relevant = modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier
                                                        | Qt::MetaModifier | Qt::GroupSwitchModifier);
    // The match is exact: Ctrl+Shift+S leaves Ctrl and Shift here, which differs from Ctrl alone,
    // so it is not taken for Ctrl+S.
    return relevant == (control ? Qt::KeyboardModifiers(Qt::ControlModifier) : Qt::KeyboardModifiers());
}

DesktopShortcutBindings DesktopShortcutBindings::fromCallbacks(const ShortcutCallbacks &c)
{
    DesktopShortcutBindings bindings;
    bindings.bind({Qt::Key_S, true}, c.onSearch);
    bindings.bind({Qt::Key_F, true}, c.onSearch);
    bindings.bind({Qt::Key_R, true}, c.onRefresh);
    bindings.bind({Qt::Key_F5, false}, c.onRefresh);
    bindings.bind({Qt::Key_M, true}, c.onOpenMenu);
    bindings.bind({Qt::Key_Escape, false}, c.onEscape);
    // Tested here because the lambda below is never empty itself: bind would accept it, and a
    // press would then call an empty function.
    if (c.onSwitchTab) {
        const int keys[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4};
        for (int index = 0; index < 4; ++index) {
            auto switchTab = c.onSwitchTab;
            // Indexes start at 0, so Ctrl+3 calls switchTab(2).
            bindings.bind({keys[index], true}, [switchTab, index]() { switchTab(index); });
        }
    }
    bindings.bind({Qt::Key_5, true}, c.onOpenAssistant);
    return bindings;
}

void DesktopShortcutBindings::bind(ShortcutActivator activator, Action action)
{
    if (action)
        m_bindings.append(Binding{activator, std::move(action)});
}

bool DesktopShortcutBindings::handle(int key, Qt::KeyboardModifiers modifiers) const
{
    for (const Binding &binding : m_bindings) {
        if (binding.activator.accepts(key, modifiers)) {
            // A copy: the action may replace these bindings.
            const Action action = binding.action;
            action();
            return true;
        }
    }
    return false;
}

bool DesktopShortcutBindings::handle(const QKeyEvent &event) const
{
    return handle(event.key(), event.modifiers());
}

QList<ShortcutActivator> DesktopShortcutBindings::activators() const
{
    QList<ShortcutActivator> out;
    for (const Binding &binding : m_bindings)
        out.append(binding.activator);
    return out;
}
