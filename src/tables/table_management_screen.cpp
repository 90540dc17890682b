#include "tables/table_management_screen.h"
#include "core/spawn.h"
#include "tables/table_card_delegate.h"
#include "tables/table_form_dialog.h"
#include "ui/icons.h"
#include "tables/table_list_model.h"
#include "tables/table_rules.h"
#include "ui/app_bar.h"
#include "ui/app_theme.h"
#include "ui/overlay_host.h"
#include "ui/pull_to_refresh.h"
#include "ui/snack_bar_helper.h"
#include "ui/svg_icon.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kBannerHeight = 132;
constexpr int kSheetOverlap = 20;
constexpr int kSheetRadius = 32;

// The banner's ground with its decoration: a large faint table tilted to the left at the top right.
class TablesBanner : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), AppTheme::extraColors().primaryTint);
        p.translate(width() - 70, 10);
        p.rotate(-30);
        paintSvgIcon(p, QRectF(-110, -110, 220, 220), Icons::tableRestaurant,
                     AppTheme::withAlpha(AppTheme::colors().primary, 18));
    }
};

QToolButton *roundButton(QStringView icon, const QString &name, const QString &objectName, const QColor &fill,
                         const QColor &ink, int size, int radius, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(size, size);
    button->setIconSize(QSize(size / 2, size / 2));
    button->setIcon(QIcon(svgIconPixmap(icon, size / 2, ink, 2.0)));
    button->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: %2px; }")
                              .arg(fill.name(QColor::HexArgb))
                              .arg(radius));
    return button;
}
} // namespace

TableManagementScreen::TableManagementScreen(QString storeId, QWidget *parent)
    : Screen(parent), m_storeId(std::move(storeId))
{
    setObjectName(QStringLiteral("TableManagementScreen"));
    setTitle(QStringLiteral("Table Management"));
    const auto &colors = AppTheme::colors();
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#TableManagementScreen { background: %1; }").arg(colors.surfaceVariant.name()));

    m_banner = buildBanner();

    auto *sheet = new QFrame(this);
    sheet->setObjectName(QStringLiteral("tablesSheet"));
    sheet->setStyleSheet(QStringLiteral("#tablesSheet { background: %1; border-top-left-radius: %2px; "
                                        "border-top-right-radius: %2px; }")
                             .arg(colors.background.name())
                             .arg(kSheetRadius));
    auto *sheetLayout = new QVBoxLayout(sheet);
    // With half a gap around every card, the grid's margin comes to one whole gap.
    constexpr int kHalfGap = TableCardDelegate::kGap / 2;
    sheetLayout->setContentsMargins(kHalfGap, 12 + kHalfGap, kHalfGap, kHalfGap);
    m_tables = new TableListModel(this);
    m_grid = new QListView(sheet);
    m_grid->setObjectName(QStringLiteral("tableGrid"));
    m_grid->setAccessibleName(QStringLiteral("Tables"));
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setMovement(QListView::Static);
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setWrapping(true);
    m_grid->setUniformItemSizes(true);
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setMouseTracking(true);
    m_grid->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_delegate = new TableCardDelegate(m_grid);
    m_grid->setItemDelegate(m_delegate);
    m_grid->setModel(m_tables);
    m_grid->viewport()->installEventFilter(this);
    PullToRefresh::install(m_grid, [this] { return !isLoading(); }, [this] { refresh(); });
    connect(m_delegate, &TableCardDelegate::editRequested, this,
            [this](int row) { spawn(showEditDialog(m_tables->record(row))); });
    connect(m_grid, &QListView::activated, this,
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
    const auto &colors = AppTheme::colors();
    auto *banner = new TablesBanner(this);
    banner->setObjectName(QStringLiteral("tablesBanner"));
    auto *row = new QHBoxLayout(banner);
    row->setContentsMargins(20, 8, 20, kSheetOverlap + 8);
    row->setSpacing(14);

    auto *back = roundButton(Icons::arrowBack, QStringLiteral("Back"), QStringLiteral("backButton"),
                             colors.background, colors.onSurface, 44, 12, banner);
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
    m_countChip = new QLabel(QStringLiteral("0 TABLES"), banner);
    m_countChip->setObjectName(QStringLiteral("tableCount"));
    QFont chipFont = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    chipFont.setBold(true);
    m_countChip->setFont(chipFont);
    m_countChip->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 8px; padding: 3px 8px; }")
                                   .arg(AppTheme::withAlpha(colors.primary, 30).name(QColor::HexArgb),
                                        colors.primary.name()));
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
    auto *add = roundButton(Icons::add, QStringLiteral("Add table"), QStringLiteral("addTableButton"),
                            colors.primary, colors.onPrimary, 44, 22, banner);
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
    Json tables = Json::array();
    for (const Json &entry : data)
        if (entry.is_object())
            tables.push_back(entry);
    m_tables->replaceRecords(std::move(tables));
    m_countChip->setText(QStringLiteral("%1 TABLES").arg(m_tables->rowCount()));
    setEmpty(m_tables->rowCount() == 0);
    markLoaded();
    updateGrid();
}

QCoro::Task<> TableManagementScreen::showCreateDialog()
{
    QPointer<OverlayHost> host = OverlayHost::of(this);
    if (!host)
        co_return;
    QPointer<TableManagementScreen> self(this);
    auto *dialog = new TableFormDialog([self](TableForm form) -> QCoro::Task<std::optional<QString>> {
        if (!self)
            co_return std::nullopt;
        co_return co_await self->createTable(std::move(form));
    });
    DialogOptions options;
    options.objectName = QStringLiteral("createTableCard");
    (void)co_await host->showDialog(dialog, options);
}

QCoro::Task<> TableManagementScreen::showEditDialog(Json table)
{
    QPointer<OverlayHost> host = OverlayHost::of(this);
    if (!host)
        co_return;
    QPointer<TableManagementScreen> self(this);
    auto *dialog = new TableFormDialog(table, [self](TableForm form) -> QCoro::Task<std::optional<QString>> {
        if (!self)
            co_return std::nullopt;
        co_return co_await self->updateTable(std::move(form));
    });
    DialogOptions options;
    options.objectName = QStringLiteral("editTableCard");
    (void)co_await host->showDialog(dialog, options);
}

QCoro::Task<std::optional<QString>> TableManagementScreen::createTable(TableForm form)
{
    return save(std::move(form), true);
}

QCoro::Task<std::optional<QString>> TableManagementScreen::updateTable(TableForm form)
{
    return save(std::move(form), false);
}

QCoro::Task<std::optional<QString>> TableManagementScreen::save(TableForm form, bool creating)
{
    QPointer<TableManagementScreen> self(this);
    const QString storeId = m_storeId;
    try {
        QCoro::Task<ApiCall::WriteOutcome> saving = creating ? TablesApi::createTable(storeId, std::move(form))
                                                             : TablesApi::updateTable(storeId, std::move(form));
        const ApiCall::WriteOutcome outcome = co_await std::move(saving);
        if (!outcome.accepted)
            co_return outcome.message;
    } catch (...) {
        co_return Screen::failureMessage(std::current_exception());
    }
    if (self) {
        showSnackMessage(self, creating ? QStringLiteral("Table created successfully")
                                        : QStringLiteral("Table updated successfully"),
                         SnackKind::Success);
        self->refresh();
    }
    co_return std::nullopt;
}

void TableManagementScreen::updateGrid()
{
    const int width = m_grid->width();
    m_columns = TableRules::columnsForWidth(width);
    // The view lays out its rows in its whole width less a vertical scroll bar's, shown or not,
    // and wraps a row that fills that exactly: keep a pixel free.
    const int usable = width - m_grid->verticalScrollBar()->sizeHint().width() - 1;
    const int cellWidth = std::max(60, usable / std::max(1, m_columns));
    const int cardWidth = cellWidth - TableCardDelegate::kGap;
    const int cellHeight = int(cardWidth / kCardAspect) + TableCardDelegate::kGap;
    const QSize grid(cellWidth, cellHeight);
    if (m_grid->gridSize() != grid) {
        m_delegate->setCellSize(grid);
        m_grid->setGridSize(grid);
    }
}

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
    updateGrid();
}

bool TableManagementScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
        updateGrid();
    return Screen::eventFilter(watched, event);
}
