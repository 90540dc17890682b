#include "books/carry_forward_dialog.h"
#include "books/book_widgets.h"
#include "books/year_end_dialog_parts.h"
#include "books/carry_forward_flow.h"
#include "books/year_list_loader.h"
#include "books/year_field.h"
#include "core/financial_year.h"
#include "core/spawn.h"
#include "ui/kit/fitted_stack.h"
#include "ui/kit/widgets.h"
#include "ui/kit/write_button.h"
#include "ui/overlays/overlay_host.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/look.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CarryForwardDialog::CarryForwardDialog(QString storeId, QWidget *parent)
    : QWidget(parent), m_flow(new CarryForwardFlow(std::move(storeId), this))
{
    setObjectName(QStringLiteral("carryForwardDialog"));
    YearEndParts::dialogCard(this, 460);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(22, 20, 22, 16);
    column->setSpacing(12);
    column->addWidget(YearEndParts::dialogTitle(QStringLiteral("Year-End Carry Forward"), this));
    m_pages = new FittedStack(this);

    auto *select = new QWidget(m_pages);
    auto *selectColumn = new QVBoxLayout(select);
    selectColumn->setContentsMargins(0, 0, 0, 0);
    selectColumn->setSpacing(8);
    selectColumn->addWidget(
        YearEndParts::wrapped(QStringLiteral("Choose the source and destination Financial Years for the balance migration."), select));
    selectColumn->addWidget(roleLabel(QStringLiteral("From Financial Year (Source)"), TextRole::FieldLabel, select));
    m_source = new YearField(m_flow->years(), QStringLiteral("Select Source FY"), false, Hue::of(Hue::violet), {}, select);
    m_source->setObjectName(QStringLiteral("sourceYear"));
    connect(m_source, &YearField::chosen, m_flow, &CarryForwardFlow::chooseSource);
    selectColumn->addWidget(m_source);
    auto *arrow = iconLabel(Icons::arrowDownward, 18, Hue::of(Hue::violet), select, false);
    arrow->setFixedSize(32, 32);
    arrow->setAlignment(Qt::AlignCenter);
    Look::box(arrow, {.fill = AppTheme::withAlpha(Hue::of(Hue::violet), 20), .radius = 16});
    selectColumn->addWidget(arrow, 0, Qt::AlignHCenter);
    selectColumn->addWidget(roleLabel(QStringLiteral("To Financial Year (Target)"), TextRole::FieldLabel, select));
    m_target = new YearField(m_flow->years(), QStringLiteral("Select Target FY"), false, Hue::of(Hue::violet), {}, select);
    // One year list behind both fields: its failure is said once, by the source field.
    m_target->setSaysFailure(false);
    m_target->setObjectName(QStringLiteral("targetYear"));
    connect(m_target, &YearField::chosen, m_flow, &CarryForwardFlow::chooseTarget);
    selectColumn->addWidget(m_target);
    m_refusal = YearEndParts::wrapped(QString(), select, TextRole::Error);
    m_refusal->setObjectName(QStringLiteral("carryRefusal"));
    selectColumn->addWidget(m_refusal);
    m_warning = YearEndParts::wrapped(QString(), select);
    m_warning->setObjectName(QStringLiteral("carryWarning"));
    setLabelColor(m_warning, Tones::warning().ink);
    selectColumn->addWidget(m_warning);
    // A carry-forward of this store whose result is unknown is said before another is offered.
    m_earlier = YearEndParts::wrapped(m_flow->earlierUnknown().join(QLatin1Char('\n')), select);
    m_earlier->setObjectName(QStringLiteral("carryUnknownNote"));
    Look::box(m_earlier, {.fill = Tones::warning().fill, .radius = 8, .border = AppTheme::withAlpha(Tones::warning().ink, 80),
                          .padding = QStringLiteral("8px 10px"), .words = {Tones::warning().dark}});
    m_earlier->setVisible(!m_earlier->text().isEmpty());
    selectColumn->addWidget(m_earlier);
    auto *notice = YearEndParts::wrapped(QStringLiteral("This is a massive read-write operation spanning Accounts and Inventory. Do not "
                                          "close this window while operating."),
                           select);
    notice->setObjectName(QStringLiteral("carryNotice"));
    Look::box(notice, {.fill = Tones::warning().fill, .radius = 8, .border = AppTheme::withAlpha(Tones::warning().ink, 80),
                       .padding = QStringLiteral("8px 10px"), .words = {Tones::warning().dark}});
    selectColumn->addWidget(notice);
    auto *cancel = YearEndParts::textButton(QStringLiteral("CANCEL"), QStringLiteral("carryCancel"), select);
    connect(cancel, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
    m_initiate = YearEndParts::actionButton(QStringLiteral("INITIATE TRANSFER"), QStringLiteral("carryInitiate"), Tones::info().ink, select);
    connect(m_initiate, &QPushButton::clicked, m_flow, &CarryForwardFlow::initiate);
    selectColumn->addLayout(YearEndParts::buttonRow(cancel, m_initiate));
    m_pages->addWidget(select);

    auto *confirm = new QWidget(m_pages);
    auto *confirmColumn = new QVBoxLayout(confirm);
    confirmColumn->setContentsMargins(0, 0, 0, 0);
    confirmColumn->setSpacing(12);
    m_confirm = YearEndParts::plainWrapped(confirm);
    m_confirm->setObjectName(QStringLiteral("carryConfirmText"));
    confirmColumn->addWidget(m_confirm);
    m_confirmNote = YearEndParts::wrapped(QString(), confirm);
    m_confirmNote->setObjectName(QStringLiteral("carryConfirmNote"));
    setLabelColor(m_confirmNote, Tones::warning().dark);
    confirmColumn->addWidget(m_confirmNote);
    auto *back = YearEndParts::textButton(QStringLiteral("CANCEL"), QStringLiteral("carryConfirmCancel"), confirm);
    connect(back, &QPushButton::clicked, m_flow, &CarryForwardFlow::cancelConfirm);
    auto *go = YearEndParts::actionButton(QStringLiteral("CONFIRM TRANSFER"), QStringLiteral("carryConfirm"), Tones::info().ink, confirm);
    connect(go, &QPushButton::clicked, this, [this] { spawn(m_flow->transfer()); });
    // It takes INITIATE TRANSFER's place and the focus, as above.
    guardConfirmButton(go);
    bindWriteButton(m_flow->write(), go);
    confirmColumn->addLayout(YearEndParts::buttonRow(back, go));
    m_pages->addWidget(confirm);

    m_pages->addWidget(YearEndParts::spinnerPage(Hue::of(Hue::violet), {QStringLiteral("Transferring balances\u2026"),
                                              QStringLiteral("Do not close this window.")},
                                   m_pages));

    m_pages->addWidget(buildResultPage());
    column->addWidget(m_pages);

    connect(m_flow, &CarryForwardFlow::changed, this, &CarryForwardDialog::sync);
    setFocusProxy(m_source);
    sync();
    m_flow->years()->load();
}

// The outcome: the counts and the voucher's line on success, the refusal on failure.
QWidget *CarryForwardDialog::buildResultPage()
{
    auto *result = new QWidget(m_pages);
    auto *resultColumn = new QVBoxLayout(result);
    resultColumn->setContentsMargins(0, 0, 0, 0);
    m_result = new QWidget(result);
    m_result->setObjectName(QStringLiteral("carryResultPanel"));
    m_result->setAttribute(Qt::WA_StyledBackground);
    auto *panel = new QVBoxLayout(m_result);
    panel->setContentsMargins(16, 18, 16, 18);
    m_success = new QWidget(m_result);
    auto *ok = new QVBoxLayout(m_success);
    ok->setContentsMargins(0, 0, 0, 0);
    ok->setSpacing(6);
    QLabel *okBadge = YearEndParts::outcomeBadge(m_success);
    YearEndParts::setOutcomeBadge(okBadge, YearEndParts::Outcome::Success);
    ok->addWidget(okBadge, 0, Qt::AlignHCenter);
    auto *okHead = new QLabel(QStringLiteral("Carry Forward Complete!"), m_success);
    okHead->setObjectName(QStringLiteral("carryHeadline"));
    okHead->setAlignment(Qt::AlignCenter);
    okHead->setFont(BookWidgets::resized(okHead->font(), 3, true));
    setLabelColor(okHead, Tones::positive().ink);
    ok->addWidget(okHead);
    const auto stat = [&](const QString &label, const QString &name) {
        auto *row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(new QLabel(label, m_success));
        auto *value = new QLabel(m_success);
        value->setObjectName(name);
        value->setTextFormat(Qt::PlainText);
        value->setFont(BookWidgets::resized(value->font(), 0, true));
        setLabelColor(value, Tones::positive().dark);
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
    Look::box(m_voucherDone, {.fill = AppTheme::withAlpha(Ground::surface(), 153), .radius = 8, .padding = QStringLiteral("8px"),
                              .words = {Tones::positive().dark}});
    ok->addWidget(m_voucherDone);
    m_voucherError = YearEndParts::wrapped(QString(), m_success);
    m_voucherError->setObjectName(QStringLiteral("carryVoucherError"));
    Look::box(m_voucherError, {.fill = Tones::negative().fill, .radius = 8, .border = Tones::negative().ink, .padding = QStringLiteral("8px"),
                               .words = {Tones::negative().ink}});
    ok->addWidget(m_voucherError);
    panel->addWidget(m_success);
    m_failure = new QWidget(m_result);
    auto *bad = new QVBoxLayout(m_failure);
    bad->setContentsMargins(0, 0, 0, 0);
    m_failureBadge = YearEndParts::outcomeBadge(m_failure);
    bad->addWidget(m_failureBadge, 0, Qt::AlignHCenter);
    m_failureHead = new QLabel(m_failure);
    m_failureHead->setObjectName(QStringLiteral("carryFailureHeadline"));
    m_failureHead->setAlignment(Qt::AlignCenter);
    m_failureHead->setFont(BookWidgets::resized(m_failureHead->font(), 3, true));
    bad->addWidget(m_failureHead);
    m_error = YearEndParts::plainWrapped(m_failure);
    m_error->setObjectName(QStringLiteral("carryError"));
    m_error->setAlignment(Qt::AlignCenter);
    bad->addWidget(m_error);
    panel->addWidget(m_failure);
    resultColumn->addWidget(m_result);
    // A result that is unknown is settled by reading where the balances would have gone.
    m_openBalances = YearEndParts::textButton(QStringLiteral("OPEN OPENING BALANCES"), QStringLiteral("carryOpenBalances"), result);
    connect(m_openBalances, &QPushButton::clicked, this, [this] {
        const QString id = m_flow->targetId();
        const QString label = m_flow->targetLabel();
        OverlayHost::close(this);
        Q_EMIT openingBalancesAsked(id, label);
    });
    auto *close = YearEndParts::actionButton(QStringLiteral("CLOSE"), QStringLiteral("carryClose"), Tones::info().ink, result);
    connect(close, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
    resultColumn->addLayout(YearEndParts::buttonRow(m_openBalances, close));
    return result;
}

void CarryForwardDialog::sync()
{
    using Phase = CarryForwardFlow::Phase;
    const int page = int(m_flow->phase());
    const bool moved = m_pages->currentIndex() != page;
    YearEndParts::showPhase(m_pages, page);
    m_initiate->setEnabled(m_flow->canTransfer());
    m_refusal->setText(m_flow->refusal());
    m_refusal->setVisible(!m_flow->refusal().isEmpty());
    m_warning->setText(m_flow->warning());
    m_warning->setVisible(!m_flow->warning().isEmpty());
    m_confirm->setText(m_flow->confirmText());
    m_confirmNote->setText(m_flow->targetNote());
    m_confirmNote->setVisible(!m_confirmNote->text().isEmpty());
    if (m_flow->phase() == Phase::Result) {
        const bool ok = m_flow->succeeded();
        const auto outcome = ok                        ? YearEndParts::Outcome::Success
                             : m_flow->resultUnknown() ? YearEndParts::Outcome::Unknown
                                                       : YearEndParts::Outcome::Failure;
        YearEndParts::setPanel(m_result, outcome);
        YearEndParts::setOutcomeBadge(m_failureBadge, outcome);
        m_failureHead->setText(m_flow->headline());
        setLabelColor(m_failureHead, YearEndParts::headlineColour(outcome));
        m_openBalances->setVisible(m_flow->resultUnknown());
        m_success->setVisible(ok);
        m_failure->setVisible(!ok);
        m_accounts->setText(QString::number(m_flow->accountsCarried()));
        m_items->setText(QString::number(m_flow->itemsCarried()));
        m_profit->setText(m_flow->netProfitLine());
        m_voucherDone->setVisible(m_flow->voucherGenerated());
        m_voucherError->setText(m_flow->voucherError());
        m_voucherError->setVisible(!m_flow->voucherError().isEmpty());
        m_error->setText(m_flow->errorMessage());
    }
    if (moved && page != int(Phase::Loading)) {
        const QList<QPushButton *> buttons = m_pages->currentWidget()->findChildren<QPushButton *>();
        if (page == int(Phase::Select))
            m_initiate->setFocus();
        else if (!buttons.isEmpty())
            buttons.constLast()->setFocus();
    }
}
