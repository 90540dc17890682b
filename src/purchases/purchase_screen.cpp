/*
 * Displays a store's purchase register and starts the two ways of adding a purchase. refresh()
 * loads the first page through the register's loader; the register's changed() then updates the
 * figures, the skipped-entries line and the empty state. Payment chips only filter what is loaded,
 * while a date range changes the request and so needs a refresh. The NEW button opens a sheet
 * whose answer leads to manual entry or to the invoice scan with its two follow-up screens. These
 * flows are coroutines that outlast a click, so they hold a QPointer to the screen and test it
 * after a wait before touching members.
 */
#include "purchases/purchase_screen.h"
#include "core/api_exception.h"
#include "core/network_analyzer_service.h"
#include "core/readable_records.h"
#include "core/write_once.h"
#include "core/spawn.h"
#include "ui/kit/badge_look.h"
#include "ui/kit/panel.h"
#include "ui/navigation/drawer_service.h"
#include "core/log.h"
#include "purchases/intelligence_upload_dialog.h"
#include "purchases/invoice_road_state.h"
#include "purchases/product_details_screen.h"
#include "purchases/purchase_details_screen.h"
#include "purchases/purchase_register.h"
#include "purchases/supplier_details_screen.h"
#include "ui/kit/register_views.h"
#include "ui/theme/app_theme.h"
#include "ui/overlays/date_picker_overlay.h"
#include "ui/theme/icons.h"
#include "ui/kit/banner.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/kit/page_follower.h"
#include "ui/record_list_model.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/kit/spinner.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/control_look.h"
#include "ui/kit/box_look.h"
#include "ui/kit/panel.h"
#include "ui/kit/tone.h"
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// One payment chip: its caption, the status it filters by and the object name of its button.
struct PaymentChip
{
    const char *label;
    const char *id;
    const char *objectName;
};
// The order matters: buildChips() fills m_chips in this order and choosePayment() pairs both lists
// by index. The ids are in upper case because the model compares them with upper-cased voucher
// statuses.
constexpr PaymentChip kPaymentChips[] = {{"All", "", "chipAll"},
                           {"Paid", "PAID", "chipPaid"},
                           {"Partial", "PARTIAL", "chipPartial"},
                           {"Credit", "CREDIT", "chipCredit"},
                           {"Pending", "PENDING", "chipPending"}};
} // namespace

// Builds the page from the top down: register, banner, chips, figures, list. The first load comes
// last, when the widgets that changed() updates exist and are connected.
PurchaseScreen::PurchaseScreen(QString storeId, QString storeName, std::function<void()> onOpenDrawer, QWidget *parent)
    : ListShell(parent), m_storeId(std::move(storeId)), m_storeName(std::move(storeName)),
      m_onOpenDrawer(std::move(onOpenDrawer))
{
    setObjectName(QStringLiteral("PurchaseScreen"));
    setTitle(QStringLiteral("Purchases"));
    m_register = new PurchaseRegister(m_storeId, this);
    // A purchase entered through any road shows at the top of every open register.
    m_entryCreated = EventBus::instance().on<PurchaseEntryCreatedEvent>([self = QPointer<PurchaseScreen>(this)](const auto &) {
        // The handler holds a QPointer rather than `this`, so an event arriving after the screen
        // is destroyed does nothing.
        if (self)
            self->refresh();
    });
    PageLoader *loader = m_register->loader();
    connect(m_register, &PurchaseRegister::changed, this, [this]() {
        updateStats();
        // rowCount() counts the rows that pass the chip, so the empty state also appears when
        // vouchers are loaded but none has the chosen status.
        setEmpty(m_register->model()->rowCount() == 0);
    });
    auto *tag = new QLabel(QStringLiteral("HISTORY"));
    tag->setObjectName(QStringLiteral("historyTag"));
    QFont tagFont = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    tagFont.setWeight(QFont::Bold);
    tag->setFont(tagFont);
    Kit::asBadge(tag, Kit::Role::accent);
    Kit::Banner *banner = addBanner(QStringLiteral("purchasesBanner"), tag);
    QToolButton *menu = banner->setLeading(QStringLiteral("MENU"), Icons::menu, QStringLiteral("menuButton"), QStringLiteral("Menu"));
    connect(menu, &QToolButton::clicked, this, &PurchaseScreen::openMenu);
    m_dateButton = banner->addAction(QStringLiteral("DATE"), Icons::calendar, QStringLiteral("dateButton"));
    // The caption is found as the first QLabel under the button's parent widget;
    // updateDateButton() changes its text and colour along with the icon.
    m_dateCaption = m_dateButton->parentWidget()->findChild<QLabel *>();
    connect(m_dateButton, &QToolButton::clicked, this, [this]() { spawn(pickOrClearRange()); });
    QToolButton *refreshButton = banner->addAction(QStringLiteral("REFRESH"), Icons::refresh, QStringLiteral("refreshButton"));
    Kit::setActionHighlighted(refreshButton, Icons::refresh, false);
    connect(refreshButton, &QToolButton::clicked, this, [this]() { refresh(); });
    // The box around the button is kept, not the button alone, so that updateLayout() can hide the
    // whole action on a narrow window.
    m_refreshBox = refreshButton->parentWidget();
    QToolButton *add = banner->addAction(QStringLiteral("NEW"), Icons::add, QStringLiteral("newButton"));
    Kit::setActionHighlighted(add, Icons::add, true);
    connect(add, &QToolButton::clicked, this, [this]() { spawn(showAddPurchaseMenu()); });
    headerLayout()->addWidget(buildChips(headerLayout()->parentWidget()));
    updateDateButton();

    QWidget *body = this->body();
    QVBoxLayout *bodyLayout = this->bodyLayout();
    bodyLayout->setContentsMargins(16, 8, 16, 8);
    bodyLayout->addWidget(buildStats(body));
    m_skipped = roleLabel(QString(), TextRole::Error, body);
    m_skipped->setObjectName(QStringLiteral("skippedEntries"));
    m_skipped->hide();
    bodyLayout->addWidget(m_skipped);
    m_views = new RegisterViews(m_register->model(), {2, 2, 4, 2, 2, 2}, PurchaseTableModel::Payment, body);
    m_views->setObjectName(QStringLiteral("purchaseViews"));
    connect(m_views, &RegisterViews::rowOpened, this, [this](int row) { spawn(openPurchase(row)); });
    // The action clears the date range only and leaves the payment chip as it is.
    // updateDateButton() hides the button while no range is set.
    addList(m_views, EmptyState{.title = QStringLiteral("No purchases found"),
                                .text = QString(),
                                .icon = Icons::shoppingBag,
                                .actionLabel = QStringLiteral("Clear Filter"),
                                .action = [this]() { clearRange(); },
                                .objectName = QStringLiteral("noPurchasesState"),
                                .actionObjectName = QStringLiteral("clearFilterButton")});
    // addList() has created the button by now, so it can be found by the object name given above.
    // The date button is updated a second time to give this one its first visibility.
    m_clearFilter = findChild<QPushButton *>(QStringLiteral("clearFilterButton"));
    updateDateButton();
    // The page's load is the register's first page; scrolled near the end, the next page comes whichever
    // chip is chosen.
    followPages(loader, {m_views->table(), m_views->cards()}, [this] { return m_register->model()->rowCount() > 0; });
    updateStats();
    // Run once by hand so that one of the two views holds the model before the first resize event.
    updateLayout();

    AdaptiveNetworkAnalyzerService &analyzer = AdaptiveNetworkAnalyzerService::instance();
    analyzer.start();
    connect(&analyzer, &AdaptiveNetworkAnalyzerService::stream, this, &PurchaseScreen::takeSpeed);
    // A measurement finished before this screen connected is not signalled to it again, so the
    // last result is taken over here.
    if (const auto last = analyzer.lastResult())
        m_networkMbps = last->mbps;
    // Last on purpose: rows that arrive find the views, the figures and the paging already set up.
    refresh();
}

PurchaseScreen::~PurchaseScreen()
{
    // Starts and stops are not counted: closing any register ends the measurements.
    AdaptiveNetworkAnalyzerService::instance().stop();
}

// Keeps the latest speed. showAddPurchaseMenu() asks only whether one is known, to decide on the
// "Checking network speed…" line.
void PurchaseScreen::takeSpeed(const NetworkSpeedResult &result) { m_networkMbps = result.mbps; }

// Builds the row of payment chips inside a horizontal scroll area, so that a narrow window scrolls
// the chips instead of squeezing them.
QWidget *PurchaseScreen::buildChips(QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("paymentChips"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto *row = new QWidget(scroll);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 6, 16, 6);
    layout->setSpacing(6);
    auto *group = new QButtonGroup(row);
    group->setExclusive(true);
    for (const PaymentChip &chip : kPaymentChips) {
        auto *button = new QPushButton(QString::fromLatin1(chip.label), row);
        button->setObjectName(QString::fromLatin1(chip.objectName));
        button->setProperty("variant", QStringLiteral("chip"));
        button->setCheckable(true);
        // The chip with an empty id starts checked, in step with the model, whose filter is empty
        // until one is chosen.
        button->setChecked(QByteArray(chip.id).isEmpty());
        button->setFixedHeight(32);
        const QString id = QString::fromLatin1(chip.id);
        // The id is captured by value, so each button keeps its own status after the loop has
        // moved on.
        connect(button, &QPushButton::clicked, this, [this, id]() { choosePayment(id); });
        group->addButton(button);
        layout->addWidget(button);
        m_chips << button;
    }
    layout->addStretch();
    scroll->setWidget(row);
    // The chip height plus the row's margins: 32 + 6 + 6 = 44.
    scroll->setFixedHeight(44);
    return scroll;
}

// Creates the figure cards but does not place them: the row's layout stays empty until
// updateLayout() adds the cards in the arrangement that suits the window's width.
QWidget *PurchaseScreen::buildStats(QWidget *parent)
{
    m_statsRow = new QWidget(parent);
    auto *layout = new QHBoxLayout(m_statsRow);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    struct Def
    {
        const char *name;
        const char *wide;
        const char *compact;
        Kit::Tone tone;
    };
    // The order must match the values array in updateStats(), which pairs the two by index.
    const Def defs[] = {{"statTotal", "Total Purchases", "Total", Kit::Tone(Kit::Role::info, Kit::Shade::light)},
                        {"statPaid", "Paid", "Paid", Kit::Tone(Kit::Role::positive, Kit::Shade::light)},
                        {"statPartial", "Partial", "Partial", Kit::Tone(Kit::Role::warning, Kit::Shade::light)},
                        {"statCredit", "Credit", "Credit", Kit::Tone(Kit::Role::negative, Kit::Shade::light)}};
    for (const Def &def : defs) {
        Stat stat;
        stat.wideLabel = QString::fromLatin1(def.wide);
        stat.compactLabel = QString::fromLatin1(def.compact);
        auto *card = new QFrame(m_statsRow);
        card->setObjectName(QString::fromLatin1(def.name));
        Kit::outline(card, Kit::Panel::panel);
        auto *cardLayout = new QVBoxLayout(card);
        cardLayout->setContentsMargins(10, 8, 10, 8);
        cardLayout->setSpacing(2);
        stat.label = roleLabel(stat.wideLabel, TextRole::Muted, card);
        stat.label->setAlignment(Qt::AlignCenter);
        stat.value = new QLabel(card);
        // Derived from the card's name: "statPaid" gives "statPaidValue".
        stat.value->setObjectName(card->objectName() + QStringLiteral("Value"));
        QFont valueFont = AppTheme::textStyle(AppTheme::TextStyle::TitleLarge);
        valueFont.setWeight(QFont::Bold);
        stat.value->setFont(valueFont);
        stat.value->setAlignment(Qt::AlignCenter);
        Kit::words(stat.value, def.tone);
        cardLayout->addWidget(stat.label);
        cardLayout->addWidget(stat.value);
        stat.card = card;
        m_stats << stat;
    }
    return m_statsRow;
}

// Refreshes the figures and the skipped-entries line. The total is the back-end's count, while the
// others count loaded vouchers only: with 200 of 450 loaded, the total reads 450 and the rest
// describe those 200. They grow as further pages arrive.
void PurchaseScreen::updateStats()
{
    const QString values[] = {QString::number(m_register->totalCount()),
                              QString::number(m_register->countOf(QStringLiteral("PAID"))),
                              QString::number(m_register->countOf(QStringLiteral("PARTIAL"))),
                              QString::number(m_register->countOf(QStringLiteral("CREDIT")))};
    for (int i = 0; i < m_stats.size(); ++i) {
        Stat &stat = m_stats[i];
        // The card has room for the short form only, so the tooltip and the accessible name carry
        // the full number: 1234 reads "1.2k" on the card and "Total Purchases: 1234" in the
        // tooltip.
        stat.value->setText(PurchaseRegister::shortCount(values[i]));
        stat.card->setToolTip(stat.wideLabel + QStringLiteral(": ") + values[i]);
        stat.card->setAccessibleName(stat.wideLabel + QStringLiteral(": ") + values[i]);
    }
    const QString skipped = skippedText(m_register->model()->skipped());
    // An empty text means nothing was left out, and the line is hidden so that it takes no space.
    m_skipped->setText(skipped);
    m_skipped->setVisible(!skipped.isEmpty());
}

// Chooses between table and cards by the window's width and rearranges the figures to match. It
// runs on every resize, so it must give the same result when repeated. A width of exactly
// kTableAbove still gets the cards.
void PurchaseScreen::updateLayout()
{
    const bool wide = width() > kTableAbove;
    // Only the layout on screen holds the rows: a hidden item view still reports its rows as showing
    // to assistive technology, which would read them and click where they are not.
    QAbstractItemView *shown = wide ? static_cast<QAbstractItemView *>(m_views->table())
                                    : static_cast<QAbstractItemView *>(m_views->cards());
    QAbstractItemView *hidden = wide ? static_cast<QAbstractItemView *>(m_views->cards())
                                     : static_cast<QAbstractItemView *>(m_views->table());
    // The model is attached or detached only when the view's state differs, so a resize that keeps
    // the layout leaves both views alone.
    if (shown->model() != m_register->model())
        shown->setModel(m_register->model());
    if (hidden->model() == m_register->model())
        hidden->setModel(nullptr);
    m_views->setWide(wide);
    m_refreshBox->setVisible(wide);
    auto *layout = static_cast<QHBoxLayout *>(m_statsRow->layout());
    // Deleting a layout item frees only the item, not the widget in it: the cards stay children of
    // m_statsRow and are added again below. The old stretches go too; otherwise they would pile up
    // with each resize.
    while (layout->count() > 0)
        delete layout->takeAt(0);
    if (wide)
        layout->addStretch();
    // Wide: the cards keep their own width, centred between two stretches. Narrow: each gets
    // stretch 1, so they divide the row evenly.
    for (Stat &stat : m_stats) {
        stat.label->setText(wide ? stat.wideLabel : stat.compactLabel);
        // 140 wide at most on a wide window, sharing the row on a narrow one; never wider than the window.
        stat.card->setMinimumWidth(0);
        stat.card->setMaximumWidth(wide ? 140 : QWIDGETSIZE_MAX);
        layout->addWidget(stat.card, wide ? 0 : 1);
    }
    if (wide)
        layout->addStretch();
}

void PurchaseScreen::resizeEvent(QResizeEvent *event)
{
    ListShell::resizeEvent(event);
    updateLayout();
}

// Makes the date button mirror the register's range: it offers CLEAR while one is set and DATE
// otherwise. Call it after each change of the range, as the register does not announce that change
// itself.
void PurchaseScreen::updateDateButton()
{
    const bool set = m_register->range().has_value();
    m_dateCaption->setText(set ? QStringLiteral("CLEAR") : QStringLiteral("DATE"));
    // "CLEAR" is red; "DATE" takes the muted role's ink again (no ink of its own).
    setTextRole(m_dateCaption, TextRole::Muted);
    Kit::words(m_dateCaption, set ? Kit::Tone(Kit::Role::negative) : Kit::Tone());
    Kit::setActionHighlighted(m_dateButton, set ? Icons::close : Icons::calendar, false);
    m_dateButton->setAccessibleName(set ? QStringLiteral("Clear") : QStringLiteral("Date"));
    // The constructor calls this method once before the button has been looked up, hence the test.
    if (m_clearFilter)
        m_clearFilter->setVisible(set);
}

// A drawer callback given by the owner takes precedence; without one, the drawer is opened over
// this window.
void PurchaseScreen::openMenu()
{
    if (m_onOpenDrawer) {
        m_onOpenDrawer();
        return;
    }
    DrawerService::open(window(), m_storeId, m_storeName);
}

// One button, two jobs: with a range set, a click clears it; without one, it opens the picker.
QCoro::Task<> PurchaseScreen::pickOrClearRange()
{
    if (m_register->range()) {
        clearRange();
        co_return;
    }
    QPointer<PurchaseScreen> self(this);
    const QDate today = QDate::currentDate();
    const std::optional<DateRange> picked =
        co_await pickDateRange(this, m_register->range(), QDate(2020, 1, 1), today.addDays(365));
    // The screen may have been closed while the picker was open, so `self` is tested before any
    // member is used. An empty answer means no range was picked, and the list stays as it is.
    if (!self || !picked)
        co_return;
    // An unchanged range needs no new request.
    if (!self->m_register->setRange(picked))
        co_return;
    self->updateDateButton();
    self->refresh();
}

// Shared by the date button and the empty state's button. It ignores setRange()'s answer, so the
// list is loaded again even if no range was set.
void PurchaseScreen::clearRange()
{
    m_register->setRange(std::nullopt);
    updateDateButton();
    refresh();
}

// Filters the loaded vouchers without a request. The figures need no update, since they count
// vouchers whatever the chip.
void PurchaseScreen::choosePayment(const QString &status)
{
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setChecked(QString::fromLatin1(kPaymentChips[i].id) == status);
    m_register->setPaymentFilter(status);
    // Filtering does not emit the register's changed(), so the empty state has to be set here as
    // well.
    setEmpty(m_register->model()->rowCount() == 0);
}

QCoro::Task<> PurchaseScreen::openPurchase(int row)
{
    // The row refers to the filtered list, and record() does not check it, so a row outside the
    // present list ends here.
    if (row < 0 || row >= m_register->model()->rowCount())
        co_return;
    // The detail shows the row as loaded; nothing reloads when it closes.
    if (Navigator *nav = navigator())
        (void)co_await nav->push(new PurchaseDetailsScreen(m_register->model()->record(row)));
}

namespace {
// One tappable option of the sheet: an icon square, a title (with an optional tag), a line, an arrow.
QPushButton *addPurchaseOption(const QString &objectName, QStringView icon, Kit::Tone iconFill, Kit::Tone iconColor,
                         const QString &title, const QString &tag, const QString &line, QWidget *extra, QWidget *parent)
{
    // The button has no text of its own; its content is a layout of labels. That is why the title
    // is also given as the accessible name.
    auto *option = new QPushButton(parent);
    option->setObjectName(objectName);
    option->setProperty("variant", QStringLiteral("bare"));
    option->setFocusPolicy(Qt::StrongFocus);
    option->setAccessibleName(title);
    Kit::asCard(option);
    Kit::focusRing(option, Kit::Role::accent);
    auto *row = new QHBoxLayout(option);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(14);
    auto *square = new QLabel(option);
    square->setObjectName(objectName + QStringLiteral("Icon"));
    square->setFixedSize(48, 48);
    square->setAlignment(Qt::AlignCenter);
    square->setPixmap(svgIconPixmap(icon, 24, iconColor.color(), 2.0));
    Kit::ground(square, Kit::Panel::panel, iconFill);
    row->addWidget(square);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    auto *titleLabel = new QLabel(title, option);
    QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
    titleFont.setWeight(QFont::Bold);
    titleLabel->setFont(titleFont);
    titleRow->addWidget(titleLabel);
    // The tag is optional: with an empty text no badge is made, so the title row holds the title
    // alone.
    if (!tag.isEmpty()) {
        auto *tagLabel = new QLabel(tag, option);
        QFont tagFont = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
        tagFont.setWeight(QFont::Bold);
        tagLabel->setFont(tagFont);
        Kit::asBadge(tagLabel, Kit::Role::accent);
        titleRow->addWidget(tagLabel);
    }
    titleRow->addStretch();
    texts->addLayout(titleRow);
    texts->addWidget(roleLabel(line, TextRole::Muted, option));
    // `extra` arrives without a parent; the option takes it over here and deletes it with itself.
    if (extra) {
        extra->setParent(option);
        texts->addWidget(extra);
    }
    row->addLayout(texts, 1);
    row->addWidget(iconLabel(Icons::arrowForward, 20, Ink::hint(), option));
    // Labels would otherwise be the target of clicks on the option's text and icons. The loop
    // comes after the content is built, since a label added later would be missed; it also reaches
    // labels nested inside `extra`.
    for (QLabel *label : option->findChildren<QLabel *>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A button does not take its height from its layout.
    option->setMinimumHeight(row->sizeHint().height());
    return option;
}

// The "Add New Purchase" sheet; it closes with "scan" or "manual".
QWidget *addPurchaseSheet(bool speedKnown)
{
    // Created without a parent; the caller hands it to the overlay host, which displays it.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("addPurchaseSheet"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 10, 20, 40);
    layout->setSpacing(12);
    layout->addWidget(sheetGrip(content), 0, Qt::AlignHCenter);
    auto *title = new QLabel(QStringLiteral("Add New Purchase"), content);
    QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::TitleLarge);
    titleFont.setWeight(QFont::Bold);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto *line = roleLabel(QStringLiteral("Choose how you want to add this record"), TextRole::Muted, content);
    line->setAlignment(Qt::AlignCenter);
    layout->addWidget(line);
    // Stays null when a speed is known, and addPurchaseOption() then adds no line under the scan
    // option.
    QWidget *checking = nullptr;
    if (!speedKnown) {
        checking = new QWidget;
        checking->setObjectName(QStringLiteral("networkCheckLine"));
        auto *checkRow = new QHBoxLayout(checking);
        checkRow->setContentsMargins(0, 2, 0, 0);
        checkRow->setSpacing(6);
        checkRow->addWidget(new Spinner(12, Kit::Tone(Kit::Role::accent).color(), checking));
        checkRow->addWidget(roleLabel(QStringLiteral("Checking network speed…"), TextRole::Hint, checking));
        checkRow->addStretch();
    }
    QPushButton *scan = addPurchaseOption(QStringLiteral("scanInvoiceOption"), Icons::sparkle,
                                          Kit::Tone(Kit::Role::info, Kit::Shade::light), Kit::Words::onColour,
                                          QStringLiteral("Scan Invoice"), QStringLiteral("AI"),
                                          QStringLiteral("Extract details automatically"), checking, content);
    // The string is the sheet's result. showAddPurchaseMenu() compares it literally, so both
    // places must change together.
    QObject::connect(scan, &QPushButton::clicked, scan, [scan]() { OverlayHost::close(scan, QStringLiteral("scan")); });
    layout->addWidget(scan);
    QPushButton *manual = addPurchaseOption(QStringLiteral("manualEntryOption"), Icons::note, Kit::Fill::quiet,
                                      Kit::Words::muted, QStringLiteral("Manual Entry"), QString(),
                                      QStringLiteral("Fill in purchase details form manually"), nullptr, content);
    QObject::connect(manual, &QPushButton::clicked, manual, [manual]() { OverlayHost::close(manual, QStringLiteral("manual")); });
    layout->addWidget(manual);
    // Focus given to the sheet goes to the scan option, so the keyboard starts at the first
    // choice.
    content->setFocusProxy(scan);
    return content;
}
} // namespace

// Opens the sheet, waits for its answer and starts the matching flow. Closing it without a choice
// does nothing.
QCoro::Task<> PurchaseScreen::showAddPurchaseMenu()
{
    QPointer<PurchaseScreen> self(this);
    OverlayHost *host = OverlayHost::of(this);
    // The sheet shows the speed as it is now; a later measurement does not change the open sheet.
    const BottomSheetOptions sheetOptions{.objectName = QStringLiteral("addPurchaseSheetCard")};
    const auto choice = co_await host->showBottomSheet(addPurchaseSheet(m_networkMbps.has_value()),
                                                       sheetOptions);
    if (!self || !choice)
        co_return;
    // The scan flow is spawned and runs on by itself, while manual entry is awaited as part of
    // this coroutine.
    if (choice->toString() == QLatin1String("scan"))
        spawn(self->handleAiPurchase());
    else if (choice->toString() == QLatin1String("manual"))
        co_await self->manualEntry();
}

// Opens the purchase form through the screen registry and waits until it closes. Without a
// navigator nothing happens.
QCoro::Task<> PurchaseScreen::manualEntry()
{
    QPointer<PurchaseScreen> self(this);
    Navigator *nav = navigator();
    if (!nav)
        co_return;
    ScreenArgs args;
    args.storeId = m_storeId;
    (void)co_await nav->push(ScreenRegistry::instance().build(ScreenNames::AddPurchaseOrder, args));
    // Whether or not a purchase was made, the register shows the list again from the top.
    if (self)
        self->refresh();
}

// Runs the invoice scan in three steps: the upload dialog gives a reading, the supplier screen
// confirms it and may name a supplier, and the product screen takes both. Leaving the first or
// second step ends the flow without a refresh.
QCoro::Task<> PurchaseScreen::handleAiPurchase()
{
    QPointer<PurchaseScreen> self(this);
    // Copied into the coroutine so that later steps do not read it from a screen that may be gone.
    const QString storeId = m_storeId;
    OverlayHost *host = OverlayHost::of(this);
    const DialogOptions dialogOptions{.barrierDismissible = false, .objectName = QStringLiteral("invoiceScanner")};
    const auto result = co_await host->showDialog(new IntelligenceUploadDialog(storeId),
                                                  dialogOptions);
    // Only a JSON object counts as a reading; a closed dialog or a result of another type ends the
    // flow below.
    const bool isMap = result && result->canConvert<Json>() && result->value<Json>().is_object();
    const Json reading = isMap ? result->value<Json>() : Json();
    qCDebug(lcConsole).noquote() << QStringLiteral("[AI Purchase] dialog result: ") + (isMap ? jsonText(reading) : QStringLiteral("null"));
    if (!isMap || !self)
        co_return;
    Navigator *nav = self->navigator();
    if (!nav)
        co_return;
    const auto supplier = co_await nav->push(new SupplierDetailsScreen(reading, storeId));
    // A missing or foreign result becomes a null Json, which the is_object() test below rejects
    // before value() is called on it.
    const Json step = supplier && supplier->canConvert<Json>() ? supplier->value<Json>() : Json();
    // Going on needs an explicit JSON true under "continue"; the text "true" or the number 1 does
    // not count.
    if (!self || !step.is_object() || step.value("continue", Json()) != Json(true))
        co_return;
    const Json supplierStoreId = step.value("supplierStoreId", Json());
    // Asked for again, since the screen may have left its navigator while the supplier step was
    // open.
    nav = self->navigator();
    if (!nav)
        co_return;
    // Stays unset when the supplier step gave no id, so the product screen can tell "no supplier"
    // from an actual id.
    std::optional<QString> supplierId;
    if (!supplierStoreId.is_null())
        supplierId = jsonText(supplierStoreId);
    // The line review gets the reading the dialog gave (not the supplier step's).
    (void)co_await nav->push(new ProductDetailsScreen(reading, supplierId, storeId));
    // Reached whether or not the product step saved anything, so the list is loaded again in both
    // cases.
    if (self)
        self->refresh();
}
