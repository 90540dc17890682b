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

namespace {
// A refusal's words must be a text: a message of another kind is an answer the report cannot read.
void requireTextMessage(const Json &envelope)
{
    if (!envelope.is_object())
        return;
    const auto it = envelope.find("message");
    if (it != envelope.end() && !it->is_null() && !it->is_string())
        throw MalformedAnswer("FormatException: the answer's message is not a text");
}
} // namespace

QCoro::Task<Json> StatementsApi::report(QString path, Json body, Reading reading)
{
    const ApiCall::Rules rules{.accept = reading.acceptCreated ? ApiCall::Accept::OkOrCreated : ApiCall::Accept::OkOnly,
                               .words = ApiCall::Words::MessageOnly,
                               .fallback = reading.fallback};
    const ApiResult result = co_await ApiCall::send(ApiCall::Verb::Post, std::move(path), std::move(body));
    // An answer without a body, or one that is no JSON map (judge raises), cannot be read: it is not
    // the back-end refusing in words.
    if (!result.data || result.data->is_null())
        throw MalformedAnswer("FormatException: the answer is empty");
    const ApiCall::WriteOutcome outcome = ApiCall::judge(result, rules);
    if (!outcome.accepted) {
        requireTextMessage(outcome.data);
        ApiRefusal refusal(outcome.message, outcome.data.value("status", Json()), outcome.worded);
        refusal.withBody(outcome.data);
        throw refusal;
    }
    const Json &response = outcome.response();
    if (!response.is_null() && !response.is_object())
        throw MalformedAnswer("FormatException: the answer's response is not a map");
    co_return response;
}
