#pragma once
#include "addresses/address_details_form.h"
#include "core/json.h"
#include <QHash>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class BusyButton;
class QLabel;
class QLineEdit;
class WriteOnce;
struct AddressSheetInput;

// Completes the address of the pinned point. Store mode (the store registration's picker)
// takes the shop and street lines and six reviewed fields and closes with the address map;
// user mode takes the shop and street lines, saves a user address on the back-end, keeps it
// as the chosen address and makes store selection the only page. An address entered by hand
// (no lookup found one) shows the six fields in user mode too.
class AddressDetailsBottomSheet : public QWidget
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
    // goes back to its opener, which loads the saved addresses again.
    static QCoro::Task<std::optional<Json>> show(QWidget *context, const AddressSheetInput &input);

    AddressDetailsForm::Mode mode() const { return m_mode; }
    bool showsAllFields() const { return m_mode != AddressDetailsForm::Mode::User; }
    bool isLoading() const;
    AddressDetailsForm::Fields fields() const;

    // Checks the form and shows every message; true when it may be saved.
    bool validateFields();
    // The button: validate, then close with the map (store mode) or save (user mode).
    QCoro::Task<> save();

    QSize sizeHint() const override;

private:
    QLineEdit *addField(class QVBoxLayout *column, const QString &label, const QString &objectName, bool translated,
                        bool isNumber = false, const QString &hint = {});
    void showErrors(const AddressDetailsForm::Errors &errors);
    QCoro::Task<> saveUserAddress();

    QString m_displayName;
    QString m_fullAddress;
    double m_latitude;
    double m_longitude;
    Json m_addressComponents;
    bool m_forStoreCreation;
    AddressDetailsForm::Mode m_mode;
    WriteOnce *m_write = nullptr;

    QLineEdit *m_house = nullptr;
    QLineEdit *m_street = nullptr;
    QLineEdit *m_locality = nullptr;
    QLineEdit *m_city = nullptr;
    QLineEdit *m_district = nullptr;
    QLineEdit *m_state = nullptr;
    QLineEdit *m_pincode = nullptr;
    QLineEdit *m_country = nullptr;
    QHash<QLineEdit *, QLabel *> m_errorLabels;
    BusyButton *m_saveButton = nullptr;
};
