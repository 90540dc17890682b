#pragma once
#include "core/json.h"
#include "ui/overlays/form_dialog.h"
#include <QList>

class AddStaffFlow;
class BusyButton;
class QAbstractButton;
class OTPInputSection;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QVBoxLayout;

// The add-staff sheet, a form in three pages: a number and a role (two tabs) with "Add", then, for a
// number that is not added, the one-time code ("Verify & Continue") and the new member's name
// ("Finish Registration"). It closes with true once a member was added, or may have been. The
// steps' state and requests are its AddStaffFlow's; their writes go through the form's road.
class CreateStaffBottomSheet : public FormDialog
{
    Q_OBJECT
public:
    CreateStaffBottomSheet(QString storeId, QList<Json> roles, QWidget *parent = nullptr);

    AddStaffFlow *flow() const { return m_flow; }
    QLineEdit *phoneField() const { return m_phone; }
    QLabel *phoneError() const { return m_phoneError; }
    QTabBar *tabs() const { return m_tabs; }
    QList<QPushButton *> roleTiles() const { return m_roleTiles; }
    QPushButton *sendCodeButton() const { return m_sendCode; }
    QLabel *refusalText() const { return m_refusal; }
    OTPInputSection *codeEntry() const { return m_code; }
    QPushButton *resendButton() const { return m_resend; }
    QLabel *waitLabel() const { return m_wait; }
    QPushButton *changePhoneButton() const { return m_changePhone; }
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *addressField() const { return m_address; }
    QLineEdit *cityField() const { return m_city; }
    QLineEdit *stateField() const { return m_state; }
    QLineEdit *pincodeField() const { return m_pincode; }
    int shownStep() const { return currentPage(); }
    // The step's button that saves it: "Add" in the header, then "Verify & Continue", "Finish Registration".
    QAbstractButton *primaryButton() const;
    BusyButton *verifyButton() const { return m_verify; }
    BusyButton *finishButton() const { return m_finish; }

protected:
    std::variant<QString, Saving> prepareSave() override;
    void pageSaved(int page) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildContactStep(QVBoxLayout *column);
    QWidget *buildAccountTab();
    QWidget *buildRoleTab();
    void buildCodeStep(QVBoxLayout *column);
    void buildDetailsStep(QVBoxLayout *column);
    void sync();
    BusyButton *stepButton(const QString &text, QStringView icon, const QString &objectName, QWidget *page);

    AddStaffFlow *m_flow;
    QList<Json> m_roles;
    QWidget *m_progressRow = nullptr;
    QWidget *m_progressFill = nullptr;
    QLabel *m_previewPhone = nullptr;
    QLabel *m_previewRole = nullptr;
    QTabBar *m_tabs = nullptr;
    QLineEdit *m_phone = nullptr;
    QLabel *m_phoneError = nullptr;
    QWidget *m_refusalBox = nullptr;
    QLabel *m_refusal = nullptr;
    QPushButton *m_sendCode = nullptr;
    QList<QPushButton *> m_roleTiles;
    QLabel *m_codeTarget = nullptr;
    QWidget *m_sendingSpinner = nullptr;
    OTPInputSection *m_code = nullptr;
    QPushButton *m_resend = nullptr;
    QLabel *m_wait = nullptr;
    QPushButton *m_changePhone = nullptr;
    QLabel *m_verifiedPhone = nullptr;
    BusyButton *m_verify = nullptr;
    BusyButton *m_finish = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_address = nullptr;
    QLineEdit *m_city = nullptr;
    QLineEdit *m_state = nullptr;
    QLineEdit *m_pincode = nullptr;
    bool m_focusedOnce = false;
};
