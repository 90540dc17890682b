/*
 * Loads a store's payout accounts and its financial years through two independent loads, and
 * reports a change in either as the one signal changed(). The year filter is plain state that
 * fetchAccounts() reads when it starts, so setYearFilter() stores it first and then loads. Held
 * accounts are replaced when an answer arrives, not when a load begins.
 */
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
    : QObject(parent), m_storeId(std::move(storeId)), m_load(new Loadable<QList<Json>>(this)), m_yearsLoad(new Loadable<Page>(this))
{
    m_load->setKeepsStale(false);
    m_load->setFailureSubject({.prefix = QStringLiteral("Error: ")});
    connect(m_load, &LoadState::changed, this, &PayoutAccountsModel::changed);
    // However the years are read (a fetch, or read again after a write on the page), the tab hears it.
    connect(m_yearsLoad, &LoadState::changed, this, &PayoutAccountsModel::changed);
}

QCoro::Task<> PayoutAccountsModel::fetchAccounts()
{
    std::optional<RecordId> year;
    if (!m_filter.isEmpty() && m_filter != QLatin1String(kAllYears))
        year = Json(toStd(m_filter));
    // Store and year are captured by value, so this request keeps its own year even if the filter
    // changes while it is under way.
    auto ask = [storeId = m_storeId, year] { return StoreListsApi::getStoreBankDetails(storeId, year); };
    Loadable<QList<Json>>::Ends ends;
    ends.answered = [this](const QList<Json> &listed) {
        m_records.clear();
        m_skipped = 0;
        // Five rows of which one has no id give four records and a skipped count of 1.
        for (const Json &row : listed) {
            if (hasRecordId(row))
                m_records.append(row);
            else
                ++m_skipped;
        }
    };
    co_await m_load->load(std::move(ask), QString(), std::move(ends));
}

QCoro::Task<> PayoutAccountsModel::fetchYears()
{
    auto ask = [storeId = m_storeId] {
        return StoreListsApi::financialYearsPage(storeId, std::nullopt, ApiCall::PageShape(), ApiCall::Rules());
    };
    Loadable<Page>::Ends ends;
    ends.answered = [this](const Page &rows) {
        // The years to choose from: the maps of the list; an answer without one keeps the years held.
        if (rows.listed) {
            m_years.clear();
            // Rows that are not JSON objects are passed over without being counted.
            for (const Json &row : rows.records)
                if (row.is_object())
                    m_years.append(FinancialYear::fromJson(row));
        }
    };
    ends.failed = [](std::exception_ptr failure) {
        qCWarning(lcConsole).noquote() << QStringLiteral("Error fetching financial years: ") + ApiCall::failureText(failure);
        return true;
    };
    co_await m_yearsLoad->load(std::move(ask), QString(), std::move(ends));
}

QCoro::Task<> PayoutAccountsModel::setYearFilter(QString yearId)
{
    // An empty id is stored as "all", so yearFilter() has one spelling for no filter.
    m_filter = yearId.isEmpty() ? QString::fromLatin1(kAllYears) : yearId;
    co_await fetchAccounts();
}
