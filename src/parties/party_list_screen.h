#pragma once
#include "parties/party_list.h"
#include "ui/navigation/screen.h"
#include <chrono>

class PartyTableModel;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;
class RegisterViews;
class Spinner;
namespace Kit {
class Banner;
class StatBox;
}

// What the customer and supplier lists share: the banner with SEARCH and REFRESH, the debounced
// search, the three figures, and the rows as a table (wide) or cards (narrow), paged as the list
// scrolls. CustomersListScreen and SuppliersListScreen add their own actions.
class PartyListScreen : public Screen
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
    QLineEdit *searchField() const { return m_searchField; }
    bool isSearchOpen() const { return m_searchOpen; }
    bool isWide() const;
    void setSearchDelay(std::chrono::milliseconds delay);

    // SEARCH: shows the field, or hides it, empties it and loads the first page.
    void toggleSearch();
    // Opens the report of the shown row.
    void openRow(int row);

protected:
    PartyListScreen(PartyList::Kind kind, QString storeId, QWidget *parent);

    QCoro::Task<Json> fetch() override;
    void apply(Json data) override;
    QString errorTextFor(std::exception_ptr error) const override;
    void resizeEvent(QResizeEvent *event) override;

    Kit::Banner *banner() const { return m_banner; }
    // The customers' SORT, first in their banner; none for suppliers.
    QToolButton *sortButton() const { return m_sortButton; }
    // Where a list puts what stands between its figures and its rows (the supplier chips).
    QHBoxLayout *extrasRow() const { return m_extras; }
    virtual void updateStats();
    // A new answer or chip: the figures and the empty state follow the rows.
    void rowsChanged();

    PartyList *m_list = nullptr;
    QGridLayout *m_statsGrid = nullptr;
    Kit::StatBox *m_countBox = nullptr;
    Kit::StatBox *m_outstandingBox = nullptr;
    Kit::StatBox *m_thirdBox = nullptr;   // "Showing" or "Active"

private:
    void updateLayout();

    PartyTableModel *m_model = nullptr;
    Kit::Banner *m_banner = nullptr;
    RegisterViews *m_views = nullptr;
    Spinner *m_moreSpinner = nullptr;
    QTimer *m_searchTimer = nullptr;
    QToolButton *m_sortButton = nullptr;
    QToolButton *m_searchButton = nullptr;
    QWidget *m_searchRow = nullptr;
    QLineEdit *m_searchField = nullptr;
    QHBoxLayout *m_extras = nullptr;
    QLabel *m_skipped = nullptr;
    bool m_searchOpen = false;
    int m_statsLayout = -1;   // 0 narrow, 1 wide
};
