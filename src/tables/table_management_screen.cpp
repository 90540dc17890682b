#include "tables/table_management_screen.h"
#include "core/spawn.h"
#include "tables/table_card_delegate.h"
#include "tables/table_form_dialog.h"
#include "ui/theme/icons.h"
#include "tables/table_list_model.h"
#include "tables/table_rules.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/banner.h"
#include "ui/overlays/overlay_host.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/round_button.h"
#include "ui/kit/box_look.h"
#include "ui/kit/badge_look.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kBannerHeight = 132;
constexpr int kSheetOverlap = 20;

// The tables' cards, as many columns as the width holds. A tap on the settings button or a
// double click on the card opens the card's edit dialog; a single tap elsewhere does nothing.
class TableGrid : public CardGridView
{
public:
    explicit TableGrid(QWidget *parent) : CardGridView(parent)
    {
        // A click leaves the focus where it was: the focused card's look is the keyboard's.
        setFocusPolicy(Qt::TabFocus);
        setHandCursor(false);
        viewport()->setAutoFillBackground(false);
    }

    int columns() const { return TableRules::columnsForWidth(width()); }

protected:
    Layout cardLayout(int) const override
    {
        const int columns = this->columns();
        // The cells leave a scroll bar's width free, shown or not, and a pixel more.
        const int usable = width() - verticalScrollBar()->sizeHint().width() - 1;
        const int cellWidth = std::max(60, usable / std::max(1, columns));
        const int cardWidth = cellWidth - TableCardDelegate::kGap;
        const int cellHeight = int(cardWidth / TableManagementScreen::kCardAspect) + TableCardDelegate::kGap;
        return {.columns = columns, .cellWidth = double(cellWidth), .cellHeight = double(cellHeight)};
    }

    void updateGeometries() override
    {
        // The wheel and the scroll bar's arrows step by a row of cards.
        setScrollStep(int(currentLayout().cellHeight));
        CardGridView::updateGeometries();
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        m_pressedCard = indexAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && onCardBody(event->position())) {
            // A press does not scroll, as in every item view.
            const bool scrolls = hasAutoScroll();
            setAutoScroll(false);
            setCurrentIndex(indexAt(event->position().toPoint()));
            setAutoScroll(scrolls);
            event->accept();
            return;
        }
        CardGridView::mousePressEvent(event);
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // The second click of a double click on another card is a click of its own.
        const QModelIndex card = indexAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && card.isValid() && card == m_pressedCard) {
            activateCard(card);
            event->accept();
            return;
        }
        CardGridView::mouseDoubleClickEvent(event);
    }

private:
    bool onCardBody(const QPointF &point) const
    {
        const QModelIndex card = indexAt(point.toPoint());
        if (!card.isValid())
            return false;
        const QList<CardControl> list = controls(card);
        return std::none_of(list.begin(), list.end(), [&](const CardControl &c) { return c.rect.contains(point); });
    }

    QPersistentModelIndex m_pressedCard;
};

} // namespace

TableManagementScreen::TableManagementScreen(QString storeId, QWidget *parent)
    : Screen(parent), m_storeId(std::move(storeId))
{
    setObjectName(QStringLiteral("TableManagementScreen"));
    setTitle(QStringLiteral("Table Management"));
    setAttribute(Qt::WA_StyledBackground);
    Kit::ground(this, Kit::Panel::band, Kit::Tone(Hue::slateFill));

    m_banner = buildBanner();

    auto *sheet = new QFrame(this);
    sheet->setObjectName(QStringLiteral("tablesSheet"));
    Kit::asSheet(sheet);
    auto *sheetLayout = new QVBoxLayout(sheet);
    // With half a gap around every card, the grid's margin comes to one whole gap.
    constexpr int kHalfGap = TableCardDelegate::kGap / 2;
    sheetLayout->setContentsMargins(kHalfGap, 12 + kHalfGap, kHalfGap, kHalfGap);
    m_tables = new TableListModel(this);
    m_grid = new TableGrid(sheet);
    m_grid->setObjectName(QStringLiteral("tableGrid"));
    m_grid->setAccessibleName(QStringLiteral("Tables"));
    m_grid->setItemDelegate(new TableCardDelegate(m_grid));
    m_grid->setModel(m_tables);
    PullToRefresh::install(m_grid, [this] { return !isLoading(); }, [this] { refresh(); });
    // The settings button, a double click on the card, or Enter on it.
    connect(m_grid, &CardGridView::controlTriggered, this,
            [this](const QModelIndex &index) { spawn(showEditDialog(m_tables->record(index.row()))); });
    connect(m_grid, &CardGridView::cardActivated, this,
            [this](const QModelIndex &index) { spawn(showEditDialog(m_tables->record(index.row()))); });
    sheetLayout->addWidget(withEmptyState(m_grid, {.title = QStringLiteral("No tables yet"),
                                                   .text = QStringLiteral("Tap the + icon above to create your first table."),
                                                   .icon = Icons::tableRestaurant,
                                                   .actionLabel = QStringLiteral("Add Table"),
                                                   .action = [this] { spawn(showCreateDialog()); },
                                                   .objectName = QStringLiteral("tablesEmptyState"),
                                                   .actionObjectName = QStringLiteral("emptyAddTableButton")}));
    setContent(sheet);

    layoutBanner();
    refresh();
}

QWidget *TableManagementScreen::buildBanner()
{
    // The banner's ground with its decoration: a large faint table tilted to the left at the top right.
    const Kit::BannerWash::Mark mark{.icon = Icons::tableRestaurant, .size = 220, .fromRight = 70, .top = 10,
                                         .angle = -30};
    auto *banner = new Kit::BannerWash(mark, this);
    banner->setObjectName(QStringLiteral("tablesBanner"));
    auto *row = new QHBoxLayout(banner);
    row->setContentsMargins(20, 8, 20, kSheetOverlap + 8);
    row->setSpacing(14);

    auto *back = new Kit::BackButton(Kit::Stand::banner, banner);
    connect(back, &QToolButton::clicked, this, [this] { AppBar::leavePage(this); });
    row->addWidget(back);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(6);
    titles->addStretch();
    auto *title = new QLabel(QStringLiteral("Table Management"), banner);
    title->setObjectName(QStringLiteral("tablesTitle"));
    QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::HeadlineSmall);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setMinimumWidth(40);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titles->addWidget(title);
    // No count until a list has loaded; a failed reload keeps the count of the list still shown.
    m_countChip = new QLabel(QStringLiteral("—"), banner);
    m_countChip->setObjectName(QStringLiteral("tableCount"));
    QFont chipFont = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    chipFont.setBold(true);
    m_countChip->setFont(chipFont);
    Kit::asBadge(m_countChip, AppTheme::Role::accent, Kit::BadgeGround::toned);
    m_countChip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    titles->addWidget(m_countChip, 0, Qt::AlignLeft);
    titles->addStretch();
    row->addLayout(titles, 1);

    auto *addColumn = new QVBoxLayout;
    addColumn->setSpacing(4);
    auto *addLabel = new QLabel(QStringLiteral("ADD"), banner);
    addLabel->setFont(chipFont);
    addLabel->setAlignment(Qt::AlignHCenter);
    addColumn->addWidget(addLabel);
    auto *add = Kit::roundButton(Kit::RoundKind::add, Kit::Stand::banner, QStringLiteral("Add table"),
                                 QStringLiteral("addTableButton"), banner);
    connect(add, &QToolButton::clicked, this, [this] { spawn(showCreateDialog()); });
    addColumn->addWidget(add, 0, Qt::AlignHCenter);
    row->addLayout(addColumn);
    return banner;
}

QCoro::Task<Json> TableManagementScreen::fetch()
{
    // A refusal shows the back-end's words; a "response" that is no list shows no tables.
    co_return co_await TablesApi::listTables(m_storeId);
}

void TableManagementScreen::apply(Json data)
{
    // Only a list holds tables: a map of maps is no list of them.
    Json tables = Json::array();
    if (data.is_array())
        for (const Json &entry : data)
            if (entry.is_object())
                tables.push_back(entry);
    m_tables->replaceRecords(std::move(tables));
    m_countChip->setText(QStringLiteral("%1 TABLES").arg(m_tables->rowCount()));
    setEmpty(m_tables->rowCount() == 0);
    setData(std::move(data));
}

QCoro::Task<> TableManagementScreen::showCreateDialog()
{
    co_await showFormDialog(new TableFormDialog(m_storeId), QStringLiteral("createTableCard"));
}

QCoro::Task<> TableManagementScreen::showEditDialog(Json table)
{
    co_await showFormDialog(new TableFormDialog(m_storeId, table), QStringLiteral("editTableCard"));
}

QCoro::Task<> TableManagementScreen::showFormDialog(TableFormDialog *dialog, const QString &objectName)
{
    QPointer<OverlayHost> host = OverlayHost::of(this);
    if (!host) {
        delete dialog;
        co_return;
    }
    QPointer<TableManagementScreen> self(this);
    DialogOptions options;
    options.objectName = objectName;
    const std::optional<QVariant> closed = co_await host->showDialog(dialog, options);
    if (self && closed && closed->toBool())
        self->refresh();
}

int TableManagementScreen::columnCount() const { return static_cast<const TableGrid *>(m_grid)->columns(); }

void TableManagementScreen::layoutBanner()
{
    setContentsMargins(0, kBannerHeight - kSheetOverlap, 0, 0);
    m_banner->setGeometry(0, 0, width(), kBannerHeight);
    m_banner->lower();
}

void TableManagementScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    layoutBanner();
}
