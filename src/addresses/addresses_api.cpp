/*
 * Reads the user's saved addresses, checking the answer's shape before passing it on, and posts a
 * new address under the caller's write pass.
 */
#include "addresses/addresses_api.h"

namespace AddressesApi {

QCoro::Task<Json> getUserAddresses()
{
    Json body = Json::object();
    body["query"] = Json::object();
    Json addresses = co_await ApiCall::read(ApiCall::ReadVerb::Post, QStringLiteral("/user-address/"), std::move(body));
    if (addresses.is_null())
        co_return Json::array();
    if (!addresses.is_array())
        throw MalformedAnswer("FormatException: the addresses are not a list");
    // One bad record refuses the whole list, so callers can read each entry as an object without
    // testing it.
    for (const Json &record : addresses)
        if (!record.is_object())
            throw MalformedAnswer("FormatException: an address is not a record");
    co_return addresses;
}

QCoro::Task<ApiCall::Outcome<Json>> addUserAddress(const WritePass &pass, Json body)
{
    return ApiCall::writeRecord(pass, ApiCall::WriteVerb::Post, QStringLiteral("/add-user-address/"), std::move(body));
}

} // namespace AddressesApi
