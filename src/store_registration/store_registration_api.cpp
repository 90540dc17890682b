#include "store_registration/store_registration_api.h"
#include "core/api_call.h"

namespace StoreRegistrationApi {

namespace {
const QString kCategoriesFailed = QStringLiteral("Failed to fetch categories");

// A value of the answer's map that says something: present, not null and not an empty text.
const Json *meaningful(const Json &map, const char *key)
{
    const auto it = map.find(key);
    if (it == map.end() || it->is_null() || (it->is_string() && it->get_ref<const std::string &>().empty()))
        return nullptr;
    return &*it;
}
} // namespace

QCoro::Task<Json> getStoreCategories()
{
    Json body = Json{{"query", Json::object()}};
    const ApiResult result = co_await ApiService::post(QStringLiteral("/store-categories/"), std::move(body), true);
    const Envelope envelope(result);
    const Json *response = envelope.response();
    if (!ApiCall::httpOk(result) || !envelope.isObject() || !response)
        throw GeneralException(kCategoriesFailed);
    // A refusal shows the back-end's own reason, never an empty list.
    if (envelope.status() && !envelope.isSuccess()) {
        const QString reason = envelope.message();
        throw GeneralException(reason.isEmpty() ? kCategoriesFailed : reason);
    }
    co_return response->is_array() ? *response : Json::array();
}

RegistrationOutcome RegistrationOutcome::fromResult(const ApiResult &result)
{
    RegistrationOutcome outcome;
    const Json *data = result.envelope();
    const bool hasStatus = data && data->contains("status") && !data->at("status").is_null();
    outcome.created = hasStatus ? Envelope(result).isSuccess() : ApiCall::httpOk(result);
    if (outcome.created)
        return outcome;
    const Json *reason = data ? meaningful(*data, "message") : nullptr;
    if (!reason && data)
        reason = meaningful(*data, "detail");
    outcome.reason = reason ? jsonText(*reason) : QStringLiteral("Unknown error");
    return outcome;
}

QCoro::Task<RegistrationOutcome> registerStore(FormFields fields, FormFiles files)
{
    const ApiResult result =
        co_await ApiService::postMultipart(QStringLiteral("/store-registration/"), std::move(fields), std::move(files));
    co_return RegistrationOutcome::fromResult(result);
}

} // namespace StoreRegistrationApi
