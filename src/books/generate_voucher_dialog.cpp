/*
 * Builds the pages of the opening-voucher dialog and keeps them in step with a
 * GenerateVoucherFlow. User actions go to the flow, whose changed signal runs sync(), and sync()
 * copies texts, button state and step back into the widgets. The write leaves through takeSend()
 * and its result comes back through showEnd(); both only pass it between the dialog's base and the
 * flow.
 */
#include "books/generate_voucher_dialog.h"
#include "books/book_widgets.h"
#include "books/year_end_dialog_parts.h"
#include "books/generate_voucher_flow.h"
#include "books/year_list_loader.h"
#include "books/year_field.h"
#include "core/financial_year.h"
#include "core/write_once.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// sync() hands int(phase) to showStep(), so the enum's first two values must match the order in
// which the constructor adds the pages: the year step is 0, the confirm page 1. Reordering the
// enum stops the build here instead of showing the wrong page.
static_assert(int(GenerateVoucherFlow::Phase::FyPicker) == 0 && int(GenerateVoucherFlow::Phase::Confirm) == 1,
              "the flow's first phases are the frame's steps");

GenerateVoucherDialog::GenerateVoucherDialog(QString storeId, QWidget *parent)
    : YearEndDialog(QStringLiteral("voucher"), QStringLiteral("Generate Opening Voucher"),
                    QStringLiteral("opening-balance voucher"), 440, parent),
      m_flow(new GenerateVoucherFlow(std::move(storeId), this))
{
    setObjectName(QStringLiteral("generateVoucherDialog"));

    QVBoxLayout *pickColumn = addStep(12);
    QWidget *pick = pickColumn->parentWidget();
    pickColumn->addWidget(
        YearEndParts::wrapped(QStringLiteral("Select the Financial Year for which you want to generate the OB voucher."), pick));
    GenerateVoucherFlow *flow = m_flow;
    // The test accepts rows that have an id, the same rule choose() applies. QList::value()
    // answers a default row for an index out of range, so a stale row number does not read past
    // the list.
    m_field = new YearField(m_flow->years(), QStringLiteral("Select Financial Year"), false, AppTheme::Role::warning,
                            [flow](int row) { return !FinancialYearRow::id(flow->years()->rows().value(row)).isEmpty(); },
                            pick);
    // The answer of choose() can be dropped: a refused row emits nothing, while an accepted one
    // emits changed() and so lets sync() enable NEXT.
    connect(m_field, &YearField::chosen, m_flow, [this](int row) { m_flow->choose(row); });
    pickColumn->addWidget(m_field);
    pickColumn->addWidget(earlierNote(m_flow->earlierUnknown(), pick));
    auto *cancel = cancelButton(pick);
    m_next = YearEndParts::actionButton(QStringLiteral("NEXT"), QStringLiteral("voucherNext"), AppTheme::Role::warning, pick);
    connect(m_next, &QPushButton::clicked, m_flow, &GenerateVoucherFlow::next);
    pickColumn->addLayout(YearEndParts::buttonRow(cancel, m_next));

    m_confirm = addConfirmPage(Qt::RichText, QStringLiteral("PROCESS VOUCHER"), QStringLiteral("voucherProcess"));
    // No way back to the year: CANCEL closes the dialog.
    cancelFrom(m_confirm.back);

    addSpinnerPage(AppTheme::Role::info, {QStringLiteral("Processing voucher\u2026")});

    QVBoxLayout *panel = addResultPage();
    QWidget *box = panel->parentWidget();
    panel->setSpacing(8);
    addOutcomeHead(panel, box, QStringLiteral("voucherHeadline"));
    m_line = new QLabel(box);
    m_line->setObjectName(QStringLiteral("voucherLine"));
    // Plain text, because this line also shows error messages, whose angle brackets must not be
    // read as markup.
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
    Kit::words(m_warning, AppTheme::Role::negative);
    panel->addWidget(m_warning);

    connect(m_flow, &GenerateVoucherFlow::changed, this, &GenerateVoucherDialog::sync);
    setFocusProxy(m_field);
    // No signal has fired yet, so the first state is drawn by hand: the year step, with NEXT
    // disabled as no year is chosen.
    sync();
    // Started after changed is connected, so that the list's arrival reaches sync().
    m_flow->years()->load();
}

// The voucher was, or may have been, written for the chosen year.
QString GenerateVoucherDialog::checkYearId() const { return m_flow->chosenId(); }
QString GenerateVoucherDialog::checkYearLabel() const { return m_flow->chosenLabel(); }

// The flow moves on to the wait and hands the write over.
FormDialog::Saving GenerateVoucherDialog::takeSend() { return m_flow->process(); }

// settle() emits changed(), and that draws the result page through sync().
void GenerateVoucherDialog::showEnd(const WriteResult<std::optional<QString>> &result) { m_flow->settle(result); }

void GenerateVoucherDialog::sync()
{
    const auto phase = m_flow->phase();
    m_next->setEnabled(m_flow->canGoNext());
    // The page is rich text, so the label is escaped before it goes between the bold tags: "A & B"
    // is inserted as "A &amp; B" and still reads "A & B".
    m_confirm.text->setText(QStringLiteral("This will process all master Opening Balance records for <b>%1</b> and update any "
                                           "existing Opening Balance voucher. Inventory combinations will automatically "
                                           "ingest opening batches.")
                                .arg(m_flow->boldRun().toHtmlEscaped()));
    m_confirm.note->setText(m_flow->chosenNote());
    m_confirm.note->setVisible(!m_confirm.note->text().isEmpty());
    // Read in the Result phase alone: before it, headline() would already answer "Generation
    // Failed", since neither success nor unknown is set.
    if (phase == GenerateVoucherFlow::Phase::Result) {
        const bool ok = m_flow->succeeded();
        showOutcome(ok, m_flow->resultUnknown(), m_flow->headline());
        m_line->setText(m_flow->voucherLine());
        m_warning->setText(QStringLiteral("Warning: ") + m_flow->warning());
        // Visibility goes by the flow's text, not the label's, which is not empty even without a
        // warning because of its prefix.
        m_warning->setVisible(ok && !m_flow->warning().isEmpty());
    }
    // Measured with the texts it has now.
    if (phase == GenerateVoucherFlow::Phase::FyPicker || phase == GenerateVoucherFlow::Phase::Confirm)
        showStep(int(phase));
}
