/*
 * Builds the customer or supplier list over a PartyList: banner, search, three figures, and the
 * rows as a table or cards that share one model. The kind given at construction picks the wording,
 * icons, column shares and the width where the table takes over. Typed text goes to the list as
 * its next query and then a refresh asks for it; the list's replaced and appended signals both
 * return through rowsChanged(), which brings the figures, the skipped note and the empty state in
 * line with the rows. Opening a row pushes that party's report screen.
 */
#include "parties/party_list_screen.h"
#include "core/api_exception.h"
#include "core/page_loader.h"
#include "core/readable_records.h"
#include "core/write_once.h"
#include "core/spawn.h"
#include "parties/party_card_delegate.h"
#include "parties/party_report_screen.h"
#include "parties/party_table_model.h"
#include "ui/kit/register_views.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/kit/banner.h"
#include "ui/kit/stat_box.h"
#include "ui/kit/widgets.h"
#include "ui/navigation/navigator.h"
#include "ui/kit/tone.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QTableView>
#include <QVBoxLayout>
#include <QToolButton>

namespace {
bool customersOf(PartyList::Kind kind) { return kind == PartyList::Kind::Customers; }
} // namespace

PartyListScreen::PartyListScreen(PartyList::Kind kind, QString storeId, QWidget *parent) : ListShell(parent)
{
    const bool customers = customersOf(kind);
    setTitle(customers ? QStringLiteral("Customers") : QStringLiteral("Suppliers"));
    // The list comes first because the model reads it and the later steps ask it for its loader
    // and counts.
    m_list = new PartyList(kind, std::move(storeId), this);
    m_model = new PartyTableModel(m_list, this);
    connect(m_list, &PartyList::rowsReplaced, this, &PartyListScreen::rowsChanged);
    connect(m_list, &PartyList::rowsAppended, this, &PartyListScreen::rowsChanged);

    auto *subtitle = roleLabel(customers ? QStringLiteral("Manage Relationships") : QStringLiteral("Network & Outstanding"),
                               TextRole::Secondary);
    Kit::Banner *banner = addBanner(customers ? QStringLiteral("customersBanner") : QStringLiteral("suppliersBanner"), subtitle);
    banner->addBack(this);
    // The customers' banner reads SORT, SEARCH, REFRESH.
    if (customers) {
        m_sortButton = banner->addAction(QStringLiteral("SORT"), Icons::sort, QStringLiteral("sortButton"));
        Kit::setActionHighlighted(m_sortButton, Icons::sort, false);
        m_sortButton->setAccessibleName(QStringLiteral("Sort"));
    }
    addSearch({.placeholder = QStringLiteral("Search by name, GSTIN..."), .delay = kSearchDelay});
    addRefresh();

    bodyLayout()->setSpacing(12);
    m_countBox = addStat(customers ? QStringLiteral("Total Customers") : QStringLiteral("Suppliers"),
                         customers ? Icons::people : Icons::storefront,
                         Kit::Tone(Kit::Role::info, Kit::Shade::light).color(), false, QStringLiteral("countStat"));
    statsRow()->setObjectName(QStringLiteral("partyStats"));
    m_outstandingBox = addStat(QStringLiteral("Total Outstanding"), Icons::wallet, Kit::Tone(Kit::Role::accent).color(), true,
                               QStringLiteral("outstandingStat"));
    m_thirdBox = addStat(customers ? QStringLiteral("Showing") : QStringLiteral("Active"),
                         customers ? Icons::visibility : Icons::checkCircle,
                         Kit::Tone(Kit::Role::positive, Kit::Shade::light).color(), false,
                         customers ? QStringLiteral("showingStat") : QStringLiteral("activeStat"));
    // Wide, one row: the customer total in the middle at two shares, the supplier total last. Narrow: the
    // total over the two counts (customers), under them (suppliers).
    if (customers)
        setStatPlaces({{m_countBox, 0, 0}, {m_outstandingBox, 0, 1, 1, 2}, {m_thirdBox, 0, 3}},
                      {{m_outstandingBox, 0, 0, 1, 2}, {m_countBox, 1, 0}, {m_thirdBox, 1, 1}});
    else
        setStatPlaces({{m_countBox, 0, 0}, {m_thirdBox, 0, 1}, {m_outstandingBox, 0, 2, 1, 2}},
                      {{m_outstandingBox, 1, 0, 1, 2}, {m_countBox, 0, 0}, {m_thirdBox, 0, 1}});
    m_extras = new QHBoxLayout;
    m_extras->setContentsMargins(0, 0, 0, 0);
    m_extras->setSpacing(8);
    bodyLayout()->addLayout(m_extras);

    m_views = new RegisterViews(m_model, customers ? QList<int>{3, 2, 2, 2} : QList<int>{4, 3, 2, 3}, -1, body());
    m_views->setObjectName(customers ? QStringLiteral("customerViews") : QStringLiteral("supplierViews"));
    m_views->table()->verticalHeader()->setDefaultSectionSize(56);
    m_views->table()->setIconSize(QSize(28, 28));
    // A view does not own its delegate, so the view is passed as parent to have the delegate
    // deleted with it.
    m_views->cards()->setItemDelegate(new PartyCardDelegate(m_views->cards()));
    m_views->table()->setItemDelegateForColumn(PartyTableModel::Party, new PartyNameDelegate(m_views->table()));
    // The supplier table ends in a wider chevron column than the receipts' register.
    if (!customers)
        m_views->setChevronWidth(kSupplierChevronWidth);
    connect(m_views, &RegisterViews::rowOpened, this, &PartyListScreen::openRow);
    addList(m_views, EmptyState{.title = customers ? QStringLiteral("No customers found") : QStringLiteral("No suppliers found"),
                                .text = QString(),
                                .icon = customers ? Icons::people : Icons::personOutline,
                                .objectName = QStringLiteral("noPartiesState")});
    followPages(m_list->loader(), {m_views->table(), m_views->cards()}, [this]() { return m_list->rowCount() > 0; });
    m_skipped = roleLabel(QString(), TextRole::Muted, body());
    m_skipped->setObjectName(QStringLiteral("partiesSkipped"));
    m_skipped->setAlignment(Qt::AlignCenter);
    m_skipped->hide();
    bodyLayout()->addWidget(m_skipped);

    // During construction this virtual call runs the version in this class, even when a subclass
    // overrides it. A subclass has to fill its own figures once its constructor runs.
    updateStats();
    relayout();
    refresh();
}

PartyListScreen::~PartyListScreen() = default;

bool PartyListScreen::isWide() const
{
    // The two limits differ at the edge: customers get the table at exactly 768, while suppliers
    // still get cards at 900 and the table from 901.
    return customersOf(m_list->kind()) ? width() >= kCustomersWideFrom : width() > kSuppliersWideAbove;
}

void PartyListScreen::rowsChanged()
{
    updateStats();
    m_skipped->setText(skippedText(m_list->skipped()));
    m_skipped->setVisible(m_list->skipped() > 0);
    // The empty state follows the shown rows, not the loaded ones: a supplier chip that lets no
    // loaded record through counts as empty too.
    setEmpty(m_list->rowCount() == 0);
}

void PartyListScreen::updateStats()
{
    // This is the back-end's count of matches, so it can exceed the rows loaded so far. The other
    // two boxes get no value here.
    m_countBox->setValue(QString::number(m_list->count()));
}

void PartyListScreen::searchChanged(const QString &text)
{
    // The text is kept even without a store; what is left out then is the request.
    m_list->setSearch(text);
    if (m_list->hasStore())
        refresh();
}

void PartyListScreen::openRow(int row)
{
    // The index counts shown rows, after the chip, which is what row() expects. The report is
    // asked with the store's id, so without a store nothing opens.
    if (row < 0 || row >= m_list->rowCount() || !m_list->hasStore())
        return;
    Navigator *nav = navigator();
    if (!nav)
        return;
    // A copy, because row() hands out a reference into the list's loaded records, which change
    // with later answers.
    const Json party = m_list->row(row);
    if (customersOf(m_list->kind()))
        (void)nav->push(new CustomerDetailsScreen(m_list->storeId(), party));
    else
        (void)nav->push(new SupplierReportScreen(m_list->storeId(), party));
}

void PartyListScreen::widthChanged(bool wide) { m_views->setWide(wide); }
