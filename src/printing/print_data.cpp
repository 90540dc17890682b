#include "printing/print_data.h"
#include "core/api_call.h"
#include "printing/present_member.h"

namespace {
PrintData::Extraction failed(PrintData::Outcome outcome, QString failure)
{
    return {outcome, Json(), std::move(failure)};
}
} // namespace

Json PrintData::requestBody(const QString &orderId, double widthInMm)
{
    return Json{{"order_id", toStd(orderId)}, {"width_in_mm", widthInMm}};
}

QString PrintData::resultText(const ApiResult &result)
{
    Json text{{"statusCode", result.statusCode}};
    if (result.data)
        text["data"] = *result.data;
    return jsonText(text);
}

PrintData::Extraction PrintData::extractPayload(const ApiResult &result)
{
    if (!ApiCall::httpOk(result) || !result.data)
        return failed(Outcome::RequestFailed, QStringLiteral("API request failed: ") + resultText(result));
    const Json &data = *result.data;
    if (!data.is_object())
        return failed(Outcome::Malformed, QStringLiteral("the print data answer is not an object"));

    if (const Json *body = presentMember(data, "body")) {
        if (!body->is_object())
            return failed(Outcome::Malformed, QStringLiteral("the print data answer's \"body\" is not an object"));
        if (const Json *payload = presentMember(*body, "data")) {
            if (!payload->is_object())
                return failed(Outcome::Malformed, QStringLiteral("the print data in \"body\" is not an object"));
            return {Outcome::Payload, *payload, {}};
        }
    }
    if (const Json *payload = presentMember(data, "data"); payload && payload->is_object())
        return {Outcome::Payload, *payload, {}};
    return failed(Outcome::NoPayload, QStringLiteral("API request failed: ") + resultText(result));
}
