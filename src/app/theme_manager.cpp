#include "app/theme_manager.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/widget_rules.h"
#include <QApplication>
#include <QStyleFactory>

ThemeManager &ThemeManager::instance()
{
    static ThemeManager *manager = new ThemeManager;
    return *manager;
}

void ThemeManager::applyTheme(QApplication &app)
{
    applyThemeWithoutFont(app);
    applyFont(app);
}

void ThemeManager::applyThemeWithoutFont(QApplication &app)
{
    // Fusion draws from the palette on every platform, so the colours hold everywhere.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(fusion);
    installWidgetRules(app);
    app.setPalette(AppTheme::lightPalette());
    // The application's own sheet: the theme every widget starts from, which looks then refine.
    app.setStyleSheet(AppTheme::styleSheet());
}

void ThemeManager::applyFont(QApplication &app) { app.setFont(AppTheme::textStyle(AppTheme::TextStyle::BodyMedium)); }
