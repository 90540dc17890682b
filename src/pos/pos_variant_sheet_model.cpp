/*
 * Keeps the choice for one product, one value per group and a quantity, and asks the back-end
 * after a change whether it is available and what one unit costs. The input methods change the
 * state, emit changed and start validateAvailability without waiting for it. A ticket drawn for
 * each check lets only the newest answer set availability and price. add sends the same choice to
 * the cart, and setAdding makes the input methods do nothing while it runs.
 */
#include "pos/pos_variant_sheet_model.h"
#include "core/api_call.h"
#include "core/failure_words.h"
#include "core/format.h"
#include "core/spawn.h"
#include "core/write_pass.h"
#include "pos/pos_cart.h"
#include "pos/pos_cart_api.h"
#include <charconv>
#include <cmath>
#include <string>

namespace {

QString headingOf(const Json &group)
{
    QString name = jsonString(group, "variation_name");
    if (name.isEmpty())
        name = QStringLiteral("Options");
    return name.left(1).toUpper() + name.mid(1);
}

// A decimal digit string times a whole number.
std::string timesDigits(const std::string &digits, unsigned long long factor)
{
    // Long multiplication from the last digit, done on text so that no integer type bounds the
    // length. For "1005" times 3, the 5 gives 15, so 5 is written and 1 carried, and the result is
    // "3015".
    std::string out;
    unsigned long long carry = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        const unsigned long long step = (unsigned long long)(*it - '0') * factor + carry;
        out.insert(out.begin(), char('0' + step % 10));
        carry = step / 10;
    }
    while (carry) {
        out.insert(out.begin(), char('0' + carry % 10));
        carry /= 10;
    }
    return out;
}

} // namespace

PosVariantSheetModel::PosVariantSheetModel(Json product, const Json &variationGroups, QString storeId,
                                           std::optional<QString> customerUserId, std::optional<QString> guestSessionId,
                                           std::function<void()> onAdded, QObject *parent)
    : QObject(parent), m_product(std::move(product)), m_storeId(std::move(storeId)), m_onAdded(std::move(onAdded))
{
    m_keys.customerUserId = std::move(customerUserId);
    m_keys.guestSessionId = std::move(guestSessionId);
    if (!variationGroups.is_array())
        return;
    for (const Json &entry : variationGroups) {
        Group group;
        group.heading = headingOf(entry);
        group.isRequired = jsonBool(entry, "is_required");
        const auto values = entry.is_object() ? entry.find("variation_value") : entry.end();
        if (entry.is_object() && values != entry.end() && values->is_array()) {
            for (const Json &value : *values)
                group.values.append({jsonString(value, "id"), jsonString(value, "variation_value_name")});
        }
        // A group without values is kept too, so an index here equals the entry's place in
        // variationGroups.
        m_groups.append(group);
    }
}

QString PosVariantSheetModel::title() const
{
    const QString name = jsonString(m_product, "product_name");
    return name.isEmpty() ? QStringLiteral("Select Options") : name;
}

QString PosVariantSheetModel::addLabel() const
{
    QString label = QStringLiteral("Add item");
    // The price is that of the last check answered, so after a quantity tap the amount follows at
    // once, before the new check is in.
    if (m_unitPrice > 0)
        label += QLatin1Char(' ') + Format::rupees(lineAmount(m_unitPrice, m_quantity));
    return label;
}

double PosVariantSheetModel::lineAmount(double unitPrice, int quantity)
{
    if (!std::isfinite(unitPrice) || unitPrice == 0 || quantity == 0)
        return unitPrice * quantity;
    // Shortest round-trip digits of the price: "1.005e+00" -> digits 1005, scale -3.
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(unitPrice), std::chars_format::scientific);
    const std::string text(buffer, written.ptr);
    const size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.')
            digits.push_back(c);
    const int exponent = std::stoi(text.substr(e + 1));
    // The scale makes up for the dropped point: 250 is written "2.5e+02", which gives the digits
    // 25 and the scale 2 - 1 = 1.
    const int scale = exponent - int(digits.size() - 1);

    const bool negative = (unitPrice < 0) != (quantity < 0);
    // Subtracting in unsigned arithmetic gives the size of a negative quantity without overflow,
    // even for the smallest int.
    const unsigned long long factor = quantity < 0 ? 0ULL - (unsigned long long)quantity : (unsigned long long)quantity;
    // 1.005 times 3 becomes "3015e-3". Reading that text rounds once, to the double nearest 3.015.
    const std::string amount =
        std::string(negative ? "-" : "") + timesDigits(digits, factor) + "e" + std::to_string(scale);
    double value = 0;
    std::from_chars(amount.data(), amount.data() + amount.size(), value);
    return value;
}

void PosVariantSheetModel::selectVariation(int groupIndex, const QString &valueId)
{
    if (!acceptsChoices() || groupIndex < 0 || groupIndex >= m_groups.size())
        return;
    // Clears the group's former choice before the new one is added: with S and M in one group, a
    // tap on M turns [S, hot] into [hot, M].
    for (const Value &value : m_groups[groupIndex].values)
        m_selectedVariations.removeAll(value.id);
    m_selectedVariations.append(valueId);
    Q_EMIT changed();
    spawn(validateAvailability());
}

void PosVariantSheetModel::incrementQuantity()
{
    if (!acceptsChoices())
        return;
    ++m_quantity;
    Q_EMIT changed();
    spawn(validateAvailability());
}

void PosVariantSheetModel::decrementQuantity()
{
    if (!acceptsChoices() || m_quantity <= 1)
        return;
    --m_quantity;
    Q_EMIT changed();
    spawn(validateAvailability());
}

QCoro::Task<> PosVariantSheetModel::validateAvailability()
{
    // Only quantity taps before the first choice end here, since a chosen value can be replaced
    // but is never just taken away.
    if (m_selectedVariations.isEmpty())
        co_return;
    const LatestOnly::Ticket check = m_checks.next();
    // The flag blocks canAdd while the former availability still stands. An outdated check leaves
    // it set: with quantity 2 and then 3, only the answer for 3 clears it.
    m_isChecking = true;
    Q_EMIT changed();

    std::optional<Json> response;
    QString failure;
    try {
        response = co_await PosCartApi::validateAvailability(PosCartApi::availabilityBody(
            m_product.value("id", Json()), m_storeId, m_quantity, m_selectedVariations, m_keys));
    } catch (...) {
        failure = ownerText(std::current_exception());
    }
    // A newer check (or the sheet's end) makes this answer moot.
    if (!check.isCurrent())
        co_return;
    // Stays false after a failed call or a reply whose is_available is not a JSON true. A failed
    // call also keeps the former unit price.
    m_isAvailable = false;
    if (response) {
        const Json reply = response->is_object() ? *response : Json::object();
        const auto available = reply.find("is_available");
        m_isAvailable = available != reply.end() && available->is_boolean() && available->get<bool>();
        m_unitPrice = jsonDouble(reply.value("pricing_details", Json::object()), "selling_amount_including_tax", 0.0);
    } else {
        qCWarning(lcPosCart).noquote() << "Error validating availability: " + failure;
    }
    m_isChecking = false;
    Q_EMIT changed();
}

void PosVariantSheetModel::setAdding(bool adding)
{
    if (m_isAdding == adding)
        return;
    m_isAdding = adding;
    Q_EMIT changed();
}

QCoro::Task<std::optional<QString>> PosVariantSheetModel::add(const WritePass &pass)
{
    const Json body =
        PosCartApi::addProductBody(m_quantity, m_product.value("id", Json()), m_storeId, m_selectedVariations, m_keys);
    const ApiCall::Outcome<Parts> added = co_await PosCartApi::addProduct(pass, body);
    if (added.accepted)
        co_return std::nullopt;
    // Without an answer from the back-end there are no words of its own to pass on, so fixed ones
    // are returned.
    if (!added.record || !added.record->hasAnswer())
        co_return QStringLiteral("Failed to add product to cart");
    co_return added.worded ? added.message : QStringLiteral("Failed to add product");
}
