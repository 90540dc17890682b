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

// What creating a staff member came to; the call never raises.
struct StaffOutcome
{
    bool success = false;
    QString message;
    bool answered = false;   // the back-end answered (a refusal), as opposed to a failed request
    std::exception_ptr failure;   // the failed request, for a caller that must tell a time-out
};

// The fields of a payout account (bank, cash or payment-app account) as the owner entered them.
struct StoreBankDetailsFields
{
    QString accountNumberOrUpiId;
    QString accountType;      // a label such as "Savings Account" or "Google Pay"
    QString address;
    QString bankName;
    QString city;
    QString country;
    std::optional<RecordId> financialYearId;
    QString holderName;
    QString holderType;
    QString ifscCode;
    bool isActive = true;
    bool isDefault = false;
    std::optional<double> openingBalance;
    QString state;
};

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
    static QCoro::Task<QList<Json>> getUnits(QString storeId);

    // Stock places and stock.
    static QCoro::Task<QList<Json>> getGodowns(QString storeId);
    static QCoro::Task<QList<Json>> getRacks(QString storeId);

    // The success rule of the writes that answer the envelope whatever its status (saveBom,
    // produceFromBom, createFinancialYear): envelope status 200 or 201, with or without "response".
    static bool writeAccepted(const Json &answer);

    // Books of account.
    static QCoro::Task<Json> getVoucherRegister(QString endDate, int page, QString startDate, QString storeId,
                                                std::optional<QStringList> voucherTypes = std::nullopt);
    static QCoro::Task<Json> getFinancialYears(QString storeId, std::optional<Json> query = std::nullopt);
    // The plain financial-year rows of "/financial-years/" (a JSON list of maps, in the back-end's
    // order), as the side menu hands them to the accounting home. Not under a prefix: a failed request
    // raises the request road's ApiException, a refusal ApiRefusal, a response that is not a list of
    // records GeneralException; an answer without an envelope gives an empty list.
    static QCoro::Task<Json> getFinancialYearRows(QString storeId);
    // The envelope whatever its status (writeAccepted judges it).
    static QCoro::Task<Json> createFinancialYear(QString endDate, bool isActive, bool isLocked, QString startDate,
                                                 QString storeId);

    // Staff and roles.
    static QCoro::Task<QList<Json>> getStoreStaff(QString storeId);
    static QCoro::Task<StaffOutcome> createStoreStaff(QString phoneNumber, RecordId roleId, QString storeId);
    static QCoro::Task<bool> updateStoreStaff(Json dataToBeUpdated, RecordId staffId, QString storeId);
    static QCoro::Task<QList<Json>> viewUserRoles(QString storeId);

    // Payout accounts. getStoreBankDetails answers the maps under "response" of a whole envelope; any
    // other answer raises MalformedAnswer, a refusal ApiRefusal (both under the call's prefix, kind kept).
    static QCoro::Task<QList<Json>> getStoreBankDetails(QString storeId,
                                                        std::optional<RecordId> financialYearId = std::nullopt);
    static QCoro::Task<bool> createStoreBankDetails(StoreBankDetailsFields fields, QString storeId);
    // `bankDetailsId` goes as the account's "id" came, text or number.
    static QCoro::Task<bool> updateStoreBankDetails(StoreBankDetailsFields fields, RecordId bankDetailsId,
                                                    QString storeId);
    // The account type labels the owner chooses from, in their order.
    static const QStringList &accountTypeLabels();
    // A label's code: the first of "savings", "current", "cash", "bhim", "paytm", "phonepe", "google",
    // "amazon", "other" that the label holds in lower case; "savings" when none.
    static QString mapAccountTypeToApi(const QString &label);
    // A code's label ("googlepayupi" -> "Google Pay UPI"); "Savings Bank Account" for an unknown code.
    static QString mapAccountTypeFromApi(const QString &code);
};
