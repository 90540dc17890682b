#pragma once
#include "sales/payment_register.h"
#include "ui/navigation/screen.h"
#include <chrono>
#include <memory>
#include <optional>

class PaymentTableModel;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;
class RegisterViews;
namespace Kit {
class StatBox;
}

// The store's payment register: the first 100 payments, three totals over them (with a note when
// the store has more), a search on voucher number or party, the status chips, and a payment's
// detail.
class PaymentScreen : public Screen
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
    QLineEdit *searchField() const { return m_searchField; }
    QLabel *totalsNote() const { return m_note; }
    void setSearchDelay(std::chrono::milliseconds delay);

    void toggleSearch();
    void selectStatus(PaymentRegister::Status status);
    QCoro::Task<> showDetails(int row);

protected:
    QCoro::Task<Json> fetch() override;
    void apply(Json data) override;
    QString errorTextFor(std::exception_ptr error) const override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refilter();
    void updateLayout();
    void updateChips();

    QString m_storeId;
    PaymentRegister m_register;
    std::shared_ptr<std::optional<Payments::PaymentResponse>> m_arrived;
    PaymentTableModel *m_model = nullptr;
    RegisterViews *m_views = nullptr;
    QTimer *m_searchTimer = nullptr;
    QToolButton *m_searchButton = nullptr;
    QWidget *m_searchRow = nullptr;
    QLineEdit *m_searchField = nullptr;
    QGridLayout *m_statsGrid = nullptr;
    Kit::StatBox *m_count = nullptr;
    Kit::StatBox *m_amount = nullptr;
    Kit::StatBox *m_posted = nullptr;
    QLabel *m_note = nullptr;
    QList<QPushButton *> m_chips;
    bool m_searchOpen = false;
    std::optional<bool> m_wideStats;
};
