#include "pos/pos_checkout_api.h"
#include "core/api_call.h"

namespace PosCheckoutApi {

namespace {
QCoro::Task<ApiResult> post(const char *path, Json body)
{
    return ApiCall::send(ApiCall::Verb::Post, QString::fromLatin1(path), std::move(body));
}
} // namespace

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

Json activeBankAccountsBody(const QString &storeId)
{
    return Json::object({{"store_id", toStd(storeId)},
                         {"store_access", true},
                         {"create", false},
                         {"query", Json::object({{"is_active", true}})}});
}

QCoro::Task<ApiResult> lookupCustomer(Json body) { return post("/view-user-data/", std::move(body)); }
QCoro::Task<ApiResult> addStoreCustomer(Json body) { return post("/add-store-customer/", std::move(body)); }
QCoro::Task<ApiResult> userAddresses(Json body) { return post("/user-address/", std::move(body)); }
QCoro::Task<ApiResult> addUserAddress(Json body) { return post("/add-user-address/", std::move(body)); }
QCoro::Task<ApiResult> orderMethods(Json body) { return post("/order-method/", std::move(body)); }
QCoro::Task<ApiResult> tables(Json body) { return post("/store-table-operations/", std::move(body)); }
QCoro::Task<ApiResult> paymentMethods(Json body) { return post("/payment-method/", std::move(body)); }
QCoro::Task<ApiResult> bankAccounts(Json body) { return post("/store-bank-details/", std::move(body)); }

bool isTrue(const Json &record, const char *key)
{
    if (!record.is_object())
        return false;
    const auto it = record.find(key);
    return it != record.end() && it->is_boolean() && it->get<bool>();
}

Json firstEnabled(const Json &records)
{
    if (!records.is_array() || records.empty())
        return nullptr;
    for (const Json &record : records)
        if (isTrue(record, "is_enabled"))
            return record;
    return records.front();
}

const Json *acceptedResponse(const ApiResult &result)
{
    if (!ApiCall::httpOk(result) || !result.envelope())
        return nullptr;
    const Envelope envelope(*result.envelope());
    return envelope.isSuccess() ? envelope.response() : nullptr;
}

} // namespace PosCheckoutApi
