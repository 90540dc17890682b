#pragma once
#include <QWidget>

class GenerateVoucherFlow;
class QLabel;
class QPushButton;
class QStackedWidget;
class YearField;

// "Generate Opening Voucher": the year, the confirmation, the one request and its outcome.
class GenerateVoucherDialog : public QWidget
{
    Q_OBJECT
public:
    explicit GenerateVoucherDialog(QString storeId, QWidget *parent = nullptr);
    GenerateVoucherFlow *flow() const { return m_flow; }
    YearField *yearField() const { return m_field; }

Q_SIGNALS:
    // After a result that is unknown: the owner asked to read the chosen year's opening balances
    // (the dialog has closed).
    void openingBalancesAsked(const QString &yearId, const QString &label);

private:
    void sync();
    GenerateVoucherFlow *m_flow;
    QStackedWidget *m_pages = nullptr;
    YearField *m_field = nullptr;
    QPushButton *m_next = nullptr;
    QLabel *m_confirm = nullptr;
    QLabel *m_earlier = nullptr;
    QLabel *m_confirmNote = nullptr;
    QPushButton *m_openBalances = nullptr;
    QWidget *m_result = nullptr;
    QLabel *m_headline = nullptr;
    QLabel *m_line = nullptr;
    QLabel *m_warning = nullptr;
    QLabel *m_badge = nullptr;
};
