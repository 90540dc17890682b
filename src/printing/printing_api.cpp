#include "printing/printing_api.h"
#include "core/api_call.h"

QCoro::Task<PrintData::Extraction> PrintingApi::getPrintData(QString orderId, double widthInMm)
{
    std::exception_ptr failure;
    try {
        const ApiResult result = co_await ApiCall::send(ApiCall::Verb::Post, QString::fromLatin1(PrintData::kPath),
                                                        PrintData::requestBody(orderId, widthInMm));
        co_return PrintData::extractPayload(result);
    } catch (...) {
        failure = std::current_exception();
    }
    co_return PrintData::Extraction{PrintData::Outcome::Raised, Json(), ApiCall::failureText(failure)};
}
