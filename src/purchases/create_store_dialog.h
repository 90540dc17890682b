#pragma once
#include "purchases/partner_store_form.h"
#include "purchases/purchase_widgets.h"
#include <QList>
#include <QString>
#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class Spinner;

// Registers a supplier the back-end does not know yet as a partner store, in four steps. Shown with
// OverlayHost::showDialog; it closes with the new store {"id", "name", "gst_in", "city"} (a Json
// map) once registered, with an empty map when it was registered without an id or no answer came
// in time (it may have been registered), or with nothing. It cannot be closed while it registers.
class CreateStoreDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 550;
    static constexpr int kMaxHeight = 750;

    explicit CreateStoreDialog(QString storeId, QWidget *parent = nullptr);

    PartnerStoreForm *form() const { return m_form; }
    QLineEdit *field(PartnerStoreForm::Field field) const { return m_fields.at(field).edit; }
    QPushButton *nextButton() const { return m_next; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildStepBar();
    QWidget *buildBasicInfo();
    QWidget *buildLocation();
    QWidget *buildBusiness();
    QWidget *buildGst();
    void addField(PartnerStoreForm::Field which, QVBoxLayout *layout, QWidget *page, const QString &label,
                  QStringView icon, const QString &hint, const QString &objectName, bool required);
    void next();
    void showFieldProblems();
    void refresh();

    PartnerStoreForm *m_form = nullptr;
    std::array<PurchaseWidgets::Field, PartnerStoreForm::kFieldCount> m_fields;
    QToolButton *m_back = nullptr;
    QPushButton *m_next = nullptr;
    QList<QPushButton *> m_stepTabs;
    QStackedWidget *m_pages = nullptr;
    Spinner *m_pinSpinner = nullptr;
    QComboBox *m_state = nullptr;
    QPushButton *m_gstPanel = nullptr;
    QLabel *m_gstPanelNote = nullptr;
    QLabel *m_gstCheck = nullptr;
    QWidget *m_gstInputs = nullptr;
    QComboBox *m_registeredState = nullptr;
    QComboBox *m_registrationType = nullptr;
    bool m_shown = false;
};
