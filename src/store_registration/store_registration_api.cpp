#include "store_registration/store_registration_api.h"

namespace StoreRegistrationApi {

namespace {
// A member of the answer that says something: present, not null and not an empty text.
const Json *meaningful(const Parts &answer, const std::string &place)
{
    const Json *value = answer.find(place);
    if (!value || value->is_null() || (value->is_string() && value->get_ref<const std::string &>().empty()))
        return nullptr;
    return value;
}
} // namespace

QCoro::Task<Json> getStoreCategories()
{
    Json body = Json{{"query", Json::object()}};
    const QString failed = QStringLiteral("Failed to fetch categories");
    const ApiCall::Options callOptions{
        .rules = {.statusOptional = true, .words = ApiCall::Words::MessageOnly, .fallback = failed}};
    const Json categories =
        co_await ApiCall::read(ApiCall::ReadVerb::Post, QStringLiteral("/store-categories/"), std::move(body), callOptions);
    if (categories.is_null())
        throw GeneralException(failed);
    co_return categories.is_array() ? categories : Json::array();
}

const Places &registrationPlaces()
{
    static const Places places{"/message", "/detail"};
    return places;
}

RegistrationOutcome outcomeOf(const ApiCall::WriteOutcome &written, const Parts &answer)
{
    if (written.accepted)
        return {true, {}};
    const Json *reason = meaningful(answer, "/message");
    if (!reason)
        reason = meaningful(answer, "/detail");
    return {false, reason ? jsonText(*reason) : QStringLiteral("Unknown error")};
}

QCoro::Task<RegistrationOutcome> registerStore(const WritePass &pass, FormFields fields, FormFiles files)
{
    const ApiCall::Options options{.rules = kRegistrationRules};
    const ApiCall::Outcome<Parts> written =
        co_await ApiCall::writeForm(pass, ApiCall::WriteVerb::Post, QStringLiteral("/store-registration/"), std::move(fields),
                                    std::move(files), options, registrationPlaces());
    co_return outcomeOf(written, *written.record);
}

} // namespace StoreRegistrationApi
