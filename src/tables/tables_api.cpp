/*
 * Builds the JSON bodies for listing, creating and updating a store's tables and hands them to
 * ApiCall, which carries out the request. All three use one path, so the verb and the body tell
 * them apart. The form is sent as it stands, so it has to pass TableRules::checkForm first.
 */
#include "tables/tables_api.h"

namespace {
Json additionalData(const TableForm &form)
{
    // Seats goes out as a number, under the same keys TableRules reads back.
    return Json::object({{"seats", form.seats}, {"section", toStd(form.section)}});
}

// A refusal shows the back-end's message, else its "response" (field errors as they came), else ours.
ApiCall::Options refusedAs(const char *fallback)
{
    // The fallback is decoded as Latin-1, so it must not hold characters outside that set.
    return {.rules = {.words = ApiCall::Words::MessageThenAnyResponse, .fallback = QString::fromLatin1(fallback)}};
}
} // namespace

Json TablesApi::listBody(const QString &storeId)
{
    // Listing and creating are both POSTs to the same path; "create" false is what marks this one
    // as a read.
    return Json::object({{"store_id", toStd(storeId)}, {"store_access", true}, {"create", false}});
}

Json TablesApi::createBody(const QString &storeId, const TableForm &form)
{
    return Json::object({{"store_id", toStd(storeId)},
                         {"store_access", true},
                         {"create", true},
                         {"table_number", toStd(form.tableNumber)},
                         {"additional_data", additionalData(form)}});
}

Json TablesApi::updateBody(const QString &storeId, const TableForm &form)
{
    // Both switches are sent on every update, so a form left at its defaults would make the table
    // active and not reserved.
    return Json::object({{"store_id", toStd(storeId)},
                         {"store_access", true},
                         {"table_id", toStd(form.tableId)},
                         {"table_number", toStd(form.tableNumber)},
                         {"additional_data", additionalData(form)},
                         {"is_active", form.isActive},
                         {"is_reserved", form.isReserved}});
}

QCoro::Task<Json> TablesApi::listTables(QString storeId)
{
    Json body = listBody(storeId);
    return ApiCall::read(ApiCall::ReadVerb::Post, kPath, std::move(body), refusedAs("Failed to load tables."));
}

QCoro::Task<ApiCall::WriteOutcome> TablesApi::createTable(const WritePass &pass, QString storeId, TableForm form)
{
    Json body = createBody(storeId, form);
    return ApiCall::write(pass, ApiCall::WriteVerb::Post, kPath, std::move(body), refusedAs("Failed to create table."));
}

QCoro::Task<ApiCall::WriteOutcome> TablesApi::updateTable(const WritePass &pass, QString storeId, TableForm form)
{
    Json body = updateBody(storeId, form);
    return ApiCall::write(pass, ApiCall::WriteVerb::Put, kPath, std::move(body), refusedAs("Failed to update table."));
}
