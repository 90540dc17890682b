#include "books/year_list_loader.h"
#include "core/api_call.h"
#include "core/spawn.h"
#include "core/store_owner_api_service.h"

namespace {
bool flagSet(const Json &row, const char *key)
{
    return row.is_object() && row.value(key, Json()) == Json(true);
}
} // namespace

YearListLoader::YearListLoader(QString storeId, QObject *parent) : QObject(parent), m_storeId(std::move(storeId)) {}

void YearListLoader::load()
{
    spawn(loadNow());
}

QCoro::Task<> YearListLoader::loadNow()
{
    const auto ticket = m_latest.next();
    m_loading = true;
    m_error.clear();
    Q_EMIT changed();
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
    if (!ticket.isCurrent())
        co_return;
    m_loading = false;
    m_error = error;
    if (error.isEmpty())
        m_rows = rows;
    Q_EMIT changed();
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
