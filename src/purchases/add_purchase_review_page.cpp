/*
 * Draws the purchase about to be sent as three cards, for supplier and invoice, items and payment,
 * reading everything from the shared PurchaseWizardState and storing nothing back. refresh()
 * throws the previous cards away and builds new ones, so what is shown is a snapshot: a later
 * change in the state appears once refresh() runs again. Two lambdas in it do the repeated work,
 * one framing a card and one laying out a label with its value. An Edit button hands its step
 * number to the state's goTo().
 */
#include "purchases/add_purchase_review_page.h"
#include "core/format.h"
#include "purchases/purchase_wizard_state.h"
#include "ui/kit/panel.h"
#include "ui/kit/widgets.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/badge_look.h"
#include "ui/kit/tone.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using State = PurchaseWizardState;

// Turns the quantity into text by way of a double, then cuts a trailing ".0": 12.0 is shown as
// "12" while 2.5 stays "2.5". The test is on the end of the text, so digits elsewhere are
// untouched.
QString reviewQuantity(const Json &item)
{
    QString text = jsonText(Json(jsonDouble(item, "quantity")));
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return text;
}
} // namespace

// Lays down an empty layout and nothing else; the page has no content until refresh() is called.
AddPurchaseReviewPage::AddPurchaseReviewPage(PurchaseWizardState *state, QWidget *parent)
    : StepPage(state, QStringLiteral("reviewStep"), parent)
{
    m_reviewLayout = new QVBoxLayout(this);
    m_reviewLayout->setContentsMargins(0, 16, 0, 24);
}

void AddPurchaseReviewPage::refresh()
{
    // The old content is hidden at once but deleted from the event loop, since refresh() could be
    // running as a result of a click on an Edit button inside it. On the first call there is
    // nothing to remove.
    if (m_reviewContent) {
        m_reviewContent->hide();
        m_reviewContent->deleteLater();
    }
    // The layout was made on this page, so its parent widget is the page, which then owns the
    // content.
    m_reviewContent = new QWidget(m_reviewLayout->parentWidget());
    m_reviewLayout->insertWidget(0, m_reviewContent);
    auto *layout = new QVBoxLayout(m_reviewContent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    // Builds a framed card with icon, title, Edit button and divider, and returns its inner
    // layout, so callers reach the card itself through parentWidget(). The outer captures are by
    // reference because the lambda is used during this call alone; the click handler copies the
    // step because it lives on with the button.
    const auto summaryCard = [&](QStringView icon, const QString &title, const QString &editName, int step) {
        auto *card = new QFrame(m_reviewContent);
        card->setObjectName(editName + QStringLiteral("Card"));
        Kit::outline(card, Kit::Panel::panel);
        auto *cardLayout = new QVBoxLayout(card);
        cardLayout->setContentsMargins(20, 12, 12, 16);
        auto *head = new QHBoxLayout;
        head->addWidget(iconLabel(icon, 20, Kit::Tone(Kit::Role::accent).color(), card));
        head->addWidget(AddPurchase::strongLabel(title, AppTheme::TextStyle::TitleMedium, card), 1);
        auto *edit = new QPushButton(QStringLiteral("Edit"), card);
        edit->setObjectName(editName);
        edit->setFlat(true);
        connect(edit, &QPushButton::clicked, this, [this, step] { m_state->goTo(step); });
        head->addWidget(edit);
        cardLayout->addLayout(head);
        cardLayout->addWidget(dividerLine(card));
        layout->addWidget(card);
        return cardLayout;
    };
    // Puts a muted label on the left and the value on the right. Without a tone the value keeps
    // its default colour; the value label is returned so that a caller can restyle it, as the
    // status row does.
    const auto reviewRow = [](QVBoxLayout *into, const QString &label, const QString &value, const QString &name,
                              Kit::Tone colour = {}, bool bold = false) {
        auto *row = new QHBoxLayout;
        row->addWidget(roleLabel(label, TextRole::Muted, into->parentWidget()));
        row->addStretch();
        auto *shown = new QLabel(value, into->parentWidget());
        shown->setObjectName(name);
        if (!colour.isNone())
            Kit::words(shown, colour);
        if (bold) {
            QFont font = shown->font();
            font.setBold(true);
            shown->setFont(font);
        }
        row->addWidget(shown);
        into->addLayout(row);
        return shown;
    };

    QVBoxLayout *supplier = summaryCard(Icons::store, QStringLiteral("Supplier & Invoice"),
                                        QStringLiteral("editSupplierButton"), State::Supplier);
    auto *supplierRow = new QHBoxLayout;
    supplierRow->addWidget(iconLabel(Icons::person, 20, Ink::muted(), supplier->parentWidget()));
    auto *who = new QVBoxLayout;
    // With no supplier chosen, the text typed in the search stands in for the name.
    auto *name = AddPurchase::strongLabel(m_state->selectedSupplierName().value_or(m_state->supplierQuery()),
                             AppTheme::TextStyle::TitleSmall, supplier->parentWidget());
    name->setObjectName(QStringLiteral("reviewSupplier"));
    who->addWidget(name);
    const QString invoice = m_state->invoiceNumber();
    auto *invoiceLine = roleLabel(QStringLiteral("Invoice: ") + (invoice.isEmpty() ? QStringLiteral("N/A") : invoice),
                                  TextRole::Muted, supplier->parentWidget());
    invoiceLine->setObjectName(QStringLiteral("reviewInvoice"));
    who->addWidget(invoiceLine);
    supplierRow->addLayout(who, 1);
    auto *when = new QVBoxLayout;
    when->addWidget(roleLabel(QStringLiteral("Date"), TextRole::Muted, supplier->parentWidget()), 0, Qt::AlignRight);
    const QString date = m_state->purchaseDateText();
    when->addWidget(new QLabel(date.isEmpty() ? QStringLiteral("N/A") : date, supplier->parentWidget()), 0,
                    Qt::AlignRight);
    supplierRow->addLayout(when);
    supplier->addLayout(supplierRow);
    if (!m_state->invoiceFile().isEmpty()) {
        auto *fileRow = new QHBoxLayout;
        fileRow->addWidget(iconLabel(Icons::link, 18, Ink::muted(), supplier->parentWidget()));
        auto *file = roleLabel(State::fileName(m_state->invoiceFile()), TextRole::Prompt, supplier->parentWidget());
        file->setObjectName(QStringLiteral("reviewInvoiceFile"));
        // The Ignored width policy keeps a long file name from widening the card.
        file->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        fileRow->addWidget(file, 1);
        supplier->addLayout(fileRow);
    }

    const QList<Json> &items = m_state->items();
    QVBoxLayout *lines = summaryCard(Icons::shoppingBag, QStringLiteral("Items (%1)").arg(items.size()),
                                     QStringLiteral("editItemsButton"), State::Products);
    for (int i = 0; i < items.size(); ++i) {
        const Json &item = items.at(i);
        if (i > 0)
            lines->addWidget(dividerLine(lines->parentWidget()));
        auto *row = new QHBoxLayout;
        auto *position = new QLabel(QString::number(i + 1), lines->parentWidget());
        position->setFixedSize(28, 28);
        position->setAlignment(Qt::AlignCenter);
        Kit::ground(position, Kit::Panel::chip, Kit::Role::accent);
        row->addWidget(position);
        auto *texts = new QVBoxLayout;
        // A missing or null product name is shown as "Product"; the key is tested before it is
        // read.
        texts->addWidget(AddPurchase::strongLabel(item.contains("product_name") && !item["product_name"].is_null()
                                         ? jsonText(item["product_name"])
                                         : QStringLiteral("Product"),
                                     AppTheme::TextStyle::TitleSmall, lines->parentWidget()));
        auto *detail = roleLabel(reviewQuantity(item) + QLatin1Char(' ') + m_state->unitName(item) +
                                     QStringLiteral(" x \u20B9") + jsonText(Json(jsonDouble(item, "cost_price"))),
                                 TextRole::Muted, lines->parentWidget());
        detail->setObjectName(QStringLiteral("reviewLineDetail"));
        texts->addWidget(detail);
        row->addLayout(texts, 1);
        // Quantity times cost price, so 3 at 40 gives 120. The total further down is asked of the
        // state, not summed from these rows.
        auto *value = new QLabel(Format::rupees(jsonDouble(item, "quantity") * jsonDouble(item, "cost_price")),
                                 lines->parentWidget());
        value->setObjectName(QStringLiteral("reviewLineValue"));
        row->addWidget(value);
        lines->addLayout(row);
    }

    QVBoxLayout *payment = summaryCard(Icons::receiptLong, QStringLiteral("Payment Summary"),
                                       QStringLiteral("editPaymentButton"), State::Payment);
    const double total = m_state->total();
    const double paid = m_state->amountToSend();
    reviewRow(payment, QStringLiteral("Total Amount"), Format::rupees(total), QStringLiteral("reviewTotal"), Kit::Tone(),
              true);
    reviewRow(payment, QStringLiteral("Paid Amount"), Format::rupees(paid), QStringLiteral("reviewPaid"),
              Kit::Tone(Kit::Role::positive, Kit::Shade::dark));
    // Paying 200 of 500 leaves a due row of 300; paying 500 or more gives 0 and no row at all.
    const double due = qMax(0.0, total - paid);
    if (due > 0)
        reviewRow(payment, QStringLiteral("Due Amount"), Format::rupees(due), QStringLiteral("reviewDue"),
                  Kit::Tone(Kit::Role::warning, Kit::Shade::light));
    payment->addWidget(dividerLine(payment->parentWidget()));
    const QString status = m_state->paymentStatus();
    // The badge is the ordinary value label restyled; a status other than State::kPaid takes the
    // warning colour.
    QLabel *badge = reviewRow(payment, QStringLiteral("Status"), status, QStringLiteral("reviewStatus"));
    Kit::asBadge(badge, status == State::kPaid ? Kit::Role::positive : Kit::Role::warning, Kit::BadgeGround::toned);
    reviewRow(payment, QStringLiteral("Method"), m_state->methodLabel(), QStringLiteral("reviewMethod"));
    if (!m_state->transactionId().isEmpty())
        reviewRow(payment, QStringLiteral("Transaction ID"), m_state->transactionId(),
                  QStringLiteral("reviewTransaction"));
    // English is fixed here so the month name does not follow the system language: 5 March 2025
    // reads "05 Mar 2025".
    if (const std::optional<QDate> dueDate = m_state->dueDate())
        reviewRow(payment, QStringLiteral("Due Date"), QLocale(QLocale::English).toString(*dueDate, u"dd MMM yyyy"),
                  QStringLiteral("reviewDueDate"));
}
