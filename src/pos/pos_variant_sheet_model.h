#pragma once
#include "core/json.h"
#include "core/latest_only.h"
#include "pos/pos_cart_keys.h"
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// The variant sheet without widgets: one value chosen per variation group and a quantity;
// every change asks the back-end whether that combination is available and what one unit
// costs, and "Add item" puts it into the back-end cart.
//
// Only the latest availability check counts: older answers are dropped, and the sheet is
// busy until the latest one is in. The add is the sheet's write; while it runs, Add, the
// tiles and the stepper are disabled, so the same choice cannot go into the cart twice and
// no check can enable Add before the add has answered.
class WritePass;
class PosVariantSheetModel : public QObject
{
    Q_OBJECT
public:
    struct Value
    {
        QString id;
        QString name;
    };
    struct Group
    {
        QString heading;   // "Options" without a name; first character upper-case
        bool isRequired = false;
        QList<Value> values;
    };

    // customerUserId and guestSessionId are the counter's when the sheet opens.
    PosVariantSheetModel(Json product, const Json &variationGroups, QString storeId,
                         std::optional<QString> customerUserId, std::optional<QString> guestSessionId,
                         std::function<void()> onAdded, QObject *parent = nullptr);

    const Json &product() const { return m_product; }
    QString storeId() const { return m_storeId; }
    const PosCartKeys::Keys &keys() const { return m_keys; }
    // The product's name, else "Select Options".
    QString title() const;
    const QList<Group> &groups() const { return m_groups; }

    int quantity() const { return m_quantity; }
    // The chosen value ids, at most one per group, in the order of choosing.
    const QStringList &selectedVariations() const { return m_selectedVariations; }
    bool isSelected(const QString &valueId) const { return m_selectedVariations.contains(valueId); }
    bool isAvailable() const { return m_isAvailable; }
    double unitPrice() const { return m_unitPrice; }
    // An availability check or the add is running: the button shows a spinner.
    bool isLoading() const { return m_isChecking || m_isAdding; }
    bool isAdding() const { return m_isAdding; }
    bool canAdd() const { return m_isAvailable && !isLoading(); }
    // Tiles and stepper take input (not while adding).
    bool acceptsChoices() const { return !m_isAdding; }
    // "Add item", with " ₹" and the amount for the quantity when the unit price is above 0.
    QString addLabel() const;

    // quantity units at unitPrice, worked on the price's shortest decimal digits so that
    // the amount is the one a person works out (1.005 x 9999 = 10048.995, not 10048.99499...).
    static double lineAmount(double unitPrice, int quantity);

    // Input. Each change starts an availability check, not awaited.
    void selectVariation(int groupIndex, const QString &valueId);
    void incrementQuantity();
    void decrementQuantity();   // not below 1
    QCoro::Task<> validateAvailability();

    // The add, sent on the sheet's pass: none once it went in, else the refusal's words. A failed
    // request raises (the road tells one that may have gone in).
    QCoro::Task<std::optional<QString>> add(const WritePass &pass);
    // The sheet's add is under way (or no longer).
    void setAdding(bool adding);
    // What the counter does once the add went in, or may have.
    const std::function<void()> &onAdded() const { return m_onAdded; }

Q_SIGNALS:
    void changed();

private:
    Json m_product;
    QList<Group> m_groups;
    QString m_storeId;
    PosCartKeys::Keys m_keys;
    std::function<void()> m_onAdded;

    int m_quantity = 1;
    QStringList m_selectedVariations;
    bool m_isAvailable = false;
    double m_unitPrice = 0;
    bool m_isChecking = false;
    bool m_isAdding = false;
    LatestOnly m_checks;
};
