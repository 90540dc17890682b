/*
 * Shows the split of a sale's payment over the store's accounts, keeps the widgets in step with a
 * SplitPaymentModel and hands the outcome to PosPayment. An edit goes from its field to the model,
 * which answers with the text of the balancing field and with changed(), which runs refresh. If
 * accounts arrive after opening, the model is replaced and the fields are built again, so
 * connecting to the model and building fields are separate steps. Confirming and cancelling both
 * close the dialog before they write to the payment.
 */
#include "pos/split_payment_dialog.h"
#include "pos/pos_choice_sheet.h"
#include "pos/pos_payment.h"
#include "pos/split_payment_model.h"
#include "ui/theme/app_theme.h"
#include "ui/keyboard/onscreen_keyboard_aware_field.h"
#include "ui/overlays/overlay_host.h"
#include "ui/translated_text.h"
#include "ui/kit/state_panel.h"
#include "ui/kit/tone.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using PosChoiceSheet::label;

SplitPaymentDialog::SplitPaymentDialog(SplitPaymentModel *model, PosPayment *payment, bool useOnscreenKeyboard,
                                       QWidget *parent)
    : QWidget(parent), m_model(model), m_payment(payment)
{
    setObjectName(QStringLiteral("splitPaymentDialog"));
    setMinimumWidth(kMaxWidth - 60);
    setMaximumWidth(kMaxWidth);
    // The model comes from open() without a parent; from here on it is deleted with the dialog.
    m_model->setParent(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);

    layout->addWidget(PosChoiceSheet::translatedLabel(QStringLiteral("Multi-Mode Payment"),
                                                     int(AppTheme::TextStyle::TitleLarge), Kit::Words::text, this,
                                                     QStringLiteral("splitTitle"), true));
    QLabel *total = label(m_model->grandTotalLine(), int(AppTheme::TextStyle::TitleMedium), Kit::Words::text, this,
                          QStringLiteral("splitGrandTotal"));
    QFont bold = total->font();
    bold.setBold(true);
    total->setFont(bold);
    layout->addWidget(total);

    m_noAccounts = label(m_model->noAccountsText(), int(AppTheme::TextStyle::BodyMedium),
                         Kit::Words::muted, this, QStringLiteral("splitNoAccounts"));
    m_noAccounts->setWordWrap(true);
    layout->addWidget(m_noAccounts);
    // Accounts that are loading or failed to load are not "no account": their load's state, with Retry.
    m_accountsState = new StatePanel(this, QStringLiteral("splitAccounts"));
    m_accountsState->setFitted(true);
    // The content stays empty because loaded accounts appear in m_scroll; the panel serves only
    // for the loading and failed states.
    m_accountsState->setContent(new QWidget(m_accountsState));
    if (payment)
        m_accountsState->follow(payment->accountsLoad());
    layout->addWidget(m_accountsState);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_scroll, 1);
    // Must be set before showFields, which passes it to each field it creates.
    m_useOnscreenKeyboard = useOnscreenKeyboard;
    showFields();

    m_error = label(QString(), int(AppTheme::TextStyle::BodySmall), Kit::Tone(Kit::Role::negative, Kit::Shade::deep),
                    this, QStringLiteral("splitError"));
    m_error->setWordWrap(true);
    layout->addWidget(m_error);

    auto *actions = new QHBoxLayout;
    actions->addStretch();
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("splitCancelButton"));
    m_cancel->setProperty("variant", QStringLiteral("text"));
    m_confirm = new QPushButton(QStringLiteral("Confirm"), this);
    m_confirm->setObjectName(QStringLiteral("splitConfirmButton"));
    for (QPushButton *button : {m_cancel, m_confirm}) {
        button->setAccessibleName(button->text());
        button->setCursor(Qt::PointingHandCursor);
        actions->addWidget(button);
    }
    layout->addLayout(actions);

    followModel();
    if (payment) {
        // The accounts are taken first, so that refresh already reads the new model. Refresh also
        // runs when the load merely starts or fails, to switch between the notice and the panel.
        connect(payment->accountsLoad(), &LoadState::changed, this, [this] {
            takeLoadedAccounts();
            refresh();
        });
    }
    connect(m_confirm, &QPushButton::clicked, this, &SplitPaymentDialog::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &SplitPaymentDialog::cancel);
    // Comes last because refresh touches the error label and the Confirm button. The model's first
    // changed() was emitted in its own constructor, before anything was connected, so the starting
    // state has to be fetched here.
    refresh();
}

// Called once for each model; the connections to a replaced model end when it is deleted.
void SplitPaymentDialog::followModel()
{
    connect(m_model, &SplitPaymentModel::amountTextChanged, this, [this](int index, const QString &text) {
        // Equal text is left alone, since setting it again would move the cursor. setText does not
        // emit textEdited, the signal the fields listen to, so a rewritten balance does not return
        // to the model as an edit.
        if (index >= 0 && index < m_fields.size() && m_fields[index]->text() != text)
            m_fields[index]->setText(text);
    });
    connect(m_model, &SplitPaymentModel::changed, this, &SplitPaymentDialog::refresh);
}

// Builds one row per account of the current model. The position in m_fields is the model's account
// index, which both signal directions rely on. The old pointers are dropped first, because
// setWidget deletes the widgets behind them.
void SplitPaymentDialog::showFields()
{
    m_fields.clear();
    auto *list = new QWidget(m_scroll);
    auto *fields = new QVBoxLayout(list);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(8);
    for (int i = 0; i < m_model->accountCount(); ++i) {
        fields->addWidget(label(m_model->fieldLabel(i), int(AppTheme::TextStyle::LabelMedium), Kit::Words::body, list));
        auto *row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(label(QStringLiteral("₹ "), int(AppTheme::TextStyle::BodyLarge), Kit::Words::text, list));
        auto *field = new OnscreenKeyboardAwareField(m_useOnscreenKeyboard, list);
        field->setObjectName(QStringLiteral("splitAmount_%1").arg(i));
        field->setAccessibleName(m_model->fieldLabel(i));
        field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        field->setText(m_model->amountText(i));
        // The model is the connection's context, so the connection ends with the model whose index
        // i it carries.
        connect(field, &QLineEdit::textEdited, m_model, [this, i](const QString &text) { m_model->setAmountText(i, text); });
        row->addWidget(field, 1);
        fields->addLayout(row);
        m_fields.append(field);
    }
    fields->addStretch();
    m_scroll->setWidget(list);   // deletes the list shown before
    m_scroll->setVisible(m_model->accountCount() > 0);
}

void SplitPaymentDialog::takeLoadedAccounts()
{
    // The accounts came (after a Retry) while the dialog had none: their fields, the total on the
    // balancing one.
    if (!m_payment || m_model->accountCount() > 0 || m_payment->storeBankAccounts().empty())
        return;
    // The old model is kept until its grand total has been read and m_model points to the new one.
    // Deleting it directly works because this runs from the load's signal, not from one of the old
    // model's own. Once a model has accounts it is never replaced here, so a later reload does not
    // discard typed amounts.
    SplitPaymentModel *old = m_model;
    m_model = new SplitPaymentModel(old->grandTotal(), m_payment->storeBankAccounts(), this);
    delete old;
    followModel();
    showFields();
}

void SplitPaymentDialog::refresh()
{
    const LoadState *load = m_payment ? m_payment->accountsLoad() : nullptr;
    // With no accounts, a load that is running or has failed shows the panel, and otherwise the
    // notice appears. With accounts both stay hidden, even during a reload. Without a payment
    // there is no load to ask, so the notice is used.
    const bool unknown = m_model->accountCount() == 0 && load && (load->isLoading() || load->hasFailed());
    m_noAccounts->setVisible(m_model->accountCount() == 0 && !unknown);
    m_accountsState->setVisible(unknown);
    m_error->setText(m_model->errorLine());
    // Without accounts there are no amounts to add up: no "Current: ₹0.00" next to the reason.
    m_error->setVisible(m_model->accountCount() > 0 && !m_model->errorLine().isEmpty());
    m_confirm->setEnabled(m_model->canConfirm());
}

void SplitPaymentDialog::confirm()
{
    if (!m_model->canConfirm())
        return;
    // The lines and the payment pointer are copied to locals before closing, so nothing after the
    // close depends on the dialog still existing. The QPointer also covers a payment that goes
    // away meanwhile.
    const QList<QPair<QString, double>> lines = m_model->recordedLines();
    QPointer<PosPayment> payment = m_payment;
    OverlayHost::close(this);
    if (payment)
        payment->setSplitAmounts(lines);
}

void SplitPaymentDialog::cancel()
{
    // Same order as in confirm: the pointer is copied, the dialog closed, and only then the mode
    // changed.
    QPointer<PosPayment> payment = m_payment;
    OverlayHost::close(this);
    if (payment)
        payment->setPaymentMode(PosPayment::kUnpaid);
}

QCoro::Task<> SplitPaymentDialog::open(QPointer<OverlayHost> host, PosPayment *payment, double grandTotal,
                                       bool useOnscreenKeyboard)
{
    // Without a host or a payment nothing is shown and the task completes at once, with the
    // payment mode untouched.
    if (!host || !payment)
        co_return;
    // The accounts may still be empty here; the dialog then waits for the load and fills itself
    // through takeLoadedAccounts.
    auto *model = new SplitPaymentModel(grandTotal, payment->storeBankAccounts());
    DialogOptions options;
    options.barrierDismissible = false;
    options.objectName = QStringLiteral("splitPaymentDialog");
    co_await host->showDialog(new SplitPaymentDialog(model, payment, useOnscreenKeyboard), options);
}
