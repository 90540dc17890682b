#include "books/generate_voucher_dialog.h"
#include "books/book_widgets.h"
#include "books/year_end_dialog_parts.h"
#include "books/generate_voucher_flow.h"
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
#include "ui/theme/look.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

GenerateVoucherDialog::GenerateVoucherDialog(QString storeId, QWidget *parent)
    : QWidget(parent), m_flow(new GenerateVoucherFlow(std::move(storeId), this))
{
    setObjectName(QStringLiteral("generateVoucherDialog"));
    YearEndParts::dialogCard(this, 440);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(22, 20, 22, 16);
    column->setSpacing(12);
    column->addWidget(YearEndParts::dialogTitle(QStringLiteral("Generate Opening Voucher"), this));
    m_pages = new FittedStack(this);

    auto *pick = new QWidget(m_pages);
    auto *pickColumn = new QVBoxLayout(pick);
    pickColumn->setContentsMargins(0, 0, 0, 0);
    pickColumn->setSpacing(12);
    pickColumn->addWidget(
        YearEndParts::wrapped(QStringLiteral("Select the Financial Year for which you want to generate the OB voucher."), pick));
    GenerateVoucherFlow *flow = m_flow;
    m_field = new YearField(m_flow->years(), QStringLiteral("Select Financial Year"), false, Tones::warning().ink,
                            [flow](int row) { return !FinancialYearRow::id(flow->years()->rows().value(row)).isEmpty(); },
                            pick);
    connect(m_field, &YearField::chosen, m_flow, [this](int row) { m_flow->choose(row); });
    pickColumn->addWidget(m_field);
    // A voucher of this store whose result is unknown is said before another is offered.
    m_earlier = YearEndParts::wrapped(m_flow->earlierUnknown().join(QLatin1Char('\n')), pick);
    m_earlier->setObjectName(QStringLiteral("voucherUnknownNote"));
    Look::box(m_earlier, {.fill = Tones::warning().fill, .radius = 8, .border = AppTheme::withAlpha(Tones::warning().ink, 80),
                          .padding = QStringLiteral("8px 10px"), .words = {Tones::warning().dark}});
    m_earlier->setVisible(!m_earlier->text().isEmpty());
    pickColumn->addWidget(m_earlier);
    auto *cancel = YearEndParts::textButton(QStringLiteral("CANCEL"), QStringLiteral("voucherCancel"), pick);
    connect(cancel, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
    m_next = YearEndParts::actionButton(QStringLiteral("NEXT"), QStringLiteral("voucherNext"), Tones::warning().ink, pick);
    connect(m_next, &QPushButton::clicked, m_flow, &GenerateVoucherFlow::next);
    pickColumn->addLayout(YearEndParts::buttonRow(cancel, m_next));
    m_pages->addWidget(pick);

    auto *confirm = new QWidget(m_pages);
    auto *confirmColumn = new QVBoxLayout(confirm);
    confirmColumn->setContentsMargins(0, 0, 0, 0);
    confirmColumn->setSpacing(12);
    m_confirm = new QLabel(confirm);
    m_confirm->setObjectName(QStringLiteral("voucherConfirmText"));
    m_confirm->setWordWrap(true);
    m_confirm->setTextFormat(Qt::RichText);
    confirmColumn->addWidget(m_confirm);
    m_confirmNote = YearEndParts::wrapped(QString(), confirm);
    m_confirmNote->setObjectName(QStringLiteral("voucherConfirmNote"));
    setLabelColor(m_confirmNote, Tones::warning().dark);
    confirmColumn->addWidget(m_confirmNote);
    auto *confirmCancel = YearEndParts::textButton(QStringLiteral("CANCEL"), QStringLiteral("voucherConfirmCancel"), confirm);
    connect(confirmCancel, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
    auto *process = YearEndParts::actionButton(QStringLiteral("PROCESS VOUCHER"), QStringLiteral("voucherProcess"), Tones::info().ink, confirm);
    connect(process, &QPushButton::clicked, this, [this] { spawn(m_flow->process()); });
    // It takes NEXT's place and the focus: the rest of a double-click or a second Return must not send.
    guardConfirmButton(process);
    bindWriteButton(m_flow->write(), process);
    confirmColumn->addLayout(YearEndParts::buttonRow(confirmCancel, process));
    m_pages->addWidget(confirm);

    m_pages->addWidget(YearEndParts::spinnerPage(Tones::info().ink, {QStringLiteral("Processing voucher\u2026")}, m_pages));

    auto *result = new QWidget(m_pages);
    auto *resultColumn = new QVBoxLayout(result);
    resultColumn->setContentsMargins(0, 0, 0, 0);
    m_result = new QWidget(result);
    m_result->setObjectName(QStringLiteral("voucherResultPanel"));
    m_result->setAttribute(Qt::WA_StyledBackground);
    auto *panel = new QVBoxLayout(m_result);
    panel->setContentsMargins(16, 18, 16, 18);
    panel->setSpacing(8);
    m_badge = YearEndParts::outcomeBadge(m_result);
    panel->addWidget(m_badge, 0, Qt::AlignHCenter);
    m_headline = new QLabel(m_result);
    m_headline->setObjectName(QStringLiteral("voucherHeadline"));
    m_headline->setAlignment(Qt::AlignCenter);
    m_headline->setFont(BookWidgets::resized(m_headline->font(), 3, true));
    panel->addWidget(m_headline);
    m_line = new QLabel(m_result);
    m_line->setObjectName(QStringLiteral("voucherLine"));
    m_line->setTextFormat(Qt::PlainText);
    m_line->setAlignment(Qt::AlignCenter);
    m_line->setWordWrap(true);
    m_line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    panel->addWidget(m_line);
    m_warning = new QLabel(m_result);
    m_warning->setObjectName(QStringLiteral("voucherWarning"));
    m_warning->setTextFormat(Qt::PlainText);
    m_warning->setAlignment(Qt::AlignCenter);
    m_warning->setWordWrap(true);
    m_warning->setFont(BookWidgets::resized(m_warning->font(), 0, true));
    setLabelColor(m_warning, Tones::negative().ink);
    panel->addWidget(m_warning);
    resultColumn->addWidget(m_result);
    // A result that is unknown is settled by reading the year's opening balances.
    m_openBalances = YearEndParts::textButton(QStringLiteral("OPEN OPENING BALANCES"), QStringLiteral("voucherOpenBalances"), result);
    connect(m_openBalances, &QPushButton::clicked, this, [this] {
        const QString id = m_flow->chosenId();
        const QString label = m_flow->chosenLabel();
        OverlayHost::close(this);
        Q_EMIT openingBalancesAsked(id, label);
    });
    auto *close = YearEndParts::actionButton(QStringLiteral("CLOSE"), QStringLiteral("voucherClose"), Tones::info().ink, result);
    connect(close, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
    resultColumn->addLayout(YearEndParts::buttonRow(m_openBalances, close));
    m_pages->addWidget(result);
    column->addWidget(m_pages);

    connect(m_flow, &GenerateVoucherFlow::changed, this, &GenerateVoucherDialog::sync);
    setFocusProxy(m_field);
    sync();
    m_flow->years()->load();
}

void GenerateVoucherDialog::sync()
{
    using Phase = GenerateVoucherFlow::Phase;
    const int page = int(m_flow->phase());
    const bool moved = m_pages->currentIndex() != page;
    YearEndParts::showPhase(m_pages, page);
    m_next->setEnabled(m_flow->canGoNext());
    m_confirm->setText(QStringLiteral("This will process all master Opening Balance records for <b>%1</b> and update any "
                                      "existing Opening Balance voucher. Inventory combinations will automatically "
                                      "ingest opening batches.")
                           .arg(m_flow->boldRun().toHtmlEscaped()));
    m_confirmNote->setText(m_flow->chosenNote());
    m_confirmNote->setVisible(!m_confirmNote->text().isEmpty());
    if (m_flow->phase() == Phase::Result) {
        const bool ok = m_flow->succeeded();
        const auto outcome = ok                        ? YearEndParts::Outcome::Success
                             : m_flow->resultUnknown() ? YearEndParts::Outcome::Unknown
                                                       : YearEndParts::Outcome::Failure;
        YearEndParts::setPanel(m_result, outcome);
        YearEndParts::setOutcomeBadge(m_badge, outcome);
        m_headline->setText(m_flow->headline());
        setLabelColor(m_headline, YearEndParts::headlineColour(outcome));
        m_openBalances->setVisible(m_flow->resultUnknown());
        m_line->setText(m_flow->voucherLine());
        m_warning->setText(QStringLiteral("Warning: ") + m_flow->warning());
        m_warning->setVisible(ok && !m_flow->warning().isEmpty());
    }
    if (moved && page != int(Phase::Loading)) {
        // The new phase's action takes the focus, so Return acts on it.
        const QList<QPushButton *> buttons = m_pages->currentWidget()->findChildren<QPushButton *>();
        if (page != int(Phase::FyPicker) && !buttons.isEmpty())
            buttons.constLast()->setFocus();
    }
}
