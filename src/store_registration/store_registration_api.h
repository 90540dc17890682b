#pragma once
#include "core/api_service.h"
#include "core/json.h"
#include <QString>
#include <qcoro/qcorotask.h>

// The store registration's back-end calls.
namespace StoreRegistrationApi {

// POST "/store-categories/" {"query": {}}: the categories in the order sent; a "response" that is
// not a list is none. An answer that carries no list (not HTTP 200, no body, no "response") raises
// GeneralException "Failed to fetch categories"; a refusal in the envelope raises GeneralException
// with the envelope's message. A failure of the request raises the request road's ApiException.
QCoro::Task<Json> getStoreCategories();

// How the back-end answered a registration.
struct RegistrationOutcome
{
    bool created = false;
    QString reason;   // why not: the answer's "message", else its "detail", else "Unknown error"

    // The envelope's status decides where the answer has one (200 or 201), else the HTTP status
    // (200 or 201): a refusal in the envelope is a refusal even under HTTP 201.
    static RegistrationOutcome fromResult(const ApiResult &result);
};

// POST "/store-registration/" as a multipart form of `fields` and the files of `files`. A failure
// of the request raises the upload's ApiException ("Network error: ...").
QCoro::Task<RegistrationOutcome> registerStore(FormFields fields, FormFiles files);

} // namespace StoreRegistrationApi
