/*
 * Sets up the profit and loss statement by handing the base its path, texts, accent, check and the
 * StatementRows::profitLoss function.
 */
#include "statements/profit_loss_screen.h"
#include "ui/theme/app_theme.h"
#include "ui/navigation/screen_names.h"
#include "ui/theme/tones.h"

ProfitLossScreen::ProfitLossScreen(QString storeId, QString financialYearId, QString label, QWidget *parent)
    : StatementScreen({.path = QString::fromLatin1(StatementsApi::kProfitLossPath),
                       .fallbackError = QStringLiteral("Failed to load Profit & Loss"),
                       .title = QStringLiteral("Profit & Loss"),
                       .errorTitle = QStringLiteral("Failed to load P&L Statement"),
                       .accent = Hue::green,
                       .check = StatementRows::requireProfitLoss},
                      StatementRows::profitLoss, std::move(storeId), std::move(financialYearId), std::move(label), parent)
{
    setObjectName(QString::fromLatin1(ScreenNames::ProfitLoss));
    // Last, when the base is fully built and the object has its name.
    refresh();
}
