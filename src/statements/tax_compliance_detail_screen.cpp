/*
 * Builds a hub page from a fixed table of report cards and sends a click on a card to that
 * report's screen. The constructor lays out a heading and a grid with one button for each entry of
 * cards(), and each button hands its entry to open(). From there the store id and year kept since
 * construction go on to ReportHub::open, or a notice is shown when the entry names no screen.
 */
#include "statements/tax_compliance_detail_screen.h"
#include "ui/kit/report_card.h"
#include "core/financial_year.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/kit/widgets.h"
#include "ui/theme/tones.h"
#include "ui/kit/tone.h"
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

const QList<TaxComplianceDetailScreen::ReportCard> &TaxComplianceDetailScreen::cards()
{
    // Built on the first call and kept until the program ends, so the click handlers can hold
    // references to its entries. Its order is the order in the grid, and a null screen marks a
    // card that only shows a notice.
    static const QList<ReportCard> table{
        {"tds_report", QStringLiteral("TDS Report"),
         QStringLiteral("Section-wise deduction analysis (194C, 194J, etc.) vs expected capability."),
         Icons::receiptLong, ScreenNames::TdsReport},
        {"eway_bill", QStringLiteral("E-Way Bill Register"),
         QStringLiteral("Live tracking of generated E-Way bills and expiry statuses."), Icons::truck,
         ScreenNames::EWayBill},
        {"gst_itc_recon", QStringLiteral("GST ITC Reconciliation"),
         QStringLiteral("Books vs GSTR-2B discrepancy matching. Prevents ITC loss."), Icons::swapHoriz, nullptr},
        {"income_tax", QStringLiteral("Income Tax Computation"),
         QStringLiteral("PBT to Taxable Income adjustments, MAT checks, and Advance Tax schedule."), Icons::calculator,
         ScreenNames::IncomeTaxComputation},
        {"gst_itc_ledger", QStringLiteral("GST Electronic Credit Ledger"),
         QStringLiteral("Running balance of CGST/SGST/IGST dynamically cross-utilized via §49A."), Icons::wallet,
         ScreenNames::GstItcLedger},
    };
    return table;
}

// The body reads m_year because financialYear has already been moved from. The title is set before
// the header, which reads it back through title().
TaxComplianceDetailScreen::TaxComplianceDetailScreen(QString storeId, Json financialYear, QWidget *parent)
    : Screen(parent), m_storeId(std::move(storeId)), m_year(std::move(financialYear))
{
    setObjectName(ScreenNames::TaxComplianceDetail);
    setTitle(QStringLiteral("Tax & Compliance"));

    // The title with the year's label under it, the label left out when empty.
    setHeader(Kit::titleBar(this, title(), FinancialYearRow::label(m_year)));

    QVBoxLayout *column = nullptr;
    QScrollArea *scroll = ReportHub::page(QStringLiteral("taxHubScroll"), this, &column);
    QWidget *body = column->parentWidget();
    auto *headline = new QLabel(QStringLiteral("Tax & Compliance Center"), body);
    QFont heavy = AppTheme::textStyle(AppTheme::TextStyle::TitleLarge);
    heavy.setBold(true);
    headline->setFont(heavy);
    column->addWidget(headline);
    auto *line = roleLabel(QStringLiteral("Statutory reports conforming to Income Tax Act 1961 and GST Act 2017."),
                           TextRole::Muted, body);
    line->setWordWrap(true);
    column->addWidget(line);

    // Two cards to a row, aligned at their tops; the last one beside an empty cell.
    auto *grid = new QGridLayout;
    grid->setSpacing(12);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // Accents go by position, not by report; a sixth card would start again at rose.
    const Kit::Tone accents[] = {Kit::Tone(Hue::rose), Kit::Tone(Hue::indigo), Kit::Tone(Kit::Role::warning),
                                 Kit::Tone(Kit::Role::positive, Kit::Shade::deep), Kit::Tone(Kit::Role::info)};
    int i = 0;
    for (const ReportCard &card : cards()) {
        auto *button = Kit::reportCard(QStringLiteral("report_%1").arg(QLatin1String(card.id)), card.icon,
                                       accents[i % 5].color(), card.title, card.description, false, body);
        connect(button, &QPushButton::clicked, this, [this, &card] { open(card); });
        // The third card, i = 2, lands in row 1, column 0, and the fifth, i = 4, in row 2, column
        // 0.
        grid->addWidget(button, i / 2, i % 2, Qt::AlignTop);
        ++i;
    }
    column->addLayout(grid);
    // Takes the spare height below the grid, so the cards stay at the top.
    column->addStretch();
    contentLayout()->addWidget(scroll);
}

void TaxComplianceDetailScreen::open(const ReportCard &card)
{
    // The click on gst_itc_recon ends here, since there is no screen name to pass on or compare
    // below.
    if (!card.screen) {
        // The card's id, not its title, as the back-end's road names it.
        showSnackMessage(this, QLatin1String(card.id) + QStringLiteral(" \u2014 Coming Soon"), SnackKind::Plain,
                         std::chrono::milliseconds(2000));
        return;
    }
    // The e-way bill register takes the label alone.
    ReportHub::open(this, card.screen, m_storeId, m_year, qstrcmp(card.screen, ScreenNames::EWayBill) != 0);
}
