#pragma once
#include "core/api_call.h"
#include "core/json.h"
#include <QString>
#include <qcoro/qcorotask.h>

// The store registration's back-end calls.
namespace StoreRegistrationApi {

// POST "/store-categories/" {"query": {}}: the categories in the order sent; a "response" that is
// not a list is none. An answer that carries no "response" (no body, not JSON) raises
// GeneralException "Failed to fetch categories"; a refusal raises ApiRefusal with the back-end's
// words. An answer without an envelope status is judged by its HTTP status.
QCoro::Task<Json> getStoreCategories();

// How the back-end answered a registration.
struct RegistrationOutcome
{
    bool created = false;
    QString reason;   // why not: the answer's "message", else its "detail", else "Unknown error"
};

// The envelope's status decides where the answer has a numeric one (200 or 201), else the HTTP
// status (200 or 201): a refusal in the envelope is a refusal even under HTTP 201. The reason of a
// refusal is the answer's "message", else its "detail".
inline const ApiCall::Rules kRegistrationRules{.statusOptional = true, .words = ApiCall::Words::MessageThenDetail,
                                               .fallback = QStringLiteral("Unknown error")};
RegistrationOutcome outcomeOf(const ApiCall::WriteOutcome &written);

// POST "/store-registration/" as a multipart form of `fields` and the files of `files`. A failure
// of the request raises the upload's ApiException ("Network error: ...").
QCoro::Task<RegistrationOutcome> registerStore(const WritePass &pass, FormFields fields, FormFiles files);

} // namespace StoreRegistrationApi
