/*
 * Steps a carry-forward through Select, Confirm, Loading and Result, with each method refusing to
 * act outside its phase where that matters. transfer() hands out the write, its caller runs it
 * with a WritePass, and the outcome comes back through settle(). The write itself answers just an
 * optional text, so carry() leaves the counts in m_carried for settle() to pick up. A result that
 * stays unknown is remembered per store and target year in YearEndUnknown. No method leaves
 * Result, so another transfer needs a new flow.
 */
#include "books/carry_forward_flow.h"
#include "books/books_api.h"
#include "books/year_end_answer.h"
#include "books/year_list_loader.h"
#include "core/financial_year.h"
#include "core/format.h"
#include "core/write_once.h"
#include <QPointer>
#include <cmath>

CarryForwardFlow::CarryForwardFlow(QString storeId, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_years(new YearListLoader(m_storeId, this))
{
    connect(m_years, &YearListLoader::changed, this, &CarryForwardFlow::changed);
}

void CarryForwardFlow::chooseSource(int row)
{
    // Outside Select the choice is frozen, so the years named in the confirmation are the ones
    // sent. A row of -1 or past the end changes nothing and emits nothing.
    if (m_phase != Phase::Select || row < 0 || row >= m_years->rows().size())
        return;
    m_source = row;
    // The row is kept beside its index: ids, labels and dates are read from this copy and not
    // looked up in the list again.
    m_sourceRow = m_years->rows().at(row);
    Q_EMIT changed();
}

void CarryForwardFlow::chooseTarget(int row)
{
    if (m_phase != Phase::Select || row < 0 || row >= m_years->rows().size())
        return;
    m_target = row;
    m_targetRow = m_years->rows().at(row);
    Q_EMIT changed();
}

bool CarryForwardFlow::canTransfer() const
{
    // Compares ids and not row numbers, so one year listed twice still counts as the same year.
    return m_source >= 0 && m_target >= 0 && FinancialYearRow::id(m_sourceRow) != FinancialYearRow::id(m_targetRow);
}

QString CarryForwardFlow::refusal() const
{
    if (m_source >= 0 && m_target >= 0 && FinancialYearRow::id(m_sourceRow) == FinancialYearRow::id(m_targetRow))
        return QStringLiteral("Source and target must be different years.");
    return {};
}

QString CarryForwardFlow::warning() const
{
    if (!canTransfer())
        return {};
    const QDate sourceEnd = Format::parseDate(jsonString(m_sourceRow, "end_date"));
    const QDate targetStart = Format::parseDate(jsonString(m_targetRow, "start_date"));
    // Equal dates warn too: with a source ending 2025-03-31, a target starting 2025-03-31 warns
    // and one starting 2025-04-01 does not. The warning is advice, as initiate() does not look at
    // it.
    if (sourceEnd.isValid() && targetStart.isValid() && targetStart <= sourceEnd)
        return QStringLiteral("The target year does not start after the source year ends.");
    return {};
}

void CarryForwardFlow::initiate()
{
    if (m_phase != Phase::Select || !canTransfer())
        return;
    m_phase = Phase::Confirm;
    Q_EMIT changed();
}

void CarryForwardFlow::cancelConfirm()
{
    if (m_phase != Phase::Confirm)
        return;
    m_phase = Phase::Select;
    Q_EMIT changed();
}

QString CarryForwardFlow::confirmText() const
{
    // Both labels go into one arg() call, so a "%2" inside the first label is not taken for a
    // placeholder.
    return QStringLiteral("Carry forward the closing balances of %1 into %2?")
        .arg(FinancialYearRow::label(m_sourceRow), FinancialYearRow::label(m_targetRow));
}

// A refusal raises: the write road tells it from an answer that never came. The counts are kept for
// settle() while the flow is there.
QCoro::Task<std::optional<QString>> CarryForwardFlow::carry(const WritePass &pass, QPointer<CarryForwardFlow> flow,
                                                            QString storeId, QString fromYearId, QString toYearId)
{
    // The strings are by-value parameters and live in the coroutine while it waits. The pass is a
    // reference, so the caller must keep it alive until the task ends.
    BooksApi::Carried carried = co_await BooksApi::carryForward(pass, std::move(storeId), std::move(fromYearId), std::move(toYearId));
    // The flow can be destroyed during the wait; the write still finishes and its counts are
    // dropped.
    if (flow)
        flow->m_carried = std::move(carried);
    co_return std::nullopt;
}

CarryForwardFlow::Send CarryForwardFlow::transfer()
{
    // The empty function must be tested for before it is called. A second call finds the phase at
    // Loading and gets it, so one confirmation yields one write.
    if (m_phase != Phase::Confirm || !canTransfer())
        return {};
    m_phase = Phase::Loading;
    m_carried.reset();
    Q_EMIT changed();
    // The ids are copied now and carry() is static, so the write needs nothing from the flow,
    // which it reaches through the QPointer alone.
    return [flow = QPointer<CarryForwardFlow>(this), storeId = m_storeId, from = FinancialYearRow::id(m_sourceRow),
            to = FinancialYearRow::id(m_targetRow)](const WritePass &pass) { return carry(pass, flow, storeId, from, to); };
}

QString CarryForwardFlow::targetId() const { return FinancialYearRow::id(m_targetRow); }

QString CarryForwardFlow::targetLabel() const { return FinancialYearRow::label(m_targetRow); }

QStringList CarryForwardFlow::earlierUnknown() const
{
    QStringList notes;
    for (const YearEndUnknown::Year &year : YearEndUnknown::years(YearEndUnknown::Kind::CarryForward, m_storeId))
        notes << YearEndUnknown::note(YearEndUnknown::Kind::CarryForward, year.label);
    return notes;
}

QString CarryForwardFlow::targetNote() const
{
    // Without a target the row is still empty and has no id to look up.
    if (m_target < 0 || !YearEndUnknown::isUnknown(YearEndUnknown::Kind::CarryForward, m_storeId, targetId()))
        return {};
    return YearEndUnknown::note(YearEndUnknown::Kind::CarryForward, targetLabel());
}

void CarryForwardFlow::settle(const WriteResult<std::optional<QString>> &result)
{
    m_phase = Phase::Result;
    m_success = result.saved();
    m_unknown = false;
    m_error.clear();
    // The branches below read m_unknown at once, so they rely on these callbacks having run before
    // settleWrite() returns.
    settleWrite(result, {.unsaved = [this](const QString &text) { m_error = text; },
                         .maybeSaved = [this](const QString &) { m_unknown = true; }});
    // The result is kept for the target year until its opening balances are read again.
    if (m_unknown) {
        m_error = YearEndUnknown::text(YearEndUnknown::Kind::CarryForward, targetLabel());
        YearEndUnknown::remember(YearEndUnknown::Kind::CarryForward, m_storeId, {targetId(), targetLabel()});
    } else if (m_success) {
        // A plain failure takes neither branch: what is remembered for the target year stays as it
        // was.
        YearEndUnknown::settle(YearEndUnknown::Kind::CarryForward, m_storeId, targetId());
    }
    if (m_success) {
        // Without counts from carry() the defaults of Carried are shown.
        const BooksApi::Carried carried = m_carried.value_or(BooksApi::Carried{});
        m_accounts = carried.accounts;
        m_items = carried.items;
        m_netProfit = carried.netProfit;
        m_isProfit = carried.isProfit;
        m_voucherGenerated = carried.voucherGenerated;
        m_voucherError = carried.voucherError;
    }
    Q_EMIT changed();
}

QString CarryForwardFlow::headline() const
{
    if (m_success)
        return QStringLiteral("Carry Forward Complete!");
    return m_unknown ? YearEndUnknown::headline() : QStringLiteral("Transfer Failed");
}

QString CarryForwardFlow::netProfitLine() const
{
    // The amount is text and is not formatted again: "12,345.00" with m_isProfit false reads
    // "12,345.00 (Loss)".
    return m_netProfit + QStringLiteral(" (") + (m_isProfit ? QStringLiteral("Profit") : QStringLiteral("Loss")) +
           QStringLiteral(")");
}
