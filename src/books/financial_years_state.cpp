/*
 * Loads a store's financial years for one chosen filter and keeps the rows, the total and the
 * skipped count for a view to read. load() stores the filter, turns it into a query with
 * queryFor() and gives the Loadable both the request and the callback that refills the fields from
 * an answer. The Loadable's change signal is passed on as changed().
 */
#include "books/financial_years_state.h"
#include "core/api_call.h"
#include "core/failure_words.h"
#include "core/format.h"
#include "core/readable_records.h"
#include "core/spawn.h"
#include "core/store_lists_api.h"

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
    // "All" and any text not matched above end here with an empty object, which restricts nothing.
    return Json::object();
}

FinancialYearsState::FinancialYearsState(QString storeId, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_load(new Loadable<Page>(this))
{
    m_load->setFailureSubject({.prefix = QStringLiteral("Error: ")});
    m_load->setRetry([this] {
        // The task is handed in as a parameter because a coroutine keeps its parameters in its own
        // frame, while a lambda's captures would be gone with the temporary lambda.
        spawn([](QCoro::Task<QString> again) -> QCoro::Task<> { co_await std::move(again); }(reload()));
    });
    connect(m_load, &LoadState::changed, this, &FinancialYearsState::changed);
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
    // Store id and query are copied into the request, so a later load() that changes m_filter
    // cannot alter this one.
    auto ask = [storeId = m_storeId, query = queryFor(m_filter)] {
        // A whole envelope with its list of years: anything less cannot be read.
        ApiCall::PageShape shape{.beside = {"/count"}};
        shape.readable = [](const Json &row) { return holdsTextOrNumber(row, "id"); };
        return StoreListsApi::financialYearsPage(storeId, query, std::move(shape), ApiCall::Rules{.wholeEnvelope = true});
    };
    Loadable<Page>::Ends ends;
    ends.answered = [this](const Page &rows) {
        // Rows are appended below, so the years of the previous answer must go first.
        m_years.clear();
        for (const Json &row : rows.records)
            m_years << FinancialYear::fromJson(row);
        m_skipped = rows.skipped;
        const Json &count = rows.beside.at("/count");
        // Without a numeric count the total falls back to the rows kept: 12 readable years and a
        // null count give 12.
        m_total = count.is_number() ? qint64(count.get<double>()) : m_years.size();
    };
    const LoadEnd end = co_await m_load->load(std::move(ask), m_filter, std::move(ends));
    co_return end == LoadEnd::Failed ? m_load->failureText() : QString();
}
