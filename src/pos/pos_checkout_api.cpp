/*
 * Builds the JSON bodies of the checkout's requests and posts them through ApiCall. The two halves
 * are separate: a body function only assembles a value, and a request function takes a finished
 * body and moves it into the call, so the caller pairs the two. Reads come back as plain JSON or
 * as an outcome, while writes also need a WritePass from the caller. The last two functions send
 * nothing and only inspect records already read.
 */
#include "pos/pos_checkout_api.h"

namespace PosCheckoutApi {

namespace {
using ApiCall::Verb;

// Hands on ApiCall::read's task without awaiting it, so this is no coroutine itself. It passes no
// rules; lookupCustomer and tables need some and call ApiCall::askRecord directly.
QCoro::Task<Json> read(const char *path, Json body)
{
    return ApiCall::read(ApiCall::ReadVerb::Post, QString::fromLatin1(path), std::move(body));
}

QCoro::Task<ApiCall::WriteOutcome> write(const WritePass &pass, const char *path, Json body, ApiCall::Rules rules = {})
{
    return ApiCall::write(pass, ApiCall::WriteVerb::Post, QString::fromLatin1(path), std::move(body), {.rules = rules});
}
} // namespace

// The number is 64 bits wide because ten digits do not fit in 32: 9000000000 is above 4294967295.
Json customerLookupBody(qint64 phoneNumber, const QString &storeId)
{
    return Json::object({{"phone_number", phoneNumber}, {"store_id", toStd(storeId)}, {"store_access", true}});
}

Json addStoreCustomerBody(const QString &storeId, const QString &phoneNumber)
{
    return Json::object(
        {{"store_access", true}, {"store_id", toStd(storeId)}, {"customer_phone_number", toStd(phoneNumber)}});
}

Json userAddressesBody(const QString &storeId, const QString &customerUserId)
{
    return Json::object({{"store_id", toStd(storeId)},
                         {"customer_user_id", toStd(customerUserId)},
                         {"query", Json::object()},
                         {"store_access", true}});
}

// Unknown parts are sent as empty text or the number 0 rather than left out. For store "S1" the
// address_name becomes "Created by Store: S1".
Json defaultAddressBody(const QString &storeId, const QString &customerUserId, double lat, double lng)
{
    return Json::object({{"address_line_1", ""},
                         {"address_line_2", ""},
                         {"locality", ""},
                         {"city", ""},
                         {"state", ""},
                         {"district", ""},
                         {"pincode", 0},
                         {"country", "India"},
                         {"address_name", toStd(QStringLiteral("Created by Store: ") + storeId)},
                         {"area", ""},
                         {"lat", lat},
                         {"lng", lng},
                         {"is_billing", true},
                         {"is_shipping", true},
                         {"phone_number", 0},
                         {"attendee_name", ""},
                         {"store_access", true},
                         {"customer_user_id", toStd(customerUserId)},
                         {"store_id", toStd(storeId)}});
}

Json orderMethodsBody(const QString &storeId, const QString &customerUserId)
{
    return Json::object({{"store_access", true},
                         {"customer_user_id", toStd(customerUserId)},
                         {"query", Json::object()},
                         {"store_id", toStd(storeId)}});
}

Json activeTablesBody(const QString &storeId)
{
    return Json::object({{"store_id", toStd(storeId)},
                         {"store_access", true},
                         {"query", Json::object({{"is_active", true}})},
                         {"create", false}});
}

Json paymentMethodsBody(const QString &storeId, const QString &customerUserId)
{
    return Json::object({{"store_id", toStd(storeId)},
                         {"customer_user_id", toStd(customerUserId)},
                         {"query", Json::object()},
                         {"store_access", true},
                         {"order_by", "payment_method_template_id"},
                         {"view", true}});
}

// Same keys and values as activeTablesBody, but with "create" before "query"; sharing one builder
// would change the key order of one of the two bodies.
Json activeBankAccountsBody(const QString &storeId)
{
    return Json::object({{"store_id", toStd(storeId)},
                         {"store_access", true},
                         {"create", false},
                         {"query", Json::object({{"is_active", true}})}});
}

QCoro::Task<Json> lookupCustomer(Json body)
{
    // A read: an answer without a numeric status is one that cannot be read, never "no such customer".
    const ApiCall::Options options{.rules = {.wholeEnvelope = true}};
    const ApiCall::Outcome<Json> answer =
        co_await ApiCall::askRecord(ApiCall::ReadVerb::Post, QStringLiteral("/view-user-data/"), std::move(body), options);
    const Json &records = *answer.record;
    // The && tests bind tighter than ?:, so all three must hold before front() is read. A list [A,
    // B] gives A; a refusal, an empty list or a lone object gives null. The record is returned as
    // a copy because records refers into answer, which ends with this coroutine.
    co_return answer.accepted && records.is_array() && !records.empty() ? records.front() : Json();
}

QCoro::Task<ApiCall::Outcome<Parts>> addStoreCustomer(const WritePass &pass, Json body)
{
    // Goes past the local write, which has no parameter for a further place to read the id from.
    const ApiCall::Options options{
        .rules = {.words = ApiCall::Words::MessageOnly, .fallback = QStringLiteral("Failed to register customer")}};
    // The new customer's id may come beside the record.
    return ApiCall::write(pass, ApiCall::WriteVerb::Post, QStringLiteral("/add-store-customer/"), std::move(body), options,
                          Places{"/customer_user_id"});
}

QCoro::Task<Json> userAddresses(Json body) { return read("/user-address/", std::move(body)); }
QCoro::Task<ApiCall::WriteOutcome> addUserAddress(const WritePass &pass, Json body)
{
    return write(pass, "/add-user-address/", std::move(body));
}
QCoro::Task<Json> orderMethods(Json body) { return read("/order-method/", std::move(body)); }

// Gives back the whole outcome, not just the JSON, so the caller can tell a refusal from an answer
// that lists no tables.
QCoro::Task<ApiCall::Outcome<Json>> tables(Json body)
{
    const ApiCall::Options options{.rules = {.statusOptional = true, .words = ApiCall::Words::MessageOnly}};
    return ApiCall::askRecord(ApiCall::ReadVerb::Post, QStringLiteral("/store-table-operations/"), std::move(body),
                              options);
}

QCoro::Task<Json> paymentMethods(Json body) { return read("/payment-method/", std::move(body)); }
QCoro::Task<Json> bankAccounts(Json body) { return read("/store-bank-details/", std::move(body)); }

// Each test guards the next: find needs an object, and the iterator may be read only when it is
// not end().
bool isTrue(const Json &record, const char *key)
{
    if (!record.is_object())
        return false;
    const auto it = record.find(key);
    return it != record.end() && it->is_boolean() && it->get<bool>();
}

// With flags false, true, true the second record is returned; with no flag true it is the first,
// so a result does not prove that the record is enabled. Anything but a list gives null too.
Json firstEnabled(const Json &records)
{
    if (!records.is_array() || records.empty())
        return nullptr;
    for (const Json &record : records)
        if (isTrue(record, "is_enabled"))
            return record;
    return records.front();
}

} // namespace PosCheckoutApi
