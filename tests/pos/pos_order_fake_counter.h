/*
 * Stands in for the counter that an order review talks to, so a test decides each answer and reads
 * back what was asked. Queries return the plain fields; the recorded actions append a name to
 * `calls`, and some also write to `inputs`, so later orderInputs() calls see the change. Hooks run
 * inside the dialog and validation calls, after the name is recorded.
 */
#pragma once
#include "pos/pos_order_placement.h"
#include <QStringList>
#include <functional>

// A counter for the order review: its order inputs are plain fields, and every action it is
// asked for is written into `calls` in order.
struct FakeOrderCounter : PosOrderCounter
{
    PosOrderApi::OrderInputs inputs;
    bool emptyCart = false;
    QString workflow = QStringLiteral("ask_first");
    bool totalsCurrent = true;
    bool totalsLatest = true;
    bool pendingChanges = false;
    QString refusal;   // the back-end's words for refusing the validation
    QStringList calls;
    // What the dialogs and the validation do when they run; unset: nothing.
    std::function<QCoro::Task<>()> onPhoneSheet;
    std::function<void()> onSplitDialog;
    std::function<void()> onValidate;
    bool walkInFails = false;

    PosOrderApi::OrderInputs orderInputs() const override { return inputs; }
    bool cartIsEmpty() const override { return emptyCart; }
    QString customerWorkflow() const override { return workflow; }
    QCoro::Task<bool> ensurePaymentMethod() override
    {
        // Answers from the inputs alone: an unset or empty method id gives false, and the question
        // is not recorded in `calls`.
        co_return inputs.paymentMethodId && !inputs.paymentMethodId->isEmpty();
    }
    void setLocation(double lat, double lng) override
    {
        calls << QStringLiteral("setLocation");
        inputs.lat = lat;
        inputs.lng = lng;
    }
    bool totalsMatchOrderMethod() const override { return totalsCurrent; }
    bool totalsAreLatest() const override { return totalsLatest; }
    bool hasPendingCartChanges() const override { return pendingChanges; }
    // The shown totals stay as the test set them.
    void markCartChanged() override {}
    QCoro::Task<> cartChangesSettled() override { co_return; }
    QCoro::Task<QString> validateCart() override
    {
        // Recorded before the hook runs, so actions the hook sets off stand after it in `calls`.
        calls << QStringLiteral("validateCart");
        if (onValidate)
            onValidate();
        // The answer is empty even when `refusal` is set; the refusal is read through
        // validationRefusal().
        co_return QString();
    }
    QString validationRefusal() const override { return refusal; }
    QCoro::Task<> showSplitDialog() override
    {
        calls << QStringLiteral("splitDialog");
        if (onSplitDialog)
            onSplitDialog();
        co_return;
    }
    QCoro::Task<> showCustomerPhoneSheet() override
    {
        calls << QStringLiteral("phoneSheet");
        // Checked first because calling an unset std::function throws std::bad_function_call.
        if (onPhoneSheet)
            co_await onPhoneSheet();
    }
    void resetAfterOrder() override { calls << QStringLiteral("reset"); }
    void setGuestSessionId(const QString &guestSessionId) override
    {
        calls << QStringLiteral("guest");
        inputs.keys.guestSessionId = guestSessionId;
    }
    void clearCustomer() override
    {
        calls << QStringLiteral("clearCustomer");
        inputs.keys.customerUserId.reset();
    }
    void initLocationAndCart() override { calls << QStringLiteral("initLocationAndCart"); }
    void refreshProductGrid() override { calls << QStringLiteral("refreshGrid"); }
    QCoro::Task<> loadWalkInCustomer() override
    {
        calls << QStringLiteral("walkIn");
        // The name is already in `calls` when this throws, so a failed load still shows as asked
        // for.
        if (walkInFails)
            throw std::runtime_error("no walk-in");
        co_return;
    }
};
