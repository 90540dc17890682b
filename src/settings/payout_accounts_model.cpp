#include "settings/payout_accounts_model.h"
#include "core/failure_words.h"
#include "core/readable_records.h"
#include "core/api_call.h"
#include "core/log.h"
#include "core/store_lists_api.h"
#include "core/write_once.h"
#include "settings/settings_api.h"
#include <QPointer>

PayoutAccountsModel::PayoutAccountsModel(QString storeId, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_load(new LoadState(this)), m_yearsLoad(new LoadState(this))
{
    m_load->setKeepsStale(false);
}

QCoro::Task<> PayoutAccountsModel::fetchAccounts()
{
    const auto ticket = m_load->begin();
    Q_EMIT changed();
    std::optional<RecordId> year;
    if (!m_filter.isEmpty() && m_filter != QLatin1String(kAllYears))
        year = Json(toStd(m_filter));
    std::optional<QList<Json>> listed;
    std::exception_ptr failure;
    try {
        listed = co_await StoreListsApi::getStoreBankDetails(m_storeId, year);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!ticket.isCurrent())
        co_return;
    if (listed) {
        m_records.clear();
        m_skipped = 0;
        for (Json &row : *listed) {
            if (hasRecordId(row))
                m_records.append(std::move(row));
            else
                ++m_skipped;
        }
        m_load->succeed();
    } else {
        m_load->fail(failureKind(failure), ownerText(failure, {.prefix = QStringLiteral("Error: ")}));
    }
    Q_EMIT changed();
}

QCoro::Task<> PayoutAccountsModel::fetchYears()
{
    const auto ticket = m_yearsLoad->begin();
    std::optional<Page> rows;
    std::exception_ptr failure;
    try {
        const ApiCall::PageShape shape;   // out of the co_await (GCC 12)
        rows = co_await StoreListsApi::financialYearsPage(m_storeId, std::nullopt, shape, ApiCall::Rules());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!ticket.isCurrent())
        co_return;
    if (failure) {
        qCWarning(lcConsole).noquote() << QStringLiteral("Error fetching financial years: ") + ApiCall::failureText(failure);
        m_yearsLoad->fail(failure);
        co_return;
    }
    // The years to choose from: the maps of the list; an answer without one keeps the years held.
    if (rows->listed) {
        m_years.clear();
        for (const Json &row : rows->records)
            if (row.is_object())
                m_years.append(FinancialYear::fromJson(row));
    }
    m_yearsLoad->succeed();
    Q_EMIT changed();
}

QCoro::Task<> PayoutAccountsModel::setYearFilter(QString yearId)
{
    m_filter = yearId.isEmpty() ? QString::fromLatin1(kAllYears) : yearId;
    co_await fetchAccounts();
}
