/*
 * Shows one payment in two stages. The constructor builds the header and an empty body, fills the
 * header from the register's row and starts the load; when the loader reports a change, showDetail
 * refreshes the header and adds the page made by buildDetails. m_detail is the shared state: the
 * header, the state panel and the public accessors all read it. The header labels and m_detail
 * must therefore exist before updateHeader first runs.
 */
#include "sales/payment_details_dialog.h"
#include "core/failure_words.h"
#include "core/format.h"
#include "sales/sales_api.h"
#include "sales/sales_text.h"
#include "sales/voucher_dialog_parts.h"
#include "ui/kit/panel.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/overlays/overlay_host.h"
#include "ui/kit/info_row.h"
#include "ui/kit/state_panel.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/theme/tones.h"
#include "ui/kit/box_look.h"
#include "ui/kit/tone.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// The kit's info row around the dialog's semi-bold value, its icon in the row's own hue.
QWidget *infoRow(const QString &label, const QString &value, QStringView icon, Kit::Tone hue,
                 const QString &objectName, QWidget *parent)
{
    auto *valueLabel = new QLabel(value);
    valueLabel->setObjectName(objectName);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::BodyMedium);
    font.setWeight(QFont::DemiBold);
    valueLabel->setFont(font);
    valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *row = new Kit::InfoRow(label, valueLabel, icon, parent);
    row->setIconColor(hue.color());
    return row;
}

// A ledger amount: "₹" and two decimals above 0, "-" otherwise.
QString ledgerAmount(double value) { return value > 0 ? Format::rupees(value) : QStringLiteral("-"); }
} // namespace

// Payment and store id are kept as the dialog's own values, so a register that is refiltered or
// reloaded meanwhile does not change what is shown here.
PaymentDetailsDialog::PaymentDetailsDialog(Payments::PaymentVoucher payment, QString storeId, QWidget *parent)
    : QWidget(parent), m_payment(std::move(payment)), m_storeId(std::move(storeId))
{
    setObjectName(QStringLiteral("paymentDetailsDialog"));
    auto *layout = VoucherDialogParts::frame(this, {kMaxWidth, kMaxHeight}, 340);
    const VoucherDialogParts::Head head =
        VoucherDialogParts::head(this, QStringLiteral("paymentDetailsHeader"), QStringLiteral("paymentStatus"),
                                 QStringLiteral("paymentAmount"), 4);
    Kit::asGradientHead(head.frame, Kit::Tone(Kit::Role::info), Kit::Tone(Kit::Role::info, Kit::Shade::light));
    m_status = head.status;
    m_amount = head.total;
    m_date = VoucherDialogParts::onHead(QString(), AppTheme::TextStyle::BodyMedium, false, head.frame);
    m_date->setObjectName(QStringLiteral("paymentDate"));
    head.column->addWidget(m_date, 0, Qt::AlignHCenter);
    layout->addWidget(head.frame);

    m_detail = new Loadable<Payments::PaymentDetail>(this);
    m_detail->setFailureSubject({.prefix = QStringLiteral("Error: ")});
    // Connected before start(), so a change reported while the load is being started is not
    // missed.
    connect(m_detail, &LoadState::changed, this, &PaymentDetailsDialog::showDetail);
    auto *panel = new StatePanel(this, QStringLiteral("details"));
    panel->setObjectName(QStringLiteral("paymentDetailsBody"));
    panel->setMinimumHeight(200);
    m_body = new QWidget(panel);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    panel->setContent(m_body);
    // The panel and showDetail listen to the same loader: the panel follows the load's state, and
    // showDetail fills the m_body it was given as content.
    panel->follow(m_detail);
    layout->addWidget(panel, 1);

    // No detail has been asked for yet, so this call takes the row's status, amount and date, and
    // the header is not blank during the load.
    updateHeader();
    // Store and voucher id are copied into the closure, so the request does not reach back into
    // the dialog's members.
    m_detail->start([store = m_storeId, id = m_payment.voucherId] { return PaymentsApi::viewPayment(store, id); });
}

// Chooses between detail and row separately for status, amount and date, by one test: whether the
// loader holds a value. A row marked draft whose detail comes back posted reads "DRAFT" first and
// "POSTED" once showDetail calls this again.
void PaymentDetailsDialog::updateHeader()
{
    const std::optional<Payments::PaymentDetail> &details = m_detail->value();
    const bool posted = details ? details->isPosted : m_payment.isPosted;
    m_status->setText(posted ? QStringLiteral("POSTED") : QStringLiteral("DRAFT"));
    m_amount->setText(Format::rupees(details ? details->amount : m_payment.amount));
    m_date->setText(SalesText::shortDate(details ? details->date : m_payment.date));
}

void PaymentDetailsDialog::showDetail()
{
    // The signal reports changes of the load's state in general, so states without content or
    // still loading are passed over. hasContent() also guards the dereference of value() below,
    // and m_shown keeps a later change from adding a second page under the first.
    if (!m_detail->hasContent() || m_detail->isLoading() || m_shown)
        return;
    // Set once and not reset: the header and page stay those of the first detail that arrived.
    m_shown = true;
    updateHeader();
    m_bodyLayout->addWidget(buildDetails(*m_detail->value()));
}

// Builds the whole page from one detail and returns it for showDetail to place in the body's
// layout. The content widget is filled first and handed to the scroll area at the end.
QWidget *PaymentDetailsDialog::buildDetails(const Payments::PaymentDetail &detail)
{
    auto *scroll = new QScrollArea(m_body);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content takes the viewport's width, which lets the word-wrapped account names and
    // narration break into lines; with the horizontal bar off, they could not be scrolled
    // sideways.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 16, 20, 20);
    layout->setSpacing(8);

    layout->addWidget(VoucherDialogParts::sectionCaption(QStringLiteral("PARTY DETAILS"), content));
    auto *name = new QLabel(detail.party.name, content);
    name->setObjectName(QStringLiteral("partyName"));
    // A copy of the label's own font with only the weight changed, so family and size stay as they
    // were.
    QFont bold = name->font();
    bold.setWeight(QFont::Bold);
    name->setFont(bold);
    layout->addLayout(VoucherDialogParts::partyRow(name, detail.party.type, QStringLiteral("partyType"), 32, content));

    layout->addSpacing(6);
    layout->addWidget(VoucherDialogParts::sectionCaption(QStringLiteral("PAYMENT INFORMATION"), content));
    layout->addWidget(infoRow(QStringLiteral("Financial Year"), detail.financialYear, Icons::calendar, Kit::Words::muted,
                              QStringLiteral("financialYearValue"), content));
    layout->addWidget(infoRow(QStringLiteral("Voucher Type"), detail.voucherType, Icons::receipt, Kit::Tone(Hue::purple),
                              QStringLiteral("voucherTypeValue"), content));
    // Text, icon and tone all hang on the same flag and have to be changed together.
    layout->addWidget(infoRow(QStringLiteral("Status"), detail.isPosted ? QStringLiteral("Posted") : QStringLiteral("Draft"),
                              detail.isPosted ? Icons::checkCircle : Icons::note,
                              Kit::Tone(detail.isPosted ? Kit::Role::positive : Kit::Role::warning, Kit::Shade::light),
                              QStringLiteral("statusValue"), content));
    // PaymentDetail has no member for the voucher number or the account, so this row and the next
    // read m_payment and do not change when the detail arrives.
    layout->addWidget(infoRow(QStringLiteral("Voucher No."), m_payment.voucherNumber, Icons::ticket,
                              Kit::Tone(Kit::Role::info, Kit::Shade::light), QStringLiteral("voucherNumberValue"), content));
    layout->addWidget(infoRow(QStringLiteral("Account"), m_payment.paymentAccount, Icons::wallet,
                              Kit::Tone(Kit::Role::warning, Kit::Shade::light), QStringLiteral("accountValue"), content));

    layout->addSpacing(6);
    layout->addWidget(VoucherDialogParts::sectionCaption(QStringLiteral("LEDGER ENTRIES"), content));
    auto *ledger = new QFrame(content);
    ledger->setObjectName(QStringLiteral("ledgerBox"));
    Kit::outline(ledger, Kit::Panel::tile, Kit::Fill::clear);
    auto *grid = new QGridLayout(ledger);
    grid->setContentsMargins(12, 10, 12, 10);
    // Spare width is shared 3 : 2 : 2, giving the account names the largest part.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 2);
    // The last grid row in use, raised before each new line is placed. With two entries the heads
    // take row 0, a divider row 1, the first entry row 2, a divider row 3 and the second entry row
    // 4.
    int row = 0;
    const char *const heads[] = {"ACCOUNT", "DEBIT", "CREDIT"};
    for (int column = 0; column < 3; ++column) {
        auto *head = roleLabel(QString::fromLatin1(heads[column]), TextRole::Muted, ledger);
        QFont font = head->font();
        font.setWeight(QFont::Bold);
        head->setFont(font);
        // The two amount heads are right-aligned like the figures placed under them.
        grid->addWidget(head, row, column, column == 0 ? Qt::AlignLeft : Qt::AlignRight);
    }
    // Spans all three columns. A detail without ledger entries ends here, showing the heads and
    // this line.
    grid->addWidget(dividerLine(ledger), ++row, 0, 1, 3);
    for (size_t i = 0; i < detail.ledgerEntries.size(); ++i) {
        const Payments::LedgerEntry &entry = detail.ledgerEntries[i];
        // The first entry already has the heads' divider above it, so only later ones bring their
        // own.
        if (i > 0)
            grid->addWidget(dividerLine(ledger), ++row, 0, 1, 3);
        ++row;
        auto *account = new QLabel(entry.account, ledger);
        account->setObjectName(QStringLiteral("ledgerAccount"));
        account->setWordWrap(true);
        grid->addWidget(account, row, 0);
        // An entry with debit 500 and credit 0 shows an amount here and "-" in the credit column;
        // a negative value shows "-" as well.
        auto *debit = new QLabel(ledgerAmount(entry.debit), ledger);
        debit->setObjectName(QStringLiteral("ledgerDebit"));
        grid->addWidget(debit, row, 1, Qt::AlignRight);
        auto *credit = new QLabel(ledgerAmount(entry.credit), ledger);
        credit->setObjectName(QStringLiteral("ledgerCredit"));
        grid->addWidget(credit, row, 2, Qt::AlignRight);
    }
    layout->addWidget(ledger);

    // The detail's narration; the row's only when the detail has none (an empty one shows nothing).
    const QString narration = detail.narration ? *detail.narration : m_payment.narration.value_or(QString());
    // With "Rent" on the row, a detail without narration shows "Rent", while a detail whose
    // narration is an empty string leaves the section out.
    if (!narration.isEmpty()) {
        layout->addSpacing(6);
        layout->addWidget(VoucherDialogParts::sectionCaption(QStringLiteral("NARRATION"), content));
        auto *box = new QLabel(narration, content);
        box->setObjectName(QStringLiteral("narrationText"));
        box->setWordWrap(true);
        box->setMargin(12);
        Kit::asCard(box, Kit::Panel::panel);
        layout->addWidget(box);
    }
    // Takes up the height left over, so a short page keeps its sections together at the top.
    layout->addStretch();
    // The scroll area takes ownership of content, which was created without a parent; its layout
    // is already in place by then.
    scroll->setWidget(content);
    return scroll;
}
