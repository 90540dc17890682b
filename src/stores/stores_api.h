#pragma once
#include "core/json.h"
#include <qcoro/qcorotask.h>

// The stores area's back-end calls.
namespace StoresApi {

// POST "/user-stores/" without a body: the signed-in user's stores, in the order sent (a "response"
// that is not a list is none). A refusal raises ApiRefusal; an accepted answer without a "response"
// raises GeneralException; a failure of the request raises the request road's ApiException.
QCoro::Task<Json> userStores();

} // namespace StoresApi
