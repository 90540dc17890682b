#pragma once
#include "core/json.h"
#include "pos/pos_choice_sheet.h"
#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class OverlayHost;
class PosPayment;

// "Select Payment Mode": "Unpaid", "Split Payment", then one choice per store account, the
// current mode tinted with a check mark. A tap closes the sheet and sets the mode; "Split
// Payment" then opens the split dialog. Under the choices the sheet says while the accounts load,
// or that their load failed (with Retry); accounts that arrive join the choices.
class PosPaymentModeSheet : public QWidget
{
    Q_OBJECT
public:
    explicit PosPaymentModeSheet(PosPayment *payment, QWidget *parent = nullptr);
    // Completes when the sheet (and a split dialog it opened) has closed.
    static QCoro::Task<> open(QPointer<OverlayHost> host, PosPayment *payment);

    QList<PosChoiceSheet::ChoiceRow *> rows() const { return m_rows; }

private:
    void showRows();

    QPointer<PosPayment> m_payment;
    PosChoiceSheet::ScrollingList m_scroll;
    Json m_shown;   // the accounts the rows show
    QList<PosChoiceSheet::ChoiceRow *> m_rows;
};
