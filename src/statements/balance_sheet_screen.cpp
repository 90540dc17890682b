/*
 * Configures the shared statement screen for the balance sheet: the path, texts, accent, check and
 * row builder go to the base as data, and the constructor adds only an object name and a first
 * refresh.
 */
#include "statements/balance_sheet_screen.h"
#include "ui/theme/app_theme.h"
#include "ui/navigation/screen_names.h"
#include "ui/theme/tones.h"

BalanceSheetScreen::BalanceSheetScreen(QString storeId, QString financialYearId, QString label, QWidget *parent)
    : StatementScreen({.path = QString::fromLatin1(StatementsApi::kBalanceSheetPath),
                       .fallbackError = QStringLiteral("Failed to load Balance Sheet"),
                       .title = QStringLiteral("Balance Sheet"),
                       .errorTitle = QStringLiteral("Failed to load Balance Sheet"),
                       .accent = Hue::blue,
                       .check = StatementRows::requireBalanceSheet},
                      StatementRows::balanceSheet, std::move(storeId), std::move(financialYearId), std::move(label), parent)
{
    setObjectName(QString::fromLatin1(ScreenNames::BalanceSheet));
    // Comes last, when the base already holds the path and the check.
    refresh();
}
