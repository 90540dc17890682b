/*
 * Fetches a store's financial year rows and turns each row's flags into chips. load() spawns
 * loadNow(), whose answer refills m_rows, while the Loadable keeps the phase and failure that
 * isLoading() and error() read and passes its changes on as changed().
 */
#include "books/year_list_loader.h"
#include "core/api_call.h"
#include "core/failure_words.h"
#include "core/loadable.h"
#include "core/spawn.h"
#include "core/store_lists_api.h"

namespace {
// Strict test: only a JSON true counts. A missing key falls back to Json(), and a row that is no
// object is refused before the lookup.
bool flagSet(const Json &row, const char *key)
{
    return row.is_object() && row.value(key, Json()) == Json(true);
}
} // namespace

YearListLoader::YearListLoader(QString storeId, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_state(new Loadable<Json>(this))
{
    m_state->setFailureSubject({.prefix = QStringLiteral("Failed to load financial years: ")});
    m_state->setRetry([this] { load(); });
    m_state->setEmptyWhen([](const Json &rows) { return rows.empty(); });
    connect(m_state, &LoadState::changed, this, &YearListLoader::changed);
}

bool YearListLoader::isLoading() const
{
    return m_state->isLoading();
}

QString YearListLoader::error() const
{
    return m_state->hasFailed() ? m_state->failureText() : QString();
}

void YearListLoader::load()
{
    spawn(loadNow());
}

QCoro::Task<> YearListLoader::loadNow()
{
    auto ask = [storeId = m_storeId] { return StoreListsApi::getFinancialYearRows(storeId); };
    Loadable<Json>::Ends ends;
    ends.answered = [this](const Json &answer) {
        // Rows are replaced only when an answer arrives, so a failed reload leaves the earlier
        // ones.
        m_rows.clear();
        for (const Json &row : answer)
            m_rows << row;
    };
    co_await m_state->load(std::move(ask), QString(), std::move(ends));
}

// With all three flags set, withCurrent gives Current, Active, Locked; without it, Active, Locked.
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
