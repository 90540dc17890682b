#pragma once
#include "core/loadable.h"
#include "sales/payment_records.h"
#include <QWidget>
#include <optional>

class QLabel;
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

    bool isLoading() const { return m_detail->isLoading(); }
    const std::optional<Payments::PaymentDetail> &details() const { return m_detail->value(); }
    QString errorText() const { return m_detail->failureText(); }
    QSize sizeHint() const override { return {kMaxWidth, kMaxHeight}; }

private:
    void updateHeader();
    // The detail, once it arrived: the header follows it and its page is built.
    void showDetail();
    QWidget *buildDetails(const Payments::PaymentDetail &detail);

    Payments::PaymentVoucher m_payment;
    QString m_storeId;
    Loadable<Payments::PaymentDetail> *m_detail = nullptr;
    bool m_shown = false;
    QLabel *m_status = nullptr;
    QLabel *m_amount = nullptr;
    QLabel *m_date = nullptr;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
};
