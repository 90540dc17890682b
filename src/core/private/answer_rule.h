#pragma once
#include "core/api_call.h"
#include "core/private/envelope.h"
#include <QStringList>
#include <functional>
#include <string>

// The answer rule's inner steps, shared by the files of the road: api_call_rule.cpp (how an answer is
// judged and worded), api_call_read.cpp, api_call_page.cpp and api_call_write.cpp. Core's alone.
namespace ApiCall::Inner {

// A status the back-end gave as a code: a whole number (200, 200.0); a text, a fraction or null is none.
bool isCode(const Json &status);
// "status" of a map as it came; null when absent or there is no map.
Json statusOf(const Json *map);
// The answer's body; nullptr when it had none (or it was JSON null).
const Json *bodyOf(const ApiResult &result);
[[noreturn]] void malformed(const char *what);

struct Wording
{
    QString text;
    bool worded = false;
};
// The refusal's words under rules, with the status the fallback names.
Wording refusalWords(const Json &envelope, const Rules &rules, const Json &status);

// The accepted envelope of a read; a refusal raises ApiRefusal.
Json acceptedEnvelope(const ApiResult &result, const Rules &rules);
// Rules::absentIsRefusal: an accepted envelope without its payload, refused with its words.
[[noreturn]] void refuseWithoutPayload(const Json &envelope, const Rules &rules);

// The steps of a JSON pointer of map keys ("/body/vouchers").
QStringList stepsOf(const std::string &pointer);
// The member a JSON pointer of map keys names; nullptr when a step is missing, null or no map.
const Json *member(const Json &root, const std::string &pointer);

// A PartsReader of the parts themselves.
std::optional<Parts> partsAsRead(const Parts &answer);

// Sends and reads the answer with reader; with a prefix, every failure goes under it.
template<typename T>
QCoro::Task<T> exchange(Verb verb, QString path, std::optional<Json> body, Options options,
                        std::function<T(const ApiResult &, const Rules &)> reader)
{
    try {
        const ApiResult result =
            co_await send(verb, std::move(path), std::move(body), options.bearer, std::move(options.headers));
        try {
            co_return reader(result, options.rules);
        } catch (const ApiRefusal &) {
            if (options.refusalPrefix.isEmpty())
                throw;
            raiseWithPrefix(options.refusalPrefix);
        }
    } catch (...) {
        if (options.prefix.isEmpty())
            throw;
        raiseWithPrefix(options.prefix);
    }
}

} // namespace ApiCall::Inner
