/*
 * Turns the JSON of the payment calls into typed records. Each fromJson first has object() check
 * the value, then reads its members through the RecordFields helpers, and PaymentDetail builds its
 * party and ledger lines with the other readers. Members without a field in the record are still
 * checked, and their values dropped.
 */
#include "sales/payment_records.h"
#include "sales/record_fields.h"
#include "core/readable_records.h"

using namespace RecordFields;

namespace Payments {

LedgerEntry LedgerEntry::fromJson(const Json &json)
{
    object(json, "a ledger line");
    // The values fill the struct by position. Debit and credit are both doubles, so swapping them,
    // here or in the declaration, would still compile.
    return {text(json, "account"), number(json, "debit"), number(json, "credit")};
}

PartyInfo PartyInfo::fromJson(const Json &json)
{
    object(json, "a party");
    // PartyInfo has no id, so the member is checked but not kept.
    checkText(json, "id");
    return {text(json, "name", QStringLiteral("Unknown")), text(json, "type", QStringLiteral("Unknown"))};
}

PaymentVoucher PaymentVoucher::fromJson(const Json &json)
{
    object(json, "a payment");
    PaymentVoucher payment;
    payment.voucherId = text(json, "voucher_id");
    payment.voucherNumber = text(json, "voucher_number");
    payment.date = text(json, "date");
    payment.partyName = text(json, "party_name", QStringLiteral("Unknown"));
    payment.amount = number(json, "amount");
    payment.paymentAccount = text(json, "payment_account");
    payment.isPosted = flag(json, "is_posted");
    payment.narration = optionalText(json, "narration");
    payment.partyType = optionalText(json, "party_type");
    checkText(json, "financial_year");
    return payment;
}

PaymentDetail PaymentDetail::fromJson(const Json &json)
{
    object(json, "a payment's detail");
    // One that holds none of its fields could not be read: never a draft of 0.00 for "Unknown".
    requireMembers(json,
                   {"voucher_type", "date", "is_posted", "narration", "party", "amount", "ledger_entries",
                    "financial_year", "voucher_id", "voucher_number", "total_debit", "total_credit", "is_balanced"},
                   {}, {}, "payment's detail");
    PaymentDetail detail;
    detail.voucherType = text(json, "voucher_type", QStringLiteral("PAYMENT"));
    detail.date = text(json, "date");
    detail.isPosted = flag(json, "is_posted");
    detail.narration = optionalText(json, "narration");
    // When there is no party, an empty object is read in its place, and the name and type fall
    // back to "Unknown".
    detail.party = PartyInfo::fromJson(child(json, "party") ? json["party"] : Json::object());
    detail.amount = number(json, "amount");
    // Lines keep the order they were sent in; without a list the vector stays empty.
    if (const Json *lines = list(json, "ledger_entries"))
        for (const Json &line : *lines)
            detail.ledgerEntries.push_back(LedgerEntry::fromJson(line));
    detail.financialYear = text(json, "financial_year");
    checkText(json, "voucher_id");
    checkText(json, "voucher_number");
    checkNumber(json, "total_debit");
    checkNumber(json, "total_credit");
    // Called for its check alone; the result is dropped.
    flag(json, "is_balanced");
    return detail;
}

} // namespace Payments
