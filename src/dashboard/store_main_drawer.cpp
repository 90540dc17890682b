/*
 * Shows the store menu as a strip at the left of a host widget, above a dimming layer, and turns
 * its rows into screen changes. open() makes the layer and puts the drawer inside it; the
 * constructor then fills the drawer through the build helpers. plain() and tab() make the click
 * handlers and note their screen names in m_screenNames as they do. Those handlers find the
 * Navigator first, call closeMenu(), then push a screen; they can still read the drawer's members
 * because closeMenu() only schedules the deletion. Accounting, store switching and sign-out run as
 * coroutines started with spawn().
 */
#include "dashboard/store_main_drawer.h"
#include "core/log.h"
#include "core/preferences.h"
#include "core/selected_store.h"
#include "core/session_sign_out.h"
#include "core/spawn.h"
#include "core/store_lists_api.h"
#include "ui/theme/app_theme.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include "ui/kit/spinner.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/badge.h"
#include "ui/kit/control_look.h"
#include "ui/kit/box_look.h"
#include "ui/theme/tones.h"
#include "ui/kit/tone.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// Out of 255, about 54 percent, the same strength as the layer behind the shortcut help.
constexpr int kBarrierAlpha = 138;

// Passes a fixed pixel ratio of 2.0, so no widget is needed to ask for its own ratio.
QIcon icon(QStringView path, int size, const QColor &color) { return QIcon(svgIconPixmap(path, size, color, 2.0)); }

// A row of the menu: clear until the pointer is over it; the smaller rows sit further in.
// A menu row is a row of a list, a destructive one in the negative ink; a group's entries stand a
// step in, in smaller words.
void menuRowLook(QPushButton *row, bool destructive, bool small)
{
    if (destructive)
        Kit::asListRow(row, AppTheme::Role::negative);
    else
        Kit::asListRow(row);
    if (small) {
        // Starts from the row's current font, so only the size changes and the family and weight
        // stay.
        QFont font = row->font();
        font.setPixelSize(13);
        row->setFont(font);
    }
}

// The dimming layer under the menu; a click on it closes the menu. It follows the host's size.
class DrawerScrim : public QWidget
{
public:
    // A child widget does not follow its parent's size by itself and the scrim is in no layout, so
    // it watches the host's events. The first size is taken here, as no resize of the host may
    // come for a long time.
    DrawerScrim(QWidget *host) : QWidget(host)
    {
        setObjectName(QStringLiteral("storeMainDrawerScrim"));
        setAttribute(Qt::WA_NoSystemBackground);
        host->installEventFilter(this);
        setGeometry(host->rect());
    }

    // Set by open() once both objects exist, because the drawer needs the scrim as its parent
    // first. It is null until then and again after the drawer is destroyed, so each use checks it.
    QPointer<StoreMainDrawer> drawer;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            // Called here as well as from resizeEvent(), because Qt holds back the resize event of
            // a widget that is still hidden.
            placeDrawer();
        }
        // The event is only observed; returning true would keep the host from handling its own
        // resize.
        return false;
    }
    void resizeEvent(QResizeEvent *) override { placeDrawer(); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::withAlpha(Ground::scrim(), kBarrierAlpha));
    }
    // Closes on the press itself, without waiting for the release. Accepting the event keeps it
    // from going on to the host.
    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        if (drawer)
            drawer->closeMenu();
    }

private:
    void placeDrawer()
    {
        if (!drawer)
            return;
        // The width comes from the whole window and the height from the scrim, so a host that
        // fills only part of the window still gets a menu sized by the window.
        drawer->setGeometry(0, 0, StoreMainDrawer::widthFor(window()->width()), height());
    }
};

} // namespace

// The helpers create their widgets with the drawer as parent, and the layouts move them to their
// final parent. The order of the addWidget() calls is the order on screen. Handlers capture the
// drawer, and the connections that run them end with it.
StoreMainDrawer::StoreMainDrawer(QString storeId, QString storeName, NavigateHandler onNavigate, QWidget *parent)
    : QWidget(parent), m_storeId(std::move(storeId)), m_storeName(std::move(storeName)),
      m_onNavigate(std::move(onNavigate))
{
    setObjectName(QStringLiteral("storeMainDrawer"));
    // Without this attribute Qt does not paint a style sheet background for a QWidget subclass.
    setAttribute(Qt::WA_StyledBackground);
    Kit::ground(this, Kit::Panel::band, Kit::Fill::surface);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    layout->addWidget(buildStoreCard());

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("drawerList"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *listWidget = new QWidget(scroll);
    auto *list = new QVBoxLayout(listWidget);
    list->setContentsMargins(8, 4, 8, 8);
    list->setSpacing(2);

    // Opened by the accounting card and by switching stores or signing out.
    m_screenNames << ScreenNames::AccountingPro << ScreenNames::StoreSelection;
    auto withName = [](ScreenArgs &a, const QString &name) { a.storeName = name; };
    // The handlers below capture this copy by value, so the store name travels with each handler
    // and is not read from the drawer at click time.
    const QString name = m_storeName;

    // The lambda only starts the coroutine and is not one itself. The coroutine is the member
    // function, so its frame does not depend on captures of a lambda.
    list->addWidget(buildDrawerItem(Icons::store, [this]() { spawn(switchStore()); }, QStringLiteral("Switch Store"),
                                    true));
    list->addWidget(buildSectionTitle(QStringLiteral("DASHBOARD")));
    // The owner's name is read when the row is clicked, not when it is built, because
    // fetchOwnerName() runs only at the end of this constructor.
    list->addWidget(buildDrawerItem(
        Icons::dashboard,
        plain(ScreenNames::Overview, [this](ScreenArgs &a) { a.ownerName = m_ownerName.value_or(kDefaultOwnerName); }),
        QStringLiteral("Overview")));
    // A tab row offers its id, here "pos", to the owner's handler first; the named screen is
    // pushed only when the handler does not take it.
    list->addWidget(buildDrawerItem(Icons::pointOfSale,
                                    tab(QStringLiteral("pos"), ScreenNames::StoreOwnerPOS,
                                        [=](ScreenArgs &a) { withName(a, name); }),
                                    QStringLiteral("Sales Panel (POS)")));
    list->addWidget(buildSectionTitle(QStringLiteral("INVENTORY & SALES")));
    list->addWidget(buildDrawerItem(Icons::inventory, plain(ScreenNames::Products),
                                    QStringLiteral("Products")));
    list->addWidget(buildDrawerItem(Icons::truck, tab(QStringLiteral("orders"), ScreenNames::OrdersList),
                                    QStringLiteral("Orders")));
    list->addWidget(buildDrawerItem(Icons::ticket, plain(ScreenNames::Coupons),
                                    QStringLiteral("Coupons")));
    list->addWidget(buildDrawerItem(Icons::warehouse, plain(ScreenNames::Inventory),
                                    QStringLiteral("Inventory")));
    list->addWidget(buildSectionTitle(QStringLiteral("ADMINISTRATION")));
    list->addWidget(buildAccountingCard());
    list->addWidget(buildDrawerItem(Icons::tableRestaurant, plain(ScreenNames::TableManagement),
                                    QStringLiteral("Table Management")));

    // The entries are made before their group, which takes them over as a finished list in display
    // order. The two flags at the end of each call mean not destructive and small. Reports only
    // shows a snack bar and, like Invoices, leaves the menu open.
    const QList<QWidget *> accounting{
        buildDrawerItem(Icons::shoppingBag,
                        tab(QStringLiteral("purchases"), ScreenNames::Purchase,
                            [=](ScreenArgs &a) { withName(a, name); }),
                        QStringLiteral("Purchases"), false, true),
        buildDrawerItem(Icons::receiptLong, plain(ScreenNames::Sales), QStringLiteral("Sales"), false,
                        true),
        buildDrawerItem(Icons::paymentCard, plain(ScreenNames::Payment), QStringLiteral("Payments"),
                        false, true),
        buildDrawerItem(Icons::receipt,
                        tab(QStringLiteral("receipts"), ScreenNames::Receipts,
                            [=](ScreenArgs &a) { withName(a, name); }),
                        QStringLiteral("Receipts"), false, true),
        buildDrawerItem(Icons::storefront, plain(ScreenNames::SuppliersList),
                        QStringLiteral("Suppliers"), false, true),
        buildDrawerItem(Icons::people, plain(ScreenNames::CustomersList), QStringLiteral("Customers"),
                        false, true),
        buildDrawerItem(Icons::openBook, plain(ScreenNames::GstLedger), QStringLiteral("Ledger"), false,
                        true),
        // No invoice screen exists yet: the entry stays inert and the menu open.
        buildDrawerItem(Icons::document, {}, QStringLiteral("Invoices"), false, true),
        buildDrawerItem(
            Icons::barChart,
            [this]() { showSnackBar(QStringLiteral("Coming Soon"), kComingSoonDuration); }, QStringLiteral("Reports"),
            false, true),
        buildDrawerItem(Icons::calendar, plain(ScreenNames::FinancialYears),
                        QStringLiteral("Financial Years"), false, true),
        buildDrawerItem(Icons::percent, plain(ScreenNames::GstRates), QStringLiteral("GST Rates"), false,
                        true),
    };
    list->addWidget(buildExpansionGroup(accounting, Icons::wallet, QStringLiteral("Accounting")));
    const QList<QWidget *> reports{
        buildDrawerItem(Icons::barChart, plain(ScreenNames::GstReports), QStringLiteral("GST Report"),
                        false, true),
        buildDrawerItem(Icons::openBook, plain(ScreenNames::DayBook), QStringLiteral("Day Book"), false,
                        true),
    };
    list->addWidget(buildExpansionGroup(reports, Icons::analytics, QStringLiteral("Reports")));
    list->addWidget(buildDivider());
    list->addWidget(buildDrawerItem(Icons::qrCode,
                                    plain(ScreenNames::MyStoreQr,
                                          [=](ScreenArgs &a) { withName(a, name); }),
                                    QStringLiteral("My Store QR")));
    list->addWidget(buildDrawerItem(Icons::manageAccounts, plain(ScreenNames::StaffManagement),
                                    QStringLiteral("Staff Management")));
    list->addWidget(buildDrawerItem(Icons::settings, plain(ScreenNames::Settings),
                                    QStringLiteral("Settings")));
    list->addWidget(buildDrawerItem(Icons::logout, [this]() { spawn(logout()); }, QStringLiteral("Logout"), true));
    // Keeps the rows at the top when they need less height than the viewport has.
    list->addStretch();
    scroll->setWidget(listWidget);
    // The stretch gives the list all the height the other parts leave, so the header, the store
    // card and the footer stay in place while it scrolls.
    layout->addWidget(scroll, 1);

    auto *footer = new QLabel(QStringLiteral("Dormek Retail POS"), this);
    footer->setObjectName(QStringLiteral("drawerFooter"));
    footer->setAlignment(Qt::AlignCenter);
    footer->setContentsMargins(0, 10, 0, 14);
    Kit::words(footer, Kit::Words::hint, Kit::Size::small);
    layout->addWidget(footer);

    // Must come after buildStoreCard(), which creates the label this call fills and shows.
    fetchOwnerName();
}

StoreMainDrawer::~StoreMainDrawer() = default;

// Returns null without a host. Otherwise the host owns the scrim and the scrim owns the drawer, so
// the caller must not delete the result, and the pointer goes stale some time after closeMenu().
StoreMainDrawer *StoreMainDrawer::open(QWidget *host, QString storeId, QString storeName, NavigateHandler onNavigate)
{
    if (!host)
        return nullptr;
    auto *scrim = new DrawerScrim(host);
    auto *drawer = new StoreMainDrawer(std::move(storeId), std::move(storeName), std::move(onNavigate), scrim);
    scrim->drawer = drawer;
    // Uses the same width rule as placeDrawer(), so the menu does not jump at the first resize.
    drawer->setGeometry(0, 0, widthFor(host->window()->width()), scrim->height());
    scrim->show();
    // Puts the scrim above the host's other children, and the drawer comes along as its child.
    scrim->raise();
    drawer->show();
    // Takes the keyboard focus from the screen beneath, so that keys go to the menu while it is
    // open.
    drawer->setFocus(Qt::PopupFocusReason);
    return drawer;
}

// The product is cut to whole pixels, and kMaxWidth limits it in wide windows. It is shared by
// open() and the scrim so that both agree on the width.
int StoreMainDrawer::widthFor(int windowWidth) { return qMin(kMaxWidth, int(windowWidth * kWidthFactor)); }

// Runs its steps once: a second call, such as a press on the scrim after a row was clicked, finds
// m_closed set and returns, so closed() is not emitted twice.
void StoreMainDrawer::closeMenu()
{
    if (m_closed)
        return;
    m_closed = true;
    // Deleted later: the menu may be closing from inside one of its own click handlers.
    QWidget *outer = dynamic_cast<DrawerScrim *>(parentWidget()) ? parentWidget() : static_cast<QWidget *>(this);
    // With a scrim as parent the scrim is removed and takes the drawer with it; a drawer under
    // another parent removes only itself. Hiding first makes the menu vanish at once, though
    // deletion waits for the event loop.
    outer->hide();
    outer->deleteLater();
    // Both objects still exist at this point, so a receiver may read the drawer while it handles
    // the signal.
    Q_EMIT closed();
}

// Reads the name from the stored preferences and always leaves m_ownerName set. Trimming drops the
// joining space when one part is missing: "A" and "" give "A", while two empty parts leave nothing
// and the default name is used.
void StoreMainDrawer::fetchOwnerName()
{
    const QString first = Preferences::getString(QStringLiteral("first_name"));
    const QString last = Preferences::getString(QStringLiteral("last_name"));
    const QString joined = (first + QLatin1Char(' ') + last).trimmed();
    m_ownerName = joined.isEmpty() ? kDefaultOwnerName : joined;
    if (m_ownerLabel) {
        m_ownerLabel->setText(*m_ownerName);
        m_ownerLabel->show();
    }
}

// The stretch on the title pushes the close button to the right edge.
QWidget *StoreMainDrawer::buildHeader()
{
    auto *header = new QWidget(this);
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(20, 16, 8, 8);
    auto *title = new QLabel(QStringLiteral("Menu"), header);
    title->setObjectName(QStringLiteral("drawerTitle"));
    title->setFont(AppTheme::textStyle(AppTheme::TextStyle::TitleLarge));
    layout->addWidget(title, 1);
    auto *close = new QPushButton(header);
    close->setObjectName(QStringLiteral("drawerCloseButton"));
    close->setAccessibleName(QStringLiteral("Close"));
    close->setFlat(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setIcon(icon(Icons::close, 22, Ink::text()));
    Kit::asButton(close, Kit::ButtonKind::text, AppTheme::Role::neutral);
    connect(close, &QPushButton::clicked, this, &StoreMainDrawer::closeMenu);
    layout->addWidget(close);
    return header;
}

// The outer widget exists only to give the card its margins, since the drawer's own layout has
// none.
QWidget *StoreMainDrawer::buildStoreCard()
{
    auto *outer = new QWidget(this);
    auto *outerLayout = new QVBoxLayout(outer);
    outerLayout->setContentsMargins(16, 4, 16, 8);
    auto *card = new QFrame(outer);
    card->setObjectName(QStringLiteral("storeCard"));
    Kit::asSectionCard(card);
    auto *layout = new QHBoxLayout(card);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    auto *storeIcon = new QLabel(card);
    storeIcon->setPixmap(svgIconPixmap(Icons::store, 28, Kit::Tone(Kit::Role::accent).color(), devicePixelRatioF()));
    layout->addWidget(storeIcon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = new QLabel(card);
    name->setObjectName(QStringLiteral("drawerStoreName"));
    name->setFont(AppTheme::textStyle(AppTheme::TextStyle::TitleSmall));
    // Must follow setFont(), as the text is measured with the label's current font. At full menu
    // width the margins, icon and gap take 32 + 24 + 28 + 12 = 96 pixels, so cutting at kMaxWidth
    // less 110 leaves 14 to spare.
    name->setText(name->fontMetrics().elidedText(m_storeName, Qt::ElideRight, kMaxWidth - 110));
    // The tooltip and the accessible name keep the whole name when the visible text is shortened.
    name->setToolTip(m_storeName);
    name->setAccessibleName(m_storeName);
    texts->addWidget(name);
    m_ownerLabel = new QLabel(card);
    m_ownerLabel->setObjectName(QStringLiteral("drawerOwnerName"));
    setTextRole(m_ownerLabel, TextRole::Secondary);
    // Stays hidden until fetchOwnerName() has a text for it, so no empty line shows.
    m_ownerLabel->hide();
    texts->addWidget(m_ownerLabel);
    layout->addLayout(texts, 1);
    outerLayout->addWidget(card);
    return outer;
}

// A push button that carries its own layout of labels in place of a button text. The click starts
// openAccountingPro(), and the badge at the right gives way to a spinner while that loads.
QWidget *StoreMainDrawer::buildAccountingCard()
{
    auto *card = new QPushButton(this);
    card->setObjectName(QStringLiteral("accountingProCard"));
    card->setProperty("menuRow", QStringLiteral("Accounting PRO"));
    card->setAccessibleName(QStringLiteral("Accounting PRO"));
    card->setCursor(Qt::PointingHandCursor);
    // A push button works out its size from its own text and icon, not from a layout placed inside
    // it, so the height has to be given.
    card->setMinimumHeight(64);
    Kit::gradient(card, Hue::indigo, Hue::violet, Kit::Panel::panel);
    auto *layout = new QHBoxLayout(card);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(12);
    auto *bookIcon = new QLabel(card);
    const Kit::Tone onCard = Kit::Words::onColour;
    bookIcon->setPixmap(svgIconPixmap(Icons::book, 24, onCard.color(), devicePixelRatioF()));
    layout->addWidget(bookIcon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *title = new QLabel(QStringLiteral("Accounting PRO"), card);
    Kit::words(title, onCard, Kit::Size::same, Kit::Weight::bold);
    auto *subtitle = new QLabel(QStringLiteral("Master Data & Financial Years"), card);
    Kit::words(subtitle, onCard.faded(210), Kit::Size::small);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    layout->addLayout(texts, 1);
    // Page 0 is the badge and page 1 the spinner, in the order they are added below;
    // setOpeningAccounting() relies on these indexes.
    m_accountingBadge = new QStackedWidget(card);
    auto *badge = new Kit::Badge(QStringLiteral("PRO"), Kit::Role::accent, m_accountingBadge);
    badge->setObjectName(QStringLiteral("accountingProBadge"));
    badge->setAlignment(Qt::AlignCenter);
    QFont badgeFont = badge->font();
    badgeFont.setPixelSize(10);
    badge->setFont(badgeFont);
    m_accountingBadge->addWidget(badge);
    auto *ring = new Spinner(18, Ground::surface(), m_accountingBadge);
    ring->setObjectName(QStringLiteral("accountingProBusy"));
    m_accountingBadge->addWidget(ring);
    // Measured after the badge has its small font. Fixing the size keeps the card's texts from
    // shifting when the pages change.
    m_accountingBadge->setFixedSize(badge->sizeHint());
    layout->addWidget(m_accountingBadge);
    // Labels would otherwise take the hover and clicks meant for the button. This has to run after
    // the labels are made, since it finds those that exist now.
    for (QLabel *label : card->findChildren<QLabel *>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The attribute covers the children too, so the spinner also lets clicks through.
    m_accountingBadge->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(card, &QPushButton::clicked, this, [this]() { spawn(openAccountingPro()); });

    auto *outer = new QWidget(this);
    auto *outerLayout = new QVBoxLayout(outer);
    outerLayout->setContentsMargins(8, 6, 8, 6);
    outerLayout->addWidget(card);
    return outer;
}

// Makes one clickable row. The drawer is only the first parent: a layout or buildExpansionGroup()
// moves the row to its place later.
QWidget *StoreMainDrawer::buildDrawerItem(QStringView iconPath, std::function<void()> onTap, const QString &text,
                                          bool isDestructive, bool isSmall)
{
    auto *item = new QPushButton(text, this);
    item->setObjectName(QStringLiteral("drawerItem"));
    item->setProperty("menu", QStringLiteral("item"));
    // Holds the row's text, since all rows share one object name.
    item->setProperty("menuRow", text);
    item->setProperty("destructive", isDestructive);
    item->setProperty("small", isSmall);
    item->setCursor(Qt::PointingHandCursor);
    menuRowLook(item, isDestructive, isSmall);
    const int size = isSmall ? 18 : 22;
    item->setIcon(icon(iconPath, size, isDestructive ? Kit::Tone(Kit::Role::negative).color() : Ink::muted()));
    item->setIconSize(QSize(size, size));
    // An empty handler is not connected, so a click on that row does nothing. Calling an empty
    // std::function would throw.
    if (onTap)
        connect(item, &QPushButton::clicked, this, [onTap = std::move(onTap)]() { onTap(); });
    return item;
}

// The label shows capitals, while the menuRow property keeps the text as it was passed in.
QWidget *StoreMainDrawer::buildSectionTitle(const QString &text)
{
    auto *label = new QLabel(text.toUpper(), this);
    label->setObjectName(QStringLiteral("drawerSection"));
    label->setProperty("menu", QStringLiteral("section"));
    Kit::words(label, Kit::Words::hint, Kit::Size::small, Kit::Weight::semi);
    label->setContentsMargins(16, 12, 16, 4);
    label->setProperty("menuRow", text);
    return label;
}

// Takes over the given entries and puts them in a body that the header shows and hides. The
// header's checked state is the open state, so there is no separate flag to keep in step.
QWidget *StoreMainDrawer::buildExpansionGroup(const QList<QWidget *> &entries, QStringView iconPath, const QString &text)
{
    auto *group = new QWidget(this);
    group->setObjectName(QStringLiteral("drawerGroup"));
    auto *layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *header = new QPushButton(text, group);
    header->setObjectName(QStringLiteral("drawerGroupHeader"));
    header->setProperty("menu", QStringLiteral("group"));
    header->setProperty("menuRow", text);
    header->setCheckable(true);
    header->setCursor(Qt::PointingHandCursor);
    menuRowLook(header, false, false);
    header->setIcon(icon(iconPath, 22, Ink::muted()));
    header->setIconSize(QSize(22, 22));
    // A layout inside the button places the chevron at the right edge, while the button still
    // draws its own icon and text at the left.
    auto *chevronLayout = new QHBoxLayout(header);
    chevronLayout->setContentsMargins(0, 0, 12, 0);
    chevronLayout->addStretch();
    auto *chevron = new QLabel(header);
    // Lets a click on the chevron reach the header beneath it.
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    chevron->setPixmap(svgIconPixmap(Icons::expandMore, 20, Ink::muted(), devicePixelRatioF()));
    chevronLayout->addWidget(chevron);
    layout->addWidget(header);

    // Collapsed at first; the entries live on while hidden.
    auto *body = new QWidget(group);
    body->setObjectName(QStringLiteral("drawerGroupBody"));
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(24, 0, 0, 0);
    bodyLayout->setSpacing(2);
    // The entries were made before their header: Tab takes them right after it.
    QWidget *previous = header;
    // Each step links an entry to the one before it, so Tab goes from the Accounting header to
    // Purchases, then Sales, and so on down the list.
    for (QWidget *entry : entries) {
        entry->setParent(body);
        bodyLayout->addWidget(entry);
        QWidget::setTabOrder(previous, entry);
        previous = entry;
    }
    // An explicit hide() is needed; otherwise Qt would show the body together with its group.
    body->hide();
    layout->addWidget(body);
    // The lambda holds plain pointers to the body and the chevron. Both live under the group, and
    // the group is the connection's context, so the connection ends when the group goes.
    connect(header, &QPushButton::toggled, group, [body, chevron](bool expanded) {
        body->setVisible(expanded);
        chevron->setPixmap(svgIconPixmap(expanded ? Icons::expandLess : Icons::expandMore, 20,
                                         Ink::muted(),
                                         chevron->devicePixelRatioF()));
    });
    return group;
}

QWidget *StoreMainDrawer::buildDivider()
{
    auto *line = separatorLine(false, this);
    line->setObjectName(QStringLiteral("drawerDivider"));
    // Gives the line an entry among the menuRow properties, though it has no text of its own.
    line->setProperty("menuRow", QStringLiteral("---"));
    return line;
}

// The store id is set before fill runs, so fill needs to add only what is special to the screen.
// The drawer does not keep the result; the callers hand it to the navigator.
QWidget *StoreMainDrawer::buildScreen(const QString &screenName, const std::function<void(ScreenArgs &)> &fill) const
{
    ScreenArgs args;
    args.storeId = m_storeId;
    if (fill)
        fill(args);
    return ScreenRegistry::instance().build(screenName, args);
}

// The screen name is noted when the row is built, not when it is clicked, so m_screenNames is
// complete once the constructor ends.
std::function<void()> StoreMainDrawer::plain(const QString &screenName, std::function<void(ScreenArgs &)> fill)
{
    m_screenNames.append(screenName);
    return [this, screenName, fill]() {
        // Looked up while the drawer is still in place. Without a navigator the click just closes
        // the menu.
        Navigator *navigator = Navigator::of(this);
        closeMenu();
        if (navigator)
            (void)navigator->push(buildScreen(screenName, fill));
    };
}

// Passes on a function that builds the screen, not a finished one, so nothing is built when the
// owner's handler takes the tab.
std::function<void()> StoreMainDrawer::tab(const QString &tabId, const QString &screenName,
                                           std::function<void(ScreenArgs &)> fill)
{
    m_screenNames.append(screenName);
    return [this, tabId, screenName, fill]() {
        handleNavigation(tabId, [this, screenName, fill]() { return buildScreen(screenName, fill); });
    };
}

// Closes the menu before anything else changes on screen, then decides where to go. For "orders",
// a handler that returns true ends the matter; one that returns false, or no handler at all, leads
// to a push of the built screen.
void StoreMainDrawer::handleNavigation(const QString &tabId, std::function<QWidget *()> build)
{
    Navigator *navigator = Navigator::of(this);
    // Copied before closing, so the call below does not read the handler from a menu that is
    // already closed.
    const NavigateHandler onNavigate = m_onNavigate;
    closeMenu();
    if (onNavigate && onNavigate(tabId))
        return;
    if (navigator)
        (void)navigator->push(build());
}

// Changes the flag and the visible page together: the flag blocks a second tap, the page shows the
// spinner at 1 and the badge at 0.
void StoreMainDrawer::setOpeningAccounting(bool opening)
{
    m_isOpeningAccounting = opening;
    if (m_accountingBadge)
        m_accountingBadge->setCurrentIndex(opening ? 1 : 0);
}

void StoreMainDrawer::showSnackBar(const QString &text, std::chrono::milliseconds duration)
{
    // Without an overlay host above the drawer the message is dropped.
    if (OverlayHost *host = OverlayHost::of(this)) {
        SnackBarOptions options;
        options.duration = duration;
        (void)host->showSnackBar(text, options);
    }
}

QCoro::Task<> StoreMainDrawer::openAccountingPro()
{
    // A second tap while the years load is ignored.
    if (m_isOpeningAccounting)
        co_return;
    // The user may close the menu during the wait and the drawer may then be deleted, so after
    // co_await the code goes through this guarded pointer, not through this.
    QPointer<StoreMainDrawer> self(this);
    setOpeningAccounting(true);
    // Stays an empty array when the request fails, and the accounting screen is opened all the
    // same.
    Json financialYears = Json::array();
    try {
        financialYears = co_await StoreListsApi::getFinancialYearRows(m_storeId);
    } catch (...) {
        // The accounting home asks for the years itself and says the failure there, once.
        qCWarning(lcMain).noquote() << "Financial years for the accounting home:" << exceptionText(std::current_exception());
    }
    // Covers a drawer already deleted and one closed but still waiting for deletion. In both cases
    // the user has left the menu, so no screen is pushed.
    if (!self || self->m_closed) {
        if (self)
            self->setOpeningAccounting(false);
        co_return;
    }
    self->setOpeningAccounting(false);
    // The navigator and the store id are taken before closeMenu(), so the steps after it do not
    // need the drawer.
    Navigator *navigator = Navigator::of(self);
    const QString storeId = self->m_storeId;
    self->closeMenu();
    if (navigator) {
        ScreenArgs args;
        args.storeId = storeId;
        args.financialYears = financialYears;
        (void)navigator->push(ScreenRegistry::instance().build(ScreenNames::AccountingPro, args));
    }
}

QCoro::Task<> StoreMainDrawer::switchStore()
{
    // Nothing is forgotten while a write keeps the frame: the owner is told to wait, and stays.
    Navigator *navigator = Navigator::of(this);
    // The check comes before the store is cleared, so a refusal leaves the selected store as it
    // was.
    if (!navigator || !navigator->mayRemoveUntil(Navigator::removeAll()))
        co_return;
    SelectedStore::clear();
    replaceStackWithStoreSelection(navigator);
}

QCoro::Task<> StoreMainDrawer::logout()
{
    // The navigator is taken first: a signed-out user must leave the store frame even when
    // the menu is closed while the sign-out runs. The session stays while a write keeps the frame.
    QPointer<Navigator> navigator(Navigator::of(this));
    if (!navigator || !navigator->mayRemoveUntil(Navigator::removeAll()))
        co_return;
    // The session ends before the screens are replaced, so store selection is built only after
    // sign-out has finished.
    co_await SessionSignOut::signOut();
    replaceStackWithStoreSelection(navigator);
}

void StoreMainDrawer::replaceStackWithStoreSelection(Navigator *navigator)
{
    // Needed for logout(), whose guarded navigator pointer may have become null during the wait.
    if (!navigator)
        return;
    (void)navigator->pushAndRemoveUntil(ScreenRegistry::instance().build(ScreenNames::StoreSelection),
                                        Navigator::removeAll());
}
