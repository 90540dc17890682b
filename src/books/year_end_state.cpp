/*
 * Drives the year-end dialogs without widgets: loads a store's year rows, then leads the user
 * through a choice to at most one write, or just holds the year picked for the trial balance. Each
 * flow owns a YearListLoader and passes its changed() on, so a view listens to the flow alone. The
 * two writing flows are state machines: every step tests m_phase first, the request goes out
 * through WriteOnce, readAnswer() turns the envelope into a value or an exception, and settle()
 * stores the outcome and enters Result. Chosen rows are copied, so a later reload cannot alter
 * what gets sent.
 */
#include "books/year_end_state.h"
#include "books/books_api.h"
#include "core/api_call.h"
#include "core/financial_year.h"
#include "core/format.h"
#include "core/spawn.h"
#include "core/store_owner_api_service.h"
#include "core/write_once.h"
#include <QPointer>
#include <cmath>

namespace {
// Shown when a refusal brings no words of its own.
const QString kTryAgain = QStringLiteral("An error occurred. Please try again.");

bool flagSet(const Json &row, const char *key)
{
    // Only a JSON true counts: an absent key, null, 1 or "true" leaves the flag unset. The object
    // test comes first because value() needs an object.
    return row.is_object() && row.value(key, Json()) == Json(true);
}

// A row's "id" as text; a row without one has none.
QString rowId(const Json &row)
{
    return FinancialYearRow::id(row);
}

QString rowLabel(const Json &row)
{
    return FinancialYearRow::label(row);
}

// A count of the answer: a number cut to its whole part, 0 when absent; anything else is no answer.
qint64 wholeCount(const Json &map, const char *key)
{
    // The map must be an object already; CarryForwardFlow::readAnswer() refuses other shapes
    // before it counts.
    const Json value = map.value(key, Json());
    if (value.is_null())
        return 0;
    if (!value.is_number())
        throw MalformedAnswer("FormatException: a count of the answer is not a number");
    // 12.9 becomes 12 and -0.5 becomes 0, since trunc cuts toward zero.
    return qint64(std::trunc(value.get<double>()));
}

// An envelope whose status is no whole number cannot be read: the write may have been carried out.
qint64 yearEndStatus(const Json &envelope)
{
    const std::optional<qint64> status = BooksApi::wholeStatus(envelope);
    if (!status)
        throw MalformedAnswer("FormatException: the answer's status is not a whole number");
    return *status;
}

// A refusal of a year-end write, in the words the dialog shows.
[[noreturn]] void refuseYearEnd(const QString &words, const Json &envelope)
{
    // The status travels with the words, or null when the envelope is no object. As this function
    // never returns, readAnswer() can end on a call to it without a return value.
    throw ApiRefusal(words, envelope.is_object() ? envelope.value("status", Json()) : Json());
}
} // namespace

// ---- the year list ----

YearListLoader::YearListLoader(QString storeId, QObject *parent) : QObject(parent), m_storeId(std::move(storeId)) {}

// Starts the load without waiting for it; a caller that needs the end of it awaits loadNow()
// instead.
void YearListLoader::load()
{
    spawn(loadNow());
}

QCoro::Task<> YearListLoader::loadNow()
{
    // The ticket is taken before the wait. If load B starts while load A is waiting, A's ticket is
    // no longer current when its answer comes.
    const auto ticket = m_latest.next();
    m_loading = true;
    m_error.clear();
    // Sent before the request so that a view can show the loading state during the wait. The
    // earlier rows are still in m_rows at this point.
    Q_EMIT changed();
    // Rows gather in a local list, so a failure cannot leave m_rows half filled.
    QList<Json> rows;
    QString error;
    try {
        const Json answer = co_await StoreOwnerApiService::getFinancialYearRows(m_storeId);
        for (const Json &row : answer)
            rows << row;
    } catch (const ApiRefusal &) {
        error = QStringLiteral("Failed to load financial years.");
    } catch (const GeneralException &) {
        // A response that is no list of years.
        error = QStringLiteral("Failed to load financial years.");
    } catch (...) {
        error = QStringLiteral("Network error. Please try again.");
    }
    // An overtaken load leaves everything alone, m_loading included, because that flag now belongs
    // to the newer load.
    if (!ticket.isCurrent())
        co_return;
    m_loading = false;
    m_error = error;
    // A failed load keeps the rows of the last good one; error() is what tells the two cases
    // apart.
    if (error.isEmpty())
        m_rows = rows;
    Q_EMIT changed();
}

// The order is fixed: Current, Active, Locked. With withCurrent false only the first is held back,
// so a row that is both current and locked gives just Locked.
QList<YearListLoader::Chip> YearListLoader::chips(const Json &row, bool withCurrent)
{
    QList<Chip> chips;
    if (withCurrent && flagSet(row, "is_current"))
        chips << Chip{QStringLiteral("Current"), Chip::Current};
    if (flagSet(row, "is_active"))
        chips << Chip{QStringLiteral("Active"), Chip::Active};
    if (flagSet(row, "is_locked"))
        chips << Chip{QStringLiteral("Locked"), Chip::Locked};
    return chips;
}

// ---- the opening-balance voucher ----

GenerateVoucherFlow::GenerateVoucherFlow(QString storeId, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_years(new YearListLoader(m_storeId, this)),
      m_write(new WriteOnce(QStringLiteral("opening-balance voucher"), this))
{
    // A view hears list changes and phase changes through this one signal. The loader above is
    // built from m_storeId, which works because that member is declared before m_years.
    connect(m_years, &YearListLoader::changed, this, &GenerateVoucherFlow::changed);
}

// The false answer lets a caller also use this as a test of whether the choice took. After the
// picker phase the choice is frozen.
bool GenerateVoucherFlow::choose(int row)
{
    if (m_phase != Phase::FyPicker || row < 0 || row >= m_years->rows().size())
        return false;
    // The voucher is made only for a year the user chose: a row without an id names none.
    if (rowId(m_years->rows().at(row)).isEmpty())
        return false;
    m_chosen = row;
    // A copy, not just the index: the id sent and the label shown stay those of the chosen year
    // even if the list is reloaded.
    m_chosenRow = m_years->rows().at(row);
    Q_EMIT changed();
    return true;
}

bool GenerateVoucherFlow::canGoNext() const
{
    return m_phase == Phase::FyPicker && m_chosen >= 0 && !rowId(m_chosenRow).isEmpty();
}

// There is no step back from Confirm to the picker, so the row confirmed is the row that process()
// sends.
void GenerateVoucherFlow::next()
{
    if (!canGoNext())
        return;
    m_phase = Phase::Confirm;
    Q_EMIT changed();
}

// "2026-27" becomes "FY 2026-27", while "fy 2026-27" is returned as it stands because the prefix
// test ignores case.
QString GenerateVoucherFlow::boldRun() const
{
    const QString label = rowLabel(m_chosenRow);
    if (label.isEmpty())
        return QStringLiteral("FY the selected FY");
    // Year labels usually carry their "FY" already ("FY 2026-27"); it is not said twice.
    if (label.startsWith(QStringLiteral("FY "), Qt::CaseInsensitive))
        return label;
    return QStringLiteral("FY ") + label;
}

// boldRun() appears here word for word, so a view can find that stretch within the sentence.
QString GenerateVoucherFlow::confirmText() const
{
    return QStringLiteral("This will process all master Opening Balance records for ") + boldRun() +
           QStringLiteral(" and update any existing Opening Balance voucher. Inventory combinations will "
                          "automatically ingest opening batches.");
}

QCoro::Task<> GenerateVoucherFlow::process()
{
    // One request per dialog: only the confirm phase sends, and it leaves that phase at once.
    if (m_phase != Phase::Confirm || rowId(m_chosenRow).isEmpty() || !m_write->isOpen())
        co_return;
    // The phase changes before the first wait, so a second call made meanwhile fails the test
    // above and sends nothing.
    m_phase = Phase::Loading;
    Q_EMIT changed();
    // The dialog may be closed while the request runs. The guarded pointer turns null if this
    // object is destroyed, and then no member may be touched.
    QPointer<GenerateVoucherFlow> self(this);
    // Store and year ids are captured by value so that the send does not depend on this object
    // staying alive. Reading the answer inside the task makes a refusal or an unreadable answer a
    // failure of the send itself, which WriteOnce then gets to judge.
    auto send = [storeId = m_storeId, yearId = rowId(m_chosenRow)]() -> QCoro::Task<Voucher> {
        co_return readAnswer(co_await BooksApi::generateOpeningVoucher(storeId, yearId));
    };
    const WriteResult<Voucher> result = co_await m_write->run<Voucher>(std::move(send));
    if (self)
        settle(result);
}

// Success needs status 200 or 201 and a response that is not text. Otherwise the words come from
// the first of these that exists: the response as text, its "message", its "detail", the general
// text. A 400 with a null "message" and a "detail" of "Year is locked" shows the latter.
GenerateVoucherFlow::Voucher GenerateVoucherFlow::readAnswer(const Json &envelope)
{
    const qint64 status = yearEndStatus(envelope);
    const Json response = envelope.is_object() ? envelope.value("response", Json()) : Json();
    if (status == 200 || status == 201) {
        // A text in place of the voucher is the back-end saying why there is none.
        if (response.is_string())
            refuseYearEnd(jsonText(response), envelope);
        // Both fields may stay empty: a good status with no response, or an object without these
        // keys, still counts as a voucher made.
        Voucher voucher;
        if (response.is_object()) {
            if (const Json number = response.value("voucher_number", Json()); !number.is_null())
                voucher.number = jsonText(number);
            if (const Json warning = response.value("warning", Json()); !warning.is_null())
                voucher.warning = jsonText(warning);
        }
        return voucher;
    }
    if (response.is_string())
        refuseYearEnd(jsonText(response), envelope);
    if (response.is_object() && !response.value("message", Json()).is_null())
        refuseYearEnd(jsonText(response["message"]), envelope);
    if (response.is_object() && !response.value("detail", Json()).is_null())
        refuseYearEnd(jsonText(response["detail"]), envelope);
    refuseYearEnd(kTryAgain, envelope);
}

void GenerateVoucherFlow::takeAnswer(const Json &envelope)
{
    try {
        // readAnswer() finishes before settle() begins, so an exception from it leaves the state
        // untouched until takeFailure() settles it.
        settle({.end = WriteEnd::Saved, .value = readAnswer(envelope)});
    } catch (...) {
        takeFailure(std::current_exception());
    }
}

void GenerateVoucherFlow::takeFailure(std::exception_ptr failure)
{
    // The verdict supplies both the kind of end and the words, and the write's own name for its
    // subject goes into it. No value is set, as there is none to show.
    const WriteVerdict verdict = judgeWriteFailure(failure, m_write->thing());
    settle({.end = verdict.end, .text = verdict.text});
}

// The value is dereferenced only when the result is saved. Each field is either filled or cleared,
// so nothing of an earlier outcome shows beside the new one.
void GenerateVoucherFlow::settle(const WriteResult<Voucher> &result)
{
    m_phase = Phase::Result;
    m_success = result.saved();
    m_voucherNumber = m_success ? result.value->number : QString();
    m_warning = m_success ? result.value->warning : QString();
    m_error = m_success ? QString() : result.text;
    Q_EMIT changed();
}

QString GenerateVoucherFlow::headline() const
{
    return m_success ? QStringLiteral("Voucher Generated!") : QStringLiteral("Generation Failed");
}

// On failure this line carries the error instead. A voucher without a number gives the bare
// "Voucher #:".
QString GenerateVoucherFlow::voucherLine() const
{
    if (!m_success)
        return m_error;
    return m_voucherNumber.isEmpty() ? QStringLiteral("Voucher #:") : QStringLiteral("Voucher #: ") + m_voucherNumber;
}

// ---- the carry-forward ----

CarryForwardFlow::CarryForwardFlow(QString storeId, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_years(new YearListLoader(m_storeId, this)),
      m_write(new WriteOnce(QStringLiteral("carry-forward"), this))
{
    // Source and target are both picked from this one list.
    connect(m_years, &YearListLoader::changed, this, &CarryForwardFlow::changed);
}

// Choosing the year already set as target is accepted here; refusal() then explains the clash and
// canTransfer() blocks the next step.
void CarryForwardFlow::chooseSource(int row)
{
    if (m_phase != Phase::Select || row < 0 || row >= m_years->rows().size())
        return;
    m_source = row;
    m_sourceRow = m_years->rows().at(row);
    Q_EMIT changed();
}

void CarryForwardFlow::chooseTarget(int row)
{
    if (m_phase != Phase::Select || row < 0 || row >= m_years->rows().size())
        return;
    m_target = row;
    // Kept as a copy for the same reason as the source: the ids sent must not shift with a reload.
    m_targetRow = m_years->rows().at(row);
    Q_EMIT changed();
}

// Ids are compared, not row numbers, so one year listed twice cannot be carried into itself.
bool CarryForwardFlow::canTransfer() const
{
    return m_source >= 0 && m_target >= 0 && rowId(m_sourceRow) != rowId(m_targetRow);
}

// Silent until both years are chosen, so the user sees no complaint halfway through.
QString CarryForwardFlow::refusal() const
{
    if (m_source >= 0 && m_target >= 0 && rowId(m_sourceRow) == rowId(m_targetRow))
        return QStringLiteral("Source and target must be different years.");
    return {};
}

// Advice only: initiate() and transfer() do not consult it. A source ending 31 March and a target
// starting 1 April pass, while a target starting 31 March is warned about. If either date is
// missing or unreadable, nothing is said.
QString CarryForwardFlow::warning() const
{
    if (!canTransfer())
        return {};
    const QDate sourceEnd = Format::parseDate(jsonString(m_sourceRow, "end_date"));
    const QDate targetStart = Format::parseDate(jsonString(m_targetRow, "start_date"));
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

// Both picks survive, so the user returns to the selection as it was.
void CarryForwardFlow::cancelConfirm()
{
    if (m_phase != Phase::Confirm)
        return;
    m_phase = Phase::Select;
    Q_EMIT changed();
}

QString CarryForwardFlow::confirmText() const
{
    // Passing both labels to one arg() call fills the places in a single pass, so a "%2" inside
    // the first label would stay plain text.
    return QStringLiteral("Carry forward the closing balances of %1 into %2?")
        .arg(rowLabel(m_sourceRow), rowLabel(m_targetRow));
}

QCoro::Task<> CarryForwardFlow::transfer()
{
    // The years are checked again at the moment of sending, and WriteOnce must still be open.
    if (m_phase != Phase::Confirm || !canTransfer() || !m_write->isOpen())
        co_return;
    m_phase = Phase::Loading;
    Q_EMIT changed();
    QPointer<CarryForwardFlow> self(this);
    // The ids are copied here for the same reason as in the voucher flow: the request may outlast
    // the dialog.
    auto send = [storeId = m_storeId, from = rowId(m_sourceRow), to = rowId(m_targetRow)]() -> QCoro::Task<Carried> {
        co_return readAnswer(co_await BooksApi::carryForward(storeId, from, to));
    };
    const WriteResult<Carried> result = co_await m_write->run<Carried>(std::move(send));
    if (self)
        settle(result);
}

CarryForwardFlow::Carried CarryForwardFlow::readAnswer(const Json &envelope)
{
    const qint64 status = yearEndStatus(envelope);
    const Json response = envelope.is_object() ? envelope.value("response", Json()) : Json();
    // Stricter than the voucher's reading: a good status without an object is refused too, since
    // there would be no counts to show. A text response supplies the words; any other shape gets
    // the general text.
    if ((status != 200 && status != 201) || !response.is_object())
        refuseYearEnd(response.is_string() ? jsonText(response) : kTryAgain, envelope);
    Carried carried;
    // A missing count reads as 0, but a count sent as text throws and the whole answer is treated
    // as unreadable.
    carried.accounts = wholeCount(response, "balance_sheet_accounts_carried");
    carried.items = wholeCount(response, "inventory_items_carried");
    // The figure is kept as text, just as it was sent; when absent, the default "0.00" stands.
    const Json profit = response.value("net_profit", Json());
    if (!profit.is_null())
        carried.netProfit = jsonText(profit);
    const Json flag = response.value("is_profit", Json());
    if (flag.is_boolean()) {
        carried.isProfit = flag.get<bool>();
    } else {
        // Without a flag the side follows the figure's sign.
        const std::optional<double> value = Format::readAmount(profit);
        // -250 is a loss; zero, or a figure that cannot be read, counts as profit.
        carried.isProfit = !(value && *value < 0);
    }
    carried.voucherGenerated = response.value("ob_voucher_generated", Json()) == Json(true);
    const Json voucherError = response.value("ob_voucher_error", Json());
    // This can accompany a success: the balances were carried, yet the voucher reported a problem.
    carried.voucherError = voucherError.is_null() ? QString() : jsonText(voucherError);
    return carried;
}

void CarryForwardFlow::takeAnswer(const Json &envelope)
{
    try {
        settle({.end = WriteEnd::Saved, .value = readAnswer(envelope)});
    } catch (...) {
        takeFailure(std::current_exception());
    }
}

void CarryForwardFlow::takeFailure(std::exception_ptr failure)
{
    const WriteVerdict verdict = judgeWriteFailure(failure, m_write->thing());
    settle({.end = verdict.end, .text = verdict.text});
}

// A failure leaves the counts and profit fields as they were, so they mean something only while
// succeeded() is true.
void CarryForwardFlow::settle(const WriteResult<Carried> &result)
{
    m_phase = Phase::Result;
    m_success = result.saved();
    m_error = m_success ? QString() : result.text;
    if (m_success) {
        const Carried &carried = *result.value;
        m_accounts = carried.accounts;
        m_items = carried.items;
        m_netProfit = carried.netProfit;
        m_isProfit = carried.isProfit;
        m_voucherGenerated = carried.voucherGenerated;
        m_voucherError = carried.voucherError;
    }
    Q_EMIT changed();
}

// The word comes from m_isProfit, not from the text, as in "-250.00 (Loss)".
QString CarryForwardFlow::netProfitLine() const
{
    return m_netProfit + QStringLiteral(" (") + (m_isProfit ? QStringLiteral("Profit") : QStringLiteral("Loss")) +
           QStringLiteral(")");
}

// ---- the trial balance's year ----

TrialBalancePicker::TrialBalancePicker(QString storeId, QObject *parent)
    : QObject(parent), m_years(new YearListLoader(std::move(storeId), this))
{
    // The store id was moved straight into the loader, as the picker sends no request of its own.
    connect(m_years, &YearListLoader::changed, this, &TrialBalancePicker::changed);
}

// With no phases here, the year may be changed at any time; a row out of range keeps the earlier
// choice.
void TrialBalancePicker::choose(int row)
{
    if (row < 0 || row >= m_years->rows().size())
        return;
    m_chosen = row;
    m_row = m_years->rows().at(row);
    Q_EMIT changed();
}

QString TrialBalancePicker::yearId() const
{
    return rowId(m_row);
}

QString TrialBalancePicker::yearLabel() const
{
    return rowLabel(m_row);
}
