/*
 * Drives the keyboard shortcuts of the dashboard from the bare key table up to real windows. The
 * callback set from Recorder goes either straight into DesktopShortcutBindings, where keyMap asks
 * for one key at a time, or into a DesktopShortcutWrapper around a child widget, where key events
 * have to climb from the child to the wrapper. In both cases the recorded names are the evidence,
 * so a check covers which callback ran, in what order and how often. Two further tests look at the
 * action controller's optional hooks and at the help panel's rows, size and closing clicks.
 */
#include "core/preferences.h"
#include "core/secure_storage.h"
#include "dashboard/desktop_shortcut_bindings.h"
#include "dashboard/desktop_shortcut_wrapper.h"
#include "dashboard/keyboard_shortcuts_overlay.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/navigation/desktop_action_controller.h"
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace test_desktop_shortcuts {

namespace {
// Records which callback ran.
struct Recorder
{
    // One entry for each call, in call order; repeats are kept, so a callback that fires twice
    // shows up as two entries.
    QStringList ran;
    // The lambdas capture this, so the recorder must stay in place and outlive the bindings or
    // wrapper that received them. The tests declare it first for that reason.
    ShortcutCallbacks callbacks()
    {
        ShortcutCallbacks c;
        c.onSearch = [this]() { ran << "search"; };
        c.onRefresh = [this]() { ran << "refresh"; };
        c.onOpenMenu = [this]() { ran << "menu"; };
        // The index is recorded as received, counted from zero, so index 2 gives "tab2".
        c.onSwitchTab = [this](int index) { ran << QStringLiteral("tab%1").arg(index); };
        c.onOpenAssistant = [this]() { ran << "assistant"; };
        c.onEscape = [this]() { ran << "escape"; };
        return c;
    }
};

// Delivers the event at once and straight to the target, whether or not it has the focus. No
// release follows, which lets a caller play a held key: one press with autoRepeat false, then more
// with it true.
void press(QWidget *target, int key, Qt::KeyboardModifiers modifiers, bool autoRepeat = false)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(target, &event);
}
} // namespace

class TestDesktopShortcuts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // QTest runs initTestCase once before the test functions, so the choice of stores is made
        // before a wrapper or overlay is built.
        Preferences::useInMemoryStore();
        SecureStorage::useMemoryOnly();
    }

    void keyMap_data()
    {
        // The modifiers travel as a plain int because the enum flags are combined and cast here,
        // and keyMap turns them back into Qt::KeyboardModifiers. An empty "runs" means that the
        // key must be left unhandled.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("runs");
        const int ctrl = Qt::ControlModifier;
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << ctrl << "search";
        QTest::newRow("Ctrl+F") << int(Qt::Key_F) << ctrl << "search";
        QTest::newRow("Ctrl+R") << int(Qt::Key_R) << ctrl << "refresh";
        QTest::newRow("F5") << int(Qt::Key_F5) << 0 << "refresh";
        QTest::newRow("Ctrl+M") << int(Qt::Key_M) << ctrl << "menu";
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << "escape";
        // The digit is one higher than the index: Ctrl+1 must record "tab0" and Ctrl+4 "tab3".
        // Ctrl+5 leaves this series and opens the assistant, and Ctrl+6 further down is bound to
        // nothing.
        QTest::newRow("Ctrl+1") << int(Qt::Key_1) << ctrl << "tab0";
        QTest::newRow("Ctrl+2") << int(Qt::Key_2) << ctrl << "tab1";
        QTest::newRow("Ctrl+3") << int(Qt::Key_3) << ctrl << "tab2";
        QTest::newRow("Ctrl+4") << int(Qt::Key_4) << ctrl << "tab3";
        QTest::newRow("Ctrl+5") << int(Qt::Key_5) << ctrl << "assistant";
        // Exactly the modifiers named, nothing more and nothing less.
        QTest::newRow("Ctrl+Shift+S") << int(Qt::Key_S) << int(Qt::ControlModifier | Qt::ShiftModifier) << "";
        QTest::newRow("Alt+F5") << int(Qt::Key_F5) << int(Qt::AltModifier) << "";
        QTest::newRow("Ctrl+Alt+1") << int(Qt::Key_1) << int(Qt::ControlModifier | Qt::AltModifier) << "";
        QTest::newRow("Ctrl+Meta+R") << int(Qt::Key_R) << int(Qt::ControlModifier | Qt::MetaModifier) << "";
        QTest::newRow("AltGr+Ctrl+S") << int(Qt::Key_S) << int(Qt::ControlModifier | Qt::GroupSwitchModifier) << "";
        QTest::newRow("Ctrl+F5") << int(Qt::Key_F5) << ctrl << "";
        QTest::newRow("Shift+Escape") << int(Qt::Key_Escape) << int(Qt::ShiftModifier) << "";
        QTest::newRow("S alone") << int(Qt::Key_S) << 0 << "";
        QTest::newRow("1 alone") << int(Qt::Key_1) << 0 << "";
        QTest::newRow("Ctrl+6") << int(Qt::Key_6) << ctrl << "";
        // The digits are those of the main row.
        QTest::newRow("Ctrl+keypad 1") << int(Qt::Key_1) << int(Qt::ControlModifier | Qt::KeypadModifier) << "";
    }

    void keyMap()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, runs);
        Recorder recorder;
        const auto bindings = DesktopShortcutBindings::fromCallbacks(recorder.callbacks());
        const bool handled = bindings.handle(key, Qt::KeyboardModifiers(modifiers));
        // One column gives two expectations. For "search", handle must return true and the list
        // must hold just that entry; for an empty text it must return false and the list must stay
        // empty, so a key cannot be swallowed silently.
        QCOMPARE(handled, !runs.isEmpty());
        QCOMPARE(recorder.ran, runs.isEmpty() ? QStringList() : QStringList{runs});
    }

    void absentCallbacksLeaveKeysUnbound()
    {
        // Only onEscape is set, so a callback left empty must make handle return false for its
        // keys instead of calling an empty function. The count of one activator shows that the
        // unset keys are not registered either.
        ShortcutCallbacks callbacks;
        QStringList ran;
        callbacks.onEscape = [&ran]() { ran << "escape"; };
        const auto bindings = DesktopShortcutBindings::fromCallbacks(callbacks);
        QVERIFY(!bindings.handle(Qt::Key_S, Qt::ControlModifier));
        QVERIFY(!bindings.handle(Qt::Key_1, Qt::ControlModifier));
        QVERIFY(bindings.handle(Qt::Key_Escape, Qt::NoModifier));
        QCOMPARE(bindings.activators().size(), 1);
    }

    void keysFromInsideTheChildReachTheLayer()
    {
        Recorder recorder;
        auto *child = new QWidget;
        auto *field = new QLineEdit(child);
        (new QVBoxLayout(child))->addWidget(field);
        DesktopShortcutWrapper wrapper(child, recorder.callbacks());
        QStringList own;
        // An extra binding is added beside those from the callbacks and writes to its own list, so
        // the test can tell the two sources apart.
        wrapper.addBinding({Qt::Key_Slash, true}, [&own]() { own << "help"; });
        wrapper.show();
        // Focus is compared next, and focusWidget is only meaningful once the window is active;
        // being exposed would not be enough.
        QVERIFY(QTest::qWaitForWindowActive(&wrapper));
        // The layer takes the focus by itself.
        QCOMPARE(QApplication::focusWidget(), &wrapper);

        field->setFocus();
        // Plain letters must still reach the field. The text is compared again after the
        // shortcuts, and still being "tea" shows that none of them typed or erased anything.
        QTest::keyClicks(field, QStringLiteral("tea"));
        QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Escape);
        QTest::keyClick(field, Qt::Key_Slash, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("tea"));
        QCOMPARE(recorder.ran, (QStringList{"search", "escape", "tab2"}));
        QCOMPARE(own, QStringList{"help"});
        // Ctrl+Shift+S is not bound and stays unused.
        QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        // Still three entries, the same as before the last key: neither "search" nor anything else
        // was added.
        QCOMPARE(recorder.ran.size(), 3);
    }

    void heldKeyFiresOnEveryRepeat()
    {
        Recorder recorder;
        auto *child = new QLineEdit;
        DesktopShortcutWrapper wrapper(child, recorder.callbacks());
        QStringList own;
        wrapper.addBinding({Qt::Key_Slash, true}, [&own]() { own << "help"; });
        wrapper.show();
        // Exposure is enough here, since press sends its events directly to the child and does not
        // rely on the focus.
        QVERIFY(QTest::qWaitForWindowExposed(&wrapper));
        press(child, Qt::Key_R, Qt::ControlModifier);
        press(child, Qt::Key_R, Qt::ControlModifier, true);
        press(child, Qt::Key_R, Qt::ControlModifier, true);
        press(child, Qt::Key_Slash, Qt::ControlModifier);
        press(child, Qt::Key_Slash, Qt::ControlModifier, true);
        // One press and two repeats give three refreshes; the slash key, with one press and one
        // repeat, gives two entries in own. Callbacks and added bindings thus treat repeats alike.
        QCOMPARE(recorder.ran, (QStringList{"refresh", "refresh", "refresh"}));
        QCOMPARE(own.size(), 2);
    }

    void actionControllerRunsOnlySetHooks()
    {
        DesktopActionController controller;
        // A hook that is not set makes its method return false, which tells the caller that
        // nothing was done. Once onFocusSearch is set, the same call returns true and runs it
        // exactly once.
        QVERIFY(!controller.focusSearch());
        QVERIFY(!controller.refreshProducts());
        QVERIFY(!controller.refocus());
        int searches = 0;
        controller.onFocusSearch = [&searches]() { ++searches; };
        QVERIFY(controller.focusSearch());
        QCOMPARE(searches, 1);
        QVariantMap extra;
        // The pointer is stored as a QObject pointer, and fromArgs has to find it under the same
        // key and give back the same controller. With an empty map it returns null, so callers
        // must check the result.
        extra.insert(QLatin1String(DesktopActionController::kArgName), QVariant::fromValue<QObject *>(&controller));
        QCOMPARE(DesktopActionController::fromArgs(extra), &controller);
        QCOMPARE(DesktopActionController::fromArgs({}), nullptr);
    }

    void helpPanelListsTheShortcuts()
    {
        int closes = 0;
        QWidget frame;
        frame.resize(1000, 700);
        // The frame is the parent and deletes the overlay when it leaves scope. The overlay only
        // reports a wish to close through the callback; it is still there for the clicks that
        // follow the first report.
        auto *overlay = new KeyboardShortcutsOverlay([&closes]() { ++closes; }, &frame);
        overlay->setGeometry(frame.rect());
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));

        QStringList rows;
        // findChildren follows the order in which children were added, so this comparison also
        // fixes the order of the rows. Each is read from its two properties, not from the painted
        // text.
        for (QWidget *row : overlay->findChildren<QWidget *>(QStringLiteral("shortcutRow")))
            rows << row->property("shortcutAction").toString() + " = " + row->property("shortcutKeys").toString();
        QCOMPARE(rows, (QStringList{"Switch to POS = Ctrl + 1", "Switch to Orders = Ctrl + 2",
                                    "Switch to Purchases = Ctrl + 3", "Switch to Receipts = Ctrl + 4",
                                    "Open AI Assistant = Ctrl + 5", "Open Sidebar Menu = Ctrl + M",
                                    "Search Products = Ctrl + S", "Find (alias) = Ctrl + F", "Show Orders = Ctrl + O",
                                    "Print Receipt = Ctrl + P", "Refresh = Ctrl + R / F5", "New Order = Ctrl + N",
                                    "Settings = Ctrl + ,", "Close / Go Back = Escape", "Show Shortcuts = Ctrl + /"}));
        QStringList sections;
        for (QLabel *label : overlay->findChildren<QLabel *>(QStringLiteral("shortcutSection")))
            sections << label->text();
        QCOMPARE(sections, (QStringList{"Navigation", "Actions", "General"}));
        QCOMPARE(overlay->findChild<QLabel *>(QStringLiteral("keyboardShortcutsTitle"))->text(),
                 QStringLiteral("Keyboard Shortcuts"));
        // The width is fixed, while the height is only bounded, so the panel may be lower than its
        // limit.
        QCOMPARE(overlay->panel()->width(), KeyboardShortcutsOverlay::kPanelWidth);
        QVERIFY(overlay->panel()->height() <= KeyboardShortcutsOverlay::kPanelMaxHeight);

        // A click inside the panel keeps it; one beside it, or the close button, closes.
        QTest::mouseClick(overlay->panel(), Qt::LeftButton, {}, QPoint(100, 200));
        QCOMPARE(closes, 0);
        // The point is relative to the overlay, not the panel: (20, 20) lies near the overlay's
        // top left corner, beside the panel.
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(closes, 1);
        QTest::mouseClick(overlay->findChild<QToolButton *>(QStringLiteral("keyboardShortcutsClose")), Qt::LeftButton);
        QCOMPARE(closes, 2);
    }
};

DORMEK_TEST_MAIN(TestDesktopShortcuts)
} // namespace test_desktop_shortcuts

#include "test_desktop_shortcuts.moc"
