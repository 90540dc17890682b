#pragma once
#include "parties/party_list_screen.h"
#include <QList>

class QPushButton;

// The store's suppliers page by page: search, the chips that choose among the loaded rows, the
// balances with their side, the NEW form and each supplier's report. Opened by the route
// "/suppliers" without a store id it asks nothing and says "Store ID is required".
class SuppliersListScreen : public PartyListScreen
{
    Q_OBJECT
public:
    explicit SuppliersListScreen(QString storeId, QWidget *parent = nullptr);

    // A chip: the selected one returns to "View All"; either way the first page loads.
    void tapChip(PartyList::Chip chip);
    QPushButton *chipButton(PartyList::Chip chip) const { return m_chips.value(int(chip)); }
    // NEW: the new-supplier form; the first page loads again when it registered one.
    QCoro::Task<> openNewSupplier();

protected:
    void updateStats() override;

private:
    void updateChips();
    QList<QPushButton *> m_chips;
};
