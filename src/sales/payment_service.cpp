/*
 * Asks the back-end for a store's payments. Each call pairs a body builder with the prefixes from
 * nested, sends both through ApiCall and reads the answer with the fromJson of the payment
 * records.
 */
#include "sales/payment_service.h"
#include "core/api_call.h"

Json PaymentService::listBody(const QString &storeId)
{
    return Json::object({{"store_id", toStd(storeId)}, {"store_access", true}, {"page", 1}, {"page_size", kPageSize}});
}

Json PaymentService::viewBody(const QString &storeId, const QString &voucherId)
{
    return Json::object({{"store_id", toStd(storeId)}, {"store_access", true}, {"voucher_id", toStd(voucherId)}});
}

namespace {
// A refusal is a failure of its own inside the call's: "<outer>Exception: <refused><words>".
ApiCall::Options nested(const QString &outer, const QString &refused)
{
    // A refused list call reads "Error fetching payment data: Exception: Failed to load payments:
    // " and then the message.
    return {.prefix = outer, .refusalPrefix = refused, .rules = {.words = ApiCall::Words::MessageOnly}};
}
} // namespace

QCoro::Task<Page> PaymentService::fetchPayments(QString storeId)
{
    Json body = listBody(storeId);
    const ApiCall::Options options =
        nested(QStringLiteral("Error fetching payment data: "), QStringLiteral("Failed to load payments: "));
    const ApiCall::PageShape shape{.total = "/pagination/total_items"};
    // The optional is always filled: no record is skipped, and one that fromJson rejects throws.
    const ApiCall::RecordReader<Payments::PaymentVoucher> reader = [](const Json &record) {
        return std::optional<Payments::PaymentVoucher>(Payments::PaymentVoucher::fromJson(record));
    };
    return ApiCall::page(ApiCall::Verb::Post, kListPath, std::move(body), options, shape, reader);
}

QCoro::Task<Payments::PaymentDetail> PaymentService::viewPayment(QString storeId, QString voucherId)
{
    Json body = viewBody(storeId, voucherId);
    ApiCall::Options options =
        nested(QStringLiteral("Error viewing payment: "), QStringLiteral("Failed to load payment details: "));
    options.rules.absentIsRefusal = true;
    const Json detail = co_await ApiCall::read(ApiCall::Verb::Post, kViewPath, std::move(body), options);
    // The read stays outside the try because it already has its prefix in options. Only the
    // parsing needs it added here, and inside the block a failed call would get it twice.
    try {
        co_return Payments::PaymentDetail::fromJson(detail);
    } catch (...) {
        ApiCall::raiseWithPrefix(options.prefix);
    }
}
