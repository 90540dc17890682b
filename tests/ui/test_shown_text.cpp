#include "ui/kit/shown_text.h"
#include "support/test_main.h"
#include <QAccessible>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QVBoxLayout>
#include <QtTest>

namespace test_shown_text {

namespace {
// What assistive technology reads of a widget: its text as drawn, shortcut marks taken out.
QString readName(QObject *object)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QString();
}
} // namespace

class TestShownText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A back-end name with an "&" on a button, a tab and a menu entry reads as it is, and Alt with the
    // letter after it presses nothing; taken raw, the "&" vanishes into a shortcut.
    void ampersandStays()
    {
        const QString name = QStringLiteral("Dal & Rice");
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *button = new QPushButton(shortcutFree(name), &window);
        auto *raw = new QPushButton(name, &window);
        auto *tabs = new QTabBar(&window);
        tabs->addTab(shortcutFree(name));
        layout->addWidget(button);
        layout->addWidget(raw);
        layout->addWidget(tabs);
        QMenu menu;
        QAction *entry = menu.addAction(shortcutFree(name));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QCOMPARE(readName(button), name);
        QVERIFY(readName(raw) != name);
        QCOMPARE(QKeySequence::mnemonic(tabs->tabText(0)), QKeySequence());
        QCOMPARE(QKeySequence::mnemonic(entry->text()), QKeySequence());
        QCOMPARE(entry->iconText(), name);

        QSignalSpy pressed(button, &QPushButton::clicked);
        QSignalSpy rawPressed(raw, &QPushButton::clicked);
        QTest::keyClick(&window, Qt::Key_R, Qt::AltModifier);
        QCOMPARE(pressed.count(), 0);
        QCOMPARE(rawPressed.count(), 1);
    }
};

DORMEK_TEST_MAIN(TestShownText)
} // namespace test_shown_text

#include "test_shown_text.moc"
