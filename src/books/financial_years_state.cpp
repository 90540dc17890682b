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
