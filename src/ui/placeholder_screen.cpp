/*
 * Builds a page that shows only its title, centred between two equal stretches, and keeps the name
 * and arguments it was given.
 */
#include "ui/placeholder_screen.h"
#include "ui/app_theme.h"
#include <QLabel>
#include <QVBoxLayout>

PlaceholderScreen::PlaceholderScreen(QString screenName, const QString &title, ScreenArgs args, QWidget *parent)
    : Screen(parent), m_screenName(std::move(screenName)), m_args(std::move(args))
{
    // Reads the member because the parameter has already been moved from.
    setObjectName(m_screenName);
    // Routes and traces name the screen it stands for, not this class.
    setProperty("screenName", m_screenName);
    setTitle(title);

    auto *label = new QLabel(title, this);
    label->setObjectName(QStringLiteral("placeholderTitle"));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(AppTheme::textStyle(AppTheme::TextStyle::HeadlineSmall));
    contentLayout()->addStretch();
    contentLayout()->addWidget(label);
    contentLayout()->addStretch();
    // Called in the constructor, as there is no content to wait for.
    markLoaded();
}
