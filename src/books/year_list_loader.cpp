#include "books/year_list_loader.h"
#include "core/api_call.h"
#include "core/failure_words.h"
#include "core/loadable.h"
#include "core/spawn.h"
#include "core/store_lists_api.h"

namespace {
bool flagSet(const Json &row, const char *key)
{
    return row.is_object() && row.value(key, Json()) == Json(true);
}
} // namespace

YearListLoader::YearListLoader(QString storeId, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_state(new LoadState(this))
{
    m_state->setWords(wordsFor({.prefix = QStringLiteral("Failed to load financial years: ")}));
    m_state->setRetry([this] { load(); });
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
    const auto ticket = m_state->begin();
    QList<Json> rows;
    std::exception_ptr failure;
    try {
        const Json answer = co_await StoreListsApi::getFinancialYearRows(m_storeId);
        for (const Json &row : answer)
            rows << row;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!ticket.isCurrent())
        co_return;
    if (failure) {
        m_state->fail(failure);
        co_return;
    }
    m_rows = rows;
    m_state->succeed(rows.isEmpty());
}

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
