/*
 * Turns one purchase, held as JSON, into a read-only page of cards under a supplier banner. The
 * constructor stores the JSON first, then calls one builder per card, and each builder reads
 * m_purchase directly. Lookups go through voucherPart and voucherText, so a missing or null field
 * becomes a fallback text instead of an error. The totals and tax are shown as they arrive in the
 * JSON; nothing is added up here. The cards are then handed to the page in one order for a single
 * column and split in two lists for the wide layout.
 */
#include "purchases/purchase_details_screen.h"
#include "core/format.h"
#include "ui/kit/panel.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/kit/badge.h"
#include "ui/kit/banner.h"
#include "ui/kit/detail_page.h"
#include "ui/kit/info_row.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/tone.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// Returns a reference and copies nothing: either the child inside map or one shared null. Since
// null is not an object, calls can be nested without checks, and a missing "supplier" makes the
// lookup of its "name" null too. A missing key and an explicit null look the same to the caller.
// The reference lives only as long as map does, so never pass a temporary and keep the result.
const Json &voucherPart(const Json &map, const char *key)
{
    static const Json none;
    if (!map.is_object())
        return none;
    const auto it = map.find(key);
    return it == map.end() ? none : *it;
}

// Only null gives the absent text; an empty string in the JSON is a value and stays empty.
QString voucherText(const Json &value, const QString &absent)
{
    return value.is_null() ? absent : jsonText(value);
}

// The weight is always set, medium or bold, while a tone that is none leaves the label's colour
// untouched.
QLabel *detailValueLabel(const QString &text, const QString &objectName, QWidget *parent, Kit::Tone color = {},
                   bool bold = false)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::BodyLarge);
    font.setWeight(bold ? QFont::Bold : QFont::Medium);
    label->setFont(font);
    if (!color.isNone())
        Kit::words(label, color);
    return label;
}

QWidget *detailInfoRow(const QString &label, QLabel *value, QStringView icon, QWidget *parent)
{
    return new Kit::InfoRow(label, value, icon, parent);
}

// The stretch on the name takes the spare width and pushes the amount to the right edge. With
// total set, both labels grow to the bold title font but only the amount takes the accent colour.
QWidget *detailSummaryRow(const QString &label, const QString &value, const QString &objectName, QWidget *parent,
                    bool total = false)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    auto *name = new QLabel(label, row);
    auto *amount = new QLabel(value, row);
    amount->setObjectName(objectName);
    if (total) {
        QFont font = AppTheme::textStyle(AppTheme::TextStyle::TitleLarge);
        font.setWeight(QFont::Bold);
        name->setFont(font);
        amount->setFont(font);
        Kit::words(amount, Kit::Tone(Kit::Role::accent));
    }
    layout->addWidget(name, 1);
    layout->addWidget(amount);
    return row;
}

// Dashes 4 wide every 8 pixels, spread across the width, with 12 above and below.
class DetailDashedRule : public QWidget
{
public:
    // 25 is the 12 above, the 1 pixel dash and the 12 below; paintEvent draws at y 12, so change
    // the two together.
    explicit DetailDashedRule(QWidget *parent) : QWidget(parent) { setFixedHeight(25); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const int count = width() / 8;
        // Below 8 pixels of width the count is 0, and the division for step would have a zero
        // divisor.
        if (count <= 0)
            return;
        // Stretches the 8 pixel pitch so that whole steps fill the width: 100 wide gives 12
        // dashes, 8.33 apart, the last starting near 91.7.
        const double step = double(width()) / count;
        for (int i = 0; i < count; ++i)
            painter.fillRect(QRectF(i * step, 12, 4, 1), Edge::divider());
    }
};
} // namespace

PurchaseDetailsScreen::PurchaseDetailsScreen(Json purchase, QWidget *parent) : Screen(parent), m_purchase(std::move(purchase))
{
    setObjectName(QStringLiteral("PurchaseDetailsScreen"));
    // Anything other than an object becomes an empty one, so the page still builds, with its
    // fallback texts. This has to come before the card builders, which read m_purchase.
    if (!m_purchase.is_object())
        m_purchase = Json::object();
    const QString supplier = voucherText(voucherPart(voucherPart(m_purchase, "supplier"), "name"), QStringLiteral("Unknown Supplier"));
    setTitle(supplier);

    QFrame *banner = Kit::detailsBanner(this, QStringLiteral("purchaseDetailsBanner"), supplier, QStringLiteral("purchaseTitle"),
                                                   QStringLiteral("PURCHASE DETAILS"));
    setHeader(banner);

    Kit::DetailPage::Shape shape;
    shape.twoColumnsAbove = kTwoColumnsAbove;
    m_page = new Kit::DetailPage(QStringLiteral("purchaseDetails"), shape, this);
    QWidget *information = informationCard();
    QWidget *payment = paymentCard();
    QWidget *items = itemsCard();
    QWidget *breakdown = breakdownCard();
    QWidget *narration = narrationCard();
    // The first list is the single column order, with the items second; the other two are the left
    // and right columns. A card added to the page must go into the first list and one of the
    // others. The narration entry is null when the purchase has no narration.
    m_page->setCards({information, items, payment, breakdown, narration}, {information, payment, narration}, {items, breakdown});
    setContent(m_page);
}

bool PurchaseDetailsScreen::showsTwoColumns() const { return m_page->showsTwoColumns(); }

// Null gives ₹0, and text that is not a number is kept as it is behind the sign. Numbers are fixed
// to two decimals and then lose their trailing zeros: 1250.50 becomes ₹1250.5 and 1250.00 becomes
// ₹1250.
QString PurchaseDetailsScreen::formatCurrency(const Json &value)
{
    if (value.is_null())
        return QStringLiteral("₹0");
    const QString text = jsonText(value);
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok)
        return QStringLiteral("₹") + text;
    QString fixed = Format::fixed(number, 2);
    // Zeros may be cut only after a decimal point; without this check a plain "100" would shrink
    // to "1".
    if (fixed.contains(QLatin1Char('.'))) {
        while (fixed.endsWith(QLatin1Char('0')))
            fixed.chop(1);
        if (fixed.endsWith(QLatin1Char('.')))
            fixed.chop(1);
    }
    return QStringLiteral("₹") + fixed;
}

// Letter case is ignored, but spaces are not trimmed, so " paid" matches nothing. A status outside
// the known words gets the ordinary text colour, while a null one gets the hint colour. The
// voucher status and the payment status share this mapping, so a new word here affects both.
Kit::Tone PurchaseDetailsScreen::statusColor(const Json &status)
{
    if (status.is_null())
        return Kit::Words::hint;
    const QString upper = jsonText(status).toUpper();
    if (upper == QLatin1String("PAID") || upper == QLatin1String("COMPLETED"))
        return Kit::Tone(Kit::Role::positive, Kit::Shade::light);
    if (upper == QLatin1String("PENDING"))
        return Kit::Tone(Kit::Role::warning, Kit::Shade::light);
    if (upper == QLatin1String("PARTIAL"))
        return Kit::Tone(Kit::Role::info, Kit::Shade::light);
    if (upper == QLatin1String("CREDIT") || upper == QLatin1String("CANCELLED"))
        return Kit::Tone(Kit::Role::negative, Kit::Shade::light);
    return Kit::Words::text;
}

// The first value that is not null wins: the inventory's hsn_code, then the product's hsn_code,
// then the product's hsn. An empty string counts as found and ends the search.
QString PurchaseDetailsScreen::hsnOf(const Json &item)
{
    for (const Json *value : {&voucherPart(voucherPart(item, "inventory"), "hsn_code"), &voucherPart(voucherPart(item, "product"), "hsn_code"),
                              &voucherPart(voucherPart(item, "product"), "hsn")})
        if (!value->is_null())
            return jsonText(*value);
    return QStringLiteral("N/A");
}

QWidget *PurchaseDetailsScreen::informationCard()
{
    const Json &status = voucherPart(m_purchase, "status");
    const Json &payment = voucherPart(voucherPart(m_purchase, "payment_info"), "payment_status");
    // Only the JSON boolean true counts as posted; a missing flag or the text "true" shows No.
    const bool posted = voucherPart(m_purchase, "is_posted") == Json(true);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Puts a divider under each row unless it is marked last, so a row appended after Payment
    // Status must take over that mark.
    const auto add = [&](const QString &label, QLabel *value, QStringView icon, bool last = false) {
        layout->addWidget(detailInfoRow(label, value, icon, content));
        if (!last)
            layout->addWidget(dividerLine(content));
    };
    add(QStringLiteral("Voucher Number"),
        detailValueLabel(voucherText(voucherPart(m_purchase, "voucher_number"), QStringLiteral("-")), QStringLiteral("voucherValue"), content),
        Icons::receipt);
    add(QStringLiteral("Supplier Invoice"),
        detailValueLabel(voucherText(voucherPart(m_purchase, "supplier_invoice_number"), QStringLiteral("-")), QStringLiteral("invoiceValue"),
                   content),
        Icons::document);
    add(QStringLiteral("Date"), detailValueLabel(voucherText(voucherPart(m_purchase, "date"), QStringLiteral("-")), QStringLiteral("dateValue"), content),
        Icons::calendar);
    add(QStringLiteral("Voucher Status"),
        detailValueLabel(voucherText(status, QStringLiteral("UNKNOWN")), QStringLiteral("voucherStatusValue"), content, statusColor(status)),
        Icons::checkCircle);
    add(QStringLiteral("Posted"),
        detailValueLabel(posted ? QStringLiteral("Yes") : QStringLiteral("No"), QStringLiteral("postedValue"), content,
                   posted ? Kit::Tone(Kit::Role::positive, Kit::Shade::light) : Kit::Tone(Kit::Words::hint)),
        Icons::book);
    add(QStringLiteral("Payment Status"),
        detailValueLabel(voucherText(payment, QStringLiteral("UNKNOWN")), QStringLiteral("paymentStatusValue"), content,
                   statusColor(payment), true),
        Icons::paymentCard, true);
    return Kit::DetailPage::barCard(QStringLiteral("Purchase Information"), content, QStringLiteral("informationCard"));
}

QWidget *PurchaseDetailsScreen::paymentCard()
{
    // Without payment_info this is the shared null, and the rows below read UNKNOWN, ₹0 and ₹0.
    const Json &info = voucherPart(m_purchase, "payment_info");
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(detailInfoRow(QStringLiteral("Status"),
                              detailValueLabel(voucherText(voucherPart(info, "payment_status"), QStringLiteral("UNKNOWN")),
                                         QStringLiteral("paymentCardStatus"), content, Kit::Tone(), true),
                              Icons::info, content));
    layout->addWidget(dividerLine(content));
    layout->addWidget(detailInfoRow(QStringLiteral("Amount Paid"),
                              detailValueLabel(formatCurrency(voucherPart(info, "amount_paid")), QStringLiteral("amountPaidValue"), content,
                                         Kit::Tone(Kit::Role::positive, Kit::Shade::light)),
                              Icons::wallet, content));
    layout->addWidget(dividerLine(content));
    layout->addWidget(detailInfoRow(QStringLiteral("Amount Due"),
                              detailValueLabel(formatCurrency(voucherPart(info, "amount_due")), QStringLiteral("amountDueValue"), content,
                                         Kit::Tone(Kit::Role::negative, Kit::Shade::light)),
                              Icons::timer, content));
    return Kit::DetailPage::barCard(QStringLiteral("Payment Status"), content, QStringLiteral("paymentCard"));
}

QWidget *PurchaseDetailsScreen::itemsCard()
{
    const Json &items = voucherPart(m_purchase, "items");
    // Anything but an array counts as no items, which also keeps the indexing in the loop within
    // range.
    const int count = items.is_array() ? int(items.size()) : 0;
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    if (count == 0) {
        auto *none = roleLabel(QStringLiteral("No items"), TextRole::Muted, content);
        none->setObjectName(QStringLiteral("noItems"));
        layout->addWidget(none);
    }
    for (int i = 0; i < count; ++i) {
        const Json &item = items[size_t(i)];
        auto *card = new QFrame(content);
        // The index makes each card's object name unique. The labels inside, such as itemName,
        // repeat from card to card, so look them up through their card.
        card->setObjectName(QStringLiteral("itemCard%1").arg(i));
        Kit::outline(card, Kit::Panel::panel, Kit::Fill::page);
        auto *cardLayout = new QVBoxLayout(card);
        cardLayout->setContentsMargins(12, 10, 12, 10);
        cardLayout->setSpacing(6);
        auto *name = new QLabel(voucherText(voucherPart(voucherPart(item, "product"), "name"), QStringLiteral("Unknown Item")), card);
        name->setObjectName(QStringLiteral("itemName"));
        QFont nameFont = name->font();
        nameFont.setWeight(QFont::Bold);
        name->setFont(nameFont);
        name->setWordWrap(true);
        cardLayout->addWidget(name);
        // The unit name shapes both rate and quantity: rate 45, quantity 3 and unit Box read "45
        // per Box" and "3 Box", and without a unit "45 each" and "3". Rate and amount skip
        // formatCurrency, so they carry no ₹ sign.
        const QString unit = voucherText(voucherPart(voucherPart(item, "unit"), "name"), QString());
        auto *rateRow = new QHBoxLayout;
        rateRow->addWidget(iconLabel(Icons::tag, 16, Ink::muted(), card));
        auto *rate = roleLabel(voucherText(voucherPart(item, "rate"), QStringLiteral("0")) +
                                   (unit.isEmpty() ? QStringLiteral(" each") : QStringLiteral(" per ") + unit),
                               TextRole::Muted, card);
        rate->setObjectName(QStringLiteral("itemRate"));
        rateRow->addWidget(rate, 1);
        auto *hsn = new Kit::Badge(QStringLiteral("HSN: ") + hsnOf(item), Kit::Role::info, card);
        hsn->setObjectName(QStringLiteral("itemHsn"));
        rateRow->addWidget(hsn);
        cardLayout->addLayout(rateRow);
        auto *boxes = new QHBoxLayout;
        const QString quantity = voucherText(voucherPart(item, "quantity"), QStringLiteral("0")) +
                                 (unit.isEmpty() ? QString() : QStringLiteral(" ") + unit);
        boxes->addWidget(roleLabel(QStringLiteral("QTY"), TextRole::Muted, card));
        auto *qty = new QLabel(quantity, card);
        qty->setObjectName(QStringLiteral("itemQuantity"));
        boxes->addWidget(qty, 1);
        boxes->addWidget(roleLabel(QStringLiteral("TOTAL"), TextRole::Muted, card));
        auto *amount = new QLabel(voucherText(voucherPart(item, "amount"), QStringLiteral("0")), card);
        amount->setObjectName(QStringLiteral("itemTotal"));
        boxes->addWidget(amount);
        cardLayout->addLayout(boxes);
        layout->addWidget(card);
    }
    auto *tag = new Kit::Badge(QString::number(count), Kit::Role::accent);
    tag->setObjectName(QStringLiteral("itemCount"));
    return Kit::DetailPage::barCard(QStringLiteral("Items Purchased"), content, QStringLiteral("itemsCard"), tag);
}

QWidget *PurchaseDetailsScreen::breakdownCard()
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new DetailDashedRule(content));
    layout->addWidget(detailSummaryRow(QStringLiteral("Total Amount"), formatCurrency(voucherPart(m_purchase, "total_amount")),
                                 QStringLiteral("totalAmountValue"), content));
    const Json &tax = voucherPart(m_purchase, "tax_breakdown");
    // No tax rows appear when the breakdown is missing or empty. Once it has any key, each missing
    // part shows as ₹0, including the total, which is not summed from the others.
    if (tax.is_object() && !tax.empty()) {
        layout->addWidget(detailSummaryRow(QStringLiteral("Total Tax"), formatCurrency(voucherPart(tax, "total_tax")),
                                     QStringLiteral("totalTaxValue"), content));
        // The four values go into one arg call, which fills the places in a single pass, so a
        // percent sign in a value cannot be taken for a place marker.
        auto *line = roleLabel(QStringLiteral("CGST: %1 | SGST: %2 | IGST: %3 | CESS: %4")
                                   .arg(formatCurrency(voucherPart(tax, "total_cgst")), formatCurrency(voucherPart(tax, "total_sgst")),
                                        formatCurrency(voucherPart(tax, "total_igst")), formatCurrency(voucherPart(tax, "total_cess"))),
                               TextRole::Hint, content);
        line->setObjectName(QStringLiteral("taxLine"));
        line->setWordWrap(true);
        layout->addWidget(line);
    }
    layout->addWidget(new DetailDashedRule(content));
    layout->addWidget(detailSummaryRow(QStringLiteral("Grand Total"), formatCurrency(voucherPart(m_purchase, "grand_total")),
                                 QStringLiteral("grandTotalValue"), content, true));
    return Kit::DetailPage::barCard(QStringLiteral("Price Breakdown"), content, QStringLiteral("breakdownCard"));
}

// Returns null, and no card, when the narration is missing, null or empty. Text made only of
// spaces still gets a card.
QWidget *PurchaseDetailsScreen::narrationCard()
{
    const Json &narration = voucherPart(m_purchase, "narration");
    if (narration.is_null() || jsonText(narration).isEmpty())
        return nullptr;
    auto *label = new QLabel(jsonText(narration));
    label->setObjectName(QStringLiteral("narrationText"));
    label->setWordWrap(true);
    return Kit::DetailPage::barCard(QStringLiteral("Narration"), label, QStringLiteral("narrationCard"));
}
