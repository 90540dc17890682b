/*
 * Lays out the credit ledger of one year as a heading and four sections on a page. showReport
 * turns the report into m_view, empties the page and calls the add methods, each of which reads
 * its part of m_view and appends one card or band to the page's column. The order of those calls
 * is thus the order on screen. Nothing is updated in place: a refresh rebuilds every section, so
 * pointers to the section widgets should not be kept between reports.
 */
#include "statements/gst_itc_ledger_screen.h"
#include "statements/tax_report_page.h"
#include "ui/kit/shown_label.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/navigation/screen_names.h"
#include "ui/kit/widgets.h"
#include "ui/kit/card.h"
#include "ui/kit/hue_box.h"
#include "ui/theme/tones.h"
#include "ui/kit/panel.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using TaxReports::toneColor;

// The page is made before refresh(), because showReport clears and fills m_page. Unlike the
// sections, the page itself and its pull to refresh are set up just once.
GstItcLedgerScreen::GstItcLedgerScreen(QString storeId, QString financialYearId, QString label, QWidget *parent)
    : ReportScreen({.path = QString::fromLatin1(StatementsApi::kGstItcLedgerPath),
                    .fallbackError = QStringLiteral("Failed to load GST ITC Ledger"),
                    .title = QStringLiteral("GST Electronic Credit Ledger"),
                    .errorTitle = QStringLiteral("Failed to load GST ITC Ledger"),
                    .accent = Hue::teal,
                    .check = TaxReports::requireCreditLedger},
                   std::move(storeId), std::move(financialYearId), std::move(label), parent)
{
    setObjectName(QString::fromLatin1(ScreenNames::GstItcLedger));
    m_page = new TaxReportPage(QStringLiteral("itcLedgerPage"), this);
    PullToRefresh::install(
        m_page, [this] { return !isLoading(); }, [this] { refresh(); });
    setReportContent(m_page);
    refresh();
}

void GstItcLedgerScreen::showReport(const Json &report)
{
    // Stored before any section is built, since the add methods take no arguments and read the
    // view from this member.
    m_view = TaxReports::creditLedger(report);
    // The sections are appended, so without this a second report would put its cards below those
    // of the first.
    m_page->clear();
    auto *heading = new QWidget(m_page);
    auto *column = new QVBoxLayout(heading);
    column->setContentsMargins(4, 4, 4, 0);
    column->setSpacing(4);
    column->addWidget(
        Kit::shownLabel(QStringLiteral("GST Electronic Credit Ledger"), Kit::bodyType(16, QFont::Bold), Ink::title(), heading));
    auto *subtitle = Kit::shownLabel(m_view.subtitle, Kit::bodyType(10.5), Ink::muted(), heading);
    subtitle->setObjectName(QStringLiteral("itcSubtitle"));
    // The subtitle comes from the report view and wraps, so a long one grows downwards rather than
    // widening the page.
    subtitle->setWordWrap(true);
    column->addWidget(subtitle);
    m_page->column()->addWidget(heading);
    addCreditTable();
    addClosingBand();
    addOutputCard();
    addNetPayableCard();
}

// Builds the table from separate rows, each with a layout of its own. The columns line up because
// the head and the credit rows go through the same addRow, with equal margins, spacing and
// stretch.
void GstItcLedgerScreen::addCreditTable()
{
    auto *card = new Kit::Card(QStringLiteral("creditTable"), m_page, Corner::large);
    QVBoxLayout *column = card->body();
    // The head row stands inset, so its rounded ground stays inside the card's corners.
    column->setContentsMargins(8, 8, 8, 1);
    column->setSpacing(0);
    // Shares of the width left after margins and gaps, 11 in all. A row 374 wide loses 12 to
    // margins and 32 to the four gaps; the remaining 330 gives 90 to the tax head and 60 to each
    // amount, as long as no cell needs more.
    const int stretch[] = {3, 2, 2, 2, 2};
    // Takes exactly five cells: the loop uses one index for the cells, the colours and the
    // stretch. A new column has to be added to all three, to the loop's bound and to both kinds of
    // caller.
    const auto addRow = [&](const QStringList &cells, bool head, const QString &name) {
        auto *row = new QFrame(card);
        row->setObjectName(name);
        if (head)
            Kit::ground(row, Kit::Panel::chip, Kit::Fill::page);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(6, 10, 6, 10);
        layout->setSpacing(8);
        // Each column keeps its colour whatever the amount: opening slate, credits green, utilised red.
        const Kit::Tone colours[] = {Kit::Words::title, Kit::Words::body, Kit::Tone(Kit::Role::positive, Kit::Shade::deep),
                                     Kit::Tone(Kit::Role::negative), Kit::Words::title};
        for (int i = 0; i < 5; ++i) {
            // In the credit rows the tax head and the closing amount are heavier than the three
            // amounts between them.
            const QFont f = head ? Kit::bodyType(8.5, QFont::Bold) : Kit::bodyType(10, i == 0 || i == 4 ? QFont::DemiBold : QFont::Normal);
            auto *cell = Kit::shownLabel(cells[i], f, (head ? Kit::Tone(Kit::Words::faint) : colours[i]).color(), row);
            // Cells are named by row and column, so creditHead_0 is the first heading and a credit
            // row's name ending in _4 is its closing amount.
            cell->setObjectName(name + QStringLiteral("_") + QString::number(i));
            // The tax head stays at the left; amounts and their headings go right, so the figures
            // end on one edge.
            if (i > 0)
                cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            layout->addWidget(cell, stretch[i]);
        }
        column->addWidget(row);
    };
    addRow({QStringLiteral("TAX HEAD"), QStringLiteral("OPENING"), QStringLiteral("CREDITS (+)"),
            QStringLiteral("UTILIZED (\u2212)"), QStringLiteral("CLOSING")},
           true, QStringLiteral("creditHead"));
    column->addWidget(dividerLine(card));
    // A view without credits leaves the head row and its line standing alone.
    for (qsizetype i = 0; i < m_view.credits.size(); ++i) {
        const TaxReports::CreditRow &row = m_view.credits[i];
        addRow({row.head, row.opening, row.credits, row.utilized, row.closing}, false,
               QStringLiteral("credit_") + row.head);
        // Lines go between rows, not after the last: three credits give two lines.
        if (i + 1 < m_view.credits.size())
            column->addWidget(dividerLine(card));
    }
    m_page->column()->addWidget(card);
}

// Shows the total taken from the view as it is; nothing is added up here from the rows of the
// table.
void GstItcLedgerScreen::addClosingBand()
{
    auto *band = new Kit::HueBox(QStringLiteral("closingBand"), Hue::teal, m_page);
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(16, 14, 16, 14);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(Kit::shownLabel(QStringLiteral("TOTAL CLOSING ITC"), Kit::bodyType(9, QFont::Bold), Hue::of(Hue::teal), band));
    texts->addWidget(Kit::shownLabel(QStringLiteral("Available credit after utilization"), Kit::bodyType(10), Ink::muted(), band));
    // The texts take all the spare width, which pushes the total to the right edge.
    row->addLayout(texts, 1);
    auto *total = Kit::shownLabel(m_view.totalClosing, Kit::bodyType(17, QFont::Bold), Hue::of(Hue::teal), band);
    total->setObjectName(QStringLiteral("totalClosingItc"));
    row->addWidget(total);
    m_page->column()->addWidget(band);
}

// Lists the output tax per head under its total. The total is red whatever its amount, while each
// row's colour follows the tone the view gives it.
void GstItcLedgerScreen::addOutputCard()
{
    auto *card = new Kit::Card(QStringLiteral("outputCard"), m_page, Corner::large);
    QVBoxLayout *column = card->body();
    column->setContentsMargins(16, 12, 16, 8);
    column->setSpacing(8);
    auto *head = new QHBoxLayout;
    head->addWidget(Kit::shownLabel(QStringLiteral("Output Tax Liability"), Kit::bodyType(12, QFont::Bold), Ink::title(), card), 1);
    auto *total = Kit::shownLabel(m_view.outputTotal, Kit::bodyType(11, QFont::Bold), Kit::Tone(Kit::Role::negative).color(), card);
    total->setObjectName(QStringLiteral("outputTotal"));
    head->addWidget(total);
    column->addLayout(head);
    column->addWidget(dividerLine(card));
    for (qsizetype i = 0; i < m_view.output.size(); ++i) {
        const TaxReports::OutputRow &output = m_view.output[i];
        auto *row = new QHBoxLayout;
        row->addWidget(Kit::shownLabel(output.head, Kit::bodyType(10.5), Ink::title(), card), 1);
        auto *amount = Kit::shownLabel(output.amount, Kit::bodyType(10.5, QFont::DemiBold), toneColor(output.tone).color(), card);
        // Built from the tax head's text, so a row can be found by its head as long as the heads
        // differ from each other.
        amount->setObjectName(QStringLiteral("output_") + output.head);
        row->addWidget(amount);
        column->addLayout(row);
        // As in the credit table, the last row has no line below it; a view without rows shows
        // only the heading, the total and one line.
        if (i + 1 < m_view.output.size())
            column->addWidget(dividerLine(card));
    }
    m_page->column()->addWidget(card);
}

// Closes the page with the cash still to pay. The amount and the note below the title both come
// ready from the view, so this method decides only their look.
void GstItcLedgerScreen::addNetPayableCard()
{
    auto *card = new Kit::Card(QStringLiteral("netPayableCard"), m_page, Corner::large);
    card->body()->setContentsMargins(16, 14, 16, 14);
    auto *row = new QHBoxLayout;
    card->body()->addLayout(row);
    row->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(Kit::shownLabel(QStringLiteral("Net Cash Payable"), Kit::bodyType(12, QFont::Bold), Ink::title(), card));
    auto *note = Kit::shownLabel(m_view.netNote, Kit::bodyType(9), Ink::faint(), card);
    note->setObjectName(QStringLiteral("netNote"));
    // Wrapping lets the note use several lines beside the amount, which keeps its own width.
    note->setWordWrap(true);
    texts->addWidget(note);
    row->addLayout(texts, 1);
    // Red whatever the amount, zero included.
    auto *total = Kit::shownLabel(m_view.netPayable, Kit::bodyType(17, QFont::Bold), Kit::Tone(Kit::Role::negative).color(), card);
    total->setObjectName(QStringLiteral("netPayable"));
    row->addWidget(total);
    m_page->column()->addWidget(card);
}
