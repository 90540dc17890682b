#pragma once
#include "parties/party_list_screen.h"

class QToolButton;

// The store's customers page by page: search, the six orders of the SORT sheet, the total
// outstanding over what is loaded, and each customer's report.
class CustomersListScreen : public PartyListScreen
{
    Q_OBJECT
public:
    explicit CustomersListScreen(QString storeId, QWidget *parent = nullptr);

    // SORT: the sheet of orders; a choice (the marked one too) loads the first page.
    QCoro::Task<> showSortOptions();
    void sortBy(const PartyList::SortOption &option);

protected:
    void updateStats() override;
};
