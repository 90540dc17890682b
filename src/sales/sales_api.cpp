/*
 * Builds the JSON bodies for the sales, receipt and payment requests and hands them to ApiCall,
 * which posts them and gives back a page or a single record. Each call pairs a body builder with
 * options that word its failures, and the lists add a shape of JSON pointers telling where totals,
 * and for sales the records, lie. Sales are paged by offset and receipts by page number, while
 * payments ask for one fixed page. Nothing is kept between calls, so the caller holds its position
 * and passes it in.
 */
#include "sales/sales_api.h"
#include "core/api_call.h"


Json SalesApi::salesBody(const QString &storeId, int offset)
{
    return Json::object({{"store_id", toStd(storeId)},
                         {"store_access", true},
                         {"filters", Json::object({{"voucher_type", "SALES"}})},
                         {"sort_by", "date"},
                         {"sort_order", "desc"},
                         {"limit", kPageSize},
                         {"offset", offset}});
}

// The arguments are taken by value because a coroutine can outlive the expression that started it,
// and references could dangle once co_await suspends.
QCoro::Task<Page> SalesApi::fetchSales(QString storeId, int offset)
{
    Json body = salesBody(storeId, offset);
    // A refusal is a failure of its own inside the call's: "...: Exception: Failed to load sales: <words>".
    const ApiCall::Options options{.prefix = QStringLiteral("Error fetching sales data: "),
                                   .refusalPrefix = QStringLiteral("Failed to load sales: "),
                                   .rules = {.words = ApiCall::Words::MessageOnly, .absentIsRefusal = true}};
    // The page lies under the answer's body, which an accepted answer must hold.
    const ApiCall::PageShape shape{.records = "/body/vouchers", .total = "/body/count",
                                   .otherCounts = {"/body/returned"}};
    // The optional is filled for each record that reads; one that does not leaves by fromJson's
    // exception instead of being skipped.
    const ApiCall::RecordReader<Sales::Voucher> reader = [](const Json &record) {
        return std::optional<Sales::Voucher>(Sales::Voucher::fromJson(record));
    };
    Page page = co_await ApiCall::page(ApiCall::ReadVerb::Post, kPath, std::move(body), options, shape, reader);
    // A page that brings nothing ends the paging even when the count promises more.
    const qint64 brought = qint64(page.records.size());
    // With 200 held, 50 brought and a total of 250, 250 < 250 is false and paging ends; a total of
    // 450 would go on. A missing total counts as 0, so it ends the paging too.
    page.hasNext = brought > 0 && offset + brought < page.total.value_or(0);
    co_return page;
}

Json SalesApi::receiptsBody(const QString &storeId, int page, const QString &search)
{
    Json body = Json::object({{"store_id", toStd(storeId)}, {"store_access", true}, {"page", page}});
    // Without a search the key is left out, not sent as an empty string.
    if (!search.isEmpty())
        body["search"] = toStd(search);
    return body;
}

QCoro::Task<Page> SalesApi::receiptsPage(QString storeId, int page, QString search)
{
    Json body = receiptsBody(storeId, page, search);
    const ApiCall::Options options{.prefix = QStringLiteral("Failed to fetch receipts: ")};
    const ApiCall::PageShape shape{.total = "/pagination/total_items"};
    return ApiCall::page(ApiCall::ReadVerb::Post, kReceiptsPath, std::move(body), options, shape);
}

// ---- payments ----


Json PaymentsApi::listBody(const QString &storeId)
{
    return Json::object({{"store_id", toStd(storeId)}, {"store_access", true}, {"page", 1}, {"page_size", kPageSize}});
}

Json PaymentsApi::viewBody(const QString &storeId, const QString &voucherId)
{
    return Json::object({{"store_id", toStd(storeId)}, {"store_access", true}, {"voucher_id", toStd(voucherId)}});
}

namespace {
// A refusal is a failure of its own inside the call's: "<outer>Exception: <refused><words>".
ApiCall::Options nested(const QString &outer, const QString &refused)
{
    return {.prefix = outer, .refusalPrefix = refused, .rules = {.words = ApiCall::Words::MessageOnly}};
}
} // namespace

QCoro::Task<Page> PaymentsApi::fetchPayments(QString storeId)
{
    Json body = listBody(storeId);
    const ApiCall::Options options =
        nested(QStringLiteral("Error fetching payment data: "), QStringLiteral("Failed to load payments: "));
    const ApiCall::PageShape shape{.total = "/pagination/total_items"};
    const ApiCall::RecordReader<Payments::PaymentVoucher> reader = [](const Json &record) {
        return std::optional<Payments::PaymentVoucher>(Payments::PaymentVoucher::fromJson(record));
    };
    return ApiCall::page(ApiCall::ReadVerb::Post, kListPath, std::move(body), options, shape, reader);
}

QCoro::Task<Payments::PaymentDetail> PaymentsApi::viewPayment(QString storeId, QString voucherId)
{
    Json body = viewBody(storeId, voucherId);
    ApiCall::Options options =
        nested(QStringLiteral("Error viewing payment: "), QStringLiteral("Failed to load payment details: "));
    // Set for this call alone; fetchPayments keeps the default that nested() leaves.
    options.rules.absentIsRefusal = true;
    const Json detail = co_await ApiCall::read(ApiCall::ReadVerb::Post, kViewPath, std::move(body), options);
    // read() already gets the prefix through its options, so it stays outside the try; only the
    // conversion of the record needs the prefix added here.
    try {
        co_return Payments::PaymentDetail::fromJson(detail);
    } catch (...) {
        // Takes no exception as argument, so it has to be called inside the catch.
        ApiCall::raiseWithPrefix(options.prefix);
    }
}
