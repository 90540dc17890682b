#include "books/financial_years_state.h"
#include "core/api_call.h"
#include "core/format.h"
#include "core/readable_records.h"
#include "core/spawn.h"
#include "core/store_owner_api_service.h"
#include "core/write_once.h"
#include <QPointer>

const QStringList &FinancialYearsState::filters()
{
    static const QStringList list{QStringLiteral("All"), QStringLiteral("Active"), QStringLiteral("Inactive"),
                                  QStringLiteral("Locked"), QStringLiteral("Unlocked")};
    return list;
}

Json FinancialYearsState::queryFor(const QString &filter)
{
    if (filter == QStringLiteral("Active"))
        return Json::object({{"is_active", true}});
    if (filter == QStringLiteral("Inactive"))
        return Json::object({{"is_active", false}});
    if (filter == QStringLiteral("Locked"))
        return Json::object({{"is_locked", true}});
    if (filter == QStringLiteral("Unlocked"))
        return Json::object({{"is_locked", false}});
    return Json::object();
}

FinancialYearsState::FinancialYearsState(QString storeId, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId))
{
}

int FinancialYearsState::activeCount() const
{
    return int(std::count_if(m_years.begin(), m_years.end(), [](const FinancialYear &y) { return y.isActive; }));
}

int FinancialYearsState::lockedCount() const
{
    return int(std::count_if(m_years.begin(), m_years.end(), [](const FinancialYear &y) { return y.isLocked; }));
}

QCoro::Task<QString> FinancialYearsState::load(QString filter)
{
    m_filter = std::move(filter);
    m_loading = true;
    Q_EMIT changed();
    const auto ticket = m_loads.next();
    QPointer<FinancialYearsState> self(this);
    Json envelope;
    ReadableRecords rows;
    std::exception_ptr failure;
    try {
        envelope = co_await StoreOwnerApiService::getFinancialYears(m_storeId, queryFor(m_filter));
        // No "response" is no year; one that is null or no list cannot be read.
        rows = readableRecords(envelope.value("response", Json::array()),
                               [](const Json &row) { return holdsTextOrNumber(row, "id"); });
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !ticket.isCurrent())
        co_return QString();
    m_loading = false;
    m_failure = failure;
    if (!failure) {
        m_years.clear();
        for (const Json &row : rows.records)
            m_years << FinancialYear::fromJson(row);
        m_skipped = rows.skipped;
        const Json count = envelope.value("count", Json());
        m_total = count.is_number() ? qint64(count.get<double>()) : m_years.size();
    }
    Q_EMIT changed();
    if (!failure)
        co_return QString();
    co_return failureKind(failure) == FailureKind::Malformed ? ownerText(failure) : exceptionText(failure);
}

CreateYearForm::CreateYearForm(QString storeId, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_write(new WriteOnce(QStringLiteral("financial year"), this))
{
    connect(m_write, &WriteOnce::changed, this, &CreateYearForm::changed);
}

bool CreateYearForm::canCreate() const { return m_start && m_end && m_write->isOpen(); }

bool CreateYearForm::isBusy() const { return m_write->isBusy(); }

void CreateYearForm::chooseStart(const QDate &date)
{
    m_start = date;
    if (!m_end)
        m_end = date.addYears(1).addDays(-1);
    Q_EMIT changed();
}

void CreateYearForm::chooseEnd(const QDate &date)
{
    m_end = date;
    Q_EMIT changed();
}

QDate CreateYearForm::pickerStart(bool startField, const QDate &today) const
{
    const std::optional<QDate> &chosen = startField ? m_start : m_end;
    return chosen.value_or(today);
}

QString CreateYearForm::fieldText(const std::optional<QDate> &date)
{
    return date ? Format::englishDate(*date, QStringLiteral("MM/dd/yyyy")) : QString();
}

QString CreateYearForm::previewTitle() const
{
    if (!m_start || !m_end)
        return {};
    return QStringLiteral("FY %1 - %2").arg(m_start->year()).arg(m_end->year() % 100, 2, 10, QLatin1Char('0'));
}

QString CreateYearForm::previewDates() const
{
    if (!m_start || !m_end)
        return {};
    const QString pattern = QStringLiteral("MMM dd, yyyy");
    return Format::englishDate(*m_start, pattern) + QStringLiteral("  \u2014  ") + Format::englishDate(*m_end, pattern);
}

QString CreateYearForm::problem() const
{
    if (m_start && m_end && *m_end < *m_start)
        return QStringLiteral("End date must not be before the start date.");
    return {};
}

QCoro::Task<WriteEnd> CreateYearForm::create()
{
    if (!canCreate())
        co_return WriteEnd::Ignored;
    m_error = problem();
    if (!m_error.isEmpty()) {
        Q_EMIT changed();
        co_return WriteEnd::Refused;
    }
    QPointer<CreateYearForm> self(this);
    auto send = [endDate = Format::date(*m_end), active = m_active, locked = m_locked, startDate = Format::date(*m_start),
                 storeId = m_storeId]() -> QCoro::Task<ApiCall::WriteOutcome> {
        const Json envelope = co_await StoreOwnerApiService::createFinancialYear(endDate, active, locked, startDate, storeId);
        ApiCall::WriteOutcome outcome{.accepted = StoreOwnerApiService::writeAccepted(envelope)};
        if (!outcome.accepted)
            outcome.message = ApiCall::refusalText(envelope, {.words = ApiCall::Words::MessageThenAnyResponse,
                                                              .fallback = QStringLiteral("Failed to create")});
        co_return outcome;
    };
    const WriteResult<ApiCall::WriteOutcome> result = co_await m_write->run<ApiCall::WriteOutcome>(std::move(send));
    if (!self)
        co_return result.end;
    m_error = result.text;
    Q_EMIT changed();
    co_return result.end;
}
