#pragma once
#include "core/json.h"
#include "printing/receipt_layout_config.h"
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class PrinterChannel;

// The bill and the kitchen ticket of one placed order as ESC/POS bytes, laid out by the stored
// section layouts. Rendering is pure: no I/O, and nothing is thrown.
class ThermalReceiptEngine
{
public:
    ThermalReceiptEngine() = delete;

    // Print types: "quick" is two kitchen tickets, then the bill.
    static constexpr const char *kQuick = "quick";
    static constexpr const char *kTicket = "ticket";
    static constexpr const char *kInvoice = "invoice";
    static bool isKnownPrintType(const QString &printType);

    // Every print-out of the print type, in print order. nullopt, with the reason in error, for an
    // unknown print type or print data of the wrong shape (a name that is not text, say).
    static std::optional<QByteArray> render(const QString &printType, const Json &payload,
                                            const ReceiptLayoutConfig &receiptLayout,
                                            const ReceiptLayoutConfig &kotLayout, const QDateTime &now,
                                            QString *error = nullptr);
    static std::optional<QByteArray> renderInvoice(const Json &payload, const ReceiptLayoutConfig &layout,
                                                   const QDateTime &now, QString *error = nullptr);
    static std::optional<QByteArray> renderTicket(const Json &payload, const ReceiptLayoutConfig &layout,
                                                  const QDateTime &now, QString *error = nullptr);

    // Loads the stored layouts, renders the print type and hands the bytes to the channel.
    // True only once the channel has taken every byte; nothing is sent when rendering fails.
    // The channel must outlive the task.
    static QCoro::Task<bool> print(PrinterChannel &channel, QString printType, Json payload);

    // "yyyy-MM-dd HH:mm".
    static QString dateText(const QDateTime &when);
};
