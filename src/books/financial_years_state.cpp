#include "books/financial_years_state.h"
#include "core/api_call.h"
#include "core/format.h"
#include "core/spawn.h"
#include "core/store_owner_api_service.h"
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
    QString failure;
    try {
        envelope = co_await StoreOwnerApiService::getFinancialYears(m_storeId, queryFor(m_filter));
    } catch (...) {
        failure = exceptionText(std::current_exception());
    }
    if (!self || !ticket.isCurrent())
        co_return QString();
    m_loading = false;
    if (failure.isEmpty()) {
        m_years.clear();
        const Json rows = envelope.is_object() ? envelope.value("response", Json::array()) : Json::array();
        if (rows.is_array())
            for (const Json &row : rows)
                m_years << FinancialYear::fromJson(row);
        const Json count = envelope.is_object() ? envelope.value("count", Json()) : Json();
        m_total = count.is_number() ? qint64(count.get<double>()) : m_years.size();
    }
    Q_EMIT changed();
    co_return failure;
}

CreateYearForm::CreateYearForm(QString storeId, QObject *parent) : QObject(parent), m_storeId(std::move(storeId)) {}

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

QCoro::Task<bool> CreateYearForm::create()
{
    if (!canCreate())
        co_return false;
    m_error = problem();
    if (!m_error.isEmpty()) {
        Q_EMIT changed();
        co_return false;
    }
    m_busy = true;
    Q_EMIT changed();
    QPointer<CreateYearForm> self(this);
    bool created = false;
    QString error;
    try {
        const Json envelope = co_await StoreOwnerApiService::createFinancialYear(
            Format::date(*m_end), m_active, m_locked, Format::date(*m_start), m_storeId);
        created = StoreOwnerApiService::writeAccepted(envelope);
        if (!created)
            error = ApiCall::refusalText(envelope, {.words = ApiCall::Words::MessageThenAnyResponse,
                                                    .fallback = QStringLiteral("Failed to create")});
    } catch (...) {
        error = QStringLiteral("Error: ") + exceptionText(std::current_exception());
    }
    if (!self)
        co_return created;
    m_busy = false;
    m_error = error;
    Q_EMIT changed();
    co_return created;
}
