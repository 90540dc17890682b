#pragma once
#include "core/json.h"
#include <functional>

class QVBoxLayout;

// The order detail's information cards, each built from the order record.
namespace OrderDetailCards {
// Customer, phone (a tap calls it), store, method, token and item count.
void buildOrderInfoCard(QVBoxLayout *into, const Json &order, const std::function<void()> &onCall);
void buildBillingDetailsCard(QVBoxLayout *into, const Json &order);
void buildPaymentDetailsCard(QVBoxLayout *into, const Json &order);
void buildAdditionalInfoCard(QVBoxLayout *into, const Json &order);
// The cart totals, the platform fees (savings in green) and the grand total.
void buildPriceBreakdownCard(QVBoxLayout *into, const Json &order);
// What is due (or "Paid") over the vouchers of the order.
void buildTransactionHistoryCard(QVBoxLayout *into, const Json &order);
} // namespace OrderDetailCards
