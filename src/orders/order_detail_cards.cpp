/*
 * Turns an order's JSON record into the cards of the detail page, placed in the order the builders
 * are called. A builder asks OrderDetailParts::addCard for a headed panel, which goes into the
 * caller's layout, and fills the layout it gets back with rows. Many values are looked up with
 * firstPresent, and a fallback such as "N/A" stands in where none is found. Nothing is kept
 * between calls and the rows do not follow the record, so a changed order needs its cards built
 * again. The billing, payment, additional data and transaction builders read their section
 * straight away, so the order must have it.
 */
#include "orders/order_detail_cards.h"
#include "orders/order_detail_parts.h"
#include "orders/order_rules.h"
#include "ui/kit/widgets.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/translated_text.h"
#include "ui/kit/badge_look.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace OrderRules;

namespace {

// Has no default case, so a compiler that checks switches over enums can point at an enumerator
// added without an icon. Information and values outside the list leave the switch and get the
// general icon.
QStringView infoIconPath(InfoIcon icon)
{
    switch (icon) {
    case InfoIcon::Table: return Icons::tableRestaurant;
    case InfoIcon::Receipt: return Icons::receiptLong;
    case InfoIcon::Bell: return Icons::bell;
    case InfoIcon::Pin: return Icons::locationPin;
    case InfoIcon::People: return Icons::people;
    case InfoIcon::Note: return Icons::note;
    case InfoIcon::Information: break;
    }
    return Icons::info;
}

} // namespace

void OrderDetailCards::buildOrderInfoCard(QVBoxLayout *into, const Json &order, const std::function<void()> &onCall)
{
    QVBoxLayout *card = OrderDetailParts::addCard(into, QStringLiteral("ORDER INFORMATION"), QStringLiteral("orderInfoCard"));
    // The first of the keys that is found gives the text. The fallback is a parameter because the
    // item count falls back to "0" and the other rows to "N/A".
    const auto orNa = [&](std::initializer_list<const char *> keys, const QString &fallback) {
        const Json *value = firstPresent(order, keys);
        return value ? jsonText(*value) : fallback;
    };
    const QString phone = orderPhone(order);
    const QString na = QStringLiteral("N/A");
    card->addWidget(OrderDetailParts::infoRow(QStringLiteral("Customer"), customerName(order), Icons::person));
    OrderDetailParts::addDivider(card);
    // Both a null and an empty number show "N/A". An empty onCall makes a plain row; one that is
    // set turns the row into a button.
    card->addWidget(OrderDetailParts::infoRow(QStringLiteral("Phone"), phone.isNull() || phone.isEmpty() ? na : phone, Icons::phone, onCall));
    OrderDetailParts::addDivider(card);
    card->addWidget(OrderDetailParts::infoRow(QStringLiteral("Store"), orNa({"store_name"}, na), Icons::storefront));
    OrderDetailParts::addDivider(card);
    card->addWidget(OrderDetailParts::infoRow(QStringLiteral("Order Method"), orNa({"order_method_name"}, na), Icons::truck));
    OrderDetailParts::addDivider(card);
    card->addWidget(OrderDetailParts::infoRow(QStringLiteral("Token Number"), orNa({"token_number"}, na), Icons::ticket));
    OrderDetailParts::addDivider(card);
    card->addWidget(OrderDetailParts::infoRow(QStringLiteral("Total Items"), orNa({"total_items"}, QStringLiteral("0")), Icons::shoppingBag));
}

void OrderDetailCards::buildBillingDetailsCard(QVBoxLayout *into, const Json &order)
{
    // A copy of the section, so the pointers found in it below stay good until the builder
    // returns. The order must have billing_details, as the result is used without a test.
    const Json billing = *firstPresent(order, {"billing_details"});
    QVBoxLayout *card = OrderDetailParts::addCard(into, QStringLiteral("BILLING DETAILS"), QStringLiteral("billingCard"));
    auto *row = new QHBoxLayout;
    row->addWidget(iconLabel(Icons::locationPin, 22, Kit::Tone(Kit::Role::accent).color(), nullptr), 0, Qt::AlignTop);
    auto *lines = new QVBoxLayout;
    const Json *area = firstPresent(billing, {"area"});
    auto *areaText = new TranslatedText(area ? jsonText(*area) : QStringLiteral("N/A"));
    lines->addWidget(areaText);
    QString second;
    if (const Json *state = firstPresent(billing, {"state"}))
        second += jsonText(*state);
    // The separator is added whether or not its two sides are found: state "Goa" and pincode
    // "403001" read "Goa - 403001".
    second += QStringLiteral(" - ");
    if (const Json *pincode = firstPresent(billing, {"pincode"}))
        second += jsonText(*pincode);
    auto *secondText = new TranslatedText(second);
    secondText->setFont(AppTheme::textStyle(AppTheme::TextStyle::BodySmall));
    lines->addWidget(secondText);
    row->addLayout(lines, 1);
    // Joining the card's layout gives the row an owner, and its icon and texts the panel as
    // parent; until here they had none.
    card->addLayout(row);
}

void OrderDetailCards::buildPaymentDetailsCard(QVBoxLayout *into, const Json &order)
{
    const Json payment = *firstPresent(order, {"payment_details"});
    QVBoxLayout *card = OrderDetailParts::addCard(into, QStringLiteral("PAYMENT DETAILS"), QStringLiteral("paymentCard"));
    const auto value = [&](const char *key) {
        const Json *v = firstPresent(payment, {key});
        return v ? jsonText(*v) : QStringLiteral("N/A");
    };
    card->addWidget(OrderDetailParts::infoRow(QStringLiteral("Payment Method"), value("payment_method_name"), Icons::paymentCard));
    OrderDetailParts::addDivider(card);
    card->addWidget(OrderDetailParts::infoRow(QStringLiteral("Status"), value("payment_status"), Icons::checkCircle));
}

void OrderDetailCards::buildAdditionalInfoCard(QVBoxLayout *into, const Json &order)
{
    const Json list = *firstPresent(order, {"order_additional_data"});
    QVBoxLayout *card = OrderDetailParts::addCard(into, QStringLiteral("ADDITIONAL INFO"), QStringLiteral("additionalInfoCard"));
    for (size_t i = 0; i < list.size(); ++i) {
        // The line goes before an entry, not after it, so three entries get two lines between them
        // and a single one gets none.
        if (i > 0)
            OrderDetailParts::addDivider(card);
        // The title does two jobs: it is the row's caption and it picks the icon.
        const QString title = jsonString(list[i], "title");
        card->addWidget(OrderDetailParts::infoRow(title, jsonString(list[i], "value"), infoIconPath(additionalInfoIcon(title))));
    }
}

void OrderDetailCards::buildPriceBreakdownCard(QVBoxLayout *into, const Json &order)
{
    QVBoxLayout *card = OrderDetailParts::addCard(into, QStringLiteral("PRICE BREAKDOWN"), QStringLiteral("priceCard"));
    // A cart_total that is missing or not a list adds no rows; the fees and the grand total still
    // follow.
    if (const Json *totals = firstPresent(order, {"cart_total"}); totals && totals->is_array())
        for (const Json &row : *totals) {
            const Json *value = firstPresent(row, {"value"});
            card->addWidget(OrderDetailParts::amountRow(jsonString(row, "title"), money(value ? decimalOf(*value) : 0.0), Kit::Words::text, -1));
        }
    const QList<FeeRow> fees = platformFees(order);
    // The gap sets the fees apart from the cart rows, so it is added only when there are fees.
    if (!fees.isEmpty()) {
        card->addSpacing(8);
        for (const FeeRow &fee : fees)
            card->addWidget(OrderDetailParts::amountRow(fee.title, money(fee.amount),
                                                        fee.saving ? Kit::Tone(Kit::Role::positive, Kit::Shade::dark)
                                                                   : Kit::Tone(Kit::Words::text),
                                                        fee.saving ? QFont::DemiBold : -1));
    }
    OrderDetailParts::addDivider(card);
    // Read from the record, not added up here: rows of 100 and 20 with a grand_total of 115 show
    // 115.
    auto *total = OrderDetailParts::amountRow(QStringLiteral("Grand Total"), money(decimalOf(order, "grand_total")),
                                              Kit::Tone(Kit::Role::accent), QFont::Bold);
    total->setObjectName(QStringLiteral("grandTotalRow"));
    card->addWidget(total);
}

void OrderDetailCards::buildTransactionHistoryCard(QVBoxLayout *into, const Json &order)
{
    const Json list = *firstPresent(order, {"transaction_history"});
    QVBoxLayout *card = OrderDetailParts::addCard(into, QStringLiteral("TRANSACTION HISTORY"), QStringLiteral("transactionsCard"));
    // An empty optional stands for a paid order. With 250 due the badge reads "Due:  " and that
    // amount in the negative tone; with no value it reads "Paid" in the positive one. The figure
    // is worked out from the order by amountDue, not summed in the loop below.
    const std::optional<double> due = amountDue(order);
    const Kit::Tone badgeColor = due ? Kit::Tone(Kit::Role::negative) : Kit::Tone(Kit::Role::positive, Kit::Shade::dark);
    auto *badge = OrderDetailParts::text(due ? QStringLiteral("Due:  ") + money(*due) : QStringLiteral("Paid"), AppTheme::TextStyle::LabelLarge,
                       badgeColor, QFont::Bold);
    badge->setObjectName(QStringLiteral("dueBadge"));
    Kit::asBadge(badge, due ? AppTheme::Role::negative : AppTheme::Role::positive, Kit::BadgeGround::toned);
    card->addWidget(badge, 0, Qt::AlignRight);
    for (const Json &entry : list) {
        // One test decides the icon, the icon's colour and the amount's colour, so the three
        // agree.
        const bool incoming = isIncoming(entry);
        const Kit::Tone color =
            incoming ? Kit::Tone(Kit::Role::positive, Kit::Shade::light) : Kit::Tone(Kit::Role::accent);
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        auto *circle = iconLabel(incoming ? Icons::download : Icons::receiptLong, 18, color.color(), nullptr);
        row->addWidget(circle, 0, Qt::AlignTop);
        auto *lines = new QVBoxLayout;
        lines->setSpacing(2);
        auto *first = new QHBoxLayout;
        // The label wins over the type; an entry with neither is called "Transaction".
        const Json *title = firstPresent(entry, {"voucher_label", "voucher_type"});
        first->addWidget(OrderDetailParts::text(title ? jsonText(*title) : QStringLiteral("Transaction"), AppTheme::TextStyle::BodyMedium,
                              Kit::Words::text, QFont::DemiBold), 1);
        first->addWidget(OrderDetailParts::text(money(decimalOf(entry, "net_amount")), AppTheme::TextStyle::BodyMedium, color, QFont::Bold));
        lines->addLayout(first);
        auto *second = new QHBoxLayout;
        const Json *number = firstPresent(entry, {"voucher_number"});
        second->addWidget(OrderDetailParts::text(QStringLiteral("Ref: ") + (number ? jsonText(*number) : QStringLiteral("N/A")),
                               AppTheme::TextStyle::BodySmall, Kit::Words::hint), 1);
        second->addWidget(OrderDetailParts::text(jsonString(entry, "date"), AppTheme::TextStyle::BodySmall, Kit::Words::hint));
        lines->addLayout(second);
        // An empty narration gets no label, so the entry stays at two lines.
        if (const QString narration = jsonString(entry, "narration"); !narration.isEmpty()) {
            auto *n = OrderDetailParts::text(narration, AppTheme::TextStyle::BodySmall, Kit::Words::hint);
            n->setWordWrap(true);
            lines->addWidget(n);
        }
        row->addLayout(lines, 1);
        card->addLayout(row);
    }
}
