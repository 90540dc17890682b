#include "core/store_lists_api.h"
#include "core/api_exception.h"
#include "core/api_call.h"
#include "core/private/envelope.h"
#include "core/private/api_service_road.h"
#include "core/format.h"
#include "core/log.h"
#include "core/spawn.h"
#include <QDateTime>

namespace {

using ApiCall::call;
using ApiCall::postForList;
using ApiCall::postForMap;
using ApiCall::readableEnvelope;
using ApiCall::requiredResponseList;
using ApiCall::Verb;

Json str(const QString &s) { return Json(s.toStdString()); }

bool given(const std::optional<Json> &value) { return value && !value->is_null(); }

} // namespace

QCoro::Task<QList<Json>> StoreListsApi::getUnits(QString storeId)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true}, {"create", false}, {"limit", 100}});
    return postForList(QStringLiteral("/units/"), std::move(body), QStringLiteral("Failed to fetch units: "));
}

// ---- stock places and stock ----

QCoro::Task<QList<Json>> StoreListsApi::getGodowns(QString storeId)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true}, {"create", false},
                              {"order_by", "name"}, {"limit", 50}});
    // The stock places are shown as all there is: an unreadable answer is a failure, not "no godowns".
    return call<QList<Json>>(Verb::Post, QStringLiteral("/godowns/"), std::move(body),
                             QStringLiteral("Failed to fetch godowns: "), requiredResponseList);
}

QCoro::Task<QList<Json>> StoreListsApi::getRacks(QString storeId)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true}, {"create", false},
                              {"order_by", "name"}, {"limit", 1000}});
    return call<QList<Json>>(Verb::Post, QStringLiteral("/racks/"), std::move(body),
                             QStringLiteral("Failed to fetch racks: "), requiredResponseList);
}

// ---- financial years ----

QCoro::Task<Json> StoreListsApi::getFinancialYears(QString storeId, std::optional<Json> query)
{
    Json body = Json::object({{"create", false}, {"store_id", str(storeId)}, {"store_access", true},
                              {"query", query ? std::move(*query) : Json::object()}, {"order_by", "-start_date"},
                              {"limit", 50}, {"offset", 0}});
    return postForMap(QStringLiteral("/financial-year-operations/"), std::move(body),
                      QStringLiteral("Failed to fetch financial years: "), readableEnvelope);
}

QCoro::Task<Page> StoreListsApi::financialYearsPage(QString storeId, std::optional<Json> query,
                                                    ApiCall::PageShape shape, ApiCall::Rules pageRules)
{
    const Json envelope = co_await getFinancialYears(std::move(storeId), std::move(query));
    co_return ApiCall::readPage(envelope, shape, pageRules);
}

QCoro::Task<Json> StoreListsApi::getFinancialYearRows(QString storeId)
{
    Json body = Json::object({{"store_id", str(storeId)}});
    const ApiResult result = co_await ApiServiceRoad::post(QStringLiteral("/financial-years/"), std::move(body), true);
    // Read strictly: a refusal is the back-end's words, and an answer that is no whole envelope holding a
    // list of records could not be read; neither is "no years".
    Json rows = Json::array();
    for (Json &row : requiredResponseList(result))
        rows.push_back(std::move(row));
    co_return rows;
}

// ---- payout accounts ----

QCoro::Task<QList<Json>> StoreListsApi::getStoreBankDetails(QString storeId,
                                                                   std::optional<RecordId> financialYearId)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true}, {"create", false},
                              {"order_by", "bank_name"}, {"limit", 50}});
    if (given(financialYearId))
        body["financial_year_id"] = *financialYearId;
    // The body holds ids only. Of the answer only counts and ids are printed: account
    // numbers, UPI ids, IFSC codes, holders and addresses stay out of the log.
    qCDebug(lcConsole).noquote() << QStringLiteral("Fetching bank details with body: ") + QString::fromUtf8(jsonBytes(body));
    try {
        const ApiResult result = co_await ApiServiceRoad::post(QStringLiteral("/store-bank-details/"), body, true);
        const Json *response = Envelope(result).response();
        qCDebug(lcConsole).noquote() << QStringLiteral("Bank Details Response: HTTP %1, %2 entries")
                                            .arg(result.statusCode)
                                            .arg(response && response->is_array() ? qsizetype(response->size()) : 0);
        // An answer that is no whole envelope is one the list cannot read, never "no accounts".
        QList<Json> accounts = ApiCall::wholeResponseList(result);
        QStringList ids;
        for (const Json &account : accounts)
            ids.append(jsonString(account, "id", QStringLiteral("?")));
        qCDebug(lcConsole).noquote() << QStringLiteral("Parsed Bank Details List: %1 accounts, ids [%2]")
                                            .arg(accounts.size())
                                            .arg(ids.join(QStringLiteral(", ")));
        co_return accounts;
    } catch (...) {
        qCDebug(lcConsole).noquote() << QStringLiteral("Error fetching bank details: ")
                                            + ApiCall::failureText(std::current_exception());
        throw GeneralException(QStringLiteral("Failed to fetch store bank details: "), std::current_exception());
    }
}
