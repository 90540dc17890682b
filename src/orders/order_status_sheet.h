#pragma once
#include "core/json.h"
#include "ui/overlays/form_dialog.h"
#include "ui/theme/app_theme.h"
#include <QPointer>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class OrderDetailsModel;
class QLineEdit;
class QVBoxLayout;

// The status change: one card per status the back-end allows for the order, in its order. An
// option that takes an amount or an account opens to show them; cancelling and a partial return
// ask first. Each opening of the sheet starts from a fresh state and a fresh load of the accounts.
//
// A form of its own frame: each card's confirm (the header of a status sent at the first tap, the
// "Confirm Update" of one that opens) saves it, and the save answers for the card pressed. The
// change goes with the form's pass through the model, which is told how it ended.
class OrderStatusSheet : public FormDialog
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

    void chooseAccount(const Json &accountId);

protected:
    std::variant<QString, Saving> prepareSave() override;

private:
    void rebuild();
    QWidget *buildOption(int index, const Json &option);
    // A tap on the header of an option that opens: it opens or closes.
    void toggleOption(int index);
    QCoro::Task<bool> confirm(const QString &title, const QString &text, AppTheme::Role role);
    // Asks before a cancel or a partial return; a yes saves the card again.
    QCoro::Task<> askFirst(QString id, QString key, double amount);
    const Json *optionAt(int index) const;
    const Json *optionWithId(const QString &id) const;

    QPointer<OrderDetailsModel> m_model;
    bool m_wide = false;
    std::optional<QString> m_expanded;   // the expanded option's id
    std::optional<QString> m_updating;   // the option whose change is being sent
    QString m_pressed;                   // the id of the option whose confirm was pressed
    bool m_answeredYes = false;          // its question was answered: the save sends
    Json m_chosenAccount;                // the chosen account's id; null while none
    double m_orderTotal = 0;
    QString m_amountError;
    QLineEdit *m_amountField = nullptr;
    QVBoxLayout *m_cards = nullptr;
};
