/*
 * Connects a new cart to the screen that shows its messages, questions, sheets and dialogs. The
 * cart knows no widgets: it emits signals for snack bars and calls the functions in PosCart::Views
 * for the rest. These callbacks hold the screen and the cart through QPointers, since either may
 * be gone by the time one runs.
 */
#include "pos/pos_cart_views.h"
#include "core/spawn.h"
#include "pos/pos_cart.h"
#include "pos/pos_catalogue.h"
#include "pos/pos_line_edit_dialog.h"
#include "pos/pos_line_edit_model.h"
#include "pos/pos_sale_views.h"
#include "pos/pos_variant_sheet.h"
#include "pos/pos_variant_sheet_model.h"
#include "ui/overlays/alert_dialog.h"
#include "ui/overlays/overlay_host.h"
#include "ui/overlays/snack_bar_helper.h"
#include <QPointer>

namespace {

// The removal question: "Cancel" answers false, the filled "Remove" true.
QCoro::Task<bool> askRemoval(QPointer<QWidget> view, QString question)
{
    const QList<DialogAction> actions{
        DialogAction{QStringLiteral("Cancel"), false, DialogAction::Style::Text, QStringLiteral("removeCancel")},
        DialogAction{QStringLiteral("Remove"), true, DialogAction::Style::Filled, QStringLiteral("removeConfirm")}};
    const QString title = QStringLiteral("Remove item?");
    // The view is held weakly and may already be gone; the removal then counts as declined.
    if (!view)
        co_return false;
    const std::optional<QVariant> answer = co_await AlertDialog::show(view, title, question, actions);
    // A dialog that ends without an answer counts as "Cancel".
    co_return answer && answer->toBool();
}

} // namespace

namespace PosCartViews {

PosCart *install(PosCatalogue *catalogue, QWidget *screen)
{
    auto *cart = new PosCart(catalogue);
    QPointer<QWidget> view(screen);
    QPointer<PosCart> guard(cart);
    // The host is looked up at each opening, not once at installation; it is null when the screen
    // is gone.
    const auto host = [view]() -> OverlayHost * { return view ? OverlayHost::of(view) : nullptr; };
    // Read when a dialog opens, so a changed setting applies from the next dialog on.
    const auto useKeyboard = [guard] { return guard && guard->catalogue()->state().useOnscreenKeyboard; };

    // With `screen` as the context object, Qt drops the connection when the screen is destroyed.
    QObject::connect(cart, &PosCart::messageRequested, screen,
                     [view](const QString &text, SnackKind kind, std::chrono::milliseconds duration) {
                         if (view)
                             showSnackMessage(view, text, kind, duration);
                     });
    QObject::connect(cart, &PosCart::cartUnread, screen, [view, guard](const QString &text) {
        if (view)
            showSnackMessage(view, text, SnackKind::Error, QStringLiteral("Retry"), [guard] {
                if (guard)
                    spawn(guard->retryCartRead());
            });
    });

    PosCart::Views views;
    views.confirmRemoval = [view](QString question) { return askRemoval(view, std::move(question)); };
    views.showVariantSheet = [host](PosVariantSheetModel *model) { PosVariantSheet::open(host(), model); };
    views.showEditCartItemDialog = [host, guard, useKeyboard](Json line, std::function<void()> onChanged) {
        if (guard)
            PosLineEditDialog::open(host(), new PosLineEditModel(std::move(line), guard, std::move(onChanged)),
                                    useKeyboard());
    };
    views.showDiscountDialog = [host, guard, useKeyboard](QString productInCartId, std::function<void()> onChanged,
                                                          double maxDiscountPercent, double currentDiscountPercent) {
        if (guard)
            PosDiscountDialog::open(host(),
                                    new PosDiscountModel(std::move(productInCartId), maxDiscountPercent,
                                                         currentDiscountPercent, guard, std::move(onChanged)),
                                    useKeyboard());
    };
    cart->setViews(std::move(views));
    PosSaleViews::install(cart, screen);
    // Comes last, so that the catalogue receives a cart whose views and sale views are already in
    // place.
    catalogue->setCartHalf(cart);
    return cart;
}

} // namespace PosCartViews
