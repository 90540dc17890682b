#pragma once
#include "ui/navigation/screen.h"

// The year-level operations on the books: the opening-balance voucher, the carry-forward and the
// trial balance.
class OBOperationsScreen : public Screen
{
    Q_OBJECT
public:
    OBOperationsScreen(QString storeId, QString financialYearId, QString label, QWidget *parent = nullptr);

    QCoro::Task<> showGenerateVoucher();
    QCoro::Task<> showCarryForward();
    QCoro::Task<> showTrialBalancePicker();

private:
    QString m_storeId;
};
