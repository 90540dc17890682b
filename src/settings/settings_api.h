#pragma once
#include "core/api_call.h"
#include "core/json.h"
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <exception>
#include <optional>
#include <qcoro/qcorotask.h>

// The store settings' calls: the store's registered record, the upload of its KYC documents and
// the store's alert switches.
namespace SettingsApi {

// A list as read: the records that can be shown, and how many entries were left out because they
// were not records of the list (no map, or without the id or the name a record must have).
struct ReadList
{
    QList<Json> records;
    int skipped = 0;
};

// {"store_id", "store_access": true}
Json storeInfoBody(const QString &storeId);
// The store's record: the "response" map of an answer whose envelope status is 200 ({} without
// one). A refusal raises ApiRefusal; a "response" that is no map raises MalformedAnswer.
QCoro::Task<Json> fetchStoreInfo(QString storeId);

// How an upload was answered: accepted, and the words to show.
struct UploadOutcome
{
    bool accepted = false;
    // Accepted: "response"."message", else "KYC documents updated successfully". Refused:
    // "response"."message", else "message", else "Upload failed".
    QString message;
};
// A refusal's words: the "message" inside the answer, else the one beside it, else "Upload failed".
inline const ApiCall::Rules kUploadRules{.words = ApiCall::Words::ItsMessageThenMessage,
                                         .fallback = QStringLiteral("Upload failed")};
UploadOutcome uploadOutcomeOf(const ApiCall::WriteOutcome &written, const Parts &answer);
// The multipart upload: the text field "store_id" and one file part per document (document key,
// local path), named by its key. A failed request raises.
QCoro::Task<UploadOutcome> submitKycDocuments(const WritePass &pass, QString storeId, QList<QPair<QString, QString>> documents);

// {"store_id", "data_to_be_updated": {}, "view": true}
Json alertReadBody(const QString &storeId);
// {"store_id", "data_to_be_updated": {key: value}, "view": true}
Json alertChangeBody(const QString &storeId, const QString &key, bool value);
// The switches' values: the answer's "current_state". A refusal raises ApiRefusal; an answer
// without a "current_state" map raises MalformedAnswer.
QCoro::Task<Json> fetchAlertSettings(QString storeId);
// One switch; a refusal raises ApiRefusal, a failed request its failure.
QCoro::Task<ApiCall::WriteOutcome> changeAlertSetting(const WritePass &pass, QString storeId, QString key, bool value);

// ---- order methods and payment methods ----
// Both lists work alike: a list of records with an "is_enabled" switch, templates to make a new one
// from, and writes under "data_to_be_updated".
enum class MethodKind { Order, Payment };

// Order methods: {"view": true, "create": false, "order_method_creation_data": {}, "store_id"}.
// Payment methods: {"view": true, "store_id", "query": {}, "order_by": "id", "limit": 500}; the
// query asks for enabled and disabled ones alike, so a method switched off can be switched on again.
Json methodListBody(MethodKind kind, const QString &storeId);
// Order methods: {"query": {}, "store_id"}; payment methods: {"store_id"}.
Json methodTemplatesBody(MethodKind kind, const QString &storeId);
// {"store_id", "<kind>_method_id", "data_to_be_updated": {"is_enabled": value}}
Json methodSwitchBody(MethodKind kind, const QString &storeId, const Json &methodId, bool value);
// {"store_id", "payment_method_id", "data_to_be_updated": {"levy_payment_gateway_charges_on_customer"}}
Json paymentMethodUpdateBody(const QString &storeId, const Json &methodId, bool passCharges);
// {"store_id", "create": true, "view": false, "payment_method_creation_data":
//  {"levy_payment_gateway_charges_on_customer", "payment_method_template_id"}}
Json paymentMethodCreateBody(const QString &storeId, bool passCharges, const QString &templateId);

// The name key of a record of the kind: "order_method_name" / "payment_method_name".
const char *methodNameKey(MethodKind kind);
// The records ("order_methods" of order methods, "response" of payment methods); those without an id
// or a name are left out and counted. A refusal raises ApiRefusal ("Failed to load order methods" /
// "Failed to load payment methods" when it has no words); an answer that is no whole envelope or
// carries no list raises MalformedAnswer.
QCoro::Task<ReadList> fetchMethods(MethodKind kind, QString storeId);
// The templates under "response" that have an id and a name; a refusal raises ApiRefusal.
QCoro::Task<QList<Json>> fetchMethodTemplates(MethodKind kind, QString storeId);
// A create (POST) or an update (PUT) built above or by OrderMethodForm.
QCoro::Task<ApiCall::WriteOutcome> saveMethod(const WritePass &pass, MethodKind kind, bool create, Json body);
// One switch; a refusal without words reads "Failed to update status".
QCoro::Task<ApiCall::WriteOutcome> switchMethod(const WritePass &pass, MethodKind kind, QString storeId, Json methodId, bool value);

// ---- the store's QR stickers ----

// {"store_id"}
Json stickerBody(const QString &storeId);
// {"store_id", "list": true}
Json linkedQrListBody(const QString &storeId);
// {"store_id", "qr_id", "list": true}
Json registerQrBody(const QString &storeId, const QString &qrId);
// {"qr_id"}: the code alone, without the store.
Json verifyQrBody(const QString &qrId);

// The sticker's address: "url", none when it is null or empty. A refusal raises ApiRefusal; an answer
// that is no whole envelope, or whose "url" is absent or no text, raises MalformedAnswer.
QCoro::Task<std::optional<QString>> fetchStickerUrl(QString storeId);
// The linked codes of a "list": a list of maps as they came. A "list" that is absent or no list, or
// an entry that is no map, raises MalformedAnswer; a refusal raises ApiRefusal.
Json linkedQrsOf(const Json *list);
QCoro::Task<Json> fetchLinkedQrs(QString storeId);

// How a registration was answered: accepted with the new list when the answer held one, or
// refused with "response", else "message", else "Failed to register QR.".
struct QrRegistration
{
    bool accepted = false;
    QString message;
    std::optional<Json> linkedQrs;
};
QrRegistration registrationOf(const ApiCall::WriteOutcome &written, const Parts &answer);
// A failed request raises.
QCoro::Task<QrRegistration> registerQr(const WritePass &pass, QString storeId, QString qrId);

// How a verification was answered: the store the code is linked to ("store_id", "store_name",
// "is_active" as they came) when accepted, else the words to show:
// "response", else "Could not verify QR: " and the words of a refusal without words (or of an answer
// that could not be read, without a status).
struct QrVerification
{
    bool accepted = false;
    Json data = Json::object();
    QString error;
};
QrVerification verificationOf(const ApiCall::WriteOutcome &written, const Parts &answer);
// An answer that is no JSON map counts as one without a status; a failed request raises.
QCoro::Task<QrVerification> verifyQr(QString qrId);

// ---- staff: registering a new member ----

// What the owner entered of a new member; every text is trimmed before it is sent.
struct NewMemberProfile
{
    QString fullName;
    QString address;
    QString city;
    QString state;
    QString pincode;
};
// {"data": {"first_name", then "address_line_1", "city", "state", "pincode" only when not empty}}
Json newMemberProfileBody(const NewMemberProfile &profile);
// PUT "/update-user-data/" on behalf of the new member: never with the owner's token, and with
// "Authorization: Bearer <token>" only when the sign-up gave one. Any 2xx answer counts (200, 202,
// 204, a status in text); its content is not read. A failed request or one without an answer in time
// raises (a 401 here is never repaired by the owner's refresh: the owner's session is not involved).
QCoro::Task<> storeNewMemberProfile(const WritePass &pass, std::optional<QString> accessToken, NewMemberProfile profile);

// ---- staff and roles ----

// The store's staff: the maps under "/store-staff/"'s list, read under "Failed to fetch store staff: ".
QCoro::Task<QList<Json>> fetchStaff(QString storeId);
// The roles a member can be given, read under "Failed to fetch user roles: ".
QCoro::Task<QList<Json>> fetchUserRoles(QString storeId);

// What adding a staff member came to; the call never raises.
struct StaffOutcome
{
    bool success = false;
    QString message;
    bool answered = false;   // the back-end answered (a refusal), as opposed to a failed request
    std::exception_ptr failure;   // the failed request, for a caller that must tell a time-out
};
// Adds the member of that phone (sent as a number when it is one) with the role. Only envelope
// status 201 means added: with 200 the back-end made no one and says why ("Failed to add staff"
// without words). An answer without a status to read is a failure (the member may have been added).
QCoro::Task<StaffOutcome> createStaff(const WritePass &pass, QString phoneNumber, Json roleId, QString storeId);
// Changes a member; whether the write was accepted ("Failed to update store staff: " for a failure).
QCoro::Task<bool> updateStaff(const WritePass &pass, Json dataToBeUpdated, Json staffId, QString storeId);

// ---- payout accounts ----

// The fields of a payout account (bank, cash or payment-app account) as the owner entered them.
struct StoreBankDetailsFields
{
    QString accountNumberOrUpiId;
    QString accountType;      // a label such as "Savings Account" or "Google Pay"
    QString address;
    QString bankName;
    QString city;
    QString country;
    std::optional<Json> financialYearId;
    QString holderName;
    QString holderType;
    QString ifscCode;
    bool isActive = true;
    bool isDefault = false;
    std::optional<double> openingBalance;
    QString state;
};
// Whether the account was saved: an envelope status 200 or 201; another status is a refusal. An
// answer without a status to read raises MalformedAnswer (the account may have been made). Failures
// go under "Failed to create store bank details: " / "Failed to update store bank details: ".
QCoro::Task<bool> createBankDetails(const WritePass &pass, StoreBankDetailsFields fields, QString storeId);
// `bankDetailsId` goes as the account's "id" came, text or number.
QCoro::Task<bool> updateBankDetails(const WritePass &pass, StoreBankDetailsFields fields, Json bankDetailsId, QString storeId);
// The account type labels the owner chooses from, in their order.
const QStringList &accountTypeLabels();
// A label's code: the first of "savings", "current", "cash", "bhim", "paytm", "phonepe", "google",
// "amazon", "other" that the label holds in lower case; "savings" when none.
QString accountTypeCode(const QString &label);
// A code's label ("googlepayupi" -> "Google Pay UPI"); "Savings Bank Account" for an unknown code.
QString accountTypeLabel(const QString &code);

} // namespace SettingsApi
