/*
 * Builds a page's top bar as one row: a leading button, the title, then actions. The constructor
 * fixes the colours from the tone and places the title. The back, menu and close setters end in
 * setLeading, which like addAction gets its button from makeButton. A back button made for a page
 * runs leavePage, which chooses between taking a route off the navigator and closing the widget.
 */
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/navigation/navigator.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include "ui/private/tones_of.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

namespace {
constexpr int kIconSize = 24;
} // namespace

AppBar::AppBar(const QString &title, Tone tone, QWidget *parent) : QWidget(parent), m_tone(tone)
{
    setObjectName(QStringLiteral("appBar"));
    // A QWidget subclass without a paintEvent of its own draws its style sheet background only
    // with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    if (tone == Tone::Primary) {
        setStyleSheet(QStringLiteral("QWidget#appBar { background: %1; } QWidget#appBar QLabel { color: %2; }"
                                     "QWidget#appBar QToolButton { border: none; padding: 8px; }")
                          .arg(Tones::accent().ink.name(), Ground::surface().name()));
    } else {
        setProperty("role", QStringLiteral("appBar"));
        setStyleSheet(QStringLiteral("QWidget#appBar QToolButton { border: none; padding: 8px; border-radius: 20px; }"
                                     "QWidget#appBar QToolButton:hover { background: %1; }")
                          .arg(Ground::hover().name()));
    }
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(8, 8, 8, 8);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("appBarTitle"));
    m_title->setFont(AppTheme::textStyle(AppTheme::TextStyle::TitleLarge));
    // Keeps a title that contains markup from being rendered as rich text.
    m_title->setTextFormat(Qt::PlainText);
    // The stretch gives the title the spare width, so actions added later sit at the far end.
    m_row->addWidget(m_title, 1);
}

QToolButton *AppBar::makeButton(QStringView icon, const QString &name, const QString &objectName,
                                std::function<void()> onClick)
{
    auto *button = new QToolButton(this);
    button->setObjectName(objectName);
    // The colour goes into the pixmap itself, since the style sheet's text colour would not reach
    // an icon.
    const QColor color = m_tone == Tone::Primary ? Ground::surface() : Ink::text();
    button->setIcon(QIcon(svgIconPixmap(icon, kIconSize, color)));
    button->setIconSize(QSize(kIconSize, kIconSize));
    button->setToolTip(name);
    button->setAccessibleName(name);
    button->setCursor(Qt::PointingHandCursor);
    // An empty function stays unconnected, as calling one throws.
    if (onClick)
        connect(button, &QToolButton::clicked, this, [onClick = std::move(onClick)] { onClick(); });
    return button;
}

QToolButton *AppBar::setLeading(QStringView icon, const QString &name, const QString &objectName,
                                std::function<void()> onClick)
{
    // Deleting the old button also takes it out of the row, so a pointer returned by an earlier
    // call must not be used after this. The first call deletes null, which does nothing.
    delete m_leading;
    m_leading = makeButton(icon, name, objectName, std::move(onClick));
    m_row->insertWidget(0, m_leading);
    return m_leading;
}

QToolButton *AppBar::setBackButton(QWidget *page)
{
    // The page can be gone before the click, so the handler holds a guarded pointer.
    QPointer<QWidget> target(page);
    return setBackButton([target] {
        if (target)
            leavePage(target);
    });
}

QToolButton *AppBar::setBackButton(std::function<void()> onBack)
{
    return setLeading(Icons::arrowBack, QStringLiteral("Back"), QStringLiteral("backButton"), std::move(onBack));
}

QToolButton *AppBar::setMenuButton(std::function<void()> onOpenMenu)
{
    return setLeading(Icons::menu, QStringLiteral("Menu"), QStringLiteral("menuButton"), std::move(onOpenMenu));
}

QToolButton *AppBar::setCloseButton(std::function<void()> onClose)
{
    return setLeading(Icons::close, QStringLiteral("Close"), QStringLiteral("closeButton"), std::move(onClose));
}

QToolButton *AppBar::addAction(QStringView icon, const QString &name, const QString &objectName,
                               std::function<void()> onClick)
{
    QToolButton *button = makeButton(icon, name, objectName, std::move(onClick));
    m_row->addWidget(button);
    return button;
}

void AppBar::leavePage(QWidget *page)
{
    Navigator *navigator = Navigator::of(page);
    // Navigator::of falls back to the root navigator, so finding one does not prove that the page
    // is a route of it.
    if (navigator && navigator->routeOf(page))
        navigator->removeRouteOf(page);
    else
        page->close();
}
