#pragma once
#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>

class QWidget;

// Opens the printing dialogs from the counter and the order pages. The printing area registers
// how to open them at start-up, so those screens print without including its widgets. A call
// while nothing is registered says so in a snack bar over the host and answers false.
namespace PrintDialogService {

// What the user chose in the dialog shown after a sale; closing it otherwise starts a new order.
enum class AfterSale { ViewOrderDetails, StartNewOrder };

// Each completes when its dialog has closed.
using OrderOpener = std::function<QCoro::Task<>(QWidget *host, QString orderId)>;
using AfterSaleOpener = std::function<QCoro::Task<AfterSale>(QWidget *host, QString orderId)>;
using SettingsOpener = std::function<QCoro::Task<>(QWidget *host)>;

struct Openers
{
    OrderOpener forOrder;       // an order's print options
    AfterSaleOpener afterSale;  // the print options after a sale
    SettingsOpener settings;    // the counter's print settings
};

// Replaces any earlier openers; empty ones clear them.
void setOpeners(Openers openers);
bool hasOpeners();

// The words said when a dialog is asked for and none is registered.
QString unavailableText();

// Each opens its dialog over `host` and completes once it has closed (at once when none is registered).
QCoro::Task<> openForOrder(QWidget *host, QString orderId);
// The choice made; StartNewOrder when no dialog could be shown.
QCoro::Task<AfterSale> openAfterSale(QWidget *host, QString orderId);
QCoro::Task<> openSettings(QWidget *host);

} // namespace PrintDialogService
