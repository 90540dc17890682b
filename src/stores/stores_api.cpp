#include "stores/stores_api.h"
#include "core/api_call.h"

namespace StoresApi {

QCoro::Task<Json> userStores()
{
    const Json stores = co_await ApiCall::read(ApiCall::Verb::Post, QStringLiteral("/user-stores/"));
    if (!stores.is_array())
        throw MalformedAnswer("FormatException: the store list is not a list");
    co_return stores;
}

} // namespace StoresApi
