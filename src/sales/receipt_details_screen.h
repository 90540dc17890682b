#pragma once
#include "core/json.h"
#include "ui/navigation/screen.h"

class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;

// One receipt, from the register's row alone: who paid, the voucher's summary with its financial
// year and status, the receipt's two ledger lines and its narration. Sends no request.
class ReceiptDetailsScreen : public Screen
{
    Q_OBJECT
public:
    static constexpr int kTwoColumnsAbove = 900;

    explicit ReceiptDetailsScreen(Json receipt, QWidget *parent = nullptr);
    const Json &receipt() const { return m_receipt; }
    bool showsTwoColumns() const { return m_twoColumns; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *sectionCard(const QString &title, QWidget *content, const QString &objectName);
    QWidget *partyCard();
    QWidget *summaryCard();
    QWidget *ledgerCard();
    QWidget *narrationCard();
    void arrange(bool twoColumns);

    Json m_receipt;
    bool m_twoColumns = false;
    bool m_arranged = false;
    QWidget *m_columnsHost = nullptr;
    QHBoxLayout *m_columns = nullptr;
    QWidget *m_left = nullptr;
    QWidget *m_right = nullptr;
    QWidget *m_party = nullptr;
    QWidget *m_summary = nullptr;
    QWidget *m_ledger = nullptr;
    QWidget *m_narration = nullptr;
};
