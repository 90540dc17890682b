#pragma once
#include "ui/record_list_model.h"
#include <functional>

// The counter's product records for the grid, one card each. The display text is the
// product's name; the accessible text reads the whole card (name, price or "Not
// Available", and the quantity in the cart). The roles carry what a card paints.
class PosProductListModel : public RecordListModel
{
    Q_OBJECT
public:
    enum Role {
        PriceTextRole = Qt::UserRole + 1,   // "₹" and the price as it stands; empty without a price
        PricedRole,                         // bool
        ImageUrlRole,                       // the picture's address; empty when there is none
        QuantityRole,                       // int: the quantity in the current cart
    };

    // Reads a card's quantity: the row and the model's record (the default reads the
    // record's own "quantity").
    using QuantityOf = std::function<int(int row, const Json &record)>;

    explicit PosProductListModel(QObject *parent = nullptr);

    void setQuantityOf(QuantityOf quantityOf);
    // The cart changed: every card's quantity may have.
    void quantitiesChanged();
    // One card's quantity changed.
    void quantityChanged(int row);

    // "product_name", "Product" when missing.
    static QString productName(const Json &product);
    // "lowest_available_price", else "price_starts_from"; null when neither is present.
    static const Json *price(const Json &product);
    static bool isPriced(const Json &product) { return price(product) != nullptr; }
    // "₹" and the price as it stands (no grouping, no fixed decimals); empty without one.
    static QString priceText(const Json &product);
    static QString imageUrl(const Json &product);

    // What assistive technology reads of a card: "Masala Chai, ₹20, 2 in cart" or
    // "Masala Chai, Not Available".
    static QString cardText(const Json &product, int quantity);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    int quantity(int row) const;

protected:
    QString displayText(const Json &product) const override;
    QVariant recordData(const Json &product, int role) const override;

private:
    QuantityOf m_quantityOf;
};
