/*
 * Turns the JSON of a sales page into typed records, from the page down through its vouchers to
 * their customer, tax and lines. Each fromJson first requires an object, then reads its fields
 * through the RecordFields helpers, and calls the readers of the records nested in it. Keys that
 * are not stored are checked all the same. No exception is caught on the way, so one bad value in
 * a line ends the reading of the whole page.
 */
#include "sales/sales_records.h"
#include "core/api_exception.h"
#include "sales/record_fields.h"

using namespace RecordFields;

namespace Sales {

Customer Customer::fromJson(const Json &json)
{
    object(json, "a customer");
    // The id is checked but not kept.
    checkText(json, "id");
    return {text(json, "name"), text(json, "party_type")};
}

TaxBreakdown TaxBreakdown::fromJson(const Json &json)
{
    object(json, "a tax breakdown");
    // The values fill the struct by position and are all doubles, so a changed order here or in
    // the struct would compile and mix up the taxes.
    return {number(json, "total_cgst"), number(json, "total_sgst"), number(json, "total_igst"),
            number(json, "total_cess"), number(json, "total_tax")};
}

TaxDetails TaxDetails::fromJson(const Json &json)
{
    object(json, "a line's tax details");
    checkText(json, "hsn_code");
    for (const char *key : {"taxable_value", "cess_rate", "cess_amount"})
        checkNumber(json, key);
    // Filled by position too: rate before amount for each tax, as the struct declares them.
    return {number(json, "cgst_rate"), number(json, "cgst_amount"), number(json, "sgst_rate"),
            number(json, "sgst_amount"), number(json, "igst_rate"), number(json, "igst_amount")};
}

Inventory Inventory::fromJson(const Json &json)
{
    object(json, "a line's inventory");
    checkNumber(json, "mrp");
    checkNumber(json, "selling_amount_excluding_tax");
    return {text(json, "hsn_code")};
}

SalesItem SalesItem::fromJson(const Json &json)
{
    object(json, "a sale's line");
    SalesItem item;
    item.quantity = number(json, "quantity");
    // The unit may be missing, but when it is there its name must pass the check; neither is
    // stored.
    if (const Json *unit = child(json, "unit"))
        checkText(*unit, "name");
    item.rate = number(json, "rate");
    item.amount = number(json, "amount");
    // Without a product the name stays empty, which a reader can tell from a product with an empty
    // name.
    if (const Json *product = child(json, "product"))
        item.name = optionalText(*product, "name");
    if (const Json *tax = child(json, "tax_details"))
        item.taxDetails = TaxDetails::fromJson(*tax);
    if (const Json *inventory = child(json, "inventory"))
        item.inventory = Inventory::fromJson(*inventory);
    return item;
}

Voucher Voucher::fromJson(const Json &json)
{
    object(json, "a sale");
    const auto id = json.find("id");
    // The one field tested by hand: missing, null or a number all raise MalformedAnswer. The id
    // itself is not stored.
    if (id == json.end() || !id->is_string())
        throw MalformedAnswer("FormatException: a sale has no text \"id\"");
    Voucher voucher;
    voucher.voucherNumber = text(json, "voucher_number");
    checkText(json, "voucher_type");
    voucher.date = text(json, "date");
    if (const Json *customer = child(json, "customer"))
        voucher.customer = Customer::fromJson(*customer);
    voucher.totalAmount = number(json, "total_amount");
    if (const Json *breakdown = child(json, "tax_breakdown"))
        voucher.taxBreakdown = TaxBreakdown::fromJson(*breakdown);
    voucher.grandTotal = number(json, "grand_total");
    voucher.isPosted = flag(json, "is_posted");
    checkText(json, "narration");
    // A null pointer means there is no list to read, and the sale then keeps an empty vector of
    // items.
    if (const Json *items = list(json, "items")) {
        voucher.items.reserve(items->size());
        for (const Json &item : *items)
            voucher.items.push_back(SalesItem::fromJson(item));
    }
    checkText(json, "created_at");
    return voucher;
}

SalesResponse SalesResponse::fromJson(const Json &json)
{
    object(json, "the sales page");
    SalesResponse page;
    page.count = integer(json, "count");
    // The result is dropped; the call is made for its check of the value.
    integer(json, "returned");
    if (const Json *vouchers = list(json, "vouchers")) {
        page.vouchers.reserve(vouchers->size());
        for (const Json &voucher : *vouchers)
            page.vouchers.push_back(Voucher::fromJson(voucher));
    }
    return page;
}

} // namespace Sales
