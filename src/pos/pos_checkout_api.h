#pragma once
#include "core/api_service.h"
#include "core/json.h"
#include <QString>
#include <qcoro/qcorotask.h>

// The counter's requests for who the sale is for, how it is served and how it is paid:
// customers, their addresses, order methods, tables, the payment method and the store's
// accounts. Bodies keep the back-end's key order; the requests post them with the bearer
// token and give back the answer for the caller to read (PosCartApi::ask).
namespace PosCheckoutApi {

// POST "/view-user-data/": the phone number as a JSON number.
Json customerLookupBody(qint64 phoneNumber, const QString &storeId);
// POST "/add-store-customer/": the same number as text.
Json addStoreCustomerBody(const QString &storeId, const QString &phoneNumber);
// POST "/user-address/": the customer's addresses ("" without a customer).
Json userAddressesBody(const QString &storeId, const QString &customerUserId);
// POST "/add-user-address/": the empty default address the store makes for a customer.
Json defaultAddressBody(const QString &storeId, const QString &customerUserId, double lat, double lng);
// POST "/order-method/".
Json orderMethodsBody(const QString &storeId, const QString &customerUserId);
// POST "/store-table-operations/": the active tables.
Json activeTablesBody(const QString &storeId);
// POST "/payment-method/".
Json paymentMethodsBody(const QString &storeId, const QString &customerUserId);
// POST "/store-bank-details/": the active accounts.
Json activeBankAccountsBody(const QString &storeId);

QCoro::Task<ApiResult> lookupCustomer(Json body);
QCoro::Task<ApiResult> addStoreCustomer(Json body);
QCoro::Task<ApiResult> userAddresses(Json body);
QCoro::Task<ApiResult> addUserAddress(Json body);
QCoro::Task<ApiResult> orderMethods(Json body);
QCoro::Task<ApiResult> tables(Json body);
QCoro::Task<ApiResult> paymentMethods(Json body);
QCoro::Task<ApiResult> bankAccounts(Json body);

// Whether a record's flag is the boolean true (a text "true" or a 1 is not).
bool isTrue(const Json &record, const char *key);
// The first record of a list whose "is_enabled" is true, else the first record; null for an empty list.
Json firstEnabled(const Json &records);

// The envelope's "response" when the answer is HTTP 200/201 with envelope status 200/201;
// nullptr otherwise (no data, a refusal, no response).
const Json *acceptedResponse(const ApiResult &result);

} // namespace PosCheckoutApi
