#pragma once
#include "core/json.h"
#include "ui/navigation/screen.h"
#include <QColor>

class QHBoxLayout;

// One purchase voucher from the register's row alone: its information, payment, items and price
// breakdown. Sends no request.
class PurchaseDetailsScreen : public Screen
{
    Q_OBJECT
public:
    static constexpr int kTwoColumnsAbove = 900;

    explicit PurchaseDetailsScreen(Json purchase, QWidget *parent = nullptr);
    const Json &purchase() const { return m_purchase; }
    bool showsTwoColumns() const { return m_twoColumns; }

    // ₹1250, ₹1250.5, ₹99.99; absent: ₹0; not a number: "₹" and its text.
    static QString formatCurrency(const Json &value);
    // Upper-cased: PAID/COMPLETED green, PENDING orange, PARTIAL blue, CREDIT/CANCELLED red, absent grey,
    // anything else near-black.
    static QColor statusColor(const Json &status);
    // An item's HSN: inventory's hsn_code, else product's hsn_code, else product's hsn; "N/A" when none.
    static QString hsnOf(const Json &item);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *sectionCard(const QString &title, QWidget *content, const QString &objectName, QWidget *aside = nullptr);
    QWidget *informationCard();
    QWidget *paymentCard();
    QWidget *itemsCard();
    QWidget *breakdownCard();
    QWidget *narrationCard();
    void arrange(bool twoColumns);

    Json m_purchase;
    bool m_twoColumns = false;
    bool m_arranged = false;
    QWidget *m_columnsHost = nullptr;
    QWidget *m_left = nullptr;
    QWidget *m_right = nullptr;
    QWidget *m_information = nullptr;
    QWidget *m_payment = nullptr;
    QWidget *m_items = nullptr;
    QWidget *m_breakdown = nullptr;
    QWidget *m_narration = nullptr;
};
