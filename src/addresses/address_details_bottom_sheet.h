#pragma once
#include "addresses/address_details_form.h"
#include "core/json.h"
#include "ui/kit/form_fields.h"
#include "ui/overlays/form_dialog.h"
#include <QHash>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QLineEdit;
class QVBoxLayout;
struct AddressSheetInput;

// Completes the address of the pinned point. Store mode (the store registration's picker)
// takes the shop and street lines and six reviewed fields and closes with the address map;
// user mode takes the shop and street lines, saves a user address on the back-end, keeps it
// as the chosen address and makes store selection the only page. An address entered by hand
// (no lookup found one) shows the six fields in user mode too. The user-mode save goes through the
// form's road; the sheet then closes with true, and its opener moves on to store selection.
class AddressDetailsBottomSheet : public FormDialog
{
    Q_OBJECT
public:
    static constexpr double kHeightFraction = 0.8;
    static constexpr int kMaxWidth = 640;

    AddressDetailsBottomSheet(QString displayName, QString fullAddress, double latitude, double longitude,
                              Json addressComponents, bool forStoreCreation, bool enteredByHand = false,
                              QWidget *parent = nullptr);
    ~AddressDetailsBottomSheet() override;

    // Opens the sheet over the page of `context`; answers the store-mode map, or none. In user mode
    // an empty map when no answer came in time: the address may have been saved, and the picker
    // goes back to its opener, which loads the saved addresses again. Over the only page there is no
    // opener to go back to: the save reads the owner's addresses itself, and goes on to store
    // selection when one is there, or says so and stays open.
    static QCoro::Task<std::optional<Json>> show(QWidget *context, const AddressSheetInput &input);

    AddressDetailsForm::Mode mode() const { return m_mode; }
    bool showsAllFields() const { return m_mode != AddressDetailsForm::Mode::User; }
    AddressDetailsForm::Fields fields() const;

    // Checks the form and shows every message; true when it may be saved.
    bool validateFields();

    QSize sizeHint() const override;

protected:
    // Validates, then closes with the map (store mode) or saves (user mode).
    std::variant<QString, Saving> prepareSave() override;

private:
    QLineEdit *addField(QVBoxLayout *column, const QString &label, const QString &objectName, bool translated,
                        bool isNumber = false, const QString &hint = {});
    void showErrors(const AddressDetailsForm::Errors &errors);

    QString m_displayName;
    QString m_fullAddress;
    double m_latitude;
    double m_longitude;
    Json m_addressComponents;
    bool m_forStoreCreation;
    AddressDetailsForm::Mode m_mode;
    // Set once the user address was saved (not when it only may have been): its opener moves on.
    std::shared_ptr<bool> m_saved = std::make_shared<bool>(false);
    // Over the only page: a save whose answer was lost is checked against the owner's addresses.
    bool m_checkWhenLost = false;

    QLineEdit *m_house = nullptr;
    QLineEdit *m_street = nullptr;
    QLineEdit *m_locality = nullptr;
    QLineEdit *m_city = nullptr;
    QLineEdit *m_district = nullptr;
    QLineEdit *m_state = nullptr;
    QLineEdit *m_pincode = nullptr;
    QLineEdit *m_country = nullptr;
    QHash<QLineEdit *, Kit::LineField> m_lines;
};
