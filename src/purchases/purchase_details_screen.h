#pragma once
#include "core/json.h"
#include "ui/navigation/screen.h"
#include "ui/kit/tone.h"

namespace Kit {
class DetailPage;
}

// One purchase voucher from the register's row alone: its information, payment, items and price
// breakdown. Sends no request.
class PurchaseDetailsScreen : public Screen
{
    Q_OBJECT
public:
    static constexpr int kTwoColumnsAbove = 900;

    explicit PurchaseDetailsScreen(Json purchase, QWidget *parent = nullptr);
    const Json &purchase() const { return m_purchase; }
    bool showsTwoColumns() const;

    // ₹1250, ₹1250.5, ₹99.99; absent: ₹0; not a number: "₹" and its text.
    static QString formatCurrency(const Json &value);
    // Upper-cased: PAID/COMPLETED green, PENDING orange, PARTIAL blue, CREDIT/CANCELLED red, absent grey,
    // anything else near-black.
    static Kit::Tone statusColor(const Json &status);
    // An item's HSN: inventory's hsn_code, else product's hsn_code, else product's hsn; "N/A" when none.
    static QString hsnOf(const Json &item);

private:
    QWidget *informationCard();
    QWidget *paymentCard();
    QWidget *itemsCard();
    QWidget *breakdownCard();
    QWidget *narrationCard();

    Json m_purchase;
    Kit::DetailPage *m_page = nullptr;
};
