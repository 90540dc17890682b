#pragma once
#include "core/api_call.h"
#include "core/json.h"
#include <QList>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// An id of a back-end record, passed on as the back-end gave it (number or text).
using RecordId = Json;

// The store's lists that several areas read (stock places, units, financial years, payout accounts):
// each builds one body, sends it with the bearer token and hands back a map or a list. Failures are
// raised as GeneralException, "Failed to ...: " followed by the inner failure's text.
class StoreListsApi
{
public:
    StoreListsApi() = delete;

    static QCoro::Task<QList<Json>> getUnits(QString storeId);
    static QCoro::Task<QList<Json>> getGodowns(QString storeId);
    static QCoro::Task<QList<Json>> getRacks(QString storeId);

    static QCoro::Task<Json> getFinancialYears(QString storeId, std::optional<Json> query = std::nullopt);
    // The same answer read as a page by shape under pageRules (ApiCall::PageShape); failures of the
    // reading are not under the call's prefix.
    static QCoro::Task<Page> financialYearsPage(QString storeId, std::optional<Json> query, ApiCall::PageShape shape,
                                                ApiCall::Rules pageRules);
    // The plain financial-year rows of "/financial-years/" (a JSON list of maps, in the back-end's
    // order), as the side menu hands them to the accounting home. Not under a prefix: a failed request
    // raises the request road's ApiException, a refusal ApiRefusal, and an answer that is no whole
    // envelope holding a list of records MalformedAnswer, never an empty list.
    static QCoro::Task<Json> getFinancialYearRows(QString storeId);

    // getStoreBankDetails answers the maps under "response" of a whole envelope; any other answer raises
    // MalformedAnswer, a refusal ApiRefusal (both under the call's prefix, kind kept).
    static QCoro::Task<QList<Json>> getStoreBankDetails(QString storeId,
                                                        std::optional<RecordId> financialYearId = std::nullopt);
};

// The uploads: a staff member's face and the supplier-invoice reading job.
class UploadsApi
{
public:
    UploadsApi() = delete;

    // A staff member's face video, as a multipart upload.
    static QCoro::Task<bool> registerFace(const WritePass &pass, QString staffId, QString videoPath);
    // The supplier-invoice reading job. Job maps always carry "job_status".
    static QCoro::Task<Json> submitPurchaseInvoice(QString storeId, QString invoicePath, double latitude,
                                                   double longitude);
    static QCoro::Task<Json> pollPurchaseIntelligenceStatus(QString jobId);
    // Decodes "response", "product_data" and "supplier_details" where they arrive as JSON texts.
    static void normalizeAiResponse(Json &job);
    // A finished job's reading of the invoice (its "response"); null when absent or the job is no map.
    // readingIn gives it to change, made a map when it was none.
    static const Json &readingOf(const Json &job);
    static Json &readingIn(Json &job);
};
