#pragma once
#include "core/json.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <exception>
#include <optional>
#include <qcoro/qcorotask.h>

// An id of a back-end record, passed on as the back-end gave it (number or text).
using RecordId = Json;

// Typed calls to the store back-end: each builds one body, sends it with the
// bearer token and hands back a map, a list or a flag. Failures are raised as
// GeneralException, "Failed to ...: " followed by the inner failure's text.
// Maps are Json objects, lists are QList<Json> of objects.
class StoreOwnerApiService
{
public:
    StoreOwnerApiService() = delete;

    // A staff member's face video, as a multipart upload.
    static QCoro::Task<bool> registerFace(QString staffId, QString videoPath);

    // The supplier-invoice reading job. Job maps always carry "job_status".
    static QCoro::Task<Json> submitPurchaseInvoice(QString storeId, QString invoicePath, double latitude,
                                                   double longitude);
    static QCoro::Task<Json> pollPurchaseIntelligenceStatus(QString jobId);
    // Decodes "response", "product_data" and "supplier_details" where they arrive as JSON texts.
    static void normalizeAiResponse(Json &job);

    // Catalogue.
    static QCoro::Task<Json> searchProductCombinations(QString query, QString storeId);
    static QCoro::Task<QList<Json>> getUnits(QString storeId);

    // Bills of materials and production.
    // saveBom and produceFromBom answer the envelope whatever its status (writeAccepted judges it).
    static QCoro::Task<Json> saveBom(Json components, RecordId finishedCombinationId, std::optional<RecordId> orderMethodId,
                                     RecordId outputUnitId, QString storeId, double outputQuantity);
    static QCoro::Task<Json> validateProductionPossibility(RecordId bomId, std::optional<RecordId> godownId,
                                                           QString storeId, double quantityToProduce);
    static QCoro::Task<Json> produceFromBom(RecordId bomId, QString date, RecordId godownId, qint64 quantityMultiplier,
                                            std::optional<RecordId> rackId, QString storeId);

    // Stock places and stock.
    static QCoro::Task<QList<Json>> getGodowns(QString storeId);
    static QCoro::Task<QList<Json>> getRacks(QString storeId);
    static QCoro::Task<QList<Json>> getRacksByGodown(RecordId godownId, QString storeId);

    // The success rule of the writes that answer the envelope whatever its status (saveBom,
    // produceFromBom): envelope status 200 or 201, with or without "response".
    static bool writeAccepted(const Json &answer);

    // Books of account.
    static QCoro::Task<Json> getFinancialYears(QString storeId, std::optional<Json> query = std::nullopt);
    // The plain financial-year rows of "/financial-years/" (a JSON list of maps, in the back-end's
    // order), as the side menu hands them to the accounting home. Not under a prefix: a failed request
    // raises the request road's ApiException, a refusal ApiRefusal, a response that is not a list of
    // records GeneralException; an answer without an envelope gives an empty list.
    static QCoro::Task<Json> getFinancialYearRows(QString storeId);
    // Payout accounts. getStoreBankDetails answers the maps under "response" of a whole envelope; any
    // other answer raises MalformedAnswer, a refusal ApiRefusal (both under the call's prefix, kind kept).
    static QCoro::Task<QList<Json>> getStoreBankDetails(QString storeId,
                                                        std::optional<RecordId> financialYearId = std::nullopt);
    // Order methods: maps of "id" and "name" texts; never raises.
    static QCoro::Task<QList<Json>> getOrderMethods(QString storeId);
};
