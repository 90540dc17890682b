#pragma once
#include "parties/party_list.h"
#include "ui/kit/list_shell.h"
#include <chrono>

class PartyTableModel;
class QHBoxLayout;
class QLabel;
class QToolButton;
class RegisterViews;
namespace Kit {
class StatBox;
}

// What the customer and supplier lists share: the banner with SEARCH and REFRESH, the debounced
// search, the three figures, and the rows as a table (wide) or cards (narrow), paged as the list
// scrolls. CustomersListScreen and SuppliersListScreen add their own actions.
class PartyListScreen : public Kit::ListShell
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSearchDelay{500};
    static constexpr int kCustomersWideFrom = 768;    // customers: a table from this width, else cards
    static constexpr int kSuppliersWideAbove = 900;   // suppliers: a table above this width
    static constexpr int kSupplierChevronWidth = 48;

    ~PartyListScreen() override;

    PartyList *list() const { return m_list; }
    PartyTableModel *model() const { return m_model; }
    RegisterViews *views() const { return m_views; }
    bool isWide() const override;
    // Opens the report of the shown row.
    void openRow(int row);

protected:
    PartyListScreen(PartyList::Kind kind, QString storeId, QWidget *parent);

    void searchChanged(const QString &text) override;
    void widthChanged(bool wide) override;

    // The customers' SORT, first in their banner; none for suppliers.
    QToolButton *sortButton() const { return m_sortButton; }
    // Where a list puts what stands between its figures and its rows (the supplier chips).
    QHBoxLayout *extrasRow() const { return m_extras; }
    virtual void updateStats();
    // A new answer or chip: the figures and the empty state follow the rows.
    void rowsChanged();

    PartyList *m_list = nullptr;
    Kit::StatBox *m_countBox = nullptr;
    Kit::StatBox *m_outstandingBox = nullptr;
    Kit::StatBox *m_thirdBox = nullptr;   // "Showing" or "Active"

private:
    PartyTableModel *m_model = nullptr;
    RegisterViews *m_views = nullptr;
    QToolButton *m_sortButton = nullptr;
    QHBoxLayout *m_extras = nullptr;
    QLabel *m_skipped = nullptr;
};
