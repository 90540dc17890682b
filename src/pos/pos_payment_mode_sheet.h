#pragma once
#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class OverlayHost;
class PosPayment;
namespace PosChoiceSheet { class ChoiceRow; }

// "Select Payment Mode": "Unpaid", "Split Payment", then one choice per store account, the
// current mode tinted with a check mark. A tap closes the sheet and sets the mode; "Split
// Payment" then opens the split dialog.
class PosPaymentModeSheet : public QWidget
{
    Q_OBJECT
public:
    explicit PosPaymentModeSheet(PosPayment *payment, QWidget *parent = nullptr);
    // Completes when the sheet (and a split dialog it opened) has closed.
    static QCoro::Task<> open(QPointer<OverlayHost> host, PosPayment *payment);

    QList<PosChoiceSheet::ChoiceRow *> rows() const { return m_rows; }

private:
    QPointer<PosPayment> m_payment;
    QList<PosChoiceSheet::ChoiceRow *> m_rows;
};
