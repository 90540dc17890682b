#include "core/write_once.h"
#include "support/screen_fixture.h"
#include "support/test_gate.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/write_button.h"
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace test_write_button {

class TestWriteButton : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    QStackedWidget *steps = nullptr;
    QPushButton *next = nullptr;
    QPushButton *confirm = nullptr;
    int confirmed = 0;

    // A two-step write: NEXT shows CONFIRM in its place and gives it the focus.
    void buildSteps()
    {
        steps = new QStackedWidget(f.window);
        steps->setGeometry(20, 20, 200, 60);
        next = new QPushButton(QStringLiteral("NEXT"), steps);
        confirm = new QPushButton(QStringLiteral("CONFIRM"), steps);
        for (QPushButton *button : {next, confirm})
            button->setAutoDefault(true);
        steps->addWidget(next);
        steps->addWidget(confirm);
        guardConfirmButton(confirm);
        connect(next, &QPushButton::clicked, this, [this] {
            steps->setCurrentWidget(confirm);
            confirm->setFocus();
        });
        connect(confirm, &QPushButton::clicked, this, [this] { ++confirmed; });
        steps->show();
        next->setFocus();
    }

    void keyReturn(QWidget *target, bool repeat)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), repeat);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), repeat);
        QApplication::sendEvent(target, &release);
    }

private Q_SLOTS:
    void init()
    {
        f.openWindow(QSize(400, 300));
        f.showWindow();
        confirmed = 0;
        setConfirmArmDelay(std::chrono::milliseconds(200));
    }
    void cleanup()
    {
        setConfirmArmDelay(kConfirmArmDelay);
        f.closeWindow();
    }

    // The second click of a double-click on NEXT lands on CONFIRM, shown in the same place: it must not
    // confirm. Nor may a second Return, nor a held Return's repeats; a fresh press once the step stands does.
    void confirmTakesOnlyFreshPresses_data()
    {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("double-click") << false;
        QTest::newRow("Return twice, then held") << true;
    }
    void confirmTakesOnlyFreshPresses()
    {
        QFETCH(bool, byKeyboard);
        buildSteps();
        if (byKeyboard) {
            keyReturn(next, false);
            QCOMPARE(steps->currentWidget(), confirm);
            keyReturn(confirm, false);
            QTest::qWait(int(confirmArmDelay().count()) + 100);
            for (int repeat = 0; repeat < 5; ++repeat)
                keyReturn(confirm, true);
            QCOMPARE(confirmed, 0);
            QVERIFY(confirm->hasFocus());
            keyReturn(confirm, false);
        } else {
            QTest::mouseClick(next, Qt::LeftButton);
            QCOMPARE(steps->currentWidget(), confirm);
            QTest::mouseDClick(confirm, Qt::LeftButton);
            QTest::mouseClick(confirm, Qt::LeftButton);
            QCOMPARE(confirmed, 0);
            QTRY_VERIFY(!confirm->property(kPressesDead).toBool());
            QVERIFY(confirm->hasFocus());
            QTest::mouseClick(confirm, Qt::LeftButton);
        }
        QCOMPARE(confirmed, 1);
    }

    // A wizard's NEXT that turns into SUBMIT where it stands: the second press of a double-click
    // does not submit; a fresh press once the step stands does.
    void aButtonBecomingAConfirmationWhereItStands()
    {
        auto *button = new QPushButton(QStringLiteral("NEXT"), f.window);
        button->show();
        bool lastStep = false;
        connect(button, &QPushButton::clicked, this, [&] {
            if (lastStep) {
                ++confirmed;
                return;
            }
            lastStep = true;
            button->setText(QStringLiteral("SUBMIT"));
            armConfirmButton(button);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(confirmed, 0);
        QTRY_VERIFY(!button->property(kPressesDead).toBool());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(confirmed, 1);
        // Armed again, by the one guard it has.
        armConfirmButton(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(confirmed, 1);
        QTRY_VERIFY(!button->property(kPressesDead).toBool());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(confirmed, 2);
        QCOMPARE(button->findChildren<QObject *>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    }

    // Return in a field goes through the button it names: on the step before the confirmation it
    // moves on; the confirmation just shown takes neither that Return's repeats nor a second Return,
    // a disabled button takes none, and a fresh Return once the step stands confirms.
    void returnInAFieldPressesItsButton()
    {
        auto *field = new QLineEdit(f.window);
        auto *button = new QPushButton(QStringLiteral("NEXT"), f.window);
        field->move(0, 40);
        field->show();
        button->show();
        bool lastStep = false;
        int returnsSeen = 0;
        connect(field, &QLineEdit::returnPressed, this, [&returnsSeen] { ++returnsSeen; });
        connect(button, &QPushButton::clicked, this, [&] {
            if (lastStep) {
                ++confirmed;
                return;
            }
            lastStep = true;
            armConfirmButton(button);
        });
        pressOnReturn(field, button);
        field->setFocus();
        keyReturn(field, false);
        QVERIFY(lastStep);
        for (int repeat = 0; repeat < 5; ++repeat)
            keyReturn(field, true);
        keyReturn(field, false);
        QCOMPARE(confirmed, 0);
        QTRY_VERIFY(!button->property(kPressesDead).toBool());
        for (int repeat = 0; repeat < 5; ++repeat)
            keyReturn(field, true);
        button->setEnabled(false);
        keyReturn(field, false);
        QCOMPARE(confirmed, 0);
        button->setEnabled(true);
        keyReturn(field, false);
        QCOMPARE(confirmed, 1);
        QCOMPARE(returnsSeen, 0);   // nothing reaches the step past the button
    }

    // The save button follows the write: busy and dead while it runs, dead for good once the write may
    // have been carried out, and the form's own condition still counts.
    void saveButtonFollowsTheWrite()
    {
        auto *button = new BusyButton(QStringLiteral("Create"), f.window);
        auto *write = new WriteOnce(QStringLiteral("rack"), button);
        bool filled = false;
        bindWriteButton(write, button, [&filled] { return filled; });
        QVERIFY(!button->isEnabled());
        filled = true;
        refreshWriteButtons(write);
        QVERIFY(button->isEnabled());

        TestGate gate;
        auto send = [&gate]() -> QCoro::Task<int> {
            co_await gate.wait();
            throw GeneralException(QStringLiteral("late"), FailureKind::Timeout);
        };
        auto result = startTask(write->run<int>(send));
        QVERIFY(button->isBusy());
        QVERIFY(!button->isEnabled());
        gate.release();
        QTRY_VERIFY(result->finished);
        QVERIFY(!button->isBusy());
        QVERIFY(!button->isEnabled());
        refreshWriteButtons(write);
        QVERIFY(!button->isEnabled());
    }
};

DORMEK_TEST_MAIN(TestWriteButton)
} // namespace test_write_button

#include "test_write_button.moc"
