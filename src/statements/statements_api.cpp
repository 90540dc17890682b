#include "statements/statements_api.h"
#include "core/api_call.h"
#include "core/api_exception.h"

Json StatementsApi::reportBody(const QString &storeId, const QString &financialYearId)
{
    return Json::object({{"store_id", toStd(storeId)}, {"financial_year_id", toStd(financialYearId)}});
}

Json StatementsApi::outstandingBody(const QString &storeId, const QString &financialYearId, const QString &type)
{
    Json body = reportBody(storeId, financialYearId);
    body["type"] = toStd(type);
    return body;
}

Json StatementsApi::tdsBody(const QString &storeId, const QString &financialYearId, const QString &tdsType)
{
    Json body = reportBody(storeId, financialYearId);
    body["tds_type"] = toStd(tdsType);
    return body;
}

Json StatementsApi::eWayBillsBody(const QString &storeId, const QString &status)
{
    return Json::object({{"store_id", toStd(storeId)}, {"status", toStd(status)}});
}


QCoro::Task<Json> StatementsApi::report(QString path, Json body, Reading reading)
{
    const ApiCall::Rules rules{.accept = reading.acceptCreated ? ApiCall::Accept::OkOrCreated : ApiCall::Accept::OkOnly,
                               .words = ApiCall::Words::MessageOnly,
                               .fallback = reading.fallback};
    // An answer without a body, or one that is no JSON map, cannot be read: it is not the back-end
    // refusing in words.
    const ApiCall::Options options{
        .rules = {.accept = rules.accept, .words = rules.words, .fallback = rules.fallback, .bodyRequired = true}};
    const Places places{"/message", "/status"};   // out of the co_await (GCC 12)
    const ApiCall::Outcome<Parts> outcome =
        co_await ApiCall::ask(ApiCall::ReadVerb::Post, std::move(path), std::move(body), options, places);
    const Parts &answer = *outcome.record;
    if (!outcome.accepted) {
        // A refusal's words must be a text: a message of another kind is an answer the report cannot read.
        if (const Json *message = answer.find("/message"); message && !message->is_null() && !message->is_string())
            throw MalformedAnswer("FormatException: the answer's message is not a text");
        throw ApiRefusal(outcome.message, answer.at("/status"), outcome.worded);
    }
    const Json &response = answer.record();
    if (!response.is_null() && !response.is_object())
        throw MalformedAnswer("FormatException: the answer's response is not a map");
    co_return response;
}
