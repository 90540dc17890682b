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
    // The same in two halves, so that the first window can show between them: all but the font,
    // then the font, whose family is looked up in the font database (read from disk the first
    // time). The first half alone leaves the application font as it was.
    static void applyThemeWithoutFont(QApplication &app);
    static void applyFont(QApplication &app);

Q_SIGNALS:
    void themeChanged();

private:
    ThemeManager() = default;
};
