/*
 * Shows a store's godowns as a grid of cards, each with the racks that belong to it. fetch() loads
 * both lists, leaves out records that cannot be shown and returns one object; apply() splits it
 * into m_godowns and m_racks and has rebuildCards() make the cards anew. Buttons on the banner and
 * the cards open the godown and rack sheets through reloadAfter(), which calls refresh() after a
 * save, while a rack chip pushes that rack's own screen. Cards are not updated in place, so their
 * handlers hold copies of the data they were built from.
 */
#include "stock/inventory_screen.h"
#include "core/readable_records.h"
#include "core/spawn.h"
#include "core/store_lists_api.h"
#include "core/write_once.h"
#include "stock/create_godown_bottom_sheet.h"
#include "stock/create_rack_bottom_sheet.h"
#include "stock/rack_details_screen.h"
#include "stock/stock_sheet_parts.h"
#include "ui/kit/panel.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/card_grid_view.h"
#include "ui/theme/icons.h"
#include "ui/kit/banner.h"
#include "ui/kit/flow_layout.h"
#include "ui/navigation/navigator.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/control_look.h"
#include "ui/kit/badge.h"
#include "ui/kit/round_button.h"
#include "ui/theme/tones.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kMargin = 16;
constexpr int kBottomRoom = 100;

// The godown cards placed by arithmetic: one column up to kGridAbove, else cells of at most
// kMaxCardWidth, all kCardHeight tall.
class GodownGrid : public QWidget
{
public:
    using QWidget::QWidget;

    // Takes the cards in display order; they must be children of this widget, since relayout()
    // places them in its coordinates. The list is replaced whole, so no pointer to an earlier card
    // stays behind.
    void setCards(QList<QWidget *> cards)
    {
        m_cards = std::move(cards);
        relayout();
    }
    int columns() const { return InventoryScreen::columnsFor(width()); }

protected:
    void resizeEvent(QResizeEvent *) override { relayout(); }

private:
    // Fills the grid row by row, left to right. Runs for new cards and for each resize, as the
    // column count and the cell width both follow from the width.
    void relayout()
    {
        const int columns = this->columns();
        const int spacing = InventoryScreen::kSpacing;
        // What the margins and gaps leave is shared out evenly: with two columns in a width of
        // 1000, (1000 - 32 - 16) / 2 = 476. The floor of 100 keeps a cell from shrinking to
        // nothing or below on a very narrow widget.
        const double cell = std::max(100.0, double(width() - 2 * kMargin - (columns - 1) * spacing) / columns);
        for (int i = 0; i < m_cards.size(); ++i) {
            const int column = i % columns;
            const int row = i / columns;
            // With cells of 476 the second column starts at 16 + 492 = 508. The cell stays a
            // double until here, so rounding does not add up across columns.
            m_cards[i]->setGeometry(int(kMargin + column * (cell + spacing)),
                                    kMargin + row * (InventoryScreen::kCardHeight + spacing), int(cell),
                                    InventoryScreen::kCardHeight);
            m_cards[i]->show();
        }
        // Rounds up: 5 cards in 2 columns give (5 + 1) / 2 = 3 rows, and no cards give 0.
        const int rows = (int(m_cards.size()) + columns - 1) / columns;
        // For 3 rows that is 16 + 840 + 32 + 100 = 988. The max() keeps an empty grid from
        // counting a gap of minus one.
        const int height =
            kMargin + rows * InventoryScreen::kCardHeight + std::max(0, rows - 1) * spacing + kBottomRoom;
        // The minimum height is what makes the resizable scroll area scroll. Setting it can resize
        // this widget and so come back to relayout(), hence it is only touched on a change.
        if (minimumHeight() != height)
            setMinimumHeight(height);
    }

    QList<QWidget *> m_cards;
};

// A caption over a round button.
QString idText(const Json &record, const char *key)
{
    // Gives an id as text whatever JSON type it came in, and an empty text for a record that is no
    // object, a missing key or a null. openRack() takes empty to mean there is no id.
    if (!record.is_object())
        return {};
    const auto it = record.find(key);
    return it == record.end() || it->is_null() ? QString() : jsonText(*it);
}
} // namespace

InventoryScreen::InventoryScreen(QString storeId, QWidget *parent) : Screen(parent), m_storeId(std::move(storeId))
{
    setObjectName(QStringLiteral("InventoryScreen"));
    setTitle(QStringLiteral("Inventory"));
    buildBanner();

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("godownScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_grid = new GodownGrid(m_scroll);
    m_grid->setObjectName(QStringLiteral("godownGrid"));
    m_scroll->setWidget(m_grid);
    PullToRefresh::install(
        m_scroll, [this] { return !isLoading(); }, [this] { refresh(); });
    // Sits above the scroll area and outside its empty state, so the count of skipped records can
    // show even when no godown is left.
    m_skipped = roleLabel(QString(), TextRole::Error, this);
    m_skipped->setObjectName(QStringLiteral("skippedEntries"));
    m_skipped->setContentsMargins(kMargin, 8, kMargin, 0);
    m_skipped->hide();
    contentLayout()->addWidget(m_skipped);
    contentLayout()->addWidget(withEmptyState(m_scroll, {.title = QStringLiteral("No Inventory Found"),
                                                         .text = QStringLiteral("Add a godown to get started"),
                                                         .icon = Icons::warehouse,
                                                         .objectName = QStringLiteral("noInventoryState")}));
    // Comes last because apply() writes to m_skipped and m_grid, which have to exist by then.
    refresh();
}

InventoryScreen::~InventoryScreen() = default;

// Comparing as text lets a numeric 7 match the string "7". A rack without a godown has an empty
// text here, so it matches no godown that has an id and appears on no card.
QList<Json> InventoryScreen::racksOfGodown(const QList<Json> &racks, const Json &godown)
{
    const QString id = idText(godown, "id");
    QList<Json> mine;
    for (const Json &rack : racks)
        if (idText(rack, "godown") == id)
            mine.append(rack);
    return mine;
}

int InventoryScreen::columnsFor(int width)
{
    // Exactly 800 is still one column; 801 is the first width that goes to the column calculation.
    if (width <= kGridAbove)
        return 1;
    return CardGridView::columnsForWidth(width, kMaxCardWidth, kCardHeight, kSpacing, kMargin).columns;
}

// m_grid is declared as a plain QWidget, as GodownGrid is local to this source; the cast holds as
// long as the constructor puts a GodownGrid there.
int InventoryScreen::columnCount() const { return static_cast<GodownGrid *>(m_grid)->columns(); }

QCoro::Task<Json> InventoryScreen::fetch()
{
    // Both lists are asked at once; the load fails when either does.
    const QString storeId = m_storeId;
    // QCoro tasks start when called, so both requests are under way before the first co_await;
    // awaiting each call directly would make the second wait for the first.
    auto godownsTask = StoreListsApi::getGodowns(storeId);
    auto racksTask = StoreListsApi::getRacks(storeId);
    std::exception_ptr failure;
    QList<Json> godowns;
    QList<Json> racks;
    // Each task is awaited in its own try, so the racks task is finished even when the godowns
    // failed. The exception is stored rather than handled on the spot, as co_await is not allowed
    // inside a catch block.
    try {
        godowns = co_await std::move(godownsTask);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        racks = co_await std::move(racksTask);
    } catch (...) {
        // When both fail, the godowns' error is the one reported.
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    // A godown or a rack without an id or a name is no place to show: it is left out and counted.
    const auto place = [](const Json &record) {
        return hasRecordId(record) && hasRecordName(record);
    };
    Json all = Json::array();
    for (Json &godown : godowns)
        all.push_back(std::move(godown));
    ReadableRecords keptGodowns = keptRecords(all, place);
    all = Json::array();
    for (Json &rack : racks)
        all.push_back(std::move(rack));
    ReadableRecords keptRacks = keptRecords(all, place);
    // The shape apply() reads back: both lists already filtered, and one count for both, so 2
    // godowns and 1 rack left out give 3.
    co_return Json::object({{"godowns", std::move(keptGodowns.records)},
                            {"racks", std::move(keptRacks.records)},
                            {"skipped", keptGodowns.skipped + keptRacks.skipped}});
}

void InventoryScreen::apply(Json data)
{
    m_godowns.clear();
    m_racks.clear();
    for (const Json &godown : data["godowns"])
        m_godowns.append(godown);
    for (const Json &rack : data["racks"])
        m_racks.append(rack);
    const QString skipped = skippedText(int(jsonInt(data, "skipped")));
    m_skipped->setText(skipped);
    m_skipped->setVisible(!skipped.isEmpty());
    // data is moved from here, so all reading of it comes before.
    setData(std::move(data));
    // Both lists must be filled by now, since each card picks its racks out of m_racks.
    rebuildCards();
    // Only godowns count: racks have no card of their own to appear on, so racks alone still give
    // the empty state.
    setEmpty(m_godowns.isEmpty());
}

void InventoryScreen::buildBanner()
{
    // The banner's ground: a light blue band with a large faint warehouse, tilted, behind its right end.
    const Kit::BannerWash::Mark mark{.icon = Icons::warehouse, .size = 140, .fromRight = 90, .rise = 0.5, .angle = -30,
                                         .role = Kit::Role::info};
    auto *banner = new Kit::BannerWash(mark, this);
    banner->setObjectName(QStringLiteral("inventoryBanner"));
    auto *row = new QHBoxLayout(banner);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);

    auto *back = new Kit::BackButton(Kit::Stand::banner, banner);
    connect(back, &QToolButton::clicked, this, [this] { AppBar::leavePage(this); });
    row->addWidget(back);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    auto *title = new QLabel(QStringLiteral("Inventory"), banner);
    title->setObjectName(QStringLiteral("inventoryTitle"));
    QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::HeadlineSmall);
    titleFont.setBold(true);
    title->setFont(titleFont);
    titles->addWidget(title);
    titles->addWidget(new Kit::Badge(QStringLiteral("MANAGEMENT"), Kit::Tone(Kit::Role::accent), banner), 0,
                      Qt::AlignLeft);
    row->addLayout(titles, 1);

    auto *reload = Kit::roundButton(Kit::RoundKind::refresh, Kit::Stand::banner, QStringLiteral("Refresh"),
                                    QStringLiteral("refreshButton"), nullptr);
    connect(reload, &QToolButton::clicked, this, [this] { refresh(); });
    row->addWidget(StockSheetParts::captioned(QStringLiteral("REFRESH"), reload, banner));

    auto *add = Kit::roundButton(Kit::RoundKind::add, Kit::Stand::banner, QStringLiteral("New godown"),
                                 QStringLiteral("newGodownButton"), nullptr);
    // No record means a new godown; the edit button on a card passes the card's record instead.
    connect(add, &QToolButton::clicked, this, [this] { openGodownSheet(std::nullopt); });
    row->addWidget(StockSheetParts::captioned(QStringLiteral("NEW"), add, banner));
    setHeader(banner);
}

void InventoryScreen::rebuildCards()
{
    // Collected before the new cards are made, as those are direct children too. deleteLater()
    // keeps a card that is still handling an event from being destroyed under it; the labels and
    // chips inside go with their card.
    for (QWidget *old : m_grid->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        old->deleteLater();
    QList<QWidget *> cards;
    for (const Json &godown : m_godowns)
        cards.append(buildCard(godown, m_grid));
    static_cast<GodownGrid *>(m_grid)->setCards(cards);
}

QWidget *InventoryScreen::buildCard(const Json &godown, QWidget *parent)
{
    const QString name = jsonString(godown, "name");

    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("godownCard"));
    card->setAccessibleName(name);
    Kit::outline(card, Kit::Panel::large);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 12);
    column->setSpacing(10);

    column->addLayout(buildCardHead(godown, card));
    column->addWidget(dividerLine(card));

    // The racks scroll inside the card when their chips do not fit.
    const QList<Json> racks = racksOfGodown(m_racks, godown);
    auto *rackHead = new QHBoxLayout;
    auto *count = roleLabel(QStringLiteral("Racks (%1)").arg(racks.size()), TextRole::Muted, card);
    count->setObjectName(QStringLiteral("rackCount"));
    QFont countFont = count->font();
    countFont.setBold(true);
    count->setFont(countFont);
    rackHead->addWidget(count);
    rackHead->addStretch();
    auto *addRack = new QPushButton(svgIconPixmap(Icons::add, 14, Kit::Tone(Hue::purple).color()), QStringLiteral("ADD"), card);
    addRack->setObjectName(QStringLiteral("addRackButton"));
    addRack->setAccessibleName(QStringLiteral("Add rack to %1").arg(name));
    addRack->setCursor(Qt::PointingHandCursor);
    // Purple on pale purple.
    Kit::ground(addRack, Kit::Panel::pill, Hue::purple, Kit::Shade::marked);
    Kit::focusRing(addRack, Kit::Role::accent);
    addRack->setMinimumSize(addRack->sizeHint() + QSize(16, 6));   // room round the words inside the pill
    const QString godownId = idText(godown, "id");
    // The closure holds a copy of the id, since the records in m_godowns are replaced by the next
    // apply() while this card still waits to be deleted.
    connect(addRack, &QPushButton::clicked, this, [this, godownId] { openRackSheet(godownId); });
    rackHead->addWidget(addRack);
    column->addLayout(rackHead);

    auto *rackScroll = new QScrollArea(card);
    rackScroll->setObjectName(QStringLiteral("rackScroll"));
    rackScroll->setWidgetResizable(true);
    rackScroll->setFrameShape(QFrame::NoFrame);
    rackScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *rackArea = buildRackArea(racks, rackScroll);
    rackScroll->setWidget(rackArea);
    // The racks lie on the card itself, not on a grey page of their own.
    rackScroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which turns autoFillBackground on for the widget it is given.
    rackArea->setAutoFillBackground(false);
    column->addWidget(rackScroll, 1);
    return card;
}

// The card's head: the godown's mark, name, badges and address, and its edit button.
QHBoxLayout *InventoryScreen::buildCardHead(const Json &godown, QWidget *card)
{
    // Only the boolean true counts; any other value shows no badge.
    const bool primary = godown.is_object() && godown.value("is_primary", Json()) == Json(true);
    const bool active = godown.is_object() && godown.value("is_active", Json()) == Json(true);
    const QString name = jsonString(godown, "name");
    auto *head = new QHBoxLayout;
    head->setSpacing(12);
    auto *iconBox = new QFrame(card);
    iconBox->setObjectName(QStringLiteral("godownIconBox"));
    iconBox->setFixedSize(48, 48);
    if (primary)
        Kit::outline(iconBox, Kit::Panel::panel, Kit::Role::accent);
    else
        Kit::outline(iconBox, Kit::Panel::panel, Kit::Fill::page);
    auto *iconRow = new QHBoxLayout(iconBox);
    iconRow->setContentsMargins(0, 0, 0, 0);
    iconRow->addWidget(iconLabel(primary ? Icons::warehouse : Icons::store, 26, primary ? Kit::Tone(Kit::Role::info).color() : Ink::muted(),
                                 iconBox),
                       0, Qt::AlignCenter);
    head->addWidget(iconBox, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    auto *nameLabel = new QLabel(card);
    nameLabel->setObjectName(QStringLiteral("godownName"));
    QFont bold = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
    bold.setBold(true);
    nameLabel->setFont(bold);
    // The font has to be set before this, because the text is cut by that font's metrics to 260
    // pixels. The tool tip keeps the full name.
    nameLabel->setText(nameLabel->fontMetrics().elidedText(name, Qt::ElideRight, 260));
    nameLabel->setToolTip(name);
    nameRow->addWidget(nameLabel);
    if (active) {
        auto *dot = iconLabel(Icons::circle, 8, Kit::Tone(Kit::Role::positive, Kit::Shade::bright).color(), card);
        dot->setObjectName(QStringLiteral("activeDot"));
        nameRow->addWidget(dot);
    }
    nameRow->addStretch();
    texts->addLayout(nameRow);
    if (primary || active) {
        auto *badges = new QHBoxLayout;
        badges->setSpacing(6);
        if (primary) {
            auto *badge = new Kit::Badge(QStringLiteral("PRIMARY"), Kit::Tone(Kit::Role::positive), card);
            badge->setObjectName(QStringLiteral("primaryBadge"));
            badges->addWidget(badge);
        }
        if (active) {
            auto *badge = new Kit::Badge(QStringLiteral("ACTIVE"), Kit::Tone(Kit::Role::info), card);
            badge->setObjectName(QStringLiteral("activeBadge"));
            badges->addWidget(badge);
        }
        badges->addStretch();
        texts->addLayout(badges);
    }
    const QString address = jsonString(godown, "address");
    auto *addressRow = new QHBoxLayout;
    addressRow->setSpacing(4);
    auto *addressLabel = roleLabel(QString(), TextRole::Muted, card);
    addressLabel->setObjectName(QStringLiteral("godownAddress"));
    if (address.isEmpty()) {
        addressLabel->setText(QStringLiteral("No address set"));
        QFont italic = addressLabel->font();
        italic.setItalic(true);
        addressLabel->setFont(italic);
    } else {
        addressRow->addWidget(iconLabel(Icons::locationPin, 14, Ink::muted(), card));
        addressLabel->setText(addressLabel->fontMetrics().elidedText(address, Qt::ElideRight, 260));
        addressLabel->setToolTip(address);
    }
    addressRow->addWidget(addressLabel, 1);
    texts->addLayout(addressRow);
    head->addLayout(texts, 1);

    auto *edit = Kit::roundButton(Kit::RoundKind::edit, Kit::Stand::bar, QStringLiteral("Edit Godown"),
                                  QStringLiteral("editGodownButton"), card);
    // Holds a copy of the whole record, because the reference is into m_godowns and would dangle
    // after the next apply().
    connect(edit, &QToolButton::clicked, this, [this, godown] { openGodownSheet(godown); });
    head->addWidget(edit, 0, Qt::AlignTop);
    return head;
}

// The godown's racks as chips that open the rack, or a box saying it has none.
QWidget *InventoryScreen::buildRackArea(const QList<Json> &racks, QWidget *parent)
{
    auto *rackArea = new QWidget(parent);
    rackArea->setObjectName(QStringLiteral("rackArea"));
    if (racks.isEmpty()) {
        auto *none = new QVBoxLayout(rackArea);
        none->setContentsMargins(0, 0, 0, 0);
        auto *box = new QLabel(QStringLiteral("No active racks"), rackArea);
        box->setObjectName(QStringLiteral("noRacks"));
        box->setAlignment(Qt::AlignCenter);
        box->setMinimumHeight(44);
        Kit::outline(box, Kit::Panel::tile, Kit::Fill::page);
        setTextRole(box, TextRole::Muted);
        none->addWidget(box);
        none->addStretch();
    } else {
        auto *flow = new FlowLayout(rackArea, 8);
        for (const Json &rack : racks) {
            auto *chip = new QPushButton(rackArea);
            chip->setObjectName(QStringLiteral("rackChip"));
            chip->setCursor(Qt::PointingHandCursor);
            auto *chipRow = new QHBoxLayout(chip);
            chipRow->setContentsMargins(10, 4, 10, 4);
            chipRow->setSpacing(6);
            chipRow->addWidget(iconLabel(Icons::inventoryBox, 14, Hue::of(Hue::purple), chip));
            const QString rackName = jsonString(rack, "name");
            auto *nameText = new QLabel(rackName, chip);
            nameText->setObjectName(QStringLiteral("rackChipName"));
            chipRow->addWidget(nameText);
            // The button's own text is empty, so the name for screen readers is put together here:
            // rack A1 on level 2 reads "A1 L2".
            QString accessible = rackName;
            // A level of 0 still shows, as L0; only a missing or null level leaves the label out.
            if (rack.is_object() && rack.contains("level") && !rack["level"].is_null()) {
                const QString level = QStringLiteral("L") + jsonText(rack["level"]);
                auto *levelText = new QLabel(level, chip);
                levelText->setObjectName(QStringLiteral("rackChipLevel"));
                QFont small = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
                small.setBold(true);
                levelText->setFont(small);
                setTextRole(levelText, TextRole::Hint);
                chipRow->addWidget(levelText);
                accessible += QLatin1Char(' ') + level;
            }
            chip->setAccessibleName(accessible);
            chip->setText(QString());
            // A QPushButton reckons its size from its own text and icon, not from a layout inside
            // it, so the row's size is set as the minimum; otherwise the labels would be squeezed.
            chip->setMinimumSize(chipRow->sizeHint());
            Kit::asChip(chip);
            // A copy again: racks is a local list of buildCard() and gone before any click.
            connect(chip, &QPushButton::clicked, this, [this, rack] { openRack(rack); });
            flow->addWidget(chip);
        }
    }
    return rackArea;
}

QCoro::Task<> InventoryScreen::reloadAfter(QCoro::Task<bool> sheet)
{
    // The screen may be closed while its sheet is open, so after the co_await it is reached
    // through this pointer only.
    QPointer<InventoryScreen> self(this);
    const bool saved = co_await std::move(sheet);
    // A save, or one that may have been (the sheet closes with true on both), reloads; a sheet
    // dismissed before it saved changes nothing.
    if (self && saved)
        self->refresh();
}

void InventoryScreen::openGodownSheet(std::optional<Json> godown)
{
    spawn(reloadAfter(CreateGodownBottomSheet::open(this, m_storeId, std::move(godown))));
}

void InventoryScreen::openRackSheet(const QString &godownId)
{
    spawn(reloadAfter(CreateRackBottomSheet::open(this, m_storeId, godownId)));
}

void InventoryScreen::openRack(const Json &rack)
{
    const QString rackId = idText(rack, "id");
    const QString godownId = idText(rack, "godown");
    // The rack's screen is given both ids, so a chip for a rack lacking either does nothing.
    // fetch() makes sure of the rack's id but not of its godown.
    if (rackId.isEmpty() || godownId.isEmpty())
        return;
    Navigator *navigator = this->navigator();
    if (!navigator)
        return;
    // Coming back from the rack changes nothing here.
    (void)navigator->push(new RackDetailsScreen(m_storeId, rackId, godownId, jsonString(rack, "name")));
}
