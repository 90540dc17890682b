/*
 * Builds the list of payment choices and turns a tap into a payment mode. A tapped row closes the
 * overlay with its id as the result, and open(), which waits for that result, applies it to
 * PosPayment. The rows are rebuilt from the accounts when changed() brings a different list, while
 * a panel below them follows the accounts' load.
 */
#include "pos/pos_payment_mode_sheet.h"
#include "ui/theme/icons.h"
#include "core/json.h"
#include "pos/pos_choice_sheet.h"
#include "pos/pos_payment.h"
#include "ui/theme/app_theme.h"
#include "ui/overlays/overlay_host.h"
#include "ui/kit/state_panel.h"
#include <QVBoxLayout>

namespace {
constexpr QStringView kMoneyOff =
    u"M12.5 6.9c1.78 0 2.44.85 2.5 2.1h2.21c-.07-1.72-1.12-3.3-3.21-3.81V3h-3v2.16c-.53.12-1.03.3-1.48.54l1.47 1.47c.41-.17"
    u".91-.27 1.51-.27zM5.33 4.06L4.06 5.33 7.5 8.77c0 2.08 1.56 3.21 3.91 3.91l3.51 3.51c-.34.48-1.05.91-2.42.91-2.06 0-"
    u"2.87-.92-2.98-2.1h-2.2c.12 2.19 1.76 3.42 3.68 3.83V21h3v-2.15c.96-.18 1.82-.55 2.45-1.12l2.22 2.22 1.27-1.27L5.33 4.06z";
constexpr QStringView kBank =
    u"M4 10v7h3v-7H4zm6 0v7h3v-7h-3zM2 22h19v-3H2v3zm14-12v7h3v-7h-3zm-4.5-9L2 6v2h19V6l-9.5-5z";
} // namespace

PosPaymentModeSheet::PosPaymentModeSheet(PosPayment *payment, QWidget *parent) : QWidget(parent), m_payment(payment)
{
    setObjectName(QStringLiteral("paymentModeSheet"));
    QVBoxLayout *layout =
        PosChoiceSheet::sheetLayout(this, QStringLiteral("Select Payment Mode"), QStringLiteral("paymentModeTitle"));
    m_scroll = PosChoiceSheet::addScrollingList(layout, this);
    // Under the choices, the accounts' load: loading, or its failure with Retry.
    auto *accounts = new StatePanel(this, QStringLiteral("bankAccounts"));
    accounts->setFitted(true);
    // The panel's content is an empty widget because the loaded accounts appear as rows in the
    // list above it.
    accounts->setContent(new QWidget(accounts));
    accounts->follow(payment->accountsLoad());
    layout->addWidget(accounts);
    showRows();
    connect(payment, &PosPayment::changed, this, &PosPaymentModeSheet::showRows);
}

void PosPaymentModeSheet::showRows()
{
    // changed() also fires for a new mode or split, and equal accounts then leave the rows as they
    // are, check mark included. The isEmpty() test lets the first build through whatever m_shown
    // starts as.
    if (!m_payment || (!m_rows.isEmpty() && m_shown == m_payment->storeBankAccounts()))
        return;
    m_shown = m_payment->storeBankAccounts();
    qDeleteAll(m_rows);
    m_rows.clear();
    // Deleting the rows does not remove the stretch added at the end of the last build, so what is
    // left in the layout is taken out here until takeAt() returns null.
    while (QLayoutItem *item = m_scroll.rows->takeAt(0))
        delete item;

    struct Choice { QString id; QString label; QStringView icon; };
    QList<Choice> choices{{PosPayment::kUnpaid, QStringLiteral("Unpaid"), kMoneyOff},
                          {PosPayment::kMultiMode, QStringLiteral("Split Payment"), Icons::callSplit}};
    for (const Json &account : m_shown)
        choices.append({jsonString(account, "id"), PosPayment::accountName(account), kBank});
    for (int i = 0; i < choices.size(); ++i) {
        const Choice choice = choices[i];
        auto *row = new PosChoiceSheet::ChoiceRow(choice.label, QString(), m_scroll.list);
        row->setObjectName(QStringLiteral("paymentChoice_%1").arg(i));
        row->setIcon(choice.icon);
        row->setChosen(choice.id == m_payment->paymentMode());
        // The id is copied into the handler because choice ends with this pass of the loop. The
        // mode itself is set in open().
        connect(row, &QPushButton::clicked, this, [this, id = choice.id] { OverlayHost::close(this, id); });
        m_scroll.rows->addWidget(row);
        m_rows.append(row);
    }
    m_scroll.rows->addStretch();
}

QCoro::Task<> PosPaymentModeSheet::open(QPointer<OverlayHost> host, PosPayment *payment)
{
    if (!host || !payment)
        co_return;
    QPointer<PosPayment> guard(payment);
    BottomSheetOptions options;
    options.objectName = QStringLiteral("paymentModeSheet");
    const std::optional<QString> chosen =
        co_await host->showBottomSheetFor<QString>(new PosPaymentModeSheet(payment), options);
    // A sheet closed without a choice leaves the mode as it was, and the payment may have been
    // destroyed while the sheet was open.
    if (!chosen || !guard)
        co_return;
    if (*chosen == PosPayment::kMultiMode)
        co_await guard->showMultiModeDialog();
    else
        guard->setPaymentMode(*chosen);
}
