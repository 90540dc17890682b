#pragma once
#include "ui/screen.h"
#include "ui/screen_registry.h"

// Stands in for a screen whose area is not built yet: its title on a plain
// page. Keeps the values it was built with, so routes and menus can be checked.
class PlaceholderScreen : public Screen
{
    Q_OBJECT
public:
    PlaceholderScreen(QString screenName, const QString &title, ScreenArgs args, QWidget *parent = nullptr);

    QString screenName() const { return m_screenName; }
    const ScreenArgs &args() const { return m_args; }

private:
    QString m_screenName;
    ScreenArgs m_args;
};
