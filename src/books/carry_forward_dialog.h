#pragma once
#include <QWidget>

class CarryForwardFlow;
class QLabel;
class QPushButton;
class QStackedWidget;
class YearField;

// "Year-End Carry Forward": two years, the checks, a confirmation, the one request and its counts.
class CarryForwardDialog : public QWidget
{
    Q_OBJECT
public:
    explicit CarryForwardDialog(QString storeId, QWidget *parent = nullptr);
    CarryForwardFlow *flow() const { return m_flow; }
    YearField *sourceField() const { return m_source; }
    YearField *targetField() const { return m_target; }

Q_SIGNALS:
    // After a result that is unknown: the owner asked to read the target year's opening balances
    // (the dialog has closed).
    void openingBalancesAsked(const QString &yearId, const QString &label);

private:
    QWidget *buildResultPage();
    void sync();
    CarryForwardFlow *m_flow;
    QStackedWidget *m_pages = nullptr;
    YearField *m_source = nullptr;
    YearField *m_target = nullptr;
    QLabel *m_refusal = nullptr;
    QLabel *m_warning = nullptr;
    QLabel *m_earlier = nullptr;
    QLabel *m_confirmNote = nullptr;
    QPushButton *m_initiate = nullptr;
    QLabel *m_confirm = nullptr;
    QWidget *m_result = nullptr;
    QWidget *m_success = nullptr;
    QWidget *m_failure = nullptr;
    QLabel *m_accounts = nullptr;
    QLabel *m_items = nullptr;
    QLabel *m_profit = nullptr;
    QWidget *m_voucherDone = nullptr;
    QLabel *m_voucherError = nullptr;
    QLabel *m_error = nullptr;
    QLabel *m_failureBadge = nullptr;
    QLabel *m_failureHead = nullptr;
    QPushButton *m_openBalances = nullptr;
};
