#include "sales/payment_service.h"
#include "core/api_call.h"
#include "sales/envelope_words.h"

Json PaymentService::listBody(const QString &storeId)
{
    return Json::object({{"store_id", toStd(storeId)}, {"store_access", true}, {"page", 1}, {"page_size", kPageSize}});
}

Json PaymentService::viewBody(const QString &storeId, const QString &voucherId)
{
    return Json::object({{"store_id", toStd(storeId)}, {"store_access", true}, {"voucher_id", toStd(voucherId)}});
}

QCoro::Task<Payments::PaymentResponse> PaymentService::fetchPayments(QString storeId)
{
    try {
        const Json envelope =
            co_await EnvelopeWords::readOrRefuse(kListPath, listBody(storeId), QStringLiteral("Failed to load payments: "));
        co_return Payments::PaymentResponse::fromJson(envelope);
    } catch (...) {
        ApiCall::raiseWithPrefix(QStringLiteral("Error fetching payment data: "));
    }
}

QCoro::Task<Payments::PaymentDetail> PaymentService::viewPayment(QString storeId, QString voucherId)
{
    const QString refused = QStringLiteral("Failed to load payment details: ");
    try {
        const Json envelope = co_await EnvelopeWords::readOrRefuse(kViewPath, viewBody(storeId, voucherId), refused);
        const Json *detail = EnvelopeWords::payload(envelope, "response");
        if (!detail)
            EnvelopeWords::refuse(envelope, refused);
        co_return Payments::PaymentDetail::fromJson(*detail);
    } catch (...) {
        ApiCall::raiseWithPrefix(QStringLiteral("Error viewing payment: "));
    }
}
