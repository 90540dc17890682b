/*
 * Builds the pages of a year-end carry-forward dialog and keeps them in step with a flow object
 * that holds the choices, the phase and the outcome. User actions on the select page, and the
 * confirm page's back button, go to the flow by signal. Its changed signal runs sync, which reads
 * the whole state again and redraws from it, so the widgets keep no state of their own. The write
 * leaves through takeSend, and its result comes back through showEnd into the flow. All pages must
 * exist before the first sync, because it writes to widgets of both the select and the confirm
 * page.
 */
#include "books/carry_forward_dialog.h"
#include "books/book_widgets.h"
#include "books/year_end_dialog_parts.h"
#include "books/carry_forward_flow.h"
#include "books/year_list_loader.h"
#include "books/year_field.h"
#include "core/write_once.h"
#include "ui/kit/widgets.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/tone.h"
#include "ui/kit/box_look.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// sync passes the phase to showStep as a plain number, so the enum values must match the order in
// which the constructor adds the pages: Select is 0 and is added first, Confirm is 1 and is added
// second. Putting a phase in front of them would show the wrong page; this stops the build
// instead.
static_assert(int(CarryForwardFlow::Phase::Select) == 0 && int(CarryForwardFlow::Phase::Confirm) == 1,
              "the flow's first phases are the frame's steps");

// The flow is created in the initializer list because the body needs its year list and signals
// straight away. It is a child of the dialog and is destroyed with it. The store id is moved into
// it, so the dialog keeps no copy.
CarryForwardDialog::CarryForwardDialog(QString storeId, QWidget *parent)
    : YearEndDialog(QStringLiteral("carry"), QStringLiteral("Year-End Carry Forward"), QStringLiteral("carry-forward"), 460,
                    parent),
      m_flow(new CarryForwardFlow(std::move(storeId), this))
{
    setObjectName(QStringLiteral("carryForwardDialog"));

    QVBoxLayout *selectColumn = addStep(8);
    QWidget *select = selectColumn->parentWidget();
    selectColumn->addWidget(
        YearEndParts::wrapped(QStringLiteral("Choose the source and destination Financial Years for the balance migration."), select));
    selectColumn->addWidget(roleLabel(QStringLiteral("From Financial Year (Source)"), TextRole::FieldLabel, select));
    m_source = new YearField(m_flow->years(), QStringLiteral("Select Source FY"), false, Hue::violet, {}, select);
    m_source->setObjectName(QStringLiteral("sourceYear"));
    connect(m_source, &YearField::chosen, m_flow, &CarryForwardFlow::chooseSource);
    selectColumn->addWidget(m_source);
    auto *arrow = iconLabel(Icons::arrowDownward, 18, Hue::of(Hue::violet), select, false);
    arrow->setFixedSize(32, 32);
    arrow->setAlignment(Qt::AlignCenter);
    Kit::asMark(arrow, Hue::violet);
    selectColumn->addWidget(arrow, 0, Qt::AlignHCenter);
    selectColumn->addWidget(roleLabel(QStringLiteral("To Financial Year (Target)"), TextRole::FieldLabel, select));
    m_target = new YearField(m_flow->years(), QStringLiteral("Select Target FY"), false, Hue::violet, {}, select);
    // One year list behind both fields: its failure is said once, by the source field.
    m_target->setSaysFailure(false);
    m_target->setObjectName(QStringLiteral("targetYear"));
    connect(m_target, &YearField::chosen, m_flow, &CarryForwardFlow::chooseTarget);
    selectColumn->addWidget(m_target);
    // The refusal and the warning start empty; sync fills them and hides whichever has no text, so
    // neither leaves a gap on the page.
    m_refusal = YearEndParts::wrapped(QString(), select, TextRole::Error);
    m_refusal->setObjectName(QStringLiteral("carryRefusal"));
    selectColumn->addWidget(m_refusal);
    m_warning = YearEndParts::wrapped(QString(), select);
    m_warning->setObjectName(QStringLiteral("carryWarning"));
    Kit::words(m_warning, AppTheme::Role::warning);
    selectColumn->addWidget(m_warning);
    selectColumn->addWidget(earlierNote(m_flow->earlierUnknown(), select));
    auto *notice = YearEndParts::wrapped(QStringLiteral("This is a massive read-write operation spanning Accounts and Inventory. Do not "
                                                        "close this window while operating."),
                                         select);
    notice->setObjectName(QStringLiteral("carryNotice"));
    Kit::asNote(notice, AppTheme::Role::warning);
    selectColumn->addWidget(notice);
    auto *cancel = cancelButton(select);
    m_initiate = YearEndParts::actionButton(QStringLiteral("INITIATE TRANSFER"), QStringLiteral("carryInitiate"), AppTheme::Role::info, select);
    connect(m_initiate, &QPushButton::clicked, m_flow, &CarryForwardFlow::initiate);
    selectColumn->addLayout(YearEndParts::buttonRow(cancel, m_initiate));
    setChooseAction(m_initiate);

    // Plain text makes the confirm wording appear literally, even if it contains characters that
    // look like markup. This must stay the second page added, since Confirm is shown as step 1.
    m_confirm = addConfirmPage(Qt::PlainText, QStringLiteral("CONFIRM TRANSFER"), QStringLiteral("carryConfirm"));
    connect(m_confirm.back, &QPushButton::clicked, m_flow, &CarryForwardFlow::cancelConfirm);

    addSpinnerPage(Hue::violet, {QStringLiteral("Transferring balances\u2026"), QStringLiteral("Do not close this window.")});
    buildResultPage();

    // The order matters from here: connect first, then draw the starting state, then load the
    // years, so that a change reported during the load already reaches a finished dialog.
    connect(m_flow, &CarryForwardFlow::changed, this, &CarryForwardDialog::sync);
    setFocusProxy(m_source);
    sync();
    m_flow->years()->load();
}

// The outcome: the counts and the voucher's line on success, the refusal on failure.
void CarryForwardDialog::buildResultPage()
{
    QVBoxLayout *panel = addResultPage();
    QWidget *box = panel->parentWidget();
    m_success = new QWidget(box);
    auto *ok = new QVBoxLayout(m_success);
    ok->setContentsMargins(0, 0, 0, 0);
    ok->setSpacing(6);
    QLabel *okBadge = YearEndParts::outcomeBadge(m_success);
    // Set once and left alone, because this panel is visible only after a success.
    YearEndParts::setOutcomeBadge(okBadge, YearEndParts::Outcome::Success);
    ok->addWidget(okBadge, 0, Qt::AlignHCenter);
    auto *okHead = new QLabel(QStringLiteral("Carry Forward Complete!"), m_success);
    okHead->setObjectName(QStringLiteral("carryHeadline"));
    okHead->setAlignment(Qt::AlignCenter);
    okHead->setFont(BookWidgets::resized(okHead->font(), 3, true));
    Kit::words(okHead, AppTheme::Role::positive);
    ok->addWidget(okHead);
    // Adds one centred row, a caption with a bold value, and returns the value label so that sync
    // can fill it later. The value is plain text because the profit line arrives as a ready-made
    // string.
    const auto stat = [&](const QString &label, const QString &name) {
        auto *row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(new QLabel(label, m_success));
        auto *value = new QLabel(m_success);
        value->setObjectName(name);
        value->setTextFormat(Qt::PlainText);
        value->setFont(BookWidgets::resized(value->font(), 0, true));
        Kit::words(value, Kit::Tone(AppTheme::Role::positive, Kit::Shade::dark));
        row->addWidget(value);
        row->addStretch();
        ok->addLayout(row);
        return value;
    };
    m_accounts = stat(QStringLiteral("Accounts migrated:"), QStringLiteral("carryAccounts"));
    m_items = stat(QStringLiteral("Inventory Items migrated:"), QStringLiteral("carryItems"));
    m_profit = stat(QStringLiteral("Net Profit rolled:"), QStringLiteral("carryProfit"));
    m_voucherDone = new QLabel(QStringLiteral("\u2713 OB Voucher auto-generated successfully."), m_success);
    m_voucherDone->setObjectName(QStringLiteral("carryVoucherDone"));
    Kit::asNote(m_voucherDone, AppTheme::Role::positive);
    ok->addWidget(m_voucherDone);
    // This sits in the success panel on purpose: balances can be carried while the voucher is not
    // made. The page then shows the counts together with this error, and the voucher's success
    // line stays hidden.
    m_voucherError = YearEndParts::wrapped(QString(), m_success);
    m_voucherError->setObjectName(QStringLiteral("carryVoucherError"));
    Kit::asNote(m_voucherError, AppTheme::Role::negative);
    ok->addWidget(m_voucherError);
    panel->addWidget(m_success);
    m_failure = new QWidget(box);
    auto *bad = new QVBoxLayout(m_failure);
    bad->setContentsMargins(0, 0, 0, 0);
    addOutcomeHead(bad, m_failure, QStringLiteral("carryFailureHeadline"));
    m_error = YearEndParts::plainWrapped(m_failure);
    m_error->setObjectName(QStringLiteral("carryError"));
    m_error->setAlignment(Qt::AlignCenter);
    bad->addWidget(m_error);
    panel->addWidget(m_failure);
}

// The balances went, or would have gone, into the target year.
QString CarryForwardDialog::checkYearId() const { return m_flow->targetId(); }
QString CarryForwardDialog::checkYearLabel() const { return m_flow->targetLabel(); }

// The flow moves on to the wait and hands the write over.
FormDialog::Saving CarryForwardDialog::takeSend() { return m_flow->transfer(); }

// Nothing is drawn here; the flow takes in the result, and sync fills the outcome page from what
// the flow then holds.
void CarryForwardDialog::showEnd(const WriteResult<std::optional<QString>> &result) { m_flow->settle(result); }

// Safe to repeat, since every call sets texts and visibility afresh from the flow. A phase other
// than Select, Confirm or Result updates the shared texts but switches no page here.
void CarryForwardDialog::sync()
{
    const auto phase = m_flow->phase();
    m_initiate->setEnabled(m_flow->canTransfer());
    m_refusal->setText(m_flow->refusal());
    m_refusal->setVisible(!m_flow->refusal().isEmpty());
    m_warning->setText(m_flow->warning());
    m_warning->setVisible(!m_flow->warning().isEmpty());
    m_confirm.text->setText(m_flow->confirmText());
    m_confirm.note->setText(m_flow->targetNote());
    m_confirm.note->setVisible(!m_confirm.note->text().isEmpty());
    if (phase == CarryForwardFlow::Phase::Result) {
        // A write whose result is unknown is told apart from a plain failure by the second
        // argument of showOutcome. Exactly one of the two panels is visible afterwards.
        const bool ok = m_flow->succeeded();
        showOutcome(ok, m_flow->resultUnknown(), m_flow->headline());
        m_success->setVisible(ok);
        m_failure->setVisible(!ok);
        // The counts are written as bare digits without group separators, so 1250 reads "1250". On
        // a failure they are still set, but on the hidden panel.
        m_accounts->setText(QString::number(m_flow->accountsCarried()));
        m_items->setText(QString::number(m_flow->itemsCarried()));
        m_profit->setText(m_flow->netProfitLine());
        m_voucherDone->setVisible(m_flow->voucherGenerated());
        m_voucherError->setText(m_flow->voucherError());
        m_voucherError->setVisible(!m_flow->voucherError().isEmpty());
        m_error->setText(m_flow->errorMessage());
    }
    // Measured with the texts it has now.
    if (phase == CarryForwardFlow::Phase::Select || phase == CarryForwardFlow::Phase::Confirm)
        showStep(int(phase));
}
