/*
 * Builds a read-only page for one receipt out of the JSON value handed to the constructor. The
 * constructor first makes sure that m_receipt is an object, then sets the title and banner, and
 * only then runs the four card builders, which all read m_receipt. Their widgets go to a
 * Kit::DetailPage, which arranges them in one or two columns. Field texts, the amount and the
 * posted test come from the static helpers of ReceiptTableModel, so they follow the same rules as
 * the register. The cards are filled once and have no update path.
 */
#include "sales/receipt_details_screen.h"
#include "sales/receipt_table_model.h"
#include "sales/sales_text.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/kit/banner.h"
#include "ui/kit/detail_page.h"
#include "ui/kit/info_row.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/theme/tones.h"
#include "ui/kit/panel.h"
#include "ui/kit/tone.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// Makes one caption and value line for a card. The object name is put on the value label and not
// on the row, so a lookup by name finds the text itself.
QWidget *receiptInfoRow(const QString &label, const QString &value, QStringView icon, const QString &objectName,
                        QWidget *parent, Kit::Tone valueTone = {}, bool bold = false)
{
    auto *row = new Kit::InfoRow(label, value, icon, parent);
    QLabel *valueLabel = row->valueLabel();
    valueLabel->setObjectName(objectName);
    // The value can be neither selected nor followed as a link; it is plain display text.
    valueLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    if (bold) {
        // font() gives a read-only reference, so the font is copied, made bold and set back;
        // family and size stay as InfoRow chose them.
        QFont font = valueLabel->font();
        font.setWeight(QFont::Bold);
        valueLabel->setFont(font);
    }
    // Without a tone the label keeps the colour it already has.
    if (!valueTone.isNone())
        Kit::words(valueLabel, valueTone);
    return row;
}

// Makes one text cell of the ledger grid, for headings, accounts and amounts alike. Callers pass
// the horizontal alignment only; vertical centring is added here, so cells of unequal height in
// one row still line up.
QLabel *ledgerCell(const QString &text, const QString &objectName, QWidget *parent, Qt::Alignment align,
                   Kit::Tone tone = {}, bool bold = false)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setAlignment(align | Qt::AlignVCenter);
    QFont font = label->font();
    if (bold)
        font.setWeight(QFont::Bold);
    label->setFont(font);
    if (!tone.isNone())
        Kit::words(label, tone);
    return label;
}
} // namespace

// The receipt is taken by value and moved into m_receipt, so the page doesn't depend on the
// register's row after it opens.
ReceiptDetailsScreen::ReceiptDetailsScreen(Json receipt, QWidget *parent) : Screen(parent), m_receipt(std::move(receipt))
{
    setObjectName(QStringLiteral("ReceiptDetailsScreen"));
    // Anything but an object becomes an empty one before a key is looked up. Such a receipt opens
    // with fallbacks like "Unknown Party" and "Unposted".
    if (!m_receipt.is_object())
        m_receipt = Json::object();
    const QString party = ReceiptTableModel::textOf(m_receipt, "party_name", QStringLiteral("Unknown Party"));
    setTitle(party);

    QFrame *banner = Kit::detailsBanner(this, QStringLiteral("receiptDetailsBanner"), party, QStringLiteral("receiptTitle"),
                                                   QStringLiteral("RECEIPT DETAILS"));
    setHeader(banner);

    Kit::DetailPage::Shape shape;
    shape.twoColumnsAbove = kTwoColumnsAbove;
    m_page = new Kit::DetailPage(QStringLiteral("receiptDetails"), shape, this);
    QWidget *partyBox = partyCard();
    QWidget *summary = summaryCard();
    QWidget *ledger = ledgerCard();
    // This is null when the receipt has no narration, and it is handed to setCards as it is, in
    // both the full list and the left column.
    QWidget *narration = narrationCard();
    // Party and narration at the left (4), summary and ledger at the right (6).
    m_page->setCards({partyBox, summary, ledger, narration}, {partyBox, narration}, {summary, ledger});
    setContent(m_page);
}

bool ReceiptDetailsScreen::showsTwoColumns() const { return m_page->showsTwoColumns(); }

// The fallback here is "Unknown", under the caption "Name", while the title and banner use
// "Unknown Party".
QWidget *ReceiptDetailsScreen::partyCard()
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(receiptInfoRow(QStringLiteral("Name"),
                                     ReceiptTableModel::textOf(m_receipt, "party_name", QStringLiteral("Unknown")),
                                     Icons::person, QStringLiteral("nameValue"), content));
    return Kit::DetailPage::barCard(QStringLiteral("Party Information"), content, QStringLiteral("partyCard"), nullptr, 16);
}

// The raw date text is read once and formatted twice, as a day and as a financial year, so both
// rows come from the same value. A missing date reaches both formatters as an empty string.
QWidget *ReceiptDetailsScreen::summaryCard()
{
    const QString date = ReceiptTableModel::textOf(m_receipt, "date", QString());
    const bool posted = ReceiptTableModel::isPosted(m_receipt);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    // No spacing between the rows, because the divider lines separate them.
    layout->setSpacing(0);
    layout->addWidget(receiptInfoRow(QStringLiteral("Voucher Number"),
                                     ReceiptTableModel::textOf(m_receipt, "voucher_number", QString()), Icons::receipt,
                                     QStringLiteral("voucherValue"), content));
    layout->addWidget(dividerLine(content));
    layout->addWidget(receiptInfoRow(QStringLiteral("Amount"), ReceiptTableModel::money(m_receipt), Icons::wallet,
                                     QStringLiteral("amountValue"), content, Kit::Tone(Kit::Role::positive, Kit::Shade::dark),
                                     true));
    layout->addWidget(dividerLine(content));
    layout->addWidget(receiptInfoRow(QStringLiteral("Date"), SalesText::receiptDetailDate(date), Icons::calendar,
                                     QStringLiteral("dateValue"), content));
    layout->addWidget(dividerLine(content));
    layout->addWidget(receiptInfoRow(QStringLiteral("Financial Year"), SalesText::receiptFinancialYear(date), Icons::note,
                                     QStringLiteral("financialYearValue"), content));
    layout->addWidget(dividerLine(content));
    // Only a JSON true counts as posted, so a receipt without the flag reads "Unposted" in the
    // warning tone.
    layout->addWidget(receiptInfoRow(QStringLiteral("Status"), posted ? QStringLiteral("Posted") : QStringLiteral("Unposted"),
                                     Icons::checkCircle, QStringLiteral("statusValue"), content,
                                     posted ? Kit::Tone(Kit::Role::positive, Kit::Shade::dark)
                                            : Kit::Tone(Kit::Role::warning, Kit::Shade::light)));
    return Kit::DetailPage::barCard(QStringLiteral("Receipt Summary"), content, QStringLiteral("summaryCard"), nullptr, 16);
}

// Lays the entries out in four grid rows: the heading band in row 0, the debit in row 1, a divider
// in row 2 and the credit in row 3.
QWidget *ReceiptDetailsScreen::ledgerCard()
{
    auto *content = new QWidget;
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    // The 4:3:3 stretch is repeated in the band's own grid below, since the two layouts know
    // nothing of each other. Change both together, or the headings drift away from their columns.
    grid->setColumnStretch(0, 4);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 3);
    auto *band = new QFrame(content);
    band->setObjectName(QStringLiteral("ledgerHeader"));
    Kit::ground(band, Kit::Panel::chip, Kit::Fill::page);
    auto *bandLayout = new QGridLayout(band);
    bandLayout->setContentsMargins(12, 8, 12, 8);
    bandLayout->setColumnStretch(0, 4);
    bandLayout->setColumnStretch(1, 3);
    bandLayout->setColumnStretch(2, 3);
    const char *const heads[] = {"ACCOUNT", "DEBIT", "CREDIT"};
    // The account heading is left aligned and the two amount headings right aligned, as the cells
    // beneath them are.
    for (int column = 0; column < 3; ++column)
        bandLayout->addWidget(ledgerCell(QString::fromLatin1(heads[column]), QString(), band,
                                         column == 0 ? Qt::AlignLeft : Qt::AlignRight, Kit::Words::muted, true),
                              0, column);
    grid->addWidget(band, 0, 0, 1, 3);
    // Formatted once and used on both sides, so debit and credit can't differ on screen.
    const QString amount = ReceiptTableModel::money(m_receipt);
    // The receipt account is debited and the customer credited, each with the whole amount.
    grid->addWidget(ledgerCell(ReceiptTableModel::textOf(m_receipt, "receipt_account", QStringLiteral("Unknown Account")),
                               QStringLiteral("debitAccount"), content, Qt::AlignLeft, Kit::Tone(), true),
                    1, 0);
    grid->addWidget(
        ledgerCell(amount, QStringLiteral("debitAmount"), content, Qt::AlignRight, Kit::Tone(Kit::Role::negative), true), 1, 1);
    // A dash marks the side of an entry that carries no amount.
    grid->addWidget(ledgerCell(QStringLiteral("-"), QStringLiteral("debitCredit"), content, Qt::AlignRight, Kit::Words::hint), 1, 2);
    grid->addWidget(dividerLine(content), 2, 0, 1, 3);
    // The credit account is a cell of two lines, so it needs a widget with its own layout.
    auto *customer = new QWidget(content);
    auto *customerLayout = new QVBoxLayout(customer);
    customerLayout->setContentsMargins(0, 0, 0, 0);
    customerLayout->setSpacing(0);
    customerLayout->addWidget(ledgerCell(QStringLiteral("Customer"), QStringLiteral("creditAccount"), customer, Qt::AlignLeft,
                                         Kit::Tone(), true));
    const auto party = m_receipt.find("party_name");
    // The name line is left out when the key is missing or null, instead of showing a fallback as
    // the other cards do.
    if (party != m_receipt.end() && !party->is_null()) {
        auto *name = roleLabel(ReceiptTableModel::textOf(m_receipt, "party_name", QString()), TextRole::Hint, customer);
        name->setObjectName(QStringLiteral("creditParty"));
        customerLayout->addWidget(name);
    }
    grid->addWidget(customer, 3, 0);
    grid->addWidget(ledgerCell(QStringLiteral("-"), QStringLiteral("creditDebit"), content, Qt::AlignRight, Kit::Words::hint), 3, 1);
    grid->addWidget(ledgerCell(amount, QStringLiteral("creditAmount"), content, Qt::AlignRight,
                               Kit::Tone(Kit::Role::positive, Kit::Shade::dark), true),
                    3, 2);
    return Kit::DetailPage::barCard(QStringLiteral("Ledger Entries"), content, QStringLiteral("ledgerCard"), nullptr, 16);
}

// Returns null, and so no card, when the narration is missing, null or an empty text. A text of
// blanks alone still gets a card.
QWidget *ReceiptDetailsScreen::narrationCard()
{
    const auto narration = m_receipt.find("narration");
    if (narration == m_receipt.end() || narration->is_null())
        return nullptr;
    const QString text = ReceiptTableModel::textOf(m_receipt, "narration", QString());
    if (text.isEmpty())
        return nullptr;
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("narrationText"));
    // Wrapping lets a long narration grow downwards instead of widening the page.
    label->setWordWrap(true);
    return Kit::DetailPage::barCard(QStringLiteral("Narration"), label, QStringLiteral("narrationCard"), nullptr, 16);
}
