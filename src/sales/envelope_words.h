#pragma once
#include "core/json.h"
#include <QString>
#include <qcoro/qcorotask.h>

// The sales and payment calls nest their failures: a refusal is a failure of its own
// ("Exception: Failed to load sales: <message>") inside the call's wider one.
namespace EnvelopeWords {

// POSTs body with the bearer token and answers the accepted envelope; a refusal is raised as
// GeneralException(refusedPrefix + the back-end's message).
QCoro::Task<Json> readOrRefuse(QString path, Json body, QString refusedPrefix);
// The payload under key of an accepted envelope; nullptr when absent or null.
const Json *payload(const Json &envelope, const char *key);
// An accepted envelope without its payload, raised as a refusal with the envelope's message.
[[noreturn]] void refuse(const Json &envelope, const QString &refusedPrefix);

} // namespace EnvelopeWords
