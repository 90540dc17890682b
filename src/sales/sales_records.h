#pragma once
#include "core/json.h"
#include <QString>
#include <optional>
#include <vector>

// The store's sales vouchers as "/view-sales-entry/" sends them, read strictly: a value of the
// wrong kind, or a voucher without a text "id", fails the whole page (RecordFields).
namespace Sales {

struct Customer
{
    QString name;
    QString partyType;
    static Customer fromJson(const Json &json);
};

struct TaxBreakdown
{
    double totalCgst = 0;
    double totalSgst = 0;
    double totalIgst = 0;
    double totalCess = 0;
    double totalTax = 0;
    static TaxBreakdown fromJson(const Json &json);
};

// The GST of one line; rates are percentages, amounts rupees.
struct TaxDetails
{
    double cgstRate = 0;
    double cgstAmount = 0;
    double sgstRate = 0;
    double sgstAmount = 0;
    double igstRate = 0;
    double igstAmount = 0;
    static TaxDetails fromJson(const Json &json);
};

struct Inventory
{
    QString hsnCode;
    static Inventory fromJson(const Json &json);
};

struct SalesItem
{
    double quantity = 0;
    double rate = 0;
    double amount = 0;
    std::optional<QString> name;   // the product's name
    std::optional<TaxDetails> taxDetails;
    std::optional<Inventory> inventory;
    static SalesItem fromJson(const Json &json);
};

struct Voucher
{
    QString voucherNumber;
    QString date;   // as the back-end writes it
    std::optional<Customer> customer;
    double totalAmount = 0;
    std::optional<TaxBreakdown> taxBreakdown;
    double grandTotal = 0;
    bool isPosted = false;
    std::vector<SalesItem> items;

    double totalTax() const { return taxBreakdown ? taxBreakdown->totalTax : 0; }
    static Voucher fromJson(const Json &json);
};

// One page: the answer's "body".
struct SalesResponse
{
    qint64 count = 0;   // the store's sales over all pages
    std::vector<Voucher> vouchers;
    static SalesResponse fromJson(const Json &json);
};

} // namespace Sales
