#pragma once
#include "core/api_call.h"
#include "core/json.h"
#include <QString>
#include <qcoro/qcorotask.h>

// The counter's requests for who the sale is for, how it is served and how it is paid:
// customers, their addresses, order methods, tables, the payment method and the store's
// accounts. Bodies keep the back-end's key order; the requests post them with the bearer
// token and give back what the counter reads of the answer.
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

// The customer found: the first record of an accepted answer's list; null when the list is
// empty or the back-end refused (no customer, as it says "none" either way). Only a failed
// request raises.
QCoro::Task<Json> lookupCustomer(Json body);
// Refused in the back-end's words, else "Failed to register customer".
QCoro::Task<ApiCall::Outcome<Parts>> addStoreCustomer(const WritePass &pass, Json body);
// The addresses ("response"; null when absent); a refusal raises.
QCoro::Task<Json> userAddresses(Json body);
QCoro::Task<ApiCall::WriteOutcome> addUserAddress(const WritePass &pass, Json body);
// The methods ("response"; null when absent); a refusal raises.
QCoro::Task<Json> orderMethods(Json body);
// The tables' answer: one without a status is no refusal (and lists none). A refusal is worded
// only by the back-end's own "message".
QCoro::Task<ApiCall::Outcome<Json>> tables(Json body);
// The methods and the accounts ("response"; null when absent); a refusal raises.
QCoro::Task<Json> paymentMethods(Json body);
QCoro::Task<Json> bankAccounts(Json body);

// Whether a record's flag is the boolean true (a text "true" or a 1 is not).
bool isTrue(const Json &record, const char *key);
// The first record of a list whose "is_enabled" is true, else the first record; null for an empty list.
Json firstEnabled(const Json &records);

} // namespace PosCheckoutApi
