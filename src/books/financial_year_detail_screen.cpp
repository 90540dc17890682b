/*
 * Builds the report hub of one financial year from the JSON record given to the constructor;
 * nothing is requested here. The constructor does the work once: it derives title, period and
 * badges for the header from the record, then turns the entries of the static card table into
 * buttons on a scrolling page. A click hands the store id and the same record to ReportHub::open
 * together with the card's screen name, so the opened report works on the year shown here.
 */
#include "books/financial_year_detail_screen.h"
#include "books/book_widgets.h"
#include "books/year_badges.h"
#include "core/financial_year.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include "ui/kit/headings.h"
#include "ui/kit/tone.h"
#include "ui/kit/widgets.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

const QList<FinancialYearDetailScreen::ReportCard> &FinancialYearDetailScreen::cards()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The order here is the order on the page, and it also decides which accent a
    // card gets in the constructor.
    static const QList<ReportCard> table{
        {"balance_sheet", QStringLiteral("Balance Sheet"),
         QStringLiteral("Schedule III vertical balance sheet showing Assets, Equity & Liabilities."), Icons::wallet,
         ScreenNames::BalanceSheet},
        {"profit_loss", QStringLiteral("Profit & Loss Account"),
         QStringLiteral("Income statement displaying revenue, expenses, and PAT."), Icons::trendingUp,
         ScreenNames::ProfitLoss},
        {"cash_flow", QStringLiteral("Cash Flow Statement"),
         QStringLiteral("Direct / Indirect cash flows broken down by Operating, Investing, Financing."),
         Icons::receiptLong, ScreenNames::CashFlow},
        {"outstanding", QStringLiteral("Outstanding Analysis"),
         QStringLiteral("Receivables and Payables with 30-day interval aging buckets."), Icons::barChart,
         ScreenNames::Outstanding},
        {"stock_summary", QStringLiteral("Stock Summary"),
         QStringLiteral("WAC Inventory valuation generated dynamically from product batches."), Icons::box,
         ScreenNames::StockSummary},
    };
    return table;
}

FinancialYearDetailScreen::FinancialYearDetailScreen(QString storeId, Json financialYear, QWidget *parent)
    : Screen(parent), m_storeId(std::move(storeId)), m_year(std::move(financialYear))
{
    setObjectName(ScreenNames::FinancialYearDetail);
    // Read from m_year because the parameter was moved from in the initialiser list.
    const QString title = FinancialYearRow::title(m_year);
    setTitle(title);

    // One white header: back, the year's title over its period, and its badges at the right.
    auto *bar = new AppBar(title, AppBar::Tone::Surface, this);
    bar->setBackButton(this);
    QLabel *name = bar->titleLabel();
    name->setObjectName(QStringLiteral("yearTitle"));
    name->setTextFormat(Qt::PlainText);
    QFont heavy = AppTheme::textStyle(AppTheme::TextStyle::TitleLarge);
    heavy.setWeight(QFont::Black);
    name->setFont(heavy);
    auto *names = new QWidget(bar);
    auto *nameColumn = new QVBoxLayout(names);
    nameColumn->setContentsMargins(0, 4, 0, 4);
    nameColumn->setSpacing(0);
    bar->layout()->replaceWidget(name, names);
    // The layout swap alone leaves the label a child of the bar. Changing a widget's parent hides
    // it, hence the show() after it joins the column.
    name->setParent(names);
    nameColumn->addWidget(name);
    name->show();
    const QString period = FinancialYearRow::period(m_year, QStringLiteral("dd MMM yyyy"));
    auto *periodLabel = roleLabel(period, TextRole::Muted, names);
    periodLabel->setObjectName(QStringLiteral("yearPeriod"));
    // A record that yields no period text leaves the title alone in the header, without a blank
    // line under it.
    periodLabel->setVisible(!period.isEmpty());
    nameColumn->addWidget(periodLabel);
    bar->layout()->addWidget(new YearBadges(m_year, bar));
    setHeader(bar);

    QVBoxLayout *column = nullptr;
    QScrollArea *scroll = ReportHub::page(QStringLiteral("reportHubScroll"), this, &column);
    // The widget that carries the column's layout; it becomes the parent of the headings and cards
    // below.
    QWidget *body = column->parentWidget();

    column->addWidget(Kit::badgedHeading(QStringLiteral("Financial Statements"), QStringLiteral("Schedule III compliant"), body));
    column->addWidget(roleLabel(QStringLiteral("Comprehensive reporting complying with Schedule III constraints."),
                                TextRole::Muted, body));
    // Matched to cards() by position: the fourth card, index 3, gets the warning tone. The modulo
    // in the loop makes a sixth card start again at info.
    const Kit::Tone accents[] = {Kit::Role::info, Kit::Tone(Kit::Role::positive, Kit::Shade::deep), Hue::violet,
                                 Kit::Role::warning, Hue::teal};
    int i = 0;
    for (const ReportCard &card : cards()) {
        auto *button = BookWidgets::reportCard(QStringLiteral("report_%1").arg(QLatin1String(card.id)), card.icon,
                                               accents[i++ % 5].color(), card.title, card.description, true, body);
        // The pointer is copied so that the click handler does not hold the loop's reference.
        const char *screen = card.screen;
        connect(button, &QPushButton::clicked, this,
                [this, screen] { ReportHub::open(this, screen, m_storeId, m_year); });
        column->addWidget(button);
    }
    column->addStretch();
    contentLayout()->addWidget(scroll);
}
