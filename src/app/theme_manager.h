#pragma once
#include <QObject>

class QApplication;

// Holds no setting of its own; the frame re-applies the theme when it signals.
// Nothing signals it while the application runs.
class ThemeManager : public QObject
{
    Q_OBJECT
public:
    static ThemeManager &instance();

    // The light theme on the whole application: style, palette, font and the style sheet.
    static void applyTheme(QApplication &app);

Q_SIGNALS:
    void themeChanged();

private:
    ThemeManager() = default;
};
