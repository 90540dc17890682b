/*
 * Builds the products card of the order detail from the state the model has at that moment. It
 * ends in one of three ways: a spinner, a message with an optional retry button, or a row for each
 * line, followed by a tax panel where the line has tax. Nothing here listens for changes in the
 * model, so the card has to be built again to show a later state. The widgets keep fixed object
 * names by which they can be found, and those of a row repeat for every line.
 */
#include "orders/order_products_card.h"
#include "orders/order_detail_parts.h"
#include "orders/order_details_model.h"
#include "orders/order_rules.h"
#include "ui/kit/badge.h"
#include "ui/kit/cached_network_image.h"
#include "ui/kit/spinner.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/translated_text.h"
#include "ui/kit/control_look.h"
#include "ui/theme/tones.h"
#include "ui/kit/panel.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace OrderRules;

void OrderProductsCard::build(QVBoxLayout *into, OrderDetailsModel &model)
{
    QVBoxLayout *card = OrderDetailParts::addCard(into, QStringLiteral("PRODUCTS ORDERED"), QStringLiteral("productsCard"));
    // Tested before the lines, so that an empty list during a load is not reported as "No products
    // found".
    if (model.isLoadingProducts()) {
        card->addWidget(new Spinner(28, Kit::Tone(Kit::Role::accent).color()), 0, Qt::AlignHCenter);
        return;
    }
    const Json &lines = model.orderedProducts();
    // The error is looked at only when there are no lines; lines that are present are shown in any
    // case.
    if (lines.empty()) {
        // A failed load is said as such, never as an order without products.
        const QString failure = model.productsError();
        auto *none = new TranslatedText(failure.isEmpty() ? QStringLiteral("No products found") : failure);
        none->setObjectName(QStringLiteral("noProductsText"));
        none->setAlignment(Qt::AlignCenter);
        card->addWidget(none);
        // Only a failure can be retried. An order that really has no products gets the text alone.
        if (!failure.isEmpty()) {
            auto *retry = new QPushButton(QStringLiteral("Retry"));
            retry->setObjectName(QStringLiteral("productsRetryButton"));
            retry->setCursor(Qt::PointingHandCursor);
            OrderDetailsModel *owner = &model;
            // The model is the context object, so the connection ends with it and the captured
            // pointer is not used after its death.
            QObject::connect(retry, &QPushButton::clicked, owner, [owner] { owner->retryOrderProducts(); });
            card->addWidget(retry, 0, Qt::AlignHCenter);
        }
        return;
    }
    bool firstLine = true;
    for (const Json &line : lines) {
        // The divider goes before a line and not after it, so none trails the last one, and the
        // early continue for untaxed lines cannot skip it.
        if (!firstLine)
            OrderDetailParts::addDivider(card);
        firstLine = false;
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("productRow"));
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(12);
        // The first key with a value decides. If that value is empty or not a string, the box icon
        // takes the picture's place at the same 72 by 72 size, which keeps the names aligned.
        const Json *picture = firstPresent(line, {"img_url", "image_url", "product_image"});
        const QString url = picture && picture->is_string() ? jsonText(*picture) : QString();
        if (!url.isEmpty())
            rowLayout->addWidget(new CustomCachedNetworkImage(url, 72, 72, 12), 0, Qt::AlignTop);
        else {
            auto *placeholder = new QLabel;
            placeholder->setFixedSize(72, 72);
            placeholder->setAlignment(Qt::AlignCenter);
            placeholder->setPixmap(svgIconPixmap(Icons::box, 32, Kit::Tone(Kit::Role::accent).color(), 2.0).scaled(32, 32));
            Kit::ground(placeholder, Kit::Panel::panel, Kit::Role::accent);
            rowLayout->addWidget(placeholder, 0, Qt::AlignTop);
        }
        auto *middle = new QVBoxLayout;
        middle->setSpacing(4);
        // A count at the end of the name is cut off, so "Samosa - 2 pcs" reads "Samosa"; the badge
        // below shows the quantity.
        auto *name = OrderDetailParts::text(displayProductName(line), AppTheme::TextStyle::BodyLarge, Kit::Words::text, QFont::DemiBold);
        name->setObjectName(QStringLiteral("productName"));
        name->setWordWrap(true);
        middle->addWidget(name);
        // Worked out from the line's amount with tax: 90 for a quantity of 2 reads as 45 each.
        auto *each = OrderDetailParts::text(money(unitPrice(line)) + QStringLiteral(" each"), AppTheme::TextStyle::BodySmall, Kit::Words::muted);
        each->setObjectName(QStringLiteral("unitPrice"));
        middle->addWidget(each);
        auto *qty = new Kit::Badge(QStringLiteral("Qty: ") + quantityText(line), Kit::Role::accent);
        qty->setObjectName(QStringLiteral("quantityChip"));
        middle->addWidget(qty, 0, Qt::AlignLeft);
        // The stretch gives this column all spare width and so pushes the amount to the right
        // edge.
        rowLayout->addLayout(middle, 1);
        auto *amount = OrderDetailParts::text(money(decimalOf(line, "amount_including_tax")), AppTheme::TextStyle::BodyLarge, Kit::Words::text, QFont::DemiBold);
        amount->setObjectName(QStringLiteral("lineAmount"));
        rowLayout->addWidget(amount, 0, Qt::AlignTop);
        card->addWidget(row);

        // A line without tax ends here, with no toggle and no panel.
        if (!hasTax(line))
            continue;
        // The tax summary, collapsed at first.
        auto *toggle = new QPushButton(QStringLiteral("Tax Summary"));
        toggle->setObjectName(QStringLiteral("taxSummaryToggle"));
        toggle->setCheckable(true);
        toggle->setIcon(QIcon(svgIconPixmap(Icons::receiptLong, 16, Ink::muted(), 2.0)));
        Kit::asField(toggle);
        card->addWidget(toggle);
        auto *panel = new QFrame;
        panel->setObjectName(QStringLiteral("taxSummary"));
        auto *panelLayout = new QVBoxLayout(panel);
        panelLayout->setContentsMargins(12, 4, 12, 8);
        // Captures this pass's panelLayout by reference, which holds because it is called only
        // within the same pass and never stored.
        const auto taxRow = [&](const QString &label, double value, bool isTotal) {
            panelLayout->addWidget(OrderDetailParts::amountRow(label, money(value), isTotal ? Kit::Words::text : Kit::Words::muted,
                                             isTotal ? QFont::Medium : -1));
        };
        taxRow(QStringLiteral("Base Price"), decimalOf(line, "amount_excluding_tax"), false);
        // Only taxes above 0 get a row, so a line with CGST and SGST shows no IGST or Cess. The
        // base price and the total are always shown.
        for (const auto &[key, label] : {std::pair{"cgst", "CGST"}, {"sgst", "SGST"}, {"igst", "IGST"}, {"cess", "Cess"}})
            if (const double value = decimalOf(line, key); value > 0)
                taxRow(QLatin1String(label), value, false);
        OrderDetailParts::addDivider(panelLayout);
        taxRow(QStringLiteral("Total"), decimalOf(line, "amount_including_tax"), true);
        // Hidden explicitly, so that showing the card later does not reveal it. This also matches
        // the toggle, which starts unchecked.
        panel->hide();
        QObject::connect(toggle, &QPushButton::toggled, panel, &QWidget::setVisible);
        card->addWidget(panel);
    }
}
