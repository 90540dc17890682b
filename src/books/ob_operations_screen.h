#pragma once
#include "core/json.h"
#include "ui/navigation/screen.h"
#include <QList>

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
    // A year-end dialog's result was unknown: the year's opening balances, read again.
    void openOpeningBalances(const QList<Json> &years, const QString &yearId, const QString &label);

    QString m_storeId;
};
