#include "stores/stores_api.h"
#include "core/api_call.h"

namespace StoresApi {

QCoro::Task<Json> userStores()
{
    // A whole envelope holding a list: anything less could not be read, never "no stores".
    const ApiCall::Options whole{.rules = {.wholeEnvelope = true}};
    const Json stores = co_await ApiCall::read(ApiCall::ReadVerb::Post, QStringLiteral("/user-stores/"), std::nullopt, whole);
    if (!stores.is_array())
        throw MalformedAnswer("FormatException: the store list is not a list");
    co_return stores;
}

} // namespace StoresApi
