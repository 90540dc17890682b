#pragma once
#include "sales/payment_register.h"
#include "ui/kit/list_shell.h"
#include <chrono>

class PageLoader;
class PaymentTableModel;
class QLabel;
class QPushButton;
class RegisterViews;
namespace Kit {
class StatBox;
}

// The store's payment register: the first 100 payments, three totals over them (with a note when
// the store has more), a search on voucher number or party, the status chips, and a payment's
// detail.
class PaymentScreen : public Kit::ListShell
{
    Q_OBJECT
public:
    static constexpr int kWideFrom = 768;
    static constexpr std::chrono::milliseconds kSearchDelay{300};

    explicit PaymentScreen(QString storeId, QWidget *parent = nullptr);
    ~PaymentScreen() override;

    const PaymentRegister &payments() const { return m_register; }
    PaymentTableModel *model() const { return m_model; }
    RegisterViews *views() const { return m_views; }
    QLabel *totalsNote() const { return m_note; }

    void selectStatus(PaymentRegister::Status status);
    QCoro::Task<> showDetails(int row);

protected:
    void searchChanged(const QString &text) override;
    void widthChanged(bool wide) override;

private:
    // The register's figures and its rows under the chosen status and search.
    void showRegister();
    void refilter();
    void updateChips();

    QString m_storeId;
    PaymentRegister m_register;
    PageLoader *m_loader = nullptr;
    PaymentTableModel *m_model = nullptr;
    RegisterViews *m_views = nullptr;
    Kit::StatBox *m_count = nullptr;
    Kit::StatBox *m_amount = nullptr;
    Kit::StatBox *m_posted = nullptr;
    QLabel *m_note = nullptr;
    QList<QPushButton *> m_chips;
};
