#include "books/generate_voucher_dialog.h"
#include "books/book_widgets.h"
#include "books/year_end_dialog_parts.h"
#include "books/generate_voucher_flow.h"
#include "books/year_list_loader.h"
#include "books/year_field.h"
#include "core/financial_year.h"
#include "core/spawn.h"
#include "ui/kit/widgets.h"
#include "ui/overlays/overlay_host.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/tones.h"
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

static_assert(int(GenerateVoucherFlow::Phase::FyPicker) == 0 && int(GenerateVoucherFlow::Phase::Result) == 3,
              "the flow's phases are the frame's pages");

GenerateVoucherDialog::GenerateVoucherDialog(QString storeId, QWidget *parent)
    : YearEndDialog(QStringLiteral("voucher"), QStringLiteral("Generate Opening Voucher"), 440, parent),
      m_flow(new GenerateVoucherFlow(std::move(storeId), this))
{
    setObjectName(QStringLiteral("generateVoucherDialog"));

    QVBoxLayout *pickColumn = addPage(12);
    QWidget *pick = pickColumn->parentWidget();
    pickColumn->addWidget(
        YearEndParts::wrapped(QStringLiteral("Select the Financial Year for which you want to generate the OB voucher."), pick));
    GenerateVoucherFlow *flow = m_flow;
    m_field = new YearField(m_flow->years(), QStringLiteral("Select Financial Year"), false, Tones::warning().ink,
                            [flow](int row) { return !FinancialYearRow::id(flow->years()->rows().value(row)).isEmpty(); },
                            pick);
    connect(m_field, &YearField::chosen, m_flow, [this](int row) { m_flow->choose(row); });
    pickColumn->addWidget(m_field);
    pickColumn->addWidget(earlierNote(m_flow->earlierUnknown(), pick));
    auto *cancel = cancelButton(pick);
    m_next = YearEndParts::actionButton(QStringLiteral("NEXT"), QStringLiteral("voucherNext"), AppTheme::Role::warning, pick);
    connect(m_next, &QPushButton::clicked, m_flow, &GenerateVoucherFlow::next);
    pickColumn->addLayout(YearEndParts::buttonRow(cancel, m_next));

    m_confirm = addConfirmPage(Qt::RichText, QStringLiteral("PROCESS VOUCHER"), QStringLiteral("voucherProcess"), m_flow->write());
    connect(m_confirm.back, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
    connect(m_confirm.go, &QPushButton::clicked, this, [this] { spawn(m_flow->process()); });

    addWaitPage(Tones::info().ink, {QStringLiteral("Processing voucher\u2026")});

    QVBoxLayout *panel = addResultPage();
    QWidget *box = panel->parentWidget();
    panel->setSpacing(8);
    addOutcomeHead(panel, box, QStringLiteral("voucherHeadline"));
    m_line = new QLabel(box);
    m_line->setObjectName(QStringLiteral("voucherLine"));
    m_line->setTextFormat(Qt::PlainText);
    m_line->setAlignment(Qt::AlignCenter);
    m_line->setWordWrap(true);
    m_line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    panel->addWidget(m_line);
    m_warning = new QLabel(box);
    m_warning->setObjectName(QStringLiteral("voucherWarning"));
    m_warning->setTextFormat(Qt::PlainText);
    m_warning->setAlignment(Qt::AlignCenter);
    m_warning->setWordWrap(true);
    m_warning->setFont(BookWidgets::resized(m_warning->font(), 0, true));
    setLabelColor(m_warning, Tones::negative().ink);
    panel->addWidget(m_warning);

    connect(m_flow, &GenerateVoucherFlow::changed, this, &GenerateVoucherDialog::sync);
    setFocusProxy(m_field);
    sync();
    m_flow->years()->load();
}

// The voucher was, or may have been, written for the chosen year.
QString GenerateVoucherDialog::checkYearId() const { return m_flow->chosenId(); }
QString GenerateVoucherDialog::checkYearLabel() const { return m_flow->chosenLabel(); }

void GenerateVoucherDialog::sync()
{
    const int page = int(m_flow->phase());
    const bool moved = showPage(page);
    m_next->setEnabled(m_flow->canGoNext());
    m_confirm.text->setText(QStringLiteral("This will process all master Opening Balance records for <b>%1</b> and update any "
                                           "existing Opening Balance voucher. Inventory combinations will automatically "
                                           "ingest opening batches.")
                                .arg(m_flow->boldRun().toHtmlEscaped()));
    m_confirm.note->setText(m_flow->chosenNote());
    m_confirm.note->setVisible(!m_confirm.note->text().isEmpty());
    if (m_flow->phase() == GenerateVoucherFlow::Phase::Result) {
        const bool ok = m_flow->succeeded();
        showOutcome(ok, m_flow->resultUnknown(), m_flow->headline());
        m_line->setText(m_flow->voucherLine());
        m_warning->setText(QStringLiteral("Warning: ") + m_flow->warning());
        m_warning->setVisible(ok && !m_flow->warning().isEmpty());
    }
    // The picker keeps the focus in its field.
    if (moved)
        focusAction(page, nullptr);
}
