/*
 * Turns product JSON records into what a card shows and reads out. Static helpers pick the name,
 * price and picture out of a record, while data() itself answers the two roles that depend on the
 * cart and passes the others to RecordListModel. Quantities are looked up on each read and not
 * kept here, so code that changes the cart must call quantitiesChanged() or quantityChanged() for
 * views to notice.
 */
#include "pos/pos_product_list_model.h"
#include "core/format.h"
#include "pos/pos_counter_state.h"

PosProductListModel::PosProductListModel(QObject *parent) : RecordListModel(parent) {}

void PosProductListModel::setQuantityOf(QuantityOf quantityOf)
{
    m_quantityOf = std::move(quantityOf);
    quantitiesChanged();
}

void PosProductListModel::quantitiesChanged()
{
    // An empty model has no last row to name, so nothing is emitted. The accessible text is listed
    // as well because it contains the quantity.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {QuantityRole, Qt::AccessibleTextRole});
}

void PosProductListModel::quantityChanged(int row)
{
    if (row >= 0 && row < rowCount())
        Q_EMIT dataChanged(index(row), index(row), {QuantityRole, Qt::AccessibleTextRole});
}

QString PosProductListModel::productName(const Json &product)
{
    // A record that is not an object takes the fallback before the iterator is read. A null name
    // counts as missing, but an empty string is kept.
    const auto it = product.is_object() ? product.find("product_name") : product.end();
    if (!product.is_object() || it == product.end() || it->is_null())
        return QStringLiteral("Product");
    return jsonText(*it);
}

const Json *PosProductListModel::price(const Json &product)
{
    if (!product.is_object())
        return nullptr;
    // The first key that is present and not null wins: a null "lowest_available_price" with
    // "price_starts_from" at 20 gives 20. A price of 0 still counts as priced. The pointer leads
    // into the record, so it must not outlive it.
    for (const char *key : {"lowest_available_price", "price_starts_from"}) {
        const auto it = product.find(key);
        if (it != product.end() && !it->is_null())
            return &*it;
    }
    return nullptr;
}

QString PosProductListModel::priceText(const Json &product)
{
    const Json *value = price(product);
    return value ? QString(Format::kRupeeSign) + jsonText(*value) : QString();
}

QString PosProductListModel::imageUrl(const Json &product)
{
    return jsonString(product, "img_url");
}

QString PosProductListModel::cardText(const Json &product, int quantity)
{
    if (!isPriced(product))
        return QStringLiteral("%1, Not Available").arg(productName(product));
    return QStringLiteral("%1, %2, %3 in cart").arg(productName(product), priceText(product)).arg(quantity);
}

int PosProductListModel::quantity(int row) const
{
    if (row < 0 || row >= rowCount())
        return 0;
    const Json &product = record(row);
    if (m_quantityOf)
        return m_quantityOf(row, product);
    // No cart to ask: the record's own quantity.
    static const PosCounterState noCart;
    return noCart.productQuantityInCart(product);
}

QVariant PosProductListModel::data(const QModelIndex &index, int role) const
{
    // An invalid index goes to the base class, so record() is not asked for a row that does not
    // exist.
    if ((role == QuantityRole || role == Qt::AccessibleTextRole)
        && checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        const int q = quantity(index.row());
        return role == QuantityRole ? QVariant(q) : QVariant(cardText(record(index.row()), q));
    }
    return RecordListModel::data(index, role);
}

QString PosProductListModel::displayText(const Json &product) const { return productName(product); }

QVariant PosProductListModel::recordData(const Json &product, int role) const
{
    // QuantityRole has no case here because data() answers it first.
    switch (role) {
    case PriceTextRole:
        return priceText(product);
    case PricedRole:
        return isPriced(product);
    case ImageUrlRole:
        return imageUrl(product);
    default:
        return {};
    }
}
