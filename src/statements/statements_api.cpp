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
    // An answer without a body, or one that is no JSON map, cannot be read: it is not the back-end
    // refusing in words; nor is a refusal whose message is no text. One with nothing to read is told
    // in the report's own words.
    const ApiCall::Options options{
        .rules = {.accept = reading.acceptCreated ? ApiCall::Accept::OkOrCreated : ApiCall::Accept::OkOnly,
                  .words = ApiCall::Words::MessageOnly,
                  .fallback = reading.fallback,
                  .emptyWords = reading.fallback,
                  .bodyRequired = true,
                  .textWords = true}};
    const Json response = co_await ApiCall::read(ApiCall::ReadVerb::Post, std::move(path), std::move(body), options);
    if (!response.is_null() && !response.is_object())
        throw MalformedAnswer("FormatException: the answer's response is not a map");
    co_return response;
}
