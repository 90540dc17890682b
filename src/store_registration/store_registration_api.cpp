#include "store_registration/store_registration_api.h"

namespace StoreRegistrationApi {

namespace {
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
    const QString failed = QStringLiteral("Failed to fetch categories");
    const ApiCall::Options callOptions{
        .rules = {.statusOptional = true, .words = ApiCall::Words::MessageOnly, .fallback = failed}};
    const Json categories =
        co_await ApiCall::read(ApiCall::Verb::Post, QStringLiteral("/store-categories/"), std::move(body), callOptions);
    if (categories.is_null())
        throw GeneralException(failed);
    co_return categories.is_array() ? categories : Json::array();
}

RegistrationOutcome outcomeOf(const ApiCall::WriteOutcome &written)
{
    if (written.accepted)
        return {true, {}};
    const Json *reason = meaningful(written.data, "message");
    if (!reason)
        reason = meaningful(written.data, "detail");
    return {false, reason ? jsonText(*reason) : QStringLiteral("Unknown error")};
}

QCoro::Task<RegistrationOutcome> registerStore(FormFields fields, FormFiles files)
{
    const ApiCall::Options options{.rules = kRegistrationRules};
    const ApiCall::WriteOutcome written =
        co_await ApiCall::writeForm(ApiCall::Verb::Post, QStringLiteral("/store-registration/"), std::move(fields),
                                    std::move(files), options);
    co_return outcomeOf(written);
}

} // namespace StoreRegistrationApi
