/*
 * Drives the overlay layer of a real window with mouse and key events and checks both what is on
 * screen and what the caller's coroutine gets back. It covers dialogs, bottom sheets, alerts, date
 * pickers, snack bars, notifications, page navigation and focus. A test opens an overlay, which
 * shows at once, and hands the pending task to a small waiter that stores the answer in a variable
 * of the test. The waiter holds a raw pointer to that variable, so the overlay has to be ended and
 * the answer awaited before the variable goes. A gate holds back a form's write, so that attempts
 * to leave can be made while it is still running.
 */
#include "core/preferences.h"
#include "core/write_once.h"
#include "support/screen_fixture.h"
#include "support/test_gate.h"
#include "core/secure_storage.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/overlays/alert_dialog.h"
#include "ui/theme/app_theme.h"
#include "ui/overlays/date_picker_overlay.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/overlays/notice.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/theme/tones.h"
#include <QThread>
#include <QDateEdit>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>
#include "ui/private/tones_of.h"

namespace test_overlay_host {

namespace {
// A dialog body with two answers.
QWidget *choiceContent()
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->addWidget(new QLabel(QStringLiteral("Delete this item?")));
    auto *yes = new QPushButton(QStringLiteral("Yes"));
    yes->setObjectName(QStringLiteral("yesButton"));
    // The button is both the connection's context and the widget handed to close, so the handler
    // goes with the button, and the host has to find the overlay from a widget deep inside its
    // content.
    QObject::connect(yes, &QPushButton::clicked, yes, [yes] { OverlayHost::close(yes, QVariant(true)); });
    layout->addWidget(yes);
    return content;
}

// Writes route events down in the order they arrive, as strings such as "push:DialogRoute", so
// that one list comparison checks both the kinds and the order. The second route of each callback
// is ignored.
class RecordingObserver : public NavigatorObserver
{
public:
    QStringList events;
    void didPush(Route *route, Route *) override { events << "push:" + route->className(); }
    void didPop(Route *route, Route *) override { events << "pop:" + route->className(); }
};

// Where a waiter leaves an overlay's answer. An empty value means two things: with done false the
// overlay is still open, with done true it ended without a result. Tests therefore look at done
// first.
template<typename T>
struct Captured
{
    std::optional<T> value;
    bool done = false;
};

// Awaits an overlay's task and stores its answer through out. The task is moved into the coroutine
// and lives there, but out is only a pointer: what it points to must exist until done is set.
template<typename T>
QCoro::Task<> capture(QCoro::Task<std::optional<T>> task, Captured<T> *out)
{
    out->value = co_await std::move(task);
    // Set after the value, so a test that sees done can read the value straight away.
    out->done = true;
}

// A form of our own whose save waits for the test's gate.
class WritingForm : public QWidget
{
    Q_OBJECT
public:
    WriteOnce *write = new WriteOnce(QStringLiteral("godown"), this);

    // Starts a write that stays in flight until the gate is released, and returns a shared outcome
    // whose finished flag tests poll. The outcome does not depend on the form staying on screen.
    // The gate is held by raw pointer, so a test releases it and waits for finished before the
    // gate goes out of scope.
    std::shared_ptr<const Outcome<WriteResult<ApiCall::WriteOutcome>>> save(TestGate *gate)
    {
        // The send step stops at the gate and then reports an accepted write, so the test alone
        // decides how long the form counts as writing.
        auto send = [gate]() -> QCoro::Task<ApiCall::WriteOutcome> {
            co_await gate->wait();
            co_return ApiCall::WriteOutcome{.accepted = true};
        };
        return startTask(write->run<ApiCall::WriteOutcome>(send));
    }
};

// A task that is complete from the start. It gives a conditional expression a second branch of the
// same type when there is no overlay to wait for.
QCoro::Task<> nothingToWait() { co_return; }

// The snack bar counterpart of capture. A closed bar always has a reason, so no done flag is
// needed: the optional being filled is itself the sign that the bar has ended.
QCoro::Task<> captureReason(QCoro::Task<SnackBarClosedReason> task, std::optional<SnackBarClosedReason> *out)
{
    *out = co_await std::move(task);
}
} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data supplies the rows for the slot
// of the same name, and init and cleanup run around every row, so no window, host or overlay is
// carried from one row to the next.
class TestOverlayHost : public QObject
{
    Q_OBJECT
    QWidget *window = nullptr;
    // Built on window in init and not deleted anywhere in this class. Use it only while window
    // exists.
    OverlayHost *host = nullptr;

private Q_SLOTS:
    // Runs once, before the first init, so both stores are switched to memory before a window or a
    // test body can use them.
    void initTestCase()
    {
        Preferences::useInMemoryStore();
        SecureStorage::useMemoryOnly();
    }

    // The size of 1000 by 700 is what the positions in the tests are worked out from: the centre
    // is at x = 500, the last column is 999 and the last row is 699.
    void init()
    {
        window = new QWidget;
        window->resize(1000, 700);
        host = new OverlayHost(window);
        window->show();
        window->activateWindow();
        // Qt gives keyboard focus only within an active window, so the focus and key checks of the
        // tests depend on this wait. If it fails, the test function is not run for that row.
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    void cleanup()
    {
        // The pointer may already be null, because one test deletes the window itself. Deleting
        // null does nothing.
        delete window;
        window = nullptr;
    }

    void aDialogAnswersTheValueItIsClosedWith()
    {
        Captured<QVariant> captured;
        auto runner = capture(host->showDialog(choiceContent()), &captured);
        // Counted with no turn of the event loop in between: the dialog has to be open when
        // showDialog returns its task, not at some later event.
        QCOMPARE(host->modalCount(), 1);
        auto *yes = window->findChild<QPushButton *>(QStringLiteral("yesButton"));
        QVERIFY(yes && yes->isVisible());
        // Centred in the window.
        QWidget *card = window->findChild<QWidget *>(QStringLiteral("dialog"));
        QVERIFY(card);
        // One pixel of tolerance covers integer rounding in QRect::center. A card 300 wide would
        // span 350 to 649, and (350 + 649) / 2 gives 499, not 500.
        QVERIFY(qAbs(card->geometry().center().x() - 500) <= 1);

        QTest::mouseClick(yes, Qt::LeftButton);
        // The modal is off the count as soon as the click returns, while the answer is polled for,
        // since the waiting coroutine may resume later.
        QCOMPARE(host->modalCount(), 0);
        QTRY_VERIFY(captured.done);
        QVERIFY(captured.value.has_value());
        QCOMPARE(captured.value->toBool(), true);
    }

    void dismissalGivesNoResult_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("tap outside") << false;
        QTest::newRow("escape") << true;
    }

    void dismissalGivesNoResult()
    {
        QFETCH(bool, byEscape);
        Captured<QVariant> captured;
        auto runner = capture(host->showDialog(choiceContent()), &captured);
        QWidget *barrier = window->findChild<QWidget *>(QStringLiteral("dialogBarrier"));
        QVERIFY(barrier);
        // Escape is sent to a button inside the dialog, as it would be with the focus there, and
        // has to reach the overlay from it. The tap goes to (5, 5), a corner of the barrier far
        // from the centred card.
        if (byEscape)
            QTest::keyClick(window->findChild<QPushButton *>(QStringLiteral("yesButton")), Qt::Key_Escape);
        else
            QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(captured.done);
        // No value at all, which a caller can tell apart from an overlay closed with a value such
        // as false.
        QVERIFY(!captured.value.has_value());
        QCOMPARE(host->modalCount(), 0);
    }

    // While its write runs a form cannot be dismissed or closed without a result; once the write is
    // answered it closes as before.
    void aFormHoldsWhileItsWriteRuns_data()
    {
        // The how column selects a branch of the leave lambda in the test. The dismissible column
        // goes into the sheet's options and also decides how the sheet is ended once the write is
        // done.
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("dismissible");
        QTest::newRow("tap beside") << "tap" << true;
        QTest::newRow("escape") << "escape" << true;
        QTest::newRow("cancel (close without a result)") << "close" << true;
        QTest::newRow("close the top") << "closeTop" << true;
        // One that never dismisses still says why it stays.
        QTest::newRow("never dismissed: tap beside") << "tap" << false;
        QTest::newRow("never dismissed: escape") << "escape" << false;
    }
    void aFormHoldsWhileItsWriteRuns()
    {
        QFETCH(QString, how);
        QFETCH(bool, dismissible);
        auto *form = new WritingForm;
        // A child inside the form, used as the starting point for Escape and for close, so both
        // have to find the sheet from a nested widget.
        auto *field = new QLineEdit(form);
        Captured<QVariant> captured;
        const BottomSheetOptions options{.isDismissible = dismissible};
        auto runner = capture(host->showBottomSheet(form, options), &captured);
        TestGate gate;
        // The write has to be running before the first attempt to leave. Without it the
        // dismissible rows would simply close the sheet.
        auto saved = form->save(&gate);
        const auto leave = [&] {
            if (how == QStringLiteral("tap"))
                QTest::mouseClick(window->findChild<QWidget *>(QStringLiteral("sheetBarrier")), Qt::LeftButton, {},
                                  QPoint(5, 5));
            else if (how == QStringLiteral("escape"))
                QTest::keyClick(field, Qt::Key_Escape);
            else if (how == QStringLiteral("close"))
                OverlayHost::close(field);
            else
                host->closeTop();
        };
        // The first attempt must be refused: the sheet is still counted, and the snack bar tells
        // the user to wait for the write.
        leave();
        QCOMPARE(host->modalCount(), 1);
        QCOMPARE(snackText(host), waitForWriteText());
        gate.release();
        // Releasing the gate only lets the write go on. The form counts as busy until the outcome
        // is finished, so the second attempt has to wait for that.
        QTRY_VERIFY(saved->finished);
        // A dismissible sheet now leaves by the very gesture that was refused before. The other
        // kind is closed with a value instead, as a form does when it has its answer.
        if (dismissible)
            leave();
        else
            host->closeTop(QVariant(true));
        QTRY_VERIFY(captured.done);
        QCOMPARE(host->modalCount(), 0);
    }

    // A second press opens no second form of the same kind over the page; questions may stack.
    void oneFormPerPress()
    {
        Captured<QVariant> first;
        Captured<QVariant> second;
        auto runFirst = capture(host->showBottomSheet(new WritingForm), &first);
        auto runSecond = capture(host->showBottomSheet(new WritingForm), &second);
        // The second request ends at once without a result, while the first form stays open and
        // unanswered. Callers must therefore treat an empty answer as nothing done, whether the
        // form was dismissed or never shown.
        QTRY_VERIFY(second.done);
        QVERIFY(!second.value.has_value());
        QVERIFY(!first.done);
        QCOMPARE(host->modalCount(), 1);
        Captured<QVariant> question;
        Captured<QVariant> another;
        auto ask = capture(AlertDialog::show(window, QStringLiteral("Sure?"), QString(), {{QStringLiteral("Yes"), true}}),
                           &question);
        auto askAgain =
            capture(AlertDialog::show(window, QStringLiteral("Really?"), QString(), {{QStringLiteral("Yes"), true}}),
                    &another);
        // One form and two alerts: the limit on forms of the same kind does not apply to
        // questions, which stack over the form and over each other.
        QCOMPARE(host->modalCount(), 3);
        // closeTop returns true when it closed something, so the loop empties the whole stack and
        // stops at the first false. All three waiters can then finish before their variables go.
        while (host->closeTop()) {
        }
        QTRY_VERIFY(first.done && question.done && another.done);
    }

    // The navigator leaves no page while a write runs in it or in a form over it; the session's end does.
    void theNavigatorWaitsForAWrite_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("inSheet");
        // Two places for the write times five ways to leave gives ten rows, each named after both,
        // such as "sheet: pop".
        for (const bool inSheet : {true, false}) {
            const char *where = inSheet ? "sheet" : "page";
            QTest::addRow("%s: pop", where) << "pop" << inSheet;
            QTest::addRow("%s: back (Alt+Left)", where) << "altLeft" << inSheet;
            QTest::addRow("%s: mouse back", where) << "mouseBack" << inSheet;
            QTest::addRow("%s: replace", where) << "replace" << inSheet;
            QTest::addRow("%s: a menu entry", where) << "removeUntil" << inSheet;
        }
    }
    void theNavigatorWaitsForAWrite()
    {
        QFETCH(QString, how);
        QFETCH(bool, inSheet);
        auto *navigator = new Navigator(window);
        navigator->setGeometry(window->rect());
        navigator->show();
        // Only the branch for the session's end goes to this route, but a named route has to be
        // registered before it can be pushed.
        navigator->addRoute(QStringLiteral("/auth_landing"), [](const QVariant &) { return new QLabel; });
        host->setNavigator(navigator);
        (void)navigator->push(new QLabel(QStringLiteral("home")));
        auto *page = new WritingForm;
        (void)navigator->push(page);
        // Without a sheet the page itself is the writing form, so the same save call puts the
        // write either over the page or in it.
        auto *form = inSheet ? new WritingForm : page;
        // Kept past the row: the sheet may answer after it.
        static Captured<QVariant> sheet;
        // Both branches must have the same type, hence the empty task for the page rows. Nothing
        // below reads the sheet's answer; the test looks only at the navigator and the modal
        // count.
        QCoro::Task<> runner = inSheet ? capture(host->showBottomSheet(form), &sheet) : nothingToWait();
        TestGate gate;
        auto saved = form->save(&gate);
        const auto leave = [&] {
            if (how == QStringLiteral("pop"))
                navigator->pop();
            else if (how == QStringLiteral("altLeft"))
                QTest::keyClick(navigator, Qt::Key_Left, Qt::AltModifier);
            else if (how == QStringLiteral("mouseBack"))
                QTest::mouseClick(navigator, Qt::BackButton);
            else if (how == QStringLiteral("replace"))
                (void)navigator->pushReplacement(new QLabel(QStringLiteral("elsewhere")));
            else
                (void)navigator->pushAndRemoveUntil(new QLabel(QStringLiteral("elsewhere")), Navigator::removeAll());
        };
        leave();
        // Lets pending events run first, so that a page change which was only put off would show
        // up in the checks below.
        QTest::qWait(0);
        QCOMPARE(navigator->currentPage(), page);
        // Home and the writing page. A refused replace must not have added or removed anything
        // either.
        QCOMPARE(navigator->depth(), 2);
        QCOMPARE(host->modalCount(), inSheet ? 1 : 0);
        QTRY_COMPARE(snackText(host), waitForWriteText());

        // The session's end leaves regardless.
        if (how == QStringLiteral("pop") && inSheet) {
            // The write is still held at the gate here. Even so the stack shrinks to the one new
            // page and the sheet is gone, both by the time the call returns.
            navigator->pushNamedAndRemoveAll(QStringLiteral("/auth_landing"));
            QCOMPARE(navigator->depth(), 1);
            QCOMPARE(host->modalCount(), 0);
            // The write is allowed to end after its page has left the stack. The outcome is
            // shared, so it can still be watched from here.
            gate.release();
            QTRY_VERIFY(saved->finished);
            return;
        }
        gate.release();
        QTRY_VERIFY(saved->finished);
        // The sheet goes first, closed with a value, so that the repeated leave acts on the page
        // and not on something above it.
        if (inSheet)
            host->closeTop(QVariant(true));
        leave();
        // The pop rows end on home and the others on the new label. Only the pointer values are
        // compared, so this holds whether or not the old page has been deleted.
        QTRY_VERIFY(navigator->currentPage() != page);
    }

    void aClickOnTheCardDoesNotDismiss()
    {
        Captured<QVariant> captured;
        auto runner = capture(host->showDialog(choiceContent()), &captured);
        QWidget *card = window->findChild<QWidget *>(QStringLiteral("dialog"));
        // Two pixels in from the card's left edge, at half its height: on the card, but clear of
        // the label and the button, so the click meets only the card's own background.
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(2, card->height() / 2));
        // A dismissed dialog would be gone by now.
        spinEventLoop(20);
        QCOMPARE(host->modalCount(), 1);
        QVERIFY(!captured.done);
        // Ends the dialog because the waiter still points at captured, which is about to go out of
        // scope.
        host->closeTop();
        QTRY_VERIFY(captured.done);
    }

    void aNonDismissibleDialogStaysUntilClosed()
    {
        Captured<QVariant> captured;
        // The leading false is the positional form of the option that lets a user dismiss the
        // dialog.
        auto runner = capture(host->showDialog(choiceContent(), DialogOptions{false, {}}), &captured);
        QWidget *barrier = window->findChild<QWidget *>(QStringLiteral("dialogBarrier"));
        QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(window->findChild<QPushButton *>(QStringLiteral("yesButton")), Qt::Key_Escape);
        // A dismissed dialog would be gone by now.
        spinEventLoop(20);
        QCOMPARE(host->modalCount(), 1);
        // The option stops only the user's own gestures. Code can still close the dialog, and the
        // value it passes reaches the caller.
        QVERIFY(host->closeTop(QVariant(3)));
        QTRY_VERIFY(captured.done);
        QCOMPARE(captured.value->toInt(), 3);
    }

    void aTypedDialogConvertsItsValue()
    {
        Captured<int> captured;
        auto *content = new QLabel(QStringLiteral("Copies"));
        auto runner = capture(host->showDialogFor<int>(content), &captured);
        // The value goes in as the text "2" and comes out as the int 2: the typed form converts
        // the variant for its caller, so a closer need not know the exact type.
        OverlayHost::close(content, QVariant(QStringLiteral("2")));
        QTRY_VERIFY(captured.done);
        QCOMPARE(*captured.value, 2);
    }

    void aBottomSheetSitsOnTheBottomEdge()
    {
        Captured<QVariant> captured;
        auto *content = new QLabel(QStringLiteral("Tools"));
        content->setMinimumHeight(200);
        auto runner = capture(host->showBottomSheet(content), &captured);
        QWidget *sheet = window->findChild<QWidget *>(QStringLiteral("bottomSheet"));
        QVERIFY(sheet);
        // QRect::bottom is the last row inside the rectangle, so a sheet flush with a window 700
        // high ends at 699.
        QCOMPARE(sheet->geometry().bottom(), window->height() - 1);
        // The window is 1000 wide, so a sheet simply stretched to the window's width would fail
        // here.
        QVERIFY(sheet->width() <= 640);
        QVERIFY(OverlayHost::close(content, QVariant(QStringLiteral("scan"))));
        QTRY_VERIFY(captured.done);
        QCOMPARE(captured.value->toString(), QStringLiteral("scan"));
    }

    void stackedDialogsCloseFromTheTop()
    {
        Captured<QVariant> first;
        Captured<QVariant> second;
        auto *a = new QLabel(QStringLiteral("a"));
        auto *b = new QLabel(QStringLiteral("b"));
        auto r1 = capture(host->showDialog(a), &first);
        auto r2 = capture(host->showDialog(b), &second);
        QCOMPARE(host->topModalContent(), b);
        // Both dialogs have a barrier of this name. The search follows child order, in which the
        // later and higher widget comes last, so last() is the barrier of b.
        QWidget *topBarrier = window->findChildren<QWidget *>(QStringLiteral("dialogBarrier")).last();
        QTest::mouseClick(topBarrier, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(host->modalCount(), 1);
        // One tap removes one dialog: a is on top again and its caller is still waiting.
        QCOMPARE(host->topModalContent(), a);
        QTRY_VERIFY(second.done);
        QVERIFY(!first.done);
        // Closing content that is no longer shown does nothing.
        QLabel stray;
        QVERIFY(!OverlayHost::close(&stray));
        host->closeTop();
        QTRY_VERIFY(first.done);
    }

    void tabStaysInsideTheDialog()
    {
        // An ordinary field of the window, outside the dialog. It is visible and can take focus,
        // so Tab would be able to reach it if the dialog did not keep the focus.
        auto *behind = new QLineEdit(window);
        behind->setObjectName(QStringLiteral("behind"));
        behind->show();
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        auto *one = new QLineEdit;
        auto *two = new QLineEdit;
        layout->addWidget(one);
        layout->addWidget(two);
        // The answer is not needed, so no waiter is used and nothing writes into this test's
        // variables.
        auto runner = host->showDialog(content);
        QTRY_VERIFY(one->hasFocus());
        QTest::keyClick(one, Qt::Key_Tab);
        QVERIFY(two->hasFocus());
        // Tab on the last field has to wrap round to the first instead of going on into the window
        // behind.
        QTest::keyClick(two, Qt::Key_Tab);
        QVERIFY(!behind->hasFocus());
        QVERIFY(one->hasFocus());
        host->closeTop();
    }

    void dialogsAreReportedToTheNavigatorObservers()
    {
        auto *navigator = new Navigator(window);
        RecordingObserver observer;
        navigator->addObserver(&observer);
        host->setNavigator(navigator);
        auto runner = host->showDialog(new QLabel(QStringLiteral("x")));
        auto sheet = host->showBottomSheet(new QLabel(QStringLiteral("y")));
        host->closeTop();
        host->closeTop();
        // Modals report to the navigator's observers like pages do. The sheet was opened last, so
        // its pop comes before the dialog's, and the whole list is complete without waiting for
        // events.
        QCOMPARE(observer.events, QStringList({"push:DialogRoute", "push:ModalBottomSheetRoute",
                                               "pop:ModalBottomSheetRoute", "pop:DialogRoute"}));
        // The observer is a local of this test, while the navigator lives until cleanup deletes
        // the window. Left registered, it would be called after it is gone.
        navigator->removeObserver(&observer);
    }

    void aDialogBelongsToThePageItWasOpenedOver()
    {
        auto *navigator = new Navigator(window);
        navigator->setGeometry(window->rect());
        navigator->addRoute(QStringLiteral("/auth_landing"), [](const QVariant &) { return new QLabel; });
        host->setNavigator(navigator);
        (void)navigator->push(new QLabel(QStringLiteral("counter")));
        Captured<QVariant> captured;
        auto runner = capture(host->showDialog(new QLabel(QStringLiteral("Print settings"))), &captured);
        QWidget *barrier = window->findChild<QWidget *>(QStringLiteral("dialogBarrier"));

        // A page pushed from the dialog shows above it; popping it shows the dialog again.
        (void)navigator->push(new QLabel(QStringLiteral("layout editor")));
        // The dialog is hidden, not closed: the same barrier widget is shown again after the pop,
        // and its caller has not been answered in the meantime.
        QVERIFY(!barrier->isVisible());
        navigator->pop();
        QVERIFY(barrier->isVisible());
        QCOMPARE(host->modalCount(), 1);

        // When its page leaves the stack, the dialog closes with no result.
        navigator->pushNamedAndRemoveAll(QStringLiteral("/auth_landing"));
        // Leaving the page for good is different from covering it. The dialog ends with it, and
        // the caller gets an empty answer, just as after a dismissal.
        QCOMPARE(host->modalCount(), 0);
        QTRY_VERIFY(captured.done);
        QVERIFY(!captured.value.has_value());
    }

    void theTopLayerStaysAboveEveryOverlay()
    {
        auto *keyboard = new QWidget(window);
        keyboard->setGeometry(0, 600, 1000, 100);
        keyboard->show();
        // Set before any overlay is opened, so each one shown afterwards has to be placed beneath
        // this widget rather than simply raised to the front.
        host->setTopLayer(keyboard);
        auto runner = host->showDialog(new QLabel(QStringLiteral("x")));
        auto snack = host->showSnackBar(QStringLiteral("Saved"));
        auto note = host->showTopRightNotification(Qt::green, QIcon(), QStringLiteral("Printer"));
        // Qt keeps the children of a widget in stacking order, so the last one is on top. The hit
        // test after it checks the same at (500, 650), the middle of the keyboard strip.
        QCOMPARE(window->children().last(), keyboard);
        QCOMPARE(window->childAt(500, 650), keyboard);
    }

    // A dialog's or sheet's own messages stay readable: over a dialog, and above a sheet that leaves room.
    void snackBarsStayReadableOverModals_data()
    {
        QTest::addColumn<bool>("sheet");
        QTest::newRow("dialog") << false;
        QTest::newRow("bottom sheet") << true;
    }
    void snackBarsStayReadableOverModals()
    {
        QFETCH(bool, sheet);
        Captured<QVariant> captured;
        auto runner = sheet ? capture(host->showBottomSheet(choiceContent()), &captured)
                            : capture(host->showDialog(choiceContent()), &captured);
        QTRY_VERIFY(host->topModalContent());
        std::optional<SnackBarClosedReason> closed;
        auto snack = captureReason(host->showSnackBar(QStringLiteral("Saved")), &closed);
        QWidget *snackBar = host->currentSnackBar();
        QVERIFY(snackBar);
        // The modal's outermost widget among the snack bar's siblings, and its card.
        QWidget *modal = host->topModalContent();
        QWidget *card = modal;
        // Climbs from the modal's content to the ancestor that shares a parent with the snack bar,
        // because stacking order can only be compared between siblings. card trails one step
        // behind and so ends as the widget directly inside that ancestor. A null modal would mean
        // there is no common parent.
        while (modal && modal->parentWidget() != snackBar->parentWidget()) {
            card = modal;
            modal = modal->parentWidget();
        }
        QVERIFY(modal);
        const QObjectList order = snackBar->parentWidget()->children();
        // A later place among the siblings means painted on top, so the modal and its barrier do
        // not cover the message.
        QVERIFY(order.indexOf(snackBar) > order.indexOf(modal));
        // A sheet reaches the bottom edge, where snack bars stand, so here the bar must end above
        // the sheet's top. Both are measured in the coordinates of their common parent.
        if (sheet)
            QTRY_VERIFY(snackBar->geometry().bottom() < card->mapTo(snackBar->parentWidget(), QPoint(0, 0)).y());
        // Both end here: their waiters write into this test's variables.
        host->hideCurrentSnackBar();
        QTRY_VERIFY(closed.has_value());
        QVERIFY(host->closeTop());
        QTRY_VERIFY(captured.done);
    }

    void snackBarsShowOneAtATimeAndReportHowTheyClosed()
    {
        std::optional<SnackBarClosedReason> first;
        std::optional<SnackBarClosedReason> second;
        SnackBarOptions shortLived;
        shortLived.duration = std::chrono::milliseconds(60);
        // Both bars are requested at once: the first is shown, the second has to wait its turn,
        // and each caller gets the reason for its own bar.
        auto r1 = captureReason(host->showSnackBar(QStringLiteral("Saved"), shortLived), &first);
        auto r2 = captureReason(host->showSnackBar(QStringLiteral("Printed"), shortLived), &second);
        auto *text = host->currentSnackBar()->findChild<QLabel *>(QStringLiteral("snackBarText"));
        QCOMPARE(text->text(), QStringLiteral("Saved"));
        QTRY_COMPARE(first, std::optional(SnackBarClosedReason::Timeout));
        // Polled, because the next bar need not be up at the moment the first one's caller gets
        // its reason.
        QTRY_VERIFY(host->currentSnackBar());
        QCOMPARE(host->currentSnackBar()->findChild<QLabel *>(QStringLiteral("snackBarText"))->text(),
                 QStringLiteral("Printed"));
        // This has to come within the second bar's own 60 ms, otherwise its reason would be
        // Timeout and not Hide.
        host->hideCurrentSnackBar();
        QTRY_COMPARE(second, std::optional(SnackBarClosedReason::Hide));
        QVERIFY(!host->currentSnackBar());
    }

    void aSnackBarClosedEarlyLeavesTheNextOneItsFullTime()
    {
        std::optional<SnackBarClosedReason> first;
        std::optional<SnackBarClosedReason> second;
        SnackBarOptions quick;
        quick.duration = std::chrono::milliseconds(20);
        SnackBarOptions lasting;
        lasting.duration = std::chrono::milliseconds(60000);
        auto r1 = captureReason(host->showSnackBar(QStringLiteral("Saved"), quick), &first);
        auto r2 = captureReason(host->showSnackBar(QStringLiteral("Printed"), lasting), &second);
        host->hideCurrentSnackBar();
        // The first bar's time runs out before its box is gone.
        QThread::msleep(40);
        // The sleep of 40 ms ran no events, so a 20 ms timer of the first bar is overdue when
        // events are handled here. It must not close the second bar or change the reason already
        // set by hiding the first.
        QCoreApplication::processEvents();
        QTRY_COMPARE(first, std::optional(SnackBarClosedReason::Hide));
        // The second bar is shown and stays: its long time cannot run out here.
        spinEventLoop(50);
        QVERIFY(!second.has_value());
        QVERIFY(host->currentSnackBar());
        QCOMPARE(host->currentSnackBar()->findChild<QLabel *>(QStringLiteral("snackBarText"))->text(),
                 QStringLiteral("Printed"));
        // Clearing reports Remove, which sets it apart from Hide for a single bar. It also ends
        // the second waiter, which would otherwise hold its pointer for a minute.
        host->clearSnackBars();
        QTRY_COMPARE(second, std::optional(SnackBarClosedReason::Remove));
    }

    void aSnackBarActionRunsAndClosesIt()
    {
        bool ran = false;
        std::optional<SnackBarClosedReason> reason;
        SnackBarOptions options;
        options.actionLabel = QStringLiteral("UNDO");
        options.onAction = [&ran] { ran = true; };
        auto runner = captureReason(host->showSnackBar(QStringLiteral("Removed"), options), &reason);
        QWidget *bar = host->currentSnackBar();
        QVERIFY(bar->geometry().bottom() < window->height());
        QTest::mouseClick(bar->findChild<QPushButton *>(QStringLiteral("snackBarAction")), Qt::LeftButton);
        // Checked without a wait: the action runs within the click itself. Only the reason is
        // polled for.
        QVERIFY(ran);
        QTRY_COMPARE(reason, std::optional(SnackBarClosedReason::Action));
    }

    void aSnackMessageReplacesTheOneOnScreen_data()
    {
        QTest::addColumn<SnackKind>("kind");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("foreground");
        // The expected colours are read from the theme, so these rows check which tone belongs to
        // which kind and not the exact shade.
        QTest::newRow("error") << SnackKind::Error << Tones::negative().deep << Ground::surface();
        QTest::newRow("success") << SnackKind::Success << Tones::positive().dark
                                 << Ground::surface();
        QTest::newRow("plain") << SnackKind::Plain << Ground::dark() << Ground::surface();
    }

    void aSnackMessageReplacesTheOneOnScreen()
    {
        QFETCH(SnackKind, kind);
        QFETCH(QColor, background);
        QFETCH(QColor, foreground);
        std::optional<SnackBarClosedReason> earlier;
        SnackBarOptions lasting;
        lasting.duration = std::chrono::milliseconds(60000);
        auto runner = captureReason(host->showSnackBar(QStringLiteral("Saved"), lasting), &earlier);
        // Never reaches the screen. It is there to show that the new message drops the waiting
        // bars too, and does not just close the visible one.
        auto queued = host->showSnackBar(QStringLiteral("Queued"), lasting);

        // A plain child of the window, not the host: the helper has to find the right host from
        // whatever widget its caller has at hand.
        auto *page = new QWidget(window);
        showSnackMessage(page, QStringLiteral("Network error"), kind, std::chrono::milliseconds(80));
        // The earlier bars are gone, queue included: the newest message shows at once.
        QTRY_COMPARE(earlier, std::optional(SnackBarClosedReason::Remove));
        QWidget *bar = host->currentSnackBar();
        QVERIFY(bar);
        auto *text = bar->findChild<QLabel *>(QStringLiteral("snackBarText"));
        QCOMPARE(text->text(), QStringLiteral("Network error"));
        QCOMPARE(text->palette().color(QPalette::WindowText), foreground);
        // Four pixels in from the left at half the height, a spot beside the text, so the pixel
        // shows the bar's background and not a letter.
        QCOMPARE(bar->grab().toImage().pixelColor(4, bar->height() / 2), background);
        // It keeps the duration it was given.
        QTRY_VERIFY(!host->currentSnackBar());
    }

    void aNotificationRemovesItselfAtTheTopRight()
    {
        NotificationOptions options;
        options.detail = QStringLiteral("Connected to printer");
        options.duration = std::chrono::milliseconds(80);
        auto outcome = host->showTopRightNotification(QColor(Qt::green), QIcon(), QStringLiteral("Bluetooth"), options);
        QCOMPARE(host->notifications().size(), 1);
        QWidget *card = host->notifications().first();
        // A margin of 16 from the right edge: in a window 1000 wide the card's last column is 1000
        // - 1 - 16 = 983.
        QCOMPARE(card->geometry().right(), window->width() - 1 - 16);
        QCOMPARE(card->geometry().top(), 16);
        QCOMPARE(card->findChild<QLabel *>(QStringLiteral("notificationDetail"))->text(),
                 QStringLiteral("Connected to printer"));
        // The task ends only when the card has gone, here after 80 ms plus its exit, so the list
        // can be checked straight after. The 3000 ms is just the limit for the wait.
        QVERIFY(awaitTask(std::move(outcome), 3000).ok());
        QVERIFY(host->notifications().isEmpty());
    }

    // A card is as wide as its words beside the icon, and no wider than 320: longer words wrap.
    void aNotificationIsAsWideAsItsWords_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("capped");
        QTest::newRow("short") << QStringLiteral("Layout Saved") << false;
        QTest::newRow("long") << QStringLiteral("The printer could not be reached: check that it is on and paired, then try again")
                              << true;
    }
    void aNotificationIsAsWideAsItsWords()
    {
        QFETCH(QString, title);
        QFETCH(bool, capped);
        NotificationOptions options;
        options.duration = std::chrono::milliseconds(60);
        // Only the size matters: the icon has to take up its room beside the words for the width
        // to mean anything.
        const QIcon icon(QPixmap(22, 22));
        auto outcome = host->showTopRightNotification(QColor(Qt::green), icon, title, options);
        QWidget *card = host->notifications().first();
        auto *words = card->findChild<QLabel *>(QStringLiteral("notificationTitle"));
        if (capped) {
            QCOMPARE(card->width(), 320);
            // Halfway between one line and two. With a font height of 20 the limit is 30: a single
            // line of 20 fails and two lines of 40 pass.
            QVERIFY(words->height() > words->fontMetrics().height() * 3 / 2);   // wrapped
        } else {
            QVERIFY2(card->width() < 320, qPrintable(QString::number(card->width())));
            // The label is at least as wide as its text on one line, so a short title is neither
            // wrapped nor cut.
            QVERIFY(words->width() >= words->fontMetrics().horizontalAdvance(title));
        }
        QCOMPARE(card->geometry().right(), window->width() - 1 - 16);
        QVERIFY(awaitTask(std::move(outcome), 3000).ok());
    }

    // Each kind of notice in its own colour.
    void noticeKindsTakeTheirColours_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("success") << int(NoticeKind::Success) << QColor(0x10, 0xB9, 0x81);
        QTest::newRow("warning") << int(NoticeKind::Warning) << QColor(0xF5, 0x9E, 0x0B);
        QTest::newRow("failure") << int(NoticeKind::Failure) << QColor(0xEF, 0x44, 0x44);
        QTest::newRow("information") << int(NoticeKind::Information) << QColor(0x3B, 0x82, 0xF6);
    }
    void noticeKindsTakeTheirColours()
    {
        QFETCH(int, kind);
        // QTEST compares with the current row's colour column directly, which is why only the kind
        // is fetched. The kind travels as an int and is turned back here.
        QTEST(noticeColor(NoticeKind(kind)), "colour");
    }

    // Cards shown together stand below each other; a tap sends one out, the other moves up.
    void notificationsStackAndATapSendsOneOut()
    {
        NotificationOptions lasting;
        // Long enough that neither card can time out during the test, so only the tap can end one.
        lasting.duration = std::chrono::minutes(1);
        lasting.detail = QStringLiteral("Sending to printer");
        auto first = startTask(host->showTopRightNotification(Qt::blue, QIcon(), QStringLiteral("Printing Invoice..."), lasting));
        // The same options object is used again. Emptying the detail gives the second card only a
        // title, so the two cards do not have the same content to lay out.
        lasting.detail.clear();
        auto second = startTask(host->showTopRightNotification(Qt::red, QIcon(), QStringLiteral("Print failed"), lasting));
        QCOMPARE(host->notifications().size(), 2);
        QWidget *top = host->notifications().at(0);
        QWidget *below = host->notifications().at(1);
        QVERIFY(!top->geometry().intersects(below->geometry()));
        QCOMPARE(top->geometry().top(), 16);
        QVERIFY(below->geometry().top() > top->geometry().bottom());
        QCOMPARE(below->geometry().right(), top->geometry().right());

        QTest::mouseClick(top, Qt::LeftButton);
        QTRY_VERIFY(first->finished);
        QCOMPARE(host->notifications(), QList<QWidget *>{below});
        // The remaining card has taken the first place at the 16 pixel margin by the time the
        // tapped card's caller has been answered.
        QCOMPARE(below->geometry().top(), 16);
        QVERIFY(!second->finished);
    }

    // A card comes in from nothing, and a tap during its entrance sends it out at once.
    void aNotificationSlidesInAndATapDuringTheEntranceSendsItOut()
    {
        // The card is white, so the window gets a dark background that is really painted.
        // Otherwise the pixel checks could not tell the card from what lies behind it.
        QPalette backdrop = window->palette();
        backdrop.setColor(QPalette::Window, Qt::darkGray);
        window->setPalette(backdrop);
        window->setAutoFillBackground(true);
        NotificationOptions lasting;
        lasting.duration = std::chrono::minutes(1);
        auto shown = startTask(host->showTopRightNotification(Qt::green, QIcon(), QStringLiteral("Connected"), lasting));
        QWidget *card = host->notifications().first();
        // A spot of the card's white margin, inside its place.
        const QPoint spot(card->geometry().right() - 6, card->geometry().center().y());
        // The card already has its final geometry but does not yet show there. The same spot turns
        // white once the entrance is over.
        QCOMPARE(window->grab().toImage().pixelColor(spot), QColor(Qt::darkGray));
        QTRY_COMPARE(window->grab().toImage().pixelColor(spot), QColor(Qt::white));

        auto early = startTask(host->showTopRightNotification(Qt::green, QIcon(), QStringLiteral("Again"), lasting));
        // Tapped right after it was created, while its entrance has had no time to run. It must
        // end on that tap, and the older card must stay.
        QTest::mouseClick(host->notifications().last(), Qt::LeftButton);
        QTRY_VERIFY(early->finished);
        QCOMPARE(host->notifications().size(), 1);
        QVERIFY(!shown->finished);
    }

    // A bar that must stay in reach keeps snack bars above it while it is shown.
    void snackBarsStandAboveAKeptBar()
    {
        auto *bar = new QWidget(window);
        bar->setGeometry(0, 620, 1000, 80);
        bar->show();
        OverlayHost::keepSnackBarsAbove(bar);
        auto snack = host->showSnackBar(QStringLiteral("Please select a category first."));
        // The bar starts at row 620, so the last free row is 619, and a gap of 16 puts the snack
        // bar's bottom at 603.
        QCOMPARE(host->currentSnackBar()->geometry().bottom(), 620 - 1 - 16);
        // The snack bar follows at once, with no wait: its bottom goes to 583 when the bar moves
        // up, and to 683, the normal place in this window, when the bar is hidden.
        bar->move(0, 600);
        QCOMPARE(host->currentSnackBar()->geometry().bottom(), 600 - 1 - 16);
        bar->hide();
        QCOMPARE(host->currentSnackBar()->geometry().bottom(), window->height() - 1 - 16);
    }

    void anAlertAnswersTheChosenAction()
    {
        Captured<QVariant> captured;
        // Each action is given as its label, the value it answers, its style and the object name
        // of its button. The chosen value is what the caller receives, so Cancel answers false,
        // which is not the same as an empty answer.
        auto runner = capture(AlertDialog::show(window, QStringLiteral("Logout"), QStringLiteral("Are you sure?"),
                                                {{QStringLiteral("Cancel"), false, DialogAction::Style::Text,
                                                  QStringLiteral("cancelButton")},
                                                 {QStringLiteral("Logout"), true, DialogAction::Style::Destructive,
                                                  QStringLiteral("confirmButton")}}),
                              &captured);
        QCOMPARE(window->findChild<QLabel *>(QStringLiteral("dialogMessage"))->text(), QStringLiteral("Are you sure?"));
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("confirmButton")), Qt::LeftButton);
        QTRY_VERIFY(captured.done);
        QCOMPARE(captured.value->toBool(), true);
    }

    void aWindowWithoutAHostGetsOne()
    {
        QWidget bare;
        auto *child = new QLabel(&bare);
        // Asking from a child creates a host for the window around it. Asking again gives the same
        // one, and a window that already has a host keeps it, so overlays of one window share one
        // stack.
        OverlayHost *made = OverlayHost::of(child);
        QVERIFY(made);
        QCOMPARE(made->area(), &bare);
        QCOMPARE(OverlayHost::of(child), made);
        QCOMPARE(OverlayHost::of(window), host);
    }

    // The range form: opened on the range it was given, answers its ends in order, within the bounds.
    void theRangePickerAnswersAnOrderedRangeWithinItsBounds_data()
    {
        QTest::addColumn<QDate>("typedStart");
        QTest::addColumn<QDate>("typedEnd");
        QTest::addColumn<QDate>("wantStart");
        QTest::addColumn<QDate>("wantEnd");
        QTest::newRow("as typed") << QDate(2025, 3, 1) << QDate(2025, 3, 31) << QDate(2025, 3, 1) << QDate(2025, 3, 31);
        // The ends are put in order when the range is answered, so 31 March to 1 March comes back
        // as 1 March to 31 March.
        QTest::newRow("ends swapped") << QDate(2025, 3, 31) << QDate(2025, 3, 1) << QDate(2025, 3, 1)
                                      << QDate(2025, 3, 31);
        // The picker is given 1 January 2020 to 31 December 2030. A start in 2019 and an end in
        // 2031 are each brought to the nearer bound.
        QTest::newRow("beyond the bounds") << QDate(2019, 1, 1) << QDate(2031, 1, 1) << QDate(2020, 1, 1)
                                           << QDate(2030, 12, 31);
    }
    void theRangePickerAnswersAnOrderedRangeWithinItsBounds()
    {
        QFETCH(QDate, typedStart);
        QFETCH(QDate, typedEnd);
        QFETCH(QDate, wantStart);
        QFETCH(QDate, wantEnd);
        Captured<DateRange> captured;
        const DateRange initial{QDate(2024, 6, 1), QDate(2024, 6, 30)};
        auto runner =
            capture(pickDateRange(window, initial, QDate(2020, 1, 1), QDate(2030, 12, 31)), &captured);
        auto *start = window->findChild<QDateEdit *>(QStringLiteral("rangeStart"));
        auto *end = window->findChild<QDateEdit *>(QStringLiteral("rangeEnd"));
        QVERIFY(start && end);
        QCOMPARE(start->date(), initial.start);
        QCOMPARE(end->date(), initial.end);
        // The new start is in 2025 while the end still stands at 30 June 2024. That passing
        // disorder has to be allowed, or the start would be pulled back before the end is set.
        start->setDate(typedStart);
        end->setDate(typedEnd);
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("rangeSave")), Qt::LeftButton);
        QTRY_VERIFY(captured.done);
        QVERIFY(captured.value.has_value());
        QCOMPARE(captured.value->start, wantStart);
        QCOMPARE(captured.value->end, wantEnd);
    }

    void cancelledPickersAnswerNothing()
    {
        Captured<DateRange> range;
        auto rangeRunner = capture(pickDateRange(window, std::nullopt, QDate(2020, 1, 1), QDate(2030, 1, 1)), &range);
        auto *start = window->findChild<QDateEdit *>(QStringLiteral("rangeStart"));
        QVERIFY(start);
        // With no range to open on, the start field shows today, provided today lies within the
        // bounds passed in.
        QCOMPARE(start->date(), QDate::currentDate());
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("rangeCancel")), Qt::LeftButton);
        QTRY_VERIFY(range.done);
        QVERIFY(!range.value.has_value());

        Captured<QDate> day;
        auto dayRunner = capture(pickDate(window, QDate(2024, 2, 29), QDate(2020, 1, 1), QDate(2030, 1, 1)), &day);
        QCOMPARE(host->modalCount(), 1);
        // Escape is sent to the OK button on purpose: with the focus on the confirming control it
        // still cancels, and the caller gets no date.
        QTest::keyClick(window->findChild<QPushButton *>(QStringLiteral("datePickerOk")), Qt::Key_Escape);
        QTRY_VERIFY(day.done);
        QVERIFY(!day.value.has_value());
    }

    // By keyboard alone: Tab leaves a date field for the next control, the typed date is the one
    // answered (a day still being typed included), Return saves and Escape cancels.
    void theRangePickerWorksByKeyboardAlone_data()
    {
        QTest::addColumn<QString>("finish");
        QTest::addColumn<bool>("answered");
        QTest::newRow("return in the field") << "return in field" << true;
        QTest::newRow("tab to save, return") << "return on save" << true;
        QTest::newRow("tab to save, space") << "space on save" << true;
        QTest::newRow("escape") << "escape" << false;
    }
    void theRangePickerWorksByKeyboardAlone()
    {
        QFETCH(QString, finish);
        QFETCH(bool, answered);
        Captured<DateRange> captured;
        const DateRange initial{QDate(2024, 6, 1), QDate(2024, 6, 30)};
        auto runner = capture(pickDateRange(window, initial, QDate(2020, 1, 1), QDate(2030, 12, 31)), &captured);
        auto *start = window->findChild<QDateEdit *>(QStringLiteral("rangeStart"));
        auto *end = window->findChild<QDateEdit *>(QStringLiteral("rangeEnd"));
        auto *cancel = window->findChild<QPushButton *>(QStringLiteral("rangeCancel"));
        auto *save = window->findChild<QPushButton *>(QStringLiteral("rangeSave"));
        QVERIFY(start && end && cancel && save);
        // The picker puts the focus on the start field by itself. The key walk below starts from
        // there.
        QTRY_VERIFY(start->hasFocus());

        // Tab walks the controls, not the sections; Shift+Tab comes back.
        QTest::keyClick(start, Qt::Key_Tab);
        QVERIFY(end->hasFocus());
        QTest::keyClick(end, Qt::Key_Tab);
        QVERIFY(cancel->hasFocus());
        QTest::keyClick(cancel, Qt::Key_Tab);
        QVERIFY(save->hasFocus());
        // Walks back through Cancel to the end field and then to the start, so that the start
        // field is entered by Shift+Tab, the case the next steps are about.
        QTest::keyClick(save, Qt::Key_Tab, Qt::ShiftModifier);
        QTest::keyClick(cancel, Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(end->hasFocus());
        QTest::keyClick(end, Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(start->hasFocus());

        // Coming back by Shift+Tab selects the day: the arrow keys still step it, and a day typed
        // over it counts though it could still take a second digit.
        QTest::keyClick(start, Qt::Key_Up);
        // From 1 June one step up gives 2 June. That it is the day and not the month or the year
        // which moves shows that the day section is the selected one.
        QCOMPARE(start->date(), QDate(2024, 6, 2));
        // Replaces the selected day. A 3 could still become 30, so the field may be waiting for
        // another digit when the form is saved or left.
        QTest::keyClicks(start, QStringLiteral("3"));
        if (finish == QLatin1String("return in field")) {
            QTest::keyClick(start, Qt::Key_Return);
        } else if (finish == QLatin1String("escape")) {
            QTest::keyClick(start, Qt::Key_Escape);
        } else {
            // Three Tabs lead from the start field over the end field and Cancel to Save. Leaving
            // the start field with its day half typed must keep the 3.
            QTest::keyClick(start, Qt::Key_Tab);
            QTest::keyClick(end, Qt::Key_Tab);
            QTest::keyClick(cancel, Qt::Key_Tab);
            QVERIFY(save->hasFocus());
            QTest::keyClick(save, finish == QLatin1String("space on save") ? Qt::Key_Space : Qt::Key_Return);
        }
        QTRY_VERIFY(captured.done);
        QCOMPARE(captured.value.has_value(), answered);
        if (answered) {
            // The day went from 1 to 2 by the arrow key and to 3 by typing. The end was passed
            // through with Tab only and must come back unchanged.
            QCOMPARE(captured.value->start, QDate(2024, 6, 3));
            QCOMPARE(captured.value->end, initial.end);
        }
    }

    // Closing a dialog gives the focus back to the widget that had it, however it closes.
    void theFocusGoesBackToTheFieldOnClose_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("button") << "button";
        QTest::newRow("escape") << "escape";
        QTest::newRow("tap outside") << "tap outside";
    }
    void theFocusGoesBackToTheFieldOnClose()
    {
        QFETCH(QString, how);
        auto *field = new QLineEdit(window);
        field->show();
        // The field must have the focus before the dialog opens, since that is the widget the host
        // has to remember.
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        Captured<QVariant> captured;
        auto runner = capture(host->showDialog(choiceContent()), &captured);
        auto *yes = window->findChild<QPushButton *>(QStringLiteral("yesButton"));
        QTRY_VERIFY(yes->hasFocus());
        if (how == QLatin1String("button"))
            QTest::mouseClick(yes, Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(yes, Qt::Key_Escape);
        else
            QTest::mouseClick(window->findChild<QWidget *>(QStringLiteral("dialogBarrier")), Qt::LeftButton, {},
                              QPoint(5, 5));
        QTRY_VERIFY(captured.done);
        // No further wait here: the focus is back by the time the caller has its answer, so code
        // that runs after the dialog can rely on it.
        QVERIFY(field->hasFocus());
    }

    // Nested overlays give the focus back in order; when the widget that had it is gone, the page
    // beneath takes it (through its focus proxy), so that keys still reach the window.
    void theFocusGoesBackInOrderOrToThePageBeneath()
    {
        auto *navigator = new Navigator(window);
        navigator->setGeometry(window->rect());
        navigator->show();
        host->setNavigator(navigator);
        auto *page = new QWidget;
        auto *layer = new QWidget(page);
        layer->setObjectName(QStringLiteral("shortcutLayer"));
        // Giving the focus to the page passes it on to the layer. This is how the test can tell
        // that the page was chosen when there is no field left to return to.
        page->setFocusProxy(layer);
        auto *field = new QLineEdit(page);
        field->move(0, 40);
        (void)navigator->push(page);
        QTRY_VERIFY(page->isVisible());
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());

        auto *inner = new QLineEdit;
        auto outerContent = choiceContent();
        auto outer = host->showDialog(outerContent);
        auto *yes = window->findChild<QPushButton *>(QStringLiteral("yesButton"));
        QTRY_VERIFY(yes->hasFocus());
        auto sheet = host->showBottomSheet(inner);
        QTRY_VERIFY(inner->hasFocus());
        // Each overlay gives the focus back to what had it when that overlay opened: the sheet to
        // the dialog's button, then the dialog to the page's field.
        host->closeTop();
        QTRY_VERIFY(yes->hasFocus());
        host->closeTop();
        QTRY_VERIFY(field->hasFocus());

        // The focused field goes while a sheet is open.
        auto again = host->showBottomSheet(new QLineEdit);
        // The widget remembered for this sheet no longer exists when the sheet closes. The host
        // has to notice that and turn to the page instead of using the old pointer.
        delete field;
        host->closeTop();
        QTRY_VERIFY(layer->hasFocus());
        QVERIFY(QApplication::focusWidget());
    }

    void closingTheWindowEndsOpenOverlaysWithoutAResult()
    {
        Captured<QVariant> captured;
        auto runner = capture(host->showDialog(choiceContent()), &captured);
        // The dialog goes down together with the window. Its caller must still be resumed, with an
        // empty answer, or the code after the await would never run. captured is a local, so it
        // outlives the window.
        delete window;
        // Keeps cleanup from deleting the same window a second time.
        window = nullptr;
        QTRY_VERIFY(captured.done);
        QVERIFY(!captured.value.has_value());
    }
};

// WritingForm and TestOverlayHost use Q_OBJECT inside a .cpp, so the moc output has to be included
// below, after both are defined. Without it their meta-object code would be missing when linking.
DORMEK_TEST_MAIN(TestOverlayHost)
} // namespace test_overlay_host

#include "test_overlay_host.moc"
