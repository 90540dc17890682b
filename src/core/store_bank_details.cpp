/*
 * Turns one JSON record of a payout account into a StoreBankDetails, checking each field's type
 * before taking it, so a missing or mistyped field leaves a default or an empty optional instead
 * of throwing.
 */
#include "core/store_bank_details.h"
#include "core/format.h"

namespace {
// A number is accepted as text, so an id sent as 12 reads as "12"; booleans, arrays and objects
// count as missing. An empty string counts as present, so the value_or defaults do not replace it.
std::optional<QString> textAt(const Json &json, const char *key)
{
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return std::nullopt;
    if (it->is_string())
        return fromStd(it->get<std::string>());
    if (it->is_number())
        return jsonText(*it);
    return std::nullopt;
}

// Only a real JSON boolean counts: 1 or "true" gives the fallback.
bool flagAt(const Json &json, const char *key, bool fallback)
{
    const auto it = json.find(key);
    return it != json.end() && it->is_boolean() ? it->get<bool>() : fallback;
}
} // namespace

StoreBankDetails StoreBankDetails::fromJson(const Json &json)
{
    StoreBankDetails d;
    // Anything but an object gives the default record, with a null id and isActive true.
    if (!json.is_object())
        return d;
    // Kept as JSON so that 7 and "7" stay distinct when the id is sent back.
    if (const auto it = json.find("id"); it != json.end() && (it->is_string() || it->is_number()))
        d.id = *it;
    d.storeId = textAt(json, "store_id").value_or(QString());
    d.accountTypeChoices = textAt(json, "account_type_choices").value_or(QStringLiteral("savings"));
    d.bankName = textAt(json, "bank_name");
    d.accountNumberOrUpiId = textAt(json, "account_number_or_upi_id").value_or(QString());
    d.ifscCode = textAt(json, "ifsc_code");
    d.accountHolderName = textAt(json, "account_holder_name").value_or(QString());
    d.accountHolderType = textAt(json, "account_holder_type").value_or(QStringLiteral("individual"));
    d.accountHolderAddress = textAt(json, "account_holder_address");
    d.accountHolderCity = textAt(json, "account_holder_city");
    d.accountHolderState = textAt(json, "account_holder_state");
    d.accountHolderCountry = textAt(json, "account_holder_country");
    d.isDefault = flagAt(json, "is_default", false);
    d.isActive = flagAt(json, "is_active", true);
    d.isDeleted = flagAt(json, "is_deleted", false);
    d.isVerified = flagAt(json, "is_verified", false);
    d.isBlocked = flagAt(json, "is_blocked", false);
    if (const auto it = json.find("opening_balance"); it != json.end() && (it->is_number() || it->is_string()))
        d.openingBalance = Format::readAmount(*it);
    return d;
}

QString StoreBankDetails::idText() const { return id.is_null() ? QString() : jsonText(id); }

bool StoreBankDetails::isCash() const
{
    // The name is matched in upper case, so "Petty Cash" counts, while an id has to be the
    // lower-case text.
    return (bankName && bankName->toUpper().contains(QLatin1String("CASH"))) || (id.is_string() && idText() == QLatin1String("cash"));
}
