/*
 * Takes one opening-voucher request through its phases. choose() fixes the year, next() moves on
 * to Confirm, process() moves to Loading and answers the write, and settle() turns the write's
 * result into the texts of the Result phase. The first three check the phase and do nothing when
 * called out of order. The voucher travels beside the write's result: generate() leaves it in
 * m_made and settle() takes number and warning from there.
 */
#include "books/generate_voucher_flow.h"
#include "books/books_api.h"
#include "books/year_end_answer.h"
#include "books/year_list_loader.h"
#include "core/financial_year.h"
#include "core/format.h"
#include "core/write_once.h"
#include <QPointer>

// The loader is given m_storeId, not the parameter, which has been moved from by then. This relies
// on m_storeId being declared before m_years.
GenerateVoucherFlow::GenerateVoucherFlow(QString storeId, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_years(new YearListLoader(m_storeId, this))
{
    connect(m_years, &YearListLoader::changed, this, &GenerateVoucherFlow::changed);
}

bool GenerateVoucherFlow::choose(int row)
{
    if (m_phase != Phase::FyPicker || row < 0 || row >= m_years->rows().size())
        return false;
    // The voucher is made only for a year the user chose: a row without an id names none.
    if (FinancialYearRow::id(m_years->rows().at(row)).isEmpty())
        return false;
    m_chosen = row;
    // The row itself is copied, so id and label keep naming the year the user picked even if the
    // list is loaded anew and its rows shift.
    m_chosenRow = m_years->rows().at(row);
    Q_EMIT changed();
    return true;
}

bool GenerateVoucherFlow::canGoNext() const
{
    return m_phase == Phase::FyPicker && m_chosen >= 0 && !FinancialYearRow::id(m_chosenRow).isEmpty();
}

void GenerateVoucherFlow::next()
{
    if (!canGoNext())
        return;
    m_phase = Phase::Confirm;
    Q_EMIT changed();
}

QString GenerateVoucherFlow::boldRun() const
{
    const QString label = FinancialYearRow::label(m_chosenRow);
    if (label.isEmpty())
        return QStringLiteral("FY the selected FY");
    // Year labels usually carry their "FY" already ("FY 2026-27"); it is not said twice.
    if (label.startsWith(QStringLiteral("FY "), Qt::CaseInsensitive))
        return label;
    // "2026-27" becomes "FY 2026-27", while "fy 2026-27" has already been returned as it is.
    return QStringLiteral("FY ") + label;
}

QString GenerateVoucherFlow::confirmText() const
{
    return QStringLiteral("This will process all master Opening Balance records for ") + boldRun() +
           QStringLiteral(" and update any existing Opening Balance voucher. Inventory combinations will "
                          "automatically ingest opening batches.");
}

// A refusal raises: the write road tells it from an answer that never came. The voucher made is kept
// for settle() while the flow is there.
QCoro::Task<std::optional<QString>> GenerateVoucherFlow::generate(const WritePass &pass, QPointer<GenerateVoucherFlow> flow,
                                                                  QString storeId, QString yearId)
{
    // The function is static and owns its ids, so the request can outlive the flow. The pass is
    // held by reference: the caller must keep it alive until the task ends.
    BooksApi::OpeningVoucher made = co_await BooksApi::generateOpeningVoucher(pass, std::move(storeId), std::move(yearId));
    // The dialog may have been closed during the wait; the voucher's details are then dropped.
    if (flow)
        flow->m_made = std::move(made);
    co_return std::nullopt;
}

GenerateVoucherFlow::Send GenerateVoucherFlow::process()
{
    // One request per dialog: only the confirm phase sends, and it leaves that phase at once.
    if (m_phase != Phase::Confirm || FinancialYearRow::id(m_chosenRow).isEmpty())
        return {};
    m_phase = Phase::Loading;
    // Emptied before the write, so settle() cannot report a voucher from an earlier one.
    m_made.reset();
    Q_EMIT changed();
    // The write carries copies and a guarded pointer instead of a bare this, as it may run after
    // the flow is gone.
    return [flow = QPointer<GenerateVoucherFlow>(this), storeId = m_storeId, yearId = chosenId()](const WritePass &pass) {
        return generate(pass, flow, storeId, yearId);
    };
}

QString GenerateVoucherFlow::chosenId() const { return FinancialYearRow::id(m_chosenRow); }

QString GenerateVoucherFlow::chosenLabel() const { return FinancialYearRow::label(m_chosenRow); }

QStringList GenerateVoucherFlow::earlierUnknown() const
{
    QStringList notes;
    for (const YearEndUnknown::Year &year : YearEndUnknown::years(YearEndUnknown::Kind::Voucher, m_storeId))
        notes << YearEndUnknown::note(YearEndUnknown::Kind::Voucher, year.label);
    return notes;
}

QString GenerateVoucherFlow::chosenNote() const
{
    if (m_chosen < 0 || !YearEndUnknown::isUnknown(YearEndUnknown::Kind::Voucher, m_storeId, chosenId()))
        return {};
    return YearEndUnknown::note(YearEndUnknown::Kind::Voucher, chosenLabel());
}

void GenerateVoucherFlow::settle(const WriteResult<std::optional<QString>> &result)
{
    // Unlike the other steps this one does not look at the phase: whatever the result, the flow
    // ends in Result.
    m_phase = Phase::Result;
    m_success = result.saved();
    m_unknown = false;
    m_error.clear();
    settleWrite(result, {.unsaved = [this](const QString &text) { m_error = text; },
                         .maybeSaved = [this](const QString &) { m_unknown = true; }});
    // A saved write without a kept voucher gives an empty number and warning, as does a write that
    // was not saved.
    const BooksApi::OpeningVoucher made = m_success ? m_made.value_or(BooksApi::OpeningVoucher{}) : BooksApi::OpeningVoucher{};
    m_voucherNumber = made.number;
    m_warning = made.warning;
    // The result is kept for the year until its opening balances are read again.
    if (m_unknown) {
        // The unknown case fills m_error too, because voucherLine() shows that text whenever the
        // write did not surely succeed.
        m_error = YearEndUnknown::text(YearEndUnknown::Kind::Voucher, chosenLabel());
        YearEndUnknown::remember(YearEndUnknown::Kind::Voucher, m_storeId, {chosenId(), chosenLabel()});
    } else if (m_success) {
        // A plain failure reaches neither call, so a mark left by an earlier voucher for this year
        // stays as it was.
        YearEndUnknown::settle(YearEndUnknown::Kind::Voucher, m_storeId, chosenId());
    }
    Q_EMIT changed();
}

QString GenerateVoucherFlow::headline() const
{
    if (m_success)
        return QStringLiteral("Voucher Generated!");
    return m_unknown ? YearEndUnknown::headline() : QStringLiteral("Generation Failed");
}

QString GenerateVoucherFlow::voucherLine() const
{
    if (!m_success)
        return m_error;
    // A success without a number still shows the bare caption; with number 17 the line reads
    // "Voucher #: 17".
    return m_voucherNumber.isEmpty() ? QStringLiteral("Voucher #:") : QStringLiteral("Voucher #: ") + m_voucherNumber;
}
