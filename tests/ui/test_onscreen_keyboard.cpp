/*
 * Checks the on-screen keyboard from its key table to the text that ends up in a line edit. Each
 * test gets a fresh controller, keyboard widget and field. Clicks go to the real key buttons, the
 * attached field is edited through the controller, and the test reads back the field's text, the
 * button captions or the controller's state and signals. Shift, caps lock and the mode carry over
 * from one click to the next, so the order of clicks within a test matters.
 */
#include "core/preferences.h"
#include "support/test_main.h"
#include "ui/keyboard/onscreen_keyboard.h"
#include "ui/keyboard/onscreen_keyboard_controller.h"
#include "ui/keyboard/onscreen_keyboard_layout.h"
#include <QLineEdit>
#include <QAccessible>
#include <QPushButton>
#include <QtTest>

namespace test_onscreen_keyboard {

namespace {
// One row as text: "p/s" for a text key with a secondary text, "[action:flex]" for an action
// key, "*" marks a toggle key; a flex other than 20 follows a colon.
QString describeRow(const OnscreenKeyboardRow &row)
{
    QStringList parts;
    for (const OnscreenKeyboardKey &key : row) {
        QString s;
        if (key.isText()) {
            s = key.primary;
            if (!key.secondary.isEmpty())
                s += QLatin1Char('/') + key.secondary;
            // Only text keys leave out the usual flex of 20; an action key shows its flex even
            // then, as in "[backspace:20]".
            if (key.flex != 20)
                s += QLatin1Char(':') + QString::number(key.flex);
        } else {
            s = QLatin1Char('[') + key.action + QLatin1Char(':') + QString::number(key.flex) + (key.toggle ? "*" : "")
                + QLatin1Char(']');
        }
        parts << s;
    }
    return parts.join(QLatin1Char(' '));
}
} // namespace

// Every test starts with an empty field, the default mode and no toggle key pressed, because
// init() builds all three objects anew.
class TestOnscreenKeyboard : public QObject
{
    Q_OBJECT

private:
    OnscreenKeyboardController *m_controller = nullptr;
    OnscreenKeyboard *m_keyboard = nullptr;
    // Null after destroyedFieldClosesKeyboard() has deleted the field, so that cleanup() does not
    // delete it twice.
    QLineEdit *m_field = nullptr;

    // Finds a key by the id in its object name. While the keyboard is visible only a visible
    // button counts; otherwise the first match does, since no child of a hidden widget is visible.
    // Both shift keys share one id, so this returns the first of them. Null means that the current
    // mode has no such key.
    QPushButton *key(const QString &id) const
    {
        const auto buttons = m_keyboard->findChildren<QPushButton *>(QStringLiteral("onscreenKey_") + id);
        for (QPushButton *b : buttons) {
            if (b->isVisible() || !m_keyboard->isVisible())
                return b;
        }
        return nullptr;
    }

    // A failed check here leaves only this helper, not the test that called it; a caller that
    // clicks in a loop has to ask QTest::currentTestFailed().
    void click(const QString &id)
    {
        QPushButton *button = key(id);
        QVERIFY2(button, qPrintable(QStringLiteral("no key ") + id));
        QTest::mouseClick(button, Qt::LeftButton);
        // A test slot does not return to the event loop between clicks, so deferred deletions are
        // delivered by hand. Otherwise buttons dropped by a mode switch could still be found by
        // key().
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private Q_SLOTS:
    void initTestCase() { Preferences::useInMemoryStore(); }

    void init()
    {
        // None of the three objects gets a parent, so cleanup() has to delete them.
        m_controller = new OnscreenKeyboardController(PosKeyboardLayout::instance());
        m_keyboard = new OnscreenKeyboard(m_controller);
        m_keyboard->resize(600, OnscreenKeyboard::heightForKeyboardWidth(600, PosKeyboardLayout::kAspectRatio));
        m_field = new QLineEdit;
        m_controller->attach(m_field);
        m_controller->open();
    }

    void cleanup()
    {
        // The keyboard was built on the controller and the controller holds the field as its
        // target, so they go in reverse order of use.
        delete m_keyboard;
        delete m_controller;
        delete m_field;
    }

    void layoutRows_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("expected");
        QTest::newRow("default 1") << "default" << 0
                                   << "`/~ 1/! 2/@ 3/# 4/$ 5/% 6/^ 7/& 8/* 9/( 0/) -/_ =/+ [backspace:25]";
        QTest::newRow("default 2") << "default" << 1 << "[tab:25] q w e r t y u i o p [/{ ]/} \\/|";
        QTest::newRow("default 3") << "default" << 2 << "[capslock:30*] a s d f g h j k l ;/: '/\" [enter:30]";
        QTest::newRow("default 4") << "default" << 3 << "[shift:35] z x c v b n m ,/< ./> //? [shift:35]";
        // The two trailing blanks are the separator from join() and then the space key itself, a
        // text key whose text is " " with the usual flex of 20.
        QTest::newRow("default 5") << "default" << 4 << "[mode_switch:25]  ";
        QTest::newRow("numeric 1") << "numeric" << 0 << "7 8 9";
        QTest::newRow("numeric 2") << "numeric" << 1 << "4 5 6";
        QTest::newRow("numeric 3") << "numeric" << 2 << "1 2 3";
        QTest::newRow("numeric 4") << "numeric" << 3 << ". 0 [backspace:20]";
        QTest::newRow("numeric 5") << "numeric" << 4 << "[mode_switch:25] + - [enter:25]";
    }

    void layoutRows()
    {
        QFETCH(QString, mode);
        QFETCH(int, row);
        QFETCH(QString, expected);
        const PosKeyboardLayout &layout = PosKeyboardLayout::instance();
        QCOMPARE(layout.modeNames(), QStringList({"default", "numeric"}));
        QCOMPARE(layout.aspectRatio(), 2.5);
        // A pointer, null for an unknown mode name, so it is checked before the rows are read.
        const OnscreenKeyboardMode *m = layout.mode(mode);
        QVERIFY(m);
        QCOMPARE(m->rows.size(), 5);
        QCOMPARE(describeRow(m->rows.at(row)), expected);
    }

    void modeSwitchLabels()
    {
        // In both modes the mode switch is the first key of the fifth row. Its label names the
        // mode it leads to, not the current one.
        const OnscreenKeyboardKey &toNumbers = PosKeyboardLayout::instance().mode("default")->rows.at(4).at(0);
        const OnscreenKeyboardKey &toLetters = PosKeyboardLayout::instance().mode("numeric")->rows.at(4).at(0);
        QCOMPARE(toNumbers.label, QStringLiteral("123"));
        QCOMPARE(toLetters.label, QStringLiteral("ABC"));
        QVERIFY(toNumbers.boldLabel && toLetters.boldLabel);
        QVERIFY(key(QStringLiteral("mode_switch"))->font().bold());
    }

    // The entries are key ids, not characters: "shift", "/" is expected to give "?". Shift is used
    // up by the next text key, while caps lock stays on and also picks the secondary text of
    // digits, so "1" gives "!".
    void typing_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QStringList{"q", "1", ";"} << "q1;";
        QTest::newRow("shift acts on one key") << QStringList{"shift", "q", "w"} << "Qw";
        QTest::newRow("shift secondary texts") << QStringList{"shift", "1", "shift", "'", "shift", "/"} << "!\"?";
        QTest::newRow("shift pressed twice is off") << QStringList{"shift", "shift", "q"} << "q";
        QTest::newRow("caps stays on") << QStringList{"capslock", "q", "1", "w"} << "Q!W";
        QTest::newRow("caps off again") << QStringList{"capslock", "q", "capslock", "q"} << "Qq";
        // Caps lock and shift together give the plain text. The q uses up the shift, so the w sees
        // caps lock alone: "qW".
        QTest::newRow("caps and shift cancel") << QStringList{"capslock", "shift", "q", "w"} << "qW";
        QTest::newRow("space in both states") << QStringList{"space", "capslock", "space"} << "  ";
        QTest::newRow("backspace") << QStringList{"a", "b", "c", "backspace"} << "ab";
        QTest::newRow("backspace on empty") << QStringList{"backspace", "a"} << "a";
        QTest::newRow("tab") << QStringList{"a", "tab", "b"} << "a\tb";
        QTest::newRow("to numbers and back") << QStringList{"mode_switch", "7", ".", "mode_switch", "x"} << "7.x";
        QTest::newRow("numeric backspace") << QStringList{"mode_switch", "1", "2", "backspace", "+"} << "1+";
    }

    void typing()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, expected);
        QSignalSpy edited(m_field, &QLineEdit::textEdited);
        for (const QString &id : keys) {
            click(id);
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(m_field->text(), expected);
        // The cursor must follow the text, or the next key would be inserted in the wrong place.
        QCOMPARE(m_field->cursorPosition(), int(expected.size()));
        // The field hears the keys as the user's own edits.
        QVERIFY(!edited.isEmpty());
    }

    void typingReplacesSelection()
    {
        m_field->setText(QStringLiteral("hello"));
        // Selects "ell", which the typed "a" replaces: "hello" becomes "hao" with the cursor
        // behind the "a". Backspace on the selected "ha" then removes both characters in one press
        // and leaves "o".
        m_field->setSelection(1, 3);
        click(QStringLiteral("a"));
        QCOMPARE(m_field->text(), QStringLiteral("hao"));
        QCOMPARE(m_field->cursorPosition(), 2);

        m_field->setSelection(0, 2);
        click(QStringLiteral("backspace"));
        QCOMPARE(m_field->text(), QStringLiteral("o"));

        // With nothing selected and the cursor at the start, there is nothing for backspace to
        // remove.
        m_field->setCursorPosition(0);
        click(QStringLiteral("backspace"));
        QCOMPARE(m_field->text(), QStringLiteral("o"));
    }

    void readOnlyFieldAndLengthLimit()
    {
        m_field->setText(QStringLiteral("ab"));
        m_field->setReadOnly(true);
        click(QStringLiteral("c"));
        click(QStringLiteral("backspace"));
        QCOMPARE(m_field->text(), QStringLiteral("ab"));

        m_field->setReadOnly(false);
        // The text is "ab", so one more character fits: the "c" is taken and the "d" is dropped.
        m_field->setMaxLength(3);
        click(QStringLiteral("c"));
        click(QStringLiteral("d"));
        QCOMPARE(m_field->text(), QStringLiteral("abc"));
    }

    void keysShowWhatTheyType()
    {
        QCOMPARE(key("q")->text(), QStringLiteral("q"));
        QCOMPARE(key("1")->text(), QStringLiteral("1"));
        click(QStringLiteral("capslock"));
        QVERIFY(key("capslock")->isChecked());
        QCOMPARE(key("q")->text(), QStringLiteral("Q"));
        QCOMPARE(key("1")->text(), QStringLiteral("!"));
        // Shift on top of caps lock brings the captions back to the plain texts. Both shift
        // buttons must look pressed although only one was clicked.
        click(QStringLiteral("shift"));
        const auto shifts = m_keyboard->findChildren<QPushButton *>(QStringLiteral("onscreenKey_shift"));
        QCOMPARE(shifts.size(), 2);
        QVERIFY(shifts.at(0)->isChecked() && shifts.at(1)->isChecked());
        QCOMPARE(key("q")->text(), QStringLiteral("q"));
        // Typing the q ends the shift but not caps lock, so both shift buttons come up and the
        // captions return to capitals.
        click(QStringLiteral("q"));
        QVERIFY(!shifts.at(0)->isChecked() && !shifts.at(1)->isChecked());
        QCOMPARE(key("q")->text(), QStringLiteral("Q"));

        // Icon keys are named for assistive technology.
        QCOMPARE(key("backspace")->accessibleName(), QStringLiteral("Backspace"));
        QCOMPARE(key("space")->accessibleName(), QStringLiteral("Space"));
        QCOMPARE(key("enter")->accessibleName(), QStringLiteral("Enter"));
        // Turns caps lock off and shift on, so that the 7 key stands for "&". Qt reads a single
        // "&" in a button text as a mnemonic mark, hence the check that the accessible name still
        // has it.
        click(QStringLiteral("capslock"));
        click(QStringLiteral("shift"));
        QAccessibleInterface *ampersand = QAccessible::queryAccessibleInterface(key("7"));
        QVERIFY(ampersand);
        QCOMPARE(ampersand->text(QAccessible::Name), QStringLiteral("&"));
        click(QStringLiteral("7"));
        QCOMPARE(m_field->text(), QStringLiteral("q&"));
        // A key that took the focus on a click would pull it away from the field being typed into.
        for (QPushButton *b : m_keyboard->keyButtons())
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
    }

    void modeSwitchShowsOtherRows()
    {
        QSignalSpy modes(m_controller, &OnscreenKeyboardController::modeChanged);
        // The summands are the keys of each row from top to bottom: 55 buttons in the default mode
        // and 16 in the numeric one.
        QCOMPARE(m_keyboard->keyButtons().size(), 14 + 14 + 13 + 12 + 2);
        click(QStringLiteral("mode_switch"));
        QCOMPARE(m_controller->mode(), QStringLiteral("numeric"));
        QCOMPARE(m_keyboard->keyButtons().size(), 3 + 3 + 3 + 3 + 4);
        // The old buttons must be gone, not just hidden, since key() also accepts hidden ones
        // while the keyboard is not visible.
        QVERIFY(!key("q"));
        QCOMPARE(key("mode_switch")->text(), QStringLiteral("ABC"));
        click(QStringLiteral("mode_switch"));
        QCOMPARE(m_controller->mode(), QStringLiteral("default"));
        QVERIFY(key("q"));
        QCOMPARE(modes.size(), 2);

        // An unknown mode leaves the current one in place and sends no signal, so the count stays
        // at the two real switches.
        m_controller->switchMode(QStringLiteral("no such mode"));
        QCOMPARE(m_controller->mode(), QStringLiteral("default"));
        QCOMPARE(modes.size(), 2);
    }

    void keysShareRowsByFlex()
    {
        // The keys take width / 2.5, so 1000 gives 400, and the control bar's height comes on top.
        m_keyboard->resize(1000, OnscreenKeyboard::heightForKeyboardWidth(1000, PosKeyboardLayout::kAspectRatio));
        QVERIFY(m_keyboard->height() == OnscreenKeyboard::kControlBarHeight + 400);
        // Row 4: shift (35) and ten keys (20): shift is 35/20 as wide as a letter, gaps aside.
        const double shift = key("shift")->width() + 4;
        // The 4 added to each width stands for the gap between keys, so that the ratio compares
        // whole shares of the row: 35 / 20 = 1.75, with 0.05 left for rounding to pixels.
        const double letter = key("z")->width() + 4;
        QVERIFY2(qAbs(shift / letter - 35.0 / 20.0) < 0.05, qPrintable(QString::number(shift / letter)));
        // Every row fills the same width.
        QCOMPARE(key("backspace")->geometry().right(), key("\\")->geometry().right());
        // The flex sums differ, 285 for the row with "\" and 280 for the one with enter, yet both
        // rows must end at the same right edge.
        QCOMPARE(key("enter")->geometry().right(), key("\\")->geometry().right());
        QVERIFY(key("q")->geometry().top() > key("1")->geometry().bottom());
    }

    void destroyedFieldClosesKeyboard()
    {
        QSignalSpy open(m_controller, &OnscreenKeyboardController::openChanged);
        // The controller has to notice the deletion by itself: it closes, drops its target and
        // reports the change once.
        delete m_field;
        m_field = nullptr;
        QVERIFY(!m_controller->isOpen());
        QVERIFY(!m_controller->target());
        QCOMPARE(open.size(), 1);
        click(QStringLiteral("a")); // no field: nothing happens
    }
};

DORMEK_TEST_MAIN(TestOnscreenKeyboard)
} // namespace test_onscreen_keyboard

#include "test_onscreen_keyboard.moc"
