#include "parties/party_list_screen.h"
#include "core/api_exception.h"
#include "core/page_loader.h"
#include "core/readable_records.h"
#include "core/write_once.h"
#include "core/spawn.h"
#include "parties/party_card_delegate.h"
#include "parties/party_report_screen.h"
#include "parties/party_table_model.h"
#include "sales/register_views.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/kit/banner.h"
#include "ui/kit/stat_box.h"
#include "ui/navigation/navigator.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/record_list_model.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/kit/spinner.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QResizeEvent>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
bool customersOf(PartyList::Kind kind) { return kind == PartyList::Kind::Customers; }
} // namespace

PartyListScreen::PartyListScreen(PartyList::Kind kind, QString storeId, QWidget *parent) : Screen(parent)
{
    const bool customers = customersOf(kind);
    setTitle(customers ? QStringLiteral("Customers") : QStringLiteral("Suppliers"));
    m_list = new PartyList(kind, std::move(storeId), this);
    m_model = new PartyTableModel(m_list, this);
    connect(m_list, &PartyList::rowsReplaced, this, &PartyListScreen::rowsChanged);
    connect(m_list, &PartyList::rowsAppended, this, &PartyListScreen::rowsChanged);
    PageLoader *loader = m_list->loader();
    connect(loader, &PageLoader::loadingChanged, this,
            [this](bool loading) { m_moreSpinner->setVisible(loading && m_list->rowCount() > 0 && !isLoading()); });
    connect(loader, &PageLoader::errorChanged, this, [this, loader]() {
        // With rows shown a failed further page is told in a snack bar; without, the error panel tells it.
        if (loader->error() && m_list->rowCount() > 0 && !isLoading())
            showSnackMessage(this, errorTextFor(loader->error()), SnackKind::Error);
    });

    m_searchTimer = new QTimer(this);
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(kSearchDelay);
    connect(m_searchTimer, &QTimer::timeout, this, [this]() {
        m_list->setSearch(m_searchField->text());
        refresh();
    });

    auto *header = new QWidget(this);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(0);
    auto *subtitle = roleLabel(customers ? QStringLiteral("Manage Relationships") : QStringLiteral("Network & Outstanding"),
                               TextRole::Secondary);
    m_banner = new Kit::Banner(customers ? QStringLiteral("customersBanner") : QStringLiteral("suppliersBanner"),
                                         title(), subtitle, header);
    QToolButton *back = m_banner->setLeading({}, Icons::arrowBack, QStringLiteral("backButton"), QStringLiteral("Back"));
    connect(back, &QToolButton::clicked, this, [this]() {
        if (Navigator *nav = navigator())
            nav->removeRouteOf(this);
    });
    headerLayout->addWidget(m_banner);
    m_searchRow = new QWidget(header);
    auto *searchLayout = new QHBoxLayout(m_searchRow);
    searchLayout->setContentsMargins(16, 10, 16, 4);
    m_searchField = new QLineEdit(m_searchRow);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(QStringLiteral("Search by name, GSTIN..."));
    m_searchField->setMinimumHeight(40);
    m_searchField->addAction(QIcon(svgIconPixmap(Icons::search, 18, AppTheme::palette().hint, 2.0)),
                             QLineEdit::LeadingPosition);
    connect(m_searchField, &QLineEdit::textEdited, this, [this]() { m_searchTimer->start(); });
    searchLayout->addWidget(m_searchField);
    m_searchRow->hide();
    headerLayout->addWidget(m_searchRow);
    setHeader(header);

    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(16, 12, 16, 8);
    bodyLayout->setSpacing(12);
    auto *stats = new QWidget(body);
    stats->setObjectName(QStringLiteral("partyStats"));
    m_statsGrid = new QGridLayout(stats);
    m_statsGrid->setContentsMargins(0, 0, 0, 0);
    m_statsGrid->setSpacing(10);
    const auto &extra = AppTheme::palette();
    m_countBox = new Kit::StatBox(customers ? QStringLiteral("Total Customers") : QStringLiteral("Suppliers"),
                                            customers ? Icons::people : Icons::storefront, extra.infoLight, false,
                                            QStringLiteral("countStat"), stats);
    m_outstandingBox = new Kit::StatBox(QStringLiteral("Total Outstanding"), Icons::wallet,
                                                  AppTheme::palette().accent, true, QStringLiteral("outstandingStat"), stats);
    m_thirdBox = new Kit::StatBox(customers ? QStringLiteral("Showing") : QStringLiteral("Active"),
                                            customers ? Icons::visibility : Icons::checkCircle, extra.positiveLight, false,
                                            customers ? QStringLiteral("showingStat") : QStringLiteral("activeStat"), stats);
    bodyLayout->addWidget(stats);
    m_extras = new QHBoxLayout;
    m_extras->setContentsMargins(0, 0, 0, 0);
    m_extras->setSpacing(8);
    bodyLayout->addLayout(m_extras);

    m_views = new RegisterViews(m_model, customers ? QList<int>{3, 2, 2, 2} : QList<int>{4, 3, 2, 3}, -1, body);
    m_views->setObjectName(customers ? QStringLiteral("customerViews") : QStringLiteral("supplierViews"));
    m_views->table()->verticalHeader()->setDefaultSectionSize(56);
    m_views->table()->setIconSize(QSize(28, 28));
    m_views->cards()->setItemDelegate(new PartyCardDelegate(m_views->cards()));
    m_views->table()->setItemDelegateForColumn(PartyTableModel::Party, new PartyNameDelegate(m_views->table()));
    // The supplier table ends in a wider chevron column than the receipts' register.
    if (!customers)
        m_views->setChevronWidth(kSupplierChevronWidth);
    connect(m_views, &RegisterViews::rowOpened, this, &PartyListScreen::openRow);
    bodyLayout->addWidget(
        withEmptyState(m_views, {.title = customers ? QStringLiteral("No customers found") : QStringLiteral("No suppliers found"),
                                 .text = QString(),
                                 .icon = customers ? Icons::people : Icons::personOutline,
                                 .objectName = QStringLiteral("noPartiesState")}),
        1);
    m_moreSpinner = new Spinner(24, AppTheme::palette().accent, body);
    m_moreSpinner->setObjectName(QStringLiteral("loadingMoreSpinner"));
    m_moreSpinner->hide();
    bodyLayout->addWidget(m_moreSpinner, 0, Qt::AlignHCenter);
    m_skipped = roleLabel(QString(), TextRole::Muted, body);
    m_skipped->setObjectName(QStringLiteral("partiesSkipped"));
    m_skipped->setAlignment(Qt::AlignCenter);
    m_skipped->hide();
    bodyLayout->addWidget(m_skipped);
    setContent(body);

    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(m_views->table()),
                                    static_cast<QAbstractItemView *>(m_views->cards())}) {
        PullToRefresh::install(view, [this]() { return !isLoading(); }, [this]() { refresh(); });
        loadPagesOnScroll(view, loader);
    }

    // The customers' banner reads SORT, SEARCH, REFRESH.
    if (customers) {
        m_sortButton = m_banner->addAction(QStringLiteral("SORT"), Icons::sort, QStringLiteral("sortButton"));
        Kit::setActionHighlighted(m_sortButton, Icons::sort, false);
        m_sortButton->setAccessibleName(QStringLiteral("Sort"));
    }
    m_searchButton = m_banner->addAction(QStringLiteral("SEARCH"), Icons::search, QStringLiteral("searchButton"));
    connect(m_searchButton, &QToolButton::clicked, this, &PartyListScreen::toggleSearch);
    Kit::setActionHighlighted(m_searchButton, Icons::search, false);
    m_searchButton->setAccessibleName(QStringLiteral("Search"));
    QToolButton *refreshButton = m_banner->addAction(QStringLiteral("REFRESH"), Icons::refresh, QStringLiteral("refreshButton"));
    Kit::setActionHighlighted(refreshButton, Icons::refresh, false);
    refreshButton->setAccessibleName(QStringLiteral("Refresh"));
    connect(refreshButton, &QToolButton::clicked, this, [this]() { refresh(); });

    updateStats();
    updateLayout();
    if (m_list->hasStore())
        refresh();
    else
        setErrorText(QStringLiteral("Store ID is required"));
}

PartyListScreen::~PartyListScreen() = default;

bool PartyListScreen::isWide() const
{
    return customersOf(m_list->kind()) ? width() >= kCustomersWideFrom : width() > kSuppliersWideAbove;
}

void PartyListScreen::setSearchDelay(std::chrono::milliseconds delay) { m_searchTimer->setInterval(delay); }

QCoro::Task<Json> PartyListScreen::fetch()
{
    if (!m_list->hasStore())
        throw GeneralException(QStringLiteral("Store ID is required"));
    co_await m_list->reload();
    co_return Json();
}

void PartyListScreen::apply(Json)
{
    markLoaded();
    rowsChanged();
}

QString PartyListScreen::errorTextFor(std::exception_ptr error) const
{
    if (failureKind(error) == FailureKind::Malformed)
        return ownerText(error);
    return m_list->hasStore() ? exceptionText(error) : failureMessage(error);
}

void PartyListScreen::rowsChanged()
{
    updateStats();
    m_skipped->setText(skippedText(m_list->skipped()));
    m_skipped->setVisible(m_list->skipped() > 0);
    if (hasData())
        setEmpty(m_list->rowCount() == 0);
}

void PartyListScreen::updateStats()
{
    m_countBox->setValue(QString::number(m_list->count()));
}

void PartyListScreen::toggleSearch()
{
    m_searchOpen = !m_searchOpen;
    m_searchRow->setVisible(m_searchOpen);
    Kit::setActionHighlighted(m_searchButton, m_searchOpen ? Icons::close : Icons::search, m_searchOpen);
    m_searchButton->setAccessibleName(m_searchOpen ? QStringLiteral("Close search") : QStringLiteral("Search"));
    if (m_searchOpen) {
        m_searchField->setFocus();
        return;
    }
    m_searchTimer->stop();
    m_searchField->clear();
    m_list->setSearch(QString());
    if (m_list->hasStore())
        refresh();
}

void PartyListScreen::openRow(int row)
{
    if (row < 0 || row >= m_list->rowCount() || !m_list->hasStore())
        return;
    Navigator *nav = navigator();
    if (!nav)
        return;
    const Json party = m_list->row(row);
    if (customersOf(m_list->kind()))
        (void)nav->push(new CustomerDetailsScreen(m_list->storeId(), party));
    else
        (void)nav->push(new SupplierReportScreen(m_list->storeId(), party));
}

void PartyListScreen::updateLayout()
{
    const bool wide = isWide();
    m_views->setWide(wide);
    if (m_statsLayout == int(wide))
        return;
    m_statsLayout = int(wide);
    for (QWidget *box : {static_cast<QWidget *>(m_countBox), static_cast<QWidget *>(m_outstandingBox),
                         static_cast<QWidget *>(m_thirdBox)})
        m_statsGrid->removeWidget(box);
    for (int column = 0; column < 4; ++column)
        m_statsGrid->setColumnStretch(column, 0);
    const bool customers = customersOf(m_list->kind());
    if (wide) {
        // One row: the customer total in the middle at two shares, the supplier total last.
        if (customers) {
            m_statsGrid->addWidget(m_countBox, 0, 0);
            m_statsGrid->addWidget(m_outstandingBox, 0, 1, 1, 2);
            m_statsGrid->addWidget(m_thirdBox, 0, 3);
        } else {
            m_statsGrid->addWidget(m_countBox, 0, 0);
            m_statsGrid->addWidget(m_thirdBox, 0, 1);
            m_statsGrid->addWidget(m_outstandingBox, 0, 2, 1, 2);
        }
        for (int column = 0; column < 4; ++column)
            m_statsGrid->setColumnStretch(column, 1);
    } else {
        const int outstandingRow = customers ? 0 : 1;
        m_statsGrid->addWidget(m_outstandingBox, outstandingRow, 0, 1, 2);
        m_statsGrid->addWidget(m_countBox, 1 - outstandingRow, 0);
        m_statsGrid->addWidget(m_thirdBox, 1 - outstandingRow, 1);
        m_statsGrid->setColumnStretch(0, 1);
        m_statsGrid->setColumnStretch(1, 1);
    }
}

void PartyListScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    updateLayout();
}
