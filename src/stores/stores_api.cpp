#include "stores/stores_api.h"
#include "core/api_call.h"

namespace StoresApi {

QCoro::Task<Json> userStores()
{
    const Json stores = co_await ApiCall::read(ApiCall::Verb::Post, QStringLiteral("/user-stores/"));
    if (stores.is_null())
        throw GeneralException(QStringLiteral("the store list was refused"));
    co_return stores.is_array() ? stores : Json::array();
}

} // namespace StoresApi
