/*
 * Holds the state and rules behind the two cart-line dialogs and sends their results to the cart.
 * In the edit model each change of quantity is validated at once and checked with the cart after a
 * short delay, while a pending change is held on the cart; save() then sends only what still
 * differs. The discount model checks its value locally and sends it on apply() or clear().
 * Requests are coroutines that can outlast the dialog, so they work on copies and guarded pointers
 * and test these again after each wait.
 */
#include "pos/pos_line_edit_model.h"
#include "core/format.h"
#include "core/spawn.h"
#include "pos/pos_cart.h"
#include <cmath>

namespace {

const QString kQuantityError = QStringLiteral("Enter a valid quantity (>= 1)");
const QString kDiscountsDisabled = QStringLiteral("Discounts are disabled for this product.");

// False for a missing key and for a null value alike, and for JSON that is no object.
bool has(const Json &object, const char *key)
{
    return object.is_object() && object.contains(key) && !object[key].is_null();
}

// What Save leaves to do once the dialog is closed: it runs on without the dialog.
QCoro::Task<> saveLine(QPointer<PosCart> cart, QString combinationId, QString productId, std::optional<int> quantity,
                       QString productInCartId, std::optional<double> discount, std::function<void()> onChanged)
{
    // The cart is tested before the first call and again after the wait, as it may be destroyed in
    // between.
    if (!cart)
        co_return;
    if (quantity) {
        co_await cart->setCartItemQuantity(combinationId, productId, *quantity, true);
        if (!cart)
            co_return;
    }
    // The callback travels with the discount request here; without a discount it is called below,
    // so this function does not run it twice.
    if (discount) {
        co_await cart->applyProductDiscount(productInCartId, std::move(onChanged), *discount);
        co_return;
    }
    if (onChanged)
        onChanged();
}

} // namespace

namespace PosLineDiscount {

// A discount of 0 opens as an empty field, so the placeholder shows instead of a "0" to delete.
QString openingText(double currentPercent)
{
    return currentPercent > 0 ? PosCart::percentText(currentPercent) : QString();
}

QString limitError(double maxPercent)
{
    return QStringLiteral("Max allowed: %1%").arg(PosCart::percentText(maxPercent));
}

std::optional<double> parse(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace PosLineDiscount

// ---- the edit dialog ----

PosLineEditModel::PosLineEditModel(Json line, PosCart *cart, std::function<void()> onChanged, QObject *parent)
    : QObject(parent), m_line(std::move(line)), m_cart(cart), m_onChanged(std::move(onChanged))
{
    // value() may only be called on an object, so any other JSON is replaced by an empty one and
    // the defaults apply.
    const Json pricing = m_line.is_object() ? m_line.value("pricing_details", Json::object()) : Json::object();
    // A missing limit reads as 0, which means discounts are disabled.
    m_maxDiscount = jsonDouble(pricing, "max_discount_percent", 0.0);
    m_openingDiscount = jsonDouble(pricing, "discount_percent", 0.0);
    m_openingQuantity = int(PosCart::lineQuantity(m_line, 1));
    m_combinationId = jsonString(m_line, "product_combination_id");
    m_productId = jsonString(m_line, "product_id");
    m_productInCartId = jsonString(m_line, "product_in_cart_id");

    // The quantity the cart is known to hold. It starts as the line's own, so typing that number
    // again asks for nothing.
    m_lastConfirmed = m_openingQuantity;
    m_quantityText = QString::number(m_openingQuantity);
    // Kept to tell an untouched field from an edited one in save(), which then uses the exact
    // stored percentage instead of parsing its display text.
    m_openingDiscountText = PosLineDiscount::openingText(m_openingDiscount);
    m_discountText = m_openingDiscountText;

    // Restarted by each edit, so typing 1 and then 2 quickly leads to one request for 12 and none
    // for 1.
    m_check.setSingleShot(true);
    m_check.setInterval(kQuantityCheckDelayMs);
    connect(&m_check, &QTimer::timeout, this, [this] {
        // Needs no check of its own: the timer is started only for a text found to be a number of
        // at least 1.
        const int quantity = m_quantityText.toInt();
        m_checking = true;
        m_quantityError.clear();
        Q_EMIT changed();
        spawn(checkQuantity(quantity));
        m_checkPending.release();   // the request holds the change from here
    });
}

QString PosLineEditModel::productName() const { return jsonString(m_line, "product_name"); }

double PosLineEditModel::unitPrice() const
{
    const Json pricing = m_line.is_object() ? m_line.value("pricing_details", Json::object()) : Json::object();
    // The first key with a value wins, so a null sale price falls through to the selling amount;
    // with neither the price is 0.
    for (const char *key : {"sale_price_excl_tax", "selling_amount_excluding_tax"})
        if (has(pricing, key))
            return jsonDouble(pricing, key, 0.0);
    return 0;
}

QString PosLineEditModel::unitPriceText() const { return QStringLiteral("Unit Price: ") + Format::rupees(unitPrice()); }

QString PosLineEditModel::maxDiscountText() const
{
    if (m_maxDiscount > 0)
        return QStringLiteral("Maximum discount allowed: %1%").arg(PosCart::percentText(m_maxDiscount));
    return kDiscountsDisabled;
}

// A discount error blocks Save only while the field holds text. An emptied field fails to parse
// and shows the limit, yet may be saved and counts as 0.
bool PosLineEditModel::canSave() const
{
    return m_quantityError.isEmpty() && !m_checking && (m_discountError.isEmpty() || m_discountText.isEmpty());
}

void PosLineEditModel::setQuantityText(const QString &text)
{
    m_quantityText = text;
    triggerQtyValidation();
}

// Unreadable text counts as 0: from an empty field plus gives 1, a preset of 5 gives 5, and minus
// does nothing.
int PosLineEditModel::quantityForButtons() const
{
    bool ok = false;
    const int quantity = m_quantityText.toInt(&ok);
    return ok ? quantity : 0;
}

void PosLineEditModel::setQuantityFromButton(int quantity)
{
    m_quantityText = QString::number(quantity);
    // Sent before the validation emits changed, so the field already shows the new number when the
    // dialog refreshes.
    Q_EMIT quantityTextReset(m_quantityText);
    triggerQtyValidation();
}

// Stops at 1; taking the line out of the cart is left to remove().
void PosLineEditModel::decrementQuantity()
{
    const int quantity = quantityForButtons();
    if (quantity > 1)
        setQuantityFromButton(quantity - 1);
}

void PosLineEditModel::incrementQuantity() { setQuantityFromButton(quantityForButtons() + 1); }

void PosLineEditModel::addPreset(int preset) { setQuantityFromButton(quantityForButtons() + preset); }

void PosLineEditModel::stopCheck()
{
    m_check.stop();
    m_checkPending.release();
}

// Drops the waiting check first, then starts a new one only if needed. With 3 confirmed, typing 5
// starts the timer and going back to 3 stops it without a request; "0" or an empty text sets the
// error.
void PosLineEditModel::triggerQtyValidation()
{
    stopCheck();
    bool ok = false;
    const int quantity = m_quantityText.toInt(&ok);
    if (!ok || quantity < 1) {
        m_quantityError = kQuantityError;
        m_checking = false;
        Q_EMIT changed();
        return;
    }
    m_quantityError.clear();
    Q_EMIT changed();
    // An empty m_lastConfirmed is unequal to every number, so after an unreadable answer any valid
    // quantity is checked again.
    if (quantity != m_lastConfirmed) {
        m_check.start();
        if (m_cart)
            m_checkPending = m_cart->beginChange();
    }
}

QCoro::Task<> PosLineEditModel::checkQuantity(int quantity)
{
    // The model may be deleted during the wait or by a callback, so members are touched only after
    // testing this pointer.
    QPointer<PosLineEditModel> self(this);
    QPointer<PosCart> cart = m_cart;
    if (!cart)
        co_return;
    const PosCart::QuantityOutcome outcome =
        co_await cart->setCartItemQuantity(m_combinationId, m_productId, quantity, false);
    // A closed dialog shows nothing of the answer and asks for nothing more.
    if (!self)
        co_return;
    m_checking = false;
    if (outcome.success) {
        m_lastConfirmed = quantity;
        m_quantityError.clear();
        if (m_onChanged)
            m_onChanged();
        if (!self)
            co_return;
    } else {
        // Refused: the quantity the cart had. No answer read: what the cart holds now, read again; when
        // it could not be read, nothing is known of it, and the typed quantity stays.
        if (outcome.maybeSaved && outcome.unread)
            m_lastConfirmed.reset();
        else if (outcome.maybeSaved && outcome.held)
            m_lastConfirmed = *outcome.held;
        m_quantityError = outcome.message;
        // Goes back to the known quantity but keeps the message, which holds Save back until the
        // next edit clears it.
        if (m_lastConfirmed) {
            m_quantityText = QString::number(*m_lastConfirmed);
            Q_EMIT quantityTextReset(m_quantityText);
        }
    }
    Q_EMIT changed();
    if (self && cart)
        co_await cart->validateCart();
}

void PosLineEditModel::setDiscountText(const QString &text)
{
    m_discountText = text;
    if (m_maxDiscount <= 0) {
        m_discountError = kDiscountsDisabled;
    } else {
        // -1 stands for unreadable text and fails the range test like any value out of range: with
        // a limit of 15, "12.5" passes while "20" and "." do not.
        const double value = PosLineDiscount::parse(text).value_or(-1);
        m_discountError = value < 0 || value > m_maxDiscount ? PosLineDiscount::limitError(m_maxDiscount) : QString();
    }
    Q_EMIT changed();
}

void PosLineEditModel::save()
{
    if (!canSave())
        return;
    // Stops the timer only; stopCheck() would also release the pending change, which is taken over
    // next.
    m_check.stop();
    // Held until Save's own request has begun, so no one sees the cart settled in between.
    PosCart::PendingChange pending = std::move(m_checkPending);
    bool ok = false;
    int quantity = m_quantityText.toInt(&ok);
    if (!ok)
        quantity = m_openingQuantity;
    // An untouched field keeps the discount the line had.
    const double discount = m_discountText == m_openingDiscountText
                                ? m_openingDiscount
                                : PosLineDiscount::parse(m_discountText).value_or(0);
    std::optional<int> sendQuantity;
    if (quantity != m_lastConfirmed)
        sendQuantity = quantity;
    // A line opened at 10 % with the field cleared sends 0, one left at 10 sends nothing. Without
    // the line's cart id there is nothing to apply a discount to.
    std::optional<double> sendDiscount;
    if (!m_productInCartId.isEmpty() && discount != m_openingDiscount)
        sendDiscount = discount;
    // Closing may delete this model: what Save sends is taken out first.
    QPointer<PosCart> cart = m_cart;
    const QString combinationId = m_combinationId;
    const QString productId = m_productId;
    const QString productInCartId = m_productInCartId;
    const std::function<void()> onChanged = m_onChanged;
    Q_EMIT closeRequested();
    spawn(saveLine(cart, combinationId, productId, sendQuantity, productInCartId, sendDiscount, onChanged));
}

void PosLineEditModel::cancel()
{
    stopCheck();
    Q_EMIT closeRequested();
}

QCoro::Task<> PosLineEditModel::remove()
{
    // Keeps a waiting check from firing while the deletion is being confirmed. If the line stays,
    // save() still sends the typed quantity when it differs from the confirmed one.
    stopCheck();
    QPointer<PosLineEditModel> self(this);
    QPointer<PosCart> cart = m_cart;
    if (!cart)
        co_return;
    const bool deleted = co_await cart->confirmAndDeleteCartItem(m_line, m_onChanged);
    if (deleted && self)
        Q_EMIT closeRequested();
}

// ---- the discount dialog ----

PosDiscountModel::PosDiscountModel(QString productInCartId, double maxDiscountPercent, double currentDiscountPercent,
                                   PosCart *cart, std::function<void()> onChanged, QObject *parent)
    : QObject(parent), m_productInCartId(std::move(productInCartId)), m_maxDiscount(maxDiscountPercent),
      m_currentDiscount(currentDiscountPercent), m_openingText(PosLineDiscount::openingText(currentDiscountPercent)),
      m_cart(cart), m_onChanged(std::move(onChanged)), m_discountText(m_openingText)
{}

QString PosDiscountModel::hint() const { return QStringLiteral("0 \u2013 ") + PosCart::percentText(m_maxDiscount); }

QString PosDiscountModel::maxDiscountText() const
{
    return QStringLiteral("Maximum discount allowed: %1%").arg(PosCart::percentText(m_maxDiscount));
}

void PosDiscountModel::setDiscountText(const QString &text)
{
    m_discountText = text;
    const double value = PosLineDiscount::parse(text).value_or(-1);
    m_error = value >= 0 && value <= m_maxDiscount ? QString() : PosLineDiscount::limitError(m_maxDiscount);
    Q_EMIT changed();
}

void PosDiscountModel::apply()
{
    // An empty field applies 0; text that is no number is refused, never sent as 0.
    const std::optional<double> typed =
        m_discountText.isEmpty() ? std::optional<double>(0) : PosLineDiscount::parse(m_discountText);
    // Untouched text stands for the exact current discount. It is still held to the limit: a
    // current 15 with a limit of 10 is refused.
    const double value = m_discountText == m_openingText ? m_currentDiscount : typed.value_or(-1);
    if (value < 0 || value > m_maxDiscount) {
        m_error = PosLineDiscount::limitError(m_maxDiscount);
        Q_EMIT changed();
        return;
    }
    // Copied before closeRequested, which may delete this model; after the signal only these
    // locals are used.
    QPointer<PosCart> cart = m_cart;
    const QString id = m_productInCartId;
    const std::function<void()> onChanged = m_onChanged;
    Q_EMIT closeRequested();
    if (cart)
        spawn(cart->applyProductDiscount(id, onChanged, value));
}

// Sends 0 whatever the field says, so no parsing or limit check is needed.
void PosDiscountModel::clear()
{
    QPointer<PosCart> cart = m_cart;
    const QString id = m_productInCartId;
    const std::function<void()> onChanged = m_onChanged;
    Q_EMIT closeRequested();
    if (cart)
        spawn(cart->applyProductDiscount(id, onChanged, 0));
}

void PosDiscountModel::cancel() { Q_EMIT closeRequested(); }
