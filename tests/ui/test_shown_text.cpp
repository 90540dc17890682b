#include "ui/kit/shown_text.h"
#include "support/test_main.h"
#include <QAccessible>
#include <QMenu>
#include <QPushButton>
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
    // A back-end name with an "&" on a button, a tab and a menu entry reads as it is and marks no
    // shortcut; taken raw, the "&" vanishes into a shortcut on what follows it.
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
        QCOMPARE(QKeySequence::mnemonic(button->text()), QKeySequence());
        QVERIFY(readName(raw) != name);
        QVERIFY(!QKeySequence::mnemonic(raw->text()).isEmpty());
        QCOMPARE(QKeySequence::mnemonic(tabs->tabText(0)), QKeySequence());
        QCOMPARE(QKeySequence::mnemonic(entry->text()), QKeySequence());
        QCOMPARE(entry->iconText(), name);
    }
};

DORMEK_TEST_MAIN(TestShownText)
} // namespace test_shown_text

#include "test_shown_text.moc"
