/*
 * Lets the user pick the store to work with, and leads on to that store's dashboard. Once the
 * constructor has returned, checkExistingStoreSelection() opens the dashboard for a store already
 * remembered, or else loads the list. The records go from fetch() through apply() into m_stores,
 * are narrowed by m_shown and painted by m_view, while the search field drives the filter. A
 * chosen card is remembered in SelectedStore before the dashboard opens. The header, laid over the
 * top margin, also offers signing out and the wizard for a new store.
 */
#include "stores/store_selection_screen.h"
#include "core/api_call.h"
#include "core/failure_words.h"
#include "core/mobile_services.h"
#include "core/selected_store.h"
#include "core/session_sign_out.h"
#include "core/spawn.h"
#include "stores/store_card_view.h"
#include "stores/store_list_model.h"
#include "stores/stores_api.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/tone.h"
#include "ui/kit/control_look.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include "ui/kit/panel.h"
#include "ui/kit/box_look.h"
#include <QAction>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// What is remembered must be a text; a whole-number id is taken as its digits.
QString rememberedText(const Json *value, const QString &fallback, const char *what)
{
    if (!value)
        return fallback;
    if (value->is_string() || value->is_number_integer())
        return jsonText(*value);
    // Booleans, fractions, lists and objects end here; selectStore() catches this and shows the
    // text.
    throw GeneralException(QStringLiteral("the store %1 is not a text: %2").arg(QLatin1String(what), jsonText(*value)),
                           FailureKind::Malformed);
}
} // namespace

StoreSelectionScreen::StoreSelectionScreen(QWidget *parent) : Screen(parent)
{
    setObjectName(QStringLiteral("StoreSelectionScreen"));
    setFailureSubject({.prefix = QStringLiteral("Unable to load stores\n")});
    setTitle(QStringLiteral("Select Store"));
    // The header stands above every state of the body.
    setContentsMargins(0, kHeaderHeight, 0, 0);
    m_header = buildCreativeHeader();

    m_body = new QStackedWidget(this);
    m_body->setObjectName(QStringLiteral("storeBody"));
    auto *empty = new QLabel(QStringLiteral("No stores found"), m_body);
    empty->setObjectName(QStringLiteral("noStoresText"));
    empty->setAlignment(Qt::AlignCenter);
    Kit::words(empty, Kit::Words::muted, Kit::Size::sub);
    // This page is index 0 and the card view, added later, index 1; showBody() switches by these
    // numbers.
    m_body->addWidget(empty);
    m_stores = new StoreListModel(this);
    m_shown = new StoreFilterModel(this);
    m_shown->setSourceModel(m_stores);
    m_view = new StoreCardView(m_body);
    m_view->setModel(m_shown);
    // Pulling down past the top of the list refreshes it, as a pull-down gesture would.
    PullToRefresh::install(m_view, [this]() { return !isLoading(); }, [this]() { refresh(); });
    connect(m_view, &StoreCardView::cardChosen, this, [this](const QModelIndex &index) {
        // The index belongs to the filter model, whose rows the view shows. selectStore() takes
        // the record by value, so the coroutine keeps its own copy.
        if (const Json *store = RecordListModel::recordAt(index))
            spawn(selectStore(*store));
    });
    m_body->addWidget(m_view);
    setContent(m_body);
    // The error view: an error icon above "Unable to load stores" and a "Retry" text button.
    if (auto *panel = findChild<QWidget *>(QStringLiteral("errorPanel"))) {
        // The panel and its button are looked up by object name; where a name or the layout's type
        // does not fit, that step is skipped.
        if (auto *box = qobject_cast<QVBoxLayout *>(panel->layout())) {
            auto *icon = new QLabel(panel);
            icon->setObjectName(QStringLiteral("errorIcon"));
            icon->setPixmap(svgIconPixmap(Icons::error, 48, Kit::Tone(Kit::Role::negative, Kit::Shade::deep).color(), devicePixelRatioF()));
            box->insertWidget(1, icon, 0, Qt::AlignHCenter);
        }
        if (auto *retry = panel->findChild<QPushButton *>(QStringLiteral("retryButton")))
            retry->setProperty("variant", QStringLiteral("text"));
    }

    connect(m_searchField, &QLineEdit::textChanged, this, &StoreSelectionScreen::applyFilter);
    connect(this, &Screen::loadingChanged, this, &StoreSelectionScreen::updateHeader);
    connect(this, &Screen::errorTextChanged, this, &StoreSelectionScreen::updateHeader);

    loadState()->expectLoad();
    spawn(NotificationService::createNotificationToken());
    // Once this screen stands in the navigator.
    QPointer<StoreSelectionScreen> self(this);
    // A delay of 0 runs the check from the event loop, after the constructor's caller has had the
    // chance to put the screen into a navigator; openDashboard() does nothing without one.
    QTimer::singleShot(0, this, [self]() {
        if (self)
            spawn(self->checkExistingStoreSelection());
    });
    updateHeader();
}

StoreSelectionScreen::~StoreSelectionScreen() = default;

// Noon and 17:00 belong to the later greeting: 11:59 is morning, 12:00 and 16:59 afternoon, 17:00
// evening. The hours after midnight count as morning.
QString StoreSelectionScreen::greetingFor(const QTime &time)
{
    if (time.hour() < 12)
        return QStringLiteral("Good morning,");
    if (time.hour() < 17)
        return QStringLiteral("Good afternoon,");
    return QStringLiteral("Good evening,");
}

// Needs a valid date, since month() is 0 for an invalid one and would index before the table. Day
// 5 of month 3 in year 987 gives "5 Mar, 0987".
QString StoreSelectionScreen::dateText(const QDate &date)
{
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return QStringLiteral("%1 %2, %3").arg(date.day()).arg(QLatin1String(months[date.month() - 1])).arg(date.year(), 4, 10, QLatin1Char('0'));
}

bool StoreSelectionScreen::usesGrid() const { return m_view->isGrid(); }

QCoro::Task<> StoreSelectionScreen::checkExistingStoreSelection()
{
    if (const std::optional<SelectedStore> kept = SelectedStore::read()) {
        // The loading view stays until the dashboard covers it; nothing is asked of the back-end.
        openDashboard(kept->id, kept->name);
        co_return;
    }
    co_await reload();
}

QCoro::Task<Json> StoreSelectionScreen::fetch() { return StoresApi::userStores(); }

void StoreSelectionScreen::apply(Json stores)
{
    // The search text stays in the field; the list it shows follows it.
    m_stores->replaceRecords(stores);
    // Moved only now, after the model has read the records; the other way round the model would
    // get a moved-from value.
    setData(std::move(stores));
    showBody();
}

void StoreSelectionScreen::applyFilter()
{
    // The query must be set first, because showBody() counts the rows that pass it.
    m_shown->setQuery(m_searchField->text());
    showBody();
}

void StoreSelectionScreen::showBody()
{
    // The count is taken after filtering, so "No stores found" stands both for an account without
    // stores and for a search without a match.
    m_body->setCurrentIndex(m_shown->rowCount() == 0 ? 0 : 1);
    updateHeader();
}

QCoro::Task<> StoreSelectionScreen::selectStore(Json store)
{
    QPointer<StoreSelectionScreen> self(this);
    try {
        const QString id = rememberedText(StoreListModel::firstPresent(store, {"id", "store_id"}), QString(), "id");
        // Both values are read before anything is written: a malformed name leaves the remembered
        // store as it was.
        const QString name = rememberedText(StoreListModel::firstPresent(store, {"name", "store_name"}), QStringLiteral("Store"), "name");
        SelectedStore::write(id, name);
        if (self)
            self->openDashboard(id, name);
    } catch (...) {
        // std::current_exception() gives the failure only while it is being handled, so the text
        // is made inside the catch.
        const QString text = ownerText(std::current_exception());
        if (self) {
            if (OverlayHost *host = OverlayHost::of(self)) {
                SnackBarOptions options;
                options.background = Kit::Tone(Kit::Role::negative, Kit::Shade::deep).color();
                (void)host->showSnackBar(QStringLiteral("Error selecting store: ") + text, options);
            }
        }
    }
    co_return;
}

void StoreSelectionScreen::openDashboard(const QString &storeId, const QString &storeName)
{
    Navigator *navigator = Navigator::of(this);
    // Checked before the dashboard is built, so no page is made that nothing would take over.
    if (!navigator)
        return;
    ScreenArgs args;
    args.storeId = storeId;
    args.storeName = storeName;
    QWidget *dashboard = ScreenRegistry::instance().build(ScreenNames::StoreOwnerDashboard, args);
    // This screen's own route is replaced; the routes below it stay.
    if (navigator->currentPage() == this || !navigator->routeOf(this)) {
        (void)navigator->pushReplacement(dashboard);
    } else {
        (void)navigator->push(dashboard);
        // Another page lies on top here. The dashboard goes above it and this screen's route alone
        // is taken out from below, so that page keeps its own.
        navigator->removeRouteOf(this);
    }
}

QCoro::Task<> StoreSelectionScreen::logout()
{
    // Taken first: the sign-in screen must follow the sign-out even if this screen is gone by then.
    QPointer<Navigator> navigator(Navigator::of(this));
    // After this wait the code uses no member, just the guarded navigator, since the screen may
    // have been destroyed.
    co_await SessionSignOut::signOut();
    if (navigator)
        (void)navigator->pushAndRemoveUntil(ScreenRegistry::instance().build(ScreenNames::Login),
                                            Navigator::removeAll());
}

void StoreSelectionScreen::openCreateStore() { spawn(createStore()); }

QCoro::Task<> StoreSelectionScreen::createStore()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    QPointer<StoreSelectionScreen> self(this);
    // The result is awaited while the wizard is open, which can take long; `self` then tells
    // whether this screen is still there to refresh.
    RouteResult pending = navigator->push(ScreenRegistry::instance().build(ScreenNames::CreateStore));
    const std::optional<QVariant> created = co_await std::move(pending);
    // A registered store joins the list; leaving the wizard changes nothing.
    if (self && created && created->toBool())
        self->refresh();
}

// Builds a caption above a round icon button. The column is a child of m_header, which must
// therefore exist already.
QWidget *StoreSelectionScreen::buildActionButton(const QString &label, QStringView icon, bool isPrimary,
                                                 const QString &objectName, std::function<void()> onTap)
{
    auto *column = new QWidget(m_header);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *caption = new QLabel(label, column);
    caption->setAlignment(Qt::AlignCenter);
    Kit::words(caption, Kit::Words::body, Kit::Size::fine, Kit::Weight::bold);
    layout->addWidget(caption, 0, Qt::AlignHCenter);
    auto *button = new QToolButton(column);
    button->setObjectName(objectName);
    button->setText(label);
    button->setAccessibleName(label);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(48, 48);
    button->setIconSize(QSize(22, 22));
    button->setIcon(QIcon(svgIconPixmap(icon, 22, isPrimary ? Ground::surface() : Kit::Tone(Kit::Role::negative).color(), 2.0)));
    if (isPrimary)
        Kit::ground(button, Kit::Panel::round, Kit::Role::info, Kit::Shade::ink);
    else
        Kit::asCard(button, Kit::Panel::round);
    // The lambda owns the callback, so it lives as long as the connection.
    connect(button, &QToolButton::clicked, this, [onTap = std::move(onTap)]() { onTap(); });
    layout->addWidget(button, 0, Qt::AlignHCenter);
    return column;
}

QWidget *StoreSelectionScreen::buildCreativeHeader()
{
    // Set here and not just through the return value, because buildActionButton() below parents
    // its columns to m_header.
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("storeSelectionHeader"));
    m_header->setAttribute(Qt::WA_StyledBackground);
    // The one header that runs from the accent's fill into the page's ground.
    Kit::asFadingHeader(m_header, Kit::Tone(Kit::Role::accent, Kit::Shade::fill), Kit::Fill::page);
    auto *layout = new QVBoxLayout(m_header);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSpacing(10);

    auto *top = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *greetingRow = new QHBoxLayout;
    greetingRow->setSpacing(10);
    m_greeting = new QLabel(m_header);
    m_greeting->setObjectName(QStringLiteral("greetingText"));
    Kit::words(m_greeting, Kit::Words::muted, Kit::Size::small, Kit::Weight::bold, Kit::Spacing::spaced);
    greetingRow->addWidget(m_greeting);
    auto *chip = new QWidget(m_header);
    chip->setObjectName(QStringLiteral("dateChip"));
    chip->setAttribute(Qt::WA_StyledBackground);
    Kit::asCard(chip, Kit::Panel::chip);
    auto *chipLayout = new QHBoxLayout(chip);
    chipLayout->setContentsMargins(8, 2, 8, 2);
    chipLayout->setSpacing(4);
    auto *calendar = new QLabel(chip);
    calendar->setPixmap(svgIconPixmap(Icons::calendar, 12, Ink::muted(), devicePixelRatioF()));
    chipLayout->addWidget(calendar);
    m_date = new QLabel(chip);
    m_date->setObjectName(QStringLiteral("dateText"));
    Kit::words(m_date, Kit::Words::body, Kit::Size::small);
    chipLayout->addWidget(m_date);
    greetingRow->addWidget(chip);
    greetingRow->addStretch();
    texts->addLayout(greetingRow);
    auto *select = new QLabel(QStringLiteral("Select"), m_header);
    Kit::words(select, Kit::Words::muted, Kit::Size::title);
    texts->addWidget(select);
    auto *outlet = new QLabel(QStringLiteral("Store Outlet"), m_header);
    Kit::words(outlet, Kit::Words::title, Kit::Size::display, Kit::Weight::heavy);
    texts->addWidget(outlet);
    top->addLayout(texts, 1);
    top->addWidget(buildActionButton(QStringLiteral("LOGOUT"), Icons::logout, false, QStringLiteral("logoutButton"),
                                     [this]() { spawn(logout()); }));
    top->addSpacing(12);
    top->addWidget(buildActionButton(QStringLiteral("NEW STORE"), Icons::addStore, true,
                                     QStringLiteral("newStoreButton"), [this]() { openCreateStore(); }));
    layout->addLayout(top);

    m_searchField = new QLineEdit(m_header);
    m_searchField->setObjectName(QStringLiteral("storeSearchField"));
    m_searchField->setPlaceholderText(QStringLiteral("Search for an outlet..."));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setMinimumHeight(44);
    Kit::asField(m_searchField);
    m_searchField->addAction(QIcon(svgIconPixmap(Icons::search, 20, Ink::faint(), 2.0)),
                             QLineEdit::LeadingPosition);
    layout->addWidget(m_searchField);
    // The header is in no layout: it is placed by hand over the top margin that the constructor
    // reserved, and resizeEvent() repeats this for later widths.
    m_header->setGeometry(0, 0, width(), kHeaderHeight);
    return m_header;
}

// Called when the loading or error state changes, when the body is shown anew and when the screen
// appears. Between these calls the greeting stands still, so it can read morning after noon.
void StoreSelectionScreen::updateHeader()
{
    // Computed at each rebuild, not on a timer.
    const QDateTime now = QDateTime::currentDateTime();
    m_greeting->setText(greetingFor(now.time()).toUpper());
    m_date->setText(dateText(now.date()));
}

void StoreSelectionScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    m_header->setGeometry(0, 0, width(), kHeaderHeight);
    // Siblings added later would lie above the header; raising puts it back on top.
    m_header->raise();
    // A width equal to kGridBreakpoint still gives the column. setGrid() returns at once when the
    // mode is unchanged, so calling it on each resize costs no extra layout.
    m_view->setGrid(width() > kGridBreakpoint);
}

void StoreSelectionScreen::showEvent(QShowEvent *event)
{
    Screen::showEvent(event);
    // The time may have moved on while the screen was hidden.
    updateHeader();
}

