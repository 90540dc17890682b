#pragma once
#include "core/date_range.h"
#include "core/json.h"
#include "ui/kit/tone.h"
#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>
#include <utility>
#include <variant>

// Widget-free rules of the order screens: what an order card shows, how the status filters are
// built, the status colours and icons, the status change's extra fields and checks, and the
// number forms of the detail's cards and products. Status keys are compared in lower case
// everywhere.
namespace OrderRules {

// Money as the order screens write it: "₹" and two decimals, no grouping ("₹-20.00").
QString money(double value);
// A value read as a decimal: its text form parsed; absent or unparsable counts as 0.
double decimalOf(const Json &value);
double decimalOf(const Json &record, const char *key);
// The first of the keys present (not null), else nullptr.
const Json *firstPresent(const Json &record, std::initializer_list<const char *> keys);

// ---- The order list ----

using DateRange = ::DateRange;

// The "query" of a list request: the status when chosen, the range when chosen.
Json listQuery(const std::optional<QString> &status, const std::optional<DateRange> &range);

// One filter of the status row: its label and the status key (none for "All").
struct StatusButton
{
    QString label;
    std::optional<QString> id;
};
// "All" first, then the options ranked placed, completed, the rest (received order kept).
QList<StatusButton> statusButtons(const Json &options);
// The options made from loaded orders: the first order of each status key, titled by it.
Json statusOptionsFromOrders(const Json &orders);

// Whether a loaded order matches the list's search text: its customer name, order number or
// phone holds the text, letter case aside; a phone also matches by its digits alone ("98765
// 43210"). An empty text matches every order. The text is never sent to the back-end.
bool matchesSearch(const Json &order, const QString &text);

// The title of the banner: each word with its first letter in upper case.
QString titleCase(const QString &text);

// ---- The order card ----
QString cardStatusKey(const Json &order);         // "status" when a text, else "Unknown"
QString cardStatusLabel(const Json &order);       // upper-cased title or key
Kit::Tone cardStatusColor(const QString &statusKey);
QString customerName(const Json &order);          // "Guest Customer" when none
QString cardAddress(const Json &order);           // "No Address" when none
QString cardPictureUrl(const Json &order);
qint64 cardItemCount(const Json &order);
Json cardProducts(const Json &order);             // records with product_name (and a picture)
QString productName(const Json &product);
QString productPictureUrl(const Json &product);
QString cardDate(const Json &order);              // "dd MMM yyyy, hh:mm AP", local time when zoned
QString cardAmount(const Json &order);            // "₹0.00" when missing or not a number
QString cardOrderId(const Json &order);
QString cardStoreId(const Json &order, const QString &listStoreId);
// The order's phone number along the chain, as text; empty when none.
QString orderPhone(const Json &order);
// Splits "Tea - 2 pcs, Coffee-1" into product records.
Json productsFromNames(const QString &names);

// ---- Status colours, icons and gradients of the detail ----
enum class StatusIcon { TickedCircle, KitchenPot, Wallet, DoubleTick, CrossedCircle, ReturnArrow, Information };
Kit::Tone detailStatusColor(const QString &statusKey);
StatusIcon detailStatusIcon(const QString &statusKey);
std::pair<Kit::Tone, Kit::Tone> detailStatusGradient(const QString &statusKey);
QStringView iconPath(StatusIcon icon);

// ---- The status change ----
bool needsAccount(const QString &statusKey);
bool isRefund(const QString &statusKey);
bool needsAmount(const QString &statusKey);
bool confirmsCancel(const QString &statusKey);
bool confirmsPartialReturn(const QString &statusKey);
// An amount may be at most the total for the partial payment and the partial return.
bool amountCappedByTotal(const QString &statusKey);

// The amount a change sends, rounded to paise: a number above 0 (at most the total where capped,
// both as shown), else the message to show. Only for options that need an amount.
std::variant<double, QString> checkAmount(const QString &statusKey, const QString &typed, double orderTotal);
// The order total of the status sheet: grand_total read as a decimal.
double orderTotal(const Json &order);
QString amountHint(const QString &statusKey, double orderTotal);   // "Total: ₹…" or "Max: ₹…"
QString partialReturnText(double amount);

// PUT "/orders/": the amount (in paise) only where one is needed, the account only where one is taken.
Json updateStatusBody(const QString &orderId, const QString &storeId, const QString &statusKey, const Json &statusId,
                      std::optional<double> amount, const Json &accountId);

// ---- The detail ----
QString shownOrderId(const Json &order, const QString &screenOrderId);
// Splits a history timestamp into the date line and the time line.
std::pair<QString, QString> timelineLines(const Json &timestamp);
QString historyTitle(const Json &record);   // status_title, else status, else empty

enum class InfoIcon { Table, Receipt, Bell, Pin, People, Note, Information };
InfoIcon additionalInfoIcon(const QString &title);

// The products section.
QString displayProductName(const Json &line);   // without a trailing "- 2 pcs"
double unitPrice(const Json &line);
QString quantityText(const Json &line);
bool hasTax(const Json &line);

// The price breakdown's platform fees: those with a usable value, savings marked.
struct FeeRow
{
    QString title;
    double amount = 0;
    bool saving = false;
};
QList<FeeRow> platformFees(const Json &order);
// amount_due above 0: "Due", else "Paid".
std::optional<double> amountDue(const Json &order);
bool isIncoming(const Json &transaction);

} // namespace OrderRules
