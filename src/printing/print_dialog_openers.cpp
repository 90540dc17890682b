/*
 * Gives PrintDialogService its three openers and turns the after-sale dialog's callbacks into one
 * returned value: each callback writes the shared choice and closes the dialog, which lets the
 * waiting coroutine go on.
 */
#include "printing/print_dialog_openers.h"
#include "printing/pos_print_options_dialog.h"
#include "printing/print_settings_dialog.h"
#include "ui/navigation/print_dialog_service.h"
#include <memory>

namespace PrintDialogOpeners {

namespace {
QCoro::Task<PrintDialogService::AfterSale> afterSale(QWidget *host, QString orderId)
{
    using Choice = PrintDialogService::AfterSale;
    // Starts as StartNewOrder, so a dialog closed without either action gives that answer. It is
    // shared because both callbacks and this coroutine use it.
    auto choice = std::make_shared<Choice>(Choice::StartNewOrder);
    PosPrintOptionsDialog::Action onView = [choice](PosPrintOptionsDialog *dialog) {
        *choice = Choice::ViewOrderDetails;
        dialog->close();
    };
    PosPrintOptionsDialog::Action onNew = [choice](PosPrintOptionsDialog *dialog) {
        *choice = Choice::StartNewOrder;
        dialog->close();
    };
    co_await PosPrintOptionsDialog::openAfterSale(host, std::move(orderId), onView, onNew);
    co_return *choice;
}
} // namespace

void registerOpeners()
{
    PrintDialogService::setOpeners({.forOrder = &PosPrintOptionsDialog::openForOrder,
                                    .afterSale = &afterSale,
                                    .settings = &PrintSettingsDialog::open});
}

} // namespace PrintDialogOpeners
