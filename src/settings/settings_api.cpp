#include "settings/settings_api.h"

namespace SettingsApi {

namespace {
const QString kStoresPath = QStringLiteral("/user-stores/");
const QString kRegistrationPath = QStringLiteral("/store-registration/");
const QString kAlertsPath = QStringLiteral("/update-store-settings/");

// A value of a map that says something: present, not null and not an empty text.
std::optional<QString> wordsAt(const Json &map, const char *key)
{
    if (!map.is_object())
        return std::nullopt;
    const auto it = map.find(key);
    if (it == map.end() || it->is_null())
        return std::nullopt;
    const QString text = jsonText(*it);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}
} // namespace

Json storeInfoBody(const QString &storeId) { return Json{{"store_id", toStd(storeId)}, {"store_access", true}}; }

QCoro::Task<Json> fetchStoreInfo(QString storeId)
{
    // This back-end answers a 201 here only when something went another way.
    Json record = co_await ApiCall::read(ApiCall::Verb::Post, kStoresPath, storeInfoBody(storeId),
                                         {.rules = {.accept = ApiCall::Accept::OkOnly}});
    if (record.is_null())
        co_return Json::object();
    if (!record.is_object())
        throw MalformedAnswer("FormatException: the store record is not a map");
    co_return record;
}

UploadOutcome uploadOutcomeOf(const ApiCall::WriteOutcome &written)
{
    const std::optional<QString> fromResponse = wordsAt(written.response(), "message");
    if (written.accepted)
        return {true, fromResponse.value_or(QStringLiteral("KYC documents updated successfully"))};
    if (fromResponse)
        return {false, *fromResponse};
    return {false, wordsAt(written.data, "message").value_or(QStringLiteral("Upload failed"))};
}

QCoro::Task<UploadOutcome> submitKycDocuments(QString storeId, QList<QPair<QString, QString>> documents)
{
    const FormFields fields{{QStringLiteral("store_id"), storeId}};
    const ApiCall::WriteOutcome written = co_await ApiCall::writeForm(ApiCall::Verb::Put, kRegistrationPath, fields,
                                                                      documents);
    co_return uploadOutcomeOf(written);
}

Json alertReadBody(const QString &storeId)
{
    return Json{{"store_id", toStd(storeId)}, {"data_to_be_updated", Json::object()}, {"view", true}};
}

Json alertChangeBody(const QString &storeId, const QString &key, bool value)
{
    return Json{{"store_id", toStd(storeId)}, {"data_to_be_updated", Json{{toStd(key), value}}}, {"view", true}};
}

QCoro::Task<Json> fetchAlertSettings(QString storeId)
{
    // The switches come beside "response", and an answer may carry no envelope status at all.
    const Json envelope = co_await ApiCall::readEnvelope(ApiCall::Verb::Put, kAlertsPath, alertReadBody(storeId),
                                                         {.rules = {.statusOptional = true}});
    const auto state = envelope.is_object() ? envelope.find("current_state") : envelope.end();
    if (!envelope.is_object() || state == envelope.end() || state->is_null())
        throw MalformedAnswer("FormatException: the answer has no current_state");
    if (!state->is_object())
        throw MalformedAnswer("FormatException: the answer's current_state is not a map");
    co_return *state;
}

QCoro::Task<> changeAlertSetting(QString storeId, QString key, bool value)
{
    // Nothing of the answer is read beyond its verdict.
    co_await ApiCall::read(ApiCall::Verb::Put, kAlertsPath, alertChangeBody(storeId, key, value),
                           {.rules = {.statusOptional = true}});
}

// ---- staff: registering a new member ----

Json newMemberProfileBody(const NewMemberProfile &profile)
{
    Json data = Json::object();
    data["first_name"] = toStd(profile.fullName.trimmed());
    const auto optional = [&data](const char *key, const QString &value) {
        if (!value.trimmed().isEmpty())
            data[key] = toStd(value.trimmed());
    };
    optional("address_line_1", profile.address);
    optional("city", profile.city);
    optional("state", profile.state);
    optional("pincode", profile.pincode);
    return Json{{"data", std::move(data)}};
}

QCoro::Task<> storeNewMemberProfile(std::optional<QString> accessToken, NewMemberProfile profile)
{
    HttpHeaders headers;
    if (accessToken)
        headers.insert(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + *accessToken);
    (void)co_await ApiCall::send(ApiCall::Verb::Put, QStringLiteral("/update-user-data/"),
                                 newMemberProfileBody(profile), ApiCall::Bearer::Off, std::move(headers));
}

} // namespace SettingsApi
