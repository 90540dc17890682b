#pragma once
#include "ui/navigation/screen.h"
#include "ui/navigation/screen_registry.h"

class AppBar;

// Stands in for a screen whose area is not built yet: its title on a plain
// page under a top bar with the way out (back, the menu, or close when the
// page is given an onClose). Keeps the values it was built with, so routes
// and menus can be checked.
class PlaceholderScreen : public Screen
{
    Q_OBJECT
public:
    PlaceholderScreen(QString screenName, const QString &title, ScreenArgs args, QWidget *parent = nullptr);

    QString screenName() const { return m_screenName; }
    const ScreenArgs &args() const { return m_args; }
    AppBar *appBar() const { return m_appBar; }

private:
    QString m_screenName;
    ScreenArgs m_args;
    AppBar *m_appBar = nullptr;
};
