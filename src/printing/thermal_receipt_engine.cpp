/*
 * Turns a print payload and a layout into the bytes for a thermal printer, and sends them. A print
 * type is expanded into a list of print-outs, and a Renderer writes each of them, section by
 * section, into one shared EscPosWriter. guarded wraps that work, so a failure at any point yields
 * an error text and no bytes instead of half a job. print adds the outer steps: it loads the
 * layouts, renders the whole job and passes it to the channel in one write.
 */
#include "printing/thermal_receipt_engine.h"
#include "core/failure_words.h"
#include "core/log.h"
#include "platform/printer_channel.h"
#include "printing/esc_pos_writer.h"
#include "printing/invoice_print_service.h"
#include "printing/present_member.h"
#include "printing/print_payload.h"
#include <QStringList>
#include <algorithm>
#include <exception>

namespace {
using PrintPayload::PrintDataError;
using PrintPayload::objectList;
using PrintPayload::objectMember;
using PrintPayload::textMember;
using PrintPayload::valueText;

// A section's text option, shown as it stands; none when missing or null.
std::optional<QString> textOption(const ReceiptSection &section, const char *option)
{
    // A text that is present but empty still counts as set, so a caller's value_or falls back only
    // when the option is missing or null.
    if (const Json *v = presentMember(section.options, option))
        return jsonText(*v);
    return std::nullopt;
}

// Consecutive pieces of width units; an empty text is one empty piece.
QStringList cut(const QString &text, int width)
{
    // Callers take pieces.first() without a check, so the list must never be empty.
    if (text.isEmpty())
        return {QString()};
    QStringList pieces;
    // width must be at least 1, since it is both the divisor and the loop step; the callers clamp
    // it. A text of 45 cut at 20 gives pieces of 20, 20 and 5, and 45 / 20 + 1 reserves those
    // three.
    pieces.reserve(text.size() / width + 1);
    for (qsizetype at = 0; at < text.size(); at += width)
        pieces.append(text.mid(at, width));
    return pieces;
}

// One print-out on its layout.
class Renderer
{
public:
    // Derives the column widths from the paper width: 48 characters split into 28 for the name, 8
    // for the quantity and 12 for the amount; 32 split into 18, 6 and 8. The members are
    // initialised in declaration order, so m_width and the two fixed columns must stay declared
    // before m_nameWidth. The writer and layout are held by reference and must outlive the
    // Renderer.
    Renderer(EscPosWriter &out, const ReceiptLayoutConfig &layout, const QDateTime &now)
        : m_out(out)
        , m_layout(layout)
        , m_width(layout.paperWidthChars)
        // Steps beyond what the printer can show print the same; keeping S small keeps S + 1 in range.
        , m_size(std::clamp(layout.globalFontSize, 0, 3))
        , m_qtyWidth(m_width > 32 ? 8 : 6)
        , m_amountWidth(m_width > 32 ? 12 : 8)
        // Widths with no room for a name column are not offered; a column of one keeps cutting finite.
        , m_nameWidth(std::max(1, m_width - m_qtyWidth - m_amountWidth))
        , m_date(ThermalReceiptEngine::dateText(now))
    {
    }

    void printInvoice(const Json &payload);
    void printTicket(const Json &payload);

private:
    void printBreakLine();
    void printTabularItem(const QString &name, const QString &quantity, const QString &amount, int size);
    void printTabularRight(const QString &label, const QString &value, int size);
    void printWrappedLine(const QString &text, int size, int align = EscPosWriter::Left);
    void line(const QString &text, int size, int align = EscPosWriter::Left) { m_out.printText(text, size, align); }
    // A blank line is a text line holding one space, printed at the layout's base size.
    void emptyLine() { line(QStringLiteral(" "), m_size); }
    // The length is given because the "off" command ends in a zero byte, which a plain C string
    // would drop. Bold stays on until it is switched off, so each use needs its closing call.
    void bold(bool on) { m_out.writeBytes(on ? QByteArray("\x1b\x45\x01", 3) : QByteArray("\x1b\x45\x00", 3)); }
    void finish();
    bool on(const ReceiptSection &section, const char *option) const { return m_layout.isOptionOn(section, option); }

    EscPosWriter &m_out;
    const ReceiptLayoutConfig &m_layout;
    const int m_width;
    const int m_size;
    const int m_qtyWidth;
    const int m_amountWidth;
    const int m_nameWidth;
    const QString m_date;
};

void Renderer::printBreakLine()
{
    // With dividers turned off, a blank line still keeps the sections apart.
    if (!m_layout.showBreakLine) {
        emptyLine();
        return;
    }
    const QString &style = m_layout.breakLineStyle;
    // The dash is also the fallback for a style that is not listed below.
    QChar c = QLatin1Char('-');
    if (style == QLatin1String("solid"))
        c = QLatin1Char('_');
    else if (style == QLatin1String("dotted"))
        c = QLatin1Char('.');
    else if (style == QLatin1String("double"))
        c = QLatin1Char('=');
    line(QString(std::max(0, m_width), c), m_size);
}

// Prints name, quantity and amount as one row when the numbers fit, with the rest of a long name
// below. At 32 characters a name of 25 puts 18 beside the numbers and 7 on the next line. If a
// number does not fit, the whole name comes first and the numbers get a line of their own.
void Renderer::printTabularItem(const QString &name, const QString &quantity, const QString &amount, int size)
{
    const QStringList pieces = cut(name, m_nameWidth);
    // The test is >= because a number as wide as its column would leave no gap before it. With an
    // amount column of 8, "1234.50" (7) stays in the row while "12345.67" (8) takes the long form.
    // rightJustified pads but does not shorten, so a wide number is not cut.
    if (quantity.size() >= m_qtyWidth || amount.size() >= m_amountWidth) {
        for (const QString &piece : pieces)
            line(piece, size);
        // An amount that fills its column would run into the quantity ("3" and "1234567.50" read as
        // "31234567.50"): one blank always stands between them.
        const QString amountColumn =
            amount.size() >= m_amountWidth ? QLatin1Char(' ') + amount : amount.rightJustified(m_amountWidth);
        line(QString(m_nameWidth, QLatin1Char(' ')) + quantity.rightJustified(m_qtyWidth) + amountColumn, size);
        return;
    }
    line(pieces.first().leftJustified(m_nameWidth) + quantity.rightJustified(m_qtyWidth)
             + amount.rightJustified(m_amountWidth),
         size);
    for (qsizetype i = 1; i < pieces.size(); ++i)
        line(pieces[i], size);
}

// The two-column form for totals: the label gets everything but the amount column, which is 36 of
// 48 characters or 24 of 32. A long label continues below the row that holds the value.
void Renderer::printTabularRight(const QString &label, const QString &value, int size)
{
    const int labelWidth = std::max(1, m_width - m_amountWidth);
    const QStringList pieces = cut(label, labelWidth);
    if (value.size() >= m_amountWidth) {
        for (const QString &piece : pieces)
            line(piece, size);
        // A value too wide for its column is pushed to the right edge of its own line: 10
        // characters on 32 get 22 blanks in front. At least one blank is kept even if the value is
        // wider than the paper.
        line(QString(std::max<qsizetype>(1, m_width - value.size()), QLatin1Char(' ')) + value, size);
        return;
    }
    line(pieces.first().leftJustified(labelWidth) + value.rightJustified(m_amountWidth), size);
    for (qsizetype i = 1; i < pieces.size(); ++i)
        line(pieces[i], size);
}

void Renderer::printWrappedLine(const QString &text, int size, int align)
{
    // Lines break at the exact width and not at word ends, so 35 characters on 32 print as 32 and
    // 3. Unlike cut, an empty text prints no line at all.
    const int width = std::max(1, m_width);
    for (qsizetype at = 0; at < text.size(); at += width)
        line(text.mid(at, width), size, align);
}

void Renderer::finish()
{
    // Every print-out ends here, so a job of several is fed, and cut if enabled, after each one.
    // With autoCutFeedLines at 2, five line feeds come before the cut bytes; with the cut disabled
    // there are three.
    for (int i = 0; i < 3; ++i)
        m_out.newLine();
    if (m_layout.autoCutEnabled) {
        for (int i = 0; i < m_layout.autoCutFeedLines; ++i)
            m_out.newLine();
        m_out.writeBytes(InvoicePrintService::getAutoCutBytes(m_layout.autoCutFeedLines));
    }
}

void Renderer::printInvoice(const Json &payload)
{
    const Json &store = objectMember(payload, "store_info");
    const Json &user = objectMember(payload, "user_info");
    const Json &products = objectList(payload, "products");
    // One step above the base size. m_size is at most 3, so this is at most 4.
    const int titleSize = m_size + 1;

    m_out.initialise();
    // The layout decides the order on paper; the chain below only selects what a section prints,
    // so the order of its branches does not matter.
    for (const ReceiptSection &section : m_layout.enabledSections()) {
        const QString &id = section.id;
        if (id == QLatin1String("store_name")) {
            line(textMember(store, "name"), titleSize, EscPosWriter::Center);
            // These lines need both the option and a value in the payload, so a missing phone or
            // tax number leaves no bare label.
            if (on(section, "showAddress") && presentMember(store, "address"))
                printWrappedLine(textMember(store, "address"), m_size, EscPosWriter::Center);
            if (on(section, "showPhone") && presentMember(store, "phone"))
                line(QStringLiteral("Ph: ") + valueText(store, "phone"), m_size, EscPosWriter::Center);
            if (on(section, "showGST") && presentMember(store, "gst_number"))
                line(QStringLiteral("GSTIN: ") + valueText(store, "gst_number"), m_size, EscPosWriter::Center);
            printBreakLine();
        } else if (id == QLatin1String("bill_info")) {
            // Unlike the phone line above, the bill and token lines depend on the option alone and
            // print their label even when the store has no such number.
            if (on(section, "showBillNo"))
                printWrappedLine(QStringLiteral("Bill No: ") + valueText(store, "bill_number"), m_size);
            if (on(section, "showTokenNo"))
                printWrappedLine(QStringLiteral("Token No: ") + valueText(store, "token_number"), m_size);
            if (on(section, "showDate"))
                line(QStringLiteral("Date: ") + m_date, m_size);
            printBreakLine();
        } else if (id == QLatin1String("customer_info")) {
            if (on(section, "showName"))
                printWrappedLine(QStringLiteral("Customer: ") + valueText(user, "name", QStringLiteral("Guest")), m_size);
            if (on(section, "showPhone") && presentMember(user, "phone"))
                line(QStringLiteral("Phone: ") + valueText(user, "phone"), m_size);
            printBreakLine();
        } else if (id == QLatin1String("products_table")) {
            if (on(section, "showHeader")) {
                // The heading goes through the same method as the product rows, which keeps its
                // columns in line with theirs.
                bold(true);
                printTabularItem(QStringLiteral("Item"), QStringLiteral("Qty"), QStringLiteral("Amt"), m_size);
                bold(false);
                emptyLine();
            }
            bool first = true;
            for (const Json &product : products) {
                // Blank lines go between products only: three products get two, with none before
                // the first or after the last.
                if (!first)
                    emptyLine();
                first = false;
                const Json &pricing = objectMember(product, "pricing_details");
                printTabularItem(textMember(product, "product_name"), valueText(product, "quantity", QStringLiteral("0")),
                                 valueText(pricing, "selling_amount_including_tax", QStringLiteral("0")), m_size);
            }
            printBreakLine();
        } else if (id == QLatin1String("cart_totals") || id == QLatin1String("platform_fees")) {
            // The section and payload names differ for the totals: the section is "cart_totals"
            // but its rows are read from "cart_total". The fees use one name for both.
            const bool fees = id == QLatin1String("platform_fees");
            for (const Json &row : objectList(payload, fees ? "platform_fees" : "cart_total"))
                printTabularRight(textMember(row, "title"), valueText(row, "value", QStringLiteral("0")), m_size);
            // The totals run straight into the fees; the divider comes after them.
            if (fees)
                printBreakLine();
        } else if (id == QLatin1String("grand_total")) {
            // The total is taken from the payload and not added up from the rows above.
            bold(true);
            printTabularRight(QStringLiteral("GRAND TOTAL"), valueText(payload, "grand_total", QStringLiteral("0")),
                              titleSize);
            bold(false);
            printBreakLine();
        } else if (id == QLatin1String("qr_code")) {
            const QString url = textMember(payload, "qr_code_url");
            // Without a link the whole block is skipped, including the line feeds around the code.
            if (!url.isEmpty()) {
                m_out.newLine();
                m_out.printQrCode(url, 250, 250, EscPosWriter::Center);
                m_out.newLine();
            }
        } else if (id == QLatin1String("footer_message")) {
            // The section's own text wins over the layout's footer. Setting it to an empty text
            // therefore suppresses the footer instead of bringing back the default.
            const QString text = textOption(section, "text").value_or(m_layout.footerText);
            if (!text.isEmpty())
                line(text, m_size, EscPosWriter::Center);
        }
        // "store_logo" and unknown sections print nothing.
    }
    finish();
}

// Works like printInvoice but with its own set of section ids, and prints no prices. An id known
// only to the invoice is ignored here.
void Renderer::printTicket(const Json &payload)
{
    const Json &store = objectMember(payload, "store_info");
    const Json &user = objectMember(payload, "user_info");
    const Json &products = objectList(payload, "products");

    m_out.initialise();
    for (const ReceiptSection &section : m_layout.enabledSections()) {
        const QString &id = section.id;
        if (id == QLatin1String("kot_header")) {
            // The default title is used only when the option is missing or null.
            line(textOption(section, "title").value_or(QStringLiteral("KITCHEN TICKET")), m_size + 1,
                 EscPosWriter::Center);
            printBreakLine();
        } else if (id == QLatin1String("store_name")) {
            line(QStringLiteral("Store: ") + textMember(store, "name"), m_size);
        } else if (id == QLatin1String("order_info")) {
            if (on(section, "showOrderId"))
                line(QStringLiteral("Order ID: ") + valueText(store, "order_number"), m_size);
            if (on(section, "showTokenNo")) {
                // The store's token number comes first; the one at the top level of the payload is
                // used only when the store has none.
                const QString token = presentMember(store, "token_number") ? valueText(store, "token_number")
                                                                     : valueText(payload, "token_number");
                line(QStringLiteral("Token No: ") + token, m_size);
            }
            if (on(section, "showCustomerName") && presentMember(user, "name")) {
                const QString name = valueText(user, "name");
                // This exact name stands for a customer without one, so no customer line is
                // printed. The comparison is case-sensitive.
                if (name != QLatin1String("unnamed user"))
                    line(QStringLiteral("Customer: ") + name, m_size);
            }
            if (on(section, "showDate"))
                line(QStringLiteral("Date: ") + m_date, m_size);
            printBreakLine();
        } else if (id == QLatin1String("items_list")) {
            line(QStringLiteral("ITEMS:"), m_size);
            const bool showQuantity = on(section, "showQuantity");
            bool first = true;
            for (const Json &product : products) {
                if (!first)
                    emptyLine();
                first = false;
                // A missing quantity or name prints as the bill prints it: 0 and an empty name.
                const QString quantity = showQuantity ? valueText(product, "quantity", QStringLiteral("0")) + QStringLiteral("x ")
                                                      : QString();
                // Quantity and name are joined before wrapping, as in "2x Tea", so the prefix
                // counts towards the line width.
                printWrappedLine(quantity + textMember(product, "product_name"), m_size);
            }
            printBreakLine();
        } else if (id == QLatin1String("kot_footer")) {
            // There is no fallback to the layout's footerText here, unlike on the invoice: without
            // its own text the ticket has no footer.
            const QString text = textOption(section, "text").value_or(QString());
            if (!text.isEmpty())
                line(text, m_size, EscPosWriter::Center);
        }
        // "special_instructions" and unknown sections print nothing.
    }
    finish();
}

enum class PrintOut { Invoice, Ticket };

// Runs the renderers; whatever goes wrong becomes the error text.
template<typename F>
std::optional<QByteArray> guarded(F render, QString *error)
{
    // The writer lives inside the try block, so whatever was written before an exception is
    // discarded with it. The error pointer may be null, in which case only the empty result
    // reports the failure.
    try {
        EscPosWriter out;
        render(out);
        return out.bytes();
    } catch (const PrintDataError &e) {
        if (error)
            *error = e.message;
    } catch (const std::exception &) {
        // std::current_exception is valid only while the exception is being handled, so the text
        // must be made inside this handler.
        if (error)
            *error = ownerText(std::current_exception());
    } catch (...) {
        if (error)
            *error = QStringLiteral("unknown failure");
    }
    return std::nullopt;
}

// The single place that says what a print type consists of, in printing order: the quick type
// gives two tickets and then the invoice. An empty list means the type is unknown, which
// isKnownPrintType and render both rely on.
QList<PrintOut> printOuts(const QString &printType)
{
    if (printType == QLatin1String(ThermalReceiptEngine::kQuick))
        return {PrintOut::Ticket, PrintOut::Ticket, PrintOut::Invoice};
    if (printType == QLatin1String(ThermalReceiptEngine::kTicket))
        return {PrintOut::Ticket};
    if (printType == QLatin1String(ThermalReceiptEngine::kInvoice))
        return {PrintOut::Invoice};
    return {};
}

QString sectionIds(const ReceiptLayoutConfig &layout)
{
    QStringList ids;
    for (const ReceiptSection &s : layout.enabledSections())
        ids.append(s.id);
    return QLatin1Char('[') + ids.join(QStringLiteral(", ")) + QLatin1Char(']');
}

void logLayout(const char *kind, const ReceiptLayoutConfig &layout)
{
    qCInfo(lcConsole).noquote() << QStringLiteral("[BluetoothPrint] %1 config loaded: width=%2, fontSize=%3, sections=%4")
                                       .arg(QLatin1String(kind))
                                       .arg(layout.paperWidthChars)
                                       .arg(layout.globalFontSize)
                                       .arg(sectionIds(layout));
}
} // namespace

bool ThermalReceiptEngine::isKnownPrintType(const QString &printType)
{
    return !printOuts(printType).isEmpty();
}

std::optional<QByteArray> ThermalReceiptEngine::render(const QString &printType, const Json &payload,
                                                       const ReceiptLayoutConfig &receiptLayout,
                                                       const ReceiptLayoutConfig &kotLayout, const QDateTime &now,
                                                       QString *error)
{
    // The type is checked before any rendering, so an unknown one is reported by name.
    const QList<PrintOut> outs = printOuts(printType);
    if (outs.isEmpty()) {
        if (error)
            *error = QStringLiteral("Unknown print type: ") + printType;
        return std::nullopt;
    }
    // Capturing by reference is fine because guarded runs the function before it returns. Each
    // print-out gets a fresh Renderer but appends to the same writer, so if the invoice fails, the
    // tickets before it are dropped too.
    return guarded(
        [&](EscPosWriter &out) {
            for (PrintOut kind : outs) {
                if (kind == PrintOut::Ticket)
                    Renderer(out, kotLayout, now).printTicket(payload);
                else
                    Renderer(out, receiptLayout, now).printInvoice(payload);
            }
        },
        error);
}

std::optional<QByteArray> ThermalReceiptEngine::renderInvoice(const Json &payload, const ReceiptLayoutConfig &layout,
                                                              const QDateTime &now, QString *error)
{
    return guarded([&](EscPosWriter &out) { Renderer(out, layout, now).printInvoice(payload); }, error);
}

std::optional<QByteArray> ThermalReceiptEngine::renderTicket(const Json &payload, const ReceiptLayoutConfig &layout,
                                                             const QDateTime &now, QString *error)
{
    return guarded([&](EscPosWriter &out) { Renderer(out, layout, now).printTicket(payload); }, error);
}

// The type and payload are taken by value because the coroutine can outlive the caller's
// arguments. The channel is a reference and must stay alive until the task completes. Failures are
// logged and returned as false, not thrown.
QCoro::Task<bool> ThermalReceiptEngine::print(PrinterChannel &channel, QString printType, Json payload)
{
    try {
        if (!isKnownPrintType(printType)) {
            qCWarning(lcConsole).noquote() << QStringLiteral("Error Bluetooth printing: Unknown print type: ") + printType;
            co_return false;
        }
        const QList<PrintOut> outs = printOuts(printType);
        const ReceiptLayoutConfig receipt = ReceiptLayoutConfig::load(QString::fromLatin1(ReceiptLayoutConfig::kReceiptType));
        const ReceiptLayoutConfig kot = ReceiptLayoutConfig::load(QString::fromLatin1(ReceiptLayoutConfig::kKotType));
        // Logs one line per print-out, so a quick print logs the ticket layout twice.
        for (PrintOut kind : outs) {
            if (kind == PrintOut::Ticket)
                logLayout("KOT", kot);
            else
                logLayout("Receipt", receipt);
        }
        QString error;
        // The clock is read once for the job, so its tickets and invoice carry the same time.
        // Nothing has been sent yet, so a rendering failure leaves the printer untouched.
        const std::optional<QByteArray> bytes =
            render(printType, payload, receipt, kot, QDateTime::currentDateTime(), &error);
        if (!bytes) {
            qCWarning(lcConsole).noquote() << QStringLiteral("Error Bluetooth printing: ") + error;
            co_return false;
        }
        if (!co_await channel.write(*bytes)) {
            qCWarning(lcConsole).noquote() << QStringLiteral("Error Bluetooth printing: ") + channel.errorString();
            co_return false;
        }
        // True means that the channel's write succeeded; it does not confirm that paper came out.
        co_return true;
    } catch (const std::exception &e) {
        qCWarning(lcConsole).noquote() << QStringLiteral("Error Bluetooth printing: ") + QString::fromLocal8Bit(e.what());
    } catch (...) {
        qCWarning(lcConsole).noquote() << QStringLiteral("Error Bluetooth printing: unknown failure");
    }
    // Reached only after one of the handlers above has logged an exception.
    co_return false;
}

QString ThermalReceiptEngine::dateText(const QDateTime &when)
{
    // MM is the month and mm the minutes. HH is the 24-hour clock, so 2:07 in the afternoon prints
    // as 14:07. An invalid time gives an empty text.
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}
