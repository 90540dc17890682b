/*
 * Keeps the demo store's orders in memory and answers the routes that place, list, move and
 * invoice them. installDemoOrders() makes one DemoOrders that the handlers share; each signed-in
 * request passes its body to one of its methods. place() turns the checked-out cart into an Order
 * with vouchers and history, and changeStatus() appends to both. Status, amounts received and
 * amount due are worked out from those two lists whenever asked for, so they have no stored copy
 * to keep in step. orderRecord() turns the result into the JSON that the app reads.
 */
#include "demo/orders.h"
#include "core/format.h"
#include "demo/dashboard.h"
#include "demo/demo_common.h"
#include "demo/payments.h"
#include "support/fake_backend.h"
#include <QDateTime>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

// Money is kept in paise, as in the demo cart. Orders are kept newest first.

namespace {

constexpr int kIstOffsetSeconds = 5 * 3600 + 30 * 60;   // the demo store is in India
constexpr int kDefaultPageSize = 50;
constexpr int kSeedOrders = 64;   // more than one page of the list

struct StatusInfo
{
    const char *key;
    const char *sellerTitle;   // what the owner's list and status sheet call it
    const char *subtitle;      // the history line under it
};

// "/order-status-options/" lists the rows in this order. A key used by nextStatuses() or the seeds
// needs a row here, otherwise its raw key is shown as the title and its history line has no
// subtitle.
const StatusInfo kStatuses[] = {
    {"order_placed", "Order Placed", "The order was placed at the counter"},
    {"order_confirmed", "Confirmed", "The store accepted the order"},
    {"order_preparing", "Preparing", "The kitchen is preparing the order"},
    {"order_ready", "Ready", "The order is ready"},
    {"order_partially_paid", "Partially Paid", "A part of the amount was received"},
    {"order_completed", "Completed", "The order was paid and handed over"},
    {"order_partially_returned", "Partially Returned", "A part of the amount was refunded"},
    {"order_returned", "Returned", "The order was returned and refunded"},
    {"order_cancelled", "Cancelled", "The order was cancelled"},
};

// The result points into the static table, so it stays valid. It is null for an unknown key, and
// callers then fall back to the key itself.
const StatusInfo *statusInfo(const std::string &key)
{
    for (const StatusInfo &info : kStatuses)
        if (key == info.key)
            return &info;
    return nullptr;
}

// orderRecord() sends these ids out with the allowed moves and changeStatus() compares the one
// sent back, for example "os-order_ready". Both sides must build them here.
std::string optionId(const std::string &key) { return "os-" + key; }

// Where an order may go from each status.
std::vector<std::string> nextStatuses(const std::string &key)
{
    if (key == "order_placed")
        return {"order_confirmed", "order_preparing", "order_ready", "order_partially_paid", "order_completed",
                "order_cancelled"};
    if (key == "order_confirmed")
        return {"order_preparing", "order_ready", "order_partially_paid", "order_completed", "order_cancelled"};
    if (key == "order_preparing")
        return {"order_ready", "order_partially_paid", "order_completed", "order_cancelled"};
    if (key == "order_ready")
        return {"order_partially_paid", "order_completed", "order_cancelled"};
    // The status lists itself so that several part payments can follow each other. Cancelling is
    // no longer offered once a part has been paid; a return gives the money back instead.
    if (key == "order_partially_paid")
        return {"order_partially_paid", "order_completed", "order_returned"};
    // A partial return may also be repeated, until a full return ends the order.
    if (key == "order_completed" || key == "order_partially_returned")
        return {"order_partially_returned", "order_returned"};
    // Returned and cancelled orders are final, and an unknown key has no moves either.
    return {};
}

struct BankAccount
{
    qint64 id;
    std::string bank;
};

// The accounts the seeded orders were paid into (demo/payments.cpp lists them).
const BankAccount kBankAccounts[] = {
    {2, "HDFC Bank"},
    {3, "UPI"},
};

// An active payout account of the store as it now stands (the settings add and change them); none
// for an unknown or inactive one.
std::optional<BankAccount> bankAccount(const Json &accounts, const Json &id)
{
    // A missing account gives the same empty result as an unknown one. changeStatus() tells them
    // apart by testing the id for null itself.
    if (id.is_null())
        return std::nullopt;
    // Ids are compared as text, because a request may send the id as a string or as a number.
    const QString text = id.is_string() ? QString::fromStdString(id.get<std::string>()) : jsonText(id);
    for (const Json &account : accounts) {
        // The flag must be the JSON value true: an account without "is_active" reads as null and
        // is skipped.
        if (jsonText(account.value("id", Json())) != text || account.value("is_active", Json()) != Json(true))
            continue;
        const Json name = account.value("bank_name", Json());
        // An account stored without a bank name is shown as "UPI".
        return BankAccount{text.toLongLong(), name.is_string() ? name.get<std::string>() : std::string("UPI")};
    }
    return std::nullopt;
}

// Rounding matters because rupees arrive as doubles: 0.29 * 100 is slightly below 29, and a plain
// cast would give 28 paise. Sums and comparisons are then done in whole paise, with toRupees()
// used on the way out.
qint64 toPaise(double rupees) { return std::llround(rupees * 100); }
double toRupees(qint64 paise) { return double(paise) / 100; }

// The text carries the +05:30 offset, so a client can convert it. istText() below has no offset
// and is meant for display.
std::string istIso(const QDateTime &at) { return at.toOffsetFromUtc(kIstOffsetSeconds).toString(Qt::ISODate).toStdString(); }
std::string istText(const QDateTime &at)
{
    // "AP" switches hh to the 12-hour clock: 08:35 UTC is 14:05 in India and becomes "02:05 PM".
    return at.toOffsetFromUtc(kIstOffsetSeconds).toString(QStringLiteral("yyyy-MM-dd hh:mm AP")).toStdString();
}

struct HistoryEntry
{
    std::string key;
    QDateTime at;
    std::string note;   // added to the subtitle (an amount, an account)
};

// The amount is positive in both directions; the receipt flag alone says which way the money went.
// The account name is a copy, so renaming an account later leaves old vouchers as they were.
struct Voucher
{
    bool receipt = true;   // money in; a refund is money out
    qint64 paise = 0;
    std::string account;
    std::string number;
    QDateTime at;
};

// An order's history must never be empty, since status() reads its last entry. place() and seed()
// therefore push "order_placed" before anything asks for the status.
struct Order
{
    std::string id;
    std::string number;
    int token = 0;
    std::string storeId;
    std::string customerId;
    std::string customerName;
    std::string customerPhone;
    std::string methodName;
    std::string paymentMethodName;
    Json lines = Json::array();       // ordered_products
    // All four are whole-order sums, with grandPaise = itemPaise - discountPaise + gstPaise. The
    // discount is kept positive here and negated for the app in orderRecord().
    qint64 itemPaise = 0, discountPaise = 0, gstPaise = 0, grandPaise = 0;
    Json additional = Json::array();
    std::vector<HistoryEntry> history;   // oldest first
    std::vector<Voucher> vouchers;
    QDateTime placedAt;
    std::string invoiceUrl;

    // The reference points into the history, so copy the key before pushing another entry.
    const std::string &status() const { return history.back().key; }
    // Refunds are not subtracted here; changeStatus() works out what can still be refunded as
    // received() - refunded().
    qint64 received() const
    {
        qint64 sum = 0;
        for (const Voucher &v : vouchers)
            sum += v.receipt ? v.paise : 0;
        return sum;
    }
    qint64 refunded() const
    {
        qint64 sum = 0;
        for (const Voucher &v : vouchers)
            sum += v.receipt ? 0 : v.paise;
        return sum;
    }
    // Refunds do not make an order due again: 10000 paise paid and 3000 refunded still leaves 0
    // due. Overpaying is cut off at 0 rather than going negative.
    qint64 due() const { return std::max<qint64>(0, grandPaise - received()); }
};

// The order of the tests decides the answer. A returned order was also paid once, so the return
// and the refunds must be looked at before the receipts, or it would be reported as "Paid".
std::string paymentStatus(const Order &o)
{
    // The status is enough here, because a full return after partial refunds may have had nothing
    // left to pay back.
    if (o.status() == "order_returned")
        return "Refunded";
    if (o.refunded() > 0)
        return "Partially Refunded";
    // An order with a grand total of 0 counts as paid without any voucher.
    if (o.received() >= o.grandPaise)
        return "Paid";
    return o.received() > 0 ? "Partially Paid" : "Unpaid";
}

Json statusOption(const std::string &key)
{
    const StatusInfo *info = statusInfo(key);
    return Json{{"id", optionId(key)}, {"status", key}, {"status_title_for_seller", info ? info->sellerTitle : key}};
}

// The note is added in brackets to the fixed subtitle, as in "A part of the amount was received
// (received ... via UPI)". Seeded entries have no note and show the subtitle alone.
Json historyRecord(const HistoryEntry &entry)
{
    const StatusInfo *info = statusInfo(entry.key);
    std::string subtitle = info ? info->subtitle : "";
    if (!entry.note.empty())
        subtitle += " (" + entry.note + ")";
    return Json{{"status", entry.key},
                {"status_title", info ? info->sellerTitle : entry.key},
                {"status_subtitle", subtitle},
                {"timestamp", istText(entry.at)}};
}

std::string money(qint64 paise) { return Format::rupees(toRupees(paise)).toStdString(); }

// Builds the full record from the order as it stands, so a caller that has just changed the order
// gets the new status, due amount and allowed moves.
Json orderRecord(const Order &o)
{
    Json options = Json::array();
    // changeStatus() checks against the same nextStatuses(), so the options offered here and the
    // moves accepted there cannot drift apart.
    for (const std::string &key : nextStatuses(o.status()))
        options.push_back(statusOption(key));
    QStringList names;
    qint64 units = 0;
    // One pass gives both the unit count and the summary: quantities 2 and 1 make total_items 3
    // and "Masala Dosa - 2 pcs, Filter Coffee - 1 pcs".
    for (const Json &line : o.lines) {
        const qint64 quantity = jsonInt(line, "quantity");
        units += quantity;
        names << QStringLiteral("%1 - %2 pcs").arg(jsonString(line, "product_name")).arg(quantity);
    }
    Json vouchers = Json::array();
    for (const Voucher &v : o.vouchers)
        vouchers.push_back(Json{{"voucher_type", v.receipt ? "RECEIPT" : "PAYMENT"},
                                {"voucher_label", v.receipt ? "Payment Received" : "Refund Paid"},
                                {"net_amount", toRupees(v.paise)},
                                {"voucher_number", v.number},
                                {"date", v.at.toOffsetFromUtc(kIstOffsetSeconds).toString(QStringLiteral("yyyy-MM-dd")).toStdString()},
                                {"narration", (v.receipt ? "Received via " : "Refunded via ") + v.account}});
    const StatusInfo *info = statusInfo(o.status());
    const Json billing = Json{{"name", o.customerName},   {"phone", o.customerPhone}, {"area", "Indiranagar"},
                              {"city", "Bengaluru"},      {"state", "Karnataka"},     {"pincode", 560038}};
    // An empty customer id or order method name is sent as null rather than as an empty string.
    // The discount row is negative so that the three cart_total rows add up to the grand total.
    return Json{{"id", o.id},
                {"order_number", o.number},
                {"token_number", o.token},
                {"store_id", o.storeId},
                {"store_name", "Dormek Demo Cafe"},
                {"status", o.status()},
                {"order_status_title", info ? info->sellerTitle : o.status()},
                {"customer_user_id", o.customerId.empty() ? Json() : Json(o.customerId)},
                {"user_name", o.customerName},
                {"customer_phone_number", o.customerPhone},
                {"address", "Indiranagar Bengaluru"},
                {"billing_details", billing},
                {"order_method_name", o.methodName.empty() ? Json() : Json(o.methodName)},
                {"total_items", units},
                {"ordered_products", o.lines},
                {"product_names", names.join(QStringLiteral(", ")).toStdString()},
                {"timestamp", istIso(o.placedAt)},
                {"cart_total", Json::array({Json{{"title", "Item Total"}, {"value", toRupees(o.itemPaise)}},
                                            Json{{"title", "Discount"}, {"value", toRupees(-o.discountPaise)}},
                                            Json{{"title", "GST"}, {"value", toRupees(o.gstPaise)}}})},
                {"platform_fees", Json::array()},
                {"total", toRupees(o.grandPaise)},
                {"grand_total", toRupees(o.grandPaise)},
                {"amount_due", toRupees(o.due())},
                {"payment_details", Json{{"payment_method_name", o.paymentMethodName}, {"payment_status", paymentStatus(o)}}},
                {"order_additional_data", o.additional},
                {"transaction_history", vouchers},
                {"invoice_url", o.invoiceUrl},
                {"allowed_order_status_options_for_store", options}};
}

// Json::value() throws on anything but an object, so a body that is an array or a bare value is
// replaced by an empty object. The methods then refuse it for its missing fields in the usual way.
Json bodyOf(const RecordedRequest &r)
{
    Json body = r.json();
    return body.is_object() ? body : Json::object();
}

// The text is passed both as the envelope's data and as its message.
FakeResponse refuse(const std::string &message) { return FakeResponse::envelope(400, Json(message), QString::fromStdString(message)); }

// An order line from a line of the validated cart: amounts of the whole line.
Json orderLine(const Json &cartLine)
{
    const Json pricing = cartLine.value("pricing_details", Json::object());
    const qint64 quantity = jsonInt(cartLine, "enquired_quantity");
    // item_total already includes the tax, so the amount without tax is found by subtracting the
    // GST below.
    const qint64 incl = toPaise(jsonDouble(pricing, "item_total"));
    const qint64 gst = toPaise(jsonDouble(pricing, "gst_amount"));
    // An odd paisa goes to the SGST half: 15 paise split into 7 and 8. Taking the second half as
    // gst - cgst keeps the sum exact.
    const qint64 cgst = gst / 2;
    QString name = jsonString(cartLine, "product_name");
    QStringList choices;
    // The chosen variant values become part of the name, as in "Coffee (Large, Hot)", because the
    // order line has no separate field for them.
    for (const Json &attribute : cartLine.value("variant_info", Json::object()).value("attributes", Json::array()))
        choices << jsonString(attribute, "value");
    if (!choices.isEmpty())
        name += QStringLiteral(" (") + choices.join(QStringLiteral(", ")) + QLatin1Char(')');
    return Json{{"product_id", cartLine.value("product_id", Json())},
                {"product_combination_id", cartLine.value("product_combination_id", Json())},
                {"product_name", name.toStdString()},
                {"quantity", quantity},
                {"amount_excluding_tax", toRupees(incl - gst)},
                {"cgst", toRupees(cgst)},
                {"sgst", toRupees(gst - cgst)},
                {"igst", 0},
                {"cess", 0},
                {"amount_including_tax", toRupees(incl)},
                {"img_url", cartLine.value("product_image", Json())}};
}

// Owns the orders and the counters behind their numbers; nothing is written to disk, so a new
// instance starts again from the seeds. The order methods and payout accounts are shared state,
// read at each request, so a change made in the settings applies to the next order.
class DemoOrders
{
public:
    DemoOrders(FakeBackend &backend, DemoCartCheckout checkout)
        : m_backend(backend), m_checkout(std::move(checkout)), m_methods(demoOrderMethodState(backend)),
          m_accounts(demoBankAccountState(backend))
    {
        seed();
    }

    // Without completion the order stays at "order_placed" with no vouchers. With it, at least one
    // payment is needed, and the amounts decide whether the order starts as completed or partially
    // paid.
    FakeResponse place(const Json &body, bool withCompletion)
    {
        const QString storeId = jsonString(body, "store_id");
        if (storeId.isEmpty())
            return refuse("store_id is required");
        const QString customer = jsonString(body, "customer_user_id");
        if (customer.isEmpty())
            return refuse("Select a customer for the order");
        if (jsonString(body, "payment_method_id").isEmpty())
            return refuse("Select a payment method");
        // Payments are checked before the cart is taken, so a refused order leaves the cart as it was.
        std::vector<std::pair<BankAccount, qint64>> payments;
        if (withCompletion) {
            const Json methods = body.value("payment_methods", Json());
            if (!methods.is_array() || methods.empty())
                return refuse("payment_methods is required");
            // The whole list is checked before any voucher exists, so one bad payment refuses the
            // order without using up voucher numbers.
            for (const Json &method : methods) {
                const std::optional<BankAccount> account = bankAccount(*m_accounts, method.value("payment_method_store_bank_id", Json()));
                const Json amount = method.value("amount", Json());
                if (!account)
                    return refuse("Unknown payment account");
                // The type test must come first, since get<double>() throws on a string or null.
                if (!amount.is_number() || amount.get<double>() <= 0)
                    return refuse("Every payment needs an amount above 0");
                payments.emplace_back(*account, toPaise(amount.get<double>()));
            }
        }
        // This is the step that takes the cart. A new check on the request belongs above it, so
        // that a refusal still leaves the cart alone; the one test below needs the cart's own
        // content.
        const Json cart = m_checkout(body);
        const Json available = cart.value("items_available", Json::array());
        if (available.empty())
            return refuse("Cart is empty");

        Order order;
        order.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
        order.storeId = storeId.toStdString();
        order.customerId = customer.toStdString();
        // Reads customerId, so it must follow the assignment above.
        setCustomer(order);
        order.methodName = methodName(jsonString(body, "order_method_id"));
        for (const Json &line : available) {
            const Json pricing = line.value("pricing_details", Json::object());
            const qint64 quantity = jsonInt(line, "enquired_quantity");
            // The price is for one unit and is multiplied, while the discount and GST cover the
            // whole line and are added once. With a price of 80.00, quantity 2, discount 10.00 and
            // GST 7.50 the sums are 16000, 1000 and 750 paise, which gives a grand total of 15750.
            order.itemPaise += toPaise(jsonDouble(pricing, "original_sale_price_excl_tax")) * quantity;
            order.discountPaise += toPaise(jsonDouble(pricing, "line_discount"));
            order.gstPaise += toPaise(jsonDouble(pricing, "gst_amount"));
            order.lines.push_back(orderLine(line));
        }
        order.grandPaise = order.itemPaise - order.discountPaise + order.gstPaise;
        const Json additional = body.value("order_additional_data", Json());
        // Anything but an array is ignored and the order keeps its empty one.
        if (additional.is_array())
            order.additional = additional;
        // One timestamp serves the order, its vouchers and its history, so they all agree.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        order.placedAt = now;
        order.history.push_back({"order_placed", now, {}});
        QStringList accounts;
        // The vouchers must be in place before the completion step below, because due() and
        // received() add them up.
        for (const auto &[account, paise] : payments) {
            order.vouchers.push_back(voucher(true, paise, account, now));
            accounts << QString::fromStdString(account.bank);
        }
        // No payment gives "Pay Later", one gives the account's name, and two give "Split (first +
        // second)". constFirst() needs a non-empty list, which the first test ensures.
        order.paymentMethodName = payments.empty() ? "Pay Later"
                                  : payments.size() > 1 ? "Split (" + accounts.join(QStringLiteral(" + ")).toStdString() + ")"
                                                        : accounts.constFirst().toStdString();
        // For a total of 15750 paise, a payment of 10000 leaves 5750 due and gives
        // "order_partially_paid"; 10000 plus 5750 gives "order_completed". Paying more than the
        // total also completes the order.
        if (withCompletion)
            order.history.push_back({order.due() > 0 ? "order_partially_paid" : "order_completed", now,
                                     "received " + money(order.received())});
        // The order is moved from here, so the reply reads the kept one. Its number and token do
        // not exist until add() has run.
        const Order &kept = add(std::move(order));
        return FakeResponse::envelope(200,
                                      Json{{"id", kept.id},
                                           {"order_id", kept.id},
                                           {"order_number", kept.number},
                                           {"status", kept.status()},
                                           {"grand_total", toRupees(kept.grandPaise)}},
                                      QStringLiteral("Order placed successfully"));
    }

    FakeResponse list(const Json &body)
    {
        const Json query = body.value("query", Json::object());
        const QString storeId = jsonString(body, "store_id");
        const QString id = jsonString(query, "id");
        const QString status = jsonString(query, "status");
        // A missing or unreadable date gives an invalid QDate, which switches that bound off.
        // Valid bounds include their own day.
        const QDate from = QDate::fromString(jsonString(query, "start_date"), Qt::ISODate);
        const QDate to = QDate::fromString(jsonString(query, "end_date"), Qt::ISODate);
        // Pointers avoid copying whole orders while filtering. They hold because nothing is
        // inserted into m_orders during this call.
        std::vector<const Order *> matching;
        for (const Order &o : m_orders) {
            // An empty filter matches all orders; the filters that are set must all match.
            if (!storeId.isEmpty() && QString::fromStdString(o.storeId) != storeId)
                continue;
            if (!id.isEmpty() && QString::fromStdString(o.id) != id)
                continue;
            if (!status.isEmpty() && QString::fromStdString(o.status()).compare(status, Qt::CaseInsensitive) != 0)
                continue;
            // Days are counted in Indian time: an order placed at 20:00 UTC belongs to the next
            // day, at 01:30.
            const QDate day = o.placedAt.toOffsetFromUtc(kIstOffsetSeconds).date();
            if ((from.isValid() && day < from) || (to.isValid() && day > to))
                continue;
            matching.push_back(&o);
        }
        // The callback builds a record for an index demoPage() asks for, with the paging fields
        // read from the body. It refers to the local vector, so it must not be kept after this
        // call.
        return demoPage(
            matching.size(), [&matching](size_t i) { return orderRecord(*matching[i]); }, body, kDefaultPageSize,
            QStringLiteral("Orders fetched"));
    }

    FakeResponse products(const Json &body)
    {
        // The stored lines already have the shape the app reads, so they are sent as they are.
        const Order *o = find(body);
        return o ? FakeResponse::envelope(200, o->lines, QStringLiteral("Products fetched")) : refuse("Order not found");
    }

    FakeResponse history(const Json &body)
    {
        const Order *o = find(body);
        if (!o)
            return refuse("Order not found");
        Json rows = Json::array();
        for (const HistoryEntry &entry : o->history)
            rows.push_back(historyRecord(entry));
        return FakeResponse::envelope(200, rows, QStringLiteral("Statuses fetched"));
    }

    // PUT "/orders/": one move along the allowed statuses, with its payment or refund.
    FakeResponse changeStatus(const Json &body)
    {
        Order *o = find(body);
        if (!o)
            return refuse("Order not found");
        const std::string optionIdSent = jsonString(body, "order_status_id").toStdString();
        std::string key;
        // Just the moves allowed from the present status are compared, so an unknown option id and
        // a forbidden move end in the same refusal.
        for (const std::string &next : nextStatuses(o->status()))
            if (optionId(next) == optionIdSent)
                key = next;
        if (key.empty())
            return refuse("This order cannot move to that status");
        const Json amountJson = body.value("amount_paid", Json());
        // A missing amount and an explicit null are treated alike; each move decides below whether
        // it needs one.
        const bool hasAmount = !amountJson.is_null();
        if (hasAmount && !amountJson.is_number())
            return refuse("amount_paid must be a number");
        const qint64 amount = hasAmount ? toPaise(amountJson.get<double>()) : 0;
        // The direction selects which account field is read: a refund looks at the refund account
        // and any other move at the payment account.
        const bool refund = key == "order_returned" || key == "order_partially_returned";
        const Json accountId = body.value(refund ? "refund_method_store_bank_id" : "payment_method_store_bank_id", Json());
        const std::optional<BankAccount> account = bankAccount(*m_accounts, accountId);
        // An id that was sent must exist and be active. Leaving it out is allowed, and the first
        // seeded account is used instead.
        if (!accountId.is_null() && !account)
            return refuse("Unknown account");
        const BankAccount via = account ? *account : kBankAccounts[0];
        const QDateTime now = QDateTime::currentDateTimeUtc();
        std::string note;
        // The checks in each branch come before its voucher is added, so a refused move leaves the
        // order and the voucher counter unchanged.
        if (key == "order_completed" || key == "order_partially_paid") {
            if (!hasAmount || amount <= 0)
                return refuse("Enter the amount received");
            // The limit is inclusive: with 5750 paise due, 5750 is accepted and 5751 refused.
            if (key == "order_partially_paid" && amount > o->due())
                return refuse("At most " + money(o->due()) + " is due");
            // Completing must cover the whole due amount, and more than that is accepted. A
            // smaller sum has to be sent as "order_partially_paid".
            if (key == "order_completed" && amount < o->due())
                return refuse(money(o->due()) + " is due: record a smaller amount as a part payment");
            o->vouchers.push_back(voucher(true, amount, via, now));
            note = "received " + money(amount) + " via " + via.bank;
        } else if (refund) {
            // Earlier refunds reduce what is left: 15750 received and 5000 refunded leave 10750. A
            // full return pays back that rest whatever amount was sent, while a partial one uses
            // the sent amount.
            const qint64 refundable = o->received() - o->refunded();
            const qint64 paise = key == "order_returned" ? refundable : amount;
            if (key == "order_partially_returned" && (!hasAmount || amount <= 0))
                return refuse("Enter the amount to refund");
            if (paise > refundable)
                return refuse("At most " + money(refundable) + " can be refunded");
            // When partial refunds have already returned everything, a full return still changes
            // the status but adds no voucher and no note.
            if (paise > 0) {
                o->vouchers.push_back(voucher(false, paise, via, now));
                note = "refunded " + money(paise) + " via " + via.bank;
            }
        }
        // This entry is what changes the status. Moves such as "order_ready" come straight here:
        // an amount or account sent with them is checked above but not recorded.
        o->history.push_back({key, now, note});
        return FakeResponse::envelope(200, orderRecord(*o), QStringLiteral("Order status updated"));
    }

    // Lists the whole table without regard to any order, so it can be static. The moves open to
    // one order are in that order's own record.
    static FakeResponse statusOptions()
    {
        Json rows = Json::array();
        for (const StatusInfo &info : kStatuses)
            rows.push_back(Json{{"status", info.key}, {"status_title_for_seller", info.sellerTitle}});
        return FakeResponse::envelope(200, rows, QStringLiteral("Status options fetched"));
    }

    FakeResponse invoice(const RecordedRequest &r) const
    {
        // Takes all that follows the first "=", which fits the one-parameter link that add()
        // builds.
        const QString id = r.query.section(QLatin1Char('='), 1);
        for (const Order &o : m_orders) {
            if (QString::fromStdString(o.id) != id)
                continue;
            QString html = QStringLiteral("<html><body><h1>Dormek Demo Cafe</h1><p>Invoice %1, %2</p><table>")
                               .arg(QString::fromStdString(o.number), QString::fromStdString(istText(o.placedAt)));
            // The product name is escaped because it is plain text going into markup. The line is
            // const here, so "quantity" must be present; orderLine() and seed() both write it.
            for (const Json &line : o.lines)
                html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
                            .arg(jsonString(line, "product_name").toHtmlEscaped(), jsonText(line["quantity"]),
                                 Format::rupees(jsonDouble(line, "amount_including_tax")));
            html += QStringLiteral("</table><p>Grand total %1</p></body></html>").arg(QString::fromStdString(money(o.grandPaise)));
            return FakeResponse::text(200, html.toUtf8(), "text/html; charset=utf-8");
        }
        return FakeResponse::text(404, "No such invoice");
    }

private:
    // The pointer is good until the next add(), which moves the orders inside the vector. It is
    // null for an unknown id, and callers answer that with a refusal.
    Order *find(const Json &body)
    {
        const QString id = jsonString(body, "order_id");
        for (Order &o : m_orders)
            if (QString::fromStdString(o.id) == id)
                return &o;
        return nullptr;
    }

    // Numbers come from the count of orders added so far: the first is ORD-1001 with token 1.
    // After the 64 seeds, the first order placed is ORD-1065 with token 65. Tokens run from 1 to
    // 99 and then start again, so they are not unique.
    const Order &add(Order order)
    {
        order.number = "ORD-" + std::to_string(1001 + m_placed);
        order.token = int(m_placed % 99) + 1;
        ++m_placed;
        // The link needs the order's id, which callers set beforehand. It keeps the root address
        // the backend had at this moment.
        order.invoiceUrl = (m_backend.rootUrl() + QStringLiteral("/invoice/?order=")).toStdString() + order.id;
        // Inserting at the front keeps the list newest first, but it shifts the others, so
        // references and pointers to orders taken earlier are no longer valid.
        m_orders.insert(m_orders.begin(), std::move(order));
        return m_orders.front();
    }

    // Receipts and refunds share one counter, so RV-1 may be followed by PV-2. Each call uses up a
    // number, which is why it comes after the checks.
    Voucher voucher(bool receipt, qint64 paise, const BankAccount &account, const QDateTime &at)
    {
        return Voucher{receipt, paise, account.bank, (receipt ? "RV-" : "PV-") + std::to_string(++m_vouchers), at};
    }

    // The customers the demo knows (demo/customers.cpp and the signed-in demo user).
    static void setCustomer(Order &order)
    {
        if (order.customerId == "cust-priya") {
            order.customerName = "Priya Sharma";
            order.customerPhone = "9876543210";
        } else if (order.customerId == "u-1001") {
            order.customerName = "Asha Verma";
            order.customerPhone = "9123456780";
        } else {
            // Any other id is accepted and shown as a walk-in customer without a phone number.
            order.customerName = "Walk-in Customer";
            order.customerPhone = "";
        }
    }

    // The name of an order method as the store settings now keep it.
    std::string methodName(const QString &id) const
    {
        // An unknown id or a method without a text name gives an empty string, which orderRecord()
        // sends as null. The name is copied into the order, so later renames do not touch it.
        for (const Json &method : *m_methods)
            if (jsonText(method.value("id", Json())) == id && method.value("order_method_name", Json()).is_string())
                return method["order_method_name"].get<std::string>();
        return {};
    }

    // Earlier orders, oldest first, one every few hours over the last days, in every status.
    void seed()
    {
        struct Item
        {
            const char *name;
            qint64 paise;
        };
        // Prices are in paise before tax: 8000 is 80 rupees.
        const Item items[] = {{"Masala Dosa", 8000},  {"Filter Coffee", 3000}, {"Idli Sambar", 6000},
                              {"Veg Sandwich", 9000}, {"Gulab Jamun", 5000},   {"Paneer Tikka", 18000}};
        // The list is walked once for every eight orders, so the 64 seeds hold 16 completed ones
        // and 8 of each other status named here.
        const char *finals[] = {"order_completed", "order_completed", "order_placed",    "order_ready",
                                "order_preparing", "order_cancelled", "order_partially_paid", "order_returned"};
        // The last order lies 63 * 3 = 189 hours after the start, and eight days are 192 hours. It
        // is thus three hours old, and its later payment and refund times are still in the past.
        const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-8);
        for (int n = 0; n < kSeedOrders; ++n) {
            Order order;
            // Seeded ids are predictable, from "demo-order-0001" to "demo-order-0064", unlike the
            // random ones of placed orders.
            order.id = QStringLiteral("demo-order-%1").arg(n + 1, 4, 10, QLatin1Char('0')).toStdString();
            order.storeId = "st-1";
            order.customerId = n % 3 == 0 ? "cust-priya" : "cust-walk-in";
            setCustomer(order);
            order.methodName = n % 2 ? "Dine in" : "Parcel";
            order.placedAt = start.addSecs(qint64(n) * 3 * 3600);
            // Orders have one to four lines. For n = 5 there are two: item 5 with quantity 3, then
            // item 0 with quantity 1.
            for (int k = 0; k < 1 + n % 4; ++k) {
                const Item &item = items[size_t(n + k) % std::size(items)];
                const qint64 quantity = 1 + (n + k) % 3;
                const qint64 excl = item.paise * quantity;
                // GST is 5%, with the added 50 rounding to the nearest paisa: 8000 gives 40050 /
                // 100 = 400.
                const qint64 gst = (excl * 5 + 50) / 100;
                order.itemPaise += excl;
                order.gstPaise += gst;
                order.lines.push_back(Json{{"product_name", item.name}, {"quantity", quantity},
                                           {"amount_excluding_tax", toRupees(excl)}, {"cgst", toRupees(gst / 2)},
                                           {"sgst", toRupees(gst - gst / 2)}, {"igst", 0}, {"cess", 0},
                                           {"amount_including_tax", toRupees(excl + gst)}, {"img_url", nullptr}});
            }
            // Seeded orders have no discount, so the total is just items plus GST.
            order.grandPaise = order.itemPaise + order.gstPaise;
            order.additional.push_back(Json{{"title", "Billed By"}, {"value", "Store Owner (ID: u-1001)"}});
            order.history.push_back({"order_placed", order.placedAt, {}});
            const std::string last = finals[size_t(n) % std::size(finals)];
            const BankAccount &account = kBankAccounts[size_t(n) % std::size(kBankAccounts)];
            const QDateTime later = order.placedAt.addSecs(40 * 60);
            // A returned order needs its receipt as well, since the refund below pays back exactly
            // what came in.
            if (last == "order_completed" || last == "order_returned")
                order.vouchers.push_back(voucher(true, order.grandPaise, account, later));
            // Half of the total is recorded as paid. The seventh order comes to 33600 paise, so
            // 16800 is received and 16800 stays due.
            if (last == "order_partially_paid")
                order.vouchers.push_back(voucher(true, order.grandPaise / 2, account, later));
            if (last == "order_returned")
                order.vouchers.push_back(voucher(false, order.grandPaise, account, later.addSecs(600)));
            // The first history entry already stands for "order_placed"; adding it again would
            // show the step twice.
            if (last != "order_placed")
                order.history.push_back({last, later, {}});
            order.paymentMethodName = order.vouchers.empty() ? "Pay Later" : account.bank;
            // Adding the oldest first makes the numbers rise with time and leaves the newest at
            // the front.
            add(std::move(order));
        }
    }

    // Held by reference, so the backend must outlive this object.
    FakeBackend &m_backend;
    DemoCartCheckout m_checkout;
    std::vector<Order> m_orders;   // newest first
    // Counts the seeded orders too and never goes down, so order numbers are not reused.
    int m_placed = 0;
    int m_vouchers = 0;
    std::shared_ptr<Json> m_methods;
    std::shared_ptr<Json> m_accounts;
};

} // namespace

void installDemoOrders(FakeBackend &backend, const DemoCartCheckout &checkout)
{
    // The handlers hold copies of this pointer, which keeps the orders alive after the install
    // call returns and makes all routes work on the same list.
    auto orders = std::make_shared<DemoOrders>(backend, checkout);
    // The backend is captured by reference because this helper is used just within the function.
    // The stored handler copies the orders pointer and the action instead, as it runs later.
    const auto route = [&backend, orders](const char *method, const char *path,
                                          std::function<FakeResponse(DemoOrders &, const Json &)> act) {
        onSignedIn(backend, method, QString::fromLatin1(path),
                   [orders, act](const RecordedRequest &r) { return act(*orders, bodyOf(r)); });
    };
    route("POST", "/place-order/", [](DemoOrders &o, const Json &b) { return o.place(b, false); });
    route("POST", "/place-order-with-completion/", [](DemoOrders &o, const Json &b) { return o.place(b, true); });
    // One path serves two methods: POST lists the orders and PUT moves one of them.
    route("POST", "/orders/", [](DemoOrders &o, const Json &b) { return o.list(b); });
    route("PUT", "/orders/", [](DemoOrders &o, const Json &b) { return o.changeStatus(b); });
    route("POST", "/orderdata-products/", [](DemoOrders &o, const Json &b) { return o.products(b); });
    route("POST", "/order-status/", [](DemoOrders &o, const Json &b) { return o.history(b); });
    route("POST", "/order-status-options/", [](DemoOrders &, const Json &) { return DemoOrders::statusOptions(); });
    // The device record the counter sends before every order; nothing reads it back.
    route("POST", "/add-user-devices/", [](DemoOrders &, const Json &) {
        return FakeResponse::envelope(200, Json::object(), QStringLiteral("Device saved"));
    });
    // The invoice opens in the browser, without the app's token.
    backend.onHandler("GET", QStringLiteral("/invoice/"), [orders](const RecordedRequest &r) { return orders->invoice(r); });
    // Each store gets its own fixed path, with its record copied into the handler at install time.
    for (const Json &store : demoStores())
        onSignedIn(backend, "GET", QStringLiteral("/stores/%1/").arg(jsonString(store, "id")),
                   [store](const RecordedRequest &) { return FakeResponse::envelope(200, store, QStringLiteral("Store fetched")); });
}
