/*
 * Lays out a bill or kitchen ticket from a print payload as pages of vertical blocks and paints
 * them on a paged device or into PDF bytes. build picks the paper sizes, reads the payload into an
 * Order, turns it into blocks through Builder and spreads those over pages; paint then walks the
 * pages and stacks the blocks from top to bottom. A block carries its height and a drawing
 * function, both settled while building, so painting measures nothing again. Sizes are in points
 * unless a name ends in Mm. Payload errors surface in build as an empty result with a message.
 */
#include "printing/pdf_bill_document.h"
#include "core/failure_words.h"
#include "printing/print_payload.h"
#include "printing/thermal_receipt_engine.h"
#include <QBuffer>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <qrencode.h>


// ---- paper classes ----

PdfPaperFormat::PaperClass PdfPaperFormat::classify(double widthInMm)
{
    // Both limits belong to the outer classes: 50.8 is still Narrow and 210 is already A4. Widths
    // such as 58 and 80 are Medium.
    if (widthInMm <= 50.8)
        return PaperClass::Narrow;
    if (widthInMm >= 210)
        return PaperClass::A4;
    return PaperClass::Medium;
}

// The page width comes from the class, not from the width asked for: 58 and 80 both give a page of
// 70 mm. Each case overrides only what differs from the member defaults, so a changed default
// reaches every class that does not set that member.
PdfPaperFormat PdfPaperFormat::forWidth(double widthInMm)
{
    PdfPaperFormat s;
    s.paperClass = classify(widthInMm);
    switch (s.paperClass) {
    case PaperClass::Narrow:
        s.pageWidthMm = 46;
        // These margins are in millimetres and go into the page layout, while contentMargin is in
        // points and is what the blocks are laid out and painted with.
        s.formatMarginsMm = QMarginsF(3, 3, 2, 3);
        s.contentMargin = 4;
        s.storeName = 10, s.line = 7, s.grandTotal = 9, s.thanks = 8;
        s.logoBox = 30, s.qrBox = 50, s.qrSpace = 3;
        s.nameShare = 5, s.amountShare = 2, s.quantityWidth = 18;
        s.ticketTitle = 9, s.ticketHeading = 8, s.ticketItem = 8, s.ticketItemsSpace = 3;
        s.rowPad = 1;
        break;
    case PaperClass::Medium:
        s.pageWidthMm = 70;
        s.formatMarginsMm = QMarginsF(2, 2, 1, 2);
        s.contentMargin = 6;
        break;   // the member defaults are the medium sizes
    case PaperClass::A4:
        s.pageWidthMm = 210;
        s.formatMarginsMm = QMarginsF(20, 20, 20, 20);
        s.contentMargin = 20;
        s.storeName = 18, s.line = 9, s.grandTotal = 14, s.thanks = 15;
        s.logoBox = 60, s.qrBox = 100, s.qrSpace = 5;
        s.ticketTitle = 16, s.ticketHeading = 11, s.ticketItem = 13, s.ticketItemsSpace = 5;
        break;
    }
    return s;
}

namespace {
using Block = PdfBillDocument::Block;
using BlockPtr = std::shared_ptr<const Block>;
using PrintPayload::PrintDataError;

// Heights and gaps in points, the same for every paper class.
constexpr double kDividerHeight = 9;
constexpr double kLogoGap = 3;
constexpr double kEndSpace = 5;
constexpr double kHeadGap = 2;
constexpr double kCellGap = 4;
const QString kFontFamily = QStringLiteral("Helvetica");

// Text is measured once, at 72 dots per inch, so that one unit is one point on every device.
const QPaintDevice *measuringDevice()
{
    static const QImage device = []() {
        QImage image(1, 1, QImage::Format_ARGB32);
        // 2835 dots per metre times 0.0254 is about 72 dots per inch. One pixel is enough, as the
        // image only supplies the resolution and is never drawn on.
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return &device;
}

QFont fontOf(double size, bool bold)
{
    QFont font(kFontFamily);
    font.setStyleHint(QFont::Helvetica);
    font.setPointSizeF(size);
    font.setBold(bold);
    return font;
}

// The painter draws in points (scaled to the device); its fonts are sized back by the same factor.
void useFont(QPainter &painter, double size, bool bold)
{
    // At 600 dots per inch a 9 point font is set as 1.08 points, which is 9 pixels; the painter's
    // scale of 600 / 72 then makes it 75 pixels, which is 9 points on paper. At 72 the size stays
    // as it is.
    const double dpi = painter.device()->logicalDpiY();
    painter.setFont(fontOf(size * 72.0 / dpi, bold));
}

// Lines share one height, so line i starts at i times lineHeight and the block's height is known
// without drawing.
struct Wrapped
{
    QStringList lines;
    double lineHeight = 0;
    double height() const { return lines.size() * lineHeight; }
};

// The text broken into lines of at most `width` points: at word boundaries, inside a word too long
// for a line. An empty text is one empty line.
Wrapped wrap(const QString &text, double size, bool bold, double width)
{
    const QFont font = fontOf(size, bold);
    Wrapped out;
    out.lineHeight = QFontMetricsF(font, measuringDevice()).lineSpacing();
    if (text.isEmpty()) {
        // One empty line instead of none keeps the height of a normal row, and labelValue relies
        // on it to get a line height.
        out.lines.append(QString());
        return out;
    }
    QTextLayout layout(text, font, measuringDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before textStart and textLength are read, because it decides how
        // much text the line takes. The minimum of 1 keeps a column of zero or negative width from
        // reaching the layout.
        line.setLineWidth(std::max(1.0, width));
        // Without trimming, the space at a break would count as text and shift centred and
        // right-aligned lines.
        out.lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return out;
}

double textWidth(const QString &text, double size, bool bold)
{
    return QFontMetricsF(fontOf(size, bold), measuringDevice()).horizontalAdvance(text);
}

// The text is already wrapped, so each line is drawn as a single line without clipping. Only the
// box's top, left and width matter; its height does not limit what is drawn.
void drawLines(QPainter &painter, const Wrapped &text, double size, bool bold, const QRectF &box, Qt::Alignment align)
{
    useFont(painter, size, bold);
    for (int i = 0; i < text.lines.size(); ++i) {
        const QRectF line(box.left(), box.top() + i * text.lineHeight, box.width(), text.lineHeight);
        painter.drawText(line, int(align | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip), text.lines[i]);
    }
}

// Builds the blocks of one print-out over the content width.
class Builder
{
public:
    // The paper is kept by reference and must outlive the builder. The blocks outlive both, so the
    // drawing functions below capture copies of the numbers they need and never the builder
    // itself.
    Builder(const PdfPaperFormat &paper, double contentWidth) : m_paper(paper), m_width(contentWidth) {}

    // Hands over the blocks and leaves the builder empty.
    QList<BlockPtr> take() { return std::exchange(m_blocks, {}); }

    void text(const QString &value, double size, Qt::Alignment align = Qt::AlignLeft, double padTop = 0,
              double padBottom = 0, bool bold = true)
    {
        const Wrapped lines = wrap(value, size, bold, m_width);
        const double width = m_width;
        // The block's height counts the padding, while the lines start below padTop, so stacked
        // blocks need no spacing of their own.
        add(padTop + lines.height() + padBottom, [=](QPainter &p, double top) {
            drawLines(p, lines, size, bold, QRectF(0, top + padTop, width, lines.height()), align);
        });
    }

    void space(double height)
    {
        // The drawing function is empty; paint tests for that before calling it.
        add(height, {});
    }

    void divider()
    {
        const double width = m_width;
        add(kDividerHeight, [width](QPainter &p, double top) {
            QPen pen(Qt::black);
            pen.setWidthF(0.5);
            pen.setCapStyle(Qt::FlatCap);
            pen.setDashPattern({6, 6});   // in pen widths: 3 pt on, 3 pt off
            p.setPen(pen);
            const double y = top + kDividerHeight / 2;
            p.drawLine(QPointF(0, y), QPointF(width, y));
            // Puts back the solid pen that the following blocks expect.
            p.setPen(Qt::black);
        });
    }

    // A label at the left taking the free width and a value at the right, one row. The value stays on
    // one line; the label wraps in what is left.
    void labelValue(const QString &label, const QString &value, double size, bool bold, double pad)
    {
        const double valueWidth = textWidth(value, size, bold);
        // With a content width of 180 and a value of 50, the label gets 180 - 50 - 4 = 126. The
        // lower bound of a third keeps a long value from squeezing the label to nothing.
        const double labelWidth = std::max(m_width / 3, m_width - valueWidth - kCellGap);
        const Wrapped labelLines = wrap(label, size, bold, labelWidth);
        // Wrapping an empty text yields the line height for this font; the value then replaces the
        // empty line unwrapped, which keeps an amount in one piece.
        Wrapped valueLines = wrap(QString(), size, bold, m_width);
        valueLines.lines = {value};
        const double height = std::max(labelLines.height(), valueLines.height());
        const double width = m_width;
        add(pad + height + pad, [=](QPainter &p, double top) {
            drawLines(p, labelLines, size, bold, QRectF(0, top + pad, labelWidth, height), Qt::AlignLeft);
            drawLines(p, valueLines, size, bold, QRectF(0, top + pad, width, height), Qt::AlignRight);
        });
    }

    // Name, quantity and amount in the bill's three columns, top-aligned.
    void productRow(const QString &name, const QString &quantity, const QString &amount, double padTop,
                    double padBottom)
    {
        const double size = m_paper.line;
        // The quantity column has a fixed width and the rest is split by the shares. With a width
        // of 116, a quantity of 18 and shares of 5 and 2, the rest is 98, so the name gets 70 and
        // the amount 28.
        const double rest = m_width - m_paper.quantityWidth;
        const double nameWidth = rest * m_paper.nameShare / (m_paper.nameShare + m_paper.amountShare);
        const double amountWidth = rest - nameWidth;
        const double quantityWidth = m_paper.quantityWidth;
        // The name wraps 2 points short of its column so that it does not touch the quantity. The
        // drawing below must use the same width.
        const Wrapped n = wrap(name, size, true, nameWidth - 2);
        const Wrapped q = wrap(quantity, size, true, quantityWidth);
        const Wrapped a = wrap(amount, size, true, amountWidth);
        // The tallest cell sets the height of the row, so a name that wraps pushes the next row
        // down.
        const double height = std::max({n.height(), q.height(), a.height()});
        add(padTop + height + padBottom, [=](QPainter &p, double top) {
            const double y = top + padTop;
            drawLines(p, n, size, true, QRectF(0, y, nameWidth - 2, height), Qt::AlignLeft);
            drawLines(p, q, size, true, QRectF(nameWidth, y, quantityWidth, height), Qt::AlignHCenter);
            drawLines(p, a, size, true, QRectF(nameWidth + quantityWidth, y, amountWidth, height), Qt::AlignRight);
        });
    }

    // The block takes the full box height whatever the image's shape. An image of 200 by 100 in a
    // box of 30 is drawn 30 by 15 with 7.5 points free above it; a smaller image is enlarged to
    // fit.
    void logo(const QImage &image)
    {
        const double box = m_paper.logoBox;
        const double width = m_width;
        add(box + kLogoGap, [=](QPainter &p, double top) {
            const QSizeF fitted = QSizeF(image.size()).scaled(box, box, Qt::KeepAspectRatio);
            const QRectF target((width - fitted.width()) / 2, top + (box - fitted.height()) / 2, fitted.width(),
                                fitted.height());
            p.drawImage(target, image);
        });
    }

    void qrCode(const QString &url)
    {
        const QByteArray data = url.toUtf8();
        // Version 0 lets the library choose the smallest code that holds the data, and the lowest
        // correction level keeps the modules few and large. A null result, as for data too long
        // for any code, becomes an error that build reports.
        QRcode *code = QRcode_encodeString(data.constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1);
        if (!code)
            throw PrintDataError{QStringLiteral("the QR code of \"%1\" could not be made").arg(url)};
        const int modules = code->width;
        QList<bool> dark(modules * modules);
        for (int i = 0; i < modules * modules; ++i)
            dark[i] = code->data[i] & 1;
        // The modules are copied first, because the drawing function runs later and may run more
        // than once, so it cannot depend on the library's memory.
        QRcode_free(code);

        const double box = m_paper.qrBox;
        const double space = m_paper.qrSpace;
        const double width = m_width;
        add(space + box + space, [=](QPainter &p, double top) {
            // Two modules of quiet zone inside the box keep the code readable next to the text.
            const double module = box / (modules + 4);
            const double left = (width - box) / 2 + 2 * module;
            const double y0 = top + space + 2 * module;
            p.save();
            // With an outline each square would grow beyond its module and eat into the light
            // ones.
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            for (int row = 0; row < modules; ++row) {
                for (int col = 0; col < modules; ++col) {
                    if (dark[row * modules + col])
                        p.drawRect(QRectF(left + col * module, y0 + row * module, module, module));
                }
            }
            p.restore();
        });
    }

private:
    void add(double height, std::function<void(QPainter &, double)> draw)
    {
        // Blocks are shared and constant, so the same ticket can stand on two pages without being
        // built or copied twice.
        m_blocks.append(std::make_shared<const Block>(Block{height, std::move(draw)}));
    }

    const PdfPaperFormat &m_paper;
    double m_width;
    QList<BlockPtr> m_blocks;
};

// The payload reduced to the texts that get printed. An optional member that is absent drops its
// line or gets a substitute, while a plain member is printed as it is, with the QR code's address
// skipped when empty.
struct Order
{
    QString storeName;
    std::optional<QString> address, phone, gst;
    QString billNumber, tokenNumber, orderNumber;
    std::optional<QString> customerName, customerPhone;
    struct Product
    {
        QString name, quantity, amount;
    };
    QList<Product> products;
    struct Row
    {
        QString title, value;
    };
    QList<Row> cartTotal, platformFees;
    QString grandTotal;
    QString qrCodeUrl;

    static std::optional<QString> optionalValue(const Json &parent, const char *key)
    {
        if (const Json *v = presentMember(parent, key))
            return jsonText(*v);
        return std::nullopt;
    }

    // Reads the whole payload whatever is being printed, so an address that is not a text stops a
    // kitchen ticket too, although the ticket does not show it.
    static Order read(const Json &payload)
    {
        Order o;
        const Json &store = PrintPayload::objectMember(payload, "store_info");
        o.storeName = PrintPayload::textMember(store, "name");
        if (const Json *address = presentMember(store, "address")) {
            if (!address->is_string())
                PrintPayload::wrongShape("address", "a text");
            o.address = fromStd(address->get<std::string>());
        }
        o.phone = optionalValue(store, "phone");
        o.gst = optionalValue(store, "gst_number");
        // The three numbers are taken from store_info, not from the top level of the payload.
        o.billNumber = PrintPayload::valueText(store, "bill_number");
        o.tokenNumber = PrintPayload::valueText(store, "token_number");
        o.orderNumber = PrintPayload::valueText(store, "order_number");
        const Json &user = PrintPayload::objectMember(payload, "user_info");
        o.customerName = optionalValue(user, "name");
        o.customerPhone = optionalValue(user, "phone");
        for (const Json &product : PrintPayload::objectList(payload, "products")) {
            const Json &pricing = PrintPayload::objectMember(product, "pricing_details");
            o.products.append({PrintPayload::textMember(product, "product_name"), PrintPayload::valueText(product, "quantity", QStringLiteral("0")),
                               PrintPayload::valueText(pricing, "selling_amount_including_tax", QStringLiteral("0"))});
        }
        for (const Json &row : PrintPayload::objectList(payload, "cart_total"))
            o.cartTotal.append({PrintPayload::textMember(row, "title"), PrintPayload::valueText(row, "value", QStringLiteral("0"))});
        for (const Json &row : PrintPayload::objectList(payload, "platform_fees"))
            o.platformFees.append({PrintPayload::textMember(row, "title"), PrintPayload::valueText(row, "value", QStringLiteral("0"))});
        // Printed as received; no total is added up or checked against the rows.
        o.grandTotal = PrintPayload::valueText(payload, "grand_total", QStringLiteral("0"));
        o.qrCodeUrl = PrintPayload::textMember(payload, "qr_code_url");
        return o;
    }
};

// The kitchen's copy: quantities and names without prices, logo or QR code. The order of the calls
// is the order on paper.
QList<BlockPtr> buildTicket(const PdfPaperFormat &s, double width, const Order &o, const QString &date)
{
    Builder b(s, width);
    b.text(QStringLiteral("KITCHEN TICKET"), s.ticketTitle, Qt::AlignHCenter);
    b.divider();
    b.text(QStringLiteral("Store: ") + o.storeName, s.ticketHeading);
    b.text(QStringLiteral("Order ID: ") + o.orderNumber, s.ticketHeading);
    // The line is left out when there is no name and when the name is exactly this placeholder
    // text.
    if (o.customerName && *o.customerName != QLatin1String("unnamed user"))
        b.text(QStringLiteral("Customer: ") + *o.customerName, s.ticketHeading);
    b.text(QStringLiteral("Date: ") + date, s.ticketHeading);
    b.divider();
    b.text(QStringLiteral("ITEMS:"), s.ticketHeading, Qt::AlignLeft, 0, s.ticketItemsSpace);
    // Each product is a block of its own, such as "2x Naan", so an A4 page can break between
    // products but not inside one.
    for (const Order::Product &p : o.products)
        b.text(p.quantity + QStringLiteral("x ") + p.name, s.ticketItem, Qt::AlignLeft, s.rowPad, s.rowPad);
    b.divider();
    b.space(kEndSpace);
    return b.take();
}

// The customer's copy. The address, phone and tax number lines appear only when the payload has
// them, and a null logo leaves no empty box behind.
QList<BlockPtr> buildInvoice(const PdfPaperFormat &s, double width, const Order &o, const QString &date,
                             const QImage &logo)
{
    Builder b(s, width);
    if (!logo.isNull())
        b.logo(logo);
    b.text(o.storeName, s.storeName, Qt::AlignHCenter);
    if (o.address)
        b.text(*o.address, s.line, Qt::AlignHCenter);
    if (o.phone)
        b.text(QStringLiteral("Ph: ") + *o.phone, s.line, Qt::AlignHCenter);
    if (o.gst)
        b.text(QStringLiteral("GSTIN: ") + *o.gst, s.line, Qt::AlignHCenter);
    b.divider();
    b.text(QStringLiteral("Bill No: ") + o.billNumber, s.line);
    b.text(QStringLiteral("Token No: ") + o.tokenNumber, s.line);
    b.text(QStringLiteral("Date: ") + date, s.line);
    b.divider();
    // Here a missing name is printed as "Guest", while the ticket leaves the line out.
    b.text(QStringLiteral("Customer: ") + o.customerName.value_or(QStringLiteral("Guest")), s.line);
    if (o.customerPhone)
        b.text(QStringLiteral("Phone: ") + *o.customerPhone, s.line);
    b.divider();
    b.productRow(QStringLiteral("Item"), QStringLiteral("Qty"), QStringLiteral("Amt"), 0, kHeadGap);
    for (const Order::Product &p : o.products)
        b.productRow(p.name, p.quantity, p.amount, s.rowPad, s.rowPad);
    b.divider();
    // The cart's rows are in regular weight and the platform fees in bold; both keep the payload's
    // order.
    for (const Order::Row &row : o.cartTotal)
        b.labelValue(row.title, row.value, s.line, false, s.rowPad);
    for (const Order::Row &row : o.platformFees)
        b.labelValue(row.title, row.value, s.line, true, s.rowPad);
    b.divider();
    b.labelValue(QStringLiteral("GRAND TOTAL"), o.grandTotal, s.grandTotal, true, 0);
    b.divider();
    if (!o.qrCodeUrl.isEmpty())
        b.qrCode(o.qrCodeUrl);
    b.text(QStringLiteral("Thank you for your visit!"), s.thanks, Qt::AlignHCenter);
    b.space(kEndSpace);
    return b.take();
}

double totalHeight(const QList<BlockPtr> &blocks)
{
    double h = 0;
    for (const BlockPtr &block : blocks)
        h += block->height;
    return h;
}
} // namespace

// Gives a finished document or nothing. On failure the message goes to error, which may be null
// when the caller does not want it. The print type is checked first, so an unknown one is reported
// before the payload is looked at.
std::optional<PdfBillDocument> PdfBillDocument::build(const QString &printType, const Json &payload,
                                                      double widthInMm, const QImage &logo, const QDateTime &now,
                                                      QString *error)
{
    if (!ThermalReceiptEngine::isKnownPrintType(printType)) {
        if (error)
            *error = QStringLiteral("Unknown print type: ") + printType;
        return std::nullopt;
    }
    PdfBillDocument doc;
    doc.m_paper = PdfPaperFormat::forWidth(widthInMm);
    const PdfPaperFormat &s = doc.m_paper;
    const double pageWidth = s.isRoll() ? s.pageWidthMm * PdfPaperFormat::kPointsPerMm : PdfPaperFormat::kA4WidthPt;
    // The content margin is taken off both sides here, and paint moves the origin by the same
    // margin; the two must stay equal for the content to sit centred.
    const double contentWidth = pageWidth - 2 * s.contentMargin;
    const QString date = ThermalReceiptEngine::dateText(now);

    QList<QList<BlockPtr>> printOuts;
    try {
        const Order order = Order::read(payload);
        // A quick print gives three print-outs: the ticket twice, then the invoice. The other two
        // types give one each.
        const bool quick = printType == QLatin1String(ThermalReceiptEngine::kQuick);
        if (quick || printType == QLatin1String(ThermalReceiptEngine::kTicket)) {
            const QList<BlockPtr> ticket = buildTicket(s, contentWidth, order, date);
            printOuts.append(ticket);
            if (quick)
                printOuts.append(ticket);
        }
        if (quick || printType == QLatin1String(ThermalReceiptEngine::kInvoice))
            printOuts.append(buildInvoice(s, contentWidth, order, date, logo));
        if (s.isRoll()) {
            // Never shorter than the classic roll length, and tall enough for everything laid out.
            double height = (double(order.products.size()) * 10 + 120) * PdfPaperFormat::kPointsPerMm;
            for (const QList<BlockPtr> &blocks : printOuts)
                height = std::max(height, std::ceil(totalHeight(blocks) + 2 * s.contentMargin));
            doc.m_pageSize = QSizeF(pageWidth, height);
            // On a roll each print-out is one page, however long.
            for (const QList<BlockPtr> &blocks : printOuts)
                doc.m_pages.append(blocks);
        } else {
            doc.m_pageSize = QSizeF(PdfPaperFormat::kA4WidthPt, PdfPaperFormat::kA4HeightPt);
            const double room = PdfPaperFormat::kA4HeightPt - 2 * s.contentMargin;
            // Each print-out starts on a new page, and its blocks fill pages in order without
            // being split.
            for (const QList<BlockPtr> &blocks : printOuts) {
                QList<BlockPtr> page;
                double used = 0;
                for (const BlockPtr &block : blocks) {
                    // With room for 800 points and 795 used, a divider of 9 moves to the next
                    // page. The test for an empty page keeps a block taller than the room from
                    // leaving a blank page before it.
                    if (!page.isEmpty() && used + block->height > room) {
                        doc.m_pages.append(page);
                        page.clear();
                        used = 0;
                    }
                    page.append(block);
                    used += block->height;
                }
                // The last page is still open when the blocks run out, so it is added here.
                doc.m_pages.append(page);
            }
        }
    } catch (const PrintDataError &e) {
        if (error)
            *error = e.message;
        return std::nullopt;
    } catch (const std::exception &) {
        // Covers the other standard exceptions raised while reading or laying out, so that none of
        // them leaves build.
        if (error)
            *error = ownerText(std::current_exception());
        return std::nullopt;
    }
    return doc;
}

QPageLayout PdfBillDocument::pageLayout() const
{
    // Roll sizes go back from points to millimetres. The exact match stops Qt from replacing the
    // size with a standard one that is close to it.
    const QPageSize size = m_paper.isRoll()
                               ? QPageSize(m_pageSize / PdfPaperFormat::kPointsPerMm, QPageSize::Millimeter,
                                           QString(), QPageSize::ExactMatch)
                               : QPageSize(QPageSize::A4);
    return QPageLayout(size, QPageLayout::Portrait, m_paper.formatMarginsMm, QPageLayout::Millimeter);
}

// Works for any resolution, as the blocks draw in points and the scale turns points into device
// pixels. A false answer may come after some pages are already on the device.
bool PdfBillDocument::paint(QPagedPaintDevice *device) const
{
    QPainter painter;
    if (!painter.begin(device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    const double scale = device->logicalDpiX() / 72.0;
    for (int i = 0; i < m_pages.size(); ++i) {
        // begin has already opened the first page, so a new one is asked for only from the second
        // on.
        if (i > 0 && !device->newPage())
            return false;
        // The scale multiplies whatever transform is in force, so without the reset the second
        // page would be scaled twice. The translation comes after the scale and is therefore in
        // points.
        painter.resetTransform();
        painter.scale(scale, scale);
        painter.translate(m_paper.contentMargin, m_paper.contentMargin);
        painter.setPen(Qt::black);
        double top = 0;
        for (const BlockPtr &block : m_pages[i]) {
            if (block->draw)
                block->draw(painter, top);
            // The next block starts where the recorded height ends, whatever the drawing covered,
            // so a wrong height shows up as an overlap or a gap.
            top += block->height;
        }
    }
    return painter.end();
}

// An empty result means that painting failed; output written up to then is dropped.
QByteArray PdfBillDocument::toPdf() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the writer before the bytes are returned.
        QPdfWriter writer(&buffer);
        // At 72 dots per inch one device pixel is one point, so paint's scale becomes 1.
        writer.setResolution(72);
        writer.setCreator(QStringLiteral("dormek"));
        QPageLayout layout = pageLayout();
        // The writer would otherwise place the origin inside the page margins, and the content
        // margin that paint adds would come on top of them.
        layout.setMargins(QMarginsF());
        writer.setPageLayout(layout);
        if (!paint(&writer))
            return {};
    }
    return bytes;
}
