#pragma once
#include "core/json.h"
#include "ui/navigation/screen.h"

class QLabel;
class QPushButton;
class SupplierReview;
namespace Kit {
class DetailPage;
}

// The supplier step of the invoice-scan road: the supplier the reading found, its address, bank and
// invoice context, the lookup by GSTIN and its registration as a store. Closes with {"continue": true,
// "supplierStoreId": id} once the supplier's store id is known; its back arrow closes it with none.
class SupplierDetailsScreen : public Screen
{
    Q_OBJECT
public:
    static constexpr int kTwoColumnsAbove = 800;

    SupplierDetailsScreen(Json purchaseData, QString storeId, QWidget *parent = nullptr);
    SupplierReview *review() const { return m_review; }
    QPushButton *actionButton() const { return m_action; }
    bool showsTwoColumns() const;

    QCoro::Task<> runAction();

private:
    QWidget *buildHeader();
    QWidget *buildStatusCard();
    void updateState();
    void finish(const QString &storeId);

    SupplierReview *m_review = nullptr;
    QWidget *m_statusCard = nullptr;
    QLabel *m_statusTitle = nullptr;
    QLabel *m_statusLine = nullptr;
    QLabel *m_statusIcon = nullptr;       // a tick once found, else an exclamation mark
    QPushButton *m_action = nullptr;
    Kit::DetailPage *m_page = nullptr;
};
