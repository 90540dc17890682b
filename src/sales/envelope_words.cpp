/*
 * Posts a call and words its refusals under a caller's prefix: readOrRefuse covers a refusal
 * raised by the call itself, while payload and refuse serve a caller whose accepted envelope turns
 * out to lack its payload.
 */
#include "sales/envelope_words.h"
#include "core/api_call.h"

namespace EnvelopeWords {

QCoro::Task<Json> readOrRefuse(QString path, Json body, QString refusedPrefix)
{
    try {
        co_return co_await ApiCall::readEnvelope(ApiCall::Verb::Post, std::move(path), std::move(body),
                                                 {.rules = {.words = ApiCall::Words::MessageOnly}});
    } catch (const ApiRefusal &) {
        // Only ApiRefusal is caught here; other exceptions leave without this prefix.
        ApiCall::raiseWithPrefix(refusedPrefix);
    }
}

const Json *payload(const Json &envelope, const char *key)
{
    if (!envelope.is_object())
        return nullptr;
    const auto it = envelope.find(key);
    // The pointer aims into envelope, so it must not outlive it.
    return it == envelope.end() || it->is_null() ? nullptr : &*it;
}

void refuse(const Json &envelope, const QString &refusedPrefix)
{
    const Json *message = payload(envelope, "message");
    throw GeneralException(refusedPrefix + (message ? jsonText(*message) : QString()), FailureKind::Refusal);
}

} // namespace EnvelopeWords
