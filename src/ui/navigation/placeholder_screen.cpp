#include "ui/navigation/placeholder_screen.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include <QLabel>
#include <QVBoxLayout>

PlaceholderScreen::PlaceholderScreen(QString screenName, const QString &title, ScreenArgs args, QWidget *parent)
    : Screen(parent), m_screenName(std::move(screenName)), m_args(std::move(args))
{
    setObjectName(m_screenName);
    // Routes and traces name the screen it stands for, not this class.
    setProperty("screenName", m_screenName);
    setTitle(title);

    // The way out a built screen will have: its own close, the menu of the page it sits in, or back.
    m_appBar = new AppBar(title, AppBar::Tone::Surface, this);
    if (m_args.onClose)
        m_appBar->setCloseButton(m_args.onClose);
    else if (m_args.onOpenDrawer)
        m_appBar->setMenuButton(m_args.onOpenDrawer);
    else
        m_appBar->setBackButton(this);
    contentLayout()->addWidget(m_appBar);

    auto *label = new QLabel(title, this);
    label->setObjectName(QStringLiteral("placeholderTitle"));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(AppTheme::textStyle(AppTheme::TextStyle::HeadlineSmall));
    contentLayout()->addStretch();
    contentLayout()->addWidget(label);
    contentLayout()->addStretch();
}
