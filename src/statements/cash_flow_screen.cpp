/*
 * Configures the shared statement screen for the cash flow: what to request, how to check it and
 * how to turn it into rows are passed to the base, leaving only naming and a first refresh here.
 */
#include "statements/cash_flow_screen.h"
#include "ui/theme/app_theme.h"
#include "ui/navigation/screen_names.h"
#include "ui/theme/tones.h"

CashFlowScreen::CashFlowScreen(QString storeId, QString financialYearId, QString label, QWidget *parent)
    : StatementScreen({.path = QString::fromLatin1(StatementsApi::kCashFlowPath),
                       .fallbackError = QStringLiteral("Failed to load Cash Flow"),
                       .title = QStringLiteral("Cash Flow Statement"),
                       .errorTitle = QStringLiteral("Failed to load Cash Flow Statement"),
                       .accent = Hue::blue,
                       .check = StatementRows::requireCashFlow},
                      StatementRows::cashFlow, std::move(storeId), std::move(financialYearId), std::move(label), parent)
{
    setObjectName(QString::fromLatin1(ScreenNames::CashFlow));
    // Runs after the base constructor has taken the settings above.
    refresh();
}
