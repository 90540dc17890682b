#pragma once
#include "core/json.h"
#include "settings/order_method_form.h"
#include "settings/settings_api.h"
#include "settings/settings_tab.h"
#include "ui/kit/form_fields.h"
#include "ui/overlays/form_dialog.h"
#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class QCheckBox;
class QComboBox;
class QLabel;
class SettingsCardPanel;
class QPushButton;
class QVBoxLayout;
class MethodCardView;
class MethodListModel;
class MethodSettingsModel;

// The "Orders" and "Payments" tabs: the store's order methods or payment methods as control cards
// with a switch and an edit button (painted, one view over the list however long), and a button that
// adds one from a template.
class MethodsTab : public SettingsTab
{
    Q_OBJECT
public:
    MethodsTab(SettingsApi::MethodKind kind, QString storeId, QWidget *parent = nullptr);

    MethodSettingsModel *model() const { return m_model; }
    void startFetch() override;
    bool isLoading() const override;
    // The cards: MethodCardDelegate::Edit and ::Switch are each card's controls.
    MethodCardView *view() const { return m_view; }
    MethodListModel *listModel() const { return m_list; }
    QPushButton *addButton() const;

    // Opens the add sheet (no record) or the edit sheet; the list is loaded again once it saved.
    QCoro::Task<> openSheet(std::optional<Json> record);

private:
    void showState();
    void onControl(const QModelIndex &index, int action);

    MethodSettingsModel *m_model = nullptr;
    MethodListModel *m_list = nullptr;
    MethodCardView *m_view = nullptr;
    SettingsCardPanel *m_panel = nullptr;
};

// The order method sheet: six amounts, the template and "SAVE METHOD". One save at a time; closes
// with true once saved, and also when it may have been (the opener reloads the list). A wrong amount
// is told under its field, a missing template in a snack.
class OrderMethodSheet : public FormDialog
{
    Q_OBJECT
public:
    OrderMethodSheet(MethodSettingsModel *model, OrderMethodForm form, QWidget *parent = nullptr);
    const OrderMethodForm &form() const { return m_form; }

protected:
    std::variant<QString, Saving> prepareSave() override;

private:
    MethodSettingsModel *m_model;
    OrderMethodForm m_form;
    QList<Kit::LineField> m_inputs;
    QComboBox *m_template = nullptr;
};

// The payment method sheet: "Pass gateway charges to customer", the provider (fixed when editing)
// and "SAVE CONFIGURATION". Saves as the order method sheet does.
class PaymentMethodSheet : public FormDialog
{
    Q_OBJECT
public:
    PaymentMethodSheet(MethodSettingsModel *model, std::optional<Json> method, QWidget *parent = nullptr);

protected:
    std::variant<QString, Saving> prepareSave() override;

private:
    MethodSettingsModel *m_model;
    std::optional<Json> m_method;
    QString m_providerId;   // empty: none chosen
    QCheckBox *m_passCharges = nullptr;
    QComboBox *m_provider = nullptr;
};
