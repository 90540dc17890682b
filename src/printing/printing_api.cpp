/*
 * Requests an order's print data and reduces every result to an Extraction: a payload, or an
 * outcome with a failure text. getPrintData() names the two places to read from the answer, and
 * printDataOf() picks the payload from them, with "/body" ahead of "/data".
 */
#include "printing/printing_api.h"
#include "core/api_call.h"
#include "core/failure_words.h"
#include "printing/present_member.h"

namespace {
PrintData::Extraction failed(PrintData::Outcome outcome, QString failure)
{
    return {outcome, Json(), std::move(failure)};
}
} // namespace

const Places &PrintingApi::printDataPlaces()
{
    static const Places named{"/body", "/data"};
    return named;
}

PrintData::Extraction PrintingApi::printDataOf(const Parts &answer)
{
    using Outcome = PrintData::Outcome;
    // A missing or null body is passed over in favour of "/data", but a body of another wrong
    // type, such as a list, is Malformed even if "/data" is good.
    if (const Json *body = answer.find("/body"); body && !body->is_null()) {
        if (!body->is_object())
            return failed(Outcome::Malformed, QStringLiteral("the print data answer's \"body\" is not an object"));
        // When the body has no such member, control falls through to "/data" below.
        if (const Json *payload = presentMember(*body, "data")) {
            if (!payload->is_object())
                return failed(Outcome::Malformed, QStringLiteral("the print data in \"body\" is not an object"));
            return {Outcome::Payload, *payload, {}};
        }
    }
    // Unlike in the body, a wrong type here is reported as NoPayload, not Malformed.
    if (const Json &payload = answer.at("/data"); payload.is_object())
        return {Outcome::Payload, payload, {}};
    return failed(Outcome::NoPayload, QStringLiteral("API request failed: the answer holds no print data"));
}

// orderId is taken by value so that it lives in the coroutine frame across the wait.
QCoro::Task<PrintData::Extraction> PrintingApi::getPrintData(QString orderId, double widthInMm)
{
    try {
        // The print data sits at the top of the answer, with or without a status.
        ApiCall::Options options{.rules = {.statusOptional = true}};
        const Parts answer =
            co_await ApiCall::readParts(ApiCall::ReadVerb::Post, QString::fromLatin1(PrintData::kPath),
                                        PrintData::requestBody(orderId, widthInMm), std::move(options),
                                        printDataPlaces());
        co_return printDataOf(answer);
    } catch (const ApiRefusal &refusal) {
        co_return PrintData::Extraction{PrintData::Outcome::RequestFailed, Json(),
                                        QStringLiteral("API request failed: ") + refusal.message()};
    } catch (...) {
        // Catches whatever is not an ApiRefusal, so a failed request reaches the caller as an
        // outcome, not as an exception.
        co_return PrintData::Extraction{PrintData::Outcome::Raised, Json(),
                                        ownerText(std::current_exception())};
    }
}
