/*
 * Shows a store's payments as totals, status chips and a searchable list. The page loader's result
 * goes into m_register, the single source for the figures, the chips and the rows; showRegister
 * writes the figures, and refilter passes the matching payments to the table model. Search and
 * chips change only the register's filter and call refilter, without a new request. Opening a row
 * shows that payment in a dialog.
 */
#include "sales/payment_screen.h"
#include "core/format.h"
#include "core/spawn.h"
#include "sales/payment_details_dialog.h"
#include "sales/sales_api.h"
#include "sales/payment_table_model.h"
#include "ui/kit/register_views.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/kit/badge.h"
#include "ui/kit/banner.h"
#include "ui/kit/stat_box.h"
#include "ui/kit/tone.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/kit/widgets.h"
#include "core/page_loader.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
using PaymentStatus = PaymentRegister::Status;

// All leaves the switch and shares the final return, which also gives a value outside the enum a
// role.
Kit::Role chipRole(PaymentStatus status)
{
    switch (status) {
    case PaymentStatus::Posted:
        return Kit::Role::positive;
    case PaymentStatus::Draft:
        return Kit::Role::warning;
    case PaymentStatus::All:
        break;
    }
    return Kit::Role::info;
}
} // namespace

PaymentScreen::PaymentScreen(QString storeId, QWidget *parent)
    : ListShell(parent), m_storeId(std::move(storeId))
{
    setObjectName(QStringLiteral("PaymentScreen"));
    setTitle(QStringLiteral("Payments"));
    // One page of the register; its typed payments and total come with it.
    m_loader = new PageLoader([store = m_storeId](int) { return PaymentsApi::fetchPayments(store); }, this);
    // Runs for the first load and again after each refresh, replacing the register as a whole, so
    // rows and totals come from the same answer.
    connect(m_loader, &PageLoader::firstPageLoaded, this, [this]() {
        const Page &landed = m_loader->landed();
        m_register.replace({landed.typedRecords<Payments::PaymentVoucher>(), landed.total});
        showRegister();
    });

    addBanner(QStringLiteral("paymentsBanner"), roleLabel(QStringLiteral("History & Transactions"), TextRole::Secondary))
        ->addBack(this);
    addSearch({.placeholder = QStringLiteral("Search by voucher or party..."),
               .delay = kSearchDelay,
               .margins = {16, 10, 16, 0}});

    QWidget *body = this->body();
    QVBoxLayout *bodyLayout = this->bodyLayout();
    m_count = addStat(QStringLiteral("Total Payments"), Icons::receipt, Hue::of(Hue::indigo), false,
                      QStringLiteral("totalPaymentsStat"));
    m_amount = addStat(QStringLiteral("Total Amount"), Icons::wallet, Kit::Tone(Kit::Role::info, Kit::Shade::light).color(),
                       true, QStringLiteral("totalAmountStat"));
    m_posted = addStat(QStringLiteral("Posted"), Icons::checkCircle,
                       Kit::Tone(Kit::Role::positive, Kit::Shade::light).color(), false, QStringLiteral("postedStat"));
    // Wide: Total Payments, Total Amount, Posted at 1 : 2 : 1; narrow: the amount over the two counts.
    setStatPlaces({{m_count, 0, 0}, {m_amount, 0, 1, 1, 2}, {m_posted, 0, 3}},
                  {{m_amount, 0, 0, 1, 2}, {m_count, 1, 0}, {m_posted, 1, 1}});
    m_note = roleLabel(QString(), TextRole::Muted, body);
    m_note->setObjectName(QStringLiteral("totalsNote"));
    m_note->hide();
    bodyLayout->addWidget(m_note);

    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (PaymentStatus status : {PaymentStatus::All, PaymentStatus::Posted, PaymentStatus::Draft}) {
        const QString label = status == PaymentStatus::All    ? QStringLiteral("All")
                              : status == PaymentStatus::Posted ? QStringLiteral("Posted")
                                                                : QStringLiteral("Draft");
        auto *chip = new Kit::Chip(label, chipRole(status), body);
        chip->setObjectName(QStringLiteral("statusChip"));
        // The status is stored on the button as an int so that updateChips can tell the chips
        // apart without relying on their order.
        chip->setProperty("status", int(status));
        // status is captured by value because the loop variable is gone by the time of a click.
        connect(chip, &QPushButton::clicked, this, [this, status]() { selectStatus(status); });
        chips->addWidget(chip);
        m_chips << chip;
    }
    chips->addStretch();
    bodyLayout->addLayout(chips);

    m_model = new PaymentTableModel(this);
    m_views = new RegisterViews(m_model, {2, 2, 3, 2, 2, 1}, PaymentTableModel::Status, body);
    m_views->setObjectName(QStringLiteral("paymentViews"));
    // The signal's handler cannot await, so the coroutine is handed to spawn.
    connect(m_views, &RegisterViews::rowOpened, this, [this](int row) { spawn(showDetails(row)); });
    addList(m_views, EmptyState{.title = QStringLiteral("No payments found"),
                                .text = QString(),
                                .icon = Icons::paymentCard,
                                .objectName = QStringLiteral("noPaymentsState")});
    // The register comes whole, in one page: the page's load, refreshed by a pull.
    setPageLoader(m_loader);
    pullToRefresh({m_views->table(), m_views->cards()});

    // The register starts with Status::All, so this checks the "All" chip before anything is
    // loaded.
    updateChips();
    relayout();
    // Comes last because the answer ends in showRegister, which uses the stat boxes, the note, the
    // search field and the model without null checks.
    refresh();
}

PaymentScreen::~PaymentScreen() = default;

// The figures cover all payments held, whatever the filter; only the refilter at the end takes
// status and search into account.
void PaymentScreen::showRegister()
{
    m_count->setValue(QString::number(m_register.totalCount()));
    m_amount->setValue(Format::rupeesGrouped(m_register.totalAmount()));
    m_posted->setValue(QString::number(m_register.postedCount()));
    m_note->setText(m_register.totalsNote());
    // Hidden when the text is empty, so a note left from an earlier load goes away once everything
    // is held.
    m_note->setVisible(!m_note->text().isEmpty());
    refilter();
}

// Reads the query from the field itself, so a reload or a change of chip keeps the search that is
// typed in.
void PaymentScreen::refilter()
{
    m_register.setQuery(searchField()->text());
    m_model->setPayments(m_register.filtered());
    // Counts the filtered rows, so the empty state appears both for a store without payments and
    // for a search that matches none.
    setEmpty(m_model->rowCount() == 0);
}

void PaymentScreen::searchChanged(const QString &) { refilter(); }

void PaymentScreen::selectStatus(PaymentStatus status)
{
    // The status has to be set first, since updateChips and refilter both read it back from the
    // register.
    m_register.setStatus(status);
    updateChips();
    refilter();
}

void PaymentScreen::updateChips()
{
    // Every chip is set from the register and not from the click, so exactly the chosen one is
    // checked, and clicking it again leaves it checked.
    for (QPushButton *chip : m_chips)
        chip->setChecked(PaymentStatus(chip->property("status").toInt()) == m_register.status());
}

// Uses m_views unchecked, so the constructor must have created it before a width is reported.
void PaymentScreen::widthChanged(bool wide) { m_views->setWide(wide); }

QCoro::Task<> PaymentScreen::showDetails(int row)
{
    // The row counts within the filtered model, not the whole register. With three rows shown, 0
    // to 2 pass; -1 and 3 return without a dialog.
    if (row < 0 || row >= m_model->rowCount())
        co_return;
    OverlayHost *host = OverlayHost::of(this);
    if (!host)
        co_return;
    DialogOptions options;
    options.objectName = QStringLiteral("paymentDetailsCard");
    // The dialog takes the payment by value, so the model may be reset while this waits for it to
    // close.
    co_await host->showDialog(new PaymentDetailsDialog(m_model->payment(row), m_storeId), options);
}
