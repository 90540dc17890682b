/*
 * Drives the godown and rack overview, its create and edit sheets, and the step into a rack's
 * batches, against a fake back-end that records requests. One back-end serves the whole run, while
 * its answers and the access token are set afresh before each test and the window is closed after
 * it. A typical test registers answers, opens the screen or a sheet over a bare window, acts on
 * widgets found by object name, then checks widget text and recorded requests. Answers have to be
 * registered before the screen is pushed, because opening it loads both lists. Results that arrive
 * through the event loop are polled with the QTRY macros; plain checks follow once the state has
 * settled.
 */
#include "core/api_service.h"
#include "core/write_once.h"
#include "stock/create_godown_bottom_sheet.h"
#include "stock/create_rack_bottom_sheet.h"
#include "stock/inventory_screen.h"
#include "stock/rack_details_screen.h"
#include "support/fake_backend.h"
#include "support/refused_reads.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/kit/busy_button.h"
#include "ui/overlays/form_dialog.h"
#include "ui/overlays/overlay_host.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/kit/toggle_switch.h"
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace test_inventory_screen {

namespace {
// Both paths take POST for reading a list as well as for creating a record. A true "create" field
// in the body marks the write, and the handlers below tell the two apart by it.
const QString kGodowns = QStringLiteral("/godowns/");
const QString kRacks = QStringLiteral("/racks/");

// The two records differ on purpose: one id is a number and the other is text, and the second has
// an empty address, is inactive and lacks "is_primary", so one load covers both forms of a card.
Json godowns()
{
    return Json::array({Json{{"id", 1}, {"name", "Main Godown"}, {"address", "Back room"}, {"is_active", true},
                             {"is_primary", true}},
                        Json{{"id", "2"}, {"name", "Cold Store"}, {"address", ""}, {"is_active", false}}});
}

// A1 names its godown as the text "1" and A2 as the number 1, so both belong to the first godown.
// Z9 points at godown 9, which is not in the list, and A2 has no level at all.
Json racks()
{
    return Json::array({Json{{"id", 11}, {"name", "A1"}, {"godown", "1"}, {"level", 2}},
                        Json{{"id", 12}, {"name", "A2"}, {"godown", 1}},
                        Json{{"id", 31}, {"name", "Z9"}, {"godown", 9}, {"level", 0}}});
}

// Wraps the records as a successful answer with status 200, the form in which both list calls are
// served.
FakeResponse listOf(const Json &records) { return FakeResponse::envelope(200, records, QStringLiteral("ok")); }
} // namespace

// The godowns and racks overview and the sheets that create and edit them.
class TestInventoryScreen : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    // Set once in initTestCase and shared by every test, so handlers and recorded requests would
    // carry over if init did not reset it.
    FakeBackend *backend = nullptr;
    // Turns null by itself when the screen is destroyed, so it does not dangle between tests.
    QPointer<InventoryScreen> screen;

    // Call this before openScreen. A later registration for the same path replaces the answer,
    // which is how a test makes a reload fail.
    void serveLists()
    {
        backend->on("POST", kGodowns, listOf(godowns()));
        backend->on("POST", kRacks, listOf(racks()));
    }

    // Returns once the first load is over, so request counts taken after it include one read of
    // each list. The screen is pushed on top of a placeholder page rather than being the first
    // route.
    void openScreen(QSize size = QSize(1200, 800))
    {
        f.openWindow(size);
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Menu"), QStringLiteral("Menu"), {}));
        screen = new InventoryScreen(QStringLiteral("store-1"));
        (void)f.navigator->push(screen);
        QTRY_VERIFY(!screen->isLoading());
    }

    // Searches the widget tree on each call, so it reflects the cards present now. The screen must
    // be open; index 0 is Main Godown and index 1 is Cold Store, as in the served list.
    QList<QFrame *> cards() const { return screen->findChildren<QFrame *>(QStringLiteral("godownCard")); }

    // Tests pass this through qobject_cast, which gives null for a null pointer or another type,
    // so the cast can be polled until the expected sheet is on top.
    QWidget *sheet() const { return f.host->topModalContent(); }

private Q_SLOTS:
    // Qt Test runs this once before all tests, and a failed check here keeps them from running
    // without a back-end.
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    // Runs before each test and before each data row, so request counts start from zero in every
    // row. The token is set after the reset and awaited, so that it is in place before a screen
    // sends anything.
    void init()
    {
        resetForNextTest(*backend);
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
    }
    // Runs after each test, also after a failed one, which keeps a half-finished window out of the
    // next test.
    void cleanup()
    {
        // Tests that call only static functions open no window, so there may be no host here.
        if (f.host)
            f.host->clearSnackBars();
        f.closeWindow();
    }

    // Above 800 the count is the width divided by 500, rounded up: 801 gives 2 and 1600 gives 4.
    // At 800 that rule would also give 2, so the expected 1 pins the separate limit for narrow
    // widths.
    void columnsFollowTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("800 is one column") << 800 << 1;
        QTest::newRow("801 is a grid") << 801 << 2;
        QTest::newRow("wide") << 1600 << 4;
    }
    void columnsFollowTheWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(InventoryScreen::columnsFor(width), columns);
    }

    // Racks belong to the godown whose id has the same text; one of no godown shows nowhere.
    void racksGroupByTheGodownsIdText()
    {
        // The function takes a list of records, so the JSON array is copied over element by
        // element.
        QList<Json> all;
        for (const Json &rack : racks())
            all.append(rack);
        // A1 and A2 both match id 1 although one stores text and the other a number. Z9 is left
        // out.
        QCOMPARE(InventoryScreen::racksOfGodown(all, godowns()[0]).size(), 2);
        QCOMPARE(InventoryScreen::racksOfGodown(all, godowns()[1]).size(), 0);
        // A godown without an id must match nothing, rather than collect racks by some default
        // value.
        QCOMPARE(InventoryScreen::racksOfGodown(all, Json::object()).size(), 0);
    }

    void showsGodownsWithTheirRacks()
    {
        serveLists();
        openScreen();
        QCOMPARE(backend->countOf("POST", kGodowns), 1);
        QCOMPARE(backend->countOf("POST", kRacks), 1);
        // The default of 0 makes a missing limit fail the comparison instead of passing unnoticed.
        QCOMPARE(backend->requestsTo("POST", kRacks).first().json().value("limit", 0), 1000);
        QTRY_COMPARE(cards().size(), 2);
        QFrame *main = cards().at(0);
        // Three racks were served, but Z9 belongs to neither card, so this one counts 2.
        QCOMPARE(main->findChild<QLabel *>(QStringLiteral("rackCount"))->text(), QStringLiteral("Racks (2)"));
        QVERIFY(main->findChild<QLabel *>(QStringLiteral("primaryBadge")));
        // findChild returns the first match, which is the chip of A1 with level 2; A2 has no level
        // to show.
        QCOMPARE(main->findChild<QLabel *>(QStringLiteral("rackChipLevel"))->text(), QStringLiteral("L2"));
        QFrame *cold = cards().at(1);
        // Cold Store has "is_active" false, and its badge is absent from the tree rather than just
        // hidden.
        QVERIFY(!cold->findChild<QLabel *>(QStringLiteral("activeBadge")));
        QCOMPARE(cold->findChild<QLabel *>(QStringLiteral("godownAddress"))->text(), QStringLiteral("No address set"));
        QCOMPARE(cold->findChild<QLabel *>(QStringLiteral("noRacks"))->text(), QStringLiteral("No active racks"));
        // Cells of at most 500 pixels: three columns at 1200.
        QCOMPARE(screen->columnCount(), 3);
    }

    void noGodownsShowsTheEmptyPanel()
    {
        backend->on("POST", kGodowns, listOf(Json::array()));
        backend->on("POST", kRacks, listOf(Json::array()));
        openScreen();
        QTRY_VERIFY(screen->showsEmptyState());
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("emptyTitle"))->text(), QStringLiteral("No Inventory Found"));
    }

    // A failed racks call is shown whole; the godowns shown before stay.
    void failingRacksKeepTheLists()
    {
        serveLists();
        openScreen();
        QTRY_COMPARE(cards().size(), 2);
        // Replaces only the racks answer. The godowns call still succeeds, so the refresh fails in
        // one half.
        backend->on("POST", kRacks, FakeResponse::json(500, Json::object()));
        screen->refresh();
        QTRY_VERIFY(!screen->errorText().isEmpty());
        QCOMPARE(screen->errorText(), QStringLiteral("Failed to fetch racks: The server refused (HTTP 500)."));
        QCOMPARE(screen->godowns().size(), 2);
        // The screen keeps the whole rack list, Z9 included, even though the cards show only two
        // of the three.
        QCOMPARE(screen->racks().size(), 3);
        QCOMPARE(cards().size(), 2);
    }

    // Only a sheet that saved reloads the overview.
    void onlyASaveReloads()
    {
        serveLists();
        openScreen();
        screen->findChild<QToolButton *>(QStringLiteral("newGodownButton"))->click();
        QTRY_VERIFY(qobject_cast<CreateGodownBottomSheet *>(sheet()));
        // Closes the sheet without saving, the case that must not cause a reload.
        f.host->closeTop();
        QTRY_COMPARE(f.host->modalCount(), 0);
        // A request that should not happen cannot be polled for, so the test allows 50 ms for a
        // stray reload to arrive before it counts.
        QTest::qWait(50);
        QCOMPARE(backend->countOf("POST", kGodowns), 1);

        // The create and the reload go to the same path, so one handler answers both: a body with
        // "create" gets the 201, and everything else gets the list.
        backend->onHandler("POST", kGodowns, [](const RecordedRequest &r) {
            return r.json().value("create", false) ? FakeResponse::envelope(201, Json{{"id", 3}}, QStringLiteral("Created"))
                                                   : listOf(godowns());
        });
        screen->findChild<QToolButton *>(QStringLiteral("newGodownButton"))->click();
        QTRY_VERIFY(qobject_cast<CreateGodownBottomSheet *>(sheet()));
        auto *godownSheet = qobject_cast<CreateGodownBottomSheet *>(sheet());
        godownSheet->findChild<QLineEdit *>(QStringLiteral("godownNameField"))->setText(QStringLiteral("  Store Room "));
        godownSheet->save();
        QTRY_COMPARE(f.host->modalCount(), 0);
        // The three requests are the first load, the create and the reload after it. The create is
        // therefore at index 1.
        QTRY_COMPARE(backend->countOf("POST", kGodowns), 3);
        const Json created = backend->requestsTo("POST", kGodowns).at(1).json();
        // The name was typed with spaces around it and is sent trimmed.
        QCOMPARE(created.value("name", ""), "Store Room");
        QCOMPARE(snackText(f.host), QStringLiteral("Godown created successfully"));
    }

    // The godown and rack sheets send once however they are pressed (the button twice, Return in the
    // name), and cannot be left while they write (Escape, a tap beside them, Cancel): they wait for the
    // answer, then close as after any save and the overview reloads. No answer in time, or a gateway's
    // 502 after the request left: the sheet closes saying the record may have been saved, and the
    // overview reloads. Any 2xx answer is a save here, with a status or without one. A refusal keeps
    // the sheet, what was typed and a live button.
    void sheetWritesGoOutOnce_data()
    {
        QTest::addColumn<bool>("rack");   // else a godown
        // A custom type in a data column has to be known to Qt's meta-type system before QFETCH
        // can read it.
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("leave");   // how the sheet is left while it writes
        QTest::addColumn<QString>("shown");   // the snack it closes with, or the refusal it keeps
        QTest::addColumn<bool>("closes");
        const FakeResponse refused = FakeResponse::envelope(400, Json(), QStringLiteral("Name taken"));
        const FakeResponse created = FakeResponse::envelope(201, Json{{"id", 3}}, QStringLiteral("Created"));
        // Nine outcomes run for each of the two sheets, which makes 18 rows. Expected texts differ
        // only where the sheets word them differently.
        for (const bool rack : {false, true}) {
            const char *site = rack ? "rack" : "godown";
            const QString thing = rack ? QStringLiteral("rack") : QStringLiteral("godown");
            // Taken from the same function the application uses, so the row checks which message
            // is chosen and does not repeat its wording.
            const QString unknown = maybeSavedText(thing, FailureKind::Timeout);
            const QString made = rack ? QStringLiteral("Rack Created Successfully") : QStringLiteral("Godown created successfully");
            QTest::addRow("%s, time-out", site) << rack << FakeResponse::hang() << "" << unknown << true;
            QTest::addRow("%s, refused", site) << rack << refused << "" << "Name taken" << false;
            // With an empty body there are no words from the back-end to show, so the sheet's own
            // sentence with the HTTP status is expected.
            QTest::addRow("%s, refused without words", site)
                << rack << FakeResponse::text(500, QByteArray()) << ""
                << QStringLiteral("Failed to create %1: The server refused (HTTP 500).").arg(QLatin1String(site)) << false;
            QTest::addRow("%s, left mid-write by Escape", site) << rack << created << "escape" << made << true;
            QTest::addRow("%s, left mid-write by a tap beside", site) << rack << created << "beside" << made << true;
            QTest::addRow("%s, left mid-write by Cancel", site) << rack << created << "cancel" << made << true;
            QTest::addRow("%s, 2xx without status: saved", site)
                << rack << FakeResponse::json(200, Json{{"id", 3}}) << "" << made << true;
            QTest::addRow("%s, empty answer: saved", site) << rack << FakeResponse::text(200, QByteArray()) << "" << made
                                                           << true;
            // A 502 is treated unlike the 500 above: the write may have got through, so the sheet
            // closes with the uncertain message instead of inviting a second attempt.
            QTest::addRow("%s, 502 after it left", site) << rack << FakeResponse::json(502, Json::object()) << ""
                                                         << maybeSavedText(thing, FailureKind::Gateway) << true;
        }
    }
    // Opens the sheet from the overview, presses save three ways, optionally tries to leave while
    // the write is pending, then lets the answer through and checks either the closed or the kept
    // sheet.
    void sheetWritesGoOutOnce()
    {
        QFETCH(bool, rack);
        QFETCH(FakeResponse, answer);
        QFETCH(QString, leave);
        QFETCH(QString, shown);
        QFETCH(bool, closes);
        const bool timeOut = answer.noAnswer;
        const QString path = rack ? kRacks : kGodowns;
        // The overview's reload is seen on the list the write does not share a path with.
        const QString other = rack ? kGodowns : kRacks;
        // The handler keeps its own share of the counter, so the count stays valid even if the
        // handler outlives this function.
        const auto writes = std::make_shared<int>(0);
        backend->on("POST", other, listOf(rack ? godowns() : racks()));
        // Counts only creates. List reads on the same path are still answered, so the first load
        // and the reload both work.
        backend->onHandler("POST", path, [writes, answer, rack](const RecordedRequest &r) {
            if (r.json().value("create", false)) {
                ++*writes;
                return answer;
            }
            return listOf(rack ? racks() : godowns());
        });
        openScreen();
        QTRY_COMPARE(cards().size(), 2);
        // The baseline for the reload check: a save must raise this by exactly one, and a refusal
        // must leave it unchanged.
        const int listed = backend->countOf("POST", other);
        if (rack)
            cards().at(0)->findChild<QPushButton *>(QStringLiteral("addRackButton"))->click();
        else
            screen->findChild<QToolButton *>(QStringLiteral("newGodownButton"))->click();
        QTRY_VERIFY(qobject_cast<FormDialog *>(sheet()));
        // Becomes null when the sheet is destroyed, which is how the test later recognises that it
        // has closed. The name field is a child of the sheet, so it may be used only while this is
        // set.
        QPointer<FormDialog> form = qobject_cast<FormDialog *>(sheet());
        auto *name = form->findChild<QLineEdit *>(rack ? QStringLiteral("rackNameField") : QStringLiteral("godownNameField"));
        name->setText(QStringLiteral("Cold Room"));
        // Without an answer the write ends by itself after 300 ms. In the other rows the answer is
        // held back, so the sheet stays in its writing state until the test releases it. Both are
        // set after the first load, which they must not disturb.
        if (timeOut)
            ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
        else
            backend->hold("POST", path);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        // The second click and the Return key each try to send the same form again while the first
        // write is pending.
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTest::keyClick(name, Qt::Key_Return);
        // Checked without polling: the button must be disabled as soon as the first press is
        // handled, not when the request goes out.
        QVERIFY(!form->saveButton()->isEnabled());
        QTRY_COMPARE(*writes, 1);
        // Leaves time for a second write to show up, and is short enough to end before the 300 ms
        // time-out.
        QTest::qWait(50);
        QCOMPARE(*writes, 1);

        if (!leave.isEmpty()) {
            auto *cancel = form->findChild<QPushButton *>(rack ? QStringLiteral("rackCancelButton")
                                                               : QStringLiteral("godownCancelButton"));
            if (leave == QStringLiteral("escape")) {
                QTest::keyClick(name, Qt::Key_Escape);
            } else if (leave == QStringLiteral("beside")) {
                // Clicks 3 pixels in from the barrier's top-left corner.
                QTest::mouseClick(f.window->findChild<QWidget *>(QStringLiteral("sheetBarrier")), Qt::LeftButton, {},
                                  QPoint(3, 3));
            } else {
                // The button is disabled, so the click must do nothing. Closing through the host
                // is then tried as well, and it must report that it was refused.
                QVERIFY(!cancel->isEnabled());
                QTest::mouseClick(cancel, Qt::LeftButton);
                QVERIFY(!OverlayHost::close(form));
            }
            QTRY_COMPARE(snackText(f.host), waitForWriteText());
            // Removes the waiting message, so the later check reads the snack shown when the sheet
            // closes.
            f.host->clearSnackBars();
            QVERIFY(form);
            QCOMPARE(f.host->modalCount(), 1);
            // Being told to wait must not reload the overview either.
            QCOMPARE(backend->countOf("POST", other), listed);
        }
        // Lets the held answer through only now, after the attempts to leave, so those were made
        // during the write.
        if (!timeOut)
            backend->releaseAll("POST", path);
        if (closes) {
            // A null pointer means that the sheet is destroyed, not merely hidden.
            QTRY_VERIFY(!form);
            QTRY_COMPARE(snackText(f.host), shown);
            QTRY_COMPARE(backend->countOf("POST", other), listed + 1);
            // Checked again at the end, so a time-out or a 502 that led to an automatic resend
            // would be caught here.
            QCOMPARE(*writes, 1);
            return;
        }
        // The refusal has been handled once saving is over. The sheet must still exist, since the
        // checks below read its widgets.
        QTRY_VERIFY(!form->isSaving());
        QCOMPARE(form->errorLabel()->text(), shown);
        QVERIFY(machineryIn({form->errorLabel()->text(), snackText(f.host)}).isEmpty());
        QCOMPARE(name->text(), QStringLiteral("Cold Room"));
        QVERIFY(form->saveButton()->isEnabled());
        QCOMPARE(f.host->modalCount(), 1);
        // Nothing was saved, so the overview has not asked for its lists again.
        QCOMPARE(backend->countOf("POST", other), listed);
    }

    // Saves read the envelope: a refusal keeps the sheet open with the back-end's words (or the
    // sheet's own); an answer without an envelope counts as saved.
    void godownSaveOutcomes_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("shown");
        // Rows that save leave the expected text empty, because the test reads it only for
        // refusals.
        QTest::newRow("created") << FakeResponse::envelope(201, Json::object(), "ok") << true << QString();
        QTest::newRow("refused with words") << FakeResponse::envelope(400, Json(), "Name taken") << false
                                            << "Name taken";
        // The HTTP status is 200 but the body says 500, so the body decides. Without a message the
        // sheet falls back on its own words.
        QTest::newRow("refused without words")
            << FakeResponse::json(200, Json{{"status", 500}}) << false << "Failed to update godown";
        QTest::newRow("no envelope") << FakeResponse::text(200, QByteArray()) << true << QString();
        // A status in words refuses only where it says so.
        QTest::newRow("success in words")
            << FakeResponse::json(200, Json{{"status", "success"}, {"message", "Godown updated"}}) << true << QString();
        QTest::newRow("failure in words") << FakeResponse::json(200, Json{{"status", "failed"}, {"message", "Name taken"}})
                                          << false << "Name taken";
        QTest::newRow("failure word alone")
            << FakeResponse::json(200, Json{{"status", "error"}}) << false << "Failed to update godown";
    }
    // Opens the sheet directly over an empty window, so only the sheet and the result of its task
    // are under test.
    void godownSaveOutcomes()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(bool, saved);
        QFETCH(QString, shown);
        f.openWindow(QSize(1000, 800));
        f.showWindow();
        backend->on("PUT", kGodowns, answer);
        // Passing an existing godown makes this an edit, which is sent with PUT. The task ends
        // when the sheet closes, and its value tells whether something was saved.
        auto result = startTask(CreateGodownBottomSheet::open(f.window, QStringLiteral("store-1"),
                                                              Json{{"id", 7}, {"name", "Main"}}));
        QTRY_VERIFY(qobject_cast<CreateGodownBottomSheet *>(sheet()));
        auto *godownSheet = qobject_cast<CreateGodownBottomSheet *>(sheet());
        // The name is filled in from the record, so the form can be saved without typing.
        godownSheet->save();
        QTRY_COMPARE(backend->countOf("PUT", kGodowns), 1);
        // The godown's id goes as text.
        QCOMPARE(backend->requestsTo("PUT", kGodowns).first().json().value("godown_id", Json()), Json("7"));
        if (saved) {
            QTRY_VERIFY(result->finished);
            QVERIFY(*result->value);
        } else {
            QTRY_COMPARE(godownSheet->errorLabel()->text(), shown);
            QVERIFY(!godownSheet->isSaving());
            QCOMPARE(f.host->modalCount(), 1);
            QCOMPARE(godownSheet->findChild<QLineEdit *>(QStringLiteral("godownNameField"))->text(),
                     QStringLiteral("Main"));
            // Closing after a refusal ends the task with false, so a caller does not take the
            // earlier attempt for a save.
            f.host->closeTop();
            QTRY_VERIFY(result->finished);
            QVERIFY(!*result->value);
        }
    }

    // Covers the level check before sending and the types of the values sent: " 2 " goes out as
    // the number 2, while the godown id goes as text.
    void rackSheetChecksAndSends()
    {
        f.openWindow(QSize(1000, 800));
        f.showWindow();
        backend->on("POST", kRacks, FakeResponse::envelope(201, Json{{"id", 40}}, QStringLiteral("Created")));
        auto result = startTask(CreateRackBottomSheet::open(f.window, QStringLiteral("store-1"), QStringLiteral("1")));
        QTRY_VERIFY(qobject_cast<CreateRackBottomSheet *>(sheet()));
        auto *rackSheet = qobject_cast<CreateRackBottomSheet *>(sheet());
        auto *level = rackSheet->findChild<QLineEdit *>(QStringLiteral("rackLevelField"));
        QCOMPARE(level->text(), QStringLiteral("1"));
        rackSheet->findChild<QLineEdit *>(QStringLiteral("rackNameField"))->setText(QStringLiteral("A1"));
        level->setText(QStringLiteral("two"));
        // The preview repeats the typed text even when it is not a number; only saving checks it.
        QCOMPARE(rackSheet->findChild<QLabel *>(QStringLiteral("previewLevel"))->text(), QStringLiteral("Level two"));
        rackSheet->save();
        // The check runs inside save, so the error is there at once and no request has been made.
        QCOMPARE(rackSheet->errorLabel()->text(), QStringLiteral("Level must be a whole number"));
        QCOMPARE(backend->countOf("POST", kRacks), 0);

        level->setText(QStringLiteral(" 2 "));
        // The switch starts on, so one click makes the rack inactive.
        rackSheet->findChild<ToggleSwitch *>(QStringLiteral("activeSwitch"))->click();
        QCOMPARE(rackSheet->findChild<QLabel *>(QStringLiteral("previewStatus"))->text(), QStringLiteral("Inactive"));
        rackSheet->save();
        QTRY_VERIFY(result->finished);
        QVERIFY(*result->value);
        const Json body = backend->requestsTo("POST", kRacks).first().json();
        QCOMPARE(body.value("level", 0), 2);
        QCOMPARE(body.value("godown", ""), "1");
        // The default is true, so a body without the field would fail here rather than pass as
        // inactive.
        QCOMPARE(body.value("is_active", true), false);
        QCOMPARE(snackText(f.host), QStringLiteral("Rack Created Successfully"));
    }

    // A failed request is shown in the owner's words, without the failure's class names; the sheet stays.
    void failedRequestStaysOpen()
    {
        f.openWindow(QSize(1000, 800));
        f.showWindow();
        backend->on("POST", kGodowns, FakeResponse::json(500, Json::object()));
        // Called without a record, the sheet creates a godown, so the request is a POST and the
        // error speaks of creating.
        auto result = startTask(CreateGodownBottomSheet::open(f.window, QStringLiteral("store-1")));
        QTRY_VERIFY(qobject_cast<CreateGodownBottomSheet *>(sheet()));
        auto *godownSheet = qobject_cast<CreateGodownBottomSheet *>(sheet());
        godownSheet->findChild<QLineEdit *>(QStringLiteral("godownNameField"))->setText(QStringLiteral("Main"));
        godownSheet->save();
        QTRY_VERIFY(!godownSheet->errorLabel()->text().isEmpty());
        QCOMPARE(godownSheet->errorLabel()->text(),
                 QStringLiteral("Failed to create godown: The server refused (HTTP 500)."));
        // The button works again after the failure, so the user can retry without retyping.
        QVERIFY(godownSheet->saveButton()->isEnabled());
        // The task is still waiting on the open sheet, so the sheet is closed and the task
        // finishes before cleanup takes the window away.
        f.host->closeTop();
        QTRY_VERIFY(result->finished);
    }

    void tappingARackOpensItsBatches()
    {
        serveLists();
        // The rack page loads its batches as soon as it opens, so an empty but successful list is
        // registered beforehand.
        backend->on("POST", QStringLiteral("/product-inventory/"),
                    FakeResponse::json(200, Json{{"status", 200}, {"response", Json::array()}}));
        openScreen();
        QTRY_COMPARE(cards().size(), 2);
        // Takes the first chip on the first card, which is rack 11 in godown 1.
        cards().at(0)->findChild<QPushButton *>(QStringLiteral("rackChip"))->click();
        QTRY_VERIFY(qobject_cast<RackDetailsScreen *>(f.navigator->currentRoute()->page()));
        QTRY_COMPARE(backend->countOf("POST", QStringLiteral("/product-inventory/")), 1);
        const Json body = backend->requestsTo("POST", QStringLiteral("/product-inventory/")).first().json();
        // Both ids are sent as text although the rack's id was served as a number. The extra
        // parentheses keep the commas inside the braces from being read as separate macro
        // arguments.
        QCOMPARE(body["query"], (Json{{"rack_id", "11"}, {"godown_id", "1"}}));
    }
};

DORMEK_TEST_MAIN(TestInventoryScreen)
} // namespace test_inventory_screen

#include "test_inventory_screen.moc"
