#pragma once
#include "core/json.h"
#include <QList>
#include <QString>

// What a product card of the store's list reads, without painting it.
namespace ProductCardText {

// The card's title: "product_name", "Unknown Product" when absent.
QString title(const Json &record);
// The picture's address; empty (the placeholder) when absent or blank.
QString pictureUrl(const Json &record);

// Columns of cards for the list's width: above 1300 three, above 650 two, else one.
int columnsFor(int width);

// Every space-separated word with its first letter upper-cased, the rest kept: "home appliances"
// -> "Home Appliances".
QString capitalize(const QString &text);

// The line under the title: "Parent › Child", then " • " and the brand; a blank part or one that
// reads "undefined" in any letter case is left out.
QString subtitle(const Json &record);

enum class Tone { Green, Blue, Red, Orange, Grey };
struct Badge
{
    QString text;   // as shown, upper case
    Tone tone = Tone::Grey;
    bool operator==(const Badge &) const = default;
};
// "POS", "ONLINE" and the status, in that order; the status's colour is read from its exact text.
QList<Badge> badges(const Json &record);

// The figures panel: "1.5K left" (inStock says whether it is above 0) and "2M units".
QString leftText(const Json &record);
bool inStock(const Json &record);
QString soldText(const Json &record);

} // namespace ProductCardText
