/*
 * Maps a screen name to a title and a factory, and turns a name into a widget. A name with no
 * entry, or one whose factory is empty, ends in a placeholder page.
 */
#include "ui/navigation/screen_registry.h"
#include "ui/navigation/placeholder_screen.h"

ScreenRegistry &ScreenRegistry::instance()
{
    static ScreenRegistry registry;
    return registry;
}

void ScreenRegistry::registerScreen(const QString &name, const QString &title, ScreenFactory factory)
{
    m_entries.insert(name, Entry{title, std::move(factory)});
}

void ScreenRegistry::registerPlaceholder(const QString &name, const QString &title)
{
    m_entries.insert(name, Entry{title, {}});
}

bool ScreenRegistry::isPlaceholder(const QString &name) const
{
    auto it = m_entries.constFind(name);
    return it == m_entries.constEnd() || !it->factory;
}

QString ScreenRegistry::title(const QString &name) const
{
    auto it = m_entries.constFind(name);
    return it == m_entries.constEnd() ? name : it->title;
}

QWidget *ScreenRegistry::build(const QString &name, const ScreenArgs &args) const
{
    auto it = m_entries.constFind(name);
    if (it != m_entries.constEnd() && it->factory) {
        // A factory may answer null; that falls through to the placeholder as well, so callers get
        // a widget either way.
        if (QWidget *screen = it->factory(args))
            return screen;
    }
    return new PlaceholderScreen(name, title(name), args);
}
