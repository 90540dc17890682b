/*
 * Keeps a store's sales list on screen: the loader's pages go into one SalesRegister, and the
 * table model, stat boxes and date buttons are filled from it. Search, date, status and sort
 * changes set a value on that register and then run refilter, which rebuilds the shown rows
 * without asking the loader. The model reads the register in place, so it is reset after the
 * register changes and before the views are used again. The constructor builds the widgets first
 * and calls refresh last. The pickers and sheets are coroutines that may outlive the screen, so
 * they check a QPointer before using it again.
 */
#include "sales/sales_screen.h"
#include "core/format.h"
#include "core/page_loader.h"
#include "core/spawn.h"
#include "ui/kit/register_views.h"
#include "sales/sales_details_dialog.h"
#include "sales/sales_api.h"
#include "sales/sales_table_model.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/control_look.h"
#include "ui/overlays/date_picker_overlay.h"
#include "ui/theme/icons.h"
#include "ui/kit/banner.h"
#include "ui/kit/choice_sheet.h"
#include "ui/kit/stat_box.h"
#include "ui/kit/tone.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/theme/tones.h"
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace {
using SortKey = SalesRegister::SortKey;
using Status = SalesRegister::Status;

// The line break is part of the contract: DateFieldButton paints each line separately, and
// updateDateButtons turns the break into a space for the accessible name. 5 March 2024 under "Date
// From" gives "Date From\n03/05/2024".
QString dateFieldText(const QString &caption, const std::optional<QDate> &date)
{
    return caption + QLatin1Char('\n')
        + (date ? date->toString(QStringLiteral("MM/dd/yyyy")) : QStringLiteral("MM/DD/YYYY"));
}

// A date filter: its caption over the date, or over the dimmed "MM/DD/YYYY" while unset, and a
// calendar icon at the right. The text stays "caption\nvalue" for whoever reads the button.
class DateFieldButton : public QPushButton
{
public:
    using QPushButton::QPushButton;
    // Changes only the ink of the value line, never the text. The explicit update() is needed
    // because Qt cannot know that a plain member affects the painting.
    void setUnset(bool unset)
    {
        m_unset = unset;
        update();
    }

protected:
    // Takes the place of the base painting: the style draws just the bevel, and the icon and the
    // lines are then placed by hand, since the value needs a different ink from the caption.
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        painter.drawControl(QStyle::CE_PushButtonBevel, option);
        const QRect inner = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        const QSize icon = iconSize();
        // QRect::right() is left + width - 1, hence the + 1: with contents 100 wide from 0,
        // right() is 99, and a 20 pixel icon starts at 80 and ends on 99.
        const QRect iconRect(inner.right() - icon.width() + 1, inner.center().y() - icon.height() / 2, icon.width(),
                             icon.height());
        this->icon().paint(&painter, iconRect);
        // The text gives up the icon's width and an 8 pixel gap, 28 pixels for a 20 pixel icon, so
        // a long value is elided before it reaches the icon.
        const QRect textRect = inner.adjusted(0, 0, -(icon.width() + 8), 0);
        const QStringList lines = text().split(QLatin1Char('\n'));
        const QFontMetrics metrics = fontMetrics();
        const int lineHeight = metrics.height();
        // Centres the lines as one block: two lines of 16 pixels start 16 above the middle.
        int y = textRect.center().y() - lineHeight * int(lines.size()) / 2;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            painter.setPen(i > 0 && m_unset ? Ink::hint() : Ink::body());
            painter.drawText(QRect(textRect.left(), y, textRect.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                             metrics.elidedText(lines.at(i), Qt::ElideRight, textRect.width()));
            y += lineHeight;
        }
    }

private:
    bool m_unset = true;
};

// Both date buttons must come from here: updateDateButtons casts them back to DateFieldButton
// without a check.
QPushButton *dateField(const QString &objectName, QWidget *parent)
{
    auto *button = new DateFieldButton(parent);
    button->setObjectName(objectName);
    button->setIcon(QIcon(svgIconPixmap(Icons::calendar, 20, Kit::Tone(Kit::Role::accent).color(), 2.0)));
    button->setIconSize(QSize(20, 20));
    button->setLayoutDirection(Qt::RightToLeft);
    button->setMinimumHeight(52);
    Kit::asField(button);
    return button;
}
} // namespace

// The three widgets may arrive with another parent; adding them to the grid makes them children of
// this panel. The first arrange(false) fills the grid in the state m_oneRow starts with, so
// resizeEvent has to act only on a real change.
SalesFilterPanel::SalesFilterPanel(QWidget *dateFrom, QWidget *dateTo, QWidget *status, QWidget *parent)
    : QWidget(parent), m_dateFrom(dateFrom), m_dateTo(dateTo), m_status(status)
{
    setObjectName(QStringLiteral("salesFilterPanel"));
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(10);
    arrange(false);
}

// Rearranges only when the width crosses the limit, not at every step of a resize. The comparison
// is strict: 600 keeps two rows, 601 gives one.
void SalesFilterPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool oneRow = event->size().width() > kOneRowAbove;
    if (oneRow != m_oneRow)
        arrange(oneRow);
}

// Moves the same three widgets to new cells. They are taken out of the grid first so that none is
// left with two entries; this does not delete or reparent them, and on the first call there is
// nothing to take out.
void SalesFilterPanel::arrange(bool oneRow)
{
    m_oneRow = oneRow;
    for (QWidget *widget : {m_dateFrom, m_dateTo, m_status})
        m_grid->removeWidget(widget);
    // Stretch belongs to the column, not to the widget in it. Without this, column 2 would keep
    // its share after a change to two rows and leave an empty third at the right.
    for (int column = 0; column < 3; ++column)
        m_grid->setColumnStretch(column, 0);
    m_grid->addWidget(m_dateFrom, 0, 0);
    m_grid->addWidget(m_dateTo, 0, 1);
    if (oneRow) {
        m_grid->addWidget(m_status, 0, 2);
        for (int column = 0; column < 3; ++column)
            m_grid->setColumnStretch(column, 1);
    } else {
        m_grid->addWidget(m_status, 1, 0, 1, 2);
        m_grid->setColumnStretch(0, 1);
        m_grid->setColumnStretch(1, 1);
    }
}

SalesScreen::SalesScreen(QString storeId, QWidget *parent)
    : ListShell(parent), m_storeId(std::move(storeId))
{
    setObjectName(QStringLiteral("SalesScreen"));
    setTitle(QStringLiteral("Sales"));

    // The page number only tells the first page from later ones. With 200 sales held the next
    // request starts at offset 200, while a first page starts at 0 whatever is still held.
    m_loader = new PageLoader(
        [this, store = m_storeId](int page) -> QCoro::Task<Page> {
            // The offset is the number of sales held when the page is asked.
            const int offset = page == PageLoader::kFirstPage ? 0 : m_register.held();
            return SalesApi::fetchSales(store, offset);
        },
        this);
    // The two signals differ only in whether the page replaces the sales held or is added to them;
    // takeArrived fetches the page itself from the loader.
    connect(m_loader, &PageLoader::firstPageLoaded, this, [this]() { takeArrived(true); });
    connect(m_loader, &PageLoader::pageLoaded, this, [this]() { takeArrived(false); });

    buildBanner();
    headerLayout()->addWidget(buildControls());

    bodyLayout()->setSpacing(12);
    buildStats();
    m_model = new SalesTableModel(&m_register, this);
    m_views = new RegisterViews(m_model, {2, 2, 3, 2, 2, 1}, SalesTableModel::Status, body());
    m_views->setObjectName(QStringLiteral("salesViews"));
    connect(m_views, &RegisterViews::rowOpened, this, [this](int row) { spawn(showDetails(row)); });
    addList(m_views, EmptyState{.title = QStringLiteral("No sales found"),
                                .text = QString(),
                                .icon = Icons::receiptLong,
                                .objectName = QStringLiteral("noSalesState")});
    // The condition looks at the sales held, not at those shown, so it stays true when the search
    // and filters let nothing through.
    followPages(m_loader, {m_views->table(), m_views->cards()}, [this]() { return m_register.held() > 0; });

    // Puts the empty register's figures and the date placeholders on screen before anything is
    // loaded. refresh() stays last, because takeArrived uses the model, the stat boxes and the
    // search field.
    updateStats();
    updateActions();
    updateDateButtons();
    relayout();
    refresh();
}

SalesScreen::~SalesScreen() = default;

// The two returned buttons are kept because updateActions highlights them later. The search field
// is also made here, and takeArrived reads it for each page that arrives.
void SalesScreen::buildBanner()
{
    auto *subtitle = roleLabel(QStringLiteral("Invoices & Revenue"), TextRole::Secondary);
    Kit::Banner *banner = addBanner(QStringLiteral("salesBanner"), subtitle);
    banner->addBack(this);
    addSearch({.placeholder = QStringLiteral("Search by voucher or customer..."),
               .delay = kSearchDelay,
               .margins = {16, 10, 16, 0}});
    m_filterButton = banner->addAction(QStringLiteral("FILTER"), Icons::tune, QStringLiteral("filterButton"));
    connect(m_filterButton, &QToolButton::clicked, this, &SalesScreen::toggleFilters);
    m_sortButton = banner->addAction(QStringLiteral("SORT"), Icons::sort, QStringLiteral("sortButton"));
    connect(m_sortButton, &QToolButton::clicked, this, [this]() { spawn(showSortOptions()); });
}

// The panel starts hidden to match m_filtersOpen, which starts false; toggleFilters relies on the
// two agreeing.
QWidget *SalesScreen::buildControls()
{
    auto *controls = new QWidget(this);
    controls->setObjectName(QStringLiteral("salesControls"));
    m_controls = new QVBoxLayout(controls);
    m_controls->setContentsMargins(16, 0, 16, 0);
    m_controls->setSpacing(10);

    m_dateFromButton = dateField(QStringLiteral("dateFromButton"), controls);
    connect(m_dateFromButton, &QPushButton::clicked, this, [this]() { spawn(pickDateFrom()); });
    m_dateToButton = dateField(QStringLiteral("dateToButton"), controls);
    connect(m_dateToButton, &QPushButton::clicked, this, [this]() { spawn(pickDateTo()); });
    auto *statusBox = new QWidget(controls);
    auto *statusLayout = new QVBoxLayout(statusBox);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->setSpacing(2);
    auto *statusCaption = roleLabel(QStringLiteral("Posted Status"), TextRole::FieldLabel, statusBox);
    statusLayout->addWidget(statusCaption);
    m_statusBox = new QComboBox(statusBox);
    m_statusBox->setObjectName(QStringLiteral("postedStatus"));
    m_statusBox->setAccessibleName(QStringLiteral("Posted Status"));
    // Each entry carries its Status as item data, and it is read back by that data rather than by
    // position, so the order and wording of the entries can change freely.
    for (Status status : {Status::All, Status::Posted, Status::Draft})
        m_statusBox->addItem(SalesRegister::statusLabel(status), int(status));
    statusCaption->setBuddy(m_statusBox);
    // activated fires for a choice by the user and not for setCurrentIndex, so selectStatus can
    // set the box without being called again.
    connect(m_statusBox, &QComboBox::activated, this,
            [this](int index) { selectStatus(Status(m_statusBox->itemData(index).toInt())); });
    statusLayout->addWidget(m_statusBox);
    m_filters = new SalesFilterPanel(m_dateFromButton, m_dateToButton, statusBox, controls);
    m_filters->hide();
    m_controls->addWidget(m_filters);
    m_controls->addSpacing(4);
    return controls;
}

// Makes the boxes without values; updateStats fills them. The places refer to the box pointers, so
// all four must exist before setStatPlaces.
void SalesScreen::buildStats()
{
    m_revenue = addStat(QStringLiteral("Revenue"), Icons::wallet, Kit::Tone(Kit::Role::accent).color(), true,
                        QStringLiteral("revenueStat"));
    statsRow()->setObjectName(QStringLiteral("salesStats"));
    m_invoices = addStat(QStringLiteral("Invoices"), Icons::receipt, Hue::of(Hue::purple), false, QStringLiteral("invoicesStat"));
    m_totalSales = addStat(QStringLiteral("Total Sales"), Icons::timeline,
                           Kit::Tone(Kit::Role::positive, Kit::Shade::light).color(), false, QStringLiteral("totalSalesStat"));
    m_totalTax = addStat(QStringLiteral("Total Tax"), Icons::calculator,
                         Kit::Tone(Kit::Role::warning, Kit::Shade::light).color(), false, QStringLiteral("totalTaxStat"));
    // Wide: six equal columns, Revenue (four) beside Invoices (two), then Total Sales beside Total Tax
    // (three each); narrow: Revenue, then Invoices beside Total Tax, then Total Sales.
    setStatPlaces({{m_revenue, 0, 0, 1, 4}, {m_invoices, 0, 4, 1, 2}, {m_totalSales, 1, 0, 1, 3}, {m_totalTax, 1, 3, 1, 3}},
                  {{m_revenue, 0, 0, 1, 2}, {m_invoices, 1, 0}, {m_totalTax, 1, 1}, {m_totalSales, 2, 0, 1, 2}});
}

// The query is set before the page goes in, and the model is reset after, so the views read rows
// that already include the new sales. Unlike refilter, this does not scroll to the top, as a
// further page extends a list the user is already reading.
void SalesScreen::takeArrived(bool firstPage)
{
    const Page &landed = m_loader->landed();
    // An answer without a total is handed on with a count of 0.
    Sales::SalesResponse page{landed.total.value_or(0), landed.typedRecords<Sales::Voucher>()};
    // A search typed while the page was on its way applies to it too.
    m_register.setQuery(searchField()->text());
    if (firstPage)
        m_register.replace(std::move(page));
    else
        m_register.append(std::move(page));
    m_model->reset();
    setEmpty(m_register.shown().empty());
    updateStats();
}

// The common last step of every search, filter and sort change. The shown rows are rebuilt before
// the model reset, because the views ask for the row count again during it.
void SalesScreen::refilter()
{
    m_register.applyFilters();
    m_model->reset();
    // A new order or selection starts from its first row.
    m_views->table()->scrollToTop();
    m_views->cards()->scrollToTop();
    // No shown rows is not enough for the empty state here; hasData() must hold as well.
    setEmpty(m_register.shown().empty() && hasData());
    updateActions();
}

// Not needed after a filter change, since the figures cover every sale held. Invoices counts the
// sales held and Total Sales is the back-end's count: with 200 of 450 loaded they read 200 and
// 450.
void SalesScreen::updateStats()
{
    m_revenue->setValue(Format::rupeesGrouped(m_register.totalRevenue()));
    m_invoices->setValue(QString::number(m_register.held()));
    m_totalSales->setValue(QString::number(m_register.totalCount()));
    m_totalTax->setValue(Format::rupeesGrouped(m_register.totalTax()));
}

// The filter button reflects whether the panel is open, not whether a filter is set. The sort
// button is lit for any order other than Date, the one the register starts with.
void SalesScreen::updateActions()
{
    Kit::setActionHighlighted(m_filterButton, Icons::tune, m_filtersOpen);
    Kit::setActionHighlighted(m_sortButton, Icons::sort, m_register.sortBy() != SortKey::Date);
}

// The texts are set first because the accessible names are made from them. text() returns a copy,
// so replacing the break there leaves the button's own two lines intact; the name reads "Date From
// 03/05/2024".
void SalesScreen::updateDateButtons()
{
    m_dateFromButton->setText(dateFieldText(QStringLiteral("Date From"), m_register.dateFrom()));
    m_dateToButton->setText(dateFieldText(QStringLiteral("Date To"), m_register.dateTo()));
    static_cast<DateFieldButton *>(m_dateFromButton)->setUnset(!m_register.dateFrom());
    static_cast<DateFieldButton *>(m_dateToButton)->setUnset(!m_register.dateTo());
    m_dateFromButton->setAccessibleName(m_dateFromButton->text().replace(QLatin1Char('\n'), QLatin1Char(' ')));
    m_dateToButton->setAccessibleName(m_dateToButton->text().replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

void SalesScreen::widthChanged(bool wide) { m_views->setWide(wide); }

void SalesScreen::searchChanged(const QString &text)
{
    m_register.setQuery(text);
    refilter();
}

void SalesScreen::searchToggled(bool) { updateControlsGap(); }

void SalesScreen::updateControlsGap()
{
    // The open search row and the open filters keep their gap.
    m_controls->setContentsMargins(16, isSearchOpen() && m_filtersOpen ? 10 : 0, 16, 0);
}

// The flag is flipped first because both updateControlsGap and updateActions read it. Opening
// moves the keyboard focus to the first date field.
void SalesScreen::toggleFilters()
{
    m_filtersOpen = !m_filtersOpen;
    m_filters->setVisible(m_filtersOpen);
    updateControlsGap();
    if (m_filtersOpen)
        m_dateFromButton->setFocus();
    updateActions();
}

// An empty date removes this end of the range and brings back the dimmed placeholder.
void SalesScreen::setDateFrom(std::optional<QDate> date)
{
    m_register.setDateFrom(date);
    updateDateButtons();
    refilter();
}

void SalesScreen::setDateTo(std::optional<QDate> date)
{
    m_register.setDateTo(date);
    updateDateButtons();
    refilter();
}

// Sets the box as well, so that a call from elsewhere than the box leaves it showing the status in
// force.
void SalesScreen::selectStatus(Status status)
{
    m_register.setStatus(status);
    m_statusBox->setCurrentIndex(m_statusBox->findData(int(status)));
    refilter();
}

void SalesScreen::sortBy(SortKey key)
{
    m_register.setSortBy(key);
    refilter();
}

// The screen can be destroyed while the picker is open, so after the wait only self may be used,
// and only once checked. An empty result leaves the current date as it is rather than clearing it.
// With no date set, the picker is given an invalid QDate.
QCoro::Task<> SalesScreen::pickDateFrom()
{
    QPointer<SalesScreen> self(this);
    const std::optional<QDate> picked = co_await pickDate(this, m_register.dateFrom().value_or(QDate()), kFirstPickable,
                                                          kLastPickable, QStringLiteral("Date From"));
    if (self && picked)
        self->setDateFrom(picked);
}

QCoro::Task<> SalesScreen::pickDateTo()
{
    QPointer<SalesScreen> self(this);
    const std::optional<QDate> picked = co_await pickDate(this, m_register.dateTo().value_or(QDate()), kFirstPickable,
                                                          kLastPickable, QStringLiteral("Date To"));
    if (self && picked)
        self->setDateTo(picked);
}

QCoro::Task<> SalesScreen::showSortOptions()
{
    // The order must match the option texts below, as the sheet answers with a position: 2 is
    // "Amount (High to Low)" and so SortKey::Amount. All the sort keys must be listed, or the
    // search for the current one would give a position past the last option.
    static const SortKey keys[] = {SortKey::Date, SortKey::VoucherNumber, SortKey::Amount};
    Kit::ChoiceSheet choice{.title = QStringLiteral("Sort By"),
                            .options = {QStringLiteral("Date"), QStringLiteral("Voucher Number"), QStringLiteral("Amount (High to Low)")},
                            .chosen = int(std::find(std::begin(keys), std::end(keys), m_register.sortBy()) - std::begin(keys))};
    QPointer<SalesScreen> self(this);
    const std::optional<int> chosen = co_await Kit::chooseInSheet(this, std::move(choice));
    if (self && chosen)
        self->sortBy(keys[*chosen]);
}

QCoro::Task<> SalesScreen::showDetails(int row)
{
    // The row is a position in the shown list, not among the sales held, and shownSale does not
    // check it.
    if (row < 0 || row >= int(m_register.shown().size()))
        co_return;
    OverlayHost *host = OverlayHost::of(this);
    if (!host)
        co_return;
    // Created only once a host is known, so that the early return above leaves no dialog without
    // an owner.
    auto *dialog = new SalesDetailsDialog(m_register.shownSale(row));
    DialogOptions options;
    options.objectName = QStringLiteral("salesDetailsCard");
    co_await host->showDialog(dialog, options);
}
