#pragma once
#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class OnscreenKeyboardAwareField;
class OverlayHost;
class PosPayment;
class QLabel;
class QPushButton;
class QScrollArea;
class StatePanel;
class SplitPaymentModel;

// "Multi-Mode Payment": one amount field per store account over SplitPaymentModel, the grand
// total, the error line and Cancel / Confirm. Confirm records the split; Cancel leaves the sale
// unpaid. A tap outside does not close it.
class SplitPaymentDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 440;

    // Takes ownership of the model.
    SplitPaymentDialog(SplitPaymentModel *model, PosPayment *payment, bool useOnscreenKeyboard,
                       QWidget *parent = nullptr);
    // Opens it for the payment's accounts and the cart's grand total; completes when it has closed.
    static QCoro::Task<> open(QPointer<OverlayHost> host, PosPayment *payment, double grandTotal,
                              bool useOnscreenKeyboard);

    SplitPaymentModel *model() const { return m_model; }
    QList<OnscreenKeyboardAwareField *> fields() const { return m_fields; }
    QLabel *errorLabel() const { return m_error; }
    QLabel *noAccountsLabel() const { return m_noAccounts; }
    StatePanel *accountsState() const { return m_accountsState; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void followModel();
    void showFields();
    void takeLoadedAccounts();
    void refresh();
    void confirm();
    void cancel();

    SplitPaymentModel *m_model;
    QPointer<PosPayment> m_payment;
    QList<OnscreenKeyboardAwareField *> m_fields;
    QLabel *m_error = nullptr;
    QLabel *m_noAccounts = nullptr;
    StatePanel *m_accountsState = nullptr;
    QScrollArea *m_scroll = nullptr;
    bool m_useOnscreenKeyboard = false;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
};
