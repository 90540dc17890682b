#pragma once
#include "parties/new_supplier_form.h"
#include <QMap>
#include <QWidget>
#include <functional>

class BusyButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class QTabBar;
class ToggleSwitch;

// The new-supplier sheet over NewSupplierForm: "Profile" and "Business & GST" tabs, a preview card
// that follows the typing, and "Create". It closes with true once the supplier is registered, or
// may have been (no answer in time); a refusal or failure is told in a snack bar and what was typed
// stays. `madeOrMaybe` runs whenever the registration was made or may have been, even after the
// sheet was closed while it ran: the opener reloads what lists the suppliers there.
class CreateSupplierBottomSheet : public QWidget
{
    Q_OBJECT
public:
    explicit CreateSupplierBottomSheet(QString storeId, std::function<void()> madeOrMaybe = {},
                                       QWidget *parent = nullptr);

    NewSupplierForm *form() const { return m_form; }
    QLineEdit *field(NewSupplierForm::Field field) const { return m_fields.value(field); }
    QPlainTextEdit *areaField() const { return m_area; }
    QLabel *errorLabel(NewSupplierForm::Field field) const { return m_errors.value(field); }
    QTabBar *tabs() const { return m_tabs; }
    ToggleSwitch *gstSwitch() const { return m_gstSwitch; }
    QComboBox *registrationTypeBox() const { return m_typeBox; }
    BusyButton *createButton() const { return m_create; }
    QLabel *previewName() const { return m_previewName; }
    QLabel *previewCity() const { return m_previewCity; }

    // "Create": checks the fields (showing what is wrong), then registers.
    QCoro::Task<> submit();

private:
    QWidget *fieldBox(NewSupplierForm::Field field, const QString &label, const QString &hint, QWidget *parent);
    void showProblems();
    void updatePreview();

    NewSupplierForm *m_form = nullptr;
    std::function<void()> m_madeOrMaybe;
    QMap<NewSupplierForm::Field, QLineEdit *> m_fields;
    QMap<NewSupplierForm::Field, QLabel *> m_errors;
    QPlainTextEdit *m_area = nullptr;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    ToggleSwitch *m_gstSwitch = nullptr;
    QWidget *m_gstCard = nullptr;
    QWidget *m_gstFields = nullptr;
    QComboBox *m_typeBox = nullptr;
    BusyButton *m_create = nullptr;
    QWidget *m_preview = nullptr;
    QLabel *m_previewName = nullptr;
    QLabel *m_previewCity = nullptr;
    QLabel *m_gstChip = nullptr;
    bool m_checked = false;   // errors show once "Create" was pressed
};
