#pragma once
#include "purchases/partner_store_form.h"
#include "ui/kit/form_fields.h"
#include "ui/overlays/form_dialog.h"
#include <QList>
#include <QString>
#include <array>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class Spinner;

// Registers a supplier the back-end does not know yet as a partner store, in four steps (its pages:
// "Next" moves on, "Finish" registers). Shown with OverlayHost::showDialog; it closes with true once
// registered or when it may have been (no answer in time), having said `registered` with the new
// store {"id", "name", "gst_in", "city"} when it was (an empty map without an id): without one the
// opener searches again.
class CreateStoreDialog : public FormDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 550;
    static constexpr int kMaxHeight = 750;

    explicit CreateStoreDialog(QString storeId, QWidget *parent = nullptr);

    PartnerStoreForm *form() const { return m_form; }
    QLineEdit *field(PartnerStoreForm::Field field) const { return m_fields.at(field).edit; }

Q_SIGNALS:
    void registered(const Json &store);

protected:
    void showEvent(QShowEvent *event) override;
    // "Next" moves on (nothing is sent); "Finish" registers.
    std::variant<QString, Saving> prepareSave() override;

private:
    QWidget *buildStepBar();
    QWidget *buildBasicInfo();
    QWidget *buildLocation();
    QWidget *buildBusiness();
    QWidget *buildGst();
    void addField(PartnerStoreForm::Field which, QVBoxLayout *layout, QWidget *page, const QString &label,
                  QStringView icon, const QString &hint, const QString &objectName, bool required);
    void showFieldProblems();
    void refresh();

    PartnerStoreForm *m_form = nullptr;
    std::array<Kit::LineField, PartnerStoreForm::kFieldCount> m_fields;
    QToolButton *m_back = nullptr;
    QList<QPushButton *> m_stepTabs;
    Spinner *m_pinSpinner = nullptr;
    QComboBox *m_state = nullptr;
    QPushButton *m_gstPanel = nullptr;
    QLabel *m_gstPanelNote = nullptr;
    QLabel *m_gstCheck = nullptr;
    QWidget *m_gstInputs = nullptr;
    QComboBox *m_registeredState = nullptr;
    QComboBox *m_registrationType = nullptr;
};
