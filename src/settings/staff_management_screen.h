#pragma once
#include "core/json.h"
#include "ui/navigation/screen.h"
#include <QHash>
#include <QList>
#include <qcoro/qcorotask.h>

class QLabel;
class QMenu;
class QWidget;
class StaffListModel;
class StaffListView;
class WriteOnce;

// The store's staff with their roles: a table on a wide body and cards on a narrow one, a role
// change that shows at once and turns back when the back-end does not take it (one at a time for a
// member; one without an answer in time reloads the list), the add-staff sheet and each member's
// face registration. Staff and roles load together and reload whole.
class StaffManagementScreen : public Screen
{
    Q_OBJECT
public:
    static constexpr int kTableWidth = 800;   // a body wider than this shows the table

    explicit StaffManagementScreen(QString storeId, QWidget *parent = nullptr);

    QString storeId() const { return m_storeId; }
    StaffListModel *staff() const { return m_staff; }
    StaffListView *list() const { return m_list; }
    QList<Json> roles() const { return m_roles; }
    bool showsTable() const;

    // The action menu of a member: "Edit Role", "View Attendance", "Register Face".
    QMenu *actionMenu(int row, QWidget *parent);
    QCoro::Task<> openAddStaff();
    QCoro::Task<> openRolePicker(int row);
    // The role change to the named role: shown at once, turned back on a refusal or a failure.
    // Nothing is sent while the member's last change is under way.
    QCoro::Task<> changeRole(int row, QString roleName);
    void openFaceRegistration(int row);

protected:
    QCoro::Task<Json> fetch() override;
    void apply(Json data) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildBanner();
    void layoutBody();
    // The write of one member's role.
    WriteOnce *roleWrite(const Json &staffId);

    QString m_storeId;
    QList<Json> m_roles;
    StaffListModel *m_staff = nullptr;
    StaffListView *m_list = nullptr;
    QWidget *m_tableHeader = nullptr;   // the table's headings
    QWidget *m_banner = nullptr;
    QHash<QString, WriteOnce *> m_roleWrites;   // by the member's id in its text form
};
