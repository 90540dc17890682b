#pragma once
#include "dashboard/desktop_shortcut_bindings.h"
#include <QWidget>

// The shortcut layer around a view: key presses that reach the focused widget
// anywhere inside the child and are not used there rise to this layer, which
// runs the bound callback. The wrapper is also the focus node: it takes the
// keyboard focus by itself when first shown, and a click on a part of the
// child that takes no focus gives it back.
class DesktopShortcutWrapper : public QWidget
{
    Q_OBJECT
public:
    DesktopShortcutWrapper(QWidget *child, const ShortcutCallbacks &callbacks, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    // The owner's own keys, under the same modifier and repeat rules.
    void addBinding(ShortcutActivator activator, DesktopShortcutBindings::Action action);
    const DesktopShortcutBindings &bindings() const { return m_bindings; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *m_child;
    DesktopShortcutBindings m_bindings;
    bool m_focusTaken = false;
};
