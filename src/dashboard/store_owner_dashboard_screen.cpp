/*
 * Builds one page per tab entry and a bottom bar that switches them, and lays the assistant and
 * the shortcut help over both in the same grid cell. The tab list, the page stack and the bar
 * items share one index, so they are built from the same list in the same order. Taps, shortcuts
 * and the side menu change m_currentIndex or m_showAssistant and then call refreshFrame, which
 * carries that state to the stack, the bar items and the icon clock. The first showing also puts
 * an event filter on the window, so a close request becomes the exit question, and queues the
 * version check.
 */
#include "dashboard/store_owner_dashboard_screen.h"
#include "core/mobile_services.h"
#include "core/remote_config_service.h"
#include "core/spawn.h"
#include "core/version_utils.h"
#include "dashboard/desktop_shortcut_wrapper.h"
#include "dashboard/keyboard_shortcuts_overlay.h"
#include "dashboard/shortcut_callbacks.h"
#include "dashboard/store_main_drawer.h"
#include "ui/theme/app_theme.h"
#include "ui/navigation/desktop_action_controller.h"
#include "ui/navigation/drawer_service.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/outdated_version_dialog.h"
#include "ui/overlays/overlay_host.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/translated_text.h"
#include "ui/theme/tones.h"
#include "ui/kit/tone.h"
#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEasingCurve>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace dashboard_detail {

// One clock for the assistant icon's pulse, rotation and glow. It runs only
// while the assistant is shown, the only time the values are drawn.
class AssistantIconTicker : public QObject
{
    Q_OBJECT
public:
    explicit AssistantIconTicker(QObject *parent) : QObject(parent)
    {
        using D = StoreOwnerDashboardScreen;
        // A whole number of cycles of all three (pulse and glow go forwards and back).
        const int cycle = int(std::lcm(std::lcm(2 * D::kPulsePeriod.count(), D::kRotatePeriod.count()),
                                       2 * D::kGlowPeriod.count()));
        // The value runs linearly from 0 to the cycle length over as many milliseconds, so the
        // current value is the elapsed time itself. With periods of 2000, 4000 and 1500 ms the
        // cycle is lcm(4000, 4000, 3000) = 12000 ms. Pulse, rotation and glow are all back at
        // their start there, so the endless loop wraps without a jump. A changed period needs no
        // other edit here.
        m_clock = new QVariantAnimation(this);
        m_clock->setStartValue(0);
        m_clock->setEndValue(cycle);
        m_clock->setDuration(cycle);
        m_clock->setLoopCount(-1);
        connect(m_clock, &QVariantAnimation::valueChanged, this, &AssistantIconTicker::ticked);
    }

    void setRunning(bool running)
    {
        // refreshFrame calls this on every state change, so a clock that already runs is left
        // alone. Stopping keeps the last value, and the next start begins again at 0.
        if (running && m_clock->state() != QAbstractAnimation::Running)
            m_clock->start();
        else if (!running)
            m_clock->stop();
    }

    // 1.0 to 1.08, ease-in-out, forwards and backwards.
    double pulse() const { return 1.0 + 0.08 * backAndForth(StoreOwnerDashboardScreen::kPulsePeriod.count()); }
    // 0 to 2π, linear, forwards only.
    double rotation() const
    {
        // For example, 5000 ms elapsed leaves 1000 of 4000 ms, a quarter turn or π/2.
        const double period = double(StoreOwnerDashboardScreen::kRotatePeriod.count());
        return std::fmod(elapsed(), period) / period * 2 * M_PI;
    }
    // 0.3 to 0.8, ease-in-out, forwards and backwards.
    double glow() const { return 0.3 + 0.5 * backAndForth(StoreOwnerDashboardScreen::kGlowPeriod.count()); }

Q_SIGNALS:
    // Emitted for each new clock value. A QObject class declared in a .cpp file needs the .moc
    // include at the end of the file for this signal to link.
    void ticked();

private:
    double elapsed() const { return m_clock->currentValue().toDouble(); }
    double backAndForth(qint64 period) const
    {
        // The phase runs from 0 to 2 over a double period, and its second half is mirrored. With a
        // period of 2000 and 3000 ms elapsed, the phase is 1.5, forward becomes 0.5 and the easing
        // gives 0.5, so pulse() returns 1.04.
        const double phase = std::fmod(elapsed(), 2.0 * double(period)) / double(period);
        const double forward = phase <= 1.0 ? phase : 2.0 - phase;
        return QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(forward);
    }

    QVariantAnimation *m_clock;
};

// The icon of a bar item: a plain icon, or the assistant's sparkle that glows while the assistant is shown.
class NavIcon : public QWidget
{
public:
    NavIcon(QWidget *parent, AssistantIconTicker *ticker) : QWidget(parent), m_ticker(ticker)
    {
        setFixedSize(36, 28);
        // Clicks pass through to the BottomNavItem underneath, which is the button.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        if (m_ticker)
            connect(m_ticker, &AssistantIconTicker::ticked, this, [this]() {
                // The ticker reaches this icon even when it is drawn plain, so the flag avoids
                // needless repaints.
                if (m_animated)
                    update();
            });
    }

    void setIcon(QStringView path, const QColor &color, bool animated)
    {
        // The view does not own its text, so the path must outlive this widget. BottomNavItem
        // passes constants from Icons; a temporary QString would leave it dangling.
        m_path = path;
        m_color = color;
        // Without a ticker the icon stays static whatever the caller asks, and paintEvent relies
        // on this when it uses m_ticker unchecked.
        m_animated = animated && m_ticker;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre = QRectF(rect()).center();
        if (!m_animated) {
            paintSvgIcon(painter, QRectF(centre.x() - 12, centre.y() - 12, 24, 24), m_path, m_color);
            return;
        }
        const double pulse = m_ticker->pulse();
        const double glow = m_ticker->glow();
        const double rotation = m_ticker->rotation();
        // The glowing circle, 28 times the pulse across.
        const double radius = 14 * pulse;
        QRadialGradient halo(centre, radius);
        // The centre alpha follows the glow: 255 * 0.3 * 0.55 gives 42 at the dimmest and 255 *
        // 0.8 * 0.55 gives 112 at the brightest. The rim is fully transparent, so the circle has
        // no hard edge.
        halo.setColorAt(0.0, AppTheme::withAlpha(Hue::of(Hue::indigoBright), int(255 * glow * 0.55)));
        halo.setColorAt(1.0, AppTheme::withAlpha(Hue::of(Hue::purpleBright), 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(halo);
        painter.drawEllipse(centre, radius, radius);
        // Three dots 120 degrees apart orbiting at 12 times the pulse.
        for (int i = 0; i < 3; ++i) {
            const double angle = rotation + i * 2 * M_PI / 3;
            const QPointF dot(centre.x() + 12 * pulse * std::cos(angle), centre.y() + 12 * pulse * std::sin(angle));
            painter.setBrush(AppTheme::withAlpha(Hue::of(Hue::purpleBright), int(255 * glow)));
            painter.drawEllipse(dot, 1.6, 1.6);
        }
        // The filled sparkle in an indigo-to-purple gradient, scaled by the pulse.
        const int size = int(std::round(22 * pulse));
        // The size is rounded to whole pixels, from 22 at rest to 24 at the peak (22 * 1.08 =
        // 23.76). The black serves only as a mask, because SourceIn below keeps the pixmap's alpha
        // and replaces its colour with the gradient.
        QPixmap sparkle = svgIconPixmap(Icons::sparkle, size, Qt::black, devicePixelRatioF());
        {
            // The inner scope ends this painter before the pixmap is drawn; a pixmap should not be
            // used as a source while a painter is still active on it.
            QPainter tint(&sparkle);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            QLinearGradient gradient(0, 0, size, size);
            gradient.setColorAt(0, Hue::of(Hue::indigoBright));
            gradient.setColorAt(1, Hue::of(Hue::purpleBright));
            tint.fillRect(QRectF(0, 0, size, size), gradient);
        }
        painter.drawPixmap(QPointF(centre.x() - size / 2.0, centre.y() - size / 2.0), sparkle);
    }

private:
    AssistantIconTicker *m_ticker;
    QStringView m_path;
    QColor m_color;
    bool m_animated = false;
};

// One item of the bottom bar: an icon above its label.
class BottomNavItem : public QAbstractButton
{
public:
    BottomNavItem(const Json &tab, AssistantIconTicker *ticker, QWidget *parent)
        : QAbstractButton(parent), m_tab(tab)
    {
        const QString id = jsonString(tab, "id");
        setObjectName(QStringLiteral("bottomNavItem_") + id);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        const QString label = jsonString(tab, "label");
        setText(label);
        setAccessibleName(label);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(4, 6, 4, 6);
        layout->setSpacing(2);
        // Only the assistant item hands on the ticker, so the other items' icons cannot animate.
        m_icon = new NavIcon(this, id == StoreOwnerDashboardScreen::kAssistantId ? ticker : nullptr);
        layout->addWidget(m_icon, 0, Qt::AlignHCenter);
        m_label = new TranslatedText(label, this);
        m_label->setObjectName(QStringLiteral("bottomNavLabel"));
        m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_label->setMaxLines(1);
        m_label->setOverflow(Qt::ElideRight);
        m_label->setAlignment(Qt::AlignHCenter);
        layout->addWidget(m_label);
        m_colorAnimation = new QVariantAnimation(this);
        m_colorAnimation->setDuration(int(StoreOwnerDashboardScreen::kLabelStyleDuration.count()));
        connect(m_colorAnimation, &QVariantAnimation::valueChanged, this,
                [this](const QVariant &value) { applyLabelColor(value.value<QColor>()); });
        // Records the starting colour so that the first real fade has a valid value to start from.
        m_labelColor = Ink::hint();
        applyLabelColor(Ink::hint());
    }

    // Called for every item on each refreshFrame, so it must be cheap to repeat with unchanged
    // values. The icon and the font weight change at once, while the label colour fades. The
    // assistant's icon follows assistantShown rather than selected, because the assistant can be
    // open while another tab stays selected.
    void setState(bool selected, bool assistantShown)
    {
        const bool isAssistant = jsonString(m_tab, "id") == StoreOwnerDashboardScreen::kAssistantId;
        const QColor color = selected ? Kit::Tone(Kit::Role::accent).color() : Ink::hint();
        // A missing or null activeIcon falls back to the normal icon, so such a tab shows its
        // selection by colour and weight alone.
        const QString iconName = selected && m_tab.contains("activeIcon") && !m_tab["activeIcon"].is_null()
                                     ? jsonString(m_tab, "activeIcon")
                                     : jsonString(m_tab, "icon");
        if (isAssistant)
            m_icon->setIcon(assistantShown ? Icons::sparkle : Icons::sparkleOutlined, color, assistantShown);
        else
            m_icon->setIcon(iconData(iconName), color, false);
        QFont font = m_label->font();
        font.setWeight(selected ? QFont::DemiBold : QFont::Normal);
        m_label->setFont(font);
        // Only a real change starts a fade, so repeated refreshes do not restart it. The fade
        // begins at the colour now on screen, so a change in the middle of one continues smoothly.
        // The first call sets the colour directly, which keeps the bar from fading in when it is
        // built.
        if (m_selected != selected || !m_initialised) {
            m_colorAnimation->stop();
            m_colorAnimation->setStartValue(m_labelColor);
            m_colorAnimation->setEndValue(color);
            if (m_initialised)
                m_colorAnimation->start();
            else
                applyLabelColor(color);
        }
        m_selected = selected;
        m_initialised = true;
        setProperty("selected", selected);
    }

    // The icon names the tab setting may use; every other name is a plain circle.
    static QStringView iconData(const QString &name)
    {
        // Built once on first use. Both receipt_long names map to the same drawing, so those tabs
        // differ only in colour when selected.
        static const QHash<QString, QStringView> icons{
            {QStringLiteral("point_of_sale"), Icons::pointOfSale},
            {QStringLiteral("point_of_sale_outlined"), Icons::pointOfSaleOutlined},
            {QStringLiteral("receipt_long"), Icons::receiptLong},
            {QStringLiteral("receipt_long_outlined"), Icons::receiptLong},
            {QStringLiteral("shopping_bag"), Icons::shoppingBag},
            {QStringLiteral("shopping_bag_outlined"), Icons::shoppingBagOutlined},
            {QStringLiteral("home"), Icons::home},
            {QStringLiteral("home_outlined"), Icons::homeOutlined},
            {QStringLiteral("person"), Icons::person},
            {QStringLiteral("person_outline"), Icons::personOutline},
            {QStringLiteral("assistant"), Icons::sparkleOutlined},
            {QStringLiteral("assistant_active"), Icons::sparkle},
        };
        return icons.value(name, Icons::circle);
    }

    QColor labelColor() const { return m_labelColor; }

protected:
    // QAbstractButton leaves painting to its subclass; here the child icon and label draw the
    // item, so the button itself paints nothing.
    void paintEvent(QPaintEvent *) override {}

private:
    void applyLabelColor(const QColor &color)
    {
        // Runs on each step of the fade, so m_labelColor holds the visible colour rather than the
        // target. setState relies on that for its start value.
        m_labelColor = color;
        QPalette palette = m_label->palette();
        palette.setColor(QPalette::WindowText, color);
        m_label->setPalette(palette);
    }

    Json m_tab;
    NavIcon *m_icon;
    TranslatedText *m_label;
    QVariantAnimation *m_colorAnimation;
    QColor m_labelColor;
    bool m_selected = false;
    bool m_initialised = false;
};

} // namespace dashboard_detail

using dashboard_detail::AssistantIconTicker;
using dashboard_detail::BottomNavItem;

namespace {
// The tab ids that show a registered screen; any other id is an empty page.
struct TabScreen
{
    const char *id;
    const char *screen;
    // When false, the screen gets only the store id, and args.storeName stays unset.
    bool passesStoreName;
};
constexpr TabScreen kTabScreens[] = {
    {"pos", ScreenNames::StoreOwnerPOS, true},
    {"orders", ScreenNames::OrdersList, false},
    {"purchases", ScreenNames::Purchase, true},
    {"receipts", ScreenNames::Receipts, true},
};

// Entries have the same four keys that BottomNavItem reads, so built-in tabs and remote ones are
// handled alike.
Json tab(const char *id, const char *label, const char *icon, const char *activeIcon)
{
    return Json::object({{"id", id}, {"label", label}, {"icon", icon}, {"activeIcon", activeIcon}});
}

// "Exit App": NO answers false, YES true.
QWidget *buildExitPrompt()
{
    // Created without a parent; willPop hands it to the overlay host. The QVariant given to
    // OverlayHost::close becomes the bool that showDialogFor<bool> yields there.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("exitAppDialog"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(12);
    auto *title = new TranslatedText(QStringLiteral("Exit App"), content);
    title->setObjectName(QStringLiteral("exitAppTitle"));
    title->setFont(AppTheme::textStyle(AppTheme::TextStyle::HeadlineSmall));
    layout->addWidget(title);
    auto *text = new TranslatedText(QStringLiteral("Are you sure you want to close the app?"), content);
    text->setObjectName(QStringLiteral("exitAppText"));
    layout->addWidget(text);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *no = new QPushButton(QStringLiteral("NO"), content);
    no->setObjectName(QStringLiteral("exitNoButton"));
    no->setProperty("variant", QStringLiteral("text"));
    QObject::connect(no, &QPushButton::clicked, no, [no]() { OverlayHost::close(no, QVariant(false)); });
    buttons->addWidget(no);
    auto *yes = new QPushButton(QStringLiteral("YES"), content);
    yes->setObjectName(QStringLiteral("exitYesButton"));
    yes->setProperty("variant", QStringLiteral("text"));
    Kit::words(yes, Kit::Role::negative);
    QObject::connect(yes, &QPushButton::clicked, yes, [yes]() { OverlayHost::close(yes, QVariant(true)); });
    buttons->addWidget(yes);
    layout->addLayout(buttons);
    return content;
}
} // namespace

StoreOwnerDashboardScreen::StoreOwnerDashboardScreen(QString storeId, QString storeName, QWidget *parent)
    : Screen(parent), m_storeId(std::move(storeId)), m_storeName(std::move(storeName))
{
    setObjectName(ScreenNames::StoreOwnerDashboard);
    setTitle(m_storeName);
    // The ticker and the tab list must exist before the bottom bar is built, because each bar item
    // takes its entry from the list and the assistant's item takes the ticker.
    m_ticker = new AssistantIconTicker(this);
    m_tabs = loadTabs();

    // Must be created before the tab screens, since buildTabScreen passes it to the "pos" screen.
    // m_wrapper is still null at this point, so the refocus callback checks it on each call.
    m_actionController = new DesktopActionController(this);
    QPointer<StoreOwnerDashboardScreen> self(this);
    m_actionController->onRefocus = [self]() {
        if (self && self->m_wrapper)
            self->m_wrapper->setFocus(Qt::OtherFocusReason);
    };
    // Started without waiting, so the page does not depend on the token being ready.
    spawn(NotificationService::createNotificationToken());

    // Frame: the page (tab screens and bottom bar) with the assistant and the help panel over it.
    m_frame = new QWidget(this);
    m_frame->setObjectName(QStringLiteral("dashboardFrame"));
    m_frameLayout = new QGridLayout(m_frame);
    m_frameLayout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new QWidget(m_frame);
    m_scaffold->setObjectName(QStringLiteral("dashboardScaffold"));
    auto *scaffoldLayout = new QVBoxLayout(m_scaffold);
    scaffoldLayout->setContentsMargins(0, 0, 0, 0);
    scaffoldLayout->setSpacing(0);
    m_tabStack = new QStackedWidget(m_scaffold);
    m_tabStack->setObjectName(QStringLiteral("dashboardTabs"));
    // Every tab screen is built now and lives as long as the dashboard.
    for (const Json &entry : std::as_const(m_tabs))
        m_tabStack->addWidget(buildTabScreen(entry));
    scaffoldLayout->addWidget(m_tabStack, 1);
    scaffoldLayout->addWidget(buildBottomNavigationBar());
    m_frameLayout->addWidget(m_scaffold, 0, 0);

    // Wraps the whole frame, so shortcuts work in the tab pages, the assistant and the help panel
    // as long as the focus is inside it. ensureFocusInside restores that condition after an
    // overlay closes.
    m_wrapper = new DesktopShortcutWrapper(m_frame, shortcutCallbacks(), this);
    m_wrapper->addBinding({Qt::Key_Slash, true}, [this]() { setShortcutsOverlayShown(!m_showShortcutsOverlay); });
    setContent(m_wrapper);
    // Focus given to the page (an overlay closing over a widget that is gone) lands on the layer.
    setFocusProxy(m_wrapper);
    // Comes last because it touches the stack, the bar items and the ticker, which must all exist
    // by now.
    refreshFrame();
}

StoreOwnerDashboardScreen::~StoreOwnerDashboardScreen()
{
    // The window can outlive this page or be destroyed before it; in the second case the QPointer
    // is null and nothing is called.
    if (m_closeFilterWindow)
        m_closeFilterWindow->removeEventFilter(this);
}

QList<Json> StoreOwnerDashboardScreen::defaultTabs()
{
    return {tab("pos", "POS", "point_of_sale_outlined", "point_of_sale"),
            tab("orders", "Orders", "receipt_long_outlined", "receipt_long"),
            tab("purchases", "Purchases", "shopping_bag_outlined", "shopping_bag"),
            tab("receipts", "Receipts", "receipt_long_outlined", "receipt_long")};
}

Json StoreOwnerDashboardScreen::assistantTab() { return tab("assistant", "Assistant", "assistant", "assistant_active"); }

QList<Json> StoreOwnerDashboardScreen::loadTabs()
{
    QList<Json> tabs;
    try {
        tabs = FirebaseRemoteConfigService::getStoreOwnerBottomNavTabs();
    } catch (...) {
        tabs = defaultTabs();
    }
    // For example, a remote list of pos, assistant, orders becomes pos, orders, assistant. An
    // empty remote list leaves just the assistant, so m_tabs has at least one entry and index 0 is
    // valid.
    tabs.removeIf([](const Json &entry) { return jsonString(entry, "id") == kAssistantId; });
    tabs.append(assistantTab());
    return tabs;
}

QWidget *StoreOwnerDashboardScreen::tabScreen(int index) const
{
    // Any index outside the stack gives nullptr rather than a widget.
    return index >= 0 && index < m_tabStack->count() ? m_tabStack->widget(index) : nullptr;
}

KeyboardShortcutsOverlay *StoreOwnerDashboardScreen::shortcutsOverlay() const { return m_shortcutsOverlay; }

StoreMainDrawer *StoreOwnerDashboardScreen::drawer() const { return m_drawer; }

void StoreOwnerDashboardScreen::registerDrawer()
{
    // Opened this way, the menu has no navigate handler, since no dashboard takes part in the
    // call.
    DrawerService::setOpener([](QWidget *host, const QString &storeId, const QString &storeName) {
        StoreMainDrawer::open(host, storeId, storeName);
    });
}

QWidget *StoreOwnerDashboardScreen::buildTabScreen(const Json &entry)
{
    const QString id = jsonString(entry, "id");
    // The opener is stored in the built screen and may be called late, so it holds a QPointer and
    // does nothing once the dashboard is gone.
    QPointer<StoreOwnerDashboardScreen> self(this);
    auto menuOpener = [self]() {
        if (self)
            self->openDrawer();
    };
    const auto known = std::find_if(std::begin(kTabScreens), std::end(kTabScreens),
                                    [&id](const TabScreen &t) { return id == QLatin1String(t.id); });
    // The assistant entry also lands here. Its blank page keeps the stack in step with the tab
    // list and the bar, so one index fits all three.
    if (known == std::end(kTabScreens)) {
        auto *empty = new QWidget;
        empty->setObjectName(QStringLiteral("emptyTab"));
        return empty;
    }
    ScreenArgs args;
    args.storeId = m_storeId;
    if (known->passesStoreName)
        args.storeName = m_storeName;
    args.onOpenDrawer = menuOpener;
    // The "pos" screen receives the controller on which the search and refresh shortcuts act. It
    // travels as a QObject pointer inside a QVariant, so the reader must look it up as that type.
    if (id == QLatin1String("pos"))
        args.extra.insert(QLatin1String(DesktopActionController::kArgName),
                          QVariant::fromValue<QObject *>(m_actionController));
    return ScreenRegistry::instance().build(known->screen, args);
}

QStringList StoreOwnerDashboardScreen::screenNames()
{
    QStringList names;
    for (const TabScreen &t : kTabScreens)
        names.append(t.screen);
    names.append(ScreenNames::Assistant);
    return names;
}

QWidget *StoreOwnerDashboardScreen::buildBottomNavigationBar()
{
    auto *bar = new QWidget(m_scaffold);
    bar->setObjectName(QStringLiteral("bottomNavigationBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setProperty("role", QStringLiteral("bottomBar"));
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < m_tabs.size(); ++i) {
        auto *item = new BottomNavItem(m_tabs[i], m_ticker, bar);
        // The index is captured by value and stays correct because the tab list is not changed
        // after construction.
        connect(item, &QAbstractButton::clicked, this, [this, i]() { tapTab(i); });
        layout->addWidget(item, 1);
        m_navItems.append(item);
    }
    return bar;
}

// The single place where state becomes visible. Code that changes m_currentIndex or
// m_showAssistant must call it afterwards, or the bar, the page and the clock disagree. It is safe
// to call twice in a row.
void StoreOwnerDashboardScreen::refreshFrame()
{
    m_tabStack->setCurrentIndex(m_currentIndex);
    for (int i = 0; i < m_navItems.size(); ++i)
        m_navItems[i]->setState(i == m_currentIndex, m_showAssistant);
    m_ticker->setRunning(m_showAssistant);
    restack();
}

void StoreOwnerDashboardScreen::restack()
{
    // The widget raised last lies on top, so the help panel ends up above the assistant. Both
    // share one grid cell with the page, and their stacking order alone decides what is seen.
    if (m_assistant)
        m_assistant->raise();
    if (m_shortcutsOverlay)
        m_shortcutsOverlay->raise();
}

void StoreOwnerDashboardScreen::ensureFocusInside()
{
    QWidget *focus = QApplication::focusWidget();
    // Closing an overlay can leave the focus nowhere, outside the wrapper or on a hidden widget,
    // and then shortcut keys would not pass through the wrapper. A visible focused widget inside
    // it keeps its focus.
    if (!focus || !m_wrapper->isAncestorOf(focus) || !focus->isVisible())
        m_wrapper->setFocus(Qt::OtherFocusReason);
}

void StoreOwnerDashboardScreen::setCurrentIndex(int index)
{
    m_currentIndex = index;
    refreshFrame();
}

void StoreOwnerDashboardScreen::tapTab(int index)
{
    if (index < 0 || index >= m_tabs.size())
        return;
    // The assistant shows over the frame; the selected tab stays.
    if (jsonString(m_tabs[index], "id") == kAssistantId) {
        showAssistant();
        return;
    }
    // Unlike selectTabById, this does not hide the assistant.
    setCurrentIndex(index);
}

bool StoreOwnerDashboardScreen::selectTabById(const QString &id)
{
    for (int i = 0; i < m_tabs.size(); ++i) {
        if (jsonString(m_tabs[i], "id") != id)
            continue;
        // The index is set before hideAssistant because that call refreshes the frame itself and
        // would otherwise show the old tab first. The refresh below is still needed, as
        // hideAssistant returns early when the assistant is not shown. If two tabs share an id,
        // the first one wins.
        m_currentIndex = i;
        if (id != kAssistantId)
            hideAssistant(false);
        refreshFrame();
        return true;
    }
    return false;
}

void StoreOwnerDashboardScreen::openDrawer()
{
    // One open menu at a time. A menu that is closed but not yet deleted does not block a new one.
    if (m_drawer && !m_drawer->isClosed())
        return;
    QPointer<StoreOwnerDashboardScreen> self(this);
    // The handler's answer tells the menu whether a tab was switched. It is false once the
    // dashboard is gone, so the menu then opens the page itself.
    m_drawer = StoreMainDrawer::open(m_scaffold, m_storeId, m_storeName,
                                     [self](const QString &id) { return self && self->selectTabById(id); });
    if (m_drawer)
        connect(m_drawer, &StoreMainDrawer::closed, this, [this]() { ensureFocusInside(); });
    restack();
}

void StoreOwnerDashboardScreen::showAssistant()
{
    if (m_showAssistant)
        return;
    m_showAssistant = true;
    // Each showing creates the assistant anew.
    QPointer<StoreOwnerDashboardScreen> self(this);
    ScreenArgs args;
    args.storeId = m_storeId;
    args.onClose = [self]() {
        if (self)
            self->closeAssistant();
    };
    m_assistant = ScreenRegistry::instance().build(ScreenNames::Assistant, args);
    // Reparenting a widget hides it, so the show() below is required. refreshFrame then raises it
    // over the page and starts the icon clock.
    m_assistant->setParent(m_frame);
    // It covers the whole frame, the bottom bar included.
    m_assistant->setAutoFillBackground(true);
    m_frameLayout->addWidget(m_assistant, 0, 0);
    m_assistant->show();
    refreshFrame();
}

void StoreOwnerDashboardScreen::closeAssistant() { hideAssistant(true); }

// With stop, the screen is asked to end its page before it is removed; closeAssistant and Escape
// do so, while a tab switch passes false.
void StoreOwnerDashboardScreen::hideAssistant(bool stop)
{
    if (!m_showAssistant)
        return;
    // Cleared first, so a nested call from the screen's own close callback returns at the check
    // above.
    m_showAssistant = false;
    if (QWidget *assistant = m_assistant.data()) {
        // The method is looked up by its normalized signature "stopAssistant()" first, because the
        // screen comes from the registry as a plain QWidget and may not offer it.
        if (stop && assistant->metaObject()->indexOfMethod(
                        QMetaObject::normalizedSignature(QByteArray(kStopAssistantMethod) + "()").constData())
                        >= 0)
            QMetaObject::invokeMethod(assistant, kStopAssistantMethod);
        // The close can come from the assistant's own onClose, so the widget may still be on the
        // call stack; deleteLater waits until control is back in the event loop. Clearing the
        // pointer at once keeps restack and assistantScreen from using a widget about to go.
        m_frameLayout->removeWidget(assistant);
        assistant->hide();
        // Removing the assistant ends it.
        assistant->deleteLater();
        m_assistant = nullptr;
    }
    refreshFrame();
    ensureFocusInside();
}

void StoreOwnerDashboardScreen::setShortcutsOverlayShown(bool shown)
{
    if (shown == m_showShortcutsOverlay)
        return;
    m_showShortcutsOverlay = shown;
    if (shown) {
        QPointer<StoreOwnerDashboardScreen> self(this);
        // A new panel is made for each showing. Its callback can run inside the panel's own
        // handler, which is why the hiding branch uses deleteLater instead of delete.
        m_shortcutsOverlay = new KeyboardShortcutsOverlay(
            [self]() {
                if (self)
                    self->setShortcutsOverlayShown(false);
            },
            m_frame);
        m_frameLayout->addWidget(m_shortcutsOverlay, 0, 0);
        m_shortcutsOverlay->show();
    } else if (KeyboardShortcutsOverlay *overlay = m_shortcutsOverlay.data()) {
        m_frameLayout->removeWidget(overlay);
        overlay->hide();
        overlay->deleteLater();
        m_shortcutsOverlay = nullptr;
        ensureFocusInside();
    }
    restack();
}

ShortcutCallbacks StoreOwnerDashboardScreen::shortcutCallbacks()
{
    ShortcutCallbacks callbacks;
    callbacks.onSearch = [this]() {
        // Without a "pos" tab the current page stays and the controller is still asked to focus
        // the search.
        for (int i = 0; i < m_tabs.size(); ++i) {
            if (jsonString(m_tabs[i], "id") == QLatin1String("pos")) {
                m_currentIndex = i;
                hideAssistant(false);
                refreshFrame();
                break;
            }
        }
        // Comes last because hideAssistant may move the focus to the wrapper, which would take it
        // from the search field.
        m_actionController->focusSearch();
    };
    callbacks.onRefresh = [this]() { m_actionController->refreshProducts(); };
    callbacks.onOpenMenu = [this]() { openDrawer(); };
    callbacks.onSwitchTab = [this](int index) {
        if (index < 0 || index >= m_tabs.size())
            return;
        if (jsonString(m_tabs[index], "id") == kAssistantId) {
            showAssistant();
            return;
        }
        // A shortcut also works while the assistant covers the bar, so it hides the assistant as
        // well. As in selectTabById, the index is set first.
        m_currentIndex = index;
        hideAssistant(false);
        refreshFrame();
    };
    callbacks.onOpenAssistant = [this]() { showAssistant(); };
    callbacks.onEscape = [this]() {
        // One press closes one layer, starting with the topmost: the help panel first, then the
        // assistant on the next press.
        if (m_showShortcutsOverlay) {
            setShortcutsOverlayShown(false);
            return;
        }
        if (m_showAssistant)
            hideAssistant(true);
    };
    return callbacks;
}

QCoro::Task<bool> StoreOwnerDashboardScreen::willPop()
{
    OverlayHost *host = OverlayHost::of(this);
    // Without an overlay host the question cannot be asked, and the page stays.
    if (!host)
        co_return false;
    DialogOptions options;
    options.objectName = QStringLiteral("exitAppDialogCard");
    const std::optional<bool> answer = co_await host->showDialogFor<bool>(buildExitPrompt(), options);
    // A dialog closed without an answer yields no value, which counts as NO.
    co_return answer.value_or(false);
}

bool StoreOwnerDashboardScreen::isCurrentPage() const
{
    Navigator *navigator = Navigator::of(this);
    // With no navigator or no current page, the dashboard counts as current, so closing the window
    // still asks.
    return !navigator || !navigator->currentPage() || navigator->currentPage() == this;
}

void StoreOwnerDashboardScreen::showEvent(QShowEvent *event)
{
    Screen::showEvent(event);
    // The page is shown again whenever it returns to view, but the filter and the version check
    // are set up once. This waits for the first showing because window() gives the real top-level
    // window only after the page has been placed in it.
    if (m_started)
        return;
    m_started = true;
    // On the desktop closing the window is the back request of the dashboard's page.
    if (QWidget *frameWindow = window(); frameWindow && frameWindow != this) {
        m_closeFilterWindow = frameWindow;
        frameWindow->installEventFilter(this);
    }
    QPointer<StoreOwnerDashboardScreen> self(this);
    // After the first frame has been drawn.
    QTimer::singleShot(0, this, [self]() {
        if (self)
            spawn(self->checkAppVersion());
    });
}

bool StoreOwnerDashboardScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_closeFilterWindow && event->type() == QEvent::Close && !m_exitConfirmed && isCurrentPage()) {
        // Close events start out accepted, so returning true alone would still let the window
        // close. A further close request while the question is open is refused too, without a
        // second dialog. When another page is on top, the event passes on normally.
        event->ignore();
        if (!m_exitPromptOpen)
            spawn(confirmWindowClose());
        return true;
    }
    return Screen::eventFilter(watched, event);
}

QCoro::Task<> StoreOwnerDashboardScreen::confirmWindowClose()
{
    QPointer<StoreOwnerDashboardScreen> self(this);
    // Set before the wait so that eventFilter sees it while the dialog is open.
    m_exitPromptOpen = true;
    const bool leave = co_await willPop();
    // The page can be destroyed while the dialog waits, so from here on members are reached
    // through self after this check.
    if (!self)
        co_return;
    self->m_exitPromptOpen = false;
    if (!leave)
        co_return;
    // Must be set before close(), which sends a new close event through eventFilter at once;
    // without the flag the question would be asked again.
    self->m_exitConfirmed = true;
    if (QWidget *frameWindow = self->m_closeFilterWindow.data())
        frameWindow->close();
}

QCoro::Task<> StoreOwnerDashboardScreen::checkAppVersion()
{
    const QString minimum = FirebaseRemoteConfigService::getMinVersion();
    // The page may have been hidden between the first showing and this queued call; then no notice
    // is shown.
    if (!VersionUtils::isVersionOutdated(minimum) || !isVisible())
        co_return;
    const QString installed = VersionUtils::getCurrentAppVersion();
    // The notice cannot be dismissed: it is not awaited here.
    spawn(OutdatedVersionDialog::present(this, installed, minimum));
}

#include "store_owner_dashboard_screen.moc"
