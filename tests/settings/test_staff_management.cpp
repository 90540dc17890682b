/*
 * Drives the staff screen against a fake backend: loading staff and roles, changing a role, adding
 * a member and opening the row actions. Screen tests script the answers first, then open() pushes
 * the screen over a placeholder page; openLoaded() does both and waits until loading ends. Reading
 * the list and adding a member are POSTs to the same path, told apart by the body's "create" flag,
 * while a role change is a PUT there. Holding a request stops the exchange half way, so the state
 * before the answer can be checked, and releasing it lets the flow go on. The backend is shared by
 * the whole run, so init() resets it before each test and cleanup() closes the window after it.
 */
#include "app/screen_catalog.h"
#include "core/api_service.h"
#include "core/json.h"
#include "core/write_once.h"
#include "platform/fake_video_recorder.h"
#include "core/spawn.h"
#include "settings/create_staff_bottom_sheet.h"
#include "settings/face_registration_screen.h"
#include "settings/staff_list_view.h"
#include "settings/staff_management_screen.h"
#include "settings/staff_roster.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/kit/busy_button.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/navigation/screen_registry.h"
#include "ui/overlays/overlay_host.h"
#include <QTabBar>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace test_staff_management {

namespace {
const QString kStaff = QStringLiteral("/store-staff/");
const QString kRoles = QStringLiteral("/view-user-roles/");

// The text must be valid JSON, since the parsed value is taken with no fallback.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

// Two roles share the name "Cashier" so the tests can tell that the first id, r2, is the one sent.
// The last has no name, which makes it the current role of a member without one and gives the
// picker an "Unknown" tile. Tests rely on this order when they index the tiles.
const Json kRoleList = J(R"([{"id":"r1","role_name":"Manager","description":"Runs the store"},
                             {"id":"r2","role_name":"Cashier"},
                             {"id":"r3","role_name":"Cashier"},
                             {"id":"r4"}])");
// The first member has a phone number sent as a number, the second one sent as text. The second
// also lacks a first name and a role name, so row 1 is the row for fallback wording and row 0 the
// one for ordinary changes.
const Json kStaffList = J(R"([{"id":"s1","user_first_name":"ravi","role_name":"Manager","user_phone_number":919845012345},
                              {"id":"s2","user_phone_number":"919800000000"}])");
} // namespace

class TestStaffManagement : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;
    ScreenFixture f;
    // The pointer turns null when the screen is destroyed, so it does not dangle between tests
    // while this test object lives on.
    QPointer<StaffManagementScreen> screen;

    // The default width of 1366 is above the 800 limit, so tests that pass no size get the table
    // layout. Answers have to be scripted before this call, because pushing the screen starts its
    // loading.
    void open(QSize size = QSize(1366, 768))
    {
        f.openWindow(size);
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Menu"), QStringLiteral("Menu"), {}));
        // The placeholder below gives Back somewhere to go, so a test that finds this screen still
        // on top knows that leaving was refused and not merely impossible.
        screen = new StaffManagementScreen(QStringLiteral("store-1"));
        (void)f.navigator->push(screen);
    }
    void openLoaded(const Json &staff = kStaffList, const Json &roles = kRoleList)
    {
        // Both answers are in place before open(), and the call returns with one staff read and
        // one roles read already counted. Tests that compare countOf() afterwards start from 1,
        // not 0.
        backend->on("POST", kRoles, FakeResponse::envelope(200, roles));
        backend->on("POST", kStaff, FakeResponse::envelope(200, staff));
        open();
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(screen->errorText(), QString());
    }
    // Reads the role as displayed, so a member without a role name gives "Staff" here and not an
    // empty string. Compare whole records where that difference matters.
    QString roleOf(int row) const { return StaffRoster::roleShown(screen->staff()->record(row)); }

private Q_SLOTS:
    void initTestCase()
    {
        // One backend serves the whole run; the check stops the run early if it could not be
        // started, before init() dereferences the pointer.
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    void init()
    {
        // Scripted answers, holds and counts must not leak from one test into the next, so the
        // reset comes before anything else is set up.
        resetForNextTest(*backend);
        registerAppScreens(ScreenRegistry::instance());
        // The token is stored before a screen exists, and the task is awaited so that the first
        // request cannot overtake it.
        awaitTask(ApiService::updateTokens(QStringLiteral("owner-token"), std::nullopt));
        // Installed with nothing in it, which is why actionMenu() can expect "No cameras found"
        // without touching real hardware.
        FakeVideoRecorder::install({});
    }
    void cleanup()
    {
        // The host is null in tests that open no window, such as roster(). Snack bars are cleared
        // while the host is still there, before the window is closed.
        if (f.host)
            f.host->clearSnackBars();
        f.closeWindow();
        FakeVideoRecorder::uninstall();
    }

    // Checks the display helpers on bare records, without a window. A missing first name gives the
    // initial "U", an empty name and "this user" in the prompt, while "ravi" gives "R". A phone
    // number sent as a JSON number comes out as its plain digits, and an empty email counts as no
    // contact at all.
    void roster()
    {
        const Json named = J(R"({"user_first_name":"ravi","role_name":"Manager","user_phone_number":919845012345})");
        const Json bare = J(R"({"user_email":"x@example.in"})");
        QCOMPARE(StaffRoster::initial(named), QStringLiteral("R"));
        QCOMPARE(StaffRoster::initial(bare), QStringLiteral("U"));
        QCOMPARE(StaffRoster::firstName(bare), QString());
        QCOMPARE(StaffRoster::roleShown(bare), QStringLiteral("Staff"));
        QCOMPARE(StaffRoster::phone(named), QStringLiteral("919845012345"));
        QCOMPARE(StaffRoster::pickerPrompt(named), QStringLiteral("Select a new role for ravi"));
        QCOMPARE(StaffRoster::pickerPrompt(bare), QStringLiteral("Select a new role for this user"));
        QVERIFY(StaffRoster::hasContactStrip(bare));
        QVERIFY(!StaffRoster::hasContactStrip(J(R"({"user_email":""})")));
    }

    // A member without a role name matches only a role without one; "Staff" is never matched.
    void currentRole_data()
    {
        QTest::addColumn<Json>("member");
        QTest::addColumn<Json>("role");
        QTest::addColumn<bool>("current");
        QTest::newRow("same name") << J(R"({"role_name":"Cashier"})") << J(R"({"role_name":"Cashier"})") << true;
        QTest::newRow("other name") << J(R"({"role_name":"Cashier"})") << J(R"({"role_name":"Manager"})") << false;
        QTest::newRow("both without") << J("{}") << J(R"({"id":"r4"})") << true;
        QTest::newRow("member without") << J("{}") << J(R"({"role_name":"Staff"})") << false;
        QTest::newRow("role without") << J(R"({"role_name":"Staff"})") << J("{}") << false;
    }
    void currentRole()
    {
        QFETCH(Json, member);
        QFETCH(Json, role);
        QFETCH(bool, current);
        QCOMPARE(StaffRoster::isCurrentRole(member, role), current);
    }

    // The first role with the name wins, so "Cashier" gives r2 and not r3. "Waiter" exists but has
    // no id, and that reads the same as the unknown "Owner": no value, so a caller has nothing to
    // send.
    void roleIdForName()
    {
        QList<Json> roles;
        for (const Json &role : kRoleList)
            roles << role;
        roles << J(R"({"role_name":"Waiter"})");
        QCOMPARE(StaffRoster::roleIdForName(roles, QStringLiteral("Cashier")), std::optional<Json>(Json("r2")));
        QCOMPARE(StaffRoster::roleIdForName(roles, QStringLiteral("Waiter")), std::optional<Json>());
        QCOMPARE(StaffRoster::roleIdForName(roles, QStringLiteral("Owner")), std::optional<Json>());
    }

    // Both lists are asked at once, and the screen waits for both.
    void loadsTogether()
    {
        // Holding both paths before the screen opens is what proves the requests overlap: if the
        // second waited for the first one's answer, its held count would stay at 0.
        backend->hold("POST", kRoles);
        backend->hold("POST", kStaff);
        backend->on("POST", kRoles, FakeResponse::envelope(200, kRoleList));
        backend->on("POST", kStaff, FakeResponse::envelope(200, kStaffList));
        open();
        QTRY_COMPARE(backend->heldCount("POST", kRoles), 1);
        QTRY_COMPARE(backend->heldCount("POST", kStaff), 1);
        // The bodies are compared as bytes, so a changed key order or an extra key fails as well
        // as a wrong value.
        QCOMPARE(jsonBytes(backend->requestsTo("POST", kStaff).first().json()),
                 QByteArray(R"({"store_id":"store-1","view":true,"create":false,"staff_data":{}})"));
        QCOMPARE(jsonBytes(backend->requestsTo("POST", kRoles).first().json()), QByteArray(R"({"store_id":"store-1"})"));
        backend->release("POST", kStaff);
        // The staff answer gets time to arrive and be handled. Without the pause the loading check
        // could pass merely because nothing had been processed yet.
        spinEventLoop(50);
        QVERIFY(screen->isLoading());
        backend->release("POST", kRoles);
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(screen->staff()->rowCount(), 2);
        QCOMPARE(screen->roles().size(), 4);
        QVERIFY(!screen->showsEmptyState());
    }

    // Either failure shows its whole text; a refused list is a failure, not "No Staff Members".
    void failures_data()
    {
        QTest::addColumn<FakeResponse>("roles");
        QTest::addColumn<FakeResponse>("staff");
        QTest::addColumn<QString>("error");
        QTest::newRow("roles failed") << FakeResponse::text(500, "x") << FakeResponse::envelope(200, kStaffList)
                                      << "Failed to fetch user roles: The server refused (HTTP 500).";
        QTest::newRow("staff failed") << FakeResponse::envelope(200, kRoleList) << FakeResponse::text(502, "x")
                                      << "Failed to fetch store staff: The server refused (HTTP 502).";
        QTest::newRow("staff refused") << FakeResponse::envelope(200, kRoleList)
                                       << FakeResponse::envelope(403, nullptr, QStringLiteral("Not your store"))
                                       << "Failed to fetch store staff: Not your store";
        QTest::newRow("roles refused") << FakeResponse::envelope(400, nullptr, QStringLiteral("No roles here"))
                                       << FakeResponse::envelope(200, Json::array())
                                       << "Failed to fetch user roles: No roles here";
    }
    // Each row supplies one good answer and one bad one. In "roles refused" the staff list is a
    // valid empty array, so the last check shows that the error takes the place of the empty
    // panel.
    void failures()
    {
        QFETCH(FakeResponse, roles);
        QFETCH(FakeResponse, staff);
        QFETCH(QString, error);
        backend->on("POST", kRoles, roles);
        backend->on("POST", kStaff, staff);
        open();
        QTRY_VERIFY(!screen->isLoading());
        QVERIFY2(screen->errorText().startsWith(error), qPrintable(screen->errorText()));
        QVERIFY(!screen->showsEmptyState());
    }

    // With both failing, the first failure to arrive is shown.
    void firstFailureWins()
    {
        // Only the roles are held, which fixes the order of arrival: the staff refusal comes first
        // although both requests are out.
        backend->hold("POST", kRoles);
        backend->on("POST", kRoles, FakeResponse::envelope(400, nullptr, QStringLiteral("roles late")));
        backend->on("POST", kStaff, FakeResponse::envelope(400, nullptr, QStringLiteral("staff first")));
        open();
        QTRY_COMPARE(backend->heldCount("POST", kRoles), 1);
        QTRY_COMPARE(backend->countOf("POST", kStaff), 1);
        // The count shows that the request reached the backend, not that its answer was handled.
        // This pause lets the staff failure land before the roles are released.
        spinEventLoop(50);
        backend->release("POST", kRoles);
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(screen->errorText(), QStringLiteral("Failed to fetch store staff: staff first"));
    }

    // An empty staff list with roles present is a successful load, so the panel appears without an
    // error text. The add button must keep working here, as this is the state in which the first
    // member is added.
    void emptyPanel()
    {
        openLoaded(Json::array());
        QVERIFY(screen->showsEmptyState());
        auto *title = screen->findChild<QLabel *>(QStringLiteral("emptyTitle"));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("No Staff Members"));
        // "NEW" still opens the sheet with the roles.
        QTest::mouseClick(screen->findChild<QToolButton *>(QStringLiteral("addStaffButton")), Qt::LeftButton);
        QTRY_COMPARE(f.host->modalCount(), 1);
    }

    // The limit itself still belongs to the narrow layout: 800 gives no table, 801 gives one.
    void tableAboveEightHundred_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("table");
        QTest::newRow("800") << 800 << false;
        QTest::newRow("801") << 801 << true;
    }
    void tableAboveEightHundred()
    {
        QFETCH(int, width);
        QFETCH(bool, table);
        backend->on("POST", kRoles, FakeResponse::envelope(200, kRoleList));
        backend->on("POST", kStaff, FakeResponse::envelope(200, kStaffList));
        open(QSize(width, 700));
        QTRY_VERIFY(!screen->isLoading());
        // Makes sure the screen really got the requested width; otherwise a window forced to
        // another size would test the wrong side of the limit.
        QCOMPARE(screen->width(), width);
        QCOMPARE(screen->showsTable(), table);
        QCOMPARE(screen->findChild<QWidget *>(QStringLiteral("staffTableHeader"))->isVisible(), table);
    }

    // The change shows at once, is sent with the first role of that name, and stays when accepted.
    // A reload under way when a role is changed answers the roster as it stood before: it is not drawn
    // over the change, and the roster is read again once the change has its answer.
    void aRoleChangeDuringAReloadIsKept()
    {
        openLoaded();
        backend->on("PUT", kStaff, FakeResponse::envelope(200, nullptr, QStringLiteral("Staff updated")));
        // The hold starts after the first load, so it catches the reload and the later read but
        // not the opening one. The PUT is not held and is answered straight away.
        backend->hold("POST", kStaff);
        screen->refresh();
        QTRY_COMPARE(backend->heldCount("POST", kStaff), 1);
        QVERIFY(awaitTask(screen->changeRole(0, QStringLiteral("Cashier"))).ok());
        QTRY_COMPARE(backend->heldCount("POST", kStaff), 2);   // read again once the change ended
        // This answer still lists row 0 as "Manager". Drawn over the change, it would turn the row
        // back, and the wait that follows gives such a mistake time to show.
        QVERIFY(backend->release("POST", kStaff));          // the roster from before the change
        QTest::qWait(50);
        QCOMPARE(roleOf(0), QStringLiteral("Cashier"));
        // Lets the second read go so that no request stays held. Nothing is checked after it,
        // because the scripted list still says "Manager".
        backend->releaseAll("POST", kStaff);
    }

    // Checks the role before and after the answer. The row is compared right after startTask(),
    // with no waiting, so changeRole() has to update the roster before it first suspends.
    void roleChangeAccepted()
    {
        openLoaded();
        backend->hold("PUT", kStaff);
        backend->on("PUT", kStaff, FakeResponse::envelope(200, nullptr, QStringLiteral("Staff updated")));
        auto change = startTask(screen->changeRole(0, QStringLiteral("Cashier")));
        QCOMPARE(roleOf(0), QStringLiteral("Cashier"));
        QTRY_COMPARE(backend->heldCount("PUT", kStaff), 1);
        // The name "Cashier" becomes r2, the id of the first role with that name; the member is
        // addressed by record id and not by row.
        QCOMPARE(jsonBytes(backend->requestsTo("PUT", kStaff).first().json()),
                 QByteArray(R"({"data_to_be_updated":{"role_id":"r2"},"staff_id":"s1","store_id":"store-1"})"));
        backend->release("PUT", kStaff);
        QTRY_VERIFY(change->finished);
        QCOMPARE(roleOf(0), QStringLiteral("Cashier"));
        QCOMPARE(snackText(f.host), QStringLiteral("Role updated to Cashier"));
        QCOMPARE(backend->countOf("POST", kStaff), 1);   // no reload
    }

    // A refusal gives a fixed message and drops the server's "No", while a failed request adds its
    // cause. The last row uses the member without a role name, where going back means removing the
    // name again.
    void roleChangeReverted_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << 0 << FakeResponse::envelope(400, nullptr, QStringLiteral("No")) << "Failed to update role";
        QTest::newRow("failed") << 0 << FakeResponse::text(500, "x")
                                << "Error updating role: Failed to update store staff: The server refused (HTTP 500).";
        QTest::newRow("member without a role") << 1 << FakeResponse::envelope(400, nullptr) << "Failed to update role";
    }
    void roleChangeReverted()
    {
        QFETCH(int, row);
        QFETCH(FakeResponse, answer);
        QFETCH(QString, message);
        openLoaded();
        // The whole record is kept for comparison, because roleOf() would show "Staff" for both a
        // missing and an empty role name and so hide a revert that left a key behind.
        const Json before = screen->staff()->record(row);
        backend->on("PUT", kStaff, answer);
        awaitTask(screen->changeRole(row, QStringLiteral("Cashier")));
        QCOMPARE(screen->staff()->record(row), before);
        QVERIFY2(snackText(f.host).startsWith(message), qPrintable(snackText(f.host)));
    }

    // A member's role takes one change at a time: another change or the picker while one is under way
    // does nothing. A change without an answer in time may have been made: the owner is told, the
    // list is read again, and then the member's role may be changed again.
    void roleChangeOneAtATime_data()
    {
        QTest::addColumn<bool>("timesOut");
        QTest::newRow("changed again") << false;
        QTest::newRow("no answer in time") << true;
    }
    void roleChangeOneAtATime()
    {
        QFETCH(bool, timesOut);
        openLoaded();
        if (timesOut) {
            // The override shortens the wait to 300 ms, and the hanging answer makes sure the
            // limit is reached. In the other case the request is held and answered normally.
            ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
            backend->on("PUT", kStaff, FakeResponse::hang());
        } else {
            backend->hold("PUT", kStaff);
            backend->on("PUT", kStaff, FakeResponse::envelope(200, nullptr));
        }
        auto first = startTask(screen->changeRole(0, QStringLiteral("Cashier")));
        QTRY_COMPARE(backend->countOf("PUT", kStaff), 1);
        // This can be awaited while the first change is still open, because it returns without
        // sending anything. The PUT count below stays at 1, the first change's own.
        awaitTask(screen->changeRole(0, QStringLiteral("Manager")));
        auto picking = startTask(screen->openRolePicker(0));
        QTRY_VERIFY(picking->finished);
        QCOMPARE(f.host->modalCount(), 0);
        QCOMPARE(roleOf(0), QStringLiteral("Cashier"));
        QCOMPARE(backend->countOf("PUT", kStaff), 1);
        if (!timesOut) {
            backend->release("PUT", kStaff);
            QTRY_VERIFY(first->finished);
            QCOMPARE(roleOf(0), QStringLiteral("Cashier"));
            QCOMPARE(backend->countOf("PUT", kStaff), 1);
            return;
        }
        // Scripted while the first change is still waiting, so the read that follows the timeout
        // finds "Cashier", as if the server had saved the change after all.
        backend->on("POST", kStaff, FakeResponse::envelope(200, J(R"([{"id":"s1","user_first_name":"ravi","role_name":"Cashier"}])")));
        QTRY_VERIFY(first->finished);
        QCOMPARE(snackText(f.host), QStringLiteral("Error updating role: No answer in time: the role change may have "
                                                   "been saved. Check the list before trying again."));
        // One read from opening the screen and one after the timeout. A plainly accepted change
        // makes no second read.
        QCOMPARE(backend->countOf("POST", kStaff), 2);
        QCOMPARE(roleOf(0), QStringLiteral("Cashier"));   // as the list now says
        // Replaces the hanging answer. The second PUT being sent shows that the member's lock was
        // released after the timeout.
        backend->on("PUT", kStaff, FakeResponse::envelope(200, nullptr));
        awaitTask(screen->changeRole(0, QStringLiteral("Manager")));
        QCOMPARE(backend->countOf("PUT", kStaff), 2);
    }

    // No name, an unknown name or a role without an id sends nothing.
    void roleChangeSendsNothing()
    {
        // Row 0 starts as "Manager", so the last check also shows that nothing was drawn ahead of
        // a request that was not sent.
        openLoaded();
        awaitTask(screen->changeRole(0, QString()));
        awaitTask(screen->changeRole(0, QStringLiteral("Owner")));
        QCOMPARE(backend->countOf("PUT", kStaff), 0);
        QCOMPARE(roleOf(0), QStringLiteral("Manager"));
    }

    // The picker marks the current role; choosing it sends nothing, another role changes it.
    void rolePicker()
    {
        openLoaded();
        backend->on("PUT", kStaff, FakeResponse::envelope(200, nullptr));
        auto picking = startTask(screen->openRolePicker(0));
        QTRY_COMPARE(f.host->modalCount(), 1);
        QWidget *picker = f.host->topModalContent();
        // The tiles follow the order of kRoleList: Manager, Cashier, Cashier and the nameless one,
        // which is announced as "Unknown".
        const QList<QPushButton *> tiles = picker->findChildren<QPushButton *>(QStringLiteral("roleChoice"));
        QCOMPARE(tiles.size(), 4);
        QCOMPARE(picker->findChildren<QLabel *>(QStringLiteral("currentBadge")).size(), 1);
        QVERIFY(tiles[0]->findChild<QLabel *>(QStringLiteral("currentBadge")));
        QCOMPARE(tiles[3]->accessibleName(), QStringLiteral("Unknown"));
        QTest::mouseClick(tiles[0], Qt::LeftButton);
        QTRY_VERIFY(picking->finished);
        QCOMPARE(f.host->modalCount(), 0);
        QCOMPARE(backend->countOf("PUT", kStaff), 0);

        // Clicks the second "Cashier" tile, whose own id is r3. The change goes by name, so the
        // request still carries r2.
        auto second = startTask(screen->openRolePicker(0));
        QTRY_COMPARE(f.host->modalCount(), 1);
        QTest::mouseClick(f.host->topModalContent()->findChildren<QPushButton *>(QStringLiteral("roleChoice"))[2],
                          Qt::LeftButton);
        QTRY_VERIFY(second->finished);
        QCOMPARE(backend->countOf("PUT", kStaff), 1);
        // "Cashier" twice: the first one's id.
        QCOMPARE(backend->requestsTo("PUT", kStaff).first().json()["data_to_be_updated"]["role_id"], Json("r2"));
    }

    // A member without a role name: only the role without one is current; "this user" in the prompt.
    void pickerForMemberWithoutRole()
    {
        openLoaded();
        auto picking = startTask(screen->openRolePicker(1));
        QTRY_COMPARE(f.host->modalCount(), 1);
        QWidget *picker = f.host->topModalContent();
        const QList<QPushButton *> tiles = picker->findChildren<QPushButton *>(QStringLiteral("roleChoice"));
        QCOMPARE(picker->findChildren<QLabel *>(QStringLiteral("currentBadge")).size(), 1);
        QVERIFY(tiles[3]->findChild<QLabel *>(QStringLiteral("currentBadge")));
        // The prompt is looked for by its text among all labels in the picker, so the test does
        // not depend on where it is placed.
        bool prompt = false;
        for (QLabel *label : picker->findChildren<QLabel *>())
            prompt |= label->text() == QStringLiteral("Select a new role for this user");
        QVERIFY(prompt);
        // Closing without a choice must still finish the task that opened the picker.
        f.host->closeTop();
        QTRY_VERIFY(picking->finished);
    }

    // Uses row 1, the member without a first name. The actions are triggered directly and the menu
    // is not shown, so the test depends on their order and on what they do, not on popup handling.
    void actionMenu()
    {
        openLoaded();
        QMenu *menu = screen->actionMenu(1, screen);
        const QList<QAction *> actions = menu->actions();
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions[0]->text(), QStringLiteral("Edit Role"));
        QCOMPARE(actions[1]->text(), QStringLiteral("View Attendance"));
        QCOMPARE(actions[2]->text(), QStringLiteral("Register Face"));
        actions[1]->trigger();
        QCOMPARE(snackText(f.host), QStringLiteral("Attendance feature coming soon!"));
        // A member without a first name is registered as "Staff".
        actions[2]->trigger();
        // The page change is asynchronous, so the test waits for the new page before it reads from
        // it.
        QTRY_VERIFY(qobject_cast<FaceRegistrationScreen *>(f.navigator->currentPage()));
        auto *face = qobject_cast<FaceRegistrationScreen *>(f.navigator->currentPage());
        QCOMPARE(face->title(), QStringLiteral("Register Face for Staff"));
        QTRY_COMPARE(face->previewMessage(), QStringLiteral("No cameras found"));
        delete menu;
    }

    // The sheet's true reloads the list; a dismissed sheet leaves it.
    // The add-staff sheet's add, opened from the screen. While it runs the sheet cannot be left
    // (Escape, a tap beside it, a close without a result, Back or Alt+Left on the screen below): it
    // says so, and once answered the sheet closes and the staff are read again. An answer that cannot
    // be read after the add left (no status, empty, a failing gateway's) may stand for a member
    // added: the road's words, the sheet closes (no Add to press again) and the staff are read again.
    void addStaffSheetWrites_data()
    {
        QTest::addColumn<QString>("outcome");
        for (const char *outcome : {"left by Escape", "left by a tap beside", "closed without a result", "left by Back",
                                    "left by Alt+Left", "answered without a status", "answered empty", "failing gateway"})
            QTest::newRow(outcome) << QString::fromLatin1(outcome);
    }
    void addStaffSheetWrites()
    {
        QFETCH(QString, outcome);
        // Splits the outcomes in two. Unreadable answers end the add at once with a warning; the
        // others get a proper 201 answer, held while the test tries to leave the sheet.
        const bool unreadable = outcome.startsWith(QLatin1String("answered")) || outcome == QLatin1String("failing gateway");
        FakeResponse answer = FakeResponse::envelope(201, nullptr, QStringLiteral("Staff created"));
        if (outcome == QLatin1String("answered without a status"))
            answer = FakeResponse::json(201, Json{{"message", "Staff created"}});
        else if (outcome == QLatin1String("answered empty"))
            answer = FakeResponse::text(201, QByteArray());
        else if (outcome == QLatin1String("failing gateway"))
            answer = FakeResponse::json(502, Json{{"detail", "gateway"}});
        openLoaded();
        f.host->setNavigator(f.navigator);   // as the app's frame does: its sheets are routes over the screen
        // The list read sends "create":false to the same path, so the flag is what separates an
        // add from a read. A body without the flag counts as a read.
        const auto isAdd = [](const RecordedRequest &r) { return r.json().value("create", false) == Json(true); };
        const auto adds = [&] {
            int count = 0;
            for (const RecordedRequest &r : backend->requestsTo("POST", kStaff))
                count += isAdd(r) ? 1 : 0;
            return count;
        };
        // Every POST to the path that is not an add counts as a read, so the value is 1 after
        // openLoaded() and 2 once the list has been read again.
        const auto reads = [&] { return backend->countOf("POST", kStaff) - adds(); };
        const FakeResponse listed = FakeResponse::envelope(200, kStaffList);
        // One handler answers both kinds of POST. It captures by value, so its copies remain valid
        // however long the backend keeps it.
        backend->onHandler("POST", kStaff, [=](const RecordedRequest &r) { return isAdd(r) ? answer : listed; });

        spawn(screen->openAddStaff());
        QTRY_COMPARE(f.host->modalCount(), 1);
        QPointer<CreateStaffBottomSheet> sheet = qobject_cast<CreateStaffBottomSheet *>(f.host->topModalContent());
        QVERIFY(sheet);
        QTest::keyClicks(sheet->phoneField(), QStringLiteral("9876543210"));
        // The role tiles are on the second tab and must be visible before a click can reach them.
        sheet->tabs()->setCurrentIndex(1);
        QTRY_VERIFY(sheet->roleTiles().at(1)->isVisible());
        QTest::mouseClick(sheet->roleTiles().at(1), Qt::LeftButton);
        if (!unreadable)
            backend->hold("POST", kStaff);   // the add (and the list read after it) wait for the test
        QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(adds(), 1);
        if (unreadable) {
            // The 502 is classed as a gateway failure; the two 201 answers arrive but cannot be
            // understood, so they are malformed. The kind changes the wording of the warning.
            const FailureKind why =
                outcome == QLatin1String("failing gateway") ? FailureKind::Gateway : FailureKind::Malformed;
            QTRY_COMPARE(snackText(f.host), maybeSavedText(QStringLiteral("staff member"), why));
            // The sheet may already be gone, in which case the pointer is null. If it still
            // exists, its save button must be disabled so the same member cannot be added twice.
            QVERIFY(!sheet || !sheet->saveButton()->isEnabled());
            QTRY_COMPARE(f.host->modalCount(), 0);
            QTRY_COMPARE(reads(), 2);
            QCOMPARE(adds(), 1);
            return;
        }
        QTRY_COMPARE(backend->heldCount("POST", kStaff), 1);
        if (outcome == QLatin1String("left by Escape")) {
            QTest::keyClick(sheet->phoneField(), Qt::Key_Escape);
        } else if (outcome == QLatin1String("left by a tap beside")) {
            auto *barrier = f.window->findChild<QWidget *>(QStringLiteral("sheetBarrier"));
            QVERIFY(barrier);
            // The click lands near the corner of the barrier, away from the sheet itself.
            QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
        } else if (outcome == QLatin1String("closed without a result")) {
            QVERIFY(!OverlayHost::close(sheet));
            QVERIFY(!f.host->closeTop());
        } else if (outcome == QLatin1String("left by Back")) {
            // A missing result is read as "popped", so the check fails unless the navigator
            // explicitly answers false.
            QVERIFY(!awaitTask(f.navigator->maybePop()).value.value_or(true));
        } else {
            // The key goes to the screen below and not to the sheet, which shows that the shortcut
            // is refused there too while the add is running.
            QTest::keyClick(screen, Qt::Key_Left, Qt::AltModifier);
        }
        // All five ways of leaving meet here: the same message, the sheet still open, the same
        // page below and no second read yet.
        QCOMPARE(snackText(f.host), waitForWriteText());
        QCOMPARE(f.host->modalCount(), 1);
        QVERIFY(sheet);
        QCOMPARE(f.navigator->currentPage(), static_cast<QWidget *>(screen));
        QCOMPARE(reads(), 1);
        f.host->clearSnackBars();
        QVERIFY(backend->release("POST", kStaff));
        QTRY_COMPARE(f.host->modalCount(), 0);
        // reads() counts requests on arrival, so this can pass even while the new read is itself
        // held.
        QTRY_COMPARE(reads(), 2);   // the staff read again, after the answer
        QCOMPARE(adds(), 1);
        QCOMPARE(f.navigator->currentPage(), static_cast<QWidget *>(screen));
    }

    // Closing without a result must not cause a read, while closing with true reads both staff and
    // roles again. Each count therefore goes from 1 to 2 on the second round only.
    void sheetResultReloads()
    {
        openLoaded();
        auto dismissed = startTask(screen->openAddStaff());
        QTRY_COMPARE(f.host->modalCount(), 1);
        f.host->closeTop();
        QTRY_VERIFY(dismissed->finished);
        // Gives an unwanted reload time to be sent, since a count taken at once would prove
        // little.
        spinEventLoop(30);
        QCOMPARE(backend->countOf("POST", kStaff), 1);

        auto added = startTask(screen->openAddStaff());
        QTRY_COMPARE(f.host->modalCount(), 1);
        f.host->closeTop(QVariant(true));
        QTRY_VERIFY(added->finished);
        QTRY_COMPARE(backend->countOf("POST", kStaff), 2);
        QTRY_COMPARE(backend->countOf("POST", kRoles), 2);
    }
};

DORMEK_TEST_MAIN(TestStaffManagement)
} // namespace test_staff_management

#include "test_staff_management.moc"
