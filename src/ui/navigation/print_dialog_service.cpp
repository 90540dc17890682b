#include "ui/navigation/print_dialog_service.h"
#include "ui/overlays/snack_bar_helper.h"
#include <QPointer>
#include <QWidget>

namespace PrintDialogService {

namespace {
Openers &registered()
{
    static Openers openers;
    return openers;
}

// Says that printing is not there, over a host that still lives.
void sayUnavailable(QWidget *host)
{
    if (host)
        showSnackMessage(host, unavailableText(), SnackKind::Error);
}
} // namespace

void setOpeners(Openers openers) { registered() = std::move(openers); }

bool hasOpeners()
{
    const Openers &openers = registered();
    return openers.forOrder && openers.afterSale && openers.settings;
}

QString unavailableText() { return QStringLiteral("Printing is not available"); }

// Each takes a copy of its opener: the dialog may register others while it is open.
QCoro::Task<> openForOrder(QWidget *host, QString orderId)
{
    const OrderOpener opener = registered().forOrder;
    if (!host || !opener) {
        sayUnavailable(host);
        co_return;
    }
    co_await opener(host, std::move(orderId));
}

QCoro::Task<AfterSale> openAfterSale(QWidget *host, QString orderId)
{
    const AfterSaleOpener opener = registered().afterSale;
    if (!host || !opener) {
        sayUnavailable(host);
        co_return AfterSale::StartNewOrder;
    }
    co_return co_await opener(host, std::move(orderId));
}

QCoro::Task<> openSettings(QWidget *host)
{
    const SettingsOpener opener = registered().settings;
    if (!host || !opener) {
        sayUnavailable(host);
        co_return;
    }
    co_await opener(host);
}

} // namespace PrintDialogService
