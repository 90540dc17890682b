#pragma once
#include "core/json.h"
#include "ui/theme/app_theme.h"
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class BusyButton;
class OrderDetailsModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

// The status change: one card per status the back-end allows for the order, in its order. An
// option that takes an amount or an account opens to show them; cancelling and a partial return
// ask first. Each opening of the sheet starts from a fresh state and a fresh load of the accounts.
class OrderStatusSheet : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWideFrom = 600;
    static constexpr int kWideMaxWidth = 400;
    static constexpr int kNarrowMaxWidth = 500;
    static constexpr double kMaxHeightShare = 0.85;

    explicit OrderStatusSheet(OrderDetailsModel *model, bool wide, QWidget *parent = nullptr);
    ~OrderStatusSheet() override;

    // Shows the sheet over `context` (a side dialog when the window is wide, else a bottom sheet).
    // True when a change was accepted and the sheet closed on it.
    static QCoro::Task<bool> open(QWidget *context, OrderDetailsModel *model);

    std::optional<QString> expandedOption() const { return m_expanded; }
    std::optional<QString> updatingOption() const { return m_updating; }
    const Json &chosenAccount() const { return m_chosenAccount; }
    QLineEdit *amountField() const { return m_amountField; }
    double orderTotal() const { return m_orderTotal; }

    // A tap on an option's header, and its confirm action.
    void tapOption(int index);
    QCoro::Task<> handleAction(int index);
    void chooseAccount(const Json &accountId);

private:
    void rebuild();
    QWidget *buildOption(int index, const Json &option);
    QCoro::Task<bool> confirm(const QString &title, const QString &text, AppTheme::Role role);
    QCoro::Task<> proceedUpdate(int index, std::optional<double> amount);
    const Json *optionAt(int index) const;

    QPointer<OrderDetailsModel> m_model;
    bool m_wide = false;
    std::optional<QString> m_expanded;   // the expanded option's id
    std::optional<QString> m_updating;   // the option whose change is being sent
    Json m_chosenAccount;                // the chosen account's id; null while none
    double m_orderTotal = 0;
    QString m_amountError;
    QLineEdit *m_amountField = nullptr;
    QVBoxLayout *m_cards = nullptr;
};
