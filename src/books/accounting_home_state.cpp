/*
 * Keeps the store's financial-year rows and works out from them how many are active and which year
 * the master screens open on. Rows enter through the constructor or through take(), which replaces
 * the whole list and then emits changed(). fetchRows() is static and only returns an object with
 * "rows" and "skipped"; take() reads these same two keys, so they must change together.
 */
#include "books/accounting_home_state.h"
#include "books/books_api.h"
#include "core/api_exception.h"
#include "core/financial_year.h"
#include "ui/theme/icons.h"
#include "ui/navigation/screen_names.h"

const QList<AccountingHomeState::Category> &AccountingHomeState::categories()
{
    // Built once, on the first call. The position in this list is the index the tiles pass on, and
    // only Leads::Screen entries carry a screen name; the others hold nullptr.
    static const QList<Category> table{
        {"financial_years", QStringLiteral("Financial Reports"), QStringLiteral("P&L, Balance Sheet & Cash Flow"),
         Icons::barChart, Leads::ReportHub, nullptr},
        {"tax_compliance", QStringLiteral("Tax & Compliance"), QStringLiteral("GST / VAT configurations"),
         Icons::shieldTick, Leads::TaxHub, nullptr},
        {"gst_reports", QStringLiteral("GST Reports"), QStringLiteral("GSTR filing & summary"), Icons::receiptLong,
         Leads::ComingSoon, nullptr},
        {"account_groups", QStringLiteral("Account Groups"), QStringLiteral("Classification groupings"),
         Icons::folderOpen, Leads::Screen, ScreenNames::AccountGroups},
        {"accounts", QStringLiteral("Accounts"), QStringLiteral("Ledger account listing"), Icons::listBulleted,
         Leads::Screen, ScreenNames::Accounts},
        {"parties", QStringLiteral("Parties"), QStringLiteral("Customers & vendors"), Icons::people, Leads::Screen,
         ScreenNames::Parties},
        {"opening_balances", QStringLiteral("Opening Balances"), QStringLiteral("Initial balance setup"), Icons::bank,
         Leads::Screen, ScreenNames::OpeningBalances},
        {"ob_operations", QStringLiteral("OB Operations"), QStringLiteral("Opening balance operations"), Icons::tune,
         Leads::Screen, ScreenNames::ObOperations},
    };
    return table;
}

AccountingHomeState::AccountingHomeState(QString storeId, Json rows, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId))
{
    if (rows.is_array())
        for (const Json &row : rows)
            m_rows << row;
    // No signal is emitted here, as nobody can be connected yet; the owner has to read the state
    // once by itself.
    m_known = !m_rows.isEmpty();
}

int AccountingHomeState::activeCount() const
{
    return int(std::count_if(m_rows.begin(), m_rows.end(), [](const Json &row) { return FinancialYearRow::isActive(row); }));
}

Json AccountingHomeState::workingYear() const
{
    for (const Json &row : m_rows)
        if (FinancialYearRow::isActive(row))
            return row;
    // With A inactive, B and C active the loop has already returned B; with none active the answer
    // is A.
    return m_rows.isEmpty() ? Json::object() : m_rows.first();
}

QCoro::Task<Json> AccountingHomeState::fetchRows(QString storeId)
{
    const ReadableRecords read = co_await BooksApi::financialYearRows(std::move(storeId));
    co_return Json::object({{"rows", read.records}, {"skipped", read.skipped}});
}

void AccountingHomeState::take(const Json &answer)
{
    m_rows.clear();
    for (const Json &row : answer.value("rows", Json::array()))
        m_rows << row;
    m_skipped = answer.value("skipped", 0);
    // Set even when the answer held no rows, so an empty list now means the store has none.
    m_known = true;
    // Comes last because directly connected slots read the rows, the skipped count and the known
    // flag at once.
    Q_EMIT changed();
}
