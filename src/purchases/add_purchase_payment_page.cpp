/*
 * Shows and edits how the purchase is paid, with all values kept in the wizard's state. The
 * constructor builds every widget once; refresh() then fills them and hides the boxes that the
 * chosen status does not need. Edits go from the widgets to the state, and refresh() writes back
 * only text that differs, so the two directions do not chase each other. The due date takes a
 * detour through a picker that runs as a coroutine.
 */
#include "purchases/add_purchase_payment_page.h"
#include "ui/kit/control_look.h"
#include "core/format.h"
#include "core/spawn.h"
#include "purchases/purchase_wizard_state.h"
#include "ui/kit/card.h"
#include "ui/kit/form_fields.h"
#include "ui/kit/panel.h"
#include "ui/overlays/date_picker_overlay.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/tone.h"
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using State = PurchaseWizardState;
} // namespace

// The widgets start without values: the total, the tiles' icons, the due date and the accounts
// come with the first refresh(), which the screen calls when it shows this step.
AddPurchasePaymentPage::AddPurchasePaymentPage(PurchaseWizardState *state, QWidget *parent)
    : StepPage(state, QStringLiteral("paymentStep"), parent)
{
    QWidget *page = this;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 16, 0, 24);
    layout->setSpacing(16);

    auto *payable = new QFrame(page);
    payable->setObjectName(QStringLiteral("totalPayableCard"));
    Kit::ground(payable, Kit::Panel::panel, Kit::Role::accent, Kit::Shade::ink);
    auto *payableRow = new QHBoxLayout(payable);
    payableRow->setContentsMargins(20, 16, 20, 16);
    auto *payableTexts = new QVBoxLayout;
    payableTexts->addWidget(AddPurchase::strongLabel(QStringLiteral("Total Payable"), AppTheme::TextStyle::TitleMedium, payable));
    payableTexts->addWidget(new QLabel(QStringLiteral("Net Amount"), payable));
    payableRow->addLayout(payableTexts, 1);
    m_paymentTotal = AddPurchase::strongLabel(QString(), AppTheme::TextStyle::HeadlineSmall, payable);
    m_paymentTotal->setObjectName(QStringLiteral("paymentTotal"));
    payableRow->addWidget(m_paymentTotal);
    // Colours the labels found at this moment, so it has to stay below the last one added to the
    // card, the total.
    for (QLabel *label : payable->findChildren<QLabel *>())
        Kit::words(label, Kit::Words::onColour);
    layout->addWidget(payable);

    auto *statusCard = new Kit::SectionCard(QStringLiteral("Payment Status"), QStringLiteral("paymentStatusCard"), page);
    layout->addWidget(statusCard);
    QVBoxLayout *status = statusCard->body();
    auto *tiles = new QHBoxLayout;
    // One row for each tile: the status given to the state, the text, the icon and the object
    // name. Status and icon are also stored on the button as properties, so refresh() can restyle
    // the tiles without this table, which ends with the constructor.
    const struct
    {
        QString status;
        QString label;
        QStringView icon;
        const char *name;
    } kinds[] = {{State::kPaid, QStringLiteral("Paid"), Icons::checkCircle, "statusPaid"},
                 {State::kPartial, QStringLiteral("Partial"), Icons::timeline, "statusPartial"},
                 {State::kCredit, QStringLiteral("Credit"), Icons::timer, "statusCredit"}};
    for (const auto &kind : kinds) {
        auto *tile = new QPushButton(kind.label, statusCard);
        tile->setObjectName(QString::fromLatin1(kind.name));
        tile->setCheckable(true);
        tile->setMinimumHeight(64);
        tile->setProperty("statusIcon", QVariant::fromValue(kind.icon.toString()));
        tile->setProperty("status", kind.status);
        // The handler needs its own copy, because `kind` refers into the local table and the
        // button outlives it.
        const QString value = kind.status;
        connect(tile, &QPushButton::clicked, this, [this, value] { m_state->setPaymentStatus(value); });
        m_statusTiles.append(tile);
        tiles->addWidget(tile);
    }
    status->addLayout(tiles);

    m_amountBox = new QWidget(statusCard);
    auto *amountLayout = new QVBoxLayout(m_amountBox);
    amountLayout->setContentsMargins(0, 0, 0, 0);
    const Kit::LineField amount = Kit::lineField(QStringLiteral("Amount Paid (\u20B9)"), Icons::wallet,
                                                 QStringLiteral("Enter amount..."), QString(),
                                                 QStringLiteral("amountPaidField"), m_amountBox);
    m_amountPaid = amount.edit;
    m_amountPaid->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // refresh() sets this field too, and that also fires textChanged. Text equal to the state's is
    // dropped here, so only real typing reaches the state.
    connect(m_amountPaid, &QLineEdit::textChanged, m_state, [this](const QString &text) {
        if (text != m_state->amountPaidText())
            m_state->setAmountPaidText(text);
    });
    amountLayout->addWidget(amount.box);
    status->addWidget(m_amountBox);

    m_dueBox = new QWidget(statusCard);
    auto *dueLayout = new QVBoxLayout(m_dueBox);
    dueLayout->setContentsMargins(0, 0, 0, 0);
    m_dueDate = Kit::pickField(QStringLiteral("Payment Due Date"), Icons::calendar, QStringLiteral("dueDateField"),
                               m_dueBox);
    // Picking a date waits for the user, so the task is spawned and the click handler returns at
    // once.
    connect(m_dueDate.button, &QPushButton::clicked, this, [this] { spawn(pickDueDate()); });
    dueLayout->addWidget(m_dueDate.box);
    auto *dueNote = new QFrame(m_dueBox);
    dueNote->setObjectName(QStringLiteral("remainingDueNote"));
    Kit::outline(dueNote, Kit::Panel::tile, Kit::Role::warning);
    auto *noteRow = new QHBoxLayout(dueNote);
    noteRow->setContentsMargins(12, 8, 12, 8);
    noteRow->addWidget(iconLabel(Icons::info, 18, Kit::Tone(Kit::Role::warning, Kit::Shade::light).color(), dueNote));
    m_remainingDue = new QLabel(dueNote);
    m_remainingDue->setObjectName(QStringLiteral("remainingDue"));
    noteRow->addWidget(m_remainingDue, 1);
    dueLayout->addWidget(dueNote);
    status->addWidget(m_dueBox);

    auto *detailsCard = new Kit::SectionCard(QStringLiteral("Payment Details"), QStringLiteral("paymentDetailsCard"), page);
    layout->addWidget(detailsCard);
    QVBoxLayout *details = detailsCard->body();
    m_paymentMethod = new QComboBox;
    m_paymentMethod->setObjectName(QStringLiteral("paymentMethodChoice"));
    m_paymentMethod->setPlaceholderText(QStringLiteral("Select"));
    // activated comes only from the user's choice, not from refresh() refilling the list. Each
    // entry carries the account's id as its data, so the state gets the id and not the position,
    // which may change with the list.
    connect(m_paymentMethod, &QComboBox::activated, this,
            [this](int i) { m_state->setBankAccountId(m_paymentMethod->itemData(i).toString()); });
    details->addWidget(Kit::labelledDropdown(QStringLiteral("Payment Method"), m_paymentMethod, detailsCard, Icons::bank));
    const Kit::LineField transaction =
        Kit::lineField(QStringLiteral("Transaction ID (Optional)"), Icons::receipt,
                       QStringLiteral("Enter transaction ID..."), QString(), QStringLiteral("transactionIdField"),
                       detailsCard);
    m_transactionId = transaction.edit;
    connect(m_transactionId, &QLineEdit::textChanged, m_state, &State::setTransactionId);
    details->addWidget(transaction.box);
    layout->addStretch();
}

// The "Paid" tile, as the first one added, takes the keyboard.
QWidget *AddPurchasePaymentPage::firstField() const
{
    return m_statusTiles.value(0);
}

// Rewrites the page from the state and may run after each keystroke, so it must not disturb the
// field being typed in.
void AddPurchasePaymentPage::refresh()
{
    const double total = m_state->total();
    m_paymentTotal->setText(Format::rupees(total));
    const QString status = m_state->paymentStatus();
    for (QPushButton *tile : m_statusTiles) {
        const QString tileStatus = tile->property("status").toString();
        // Colours follow the tile's own status, not the chosen one: paid is positive, partial a
        // warning, and what remains, credit, negative. Only the chosen tile shows its icon in that
        // colour; the others use the hint tone.
        const Kit::Role role = tileStatus == State::kPaid      ? Kit::Role::positive
                                : tileStatus == State::kPartial ? Kit::Role::warning
                                                                : Kit::Role::negative;
        const bool chosen = tileStatus == status;
        tile->setChecked(chosen);
        const Kit::Tone shown = chosen ? Kit::Tone(role) : Kit::Words::hint;
        tile->setIcon(QIcon(svgIconPixmap(tile->property("statusIcon").toString(), 20, shown.color(), devicePixelRatioF())));
        Kit::asChip(tile, role, chosen);
    }
    // Paid shows the amount without the due box, partial shows both, and credit shows only the due
    // box.
    m_amountBox->setVisible(status != State::kCredit);
    // Setting the text moves the cursor to the end, so equal text is left alone; otherwise typing
    // in the middle of the amount would jump.
    if (m_amountPaid->text() != m_state->amountPaidText())
        m_amountPaid->setText(m_state->amountPaidText());
    m_dueBox->setVisible(status != State::kPaid);
    const std::optional<QDate> due = m_state->dueDate();
    Kit::showPicked(m_dueDate.button, due ? Format::date(*due) : QString(), QStringLiteral("Select Date"));
    // With a total of 1000 and 400 paid this reads as 600 due. It is worked out on every refresh,
    // so it follows both the items and the typed amount.
    m_remainingDue->setText(QStringLiteral("Remaining Due: ") + Format::rupees(total - m_state->amountPaid()));

    // The list is emptied and filled again on each refresh, so the selection is lost and must be
    // set anew below. The blocker lasts to the end of the method and therefore covers that step as
    // well.
    const QSignalBlocker block(m_paymentMethod);
    m_paymentMethod->clear();
    for (const Json &account : m_state->bankAccounts())
        m_paymentMethod->addItem(State::accountLabel(account), jsonText(account.value("id", Json())));
    // With no account chosen, or an id that is not in the list, the index becomes -1 and the
    // placeholder "Select" shows.
    const std::optional<QString> chosen = m_state->selectedBankAccountId();
    m_paymentMethod->setCurrentIndex(chosen ? m_paymentMethod->findData(*chosen) : -1);
    if (m_transactionId->text() != m_state->transactionId())
        m_transactionId->setText(m_state->transactionId());
}

// The page may be gone by the time the picker closes, so the guarded pointer is tested before any
// member is used. Closing the picker without a date keeps the due date as it was. Today is read
// once, so both dates derived from it agree even around midnight.
QCoro::Task<> AddPurchasePaymentPage::pickDueDate()
{
    QPointer<AddPurchasePaymentPage> self(this);
    const QDate today = QDate::currentDate();
    const std::optional<QDate> date = co_await pickDate(this, today.addDays(30), today, QDate(2100, 1, 1));
    if (self && date)
        m_state->setDueDate(*date);
}
