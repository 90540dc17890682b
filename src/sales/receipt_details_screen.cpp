#include "sales/receipt_details_screen.h"
#include "sales/receipt_table_model.h"
#include "sales/sales_text.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/kit/banner.h"
#include "ui/kit/info_row.h"
#include "ui/navigation/navigator.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QWidget *receiptInfoRow(const QString &label, const QString &value, QStringView icon, const QString &objectName,
                        QWidget *parent, const QColor &valueColor = QColor(), bool bold = false)
{
    auto *row = new Kit::InfoRow(label, value, icon, parent);
    QLabel *valueLabel = row->valueLabel();
    valueLabel->setObjectName(objectName);
    valueLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    if (bold) {
        QFont font = valueLabel->font();
        font.setWeight(QFont::Bold);
        valueLabel->setFont(font);
    }
    if (valueColor.isValid())
        setLabelColor(valueLabel, valueColor);
    return row;
}

QLabel *ledgerCell(const QString &text, const QString &objectName, QWidget *parent, Qt::Alignment align,
                   const QColor &color = QColor(), bool bold = false)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setAlignment(align | Qt::AlignVCenter);
    QFont font = label->font();
    if (bold)
        font.setWeight(QFont::Bold);
    label->setFont(font);
    if (color.isValid())
        setLabelColor(label, color);
    return label;
}
} // namespace

ReceiptDetailsScreen::ReceiptDetailsScreen(Json receipt, QWidget *parent) : Screen(parent), m_receipt(std::move(receipt))
{
    setObjectName(QStringLiteral("ReceiptDetailsScreen"));
    if (!m_receipt.is_object())
        m_receipt = Json::object();
    const QString party = ReceiptTableModel::textOf(m_receipt, "party_name", QStringLiteral("Unknown Party"));
    setTitle(party);

    QFrame *banner = Kit::detailsBanner(this, QStringLiteral("receiptDetailsBanner"), party, QStringLiteral("receiptTitle"),
                                                   QStringLiteral("RECEIPT DETAILS"));
    setHeader(banner);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("receiptDetailsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("receiptDetailsPage"));
    page->setStyleSheet(QStringLiteral("#receiptDetailsPage { background: %1; }").arg(AppTheme::palette().surfaceAlt.name()));
    auto *outer = new QHBoxLayout(page);
    outer->setContentsMargins(16, 16, 16, 32);
    m_columnsHost = new QWidget(page);
    m_columns = new QHBoxLayout(m_columnsHost);
    m_columns->setContentsMargins(0, 0, 0, 0);
    m_columns->setSpacing(24);
    for (QWidget **column : {&m_left, &m_right}) {
        *column = new QWidget(m_columnsHost);
        auto *columnLayout = new QVBoxLayout(*column);
        columnLayout->setContentsMargins(0, 0, 0, 0);
        columnLayout->setSpacing(16);
    }
    m_columns->addWidget(m_left, 4);
    m_columns->addWidget(m_right, 6);
    outer->addStretch();
    outer->addWidget(m_columnsHost, 100);
    outer->addStretch();
    m_party = partyCard();
    m_summary = summaryCard();
    m_ledger = ledgerCard();
    m_narration = narrationCard();
    scroll->setWidget(page);
    setContent(scroll);
    arrange(false);
    markLoaded();
}

QWidget *ReceiptDetailsScreen::sectionCard(const QString &title, QWidget *content, const QString &objectName)
{
    auto *card = new QFrame;
    card->setObjectName(objectName);
    setOutlinedPanel(card, 16, AppTheme::palette().surface);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(16);
    auto *top = new QHBoxLayout;
    auto *bar = new QFrame(card);
    bar->setFixedSize(4, 22);
    bar->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(AppTheme::palette().accent.name()));
    top->addWidget(bar);
    auto *heading = new QLabel(title, card);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
    font.setWeight(QFont::Bold);
    heading->setFont(font);
    top->addWidget(heading, 1);
    layout->addLayout(top);
    content->setParent(card);
    layout->addWidget(content);
    return card;
}

QWidget *ReceiptDetailsScreen::partyCard()
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(receiptInfoRow(QStringLiteral("Name"),
                                     ReceiptTableModel::textOf(m_receipt, "party_name", QStringLiteral("Unknown")),
                                     Icons::person, QStringLiteral("nameValue"), content));
    return sectionCard(QStringLiteral("Party Information"), content, QStringLiteral("partyCard"));
}

QWidget *ReceiptDetailsScreen::summaryCard()
{
    const auto &extra = AppTheme::palette();
    const QString date = ReceiptTableModel::textOf(m_receipt, "date", QString());
    const bool posted = ReceiptTableModel::isPosted(m_receipt);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(receiptInfoRow(QStringLiteral("Voucher Number"),
                                     ReceiptTableModel::textOf(m_receipt, "voucher_number", QString()), Icons::receipt,
                                     QStringLiteral("voucherValue"), content));
    layout->addWidget(dividerLine(content));
    layout->addWidget(receiptInfoRow(QStringLiteral("Amount"), ReceiptTableModel::money(m_receipt), Icons::wallet,
                                     QStringLiteral("amountValue"), content, extra.success, true));
    layout->addWidget(dividerLine(content));
    layout->addWidget(receiptInfoRow(QStringLiteral("Date"), SalesText::receiptDetailDate(date), Icons::calendar,
                                     QStringLiteral("dateValue"), content));
    layout->addWidget(dividerLine(content));
    layout->addWidget(receiptInfoRow(QStringLiteral("Financial Year"), SalesText::receiptFinancialYear(date), Icons::note,
                                     QStringLiteral("financialYearValue"), content));
    layout->addWidget(dividerLine(content));
    layout->addWidget(receiptInfoRow(QStringLiteral("Status"), posted ? QStringLiteral("Posted") : QStringLiteral("Unposted"),
                                     Icons::checkCircle, QStringLiteral("statusValue"), content,
                                     posted ? extra.success : extra.warningLight));
    return sectionCard(QStringLiteral("Receipt Summary"), content, QStringLiteral("summaryCard"));
}

QWidget *ReceiptDetailsScreen::ledgerCard()
{
    const auto &extra = AppTheme::palette();
    auto *content = new QWidget;
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(0, 4);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 3);
    auto *band = new QFrame(content);
    band->setObjectName(QStringLiteral("ledgerHeader"));
    band->setStyleSheet(QStringLiteral("#ledgerHeader { background: %1; border-radius: 8px; }").arg(extra.page.name()));
    auto *bandLayout = new QGridLayout(band);
    bandLayout->setContentsMargins(12, 8, 12, 8);
    bandLayout->setColumnStretch(0, 4);
    bandLayout->setColumnStretch(1, 3);
    bandLayout->setColumnStretch(2, 3);
    const char *const heads[] = {"ACCOUNT", "DEBIT", "CREDIT"};
    for (int column = 0; column < 3; ++column)
        bandLayout->addWidget(ledgerCell(QString::fromLatin1(heads[column]), QString(), band,
                                         column == 0 ? Qt::AlignLeft : Qt::AlignRight, extra.muted, true),
                              0, column);
    grid->addWidget(band, 0, 0, 1, 3);
    const QString amount = ReceiptTableModel::money(m_receipt);
    // The receipt account is debited and the customer credited, each with the whole amount.
    grid->addWidget(ledgerCell(ReceiptTableModel::textOf(m_receipt, "receipt_account", QStringLiteral("Unknown Account")),
                               QStringLiteral("debitAccount"), content, Qt::AlignLeft, QColor(), true),
                    1, 0);
    grid->addWidget(ledgerCell(amount, QStringLiteral("debitAmount"), content, Qt::AlignRight, extra.negative, true), 1, 1);
    grid->addWidget(ledgerCell(QStringLiteral("-"), QStringLiteral("debitCredit"), content, Qt::AlignRight, extra.hint), 1, 2);
    grid->addWidget(dividerLine(content), 2, 0, 1, 3);
    auto *customer = new QWidget(content);
    auto *customerLayout = new QVBoxLayout(customer);
    customerLayout->setContentsMargins(0, 0, 0, 0);
    customerLayout->setSpacing(0);
    customerLayout->addWidget(ledgerCell(QStringLiteral("Customer"), QStringLiteral("creditAccount"), customer, Qt::AlignLeft,
                                         QColor(), true));
    const auto party = m_receipt.find("party_name");
    if (party != m_receipt.end() && !party->is_null()) {
        auto *name = roleLabel(ReceiptTableModel::textOf(m_receipt, "party_name", QString()), TextRole::Hint, customer);
        name->setObjectName(QStringLiteral("creditParty"));
        customerLayout->addWidget(name);
    }
    grid->addWidget(customer, 3, 0);
    grid->addWidget(ledgerCell(QStringLiteral("-"), QStringLiteral("creditDebit"), content, Qt::AlignRight, extra.hint), 3, 1);
    grid->addWidget(ledgerCell(amount, QStringLiteral("creditAmount"), content, Qt::AlignRight, extra.success, true), 3, 2);
    return sectionCard(QStringLiteral("Ledger Entries"), content, QStringLiteral("ledgerCard"));
}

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
    label->setWordWrap(true);
    return sectionCard(QStringLiteral("Narration"), label, QStringLiteral("narrationCard"));
}

void ReceiptDetailsScreen::arrange(bool twoColumns)
{
    if (m_arranged && twoColumns == m_twoColumns)
        return;
    m_arranged = true;
    m_twoColumns = twoColumns;
    auto *left = static_cast<QVBoxLayout *>(m_left->layout());
    auto *right = static_cast<QVBoxLayout *>(m_right->layout());
    for (QVBoxLayout *column : {left, right})
        while (QLayoutItem *item = column->takeAt(0))
            delete item;   // the cards stay; only their places go
    const auto place = [](QVBoxLayout *column, std::initializer_list<QWidget *> cards) {
        for (QWidget *card : cards)
            if (card)
                column->addWidget(card);
        column->addStretch();
    };
    if (twoColumns) {
        // Party and narration at the left (4), summary and ledger at the right (6), at most 1200 wide.
        place(left, {m_party, m_narration});
        place(right, {m_summary, m_ledger});
        m_columnsHost->setMaximumWidth(1200);
    } else {
        place(left, {m_party, m_summary, m_ledger, m_narration});
        m_columnsHost->setMaximumWidth(800);
    }
    m_right->setVisible(twoColumns);
}

void ReceiptDetailsScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    arrange(event->size().width() > kTwoColumnsAbove);
}
