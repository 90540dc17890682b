#pragma once
#include "core/json.h"
#include <QWidget>

// One voucher of the day book in a sheet: status, party, narration, grand total, tax breakdown and
// the voucher's identifying rows. It only shows the record it was given.
class VoucherDetailSheet : public QWidget
{
    Q_OBJECT
public:
    explicit VoucherDetailSheet(const Json &voucher, QWidget *parent = nullptr);
};
