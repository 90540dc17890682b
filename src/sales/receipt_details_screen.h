#pragma once
#include "core/json.h"
#include "ui/navigation/screen.h"

namespace Kit {
class DetailPage;
}

// One receipt, from the register's row alone: who paid, the voucher's summary with its financial
// year and status, the receipt's two ledger lines and its narration. Sends no request.
class ReceiptDetailsScreen : public Screen
{
    Q_OBJECT
public:
    static constexpr int kTwoColumnsAbove = 900;

    explicit ReceiptDetailsScreen(Json receipt, QWidget *parent = nullptr);
    const Json &receipt() const { return m_receipt; }
    bool showsTwoColumns() const;

private:
    QWidget *partyCard();
    QWidget *summaryCard();
    QWidget *ledgerCard();
    QWidget *narrationCard();

    Json m_receipt;
    Kit::DetailPage *m_page = nullptr;
};
