#pragma once
#include "core/api_call.h"
#include "core/json.h"
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// The stock area's own back-end calls: saving godowns and racks, a rack's stock batches and the
// store-wide batch search, a batch's two sale channels, and the stock summary of a financial year.
// The lists of godowns and racks are core's (StoreListsApi::getGodowns / getRacks).
namespace StockApi {
inline const QString kGodownsPath = QStringLiteral("/godowns/");
inline const QString kRacksPath = QStringLiteral("/racks/");
inline const QString kInventoryPath = QStringLiteral("/product-inventory/");
inline const QString kInventorySearchPath = QStringLiteral("/product-inventory-search/");
inline const QString kStockSummaryPath = QStringLiteral("/reports/stock-summary/");
inline constexpr int kBatchPageSize = 25;

// What a godown or a rack form sends, already trimmed.
struct GodownFields
{
    QString name;
    QString description;
    QString address;
    bool isActive = true;
    bool isPrimary = false;
};
struct RackFields
{
    QString name;
    qint64 level = 1;
    QString description;
    bool isActive = true;
};

Json createGodownBody(const QString &storeId, const GodownFields &fields);
// The godown's id goes in its text form, whatever the record held.
Json updateGodownBody(const QString &storeId, const QString &godownId, const GodownFields &fields);
Json createRackBody(const QString &storeId, const QString &godownId, const RackFields &fields);

// Saves are accepted on envelope status 200 or 201, and an answer without an envelope counts as
// saved. A refusal carries the back-end's message, else "Failed to create godown" (and so on); a
// failed request raises under "Failed to create godown: " (and so on), its kind kept.
QCoro::Task<ApiCall::WriteOutcome> createGodown(const WritePass &pass, QString storeId, GodownFields fields);
QCoro::Task<ApiCall::WriteOutcome> updateGodown(const WritePass &pass, QString storeId, QString godownId, GodownFields fields);
QCoro::Task<ApiCall::WriteOutcome> createRack(const WritePass &pass, QString storeId, QString godownId, RackFields fields);

// The body always asks "-purchase_timestamp", whatever the screen sorts by.
Json batchesBody(const QString &storeId, const QString &rackId, const QString &godownId, int page);
// The search names no rack, no godown and no page size; the query is trimmed here.
Json batchSearchBody(const QString &storeId, const QString &query, int page);

// One page of batches: the records as sent, and (Page::total) the back-end's count of them all;
// none when the answer does not say.
// A refusal or an answer without a list of records raises; every failure goes under
// "Failed to fetch product inventory: " / "Failed to search product inventory: ".
QCoro::Task<Page> batches(QString storeId, QString rackId, QString godownId, int page);
QCoro::Task<Page> searchBatches(QString storeId, QString query, int page);

// Both channel flags are always sent; the batch id goes in its text form.
Json accessBody(const QString &batchId, const QString &storeId, bool online, bool pos);
// Accepted on envelope status 200 or 201; a refusal without words reads
// "Backend returned error or failed". A failed request raises the request road's failure.
QCoro::Task<ApiCall::WriteOutcome> updateAccess(const WritePass &pass, QString batchId, QString storeId, bool online, bool pos);

// {"store_id", "financial_year_id"} and nothing else.
Json stockSummaryBody(const QString &storeId, const QString &financialYearId);
// The summary under "response"; only envelope status 200 reads it. A refusal (201 included) raises
// ApiRefusal with the envelope's message, else "Failed to load Stock Summary"; an answer without a
// numeric status or without a summary map raises MalformedAnswer; a failed request the request
// road's failure.
QCoro::Task<Json> stockSummary(QString storeId, QString financialYearId);
} // namespace StockApi
