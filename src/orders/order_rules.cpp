/*
 * Holds the rules that turn an order's JSON into text, colours, numbers and request bodies,
 * without any widgets. Most readers go through firstPresent, which tries several key names in
 * turn, and then fall back to a fixed text, to 0 or to an empty value when nothing is found. Apart
 * from constant tables and compiled patterns no state is kept, so the functions can be called in
 * any order. For a status change, the predicates on the status key decide which inputs count,
 * checkAmount judges the typed amount, and updateStatusBody applies the same predicates again when
 * it builds the body.
 */
#include "orders/order_rules.h"
#include "ui/theme/app_theme.h"
#include "core/format.h"
#include "ui/theme/icons.h"
#include "ui/kit/tone.h"
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

namespace {
// The text must already be lower case, since the comparison is case-sensitive and the parts are
// written in lower case.
bool containsAny(const QString &lowered, std::initializer_list<const char *> parts)
{
    return std::any_of(parts.begin(), parts.end(), [&](const char *part) { return lowered.contains(QLatin1String(part)); });
}

QString lower(const QString &key) { return key.toLower(); }

// Accepts a number or text that holds one, so " 12.50 " gives 12.5. An empty result tells
// unreadable input apart from a real 0, which platformFees relies on.
std::optional<double> parsedDecimal(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (!value.is_string())
        return std::nullopt;
    bool ok = false;
    const double parsed = QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
    return ok ? std::optional<double>(parsed) : std::nullopt;
}

// The key's row of the detail's status table: colour, icon, gradient end.
struct DetailStatus
{
    Kit::Tone color;
    OrderRules::StatusIcon icon;
    Kit::Tone gradientEnd;
};

// Looks for fragments and not whole keys, so "order_placed" and "placed" land in the same row. The
// result refers to a static table and stays valid.
const DetailStatus &detailStatusFor(const QString &statusKey)
{
    using Icon = OrderRules::StatusIcon;
    using Kit::Role;
    using Kit::Shade;
    // The search list below refers to these rows by position, so a row put in the middle shifts
    // the meaning of every later number.
    static const DetailStatus rows[] = {
        {Kit::Tone(Role::info), Icon::TickedCircle, Kit::Tone(Role::info, Shade::bright)},                 // placed, confirmed, accepted
        {Kit::Tone(Hue::orangeDeep), Icon::KitchenPot, Kit::Tone(Hue::orange)},                            // preparing, processing
        {Kit::Tone(Hue::orangeDeep), Icon::Wallet, Kit::Tone(Hue::orange)},                                // partially paid
        {Kit::Tone(Role::positive, Shade::deep), Icon::DoubleTick, Kit::Tone(Role::positive, Shade::bright)}, // ready, completed
        {Kit::Tone(Role::negative), Icon::CrossedCircle, Kit::Tone(Role::negative, Shade::bright)},        // cancelled, rejected
        {Kit::Tone(Role::negative), Icon::ReturnArrow, Kit::Tone(Role::negative, Shade::bright)},          // return
    };
    static const DetailStatus other{Kit::Tone(Hue::violet), Icon::Information, Kit::Tone(Hue::violetBright)};
    const QString key = lower(statusKey);
    // The first text the key contains decides.
    static const std::pair<const char *, int> order[] = {
        {"placed", 0},     {"confirmed", 0}, {"accepted", 0},  {"preparing", 1}, {"processing", 1}, {"partially_paid", 2},
        {"ready", 3},      {"completed", 3}, {"cancelled", 4}, {"rejected", 4},  {"return", 5},
    };
    for (const auto &[part, row] : order)
        if (key.contains(QLatin1String(part)))
            return rows[row];
    // An empty or unknown key ends here and gets the Information icon.
    return other;
}

// Matches a count at the end of a name, with or without a unit: " - 2 pcs" and " - 2" both match.
// The hyphen is required, so "Cola 500" stays whole.
const QRegularExpression &trailingQuantity()
{
    static const QRegularExpression re(QStringLiteral("\\s*-\\s*\\d+\\s*(pc|pcs|pieces?)?$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}
} // namespace

namespace OrderRules {

QString money(double value) { return Format::rupees(value); }

// Unreadable text gives 0 as well; use parsedDecimal where the difference matters.
double decimalOf(const Json &value) { return parsedDecimal(value).value_or(0.0); }

double decimalOf(const Json &record, const char *key)
{
    const Json *value = firstPresent(record, {key});
    return value ? decimalOf(*value) : 0.0;
}

// A null value counts as absent, so the next key gets its turn, while an empty string counts as
// present and stops the search. The pointer leads into the record and is valid only as long as the
// record lives unchanged.
const Json *firstPresent(const Json &record, std::initializer_list<const char *> keys)
{
    if (!record.is_object())
        return nullptr;
    for (const char *key : keys) {
        const auto it = record.find(key);
        if (it != record.end() && !it->is_null())
            return &*it;
    }
    return nullptr;
}

// ---- The order list ----

Json listQuery(const std::optional<QString> &status, const std::optional<DateRange> &range)
{
    Json query = Json::object();
    // A filter that is not set leaves its key out of the query, rather than sending an empty
    // value.
    if (status)
        query["status"] = toStd(*status);
    if (range) {
        query["start_date"] = toStd(Format::date(range->start));
        query["end_date"] = toStd(Format::date(range->end));
    }
    return query;
}

// "All" comes first and carries no status, which listQuery takes as no filter. Placed and
// completed orders follow, then the rest.
QList<StatusButton> statusButtons(const Json &options)
{
    QList<Json> sorted;
    if (options.is_array())
        for (const Json &option : options)
            sorted.append(option);
    const auto rank = [](const Json &option) {
        const QString key = jsonString(option, "status").toLower();
        return key == QLatin1String("order_placed") ? 0 : key == QLatin1String("order_completed") ? 1 : 2;
    };
    // The sort has to be stable: all other statuses share rank 2 and keep the order in which they
    // came.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Json &a, const Json &b) { return rank(a) < rank(b); });
    QList<StatusButton> buttons{{QStringLiteral("All"), std::nullopt}};
    for (const Json &option : sorted) {
        const Json *label = firstPresent(option, {"status_title_for_seller", "status"});
        const Json *id = firstPresent(option, {"status"});
        buttons.append({label ? jsonText(*label) : QStringLiteral("Unknown"),
                        id ? std::optional<QString>(jsonText(*id)) : std::nullopt});
    }
    return buttons;
}

// Derives the choices from the orders themselves, in the shape that statusButtons reads. Each
// status appears once, in order of first appearance, with the title of the first order that has
// it.
Json statusOptionsFromOrders(const Json &orders)
{
    Json options = Json::array();
    QStringList seen;
    if (!orders.is_array())
        return options;
    for (const Json &order : orders) {
        const Json *status = firstPresent(order, {"status"});
        if (!status)
            continue;
        const QString key = jsonText(*status);
        if (seen.contains(key))
            continue;
        seen.append(key);
        const Json *title = firstPresent(order, {"order_status_title"});
        options.push_back(Json{{"status", toStd(key)}, {"status_title_for_seller", toStd(title ? jsonText(*title) : key)}});
    }
    return options;
}

namespace {
QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text)
        if (c.isDigit())
            digits.append(c);
    return digits;
}
} // namespace

// The name, the shown order number and the phone are tried as plain text first; only then are
// digits compared.
bool matchesSearch(const Json &order, const QString &text)
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return true;
    const QString phone = orderPhone(order);
    // The empty fallback keeps an order without a number from matching on a made-up one.
    if (customerName(order).contains(wanted, Qt::CaseInsensitive)
        || shownOrderId(order, QString()).contains(wanted, Qt::CaseInsensitive) || phone.contains(wanted, Qt::CaseInsensitive))
        return true;
    // A number typed with blanks or dashes still finds the phone.
    static const QRegularExpression phoneTyped(QStringLiteral("^[0-9+()\\s-]+$"));
    const QString digits = digitsOf(wanted);
    // "555-01" becomes 55501 and finds the phone "555 0142". The pattern keeps a text such as
    // "Table 5" from being cut down to 5 and matching many phones, and the test for digits is
    // needed because every phone contains the empty text.
    return !digits.isEmpty() && phoneTyped.match(wanted).hasMatch() && digitsOf(phone).contains(digits);
}

// Works on each piece between blanks; empty pieces are kept, so double blanks survive.
QString titleCase(const QString &text)
{
    QStringList pieces = text.split(QLatin1Char(' '));
    for (QString &piece : pieces)
        if (!piece.isEmpty())
            piece = piece.left(1).toUpper() + piece.mid(1).toLower();
    return pieces.join(QLatin1Char(' '));
}

// ---- The order card ----

QString cardStatusKey(const Json &order)
{
    const Json *status = firstPresent(order, {"status"});
    // A status that is not a string counts as "Unknown", for which cardStatusColor has no entry
    // and returns the hint colour.
    return status && status->is_string() ? jsonText(*status) : QStringLiteral("Unknown");
}

QString cardStatusLabel(const Json &order)
{
    const Json *title = firstPresent(order, {"order_status_title"});
    return (title ? jsonText(*title) : cardStatusKey(order)).toUpper();
}

// Compares the whole key, unlike detailStatusFor. So "order_partially_paid" gets the hint colour
// on the card but has its own row in the detail.
Kit::Tone cardStatusColor(const QString &statusKey)
{
    static constexpr std::pair<const char *, Kit::Tone> colours[] = {
        {"order_placed", Kit::Tone(Kit::Role::info, Kit::Shade::light)},
        {"order_confirmed", Kit::Tone(Kit::Role::warning, Kit::Shade::light)},
        {"order_preparing", Kit::Tone(Hue::yellow)},
        {"order_ready", Kit::Tone(Hue::cyanVivid)},
        {"order_completed", Kit::Tone(Kit::Role::positive, Kit::Shade::light)},
        {"order_cancelled", Kit::Tone(Kit::Role::negative, Kit::Shade::light)},
        {"order_returned", Kit::Tone(Hue::purple)},
    };
    const QString key = lower(statusKey);
    for (const auto &[name, colour] : colours)
        if (key == QLatin1String(name))
            return colour;
    return Kit::Words::hint;
}

// Fields on the order itself win over the name in the billing details.
QString customerName(const Json &order)
{
    if (const Json *name = firstPresent(order, {"user_name", "customer_name", "user_first_name", "name"}))
        return jsonText(*name);
    if (const Json *billing = firstPresent(order, {"billing_details"}))
        if (const Json *name = firstPresent(*billing, {"name"}))
            return jsonText(*name);
    return QStringLiteral("Guest Customer");
}

QString cardAddress(const Json &order)
{
    // An address that is not a string is passed over, and the billing area and city are used if
    // they exist.
    if (const Json *address = firstPresent(order, {"address"}); address && address->is_string())
        return jsonText(*address);
    if (const Json *billing = firstPresent(order, {"billing_details"}))
        return jsonString(*billing, "area") + QLatin1Char(' ') + jsonString(*billing, "city");
    return QStringLiteral("No Address");
}

QString cardPictureUrl(const Json &order)
{
    const Json *picture = firstPresent(order, {"user_image", "customer_image"});
    return picture ? jsonText(*picture) : QString();
}

qint64 cardItemCount(const Json &order)
{
    const Json *count = firstPresent(order, {"total_items"});
    // Text such as "3" counts too, and a fraction is cut off: 2.7 gives 2.
    return count ? qint64(decimalOf(*count)) : 0;
}

// Splits at commas, so "Samosa - 2 pcs, Tea" becomes the products "Samosa" and "Tea". They carry a
// name and nothing else, so the card draws the box icon for them.
Json productsFromNames(const QString &names)
{
    Json products = Json::array();
    for (const QString &piece : names.split(QLatin1Char(','))) {
        QString name = piece.trimmed();
        // Skips the blank pieces that a doubled or trailing comma leaves.
        if (name.isEmpty())
            continue;
        name = name.remove(trailingQuantity()).trimmed();
        products.push_back(Json{{"product_name", toStd(name)}});
    }
    return products;
}

// Returns a copy, taken from the first source that fits. An empty ordered_products list does not
// count, so the names or the older-style products key can still fill the card.
Json cardProducts(const Json &order)
{
    if (const Json *lines = firstPresent(order, {"ordered_products"}); lines && lines->is_array() && !lines->empty())
        return *lines;
    if (const Json *names = firstPresent(order, {"product_names"}))
        return productsFromNames(jsonText(*names));
    if (const Json *products = firstPresent(order, {"products"}); products && products->is_array())
        return *products;
    return Json::array();
}

QString productName(const Json &product)
{
    const Json *name = firstPresent(product, {"product_name", "name"});
    return name ? jsonText(*name) : QString();
}

QString productPictureUrl(const Json &product)
{
    const Json *picture = firstPresent(product, {"img_url", "image_url"});
    return picture ? jsonText(*picture) : QString();
}

QString cardDate(const Json &order)
{
    const Json *value = firstPresent(order, {"timestamp", "created_at"});
    if (!value)
        return QStringLiteral("Date Unknown");
    const QString text = jsonText(*value);
    QString iso = text.trimmed();
    // A blank between date and time reads as the "T" of ISO 8601.
    if (iso.size() > 10 && iso.at(10) == QLatin1Char(' '))
        iso[10] = QLatin1Char('T');
    // Tries the form with milliseconds, then the one without, and last a date alone.
    QDateTime when = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!when.isValid())
        when = QDateTime::fromString(iso, Qt::ISODate);
    if (!when.isValid()) {
        const QDate day = QDate::fromString(iso, Qt::ISODate);
        // Text that is no date at all is shown as it came, rather than hidden.
        if (!day.isValid())
            return text;
        // A date alone takes the start of that day in local time, normally shown as 12:00 AM.
        when = day.startOfDay();
    }
    // A time that carries a zone is shown in local time.
    if (when.timeSpec() != Qt::LocalTime)
        when = when.toLocalTime();
    // The fixed locale keeps month names and AM or PM in English whatever the system's language
    // is.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(when, QStringLiteral("dd MMM yyyy, hh:mm AP"));
}

QString cardAmount(const Json &order)
{
    // The card prefers total, whereas orderTotal reads grand_total alone.
    const Json *amount = firstPresent(order, {"total", "grand_total"});
    return money(amount ? decimalOf(*amount) : 0.0);
}

QString cardOrderId(const Json &order)
{
    const Json *id = firstPresent(order, {"id"});
    return id ? jsonText(*id) : QString();
}

QString cardStoreId(const Json &order, const QString &listStoreId)
{
    // Only a string is accepted as the order's own store; otherwise the store of the list is used.
    if (const Json *store = firstPresent(order, {"store_id"}); store && store->is_string())
        return jsonText(*store);
    return listStoreId;
}

QString orderPhone(const Json &order)
{
    if (const Json *phone = firstPresent(order, {"customer_phone_number", "user_phone", "customer_phone", "phone"}))
        return jsonText(*phone);
    if (const Json *billing = firstPresent(order, {"billing_details"}))
        if (const Json *phone = firstPresent(*billing, {"phone"}))
            return jsonText(*phone);
    return {};
}

// ---- Status colours, icons and gradients ----

Kit::Tone detailStatusColor(const QString &statusKey) { return detailStatusFor(statusKey).color; }
StatusIcon detailStatusIcon(const QString &statusKey) { return detailStatusFor(statusKey).icon; }

// The gradient starts in the status colour itself, so it always matches detailStatusColor.
std::pair<Kit::Tone, Kit::Tone> detailStatusGradient(const QString &statusKey)
{
    const DetailStatus &row = detailStatusFor(statusKey);
    return {row.color, row.gradientEnd};
}

QStringView iconPath(StatusIcon icon)
{
    // Without a default case, compilers can warn when a new icon is not handled. Information
    // leaves the switch and takes the last return, which also covers a value outside the enum.
    switch (icon) {
    case StatusIcon::TickedCircle: return Icons::tickedCircle;
    case StatusIcon::KitchenPot: return Icons::kitchenPot;
    case StatusIcon::Wallet: return Icons::wallet;
    case StatusIcon::DoubleTick: return Icons::doubleTick;
    case StatusIcon::CrossedCircle: return Icons::crossedCircle;
    case StatusIcon::ReturnArrow: return Icons::returnArrow;
    case StatusIcon::Information: break;
    }
    return Icons::info;
}

// ---- The status change ----

bool needsAccount(const QString &statusKey)
{
    // Both return keys have to be listed, since "order_partially_returned" does not contain
    // "order_returned".
    return containsAny(lower(statusKey), {"order_returned", "order_partially_returned", "order_completed", "order_partially_paid"});
}
bool isRefund(const QString &statusKey) { return containsAny(lower(statusKey), {"order_returned", "order_partially_returned"}); }
bool needsAmount(const QString &statusKey)
{
    // A full return is missing here on purpose of the flow: it needs an account but no amount.
    return containsAny(lower(statusKey), {"order_completed", "order_partially_paid", "order_partially_returned"});
}
bool confirmsCancel(const QString &statusKey) { return lower(statusKey).contains(QLatin1String("order_cancelled")); }
bool confirmsPartialReturn(const QString &statusKey)
{
    return lower(statusKey).contains(QLatin1String("order_partially_returned"));
}
bool amountCappedByTotal(const QString &statusKey)
{
    // A completed order needs an amount too, but that amount may exceed the total.
    return containsAny(lower(statusKey), {"order_partially_paid", "order_partially_returned"});
}

// Gives back either the amount or the message to show. The caller has to test which one it holds
// before using it.
std::variant<double, QString> checkAmount(const QString &statusKey, const QString &typed, double orderTotal)
{
    // Checked as it is shown and sent: in paise.
    const std::optional<double> amount = Format::readMoney(typed);
    if (!amount)
        return QStringLiteral("Enter a valid amount");
    if (Format::paise(*amount) <= 0)
        return QStringLiteral("Enter an amount above 0");
    // Both sides are converted in the same way, so an amount equal to the total passes. The limit
    // applies only to the two partial statuses.
    if (amountCappedByTotal(statusKey) && Format::paise(*amount) > Format::paise(orderTotal))
        return QStringLiteral("The amount cannot be more than ") + money(orderTotal);
    return *amount;
}

// Gives 0 when grand_total is missing; with that as the total, checkAmount refuses every amount
// for a capped status.
double orderTotal(const Json &order) { return decimalOf(order, "grand_total"); }

QString amountHint(const QString &statusKey, double orderTotal)
{
    // "Max" would be wrong for a completed order, as its amount has no upper limit.
    const bool completed = lower(statusKey).contains(QLatin1String("order_completed"));
    return (completed ? QStringLiteral("Total: ") : QStringLiteral("Max: ")) + money(orderTotal);
}

QString partialReturnText(double amount)
{
    return QStringLiteral("You are processing a partial return for %1. Do you want to proceed?").arg(money(amount));
}

Json updateStatusBody(const QString &orderId, const QString &storeId, const QString &statusKey, const Json &statusId,
                      std::optional<double> amount, const Json &accountId)
{
    Json body = Json::object({{"order_id", toStd(orderId)},
                              {"store_id", toStd(storeId)},
                              {"store_access", true},
                              {"order_status_id", statusId}});
    // An amount left over from another choice is dropped when the status takes none.
    if (amount && needsAmount(statusKey))
        body["amount_paid"] = Format::money(*amount);
    // The key tells the direction of the money. For "order_returned" the account goes under the
    // refund key and no amount is sent; for "order_partially_paid" it goes under the payment key
    // beside amount_paid.
    if (!accountId.is_null() && needsAccount(statusKey))
        body[isRefund(statusKey) ? "refund_method_store_bank_id" : "payment_method_store_bank_id"] = accountId;
    return body;
}

// ---- The detail ----

QString shownOrderId(const Json &order, const QString &screenOrderId)
{
    // Prefers the number meant for display. cardOrderId reads only id, so the two can differ for
    // one order.
    const Json *id = firstPresent(order, {"order_number", "order_id", "id"});
    return id ? jsonText(*id) : screenOrderId;
}

// Splits the text at its first run of blanks: the first word becomes the upper line and the rest,
// such as "10:30 AM", the lower one. Null or blank input gives two empty lines.
std::pair<QString, QString> timelineLines(const Json &timestamp)
{
    if (timestamp.is_null())
        return {};
    const QStringList parts = jsonText(timestamp).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    return {parts.first(), parts.mid(1).join(QLatin1Char(' '))};
}

QString historyTitle(const Json &record)
{
    const Json *title = firstPresent(record, {"status_title", "status"});
    return title ? jsonText(*title) : QString();
}

InfoIcon additionalInfoIcon(const QString &title)
{
    static const std::pair<const char *, InfoIcon> fragments[] = {
        {"table", InfoIcon::Table},  {"bill", InfoIcon::Receipt},  {"cashier", InfoIcon::Receipt},
        {"waiter", InfoIcon::Bell},  {"server", InfoIcon::Bell},   {"section", InfoIcon::Pin},
        {"area", InfoIcon::Pin},     {"party", InfoIcon::People},  {"guest", InfoIcon::People},
        {"note", InfoIcon::Note},    {"comment", InfoIcon::Note},
    };
    const QString key = title.toLower();
    // The table's order decides when several fragments fit: "Table guest" gets the Table icon
    // because that entry comes first.
    for (const auto &[fragment, icon] : fragments)
        if (key.contains(QLatin1String(fragment)))
            return icon;
    return InfoIcon::Information;
}

QString displayProductName(const Json &line)
{
    const Json *name = firstPresent(line, {"product_name"});
    const QString text = name ? jsonText(*name) : QStringLiteral("Unknown Product");
    // At least one character must stand before the hyphen, so "-2 pcs" is shown whole instead of
    // as an empty name.
    static const QRegularExpression re(QStringLiteral("^(.+?)\\s*-\\s*\\d+\\s*(pc|pcs|pieces?)?$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = re.match(text);
    return match.hasMatch() ? match.captured(1).trimmed() : text;
}

// A missing or zero quantity would divide by zero, so it gives 0, as does an amount that is not
// above 0.
double unitPrice(const Json &line)
{
    const double quantity = decimalOf(line, "quantity");
    const double amount = decimalOf(line, "amount_including_tax");
    return quantity > 0 && amount > 0 ? amount / quantity : 0.0;
}

QString quantityText(const Json &line)
{
    const double quantity = decimalOf(line, "quantity");
    // Whole numbers lose their decimals, so 2.0 reads "2", while 1.5 keeps its fraction.
    if (quantity == double(qint64(quantity)))
        return QString::number(qint64(quantity));
    return jsonText(Json(quantity));
}

bool hasTax(const Json &line)
{
    for (const char *key : {"cgst", "sgst", "igst", "cess"})
        if (decimalOf(line, key) > 0)
            return true;
    return false;
}

// Keeps the order of the fees and skips those whose value is missing or unreadable. A fee of 0
// still gets a row.
QList<FeeRow> platformFees(const Json &order)
{
    QList<FeeRow> rows;
    const Json *fees = firstPresent(order, {"platform_fees"});
    if (!fees || !fees->is_array())
        return rows;
    for (const Json &fee : *fees) {
        const Json *value = firstPresent(fee, {"value"});
        const std::optional<double> amount = value ? parsedDecimal(*value) : std::nullopt;
        if (!amount)
            continue;
        const QString title = jsonString(fee, "title");
        // The last field is set by words in the title, not by the sign of the value.
        rows.append({title, *amount, containsAny(title.toLower(), {"discount", "coupon", "off"})});
    }
    return rows;
}

// Returns nothing for a missing, zero or negative value, so a caller can test the result to decide
// whether an amount is due.
std::optional<double> amountDue(const Json &order)
{
    const double due = decimalOf(order, "amount_due");
    return due > 0 ? std::optional<double>(due) : std::nullopt;
}

bool isIncoming(const Json &transaction)
{
    // The type must match exactly, in capitals; failing that, a label with "received" in any case
    // is enough.
    return jsonString(transaction, "voucher_type") == QLatin1String("RECEIPT")
           || jsonString(transaction, "voucher_label").toLower().contains(QLatin1String("received"));
}

} // namespace OrderRules
