#include "printing/printing_api.h"
#include "core/api_call.h"
#include "core/failure_words.h"

QCoro::Task<PrintData::Extraction> PrintingApi::getPrintData(QString orderId, double widthInMm)
{
    try {
        // The print data sits at the top of the answer, with or without a status.
        ApiCall::Options options{.rules = {.statusOptional = true}};
        const Parts answer =
            co_await ApiCall::readParts(ApiCall::ReadVerb::Post, QString::fromLatin1(PrintData::kPath),
                                        PrintData::requestBody(orderId, widthInMm), std::move(options),
                                        PrintData::places());
        co_return PrintData::extractPayload(answer);
    } catch (const ApiRefusal &refusal) {
        co_return PrintData::Extraction{PrintData::Outcome::RequestFailed, Json(),
                                        QStringLiteral("API request failed: ") + refusal.message()};
    } catch (...) {
        co_return PrintData::Extraction{PrintData::Outcome::Raised, Json(),
                                        ownerText(std::current_exception())};
    }
}
