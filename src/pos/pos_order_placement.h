#pragma once
#include "core/json.h"
#include "core/latest_only.h"
#include "pos/pos_order_api.h"
#include "ui/overlays/snack_bar_helper.h"
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <qcoro/qcorotask.h>

Q_DECLARE_LOGGING_CATEGORY(lcPosOrder)

class WritePass;
class WriteOnce;

// What the order review reads of the counter and what it asks the counter to do. The counter's
// cart, customer and payment state sits behind it, so the review holds no widget and no field.
class PosOrderCounter
{
public:
    virtual ~PosOrderCounter() = default;

    // The order as it stands now.
    virtual PosOrderApi::OrderInputs orderInputs() const = 0;
    virtual bool cartIsEmpty() const = 0;
    virtual QString customerWorkflow() const = 0;
    // True when a payment method is held; loads the methods again first when no load was answered.
    virtual QCoro::Task<bool> ensurePaymentMethod() = 0;
    virtual void setLocation(double lat, double lng) = 0;

    // Whether the shown totals come from a validation made with the chosen order method.
    virtual bool totalsMatchOrderMethod() const = 0;
    // Whether the shown totals come from a validation sent after the cart's last change.
    virtual bool totalsAreLatest() const = 0;
    virtual bool hasPendingCartChanges() const = 0;
    // The back-end's cart may have changed (an order that may have been placed took its lines): the
    // shown totals are no longer the latest.
    virtual void markCartChanged() = 0;
    // Completes once no change of the cart is under way (a quantity waiting out its debounce included).
    virtual QCoro::Task<> cartChangesSettled() = 0;
    // Validates the cart again: the owner's words when the back-end's cart could not be read, empty
    // once it was (by this validation, or by a newer one that overtook it and whose cart is shown).
    virtual QCoro::Task<QString> validateCart() = 0;
    // The back-end's own words for refusing the latest validation; empty when it gave none.
    virtual QString validationRefusal() const = 0;
    // The split-payment dialog; completes when it has closed.
    virtual QCoro::Task<> showSplitDialog() = 0;
    // The customer phone sheet; completes when it has closed.
    virtual QCoro::Task<> showCustomerPhoneSheet() = 0;

    // After an accepted order: the cart, its lines and counts, the validated answer, the split,
    // the payment mode ("UNPAID"), the table and every shown product's quantity (0). The customer,
    // address, order method and payment method stay.
    virtual void resetAfterOrder() = 0;
    virtual void setGuestSessionId(const QString &guestSessionId) = 0;
    // The customer, its record and its address.
    virtual void clearCustomer() = 0;
    // Started, not awaited.
    virtual void initLocationAndCart() = 0;
    virtual void refreshProductGrid() = 0;
    // The walk-in customer, silently; raises when the lookup fails.
    virtual QCoro::Task<> loadWalkInCustomer() = 0;
};

// The counter's order review and placement, without widgets: the review's gates in order, the
// device record, the order on the path its payment mode chooses, and after an accepted order the
// reset, a new guest session, the order event, then the print or the print choice, and the next sale.
//
// One order at a time: from the review's start until the order's answer (or the review's end)
// isPlacing() is true and a second review does nothing. The order is the counter's write (WriteOnce):
// one that got no answer in time (or one that could not be read) is reported as possibly placed,
// never sent again by itself, and the counter places nothing more until the order lists were told
// to reload and the cart was read from the back-end again. A read that failed is said with Retry
// (cartUnread), and a review meanwhile says it again and sends nothing. Once the back-end has
// accepted an order, nothing that follows is reported as a failed placement.
class PosOrderPlacement : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kReviewFixTimeLimit{5000};
    static constexpr double kDefaultPaperWidthMm = 80.0;
    // What an automatic print prints: the kitchen tickets and the bill, as "Quick Print" does.
    static inline const QString kAutoPrintType = QStringLiteral("quick");
    static inline const QString kPlacedTitle = QStringLiteral("Order Placed Successfully!");

    // What the print-options dialog was left with.
    enum class AfterPrintChoice { ViewOrderDetails, StartNewOrder };
    enum class NoticeKind { Placed, PrintFailed };

    // The widgets' part; an unset hook does nothing.
    struct Views
    {
        // The progress dialog that a tap outside does not close.
        std::function<void(bool shown)> setProgressShown;
        // The top-right card: green with a check for Placed, red for PrintFailed.
        std::function<void(NoticeKind kind, QString title, QString detail)> notify;
        // The print-options dialog for the order; unset or closed without a choice starts a new order.
        std::function<QCoro::Task<AfterPrintChoice>(QString orderId, QString title)> showPrintOptions;
        std::function<void(QString orderId, QString storeId)> openOrderDetails;
    };

    // The print engines by connection; unset ones report failure.
    struct Printers
    {
        std::function<QCoro::Task<bool>(QString orderId, QString printType, double widthInMm)> bluetooth;
        std::function<QCoro::Task<bool>(QString orderId, QString printType, double widthInMm)> pdf;
        bool isDesktop = true;
    };
    static Printers defaultPrinters();

    // The counter must outlive the placement (it is the placement's owner or its parent's).
    explicit PosOrderPlacement(PosOrderCounter *counter, QObject *parent = nullptr);
    ~PosOrderPlacement() override;

    void setViews(Views views);
    void setPrinters(Printers printers);

    bool isPlacing() const { return m_placing; }

    // The place-order action of the cart sheet and the checkout panel.
    QCoro::Task<> reviewOrder();
    // The placement itself; the review's last step. Does nothing while an order is under way.
    QCoro::Task<> confirmPlaceOrder();
    // Posts the device record; never raises.
    QCoro::Task<> sendDeviceData(const WritePass &pass);
    // Prints the order by the saved connection; true when the engine reported success.
    QCoro::Task<bool> autoPrintOrder(QString orderId);
    // Reads the cart again after it could not be read following an order that may have been placed.
    QCoro::Task<> retryCartRead();

    // A split that no longer adds up to the grand total (the cart changed since it was recorded).
    static bool splitIsStale(const PosOrderApi::OrderInputs &inputs);

Q_SIGNALS:
    void placingChanged(bool placing);
    // A message for the snack bar at the foot of the counter.
    void messageRequested(const QString &text, SnackKind kind, std::chrono::milliseconds duration);
    // An order was accepted; its id is empty when the answer named none.
    void orderPlaced(const QString &orderId);
    // The cart could not be read again after an order that may have been placed: the words, to be
    // shown with Retry (retryCartRead()).
    void cartUnread(const QString &text);

private:
    QCoro::Task<> reviewSteps();
    // The position gates; false when the review stops.
    QCoro::Task<bool> checkLocation();
    // The cart's changes ended and its totals validated after them, then the split; false when the
    // review stops.
    QCoro::Task<bool> bringTotalsUpToDate();
    // After an order that may have been placed: the order lists reload and the cart is validated again.
    QCoro::Task<> settleUnansweredOrder();
    // The cart read again; the next order may go only once it was.
    QCoro::Task<> readCartAgain();
    // Everything after the back-end accepted the order.
    QCoro::Task<> afterAccepted(QString orderId);
    QCoro::Task<> announceAndPrint(QString orderId);
    void startNewSale();
    void setPlacing(bool placing);
    void setProgressShown(bool shown);
    void showMessage(const QString &text, SnackKind kind = SnackKind::Error);

    PosOrderCounter *m_counter;
    Views m_views;
    Printers m_printers;
    bool m_placing = false;
    LatestOnly m_reviews;   // the latest review begun owns the placing flag
    bool m_progressShown = false;
    WriteOnce *m_write;
    // Why the cart could not be read again after an order that may have been placed; empty otherwise.
    QString m_cartUnread;
};
