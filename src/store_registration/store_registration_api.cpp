/*
 * Sends the two requests of the store registration and reduces their answers to plain values: a
 * list of categories, or an outcome with a reason. Transport and the judging of an answer are left
 * to ApiCall, steered by the rules passed in the options.
 */
#include "store_registration/store_registration_api.h"

namespace StoreRegistrationApi {

QCoro::Task<Json> getStoreCategories()
{
    Json body = Json{{"query", Json::object()}};
    // One text serves both as the fallback wording and for a null answer.
    const QString failed = QStringLiteral("Failed to fetch categories");
    const ApiCall::Options callOptions{
        .rules = {.statusOptional = true, .words = ApiCall::Words::MessageOnly, .fallback = failed}};
    const Json categories =
        co_await ApiCall::read(ApiCall::ReadVerb::Post, QStringLiteral("/store-categories/"), std::move(body), callOptions);
    if (categories.is_null())
        throw GeneralException(failed);
    co_return categories.is_array() ? categories : Json::array();
}

RegistrationOutcome outcomeOf(const ApiCall::WriteOutcome &written)
{
    // An accepted answer's message is dropped, so a reason comes with refusals only.
    if (written.accepted)
        return {true, {}};
    return {false, written.message};
}

QCoro::Task<RegistrationOutcome> registerStore(const WritePass &pass, FormFields fields, FormFiles files)
{
    const ApiCall::Options options{.rules = kRegistrationRules};
    const ApiCall::WriteOutcome written =
        co_await ApiCall::writeForm(pass, ApiCall::WriteVerb::Post, QStringLiteral("/store-registration/"), std::move(fields),
                                    std::move(files), options);
    co_return outcomeOf(written);
}

} // namespace StoreRegistrationApi
