/*
 * Keeps the counter's cart in step with the back-end. Adding, stepping, setting a quantity and
 * discounting are sent through the tap road, and the cart validated afterwards replaces what is
 * shown. Each such change holds a PendingChange until its follow-up is over, and changesSettled
 * waits for the last one. Validations can overlap, so readCartOnce numbers them and lets only the
 * newest reach updateCartState, which passes the cart to the catalogue and corrects the products'
 * quantities. Steps and removals are shown before the answer and taken back on a refusal.
 * Coroutines watch the cart through a QPointer, as it may go while they wait.
 */
#include "pos/pos_cart.h"
#include "core/api_call.h"
#include "core/failure_words.h"
#include "core/format.h"
#include "core/preferences.h"
#include "core/spawn.h"
#include "core/tap_road.h"
#include "core/write_once.h"
#include "pos/pos_cart_api.h"
#include "pos/pos_catalogue.h"
#include "pos/pos_customer_capture.h"
#include "pos/pos_order_methods.h"
#include "pos/pos_payment.h"
#include "pos/pos_variant_sheet_model.h"
#include <QPointer>
#include <qcoro/qcorosignal.h>
#include <algorithm>
#include <cmath>
#include <utility>

Q_LOGGING_CATEGORY(lcPosCart, "StoreOwnerPOS.Cart")

namespace {

// A plus, minus or quantity of one line: its taps wait for each other.
TapRoad::Tap lineTap(const QString &productCombinationId, const QString &productId)
{
    return {.line = QStringLiteral("line %1 %2").arg(productId, productCombinationId),
            .thing = QStringLiteral("quantity"),
            .done = QStringLiteral("changed")};
}

bool isTrue(const Json &object, const char *key)
{
    // Strict on purpose of use: only a JSON true counts, while 1, "true", null or a missing key is
    // false.
    if (!object.is_object())
        return false;
    const auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

// A whole percent without decimals ("25"), a fractional one as it stands ("12.5"), so a
// shown value never differs from the one that is sent.
QString percentText(double percent)
{
    return std::floor(percent) == percent ? Format::fixed(percent, 0) : jsonText(Json(percent));
}

// The validation that follows a change, with the change held open until it is answered.
QCoro::Task<> validateAfter(QPointer<PosCart> cart, PosCart::PendingChange change)
{
    // This coroutine is spawned, with no caller waiting for it, so the cart pointer and the change
    // are taken by value and live in its own frame.
    if (cart)
        co_await cart->validateCart();
    change.release();
}

} // namespace

PosCart::PosCart(PosCatalogue *catalogue)
    : PosCartHalf(catalogue),
      m_customers(new PosCustomerCapture(this)),
      m_orderMethods(new PosOrderMethods(this)),
      m_payment(new PosPayment(this)),
      m_taps(new TapRoad([this] { return readCart(); }, this))
{
    // The road was given readCart as its way of reading the cart again; an empty text from it
    // means the cart could be read.
    connect(m_taps, &TapRoad::cartUnread, this, &PosCart::cartUnread);
}

PosCart::~PosCart() = default;

void PosCart::setViews(Views views) { m_views = std::move(views); }

// ---- changes under way ----

PosCart::PendingChange::PendingChange(PosCart *cart) : m_cart(cart)
{
    // A holder without a cart counts nothing, and its release does nothing.
    if (!cart)
        return;
    // A count and not a flag, because changes overlap: a step can start while an added product is
    // still being validated.
    ++cart->m_pendingChanges;
    cart->markChanged();
}

// The source is emptied, so the one count taken at the start is given back once, by the holder
// that ends up with it.
PosCart::PendingChange::PendingChange(PendingChange &&other) noexcept : m_cart(std::exchange(other.m_cart, nullptr)) {}

PosCart::PendingChange &PosCart::PendingChange::operator=(PendingChange &&other) noexcept
{
    // Without this check, assigning a holder to itself would release the change it still stands
    // for.
    if (this != &other) {
        release();
        m_cart = std::exchange(other.m_cart, nullptr);
    }
    return *this;
}

void PosCart::PendingChange::release()
{
    // The pointer is cleared before the count drops, so a second release is harmless. The signal
    // goes out only at zero: with two changes open, the first to end is silent.
    PosCart *cart = std::exchange(m_cart, nullptr);
    if (cart && --cart->m_pendingChanges == 0)
        Q_EMIT cart->pendingChangesEnded();
}

QCoro::Task<> PosCart::changesSettled()
{
    QPointer<PosCart> self(this);
    // Checked again after each signal, since another change may have begun before this coroutine
    // resumes. The pointer is tested first, as the count cannot be read once the cart is gone.
    while (self && m_pendingChanges > 0)
        co_await qCoro(this, &PosCart::pendingChangesEnded);
}

void PosCart::setUserAddressId(std::optional<QString> userAddressId)
{
    m_userAddressId = std::move(userAddressId);
    Q_EMIT cartDetailsChanged();
}

void PosCart::setSelectedOrderMethod(Json orderMethod)
{
    // Only the selection changes here and nothing is validated, so totalsMatchOrderMethod answers
    // false for a different order type until a validation sent with it succeeds.
    m_selectedOrderMethod = std::move(orderMethod);
    Q_EMIT cartDetailsChanged();
}

PosCartKeys::Keys PosCart::keys() const
{
    // Put together afresh at each call, so a request carries the customer, session, address and
    // order type of the moment its body is built.
    const PosCounterState &state = catalogue()->state();
    return {state.customerUserId, state.guestSessionId, m_userAddressId, m_selectedOrderMethod};
}

void PosCart::showMessage(const QString &text, SnackKind kind, std::chrono::milliseconds duration)
{
    Q_EMIT messageRequested(text, kind, duration);
}

// ---- the billing person ----

QCoro::Task<> PosCart::fetchOwnerName()
{
    try {
        const QString first = Preferences::getString(QStringLiteral("first_name"));
        const QString last = Preferences::getString(QStringLiteral("last_name"));
        // Trimming covers a missing half of the name; with both missing only the space is left,
        // which trims to nothing and gives the fallback.
        const QString name = (first + QLatin1Char(' ') + last).trimmed();
        m_ownerName = name.isEmpty() ? QStringLiteral("Store Owner") : name;
        m_ownerUserId = Preferences::getString(QStringLiteral("user_id"));
        Q_EMIT cartDetailsChanged();
    } catch (...) {
        qCWarning(lcPosCart).noquote() << "Error fetching owner name: " + exceptionText(std::current_exception());
    }
    co_return;
}

QCoro::Task<> PosCart::initLocationAndCart() { co_await m_customers->initLocationAndCart(); }

QCoro::Task<> PosCart::fetchPaymentMethods() { co_await m_payment->fetchPaymentMethods(); }

QCoro::Task<> PosCart::fetchStoreBankDetails() { co_await m_payment->fetchStoreBankDetails(); }

QCoro::Task<> PosCart::fetchAvailableTables() { co_await m_orderMethods->fetchAvailableTables(); }

QCoro::Task<> PosCart::fetchOrderMethods() { co_await m_orderMethods->fetchOrderMethods(); }

void PosCart::showCustomerProfileDialog() { m_customers->showCustomerProfileDialog(); }

void PosCart::showCustomerWorkflowDialog() { m_customers->showCustomerWorkflowDialog(); }

// ---- the validated cart ----

QCoro::Task<> PosCart::validateCart() { co_await readCartOnce(); }

// Answers with the failure's words, or an empty text once the cart could be read. A read that was
// overtaken has no answer of its own: if read 4 is overtaken by 5, it waits until m_lastRead
// reaches 5 and gives that result.
QCoro::Task<QString> PosCart::readCart()
{
    QPointer<PosCart> self(this);
    const Read read = co_await readCartOnce();
    if (read.unread)
        co_return *read.unread;
    // Overtaken: the cart shown is a newer validation's, and whether it could be read is that one's answer.
    while (self && m_lastRead.number < read.number)
        co_await qCoro(this, &PosCart::cartReadEnded);
    // Named, not a conditional's temporary: GCC 12 destroys those in a coroutine twice.
    QString words;
    if (self && m_lastRead.unread)
        words = *m_lastRead.unread;
    co_return words;
}

QCoro::Task<> PosCart::retryCartRead() { co_await m_taps->retryReadAgain(); }

QCoro::Task<PosCart::Read> PosCart::readCartOnce()
{
    const PosCounterState &state = catalogue()->state();
    // Taken before the wait, because the selection may change meanwhile and the totals belong to
    // the order type that was sent.
    const Json orderMethodId = PosCartKeys::orderMethodIdValue(keys());
    // Validations overlap (an order type, a customer, an order placed): an overtaken answer is dropped.
    const LatestOnly::Ticket validation = m_validations.next();
    // Drawn together with the ticket, so a higher number means a later validation. readCart
    // compares these numbers to learn whether its own read has been answered for.
    const quint64 number = ++m_readsBegun;
    const quint64 revision = m_revision;
    Json cart;
    std::exception_ptr failure;
    QString refusalWords;
    try {
        cart = co_await PosCartApi::validateCart(
            PosCartApi::validateCartBody(catalogue()->storeId(), keys(), state.lat, state.lng));
    } catch (const ApiRefusal &refusal) {
        // Failures are only kept here and judged after the ticket check, so an overtaken request
        // that failed is not logged and leaves m_validationRefusal alone.
        failure = std::current_exception();
        if (refusal.worded())
            refusalWords = refusal.message();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!validation.isCurrent()) {
        // The missing text marks a read without a result of its own, as opposed to an empty text,
        // which means success.
        const Read overtaken{number, std::nullopt};
        co_return overtaken;
    }
    const QString unread = failure ? ownerText(failure) : QString();
    if (failure) {
        // A refusal or an answer that is no cart: what is shown stays. The refusal's words are
        // kept for the order review, which stops on it.
        m_validationRefusal = refusalWords;
        qCWarning(lcPosCart).noquote() << "Error validating cart: " + ApiCall::failureText(failure);
    } else {
        m_validationRefusal.clear();
        updateCartState(cart);
        // Both values are from before the request. If the order type or the revision moved on
        // during the wait, the stored ones stay behind and show that this cart does not cover it.
        m_validatedOrderMethodId = orderMethodId;
        m_validatedRevision = revision;
    }
    const Read ended{number, unread};
    // Stored before the signal, because a waiting readCart looks at m_lastRead as soon as it
    // resumes.
    m_lastRead = ended;
    Q_EMIT cartReadEnded();
    co_return ended;
}

bool PosCart::totalsMatchOrderMethod() const
{
    // False until a first validation has succeeded, then a comparison of the order type it was
    // sent with against the one selected now.
    return m_validatedOrderMethodId && *m_validatedOrderMethodId == PosCartKeys::orderMethodIdValue(keys());
}

void PosCart::clearAfterOrder()
{
    // A validation sent before the order would paint the ordered lines again. The empty cart is the
    // one shown: it answers for the reads it overtook.
    m_validations.drop();
    // Takes the highest number given out: with reads 6 and 7 under way this counts as 7, so the
    // waiters of both are released and told that the cart was read.
    m_lastRead = Read{m_readsBegun, QString()};
    Q_EMIT cartReadEnded();
    // A removal still waiting for its answer now finds its ticket outdated and does not put the
    // ordered lines back.
    m_shownCarts.drop();
    m_unavailableItems = Json::array();
    m_validatedCart = Json();
    catalogue()->setCart(0, 0, Json::array());
    Q_EMIT cartDetailsChanged();
    QStringList shown;
    // The ids are collected first, as setting a quantity changes the very list being walked. A
    // product without a quantity is included too, since it may be showing the sum of its cart
    // lines.
    for (const Json &product : catalogue()->state().products) {
        const auto quantity = product.is_object() ? product.find("quantity") : product.end();
        if (!product.is_object() || quantity == product.end() || *quantity != Json(0))
            shown << jsonString(product, "id");
    }
    for (const QString &id : shown)
        catalogue()->setProductQuantity(id, 0);
}

Json PosCart::mergeValidatedReply(const Json &data)
{
    // Nothing is merged into this object: the cart is taken out of a whole reply, in which the
    // status may be missing, and returned.
    return PosCartApi::cartOf(*ApiCall::answerOf(data, PosCartApi::cartPlaces(), {.statusOptional = true}).record);
}

QHash<QString, int> PosCart::productCounts(const Json &validatedCart)
{
    // Adds up the entries of each product, so variations count together: one entry of 2 and one
    // without a quantity make 3. Entries without a product id are skipped.
    QHash<QString, int> counts;
    const auto entries = validatedCart.is_object() ? validatedCart.find("product_in_cart") : validatedCart.end();
    if (!validatedCart.is_object() || entries == validatedCart.end() || !entries->is_array())
        return counts;
    for (const Json &entry : *entries) {
        const QString productId = jsonString(entry, "product_id");
        if (productId.isEmpty())
            continue;
        const bool hasQuantity = entry.is_object() && entry.contains("quantity") && !entry["quantity"].is_null();
        counts[productId] += int(hasQuantity ? jsonInt(entry, "quantity") : 1);
    }
    return counts;
}

void PosCart::updateCartState(const Json &validatedCart)
{
    const auto listAt = [&validatedCart](const char *key) -> const Json * {
        const auto it = validatedCart.find(key);
        return it != validatedCart.end() && it->is_array() ? &*it : nullptr;
    };
    // An answer that is no object leaves the shown cart as it is.
    if (!validatedCart.is_object())
        return;
    // The second key is used only when the first holds no list; an empty "items_available" is an
    // answer and is kept.
    const Json *available = listAt("items_available");
    if (!available)
        available = listAt("validated_cart_data");
    const Json *unavailable = listAt("items_unavailable");

    // From here a newer cart is shown, so a removal that is refused later must not bring its older
    // lines back.
    m_shownCarts.drop();
    m_unavailableItems = unavailable ? *unavailable : Json::array();
    m_validatedCart = validatedCart;
    catalogue()->setCart(int(jsonInt(validatedCart, "total_products_in_cart", 0)),
                         jsonDouble(validatedCart, "grand_total", 0.0), available ? *available : Json::array());
    Q_EMIT cartDetailsChanged();

    // Only the products whose count changed get a new record.
    const QHash<QString, int> counts = productCounts(validatedCart);
    // Gathered first and applied after the loop, because setting a quantity alters the products
    // being walked.
    QList<QPair<QString, int>> changes;
    for (const Json &product : catalogue()->state().products) {
        const QString id = jsonString(product, "id");
        const int count = counts.value(id, 0);
        const auto quantity = product.is_object() ? product.find("quantity") : product.end();
        const bool absent = !product.is_object() || quantity == product.end() || quantity->is_null();
        // A record without a quantity shows the sum of its cart lines: none for a product in no entry.
        const bool same = absent ? count == 0 : quantity->is_number() && quantity->get<double>() == double(count);
        if (!same)
            changes.append({id, count});
    }
    for (const auto &[id, count] : changes)
        catalogue()->setProductQuantity(id, count);
}

// ---- a product's shown quantity ----

int PosCart::updateLocalProductQuantity(const QString &productId, int delta)
{
    for (const Json &product : catalogue()->state().products) {
        if (jsonString(product, "id") != productId)
            continue;
        // Returns the change that was really made, not the one asked for: a minus at 0 stays at 0
        // and returns 0, so taking it back later adds nothing. A product that is not listed also
        // returns 0.
        const qint64 current = jsonInt(product, "quantity", 0);
        const qint64 next = std::clamp<qint64>(current + delta, 0, kMaxShownQuantity);
        catalogue()->setProductQuantity(productId, int(next));
        return int(next - current);
    }
    return 0;
}

// ---- adding ----

QCoro::Task<> PosCart::handleAddToCart(Json product)
{
    QPointer<PosCart> self(this);
    const Json productId = product.is_object() ? product.value("id", Json()) : Json();
    PendingChange change = beginChange();
    // A product without variations goes into the cart with this request, one unit.
    const Json body = PosCartApi::productVariationBody(catalogue()->storeId(), productId, keys());
    // The body is captured by value and was built at the tap, so a send that has to wait for an
    // earlier tap still carries the customer and order type of that moment.
    auto send = [body](const WritePass &pass) { return PosCartApi::productVariations(pass, body); };
    const TapRoad::Tap tap{.line = QStringLiteral("product ") + jsonString(product, "id"),
                           .thing = QStringLiteral("item"),
                           .done = QStringLiteral("added")};
    const WriteResult<ApiCall::Outcome<Parts>> tapped =
        co_await m_taps->run<ApiCall::Outcome<Parts>>(tap, std::move(send));
    if (!self)
        co_return;
    if (!tapped.sent()) {
        // Dropped behind a lost answer: not sent, and said.
        if (!tapped.text.isEmpty())
            showMessage(tapped.text, SnackKind::Warning);
        co_return;
    }
    markChanged();
    if (tapped.maybeSaved()) {
        // The road has read the cart again: it shows whether the unit went in.
        showMessage(tapped.text, SnackKind::Warning);
        co_return;
    }
    if (!tapped.value) {
        showMessage(QStringLiteral("Error: ") + tapped.text, SnackKind::Error);
        co_return;
    }
    const ApiCall::Outcome<Parts> &answer = *tapped.value;
    if (!answer.record || !answer.record->hasAnswer()) {
        showMessage(QStringLiteral("Failed to add product"), SnackKind::Error);
        co_return;
    }
    // Asked before the accepted flag, so a reply that says the unit is in the cart counts as added
    // either way.
    if (isTrue(answer.record->at("/additional_data"), "is_product_added_to_cart_successfully")) {
        updateLocalProductQuantity(jsonString(product, "id"), 1);
        // The change moves into the spawned validation: this call ends without waiting, while
        // changesSettled still does.
        spawn(validateAfter(self, std::move(change)));
        co_return;
    }
    if (!answer.accepted) {
        showMessage(answer.worded ? answer.message : QStringLiteral("Failed to add product"), SnackKind::Error);
        co_return;
    }
    const Json &variations = answer.record->record();
    // An empty list opens no sheet; otherwise the product needs a variation chosen before anything
    // is added.
    if (variations.is_array() && !variations.empty())
        showVariantsBottomSheet(product, variations);
}

void PosCart::showVariantsBottomSheet(const Json &product, const Json &variationGroups)
{
    QPointer<PosCart> self(this);
    const QString productId = jsonString(product, "id");
    const PosCounterState &state = catalogue()->state();
    auto *model = new PosVariantSheetModel(product, variationGroups, catalogue()->storeId(), state.customerUserId,
                                           state.guestSessionId, [self, productId] {
                                               // Runs after handleAddToCart may have ended and
                                               // closed its own change, so it opens a new one for
                                               // the validation.
                                               if (!self)
                                                   return;
                                               self->updateLocalProductQuantity(productId, 1);
                                               spawn(validateAfter(self, self->beginChange()));
                                           });
    // The view receives the model; without a view nobody would take it, so it is deleted here.
    if (m_views.showVariantSheet)
        m_views.showVariantSheet(model);
    else
        delete model;
}

// ---- plus and minus ----

QCoro::Task<> PosCart::incrementCartItem(QString productCombinationId, QString productId)
{
    co_await stepCartItem(1, std::move(productCombinationId), std::move(productId));
}

QCoro::Task<> PosCart::decrementCartItem(QString productCombinationId, QString productId)
{
    co_await stepCartItem(-1, std::move(productCombinationId), std::move(productId));
}

QCoro::Task<> PosCart::stepCartItem(int delta, QString productCombinationId, QString productId)
{
    QPointer<PosCart> self(this);
    const bool plus = delta > 0;
    const PendingChange change = beginChange();
    // Shown before the answer. The step really made is remembered, since the limits can swallow it
    // and a refusal must take back exactly that much.
    const int shown = updateLocalProductQuantity(productId, delta);
    const Json body = PosCartApi::stepBody(catalogue()->storeId(), productId, productCombinationId, keys());
    auto send = [body, plus](const WritePass &pass) {
        return plus ? PosCartApi::increment(pass, body) : PosCartApi::decrement(pass, body);
    };
    const WriteResult<ApiCall::WriteOutcome> tapped =
        co_await m_taps->run<ApiCall::WriteOutcome>(lineTap(productCombinationId, productId), std::move(send));
    // Dropped behind a tap whose answer was lost: the cart read again shows what it holds.
    if (!self || !tapped.sent())
        co_return;
    markChanged();
    if (tapped.saved()) {
        // Awaited while the change is still held, so changesSettled does not end before the new
        // totals are in.
        co_await validateCart();
        co_return;
    }
    if (tapped.maybeSaved()) {
        showMessage(QStringLiteral("Error updating cart: ") + tapped.text, SnackKind::Warning);
        co_return;
    }
    // Not accepted: the change is taken back, and the failure or the refusal's words shown.
    updateLocalProductQuantity(productId, -shown);
    if (!tapped.value) {
        qCWarning(lcPosCart).noquote() << (plus ? "Error incrementing item: " : "Error decrementing item: ") +
                                              tapped.text;
        showMessage(QStringLiteral("Error updating cart: ") + tapped.text, SnackKind::Error);
    } else if (tapped.value->worded) {
        showMessage(tapped.value->message, SnackKind::Error);
    }
    // A minus that did not go through asks for the back-end's cart; a plus refused does not.
    if (!plus)
        co_await validateCart();
}

// ---- a line's quantity and removal ----

QCoro::Task<PosCart::QuantityOutcome> PosCart::setCartItemQuantity(QString productCombinationId, QString productId,
                                                                   int quantity, bool showSnackBarOnError)
{
    // Refused before a change is opened or anything is sent. Zero is allowed and is how
    // deleteCartItem removes a line.
    if (quantity < 0)
        co_return QuantityOutcome{false, QStringLiteral("Quantity must be 0 or greater")};
    QPointer<PosCart> self(this);
    const PendingChange change = beginChange();
    const Json body =
        PosCartApi::setQuantityBody(catalogue()->storeId(), productId, productCombinationId, quantity, keys());
    auto send = [body](const WritePass &pass) { return PosCartApi::setQuantity(pass, body); };
    const WriteResult<ApiCall::WriteOutcome> tapped =
        co_await m_taps->run<ApiCall::WriteOutcome>(lineTap(productCombinationId, productId), std::move(send));
    if (self)
        markChanged();
    // The write's result is reported even when the cart object has gone; only the validation is
    // left out.
    if (tapped.saved()) {
        if (self)
            co_await validateCart();
        co_return QuantityOutcome{true, {}};
    }
    // Lost, or dropped behind a lost tap: the quantity may have been set, and the road reads the cart
    // again; it shows whether, once it could be read.
    const bool maybeSaved = tapped.maybeSaved() || !tapped.sent();
    QuantityOutcome outcome{false, {}, maybeSaved, std::nullopt};
    // Filled only when no proper answer came. A refusal leaves it empty and speaks through message
    // alone, which lets deleteCartItem put its own words before a failure.
    if (tapped.maybeSaved() || (tapped.sent() && !tapped.value))
        outcome.failure = tapped.text;
    if (!outcome.failure.isEmpty())
        outcome.message = QStringLiteral("Error updating quantity: ") + outcome.failure;
    else if (!tapped.sent())
        outcome.message = tapped.text;
    else
        outcome.message = tapped.value->worded ? tapped.value->message : QStringLiteral("Failed to update quantity");
    if (self && showSnackBarOnError && !outcome.message.isEmpty())
        showMessage(outcome.message, maybeSaved ? SnackKind::Warning : SnackKind::Error);
    if (!self || !maybeSaved)
        co_return outcome;
    const QString line = lineTap(productCombinationId, productId).line;
    // Waits for the road's own read of this line. When it fails, unread is set and held stays
    // empty; when it succeeds and held is still empty, the line is not among the cart's items.
    const bool read = co_await m_taps->readAgainDone(line);
    outcome.unread = !read;
    if (self && !outcome.unread)
        for (const Json &held : catalogue()->state().cartItems)
            if (lineMatches(held, productCombinationId, productId))
                outcome.held = int(lineQuantity(held, 0));
    co_return outcome;
}

bool PosCart::lineMatches(const Json &line, const QString &productCombinationId, const QString &productId)
{
    // An empty product id matches nothing, as it would otherwise match lines that lack one. The
    // combination must be equal too, so a product's other variations are left alone.
    if (productId.isEmpty() || jsonString(line, "product_id") != productId)
        return false;
    return jsonString(line, "product_combination_id") == productCombinationId;
}

QString PosCart::removalQuestion(const Json &line)
{
    QString name = jsonString(line, "product_name");
    if (name.isEmpty())
        name = QStringLiteral("this item");
    return QStringLiteral("Remove \"%1\" from the cart?").arg(name);
}

QCoro::Task<bool> PosCart::confirmAndDeleteCartItem(Json line, std::function<void()> onDeleted)
{
    QPointer<PosCart> self(this);
    bool confirmed = false;
    // Without a confirmation view the answer stays no, and nothing is deleted.
    if (m_views.confirmRemoval)
        confirmed = co_await m_views.confirmRemoval(removalQuestion(line));
    if (!self || !confirmed)
        co_return false;
    const bool deleted =
        co_await deleteCartItem(jsonString(line, "product_combination_id"), jsonString(line, "product_id"));
    if (deleted && self && onDeleted)
        onDeleted();
    co_return deleted;
}

QCoro::Task<bool> PosCart::deleteCartItem(QString productCombinationId, QString productId)
{
    QPointer<PosCart> self(this);
    // setCartItemQuantity opens a change of its own inside this one; holding this keeps the count
    // above zero while lines are restored and the cart is validated again.
    const PendingChange change = beginChange();
    // The line goes at once; what was shown comes back if the back-end keeps it.
    const PosCounterState &state = catalogue()->state();
    // Copies, because state is a reference and the setCart call below replaces what it shows.
    const Json shownItems = state.cartItems;
    const Json shownUnavailable = m_unavailableItems;
    const int shownTotal = state.totalProductsInCart;
    const auto without = [&](const Json &lines) {
        Json kept = Json::array();
        for (const Json &line : lines)
            if (!lineMatches(line, productCombinationId, productId))
                kept.push_back(line);
        return kept;
    };
    m_unavailableItems = without(shownUnavailable);
    const Json keptItems = without(shownItems);
    // Taken after the copies and before the wait; whichever cart is shown next outdates it, and
    // the copies are then not restored.
    const LatestOnly::Ticket removal = m_shownCarts.next();
    // The count is of lines, available and unavailable together, until a validated cart brings its
    // own. The grand total stays as it was, as it is not worked out here.
    catalogue()->setCart(int(keptItems.size() + m_unavailableItems.size()), state.grandTotal, keptItems);
    Q_EMIT cartDetailsChanged();

    // The snack bar is turned off because the message is worded for a removal further down. On
    // success the cart has already been validated inside this call.
    const QuantityOutcome outcome = co_await setCartItemQuantity(productCombinationId, productId, 0, false);
    if (!self)
        co_return outcome.success;
    if (outcome.success)
        co_return true;
    // Refused: the lines come back unless a newer cart has been shown meanwhile, and the
    // back-end's own cart follows.
    if (removal.isCurrent()) {
        m_unavailableItems = shownUnavailable;
        catalogue()->setCart(shownTotal, catalogue()->state().grandTotal, shownItems);
        Q_EMIT cartDetailsChanged();
    }
    co_await validateCart();
    if (!self)
        co_return false;
    // A failure in the removal's own words; one that may have gone, or was not sent, is no failure.
    const QString said = !outcome.failure.isEmpty() ? QStringLiteral("Error removing item: ") + outcome.failure
                         : outcome.message.isEmpty() ? QStringLiteral("Error removing item")
                                                     : outcome.message;
    showMessage(said, outcome.maybeSaved ? SnackKind::Warning : SnackKind::Error);
    co_return false;
}

// ---- the line dialogs and discounts ----

void PosCart::showEditCartItemDialog(const Json &line, std::function<void()> onChanged)
{
    if (m_views.showEditCartItemDialog)
        m_views.showEditCartItemDialog(line, std::move(onChanged));
}

void PosCart::showDiscountDialog(const QString &productInCartId, std::function<void()> onChanged,
                                 double maxDiscountPercent, double currentDiscountPercent)
{
    if (m_views.showDiscountDialog)
        m_views.showDiscountDialog(productInCartId, std::move(onChanged), maxDiscountPercent, currentDiscountPercent);
}

QCoro::Task<> PosCart::applyProductDiscount(QString productInCartId, std::function<void()> onChanged,
                                            double discountPercent)
{
    // Unlike a step, a discount is not shown ahead of the answer, so a refusal has nothing to take
    // back.
    QPointer<PosCart> self(this);
    const PendingChange change = beginChange();
    const Json body = PosCartApi::applyDiscountBody(catalogue()->storeId(), productInCartId, discountPercent);
    auto send = [body](const WritePass &pass) { return PosCartApi::applyDiscount(pass, body); };
    const TapRoad::Tap tap{.line = QStringLiteral("line ") + productInCartId,
                           .thing = QStringLiteral("discount"),
                           .done = QStringLiteral("applied")};
    const WriteResult<ApiCall::WriteOutcome> tapped = co_await m_taps->run<ApiCall::WriteOutcome>(tap, std::move(send));
    if (!self)
        co_return;
    if (!tapped.sent()) {
        // Dropped behind a lost answer: not sent, and said.
        if (!tapped.text.isEmpty())
            showMessage(tapped.text, SnackKind::Warning);
        co_return;
    }
    markChanged();
    if (tapped.maybeSaved()) {
        // The road has read the cart again: it shows whether the discount went in.
        showMessage(QStringLiteral("Error applying discount: ") + tapped.text, SnackKind::Warning);
        co_return;
    }
    if (!tapped.value) {
        showMessage(QStringLiteral("Error applying discount: ") + tapped.text, SnackKind::Error);
        co_return;
    }
    if (!tapped.value->accepted) {
        showMessage(tapped.value->worded ? tapped.value->message : QStringLiteral("Failed to apply discount"),
                    SnackKind::Error);
        co_return;
    }
    if (discountPercent == 0)
        showMessage(QStringLiteral("Discount cleared"), SnackKind::Plain, kDiscountMessageDuration);
    else
        showMessage(QStringLiteral("Discount applied: %1%").arg(percentText(discountPercent)), SnackKind::Success,
                    kDiscountMessageDuration);
    // Awaited before onChanged, so the callback runs after the validation has been answered.
    co_await validateCart();
    if (self && onChanged)
        onChanged();
}

// The leading colons pick the file's own function; without them this would call itself without
// end.
QString PosCart::percentText(double percent) { return ::percentText(percent); }

qint64 PosCart::lineQuantity(const Json &line, qint64 fallback)
{
    // The first key that is present and not null wins: a null "enquired_quantity" beside a
    // "quantity" of 2 gives 2.
    for (const char *key : {"enquired_quantity", "quantity"}) {
        if (line.is_object() && line.contains(key) && !line[key].is_null())
            return jsonInt(line, key, fallback);
    }
    return fallback;
}
