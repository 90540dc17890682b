#pragma once
#include "parties/new_supplier_form.h"
#include "ui/overlays/form_dialog.h"
#include <QMap>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class QTabBar;
class ToggleSwitch;

// The new-supplier sheet over NewSupplierForm: "Profile" and "Business & GST" tabs, a preview card
// that follows the typing, and "Create". It closes with true once the supplier is registered, or
// may have been (no answer in time): the opener reloads what lists the suppliers. A refusal or
// failure is told in a snack bar and what was typed stays.
class CreateSupplierBottomSheet : public FormDialog
{
    Q_OBJECT
public:
    explicit CreateSupplierBottomSheet(QString storeId, QWidget *parent = nullptr);

    NewSupplierForm *form() const { return m_form; }
    QLineEdit *field(NewSupplierForm::Field field) const { return m_fields.value(field); }
    QPlainTextEdit *areaField() const { return m_area; }
    QLabel *errorLabel(NewSupplierForm::Field field) const { return m_errors.value(field); }
    QTabBar *tabs() const { return m_tabs; }
    ToggleSwitch *gstSwitch() const { return m_gstSwitch; }
    QComboBox *registrationTypeBox() const { return m_typeBox; }
    QLabel *previewName() const { return m_previewName; }
    QLabel *previewCity() const { return m_previewCity; }

protected:
    // "Create": checks the fields (showing what is wrong), then registers.
    std::variant<QString, Saving> prepareSave() override;

private:
    QWidget *fieldBox(NewSupplierForm::Field field, const QString &label, const QString &hint, QWidget *parent);
    void showProblems();
    void updatePreview();

    NewSupplierForm *m_form = nullptr;
    QMap<NewSupplierForm::Field, QLineEdit *> m_fields;
    QMap<NewSupplierForm::Field, QLabel *> m_errors;
    QPlainTextEdit *m_area = nullptr;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    ToggleSwitch *m_gstSwitch = nullptr;
    QWidget *m_gstCard = nullptr;
    QWidget *m_gstFields = nullptr;
    QComboBox *m_typeBox = nullptr;
    QWidget *m_preview = nullptr;
    QLabel *m_previewName = nullptr;
    QLabel *m_previewCity = nullptr;
    QLabel *m_gstChip = nullptr;
    bool m_checked = false;   // errors show once "Create" was pressed
};
