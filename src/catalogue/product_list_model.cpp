/*
 * Appends to the rows when the old ones are an unchanged start of the new list and replaces them
 * otherwise; it also composes each row's display and accessibility texts.
 */
#include "catalogue/product_list_model.h"
#include "catalogue/product_card_text.h"
#include <QStringList>

void ProductListModel::show(const Json &records)
{
    const Json &shown = this->records();
    const size_t count = shown.size();
    // The size test must come first, because std::equal reads as many entries of `records` as are
    // shown. With 20 shown and 30 given, the first 20 equal, only the last 10 are appended.
    const bool grew = records.is_array() && records.size() >= count &&
                      std::equal(shown.begin(), shown.end(), records.begin());
    if (!grew) {
        replaceRecords(records);
        return;
    }
    if (records.size() == count)
        return;
    appendRecords(Json(records.begin() + std::ptrdiff_t(count), records.end()));
}

QString ProductListModel::displayText(const Json &record) const
{
    return ProductCardText::title(record);
}

QString ProductListModel::accessibleText(const Json &record) const
{
    QStringList parts{ProductCardText::title(record)};
    const QString subtitle = ProductCardText::subtitle(record);
    if (!subtitle.isEmpty())
        parts << subtitle;
    for (const ProductCardText::Badge &badge : ProductCardText::badges(record))
        parts << badge.text;
    parts << QStringLiteral("Inventory %1").arg(ProductCardText::leftText(record))
          << QStringLiteral("Total sold %1").arg(ProductCardText::soldText(record));
    return parts.join(QStringLiteral(", "));
}
