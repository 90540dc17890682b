#pragma once
#include "core/json.h"
#include "pos/pos_cart.h"
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class PosCart;

// The edit dialog of one cart line, without widgets: the quantity (typed, stepped or raised
// by a preset) is checked with the back-end once it has stood for the debounce; the
// discount is checked against the line's limit and sent at Save. The dialog works on the
// line as it was when it opened.
class PosLineEditModel : public QObject
{
    Q_OBJECT
public:
    static constexpr int kQuantityCheckDelayMs = 600;   // the back-end hears a quantity once it stood this long
    static inline const QList<int> kPresets{5, 10, 20, 50, 100, 200, 500};

    // onChanged runs after a change took effect (the opener rebuilds its view in it).
    PosLineEditModel(Json line, PosCart *cart, std::function<void()> onChanged, QObject *parent = nullptr);

    void setQuantityCheckDelay(int ms) { m_check.setInterval(ms); }
    bool isCheckPending() const { return m_check.isActive(); }

    QString productName() const;
    double unitPrice() const;
    QString unitPriceText() const;   // "Unit Price: ₹12.50"
    double maxDiscountPercent() const { return m_maxDiscount; }
    QString maxDiscountText() const;   // "Maximum discount allowed: 25%" or the disabled notice
    QString quantityText() const { return m_quantityText; }
    QString discountText() const { return m_discountText; }
    QString quantityError() const { return m_quantityError; }
    QString discountError() const { return m_discountError; }
    bool isChecking() const { return m_checking; }
    // The quantity the cart was last seen to hold; none once it could not be read after a lost answer.
    std::optional<int> lastConfirmedQuantity() const { return m_lastConfirmed; }
    bool canSave() const;

    // Input.
    void setQuantityText(const QString &text);   // every edit typed into the field
    void decrementQuantity();
    void incrementQuantity();
    void addPreset(int preset);
    void setDiscountText(const QString &text);
    void save();
    void cancel();
    QCoro::Task<> remove();

    // The field's check: refuses what is not a whole number of 1 or more, and starts the
    // debounce for a number other than the last confirmed one.
    void triggerQtyValidation();

Q_SIGNALS:
    void changed();
    // The field must show this text, the cursor at its end (a refused quantity goes back).
    void quantityTextReset(const QString &text);
    void closeRequested();

private:
    QCoro::Task<> checkQuantity(int quantity);
    void setQuantityFromButton(int quantity);
    int quantityForButtons() const;
    void stopCheck();

    Json m_line;
    QPointer<PosCart> m_cart;
    std::function<void()> m_onChanged;
    QString m_combinationId;
    QString m_productId;
    QString m_productInCartId;
    int m_openingQuantity = 1;
    double m_openingDiscount = 0;
    double m_maxDiscount = 0;
    QString m_openingDiscountText;

    QString m_quantityText;
    QString m_discountText;
    QString m_quantityError;
    QString m_discountError;
    bool m_checking = false;
    std::optional<int> m_lastConfirmed = 1;
    QTimer m_check;
    PosCart::PendingChange m_checkPending;   // a quantity waiting out the debounce is a change under way
};

// The discount dialog of one cart line, without widgets.
class PosDiscountModel : public QObject
{
    Q_OBJECT
public:
    PosDiscountModel(QString productInCartId, double maxDiscountPercent, double currentDiscountPercent, PosCart *cart,
                     std::function<void()> onChanged, QObject *parent = nullptr);

    // A product without a limit gets the "Discount Blocked" notice instead of the dialog.
    static bool isBlocked(double maxDiscountPercent) { return maxDiscountPercent <= 0; }

    double maxDiscountPercent() const { return m_maxDiscount; }
    QString discountText() const { return m_discountText; }
    QString error() const { return m_error; }
    QString hint() const;              // "0 – 25"
    QString maxDiscountText() const;   // "Maximum discount allowed: 25%"
    bool canApply() const { return m_error.isEmpty(); }
    bool offersClear() const { return m_currentDiscount > 0; }

    void setDiscountText(const QString &text);
    void apply();   // closes and applies a value within 0..maximum; else shows the error
    void clear();   // closes and applies 0
    void cancel();

Q_SIGNALS:
    void changed();
    void closeRequested();

private:
    QString m_productInCartId;
    double m_maxDiscount;
    double m_currentDiscount;
    QString m_openingText;
    QPointer<PosCart> m_cart;
    std::function<void()> m_onChanged;
    QString m_discountText;
    QString m_error;
};

namespace PosLineDiscount {
// The discount field's text at opening: the percent when above 0 ("15", "12.5"), else empty.
QString openingText(double currentPercent);
// "Max allowed: 25%".
QString limitError(double maxPercent);
// A typed percent; none when the text is no finite number (the empty text included).
std::optional<double> parse(const QString &text);
} // namespace PosLineDiscount
