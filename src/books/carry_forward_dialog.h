/*
 * Declares the window over a CarryForwardFlow: the flow holds the phase, the chosen years and the
 * counts, and the dialog keeps pointers to the widgets that show them. YearEndDialog reaches the
 * flow through the overrides, which supply the write, receive its end and name the year to check.
 */
#pragma once
#include "books/year_end_dialog.h"

class CarryForwardFlow;
class QLabel;
class QPushButton;
class YearField;

// "Year-End Carry Forward": two years, the checks, a confirmation, the one request (the form's write)
// and its counts.
class CarryForwardDialog : public YearEndDialog
{
    Q_OBJECT
public:
    explicit CarryForwardDialog(QString storeId, QWidget *parent = nullptr);
    CarryForwardFlow *flow() const { return m_flow; }
    YearField *sourceField() const { return m_source; }
    YearField *targetField() const { return m_target; }

protected:
    Saving takeSend() override;
    void showEnd(const WriteResult<std::optional<QString>> &result) override;
    QString checkYearId() const override;
    QString checkYearLabel() const override;

private:
    void buildResultPage();
    void sync();
    // The one pointer here without an initializer, so the constructor has to set it before flow()
    // is read.
    CarryForwardFlow *m_flow;
    YearField *m_source = nullptr;
    YearField *m_target = nullptr;
    QLabel *m_refusal = nullptr;
    QLabel *m_warning = nullptr;
    QPushButton *m_initiate = nullptr;
    ConfirmPage m_confirm{};
    QWidget *m_success = nullptr;
    QWidget *m_failure = nullptr;
    QLabel *m_accounts = nullptr;
    QLabel *m_items = nullptr;
    QLabel *m_profit = nullptr;
    QWidget *m_voucherDone = nullptr;
    QLabel *m_voucherError = nullptr;
    QLabel *m_error = nullptr;
};
