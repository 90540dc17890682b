#include "printing/print_data.h"
#include "core/answer_parts.h"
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

const Places &PrintData::places()
{
    static const Places named{"/body", "/data"};
    return named;
}

PrintData::Extraction PrintData::extractPayload(const Parts &answer)
{
    if (const Json *body = answer.find("/body"); body && !body->is_null()) {
        if (!body->is_object())
            return failed(Outcome::Malformed, QStringLiteral("the print data answer's \"body\" is not an object"));
        if (const Json *payload = presentMember(*body, "data")) {
            if (!payload->is_object())
                return failed(Outcome::Malformed, QStringLiteral("the print data in \"body\" is not an object"));
            return {Outcome::Payload, *payload, {}};
        }
    }
    if (const Json &payload = answer.at("/data"); payload.is_object())
        return {Outcome::Payload, payload, {}};
    return failed(Outcome::NoPayload, QStringLiteral("API request failed: the answer holds no print data"));
}
