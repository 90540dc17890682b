#pragma once
#include "core/api_call.h"
#include "core/json.h"
#include <qcoro/qcorotask.h>

// The addresses area's back-end calls.
namespace AddressesApi {

// POST "/user-address/" {"query": {}}: the signed-in user's saved addresses, in the order sent
// (an absent "response" is none). A refusal raises ApiRefusal; a failure of the request raises the
// request road's ApiException; a "response" that is not a list of records raises MalformedAnswer.
QCoro::Task<Json> getUserAddresses();

// POST "/add-user-address/" with the body as given: whether the back-end accepted it (envelope
// status 200 or 201) and its answer. A failure of the request raises the request road's ApiException.
QCoro::Task<ApiCall::Outcome<Json>> addUserAddress(const WritePass &pass, Json body);

} // namespace AddressesApi
