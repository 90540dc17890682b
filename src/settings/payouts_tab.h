#pragma once
#include "settings/payout_account_form.h"
#include "settings/settings_tab.h"
#include "ui/overlays/form_dialog.h"
#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class QCheckBox;
class QComboBox;
class QLabel;
class SettingsCardPanel;
class QLineEdit;
class QPushButton;
class PayoutAccountsModel;
class PayoutCardView;
class PayoutListModel;
class ToggleSwitch;
class YearFilterBox;

// The "Payouts" tab: the store's payout accounts as cards (painted, one view over the list however
// long), a financial-year filter and a button that adds an account.
class PayoutsTab : public SettingsTab
{
    Q_OBJECT
public:
    explicit PayoutsTab(QString storeId, QWidget *parent = nullptr);

    PayoutAccountsModel *model() const { return m_model; }
    void startFetch() override;
    // The accounts or the years are being read.
    bool isLoading() const override;
    YearFilterBox *yearFilter() const { return m_filter; }
    // The cards: PayoutCardDelegate::Edit is each card's control.
    PayoutCardView *view() const { return m_view; }
    PayoutListModel *listModel() const { return m_list; }

    // Opens the add sheet (no account) or the edit sheet; the accounts are loaded again once it saved.
    QCoro::Task<> openSheet(std::optional<StoreBankDetails> account);

private:
    void showState();
    void fillFilter();

    PayoutAccountsModel *m_model = nullptr;
    PayoutListModel *m_list = nullptr;
    PayoutCardView *m_view = nullptr;
    SettingsCardPanel *m_panel = nullptr;
    YearFilterBox *m_filter = nullptr;
};

// The payout account sheet. One save at a time; closes with true once saved, and also when it may
// have been (the opener reloads the list). Empty mandatory fields are told in a snack, an opening
// balance that is no number under its field.
class PayoutAccountSheet : public FormDialog
{
    Q_OBJECT
public:
    PayoutAccountSheet(PayoutAccountsModel *model, PayoutAccountForm form, QWidget *parent = nullptr);
    // What a save would send, read from the fields.
    PayoutAccountForm form() const;

protected:
    std::variant<QString, Saving> prepareSave() override;

private:
    PayoutAccountsModel *m_model;
    PayoutAccountForm m_form;
    QMap<QString, QLineEdit *> m_edits;
    QLabel *m_balanceError = nullptr;
    QComboBox *m_accountType = nullptr;
    QComboBox *m_holderType = nullptr;
    QComboBox *m_year = nullptr;
    ToggleSwitch *m_default = nullptr;
    ToggleSwitch *m_active = nullptr;
};
