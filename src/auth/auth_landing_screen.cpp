/*
 * Builds one centred column with a badge, two texts and two buttons, and turns each button click
 * into a push of a new screen. The constructor makes the whole widget tree and hands it over with
 * setContent, while the click handlers look the navigator up only when they run. Construction and
 * each show event both clear the auth navigation flag, which is reached through a static call on
 * ApiService.
 */
#include "auth/auth_landing_screen.h"
#include "ui/theme/icons.h"
#include "auth/auth_widgets.h"
#include "auth/login_screen.h"
#include "auth/signup_screen.h"
#include "core/api_service.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/control_look.h"
#include "ui/navigation/navigator.h"
#include "ui/kit/widgets.h"
#include "ui/theme/tones.h"
#include "ui/kit/panel.h"
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AuthLandingScreen::AuthLandingScreen(QWidget *parent) : Screen(parent)
{
    setObjectName(QStringLiteral("AuthLandingScreen"));
    setProperty("screenName", QStringLiteral("AuthLandingScreen"));
    setTitle(QStringLiteral("Dormek Store"));
    ApiService::resetAuthNavigationFlag();

    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("landingPage"));
    page->setAttribute(Qt::WA_StyledBackground);
    Kit::ground(page, Kit::Panel::band, Kit::Fill::page);
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(24, 48, 24, 48);
    auto *holder = new QWidget(page);
    holder->setMaximumWidth(440);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // This stretch and the one after the tagline share the spare height equally, so the badge and
    // texts sit in the middle of the space above the buttons, which stay at the bottom.
    column->addStretch();
    column->addWidget(new IconBadge(Icons::store, 120, 60, holder), 0, Qt::AlignHCenter);
    column->addSpacing(16);
    auto *title = new QLabel(QStringLiteral("Dormek Store"), holder);
    title->setObjectName(QStringLiteral("landingTitle"));
    QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::HeadlineMedium);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto *line = new QLabel(QStringLiteral("Manage your store with ease"), holder);
    line->setAlignment(Qt::AlignCenter);
    setTextRole(line, TextRole::Muted);
    column->addWidget(line);
    column->addStretch();

    auto *create = new QPushButton(QStringLiteral("Create Account"), holder);
    create->setObjectName(QStringLiteral("createAccountButton"));
    create->setCursor(Qt::PointingHandCursor);
    create->setMinimumHeight(48);
    column->addWidget(create);
    auto *login = new QPushButton(QStringLiteral("Login"), holder);
    login->setObjectName(QStringLiteral("loginButton"));
    login->setCursor(Qt::PointingHandCursor);
    login->setMinimumHeight(48);
    Kit::asButton(login, Kit::ButtonKind::secondary);
    column->addWidget(login);
    outer->addWidget(holder, 1, Qt::AlignHCenter);
    // A widget added with a horizontal alignment gets its preferred width, not the whole row, so
    // this floor keeps the buttons at least 320 wide while the maximum caps them at 440.
    holder->setMinimumWidth(320);
    setContent(page);

    // With no navigator around the screen the click does nothing, and no sign-up screen is
    // created.
    connect(create, &QPushButton::clicked, this, [this] {
        if (Navigator *navigator = this->navigator())
            (void)navigator->push(new SignupScreen);
    });
    connect(login, &QPushButton::clicked, this, [this] {
        if (Navigator *navigator = this->navigator())
            (void)navigator->push(new LoginScreen);
    });
}

// Repeats the constructor's reset, because one screen object can be shown again long after it was
// built.
void AuthLandingScreen::showEvent(QShowEvent *event)
{
    Screen::showEvent(event);
    ApiService::resetAuthNavigationFlag();
}
