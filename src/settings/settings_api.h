#pragma once
#include "core/api_call.h"
#include "core/json.h"
#include <QList>
#include <QPair>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// The store settings' calls: the store's registered record, the upload of its KYC documents and
// the store's alert switches.
namespace SettingsApi {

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
UploadOutcome uploadOutcomeOf(const ApiCall::WriteOutcome &written);
// The multipart upload: the text field "store_id" and one file part per document (document key,
// local path), named by its key. A failed request raises.
QCoro::Task<UploadOutcome> submitKycDocuments(QString storeId, QList<QPair<QString, QString>> documents);

// {"store_id", "data_to_be_updated": {}, "view": true}
Json alertReadBody(const QString &storeId);
// {"store_id", "data_to_be_updated": {key: value}, "view": true}
Json alertChangeBody(const QString &storeId, const QString &key, bool value);
// The switches' values: the answer's "current_state". A refusal raises ApiRefusal; an answer
// without a "current_state" map raises MalformedAnswer.
QCoro::Task<Json> fetchAlertSettings(QString storeId);
// One switch; a refusal raises ApiRefusal, a failed request its failure.
QCoro::Task<> changeAlertSetting(QString storeId, QString key, bool value);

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
// "Authorization: Bearer <token>" only when the sign-up gave one. Any accepted HTTP answer counts;
// its content is not read. A failed request raises (a 401 here is never repaired by the owner's
// refresh: the owner's session is not involved).
QCoro::Task<> storeNewMemberProfile(std::optional<QString> accessToken, NewMemberProfile profile);

} // namespace SettingsApi
