#include "addresses/addresses_api.h"
#include "core/api_call.h"
#include <stdexcept>

namespace AddressesApi {

QCoro::Task<Json> getUserAddresses()
{
    Json body = Json::object();
    body["query"] = Json::object();
    const ApiResult result = co_await ApiCall::send(ApiCall::Verb::Post, QStringLiteral("/user-address/"), std::move(body));
    const Envelope envelope(result);
    envelope.requireSuccess();
    const Json *response = envelope.response();
    if (!response)
        co_return Json::array();
    if (!response->is_array())
        throw std::runtime_error("FormatException: the addresses are not a list");
    for (const Json &record : *response)
        if (!record.is_object())
            throw std::runtime_error("FormatException: an address is not a record");
    co_return *response;
}

QCoro::Task<bool> addUserAddress(Json body)
{
    const ApiResult result =
        co_await ApiCall::send(ApiCall::Verb::Post, QStringLiteral("/add-user-address/"), std::move(body));
    co_return Envelope(result).isSuccess();
}

} // namespace AddressesApi
