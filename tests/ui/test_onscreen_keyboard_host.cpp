/*
 * Checks how the keyboard host behaves inside a window: when it opens and closes, how wide it is,
 * where it sits and what it saves. Each test builds a frame with a plain and a keyboard-aware
 * field, then usually adds a host. Focusing the aware field opens the host in the mode that suits
 * the field, and leaving the field closes it. Stored values come in through the host's constructor
 * or setInitialValues(); a width goes back to the preferences when a drag ends or the keyboard is
 * closed. Positions are fractions of the free room in the frame, not pixels.
 */
#include "core/preferences.h"
#include "support/test_main.h"
#include "ui/keyboard/onscreen_keyboard.h"
#include "ui/keyboard/onscreen_keyboard_aware_field.h"
#include "ui/keyboard/onscreen_keyboard_controller.h"
#include "ui/keyboard/onscreen_keyboard_host.h"
#include "ui/keyboard/onscreen_keyboard_prefs.h"
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

namespace test_onscreen_keyboard_host {

using OptDouble = std::optional<double>;
using OptPoint = std::optional<QPointF>;
} // namespace test_onscreen_keyboard_host
// Q_DECLARE_METATYPE specializes a Qt template and has to stand at global scope, which is why the
// test namespace is closed around it. The test tables use both types as columns.
Q_DECLARE_METATYPE(test_onscreen_keyboard_host::OptDouble)
Q_DECLARE_METATYPE(test_onscreen_keyboard_host::OptPoint)
namespace test_onscreen_keyboard_host {

class TestOnscreenKeyboardHost : public QObject
{
    Q_OBJECT

private:
    // Owns both fields and every host made by makeHost(), all of them its child widgets, so
    // resetting it ends the whole scene.
    std::unique_ptr<QWidget> m_frame;
    OnscreenKeyboardAwareField *m_field = nullptr;
    QLineEdit *m_plainField = nullptr;

    // A value left out counts as not yet known and can still be supplied by setInitialValues(); a
    // value given here counts as already arrived.
    OnscreenKeyboardHost *makeHost(OptDouble width = std::nullopt, OptPoint position = std::nullopt)
    {
        auto *host = new OnscreenKeyboardHost(m_frame.get(), width, position);
        return host;
    }

    // A press and one movement in screen coordinates; the release follows at the same screen point.
    static QPoint dragWithoutRelease(QWidget *area, QPoint delta)
    {
        // The end point is kept in screen coordinates because the dragged area moves along with
        // the keyboard, so a local point would mean a different place after the move.
        const QPoint start = area->rect().center();
        const QPoint globalEnd = area->mapToGlobal(start) + delta;
        QTest::mousePress(area, Qt::LeftButton, {}, start);
        QTest::mouseMove(area, area->mapFromGlobal(globalEnd));
        return globalEnd;
    }

    // Maps the screen point again, since the area may have moved since the press. Reusing the old
    // local point would look like a further movement.
    static void release(QWidget *area, QPoint globalEnd)
    {
        QTest::mouseRelease(area, Qt::LeftButton, {}, area->mapFromGlobal(globalEnd));
    }

    static void drag(QWidget *area, QPoint delta) { release(area, dragWithoutRelease(area, delta)); }

    static QWidget *grip(OnscreenKeyboardHost *host)
    {
        return host->findChild<QWidget *>(QStringLiteral("onscreenKeyboardWidthGrip"));
    }

    // Only visible keys count, so the result is null while the keyboard is closed or when its
    // current mode has no such key.
    static QPushButton *key(OnscreenKeyboardHost *host, const QString &id)
    {
        for (QPushButton *b : host->findChildren<QPushButton *>(QStringLiteral("onscreenKey_") + id)) {
            if (b->isVisible())
                return b;
        }
        return nullptr;
    }

    // Waits for the focus, which may arrive only after some events have run. As in any helper, a
    // failure here does not end the calling test.
    void focusField(QWidget *field)
    {
        field->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(field->hasFocus());
    }

private Q_SLOTS:
    void init()
    {
        // Done before each test, because several tests check that a key has not been stored yet.
        Preferences::useInMemoryStore();
        m_frame = std::make_unique<QWidget>();
        m_frame->resize(1400, 900);
        auto *layout = new QVBoxLayout(m_frame.get());
        // The plain field comes first so that it, not the aware one, has the focus at the start.
        m_plainField = new QLineEdit(m_frame.get());
        // The explicit true makes the field independent of the stored preference, which a field
        // built without arguments reads. Were this field focused from the start, focusField()
        // would cause no focus change and the keyboard would not open.
        m_field = new OnscreenKeyboardAwareField(true, m_frame.get());
        m_field->setObjectName(QStringLiteral("awareField"));
        layout->addWidget(m_plainField);
        layout->addWidget(m_field);
        layout->addStretch(1);
        m_frame->show();
        m_frame->activateWindow();
        // A widget has the keyboard focus only in the active window, so every focus check depends
        // on this wait.
        QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
    }

    void cleanup() { m_frame.reset(); }

    void limitWidth_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("limited");
        QTest::newRow("below") << 250.0 << 280.0;
        QTest::newRow("lowest") << 280.0 << 280.0;
        QTest::newRow("default") << 600.0 << 600.0;
        QTest::newRow("highest") << 1200.0 << 1200.0;
        QTest::newRow("above") << 1500.0 << 1200.0;
    }

    // The limits of 280 and 1200 apply only to what is drawn. With 250 given, drawnWidth() is 280
    // while keyboardWidth() still returns 250, so the user's value is not lost.
    void limitWidth()
    {
        QFETCH(double, width);
        QFETCH(double, limited);
        QCOMPARE(OnscreenKeyboardHost::limitWidth(width), limited);
        OnscreenKeyboardHost *host = makeHost(width);
        QCOMPARE(host->drawnWidth(), int(limited));
        QCOMPARE(host->keyboardWidth(), width);
    }

    // A drag starts from the drawn width, not the stored one: 250 is drawn as 280, and 50 more
    // gives 330, not 300. The result is then limited: 600 + 1000 ends at 1200 and 600 - 500 at
    // 280.
    void widthDrag_data()
    {
        QTest::addColumn<OptDouble>("stored");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("default, wider than the limit") << OptDouble() << 1000 << 600 << 1200;
        QTest::newRow("default, narrower than the limit") << OptDouble() << -500 << 600 << 280;
        QTest::newRow("default, a little narrower") << OptDouble() << -100 << 600 << 500;
        QTest::newRow("stored below the limit") << OptDouble(250) << 50 << 280 << 330;
        QTest::newRow("stored above the limit") << OptDouble(2000) << -100 << 1200 << 1100;
    }

    void widthDrag()
    {
        QFETCH(OptDouble, stored);
        QFETCH(int, dx);
        QFETCH(int, before);
        QFETCH(int, after);
        OnscreenKeyboardHost *host = makeHost(stored);
        host->openFor(m_field, QStringLiteral("default"));
        QCOMPARE(host->width(), before);

        const QPoint end = dragWithoutRelease(grip(host), QPoint(dx, 0));
        // The keyboard follows the pointer during the drag, and its height follows the width, but
        // nothing is stored until the button is released.
        QCOMPARE(host->width(), after);
        QCOMPARE(host->height(), OnscreenKeyboard::heightForKeyboardWidth(after, 2.5));
        QVERIFY2(!Preferences::contains(OnscreenKeyboardPrefs::kWidthKey), "saved before the drag ended");

        release(grip(host), end);
        QCOMPARE(host->width(), after);
        // The limited width is saved, so the first row stores 1200 and not the 1600 the pointer
        // asked for.
        QCOMPARE(OnscreenKeyboardPrefs::getWidth(), OptDouble(after));
        // Moving the keyboard stores no position.
        QVERIFY(!Preferences::contains(OnscreenKeyboardPrefs::kAlignXKey));
    }

    // Closing saves the width as it was given, neither limited nor rounded: 250 stays 250 although
    // 280 was drawn, and 812.5 keeps its fraction. With nothing stored, the default of 600 is
    // written.
    void closeSavesWidth_data()
    {
        QTest::addColumn<OptDouble>("stored");
        QTest::addColumn<double>("saved");
        QTest::newRow("nothing stored") << OptDouble() << 600.0;
        QTest::newRow("stored below the limit is kept as it was") << OptDouble(250) << 250.0;
        QTest::newRow("stored") << OptDouble(812.5) << 812.5;
    }

    void closeSavesWidth()
    {
        QFETCH(OptDouble, stored);
        QFETCH(double, saved);
        OnscreenKeyboardHost *host = makeHost();
        host->setInitialValues(stored, std::nullopt);
        focusField(m_field);
        QVERIFY(host->isVisible());
        // Opening alone must not store anything; only the click on the close button below does.
        QVERIFY(!Preferences::contains(OnscreenKeyboardPrefs::kWidthKey));

        auto *close = host->findChild<QToolButton *>(QStringLiteral("onscreenKeyboardClose"));
        QVERIFY(close);
        QCOMPARE(close->toolTip(), QStringLiteral("Close"));
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!host->isVisible());
        QVERIFY(!host->controller()->target());
        // The click must not take the focus from the field, so here the keyboard closes through
        // the button and not because the field lost the focus.
        QVERIFY(m_field->hasFocus());
        QCOMPARE(OnscreenKeyboardPrefs::getWidth(), OptDouble(saved));
    }

    void lateInitialWidthAppliedOnce()
    {
        OnscreenKeyboardHost *host = makeHost();
        host->openFor(m_field, QStringLiteral("default"));
        // Empty values do not count as arrived, so the width of 900 further down is still
        // accepted.
        host->setInitialValues(std::nullopt, std::nullopt);
        QCOMPARE(host->width(), 600);

        drag(grip(host), QPoint(100, 0));
        QCOMPARE(host->width(), 700);

        // The saved width arrives after the drag: it replaces the dragged width once.
        host->setInitialValues(900.0, std::nullopt);
        QCOMPARE(host->width(), 900);
        QCOMPARE(host->keyboardWidth(), 900.0);
        // The width has arrived by now, so later ones are ignored, also when a position comes
        // along with them.
        host->setInitialValues(500.0, std::nullopt);
        host->setInitialValues(500.0, QPointF(0, 0));
        QCOMPARE(host->width(), 900);

        // A width given at creation counts as arrived.
        OnscreenKeyboardHost *second = makeHost(450.0);
        second->setInitialValues(700.0, std::nullopt);
        QCOMPARE(second->keyboardWidth(), 450.0);
    }

    // A position is x and y as fractions of the free room: (0, 0) is the top left corner, (1, 1)
    // the bottom right one and (0.5, 1) the default at the bottom centre. One coordinate alone
    // counts as nothing stored, and values outside 0 to 1 end at the nearest edge.
    void positionRestore_data()
    {
        QTest::addColumn<QVariant>("storedX");
        QTest::addColumn<QVariant>("storedY");
        QTest::addColumn<QPointF>("expected");
        QTest::newRow("nothing stored") << QVariant() << QVariant() << QPointF(0.5, 1);
        QTest::newRow("only x") << QVariant(0.0) << QVariant() << QPointF(0.5, 1);
        QTest::newRow("only y") << QVariant() << QVariant(0.0) << QPointF(0.5, 1);
        QTest::newRow("top left") << QVariant(0.0) << QVariant(0.0) << QPointF(0, 0);
        QTest::newRow("right, upper quarter") << QVariant(1.0) << QVariant(0.25) << QPointF(1, 0.25);
        QTest::newRow("out of range is held to the edges") << QVariant(-2.0) << QVariant(3.0) << QPointF(0, 1);
    }

    void positionRestore()
    {
        QFETCH(QVariant, storedX);
        QFETCH(QVariant, storedY);
        QFETCH(QPointF, expected);
        if (storedX.isValid())
            Preferences::setDouble(OnscreenKeyboardPrefs::kAlignXKey, storedX.toDouble());
        if (storedY.isValid())
            Preferences::setDouble(OnscreenKeyboardPrefs::kAlignYKey, storedY.toDouble());

        OnscreenKeyboardHost *host = makeHost();
        focusField(m_field);
        // Before the stored values are handed over, the open keyboard sits at its default place.
        QCOMPARE(host->position(), QPointF(0.5, 1));
        // The frame hands the stored values over one rebuild later.
        host->setInitialValues(OnscreenKeyboardPrefs::getWidth(), OnscreenKeyboardPrefs::getPosition());
        QTRY_COMPARE(host->position(), expected);
        // The free room is what the keyboard leaves of the frame. At the default width of 600 in a
        // frame of 1400 that is 800 across, so x = 1 puts the left edge at 800.
        const int freeW = m_frame->width() - host->width();
        const int freeH = m_frame->height() - host->height();
        QCOMPARE(host->pos(), QPoint(qRound(expected.x() * freeW), qRound(expected.y() * freeH)));

        // Restored once: later rebuilds leave where the user put it.
        host->moveToTop();
        host->setInitialValues(OnscreenKeyboardPrefs::getWidth(), OnscreenKeyboardPrefs::getPosition());
        // Lets queued events run first, so that a late second restore would show up in the check
        // below.
        QTest::qWait(0);
        QCoreApplication::processEvents();
        // Moving to the top also centres the keyboard: x is 0.5 here even in the row that restored
        // x = 1.
        QCOMPARE(host->position(), QPointF(0.5, 0));
    }

    void positionGivenAtCreation()
    {
        OnscreenKeyboardHost *host = makeHost(std::nullopt, QPointF(0, 0));
        host->openFor(m_field, QStringLiteral("default"));
        // Polls, because the position may be applied only after opening.
        QTRY_COMPARE(host->pos(), QPoint(0, 0));
    }

    // The move buttons change only the place on screen. They neither take the focus from the field
    // nor store a position.
    void moveControls()
    {
        OnscreenKeyboardHost *host = makeHost();
        focusField(m_field);
        const int centreX = (m_frame->width() - host->width()) / 2;
        QCOMPARE(host->pos(), QPoint(centreX, m_frame->height() - host->height()));

        auto *top = host->findChild<QToolButton *>(QStringLiteral("onscreenKeyboardMoveToTop"));
        auto *bottom = host->findChild<QToolButton *>(QStringLiteral("onscreenKeyboardMoveToBottom"));
        QVERIFY(top && bottom);
        QCOMPARE(top->toolTip(), QStringLiteral("Move to top"));
        QCOMPARE(bottom->toolTip(), QStringLiteral("Move to bottom"));
        QCOMPARE(top->iconSize(), QSize(16, 16));

        QTest::mouseClick(top, Qt::LeftButton);
        QCOMPARE(host->pos(), QPoint(centreX, 0));
        QVERIFY(m_field->hasFocus());
        QTest::mouseClick(bottom, Qt::LeftButton);
        QCOMPARE(host->pos(), QPoint(centreX, m_frame->height() - host->height()));
        QVERIFY(!Preferences::contains(OnscreenKeyboardPrefs::kAlignXKey));
        QVERIFY(!Preferences::contains(OnscreenKeyboardPrefs::kAlignYKey));
    }

    void handleDragMovesByFreeRoom()
    {
        OnscreenKeyboardHost *host = makeHost();
        focusField(m_field);
        // Doubles keep the divisions below exact; with integers 200 / 800 would be 0.
        const double freeW = m_frame->width() - host->width();
        const double freeH = m_frame->height() - host->height();
        drag(host->keyboard()->dragHandle(), QPoint(-200, -100));
        // The pointer's way in pixels is divided by the free room: 200 to the left out of 800
        // takes x from 0.5 to 0.25.
        QCOMPARE(host->position().x(), 0.5 - 200 / freeW);
        QCOMPARE(host->position().y(), 1 - 100 / freeH);

        // A drag far beyond the frame stops at its edges, at fraction 0 on both axes.
        drag(host->keyboard()->dragHandle(), QPoint(-5000, -5000));
        QCOMPARE(host->position(), QPointF(0, 0));
        QCOMPARE(host->pos(), QPoint(0, 0));
    }

    // The mode is derived from the input method hints: digits, formatted numbers and dialable
    // characters lead to the numeric keys, no hint or an email hint to the letters.
    void fieldOpensItsMode_data()
    {
        QTest::addColumn<int>("hints");
        QTest::addColumn<QString>("mode");
        QTest::newRow("search, no input kind") << int(Qt::ImhNone) << "default";
        QTest::newRow("quantity") << int(Qt::ImhDigitsOnly) << "numeric";
        QTest::newRow("decimal with sign") << int(Qt::ImhFormattedNumbersOnly) << "numeric";
        QTest::newRow("phone") << int(Qt::ImhDialableCharactersOnly) << "numeric";
        QTest::newRow("email") << int(Qt::ImhEmailCharactersOnly) << "default";
    }

    void fieldOpensItsMode()
    {
        QFETCH(int, hints);
        QFETCH(QString, mode);
        OnscreenKeyboardHost *host = makeHost();
        // Starts in the opposite mode, so that the test cannot pass merely because the right mode
        // was already set.
        host->controller()->switchMode(mode == QLatin1String("default") ? "numeric" : "default");
        m_field->setInputMethodHints(Qt::InputMethodHints(hints));
        QCOMPARE(m_field->keyboardMode(), mode);
        QVERIFY(!host->isVisible());

        focusField(m_field);
        QVERIFY(host->isVisible());
        QCOMPARE(host->controller()->target(), m_field);
        QCOMPARE(host->controller()->mode(), mode);
        // The platform is asked for no soft keyboard of its own.
        QVERIFY(!m_field->testAttribute(Qt::WA_InputMethodEnabled));
        // QLineEdit sets this attribute itself when its read-only state changes, so turning it on
        // and off shows that the field keeps the platform's input method switched off.
        m_field->setReadOnly(true);
        m_field->setReadOnly(false);
        QVERIFY(!m_field->testAttribute(Qt::WA_InputMethodEnabled));

        // Moving the focus to a field that is not keyboard-aware closes the keyboard and clears
        // its target.
        focusField(m_plainField);
        QVERIFY(!host->isVisible());
        QVERIFY(!host->controller()->target());
    }

    void typingIntoFocusedField()
    {
        OnscreenKeyboardHost *host = makeHost();
        QSignalSpy edited(m_field, &QLineEdit::textEdited);
        focusField(m_field);
        for (const char *id : {"shift", "h", "i", "space", "mode_switch", "4", "2"}) {
            QPushButton *k = key(host, QString::fromLatin1(id));
            QVERIFY2(k, id);
            QTest::mouseClick(k, Qt::LeftButton);
            // Removes the buttons of the mode just left before the next id is looked up.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QCOMPARE(m_field->text(), QStringLiteral("Hi 42"));
        // Seven keys but five edits: shift and mode_switch change no text.
        QCOMPARE(edited.size(), 5);
        QVERIFY(m_field->hasFocus());

        // Enter ends editing: the field gives up the focus and the keyboard closes.
        QTest::mouseClick(key(host, QStringLiteral("enter")), Qt::LeftButton);
        QVERIFY(!m_field->hasFocus());
        QVERIFY(!host->isVisible());
        QCOMPARE(m_field->text(), QStringLiteral("Hi 42"));
    }

    void fieldWithoutOnscreenKeyboard()
    {
        OnscreenKeyboardHost *host = makeHost();
        m_field->setUseOnscreenKeyboard(false);
        // Opting out hands the field back to the platform's own input method, and focusing it no
        // longer opens the host. Hardware keys work as in a plain line edit.
        QVERIFY(m_field->testAttribute(Qt::WA_InputMethodEnabled));
        focusField(m_field);
        QVERIFY(!host->isVisible());
        QTest::keyClicks(m_field, QStringLiteral("abc"));
        QCOMPARE(m_field->text(), QStringLiteral("abc"));
    }

    void fieldTakesThePreference()
    {
        // The preference is read when a field is built without arguments, so a new field is needed
        // to see the change.
        QVERIFY(!OnscreenKeyboardAwareField().useOnscreenKeyboard());
        OnscreenKeyboardPrefs::setUseOnscreenKeyboard(true);
        QCOMPARE(Preferences::value(QStringLiteral("pos_use_onscreen_keyboard")), QVariant(true));
        QVERIFY(OnscreenKeyboardAwareField().useOnscreenKeyboard());
    }

    void fieldWithoutHost()
    {
        // Deleting the only host leaves instance() null. The aware field must then cope with
        // gaining the focus, typing and losing the focus again.
        delete makeHost();
        QVERIFY(!OnscreenKeyboardHost::instance());
        focusField(m_field);
        QTest::keyClicks(m_field, QStringLiteral("12"));
        QCOMPARE(m_field->text(), QStringLiteral("12"));
        focusField(m_plainField);
    }

    void staysAboveLaterSiblings()
    {
        OnscreenKeyboardHost *host = makeHost();
        QCOMPARE(OnscreenKeyboardHost::instance(), host);
        focusField(m_field);
        // A dialog layer added over the whole frame after the keyboard.
        auto *overlay = new QWidget(m_frame.get());
        overlay->setGeometry(m_frame->rect());
        overlay->show();
        // Puts the overlay above the keyboard, which then has to bring itself back to the front;
        // the check polls because this may take some events.
        overlay->raise();
        const QPoint inKeyboard = host->geometry().center();
        // childAt() returns the topmost widget at a point, so a widget inside the host proves that
        // the keyboard lies above the overlay.
        QTRY_VERIFY(host->isAncestorOf(m_frame->childAt(inKeyboard)));
        // This corner lies outside the keyboard, which opens at the bottom centre.
        QVERIFY(!host->isAncestorOf(m_frame->childAt(QPoint(5, 5))));
    }

    // The frame can force a smaller size than the width asks for. At 800 wide the keyboard shrinks
    // to 800. At 300 high it shrinks to 670, because 670 / 2.5 = 268 for the keys leaves 32 for
    // the control bar.
    void fitsTheFrame_data()
    {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("drawn");
        QTest::newRow("roomy") << QSize(1400, 900) << 1200.0 << 1200;
        QTest::newRow("narrow window") << QSize(800, 900) << 1200.0 << 800;
        QTest::newRow("low window") << QSize(1400, 300) << 1200.0 << 670;
    }

    void fitsTheFrame()
    {
        QFETCH(QSize, frame);
        QFETCH(double, width);
        QFETCH(int, drawn);
        OnscreenKeyboardHost *host = makeHost(width);
        host->openFor(m_field, QStringLiteral("default"));
        m_frame->resize(frame);
        QTRY_COMPARE(m_frame->size(), frame);
        QCOMPARE(host->width(), drawn);
        QVERIFY(m_frame->rect().contains(host->geometry()));
        // Shrinking to fit does not change the wanted width, so a small window does not overwrite
        // the user's choice.
        QCOMPARE(host->keyboardWidth(), width);
    }

    // A position needs two numbers: one coordinate alone, or a text in place of a number, reads as
    // no position. A width that is not a number likewise reads as none.
    void storedPreferences_data()
    {
        QTest::addColumn<QVariant>("width");
        QTest::addColumn<QVariant>("x");
        QTest::addColumn<QVariant>("y");
        QTest::addColumn<OptDouble>("expectedWidth");
        QTest::addColumn<OptPoint>("expectedPosition");
        QTest::newRow("nothing") << QVariant() << QVariant() << QVariant() << OptDouble() << OptPoint();
        QTest::newRow("both coordinates") << QVariant(640.5) << QVariant(0.2) << QVariant(0.7) << OptDouble(640.5)
                                          << OptPoint(QPointF(0.2, 0.7));
        QTest::newRow("only x") << QVariant() << QVariant(0.2) << QVariant() << OptDouble() << OptPoint();
        QTest::newRow("only y") << QVariant() << QVariant() << QVariant(0.7) << OptDouble() << OptPoint();
        QTest::newRow("not numbers") << QVariant("wide") << QVariant("left") << QVariant(0.5) << OptDouble()
                                     << OptPoint();
    }

    void storedPreferences()
    {
        QFETCH(QVariant, width);
        QFETCH(QVariant, x);
        QFETCH(QVariant, y);
        QFETCH(OptDouble, expectedWidth);
        QFETCH(OptPoint, expectedPosition);
        // Stores by type: a double as a number, any other valid value as text, and an invalid
        // variant not at all, which stands for a missing key.
        const auto put = [](const QString &key, const QVariant &v) {
            if (v.typeId() == QMetaType::Double)
                Preferences::setDouble(key, v.toDouble());
            else if (v.isValid())
                Preferences::setString(key, v.toString());
        };
        // The keys are written out instead of taken from the constants, so a change to a stored
        // name, which would orphan saved values, makes the test fail.
        put(QStringLiteral("pos_keyboard_width"), width);
        put(QStringLiteral("pos_keyboard_align_x"), x);
        put(QStringLiteral("pos_keyboard_align_y"), y);
        QCOMPARE(OnscreenKeyboardPrefs::getWidth(), expectedWidth);
        QCOMPARE(OnscreenKeyboardPrefs::getPosition(), expectedPosition);
    }
};

DORMEK_TEST_MAIN(TestOnscreenKeyboardHost)
} // namespace test_onscreen_keyboard_host

#include "test_onscreen_keyboard_host.moc"
