/*
 * Turns a receipt layout into a flat list of items for a preview to place and draw, filled with
 * fixed sample data. items walks the enabled sections in order, lets sectionItems expand each one
 * by its id, and puts break lines between them. The small builders at the top fill in one Item
 * each, and the option helpers decide how a missing or oddly typed option counts. The remaining
 * functions map layout settings to pixel sizes and badge texts; nothing here keeps state.
 */
#include "printing/layout_preview_model.h"
#include "printing/present_member.h"

namespace {
using Item = LayoutPreviewModel::Item;
using Kind = LayoutPreviewModel::Kind;
using Style = LayoutPreviewModel::Style;

const QString kSampleCustomer = QStringLiteral("Rahul Sharma");

// The base of row and tableRow, which call it and then change the kind. An Item starts out as
// Kind::Text, so the kind is not set here.
Item text(const QString &line, Style style = Style::Normal, Qt::Alignment alignment = Qt::AlignLeft)
{
    Item item;
    item.text = line;
    item.style = style;
    item.alignment = alignment;
    return item;
}

Item row(const QString &label, const QString &amount, Style style = Style::Normal)
{
    Item item = text(label, style);
    item.kind = Kind::Row;
    item.right = amount;
    return item;
}

Item tableRow(const QString &name, const QString &quantity, const QString &amount, Style style)
{
    Item item = text(name, style);
    item.kind = Kind::TableRow;
    item.middle = quantity;
    item.right = amount;
    return item;
}

// The height is a multiple of the base font size, not pixels, so gaps grow with the text: 0.4 is 4
// pixels at size 10 and 5.4 at 13.5.
Item gap(double baseSizes)
{
    Item item;
    item.kind = Kind::Gap;
    item.height = baseSizes;
    return item;
}

// Only when the option is exactly true.
bool onlyIfTrue(const ReceiptSection &s, const char *key)
{
    const Json *v = presentMember(s.options, key);
    // A missing option, the text "true" or the number 1 all count as off. The type is tested
    // before get, so no other type is ever converted.
    return v && v->is_boolean() && v->get<bool>();
}

// Unless the option is exactly false.
bool unlessFalse(const ReceiptSection &s, const char *key)
{
    const Json *v = presentMember(s.options, key);
    // The mirror case: a missing option, the text "false" or the number 0 all count as on.
    return !(v && v->is_boolean() && !v->get<bool>());
}

// The option as text when it is there (the empty text included); none when it is absent.
std::optional<QString> optionText(const ReceiptSection &s, const char *key)
{
    if (const Json *v = presentMember(s.options, key))
        return jsonText(*v);
    return std::nullopt;
}
} // namespace

QString LayoutPreviewModel::breakLineChar(const QString &style)
{
    if (style == QLatin1String("solid"))
        return QStringLiteral("─");
    if (style == QLatin1String("dotted"))
        return QStringLiteral("·");
    if (style == QLatin1String("double"))
        return QStringLiteral("═");
    // An unknown or empty style falls back to the hyphen.
    return QStringLiteral("-");
}

// The answer is in pixels. A character count without a case of its own gets the widest paper, 320.
int LayoutPreviewModel::containerWidth(int chars)
{
    switch (chars) {
    case 32:
        return 240;
    case 42:
        return 290;
    case 46:
        return 310;
    default:
        return 320;
    }
}

// Sizes other than 1 and 2 use 10, and titleFontSize falls back to 12 for the same values.
double LayoutPreviewModel::baseFontSize(int size)
{
    return size == 1 ? 11.5 : size == 2 ? 13.5 : 10;
}

double LayoutPreviewModel::titleFontSize(int size)
{
    return size == 1 ? 14 : size == 2 ? 16 : 12;
}

QString LayoutPreviewModel::typeBadge(const QString &type)
{
    // The match is exact and case-sensitive; any other type, the empty one included, is shown as a
    // receipt.
    return type == QLatin1String("kot") ? QStringLiteral("KOT") : QStringLiteral("Receipt");
}

QString LayoutPreviewModel::sizeBadge(int size)
{
    return size == 0 ? QStringLiteral("Std") : size == 1 ? QStringLiteral("Med") : QStringLiteral("Lg");
}

QString LayoutPreviewModel::widthBadge(int chars)
{
    return QString::number(chars) + QStringLiteral("ch");
}

QString LayoutPreviewModel::autoCutText(const ReceiptLayoutConfig &layout)
{
    if (!layout.autoCutEnabled)
        return QString();
    // With 3 feed lines this reads "✂ AUTO CUT (3 feed lines)".
    return QStringLiteral("✂ AUTO CUT (%1 feed lines)").arg(layout.autoCutFeedLines);
}

// The list may come back empty, for example when each line of a section is switched off. The id is
// matched exactly, and each option is read with the default that suits its section.
QList<Item> LayoutPreviewModel::sectionItems(const ReceiptSection &s, const ReceiptLayoutConfig &layout)
{
    QList<Item> out;
    const QString &id = s.id;
    if (id == QLatin1String("store_logo")) {
        Item logo;
        logo.kind = Kind::Logo;
        logo.side = 32;
        logo.alignment = Qt::AlignHCenter;
        out << logo;
    } else if (id == QLatin1String("store_name")) {
        out << text(QStringLiteral("MY STORE NAME"), Style::Title, Qt::AlignHCenter);
        // The extra lines under the store name appear only when asked for, while the lines of the
        // bill, customer and order sections appear unless switched off.
        if (onlyIfTrue(s, "showAddress"))
            out << text(QStringLiteral("123 Main Street, City"), Style::Normal, Qt::AlignHCenter);
        if (onlyIfTrue(s, "showPhone"))
            out << text(QStringLiteral("Ph: +91 98765 43210"), Style::Normal, Qt::AlignHCenter);
        if (onlyIfTrue(s, "showGST"))
            out << text(QStringLiteral("GSTIN: 29XXXXX1234X1Z5"), Style::Normal, Qt::AlignHCenter);
    } else if (id == QLatin1String("bill_info")) {
        if (unlessFalse(s, "showBillNo"))
            out << text(QStringLiteral("Bill No: INV-001"));
        if (unlessFalse(s, "showTokenNo"))
            out << text(QStringLiteral("Token No: T-042"));
        if (unlessFalse(s, "showDate"))
            out << text(QStringLiteral("Date: 2026-04-18 10:30"));
    } else if (id == QLatin1String("customer_info")) {
        if (unlessFalse(s, "showName"))
            out << text(QStringLiteral("Customer: ") + kSampleCustomer);
        if (unlessFalse(s, "showPhone"))
            out << text(QStringLiteral("Phone: +91 12345 67890"));
    } else if (id == QLatin1String("products_table")) {
        if (unlessFalse(s, "showHeader"))
            out << tableRow(QStringLiteral("Item"), QStringLiteral("Qty"), QStringLiteral("Amt"), Style::Bold) << gap(0.4);
        // Each row has a gap on both sides, so neighbouring rows are 0.2 base sizes apart, 2
        // pixels at size 10.
        for (const QString &name : {QStringLiteral("Butter Chicken"), QStringLiteral("Naan (2x)"), QStringLiteral("Dal Tadka")})
            out << gap(0.1) << tableRow(name, QStringLiteral("1"), QStringLiteral("₹350"), Style::Normal) << gap(0.1);
    } else if (id == QLatin1String("items_list")) {
        out << text(QStringLiteral("ITEMS:"), Style::Bold) << gap(0.3);
        const QString prefix = unlessFalse(s, "showQuantity") ? QStringLiteral("1x ") : QString();
        for (const QString &name : {QStringLiteral("Butter Chicken"), QStringLiteral("Naan"), QStringLiteral("Dal Tadka")})
            out << gap(0.1) << text(prefix + name) << gap(0.1);
    } else if (id == QLatin1String("cart_totals")) {
        // The sample sums agree across sections: 850 plus 5% tax of 42.50 plus the fee of 10.00
        // makes the grand total of 902.50. Change them together.
        out << row(QStringLiteral("Subtotal"), QStringLiteral("₹850")) << row(QStringLiteral("Tax (5%)"), QStringLiteral("₹42.50"));
    } else if (id == QLatin1String("platform_fees")) {
        out << row(QStringLiteral("Platform Fee"), QStringLiteral("₹10.00"));
    } else if (id == QLatin1String("grand_total")) {
        out << row(QStringLiteral("GRAND TOTAL"), QStringLiteral("₹902.50"), Style::Title);
    } else if (id == QLatin1String("qr_code")) {
        const std::optional<QString> size = optionText(s, "size");
        Item qr;
        qr.kind = Kind::QrCode;
        // An absent size equals neither text, so it gets the middle side of 60, as does an unknown
        // one.
        qr.side = size == QLatin1String("small") ? 40 : size == QLatin1String("large") ? 80 : 60;
        qr.alignment = Qt::AlignHCenter;
        out << qr;
    } else if (id == QLatin1String("footer_message")) {
        // The layout's footer text is used only when the option is absent. An option that is there
        // but empty wins and leaves a blank line.
        out << text(optionText(s, "text").value_or(layout.footerText), Style::Bold, Qt::AlignHCenter);
    } else if (id == QLatin1String("kot_header")) {
        out << text(optionText(s, "title").value_or(QStringLiteral("KITCHEN TICKET")), Style::Title, Qt::AlignHCenter);
    } else if (id == QLatin1String("order_info")) {
        if (unlessFalse(s, "showOrderId"))
            out << text(QStringLiteral("Order ID: ORD-12345"));
        if (unlessFalse(s, "showTokenNo"))
            out << text(QStringLiteral("Token No: T-042"));
        if (unlessFalse(s, "showCustomerName"))
            out << text(QStringLiteral("Customer: ") + kSampleCustomer);
        if (unlessFalse(s, "showDate"))
            out << text(QStringLiteral("Date: 2026-04-18 10:30"));
    } else if (id == QLatin1String("special_instructions")) {
        out << text(QStringLiteral("Notes: No onions, extra spicy"));
    } else if (id == QLatin1String("kot_footer")) {
        const QString footer = optionText(s, "text").value_or(QString());
        // Unlike the footer message, an absent or empty text gives no line at all here.
        if (!footer.isEmpty())
            out << text(footer, Style::Normal, Qt::AlignHCenter);
    } else {
        // A section with an unknown id still shows its place on the paper by its label in square
        // brackets.
        out << text(QStringLiteral("[") + s.label + QStringLiteral("]"), Style::Normal, Qt::AlignHCenter);
    }
    // Stamped once at the end, so no branch above has to set it.
    for (Item &item : out)
        item.sectionId = id;
    return out;
}

QList<Item> LayoutPreviewModel::items(const ReceiptLayoutConfig &layout)
{
    QList<Item> out;
    const QList<ReceiptSection> sections = layout.enabledSections();
    for (int i = 0; i < sections.size(); ++i) {
        out << sectionItems(sections[i], layout);
        // Only between sections: three sections get two lines, and a single one gets none.
        if (layout.showBreakLine && i + 1 < sections.size()) {
            Item line;
            line.kind = Kind::BreakLine;
            // The count is meant to overrun the widest paper; the widget centres the line and
            // clips it at the edges. A break line belongs to no section, so its sectionId stays
            // empty.
            line.text = breakLineChar(layout.breakLineStyle).repeated(100);
            line.alignment = Qt::AlignHCenter;
            out << line;
        }
    }
    return out;
}
