#include "settings/settings_api.h"

namespace SettingsApi {

namespace {
const QString kStoresPath = QStringLiteral("/user-stores/");
const QString kRegistrationPath = QStringLiteral("/store-registration/");
const QString kAlertsPath = QStringLiteral("/update-store-settings/");
const QString kStickerPath = QStringLiteral("/generate-qr-code-sticker/");
const QString kLinkQrPath = QStringLiteral("/link-qr-to-store/");
const QString kLinkedQrStorePath = QStringLiteral("/get-store-id-from-linked-qr/");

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

// ---- the store's QR stickers ----

Json stickerBody(const QString &storeId) { return Json{{"store_id", toStd(storeId)}}; }

Json linkedQrListBody(const QString &storeId) { return Json{{"store_id", toStd(storeId)}, {"list", true}}; }

Json registerQrBody(const QString &storeId, const QString &qrId)
{
    return Json{{"store_id", toStd(storeId)}, {"qr_id", toStd(qrId)}, {"list", true}};
}

Json verifyQrBody(const QString &qrId) { return Json{{"qr_id", toStd(qrId)}}; }

QCoro::Task<std::optional<QString>> fetchStickerUrl(QString storeId)
{
    // The address comes beside "response".
    const Json envelope = co_await ApiCall::readEnvelope(ApiCall::Verb::Post, kStickerPath, stickerBody(storeId));
    const auto url = envelope.find("url");
    if (url == envelope.end() || url->is_null())
        co_return std::nullopt;
    co_return jsonText(*url);
}

Json linkedQrsOf(const Json &envelope)
{
    const auto list = envelope.is_object() ? envelope.find("list") : envelope.end();
    if (list == envelope.end() || !list->is_array())
        return Json::array();
    for (const Json &entry : *list) {
        if (!entry.is_object())
            throw MalformedAnswer("FormatException: a linked QR entry is not a map");
    }
    return *list;
}

QCoro::Task<Json> fetchLinkedQrs(QString storeId)
{
    const Json envelope = co_await ApiCall::readEnvelope(ApiCall::Verb::Post, kLinkQrPath, linkedQrListBody(storeId));
    co_return linkedQrsOf(envelope);
}

QrRegistration registrationOf(const ApiCall::WriteOutcome &written)
{
    if (!written.accepted)
        return {false, written.message, std::nullopt};
    const auto list = written.data.find("list");
    if (list == written.data.end() || !list->is_array())
        return {true, {}, std::nullopt};
    return {true, {}, linkedQrsOf(written.data)};
}

QCoro::Task<QrRegistration> registerQr(QString storeId, QString qrId)
{
    const ApiCall::WriteOutcome written = co_await ApiCall::write(
        ApiCall::Verb::Post, kLinkQrPath, registerQrBody(storeId, qrId),
        {.rules = {.words = ApiCall::Words::ResponseFirst, .fallback = QStringLiteral("Failed to register QR.")}});
    co_return registrationOf(written);
}

QrVerification verificationOf(const ApiCall::WriteOutcome &written)
{
    if (written.accepted)
        return {true, written.data, {}};
    if (written.worded)
        return {false, written.data, written.message};
    const auto status = written.data.find("status");
    const QString number = status == written.data.end() ? QStringLiteral("null") : jsonText(*status);
    return {false, written.data, QStringLiteral("Could not verify QR (status %1).").arg(number)};
}

QCoro::Task<QrVerification> verifyQr(QString qrId)
{
    ApiCall::WriteOutcome written;
    try {
        written = co_await ApiCall::write(ApiCall::Verb::Post, kLinkedQrStorePath, verifyQrBody(qrId),
                                          {.rules = {.words = ApiCall::Words::ResponseFirst}});
    } catch (...) {
        if (failureKind(std::current_exception()) != FailureKind::Malformed)
            throw;
        // An answer that is not a map holds no status to go by.
        written = ApiCall::WriteOutcome{};
    }
    co_return verificationOf(written);
}

} // namespace SettingsApi
