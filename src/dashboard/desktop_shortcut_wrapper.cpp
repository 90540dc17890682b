/*
 * Wraps a child widget and runs shortcuts for the key presses that reach the wrapper, either by
 * its own focus or passed up by a child that ignored them. A press without a binding goes on to
 * QWidget's handling.
 */
#include "dashboard/desktop_shortcut_wrapper.h"
#include <QKeyEvent>
#include <QVBoxLayout>

DesktopShortcutWrapper::DesktopShortcutWrapper(QWidget *child, const ShortcutCallbacks &callbacks, QWidget *parent)
    : QWidget(parent), m_child(child), m_bindings(DesktopShortcutBindings::fromCallbacks(callbacks))
{
    setObjectName(QStringLiteral("desktopShortcutWrapper"));
    setFocusPolicy(Qt::ClickFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_child);
}

void DesktopShortcutWrapper::addBinding(ShortcutActivator activator, DesktopShortcutBindings::Action action)
{
    m_bindings.bind(activator, std::move(action));
}

void DesktopShortcutWrapper::keyPressEvent(QKeyEvent *event)
{
    if (m_bindings.handle(*event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DesktopShortcutWrapper::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Focus is taken on the first show only, so showing the wrapper again does not pull it from a
    // field in use.
    if (!m_focusTaken) {
        m_focusTaken = true;
        setFocus(Qt::OtherFocusReason);
    }
}
