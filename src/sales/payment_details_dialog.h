#pragma once
#include "sales/payment_records.h"
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

// One payment of the register: its header from the row until the detail arrives, then the
// detail's party, voucher data, ledger lines and narration. "Voucher No." and "Account" stay the
// row's.
class PaymentDetailsDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 500;
    static constexpr int kMaxHeight = 750;

    PaymentDetailsDialog(Payments::PaymentVoucher payment, QString storeId, QWidget *parent = nullptr);

    bool isLoading() const { return m_loading; }
    const std::optional<Payments::PaymentDetail> &details() const { return m_details; }
    QString errorText() const { return m_error; }
    QSize sizeHint() const override { return {kMaxWidth, kMaxHeight}; }

private:
    QCoro::Task<> fetchDetails();
    void updateHeader();
    QWidget *buildDetails(const Payments::PaymentDetail &detail);

    Payments::PaymentVoucher m_payment;
    QString m_storeId;
    bool m_loading = true;
    std::optional<Payments::PaymentDetail> m_details;
    QString m_error;
    QLabel *m_status = nullptr;
    QLabel *m_amount = nullptr;
    QLabel *m_date = nullptr;
    QStackedWidget *m_body = nullptr;
};
