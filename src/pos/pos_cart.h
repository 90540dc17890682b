#pragma once
#include "core/json.h"
#include "core/latest_only.h"
#include "pos/pos_cart_half.h"
#include "pos/pos_cart_keys.h"
#include "ui/overlays/snack_bar_helper.h"
#include <QHash>
#include <QLoggingCategory>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class PosCustomerCapture;
class PosOrderMethods;
class PosPayment;
class TapRoad;
class PosVariantSheetModel;

Q_DECLARE_LOGGING_CATEGORY(lcPosCart)

// The counter's cart half, without widgets. The cart lives on the back-end: every line
// change is one call, followed by a validation whose answer replaces the client's copy
// as a whole (the shared state's count, grand total and lines, and every shown product's
// cart quantity). Plus, minus and removal show their change at once and take it back when
// the back-end does not accept it.
//
// The cart belongs to the catalogue (its parent): once the counter is closed and the
// catalogue deleted, answers still on their way change nothing and show nothing.
class PosCart : public PosCartHalf
{
    Q_OBJECT
public:
    static constexpr int kMaxShownQuantity = 9999;   // a product card's count stays within 0..9999
    static constexpr std::chrono::milliseconds kDiscountMessageDuration{2000};

    // What the cart opens; the counter's widgets install them (PosCartViews). A hook left
    // empty shows nothing, and an unanswered removal question counts as "Cancel".
    struct Views
    {
        // Titled "Remove item?"; true for "Remove".
        std::function<QCoro::Task<bool>(QString question)> confirmRemoval;
        // Takes ownership of the model.
        std::function<void(PosVariantSheetModel *model)> showVariantSheet;
        std::function<void(Json line, std::function<void()> onChanged)> showEditCartItemDialog;
        std::function<void(QString productInCartId, std::function<void()> onChanged, double maxDiscountPercent,
                           double currentDiscountPercent)>
            showDiscountDialog;
    };

    // What setting a quantity came to.
    struct QuantityOutcome
    {
        bool success = false;
        QString message;   // empty on success
        // No answer could be read (the quantity may have been set), or the quantity was not sent behind
        // such an answer: the cart was read again, unless `unread`.
        bool maybeSaved = false;
        // What the cart holds for the line once read again; none when it holds no such line, or when
        // it could not be read.
        std::optional<int> held;
        // A failure's own words (a lost answer's too), without the lead of `message`; empty otherwise.
        QString failure;
        // The cart could not be read again after it: what it holds is not known.
        bool unread = false;
    };

    explicit PosCart(PosCatalogue *catalogue);
    ~PosCart() override;

    void setViews(Views views);

    // ---- the cart's own fields (the rest is in catalogue()->state()) ----
    const Json &unavailableItems() const { return m_unavailableItems; }
    // The whole validated answer (its "cart_total" rows for the order summary); null before one.
    const Json &validatedCart() const { return m_validatedCart; }
    std::optional<QString> ownerName() const { return m_ownerName; }
    std::optional<QString> ownerUserId() const { return m_ownerUserId; }

    // The address and order method that go with the validation and the order.
    std::optional<QString> userAddressId() const { return m_userAddressId; }
    void setUserAddressId(std::optional<QString> userAddressId);
    const Json &selectedOrderMethod() const { return m_selectedOrderMethod; }
    void setSelectedOrderMethod(Json orderMethod);

    // Customer, guest session, address and order method as they stand now.
    PosCartKeys::Keys keys() const;

    // Who the sale is for, how it is served and how it is paid (children of the cart).
    PosCustomerCapture *customers() const { return m_customers; }
    PosOrderMethods *orderMethods() const { return m_orderMethods; }
    PosPayment *payment() const { return m_payment; }

    // ---- the catalogue's calls ----
    QCoro::Task<> fetchOwnerName() override;
    QCoro::Task<> fetchPaymentMethods() override;
    QCoro::Task<> fetchStoreBankDetails() override;
    QCoro::Task<> fetchAvailableTables() override;
    QCoro::Task<> fetchOrderMethods() override;
    // Position, order methods, addresses, then the validation (PosCustomerCapture).
    QCoro::Task<> initLocationAndCart() override;
    void showCustomerProfileDialog() override;
    void showCustomerWorkflowDialog() override;
    QCoro::Task<> validateCart() override;
    // The same validation, answering the owner's words when the back-end's cart could not be read;
    // empty once it was. An answer that a newer validation overtook is not shown: the newer one's
    // outcome answers for it.
    QCoro::Task<QString> readCart();
    // Reads the cart again for the lines held because it could not be read after a lost tap.
    QCoro::Task<> retryCartRead();
    QCoro::Task<> handleAddToCart(Json product) override;
    QCoro::Task<> decrementCartItem(QString productCombinationId, QString productId) override;

    // ---- the cart's operations ----
    // Takes a validated answer's data: the envelope with its "response" map laid over it.
    void updateCartState(const Json &validatedCart);
    // Whether the shown totals come from a validation sent with the order method now chosen.
    bool totalsMatchOrderMethod() const;
    // The back-end's own words for refusing the latest validation; empty once one is accepted,
    // and for a failure without words.
    QString validationRefusal() const { return m_validationRefusal; }

    // A change of the cart under way: from its request (or a quantity field's debounce) until the
    // validation that follows it was answered. The order review waits until none is left.
    class PendingChange
    {
    public:
        PendingChange() = default;
        explicit PendingChange(PosCart *cart);
        PendingChange(PendingChange &&other) noexcept;
        PendingChange &operator=(PendingChange &&other) noexcept;
        PendingChange(const PendingChange &) = delete;
        PendingChange &operator=(const PendingChange &) = delete;
        ~PendingChange() { release(); }
        void release();

    private:
        QPointer<PosCart> m_cart;
    };
    PendingChange beginChange() { return PendingChange(this); }
    bool hasPendingChanges() const { return m_pendingChanges > 0; }
    // Completes once no change is under way.
    QCoro::Task<> changesSettled();
    // Whether the shown totals come from a validation sent after the last change was answered.
    bool totalsAreLatest() const { return m_validatedRevision == m_revision; }
    // The back-end's cart may have changed (a change was answered, in any way).
    void markChanged() { ++m_revision; }
    // After a placed order: no lines, counts, total or validated answer; every shown product at 0.
    void clearAfterOrder();
    static Json mergeValidatedReply(const Json &data);
    // Counts per product id of "product_in_cart": entries of one product add up, an entry
    // without a quantity counts 1, one without a product id is skipped.
    static QHash<QString, int> productCounts(const Json &validatedCart);

    void showVariantsBottomSheet(const Json &product, const Json &variationGroups);
    QCoro::Task<> incrementCartItem(QString productCombinationId, QString productId);
    QCoro::Task<QuantityOutcome> setCartItemQuantity(QString productCombinationId, QString productId, int quantity,
                                                     bool showSnackBarOnError = true);
    // The removal question for a line: Remove "<product_name>" from the cart?
    static QString removalQuestion(const Json &line);
    // Asks first; runs onDeleted after a removal. True when the line was removed.
    QCoro::Task<bool> confirmAndDeleteCartItem(Json line, std::function<void()> onDeleted);
    QCoro::Task<bool> deleteCartItem(QString productCombinationId, QString productId);
    // Changes one shown product's cart quantity by delta within 0..9999; answers the change
    // that was made (0 when the product is not shown or the bound held it).
    int updateLocalProductQuantity(const QString &productId, int delta);
    // The lines of the edit and discount dialogs.
    void showEditCartItemDialog(const Json &line, std::function<void()> onChanged);
    void showDiscountDialog(const QString &productInCartId, std::function<void()> onChanged, double maxDiscountPercent,
                            double currentDiscountPercent);
    QCoro::Task<> applyProductDiscount(QString productInCartId, std::function<void()> onChanged,
                                       double discountPercent);

    // A discount percent as the counter writes it: a whole one without decimals ("25"),
    // a fractional one as it stands ("12.5").
    static QString percentText(double percent);
    // A line's quantity as the back-end counts it: enquired_quantity, else quantity, else fallback.
    static qint64 lineQuantity(const Json &line, qint64 fallback = 0);
    // Whether a line is of this product and this combination; a product id must be given, and
    // a line without a combination id matches only an empty combination id.
    static bool lineMatches(const Json &line, const QString &productCombinationId, const QString &productId);

Q_SIGNALS:
    // A message for the snack bar at the foot of the counter.
    void messageRequested(const QString &text, SnackKind kind, std::chrono::milliseconds duration);
    // Unavailable lines, the validated answer, owner, address or order method changed.
    void cartDetailsChanged();
    // The last change under way has ended.
    void pendingChangesEnded();
    // The cart could not be read again after a lost tap ("Could not read the cart again: …"): to be
    // shown with Retry (retryCartRead()).
    void cartUnread(const QString &text);
    // A validation ended whose answer was taken or that failed while current (the one shown).
    void cartReadEnded();

private:
    struct Read
    {
        quint64 number = 0;
        std::optional<QString> unread;   // none: a newer validation overtook it
    };
    // One validation; its number counts the validations begun.
    QCoro::Task<Read> readCartOnce();
    // Plus (delta 1) or minus (delta -1) of one line.
    QCoro::Task<> stepCartItem(int delta, QString productCombinationId, QString productId);
    void showMessage(const QString &text, SnackKind kind, std::chrono::milliseconds duration = kSnackMessageDuration);

    Views m_views;
    PosCustomerCapture *m_customers = nullptr;
    PosOrderMethods *m_orderMethods = nullptr;
    PosPayment *m_payment = nullptr;
    TapRoad *m_taps = nullptr;   // the cart's taps: one request per line, the cart read again after a lost one
    Json m_unavailableItems = Json::array();
    Json m_validatedCart;
    std::optional<QString> m_ownerName;
    std::optional<QString> m_ownerUserId;
    std::optional<QString> m_userAddressId;
    Json m_selectedOrderMethod;
    QString m_validationRefusal;
    std::optional<Json> m_validatedOrderMethodId;   // the order method the shown totals were validated with
    LatestOnly m_validations;   // the validation whose answer is taken
    LatestOnly m_shownCarts;    // the cart shown: a removal's undo applies only while its own is
    int m_pendingChanges = 0;
    quint64 m_revision = 0;                    // counts the changes the back-end's cart may have had
    std::optional<quint64> m_validatedRevision;   // the revision the shown totals were validated at
    quint64 m_readsBegun = 0;
    Read m_lastRead;   // the latest validation that ended current: its number and outcome
};
