/*
 * Ties the year-end dialog's frame to one GenerateVoucherFlow: the overrides pass the write, its
 * result and the chosen year between them, and sync() redraws the widgets from the flow.
 */
#pragma once
#include "books/year_end_dialog.h"

class GenerateVoucherFlow;
class QLabel;
class QPushButton;
class YearField;

// "Generate Opening Voucher": the year, the confirmation, the one request (the form's write) and its
// outcome.
class GenerateVoucherDialog : public YearEndDialog
{
    Q_OBJECT
public:
    explicit GenerateVoucherDialog(QString storeId, QWidget *parent = nullptr);
    GenerateVoucherFlow *flow() const { return m_flow; }
    YearField *yearField() const { return m_field; }

protected:
    Saving takeSend() override;
    void showEnd(const WriteResult<std::optional<QString>> &result) override;
    QString checkYearId() const override;
    QString checkYearLabel() const override;

private:
    void sync();
    // A child of the dialog; flow() lends it out, so callers must not keep it beyond the dialog's
    // life.
    GenerateVoucherFlow *m_flow;
    YearField *m_field = nullptr;
    QPushButton *m_next = nullptr;
    ConfirmPage m_confirm{};
    QLabel *m_line = nullptr;
    QLabel *m_warning = nullptr;
};
