/*
 * Drives a CardGridView through a small subclass with known cell sizes and a delegate that records
 * paint states, then compares what the view reports with figures worked out by hand. GridWindow
 * puts the grid between two buttons and fills a model. The tests feed it keys, mouse events or
 * accessibility calls, and read back the current card, the focused control, the two signals and
 * the recorded states. Positions are taken from the view and delegate at the moment of use, so
 * they follow scrolling. The signal counts run on through a test, and takeFirst() empties a spy
 * before the next step is counted.
 */
#include "support/test_main.h"
#include "ui/kit/card_grid_view.h"
#include <QAccessible>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <QtTest>
#include <cmath>

namespace test_card_grid_view {

namespace {

// The numbers are the ids that come back from focusedControl() and as the second argument of
// controlTriggered, so the tests can compare them as plain ints.
enum Action { Decrease = 1, Increase = 2, Details = 3 };

// Three controls along a card's foot: minus and plus (keys - and +), and "Details", greyed
// on odd rows. Remembers how it painted each card.
class TestDelegate : public CardDelegate
{
public:
    using CardDelegate::CardDelegate;
    // Mutable because paint() is const. An entry stays until its row is painted again, so a test
    // has to repaint the viewport before it reads a state. A row never painted reads as no state
    // at all.
    mutable QHash<int, QStyle::State> painted;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->fillRect(option.rect, Qt::white);
        painted[index.row()] = option.state;
    }
    QList<CardControl> controls(const QRect &card, const QModelIndex &index) const override
    {
        // QRect::bottom() is the last pixel row, not the one after it, hence 29 for a strip of 30.
        // For a card at (10, 10) sized 200 by 100, bottom() is 109 and the foot covers 80 to 109.
        // Decrease then stands at x 15, Increase at 40 and Details at 185, each 20 square with its
        // top at 85.
        const QRectF foot(card.left(), card.bottom() - 29, card.width(), 30);
        return {{Decrease, QStringLiteral("Decrease quantity"), QRectF(foot.left() + 5, foot.top() + 5, 20, 20), Qt::Key_Minus},
                {Increase, QStringLiteral("Increase quantity"), QRectF(foot.left() + 30, foot.top() + 5, 20, 20), Qt::Key_Plus},
                {Details, QStringLiteral("Details"), QRectF(foot.right() - 25, foot.top() + 5, 20, 20), 0,
                 index.row() % 2 == 0}};
    }
};

// Cells at most 200 wide and 100 high, 10 apart and 10 from the edges.
class TestGrid : public CardGridView
{
public:
    // A view does not take ownership of its item delegate, so the delegate is given the grid as
    // parent and is deleted with it.
    explicit TestGrid(QWidget *parent) : CardGridView(parent) { setItemDelegate(new TestDelegate(this)); }
    // The static cast holds as long as the constructor's delegate is the one in place.
    // TestDelegate has no Q_OBJECT, so qobject_cast could not be used here.
    TestDelegate *delegate() const { return static_cast<TestDelegate *>(itemDelegate()); }
    using CardGridView::cardRect;

protected:
    // Keep these figures the same as in columnsByWidth(), which calls columnsForWidth() directly
    // and then expects the shown grid to agree.
    Layout cardLayout(int width) const override { return columnsForWidth(width, 200, 100, 10, 10); }
};

// Between two buttons, so that Tab has somewhere to go.
struct GridWindow
{
    // Declared first because the widgets below take its address as their parent while the members
    // are being initialised. The window also deletes them.
    QWidget window;
    // The three children are created in the order Tab should visit them, since Qt's focus chain
    // follows creation order unless it is told otherwise.
    QPushButton *before = new QPushButton(QStringLiteral("Before"), &window);
    TestGrid *grid = new TestGrid(&window);
    QPushButton *after = new QPushButton(QStringLiteral("After"), &window);
    QStandardItemModel model;
    // Left for the test to check: hoverAndPressedStates() needs real painting and verifies it
    // first, the other tests do not ask.
    bool exposed = false;

    GridWindow(int cards, QSize gridSize)
    {
        for (int n = 0; n < cards; ++n)
            model.appendRow(new QStandardItem(QStringLiteral("Card %1").arg(n)));
        grid->setModel(&model);
        // The cards get the whole width, also when they reach past the bottom.
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(before);
        column->addWidget(grid);
        column->addWidget(after);
        grid->setFixedSize(gridSize);
        window.show();
        // Keyboard focus goes to widgets of the active window, so without this the hasFocus()
        // checks could wait in vain.
        window.activateWindow();
        exposed = QTest::qWaitForWindowExposed(&window);
    }

    QModelIndex card(int row) const { return model.index(row, 0); }
    // A point of a card's control, in the viewport.
    QPoint controlPoint(int row, int action) const
    {
        // The rectangles come from the same controls() list the delegate supplies, so a click
        // lands in the middle of the control wherever the card stands now.
        for (const CardControl &control : grid->controls(card(row)))
            if (control.action == action)
                return control.rect.center().toPoint();
        // No control with that action gives (0, 0), which lies in the 10 pixel margin while the
        // grid is not scrolled.
        return {};
    }
    // 20 pixels in from the corner is clear of the controls: they begin 75 pixels below the top of
    // a 100 high card.
    QPoint bodyPoint(int row) const { return grid->visualRect(card(row)).topLeft() + QPoint(20, 20); }
    // The pointer moved over the viewport with no button down.
    void hover(QPoint point) const
    {
        // The event is built by hand and sent straight to the viewport, so the real pointer plays
        // no part and the view has handled the move when this returns.
        QWidget *viewport = grid->viewport();
        QMouseEvent move(QEvent::MouseMove, point, viewport->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
};

} // namespace

// Each test builds its own GridWindow, so neither scroll position, current card nor model changes
// carry over from one to the next.
class TestCardGridView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ---- layout ----

    void columnsByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("cellWidth");
        // The expected figures follow from the width less both margins. At 230 that leaves 210,
        // which is one cell of 200 and its spacing, so one column takes it whole. At 231 it leaves
        // 211, a second column starts, and (211 - 10) / 2 gives 100.5.
        QTest::newRow("narrower than a cell: one, narrowed") << 150 << 1 << 130.0;
        QTest::newRow("one cell and its spacing: still one, wider") << 230 << 1 << 210.0;
        QTest::newRow("a pixel more: two") << 231 << 2 << 100.5;
        QTest::newRow("three whole cells") << 640 << 3 << 200.0;
        // 641 - 20 leaves 621, and two gaps of 10 leave 601 for three cells. The quotient is no
        // whole number, which is why the cell width is compared with a tolerance.
        QTest::newRow("a pixel more: thirds of a pixel") << 641 << 3 << 601.0 / 3;
    }

    void columnsByWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QFETCH(double, cellWidth);
        const CardGridView::Layout l = CardGridView::columnsForWidth(width, 200, 100, 10, 10);
        QCOMPARE(l.columns, columns);
        QVERIFY2(std::abs(l.cellWidth - cellWidth) < 1e-9, qPrintable(QString::number(l.cellWidth)));
        QCOMPARE(l.left, 10.0);
        QCOMPARE(l.top, 10.0);

        // The view stands the cards there on whole pixels, the spacing kept exactly.
        GridWindow w(7, QSize(width, 400));
        TestGrid *grid = w.grid;
        QCOMPARE(grid->viewport()->width(), width);
        const QRect first = grid->visualRect(w.card(0));
        QCOMPARE(first.topLeft(), QPoint(10, 10));
        QCOMPARE(first.height(), 100);
        // The fraction is dropped at the card's right edge: a cell 100.5 wide ends at 110.5, is
        // cut to 110, and the card is 100 wide.
        QCOMPARE(first.width(), int(std::floor(10 + cellWidth)) - 10);
        const QRect second = grid->visualRect(w.card(1));
        if (columns > 1) {
            QCOMPARE(second.top(), first.top());
            // QRect::right() is the last pixel inside the card, so one more is taken off to get
            // the width of the gap.
            QCOMPARE(second.left() - first.right() - 1, 10);
        } else {
            QCOMPARE(second.left(), first.left());
            QCOMPARE(second.top() - first.bottom() - 1, 10);
        }
        // What is painted where is what is hit; the gap between two cards hits none.
        QCOMPARE(grid->indexAt(second.topLeft()), w.card(1));
        QCOMPARE(grid->indexAt(second.bottomRight()), w.card(1));
        // One pixel up and left of the second card is in the gap or margin in either arrangement,
        // so no card may answer.
        QVERIFY(!grid->indexAt(second.topLeft() - QPoint(1, 1)).isValid());
        // The content ends a margin below the last line.
        const int lines = (7 + columns - 1) / columns;
        // The range is still kept while the scroll bar is hidden. One column makes seven lines, 10
        // + 700 + 60 + 10 - 400 = 380; two make four lines and 50; three make three lines that
        // fit, so 0.
        QCOMPARE(grid->verticalScrollBar()->maximum(), qMax(0, 10 + lines * 100 + (lines - 1) * 10 + 10 - 400));
    }

    // ---- keyboard ----

    // Eight cards in three columns (3, 3, 2), two lines to a screen.
    void keyboardMovesBetweenCards_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("right") << 0 << int(Qt::Key_Right) << 1;
        QTest::newRow("left at the first stays") << 0 << int(Qt::Key_Left) << 0;
        QTest::newRow("right at a line's end goes on to the next") << 2 << int(Qt::Key_Right) << 3;
        QTest::newRow("left at a line's start goes back to the one before") << 3 << int(Qt::Key_Left) << 2;
        QTest::newRow("right at the last stays") << 7 << int(Qt::Key_Right) << 7;
        QTest::newRow("down a line") << 1 << int(Qt::Key_Down) << 4;
        // Card 5 ends the second line and the last line holds just 6 and 7, so there is no card 8
        // beneath it. The move is dropped and not bent to card 7.
        QTest::newRow("down over the short last line's gap stays") << 5 << int(Qt::Key_Down) << 5;
        QTest::newRow("up on the first line stays") << 1 << int(Qt::Key_Up) << 1;
        QTest::newRow("up a line") << 7 << int(Qt::Key_Up) << 4;
        QTest::newRow("home") << 5 << int(Qt::Key_Home) << 0;
        QTest::newRow("end") << 1 << int(Qt::Key_End) << 7;
        // A page is two lines of three, so the step is six cards: 0 goes to 6. From 4 it would be
        // 10 and is held at 7, and from 3 upwards it would be -3 and is held at 0.
        QTest::newRow("page down: a screenful") << 0 << int(Qt::Key_PageDown) << 6;
        QTest::newRow("page down, held at the last") << 4 << int(Qt::Key_PageDown) << 7;
        QTest::newRow("page up") << 7 << int(Qt::Key_PageUp) << 1;
        QTest::newRow("page up, held at the first") << 3 << int(Qt::Key_PageUp) << 0;
    }

    void keyboardMovesBetweenCards()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        GridWindow w(8, QSize(640, 250));
        TestGrid *grid = w.grid;
        grid->setFocus(Qt::TabFocusReason);
        // Focus may arrive only after the window has been activated, so this polls instead of
        // checking once.
        QTRY_VERIFY(grid->hasFocus());
        grid->setCurrentIndex(w.card(from));
        QTest::keyClick(grid, Qt::Key(key));
        QCOMPARE(grid->currentIndex().row(), to);
        // The current card is scrolled into view.
        QVERIFY(grid->viewport()->rect().contains(grid->visualRect(w.card(to))));
    }

    // Tab steps through the current card's enabled controls and then leaves; Shift+Tab comes
    // back in at the last one. Enter presses what has the focus; + and - press at once.
    void keyboardReachesTheControls()
    {
        GridWindow w(8, QSize(640, 250));
        TestGrid *grid = w.grid;
        QSignalSpy activated(grid, &CardGridView::cardActivated);
        QSignalSpy triggered(grid, &CardGridView::controlTriggered);
        w.before->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(w.before->hasFocus());

        QTest::keyClick(w.before, Qt::Key_Tab);
        QVERIFY(grid->hasFocus());
        // Coming in by Tab stands on the card itself: card 0 is current and focusedControl() is
        // empty, so Return activates the card and presses no control.
        QCOMPARE(grid->currentIndex(), w.card(0));
        QCOMPARE(grid->focusedControl(), std::nullopt);
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.takeFirst().at(0).toModelIndex(), w.card(0));

        const QList<std::optional<int>> forward{Decrease, Increase, Details};
        for (const std::optional<int> &action : forward) {
            QTest::keyClick(grid, Qt::Key_Tab);
            QCOMPARE(grid->focusedControl(), action);
        }
        // The loop ended on Details, so Space has to report that control of card 0 and not
        // activate the card.
        QTest::keyClick(grid, Qt::Key_Space);
        QCOMPARE(triggered.size(), 1);
        QCOMPARE(triggered.first().at(0).toModelIndex(), w.card(0));
        QCOMPARE(triggered.takeFirst().at(1).toInt(), int(Details));
        QTest::keyClick(grid, Qt::Key_Tab);
        QVERIFY(w.after->hasFocus());

        // QWidget treats Tab with Shift and Backtab alike as a step backwards, so both forms are
        // used in this test.
        QTest::keyClick(w.after, Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(grid->hasFocus());
        QCOMPARE(grid->focusedControl(), std::optional<int>(Details));
        // The empty optional at the end is the card itself, which is a stop of its own between its
        // first control and the button before the grid.
        for (const std::optional<int> &action : {std::optional<int>(Increase), std::optional<int>(Decrease),
                                                 std::optional<int>()}) {
            QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(grid->focusedControl(), action);
        }
        QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(w.before->hasFocus());

        // A greyed control is no tab stop; moving to another card leaves the controls.
        QTest::keyClick(w.before, Qt::Key_Tab);
        // Card 1 is on an odd row, so its Details is greyed and two Tabs end on Increase, the last
        // stop it has.
        QTest::keyClick(grid, Qt::Key_Right);
        QCOMPARE(grid->currentIndex(), w.card(1));
        QTest::keyClick(grid, Qt::Key_Tab);
        QTest::keyClick(grid, Qt::Key_Tab);
        QCOMPARE(grid->focusedControl(), std::optional<int>(Increase));
        QTest::keyClick(grid, Qt::Key_Right);
        QCOMPARE(grid->focusedControl(), std::nullopt);

        // The steppers' keys, main or keypad, on the current card whatever has the focus.
        QTest::keyClick(grid, Qt::Key_Plus, Qt::ShiftModifier);
        QTest::keyClick(grid, Qt::Key_Minus, Qt::KeypadModifier);
        QTest::keyClick(grid, Qt::Key_Plus, Qt::ControlModifier);   // a chord, not the key
        // Shift+Plus and keypad Minus count, Ctrl+Plus does not. The current card is 2 by now,
        // after the second Right.
        QCOMPARE(triggered.size(), 2);
        QCOMPARE(triggered[0].at(0).toModelIndex(), w.card(2));
        QCOMPARE(triggered[0].at(1).toInt(), int(Increase));
        QCOMPARE(triggered[1].at(1).toInt(), int(Decrease));
        QCOMPARE(activated.size(), 0);
    }

    // ---- mouse ----

    void tapsCountWherePressedAndReleased()
    {
        GridWindow w(8, QSize(640, 250));
        TestGrid *grid = w.grid;
        QWidget *viewport = grid->viewport();
        QSignalSpy activated(grid, &CardGridView::cardActivated);
        QSignalSpy triggered(grid, &CardGridView::controlTriggered);

        // Card 4 is the middle one of the second line, in view without scrolling. A tap on its
        // control also makes it the current card.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, w.controlPoint(4, Increase));
        QCOMPARE(triggered.size(), 1);
        QCOMPARE(triggered.first().at(0).toModelIndex(), w.card(4));
        QCOMPARE(triggered.takeFirst().at(1).toInt(), int(Increase));
        QCOMPARE(grid->currentIndex(), w.card(4));
        QTest::mouseClick(viewport, Qt::LeftButton, {}, w.bodyPoint(4));
        QCOMPARE(activated.size(), 1);
        // Pressed on a control, released on the card: neither.
        QTest::mousePress(viewport, Qt::LeftButton, {}, w.controlPoint(4, Decrease));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, w.bodyPoint(4));
        // A greyed control, the gap between cards, another button.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, w.controlPoint(1, Details));
        // The first card ends at x 209 and the next begins at 220, so 5 further is x 214, inside
        // the gap.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, grid->visualRect(w.card(0)).topRight() + QPoint(5, 0));
        QTest::mouseClick(viewport, Qt::RightButton, {}, w.bodyPoint(0));
        // The one activation is the earlier tap on card 4's body, and the spy for controls was
        // emptied above, so none of the later clicks counted.
        QCOMPARE(activated.size(), 1);
        QCOMPARE(triggered.size(), 0);
    }

    // The hovered card paints as such, the pressed one as pressed; the hand shows over what a
    // tap would press.
    void hoverAndPressedStates()
    {
        GridWindow w(8, QSize(640, 250));
        // repaint() does nothing on a window that is not visible, and the recorded states would
        // then stay empty.
        QVERIFY(w.exposed);
        TestGrid *grid = w.grid;
        QWidget *viewport = grid->viewport();
        w.hover(w.controlPoint(3, Increase));
        viewport->repaint();
        QVERIFY(grid->delegate()->painted.value(3).testFlag(QStyle::State_MouseOver));
        QCOMPARE(viewport->cursor().shape(), Qt::PointingHandCursor);
        // Still on card 3, but over its greyed Details, so the hand gives way to the arrow: a tap
        // here would press nothing.
        w.hover(w.controlPoint(3, Details));
        QCOMPARE(viewport->cursor().shape(), Qt::ArrowCursor);
        w.hover(w.bodyPoint(0));
        QCOMPARE(viewport->cursor().shape(), Qt::PointingHandCursor);
        viewport->repaint();
        QVERIFY(grid->delegate()->painted.value(0).testFlag(QStyle::State_MouseOver));
        // Card 3 was recorded as hovered by the first repaint, so this shows it was painted again
        // without that state.
        QVERIFY(!grid->delegate()->painted.value(3).testFlag(QStyle::State_MouseOver));

        QTest::mousePress(viewport, Qt::LeftButton, {}, w.bodyPoint(0));
        viewport->repaint();
        QVERIFY(grid->delegate()->painted.value(0).testFlag(QStyle::State_Sunken));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, w.bodyPoint(0));
        viewport->repaint();
        QVERIFY(!grid->delegate()->painted.value(0).testFlag(QStyle::State_Sunken));
    }

    // ---- assistive technology ----

    void assistiveTechnologyReadsCardsAndControls()
    {
        GridWindow w(3, QSize(640, 250));
        TestGrid *grid = w.grid;
        // Given to card 0 alone, so that card 1 shows the fallback to the display text.
        w.model.item(0)->setData(QStringLiteral("Masala Chai, \u20B920, 2 in cart"), Qt::AccessibleTextRole);
        QSignalSpy activated(grid, &CardGridView::cardActivated);
        QSignalSpy triggered(grid, &CardGridView::controlTriggered);

        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(grid);
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->childCount(), 3);   // the cards, not the viewport's widgets
        QAccessibleInterface *first = list->child(0);
        QCOMPARE(first->role(), QAccessible::ListItem);
        QCOMPARE(first->text(QAccessible::Name), QStringLiteral("Masala Chai, \u20B920, 2 in cart"));
        QCOMPARE(list->child(1)->text(QAccessible::Name), QStringLiteral("Card 1"));   // the display text
        QCOMPARE(list->indexOfChild(list->child(2)), 2);
        QCOMPARE(first->parent(), list);
        // Accessible rectangles are in screen coordinates, so the card's place is mapped from the
        // viewport, not from the grid.
        QCOMPARE(first->rect(), QRect(grid->viewport()->mapToGlobal(grid->visualRect(w.card(0)).topLeft()),
                                      grid->visualRect(w.card(0)).size()));

        QStringList names;
        for (int i = 0; i < first->childCount(); ++i) {
            QCOMPARE(first->child(i)->role(), QAccessible::Button);
            QCOMPARE(first->indexOfChild(first->child(i)), i);
            names << first->child(i)->text(QAccessible::Name);
        }
        QCOMPARE(names, (QStringList{"Decrease quantity", "Increase quantity", "Details"}));
        QAccessibleInterface *plus = first->child(1);
        QCOMPARE(plus->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        // The binding read out comes from the Qt::Key_Plus that the delegate gave the control.
        QCOMPARE(plus->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                 QStringList{QStringLiteral("+")});
        plus->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(triggered.size(), 1);
        QCOMPARE(triggered.first().at(0).toModelIndex(), w.card(0));
        QCOMPARE(triggered.takeFirst().at(1).toInt(), int(Increase));
        first->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(activated.size(), 1);

        // A greyed control is read out as such and does nothing.
        QAccessibleInterface *greyed = list->child(1)->child(2);
        QVERIFY(greyed->state().disabled);
        greyed->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The spy was emptied after the plus was pressed, so zero means the greyed control sent
        // nothing.
        QCOMPARE(triggered.size(), 0);

        // The focus as the keyboard moves it: the card, then its control.
        grid->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(grid->hasFocus());
        QVERIFY(first->state().focused);
        QCOMPARE(list->focusChild(), first);
        QTest::keyClick(grid, Qt::Key_Tab);
        QVERIFY(first->child(0)->state().focused);
        // Focus is reported in one place at a time: once a control has it, its card no longer
        // claims it.
        QVERIFY(!first->state().focused);
        QCOMPARE(list->focusChild(), first->child(0));

        // Rows that go make new cards for those that stay.
        w.model.removeRow(0);
        QCOMPARE(list->childCount(), 2);
        // The old interface is still called after its row has gone, so it has to outlive the row
        // and answer that it is no longer valid.
        QVERIFY(!first->isValid());
        QCOMPARE(list->child(0)->text(QAccessible::Name), QStringLiteral("Card 1"));
    }
};

DORMEK_TEST_MAIN(TestCardGridView)
} // namespace test_card_grid_view

#include "test_card_grid_view.moc"
