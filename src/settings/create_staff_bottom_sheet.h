#pragma once
#include "core/json.h"
#include <QList>
#include <QWidget>

class AddStaffFlow;
class BusyButton;
class OTPInputSection;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;

// The add-staff sheet: a number and a role (two tabs), then, for a number that is not added, the
// one-time code and the new member's name. It closes with true once a member was added. All the
// requests and their rules are its AddStaffFlow's.
class CreateStaffBottomSheet : public QWidget
{
    Q_OBJECT
public:
    CreateStaffBottomSheet(QString storeId, QList<Json> roles, QWidget *parent = nullptr);

    AddStaffFlow *flow() const { return m_flow; }
    QLineEdit *phoneField() const { return m_phone; }
    QLabel *phoneError() const { return m_phoneError; }
    QPushButton *addButton() const { return m_add; }
    QTabBar *tabs() const { return m_tabs; }
    QList<QPushButton *> roleTiles() const { return m_roleTiles; }
    QPushButton *sendCodeButton() const { return m_sendCode; }
    QLabel *refusalText() const { return m_refusal; }
    OTPInputSection *codeEntry() const { return m_code; }
    QPushButton *resendButton() const { return m_resend; }
    QLabel *waitLabel() const { return m_wait; }
    BusyButton *verifyButton() const { return m_verify; }
    QPushButton *changePhoneButton() const { return m_changePhone; }
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *addressField() const { return m_address; }
    QLineEdit *cityField() const { return m_city; }
    QLineEdit *stateField() const { return m_state; }
    QLineEdit *pincodeField() const { return m_pincode; }
    BusyButton *finishButton() const { return m_finish; }
    int shownStep() const;

    void submit();
    void finishRegistration();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildContactStep();
    QWidget *buildAccountTab();
    QWidget *buildRoleTab();
    QWidget *buildCodeStep();
    QWidget *buildDetailsStep();
    void sync();

    AddStaffFlow *m_flow;
    QList<Json> m_roles;
    QStackedWidget *m_steps = nullptr;
    QWidget *m_progressRow = nullptr;
    QWidget *m_progressFill = nullptr;
    QPushButton *m_add = nullptr;
    QLabel *m_previewPhone = nullptr;
    QLabel *m_previewRole = nullptr;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_tabPages = nullptr;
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
    BusyButton *m_verify = nullptr;
    QPushButton *m_changePhone = nullptr;
    QLabel *m_verifiedPhone = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_address = nullptr;
    QLineEdit *m_city = nullptr;
    QLineEdit *m_state = nullptr;
    QLineEdit *m_pincode = nullptr;
    BusyButton *m_finish = nullptr;
    bool m_focusedOnce = false;
};
