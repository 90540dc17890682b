#include "support/accessibility/accessible_walk.h"
#include "support/test_main.h"
#include <QAccessible>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

// A scroll area's children follow its scroll bars; a reader asking by the count it read before a
// bar hid gets nothing instead of freed memory.

namespace test_accessible_scroll_area {

class TestAccessibleScrollArea : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void childrenFollowTheScrollBars()
    {
        ScreenReaderProbe reader;
        QScrollArea area;
        area.resize(300, 200);
        auto *content = new QWidget;
        content->setMinimumSize(200, 600);
        area.setWidget(content);
        area.setWidgetResizable(true);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QTRY_VERIFY(area.verticalScrollBar()->isVisible());

        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&area);
        QVERIFY(iface);
        QCOMPARE(iface->childCount(), 2);
        QAccessibleInterface *viewport = iface->child(0);
        QAccessibleInterface *bar = iface->child(1);
        QVERIFY(viewport && bar);
        QCOMPARE(viewport->object(), area.viewport());
        QCOMPARE(iface->indexOfChild(viewport), 0);
        QCOMPARE(iface->indexOfChild(bar), 1);
        const QPoint barMiddle = area.verticalScrollBar()->mapToGlobal(area.verticalScrollBar()->rect().center());
        QCOMPARE(iface->childAt(barMiddle.x(), barMiddle.y()), bar);
        QVERIFY(walkAccessibleTree(&area).isEmpty());

        // The content fits: the bar goes, and with it the second child.
        content->setMinimumSize(100, 50);
        QTRY_VERIFY(!area.verticalScrollBar()->isVisible());
        QCOMPARE(iface->childCount(), 1);
        QCOMPARE(iface->child(1), nullptr);
        QCOMPARE(iface->child(-1), nullptr);
        QCOMPARE(iface->indexOfChild(bar), -1);
        QVERIFY(walkAccessibleTree(&area).isEmpty());
    }
};

DORMEK_TEST_MAIN(TestAccessibleScrollArea)
} // namespace test_accessible_scroll_area

#include "test_accessible_scroll_area.moc"
