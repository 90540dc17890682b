/*
 * Posts JSON bodies to the store back-end and hands the answers back as maps or lists. The simpler
 * calls build a body and return the task made by postForList, postForMap or call, passing the
 * error prefix and, for the latter two, the reader that decides which answers are acceptable.
 * getFinancialYearRows, getStoreBankDetails and getOrderMethods await ApiService::post themselves
 * and inspect the envelope, each with its own strictness. No state is kept between calls; the one
 * order to respect is that an answer of saveBom or produceFromBom goes through writeAccepted
 * before the write counts as done.
 */
#include "core/store_owner_api_service.h"
#include "core/api_exception.h"
#include "core/api_call.h"
#include "core/format.h"
#include "core/log.h"
#include "core/spawn.h"
#include <QDateTime>

namespace {

using ApiCall::anyData;
using ApiCall::call;
using ApiCall::dataIfHttpOk;
using ApiCall::flagIfOk;
using ApiCall::httpOk;
using ApiCall::postForList;
using ApiCall::postForMap;
using ApiCall::readableEnvelope;
using ApiCall::requiredResponseList;
using ApiCall::Verb;

// QString is converted through UTF-8 text. A null QString becomes an empty JSON text, never a JSON
// null.
Json str(const QString &s) { return Json(s.toStdString()); }

// Treats an unset optional and a JSON null alike. The value is tested before it is dereferenced,
// and 0, false and an empty text all count as given.
bool given(const std::optional<Json> &value) { return value && !value->is_null(); }

// "When not empty": absent, null, an empty text and an empty list all stay out of the body.
bool filled(const std::optional<Json> &value)
{
    if (!given(value))
        return false;
    // Only a text of length zero is refused; it is not trimmed, so a single blank counts as
    // filled.
    if (value->is_string())
        return !value->get_ref<const std::string &>().empty();
    // Json::empty() is false for every text, so only containers ask it.
    if (value->is_array() || value->is_object())
        return !value->empty();
    // Numbers and booleans count whatever their value, so an id of 0 is still sent.
    return true;
}

} // namespace

// ---- catalogue and product templates ----

QCoro::Task<Json> StoreOwnerApiService::searchProductCombinations(QString query, QString storeId)
{
    // The page is fixed: one request for at most ten matches, with no way for the caller to ask
    // for the next ten.
    Json body = Json::object({{"query", str(query)}, {"store_access", true}, {"store_id", str(storeId)},
                              {"page", 1}, {"page_size", 10}});
    // Read with anyData as in saveBom, so a refusal inside the envelope comes back as data and the
    // caller has to look at the status.
    return postForMap(QStringLiteral("/search-product-combinations/"), std::move(body),
                      QStringLiteral("Failed to search combinations: "), anyData);
}

QCoro::Task<QList<Json>> StoreOwnerApiService::getUnits(QString storeId)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true}, {"create", false}, {"limit", 100}});
    return postForList(QStringLiteral("/units/"), std::move(body), QStringLiteral("Failed to fetch units: "));
}

// ---- bills of materials and production ----

QCoro::Task<Json> StoreOwnerApiService::saveBom(Json components, RecordId finishedCombinationId,
                                                std::optional<RecordId> orderMethodId, RecordId outputUnitId,
                                                QString storeId, double outputQuantity)
{
    // The true "create" flag marks this as a write; reads such as getGodowns send the same key as
    // false. The components are moved into the body, while the ids go in unchanged, as number or
    // text.
    Json body = Json::object({{"create", true}, {"store_id", str(storeId)}, {"store_access", true},
                              {"finished_combination_id", finishedCombinationId},
                              {"output_quantity", outputQuantity}, {"output_unit_id", outputUnitId},
                              {"components", std::move(components)}});
    // Without an order method the key is left out altogether rather than sent as null.
    if (given(orderMethodId))
        body["order_method_id"] = *orderMethodId;
    return postForMap(QStringLiteral("/bom-operations/"), std::move(body), QStringLiteral("Failed to save BOM: "),
                      anyData);
}

QCoro::Task<Json> StoreOwnerApiService::validateProductionPossibility(RecordId bomId, std::optional<RecordId> godownId,
                                                                      QString storeId, double quantityToProduce)
{
    Json body = Json::object({{"bom_id", bomId}, {"store_id", str(storeId)}, {"quantity_to_produce", quantityToProduce}});
    if (given(godownId))
        body["godown_id"] = *godownId;
    return postForMap(QStringLiteral("/validate-production-possibility/"), std::move(body),
                      QStringLiteral("Failed to validate production: "), dataIfHttpOk);
}

// Shares its endpoint with saveBom; the "produce" flag in place of "create" tells the two
// operations apart. The multiplier is a whole number, unlike the fractional quantity that
// validateProductionPossibility takes.
QCoro::Task<Json> StoreOwnerApiService::produceFromBom(RecordId bomId, QString date, RecordId godownId,
                                                       qint64 quantityMultiplier, std::optional<RecordId> rackId,
                                                       QString storeId)
{
    Json body = Json::object({{"produce", true}, {"bom_id", bomId}, {"store_id", str(storeId)}, {"godown_id", godownId},
                              {"quantity_multiplier", quantityMultiplier}, {"date", str(date)}});
    // Uses filled, not given, so a rack id that is an empty text also stays out of the body;
    // godown_id above is required and sent as it is.
    if (filled(rackId))
        body["rack_id"] = *rackId;
    return postForMap(QStringLiteral("/bom-operations/"), std::move(body),
                      QStringLiteral("Failed to execute production: "), anyData);
}

// Neither write raises on a refusal in the envelope, so a task that completes normally does not
// prove that anything was saved or produced.
bool StoreOwnerApiService::writeAccepted(const Json &answer) { return Envelope(answer).isSuccess(); }

// ---- stock places and stock ----

QCoro::Task<QList<Json>> StoreOwnerApiService::getGodowns(QString storeId)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true}, {"create", false},
                              {"order_by", "name"}, {"limit", 50}});
    // The stock places are shown as all there is: an unreadable answer is a failure, not "no godowns".
    return call<QList<Json>>(Verb::Post, QStringLiteral("/godowns/"), std::move(body),
                             QStringLiteral("Failed to fetch godowns: "), requiredResponseList);
}

QCoro::Task<QList<Json>> StoreOwnerApiService::getRacks(QString storeId)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true}, {"create", false},
                              {"order_by", "name"}, {"limit", 1000}});
    // Takes the same strict reader as getGodowns, so an unreadable answer raises instead of
    // looking like a store without racks.
    return call<QList<Json>>(Verb::Post, QStringLiteral("/racks/"), std::move(body),
                             QStringLiteral("Failed to fetch racks: "), requiredResponseList);
}

QCoro::Task<QList<Json>> StoreOwnerApiService::getRacksByGodown(RecordId godownId, QString storeId)
{
    // The filter sits under "query" and admits active racks of one godown only, whereas getRacks
    // filters by store alone. Neither an order nor a limit is sent, so both are left to the
    // back-end.
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true}, {"create", false},
                              {"query", Json::object({{"godown", godownId}, {"is_active", true}})}});
    return postForList(QStringLiteral("/racks/"), std::move(body), QStringLiteral("Failed to fetch racks: "));
}

// ---- purchases ----

// ---- parties and partner stores ----

// ---- books of account, receipts and GST reports ----

QCoro::Task<Json> StoreOwnerApiService::getFinancialYears(QString storeId, std::optional<Json> query)
{
    // Only a missing query is replaced by an empty object; a query that holds a JSON null is
    // passed on as null.
    Json body = Json::object({{"create", false}, {"store_id", str(storeId)}, {"store_access", true},
                              {"query", query ? std::move(*query) : Json::object()}, {"order_by", "-start_date"},
                              {"limit", 50}, {"offset", 0}});
    return postForMap(QStringLiteral("/financial-year-operations/"), std::move(body),
                      QStringLiteral("Failed to fetch financial years: "), readableEnvelope);
}

QCoro::Task<Json> StoreOwnerApiService::getFinancialYearRows(QString storeId)
{
    Json body = Json::object({{"store_id", str(storeId)}});
    const ApiResult result = co_await ApiService::post(QStringLiteral("/financial-years/"), std::move(body), true);
    const Envelope envelope(result);
    // Tested before requireSuccess, so an answer that is no object ends as an empty array and is
    // not judged as a refusal.
    if (!envelope.isObject())
        co_return Json::array();
    // A refusal is a failure with the back-end's message, never "no years".
    envelope.requireSuccess();
    const Json *rows = envelope.response();
    if (!rows)
        co_return Json::array();
    if (!rows->is_array())
        throw GeneralException(QStringLiteral("the financial years are not a list"));
    // One bad row fails the whole list: for an array of one record and the number 5 nothing is
    // returned, not even the record.
    for (const Json &row : *rows) {
        if (!row.is_object())
            throw GeneralException(QStringLiteral("a financial year is not a record"));
    }
    co_return *rows;
}

// ---- payout accounts ----

QCoro::Task<QList<Json>> StoreOwnerApiService::getStoreBankDetails(QString storeId,
                                                                   std::optional<RecordId> financialYearId)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true}, {"create", false},
                              {"order_by", "bank_name"}, {"limit", 50}});
    if (given(financialYearId))
        body["financial_year_id"] = *financialYearId;
    // The body holds ids only. Of the answer only counts and ids are printed: account
    // numbers, UPI ids, IFSC codes, holders and addresses stay out of the log.
    qCDebug(lcConsole).noquote() << QStringLiteral("Fetching bank details with body: ") + QString::fromUtf8(jsonBytes(body));
    // The request and the reading of its answer share this block, so a failure of either leaves
    // under the same prefix.
    try {
        const ApiResult result = co_await ApiService::post(QStringLiteral("/store-bank-details/"), body, true);
        // The Envelope is a temporary that ends with this statement, while the pointer is used in
        // the next one, so result has to stay a named local.
        const Json *response = Envelope(result).response();
        // Logged before the strict reading, so the status is on record even when that raises. A
        // "response" that is an object gives "HTTP 200, 0 entries" and then fails below.
        qCDebug(lcConsole).noquote() << QStringLiteral("Bank Details Response: HTTP %1, %2 entries")
                                            .arg(result.statusCode)
                                            .arg(response && response->is_array() ? qsizetype(response->size()) : 0);
        // An answer that is no whole envelope is one the list cannot read, never "no accounts".
        QList<Json> accounts = ApiCall::wholeResponseList(result);
        // An account without an id shows as "?", so text ids "7" and none print as "2 accounts,
        // ids [7, ?]".
        QStringList ids;
        for (const Json &account : accounts)
            ids.append(jsonString(account, "id", QStringLiteral("?")));
        qCDebug(lcConsole).noquote() << QStringLiteral("Parsed Bank Details List: %1 accounts, ids [%2]")
                                            .arg(accounts.size())
                                            .arg(ids.join(QStringLiteral(", ")));
        co_return accounts;
    } catch (...) {
        const QString text = ApiCall::failureText(std::current_exception());
        qCDebug(lcConsole).noquote() << QStringLiteral("Error fetching bank details: ") + text;
        // The new exception replaces the inner one, so its kind is carried over explicitly; with
        // the text alone, callers could no longer tell a refusal from a malformed answer.
        throw GeneralException(QStringLiteral("Failed to fetch store bank details: ") + text,
                               failureKind(std::current_exception()));
    }
}

// ---- order methods ----

QCoro::Task<QList<Json>> StoreOwnerApiService::getOrderMethods(QString storeId)
{
    // Declared outside the try block so that the handler can empty it and the single co_return
    // serves both outcomes.
    QList<Json> methods;
    try {
        Json body = Json::object({{"customer_user_id", ""}, {"store_access", true}, {"store_id", str(storeId)},
                                  {"query", Json::object()}});
        const ApiResult result = co_await ApiService::post(QStringLiteral("/order-method/"), std::move(body), true);
        const Json *response = Envelope(result).response();
        // The envelope's status is not looked at.
        if (httpOk(result) && response && response->is_array()) {
            for (const Json &entry : *response) {
                if (!entry.is_object())
                    continue;
                const auto id = entry.find("id");
                const auto name = entry.find("order_method_name");
                // The end() tests come before is_null() because an end iterator must not be
                // dereferenced. An entry lacking either value is skipped and the others are kept,
                // unlike in getFinancialYearRows.
                if (id == entry.end() || id->is_null() || name == entry.end() || name->is_null())
                    continue;
                // Both values become texts and the name key is shortened: id 7 with
                // order_method_name "Counter" gives id "7" and name "Counter".
                methods.append(Json::object({{"id", str(jsonText(*id))}, {"name", str(jsonText(*name))}}));
            }
        }
    } catch (...) {
        // Entries gathered before the failure are dropped too, so the caller gets a full pass or
        // nothing. An empty list can therefore mean a failed request as well as no order methods.
        methods.clear();
    }
    co_return methods;
}
