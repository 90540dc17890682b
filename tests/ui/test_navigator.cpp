/*
 * Exercises the navigator's stack of pages: pushing, popping, replacing and removing routes,
 * finding them by name, and asking a page before going back. Pages are labels known by their
 * object names, an observer writes its callbacks down as short strings so that their order can be
 * compared, and a small coroutine awaits what a push gives back. Most tests need no window; the
 * last two show one, because they depend on focus and on mouse and key events reaching the right
 * widget.
 */
#include "core/preferences.h"
#include "core/secure_storage.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/screen.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleHints>
#include <QThread>
#include <QTreeWidget>
#include <QtTest>

namespace test_navigator {

namespace {
// Records every observer callback as "kind:route<previous".
class RecordingObserver : public NavigatorObserver
{
public:
    QStringList events;
    // Gives "none" for a missing route and "?" for a route without a page, so that a null from the
    // navigator shows up in the text instead of crashing the test.
    static QString label(const Route *route)
    {
        if (!route)
            return QStringLiteral("none");
        return route->page() ? route->page()->objectName() : QStringLiteral("?");
    }
    void didPush(Route *route, Route *previous) override { events << "push:" + label(route) + "<" + label(previous); }
    void didPop(Route *route, Route *previous) override { events << "pop:" + label(route) + "<" + label(previous); }
    // Here previous is the route beneath the removed one, as "remove:c<b" shows further down.
    void didRemove(Route *route, Route *previous) override
    {
        events << "remove:" + label(route) + "<" + label(previous);
    }
    void didReplace(Route *route, Route *old) override { events << "replace:" + label(route) + "<" + label(old); }
};

// The object name is what the tests compare. The widget has no parent, so the caller hands it on
// by pushing it.
QWidget *page(const QString &name)
{
    auto *w = new QLabel(name);
    w->setObjectName(name);
    return w;
}

// A screen that answers its back interception as told.
class GuardedScreen : public Screen
{
public:
    // Refuses unless a test says otherwise.
    bool allow = false;
    // Counts the questions, so that a page asked twice for one back step is noticed.
    int asked = 0;
    QCoro::Task<bool> willPop() override
    {
        ++asked;
        co_return allow;
    }
};

// The flag is kept apart from the value because an empty value is a valid outcome: without it,
// "resumed with no result" would look the same as "not resumed yet".
struct Captured
{
    std::optional<QVariant> value;
    bool done = false;
};

// Runs at once up to the co_await and resumes when the route is gone. The result is taken by value
// so that it lives in the coroutine while it waits; out is a bare pointer, so what it points to
// has to stay alive until done is set.
QCoro::Task<> capture(RouteResult result, Captured *out)
{
    out->value = co_await std::move(result);
    out->done = true;
}
} // namespace

class TestNavigator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        Preferences::useInMemoryStore();
        SecureStorage::useMemoryOnly();
    }

    void popGivesTheResultToThePusher_data()
    {
        QTest::addColumn<bool>("withResult");
        QTest::newRow("value") << true;
        QTest::newRow("none") << false;
    }

    void popGivesTheResultToThePusher()
    {
        QFETCH(bool, withResult);
        Navigator navigator;
        (void)navigator.push(page("home"));
        Captured captured;
        // Starts waiting before the pop. The returned task is kept in a variable for the length of
        // the test.
        auto runner = capture(navigator.push(page("picker")), &captured);
        QCOMPARE(navigator.depth(), 2);
        QCOMPARE(navigator.currentPage()->objectName(), QStringLiteral("picker"));

        // An empty optional pops without a result, which the pusher sees as a value that is not
        // set.
        QVERIFY(navigator.pop(withResult ? std::optional<QVariant>(QStringLiteral("chosen")) : std::nullopt));
        // The pusher resumes from the event loop, after the pop has finished.
        QVERIFY(!captured.done);
        QTRY_VERIFY(captured.done);
        QCOMPARE(captured.value.has_value(), withResult);
        if (withResult)
            QCOMPARE(captured.value->toString(), QStringLiteral("chosen"));
        QCOMPARE(navigator.depth(), 1);
        QCOMPARE(navigator.currentPage()->objectName(), QStringLiteral("home"));
    }

    void theLastRouteIsNotPopped()
    {
        Navigator navigator;
        (void)navigator.push(page("home"));
        QVERIFY(!navigator.canPop());
        // pop() refuses by returning false; it neither throws nor leaves the stack empty.
        QVERIFY(!navigator.pop());
        QCOMPARE(navigator.depth(), 1);
    }

    void replacementHandsItsResultToTheReplacedRoute()
    {
        Navigator navigator;
        RecordingObserver observer;
        navigator.addObserver(&observer);
        (void)navigator.push(page("home"));
        Captured replaced;
        auto runner = capture(navigator.push(page("splash")), &replaced);
        (void)navigator.pushReplacement(page("stores"), {}, QVariant(7));
        QTRY_VERIFY(replaced.done);
        // The 7 given to pushReplacement goes to whoever pushed "splash", not to the pusher of
        // "stores".
        QCOMPARE(replaced.value->toInt(), 7);
        // "stores" took the place of "splash", so the depth stays at 2.
        QCOMPARE(navigator.depth(), 2);
        QCOMPARE(navigator.currentPage()->objectName(), QStringLiteral("stores"));
        QCOMPARE(observer.events.last(), QStringLiteral("replace:stores<splash"));
    }

    void pushAndRemoveUntilLeavesExactlyOneRoute()
    {
        Navigator navigator;
        RecordingObserver observer;
        navigator.addObserver(&observer);
        navigator.addRoute(QStringLiteral("/auth_landing"), [](const QVariant &) { return page("landing"); });
        (void)navigator.push(page("a"));
        Captured b;
        auto runner = capture(navigator.push(page("b")), &b);
        (void)navigator.push(page("c"));
        // Drops the three pushes, so that the list below holds only what the clearing reports.
        observer.events.clear();

        // Called through the NavigatorKey base, which shows that code knowing only that interface
        // can reset the stack.
        NavigatorKey &key = navigator;
        QVERIFY(key.hasNavigatorState());
        key.pushNamedAndRemoveAll(QStringLiteral("/auth_landing"));

        QCOMPARE(navigator.depth(), 1);
        QCOMPARE(navigator.currentRoute()->name(), QStringLiteral("/auth_landing"));
        QCOMPARE(navigator.currentPage()->objectName(), QStringLiteral("landing"));
        // The new page goes on first, over c, and then the old ones leave from the top down, each
        // reported with the route beneath it. The stack is therefore not empty at any point
        // between.
        QCOMPARE(observer.events, QStringList({"push:landing<c", "remove:c<b", "remove:b<a", "remove:a<none"}));
        // A removed route's pusher gets no result.
        QTRY_VERIFY(b.done);
        QVERIFY(!b.value.has_value());
    }

    void pushAndRemoveUntilStopsAtTheAcceptedRoute()
    {
        Navigator navigator;
        (void)navigator.push(page("home"), {QStringLiteral("/home"), {}});
        (void)navigator.push(page("b"));
        (void)navigator.push(page("c"));
        (void)navigator.pushAndRemoveUntil(page("d"), Navigator::withName(QStringLiteral("/home")));
        // c and b are removed, and the search stops at "/home", which stays: that page and d make
        // 2.
        QCOMPARE(navigator.depth(), 2);
        QCOMPARE(navigator.routes().first()->name(), QStringLiteral("/home"));
        QCOMPARE(navigator.currentPage()->objectName(), QStringLiteral("d"));
    }

    void anUnknownRouteNameThrowsAndChangesNothing()
    {
        Navigator navigator;
        (void)navigator.push(page("home"));
        QVERIFY_THROWS_EXCEPTION(UnknownRouteError, (void)navigator.pushNamed(QStringLiteral("/nowhere")));
        // The name has to be looked up before anything is removed; otherwise the stack would be
        // lost to a mistyped name.
        QVERIFY_THROWS_EXCEPTION(UnknownRouteError, navigator.pushNamedAndRemoveAll(QStringLiteral("/nowhere")));
        QCOMPARE(navigator.depth(), 1);
    }

    void namedRoutesCarryTheirName()
    {
        Navigator navigator;
        navigator.setRoutes({{QStringLiteral("/orders"), [](const QVariant &) { return page("orders"); }}});
        (void)navigator.push(page("home"));
        (void)navigator.pushNamed(QStringLiteral("/orders"));
        QCOMPARE(navigator.currentRoute()->name(), QStringLiteral("/orders"));
        QVERIFY(navigator.hasRoute(QStringLiteral("/orders")));
        // hasRoute asks the table of registered names, not the stack: the page called "home" is on
        // the stack but was not registered.
        QVERIFY(!navigator.hasRoute(QStringLiteral("/home")));
    }

    void backInterceptionCanRefuseThePop_data()
    {
        QTest::addColumn<bool>("allow");
        QTest::newRow("refused") << false;
        QTest::newRow("allowed") << true;
    }

    void backInterceptionCanRefuseThePop()
    {
        QFETCH(bool, allow);
        Navigator navigator;
        (void)navigator.push(page("home"));
        auto *screen = new GuardedScreen;
        screen->allow = allow;
        (void)navigator.push(screen);

        // maybePop() is a coroutine, so the helper runs it to its end and hands back the outcome,
        // which is checked before its value is read.
        auto outcome = awaitTask(navigator.maybePop());
        QVERIFY(outcome.ok());
        // The answer tells whether the page was popped; with "home" beneath, that is just what the
        // screen answered.
        QCOMPARE(*outcome.value, allow);
        QCOMPARE(screen->asked, 1);
        QCOMPARE(navigator.depth(), allow ? 1 : 2);
    }

    void backInterceptionOfAPlainPage()
    {
        Navigator navigator;
        (void)navigator.push(page("home"));
        (void)navigator.push(page("form"));
        // A plain widget has no willPop() to override, so the question is set on its route. The
        // lambda captures nothing, so the coroutine does not depend on the lambda staying alive.
        navigator.currentRoute()->setWillPop([]() -> QCoro::Task<bool> { co_return false; });
        QCOMPARE(*awaitTask(navigator.maybePop()).value, false);
        QCOMPARE(navigator.depth(), 2);
        // pop() itself is not intercepted.
        QVERIFY(navigator.pop());
        QCOMPARE(navigator.depth(), 1);
    }

    void observersHearPushAndPopInOrder()
    {
        Navigator navigator;
        RecordingObserver first;
        RecordingObserver second;
        navigator.addObserver(&first);
        navigator.addObserver(&second);
        (void)navigator.push(page("a"));
        (void)navigator.push(page("b"));
        navigator.pop();
        const QStringList expected{"push:a<none", "push:b<a", "pop:b<a"};
        // Both observers hear the same sequence; neither takes a callback away from the other.
        QCOMPARE(first.events, expected);
        QCOMPARE(second.events, expected);
    }

    void popUntilAndRemovingARouteFromBelow()
    {
        Navigator navigator;
        RecordingObserver observer;
        navigator.addObserver(&observer);
        (void)navigator.push(page("a"), {QStringLiteral("/a"), {}});
        QWidget *b = page("b");
        (void)navigator.push(b);
        (void)navigator.push(page("c"));
        (void)navigator.push(page("d"));
        // Finds the route by its page and takes it out from under c and d, so the depth goes from
        // 4 to 3 and the current page stays.
        navigator.removeRouteOf(b);
        QCOMPARE(observer.events.last(), QStringLiteral("remove:b<a"));
        QCOMPARE(navigator.depth(), 3);
        navigator.popUntil(Navigator::withName(QStringLiteral("/a")));
        // d and c are popped, and the accepted route itself stays.
        QCOMPARE(navigator.depth(), 1);
        QCOMPARE(navigator.currentPage()->objectName(), QStringLiteral("a"));
    }

    void ofFindsTheNavigatorAboveAPage()
    {
        Navigator navigator;
        auto *screen = new GuardedScreen;
        (void)navigator.push(screen);
        // Added after the push, so the navigator has to be found through the child's parents and
        // not through something the push did to it.
        auto *child = new QLabel(screen);
        QCOMPARE(Navigator::of(child), &navigator);
        QCOMPARE(screen->navigator(), &navigator);
    }

    void poppedPagesAreDeleted()
    {
        Navigator navigator;
        (void)navigator.push(page("home"));
        // A QPointer turns null when its widget is destroyed, so it can be asked about a page that
        // is gone.
        QPointer<QWidget> top = page("top");
        (void)navigator.push(top);
        navigator.pop();
        // Waits, since the page may be deleted from the event loop and not within pop().
        QTRY_VERIFY(top.isNull());
    }

    // A press that opens a page opens one: the second click of a double-click, or a held key's repeats,
    // do not press what the new page shows in the same place; a press elsewhere, or after the
    // double-click time, does.
    void aPressThatOpensAPageOpensOne_data()
    {
        // Picks the branch in the test body by comparing this text, so a row's words have to match
        // those compared there.
        QTest::addColumn<QString>("then");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("second click of a double-click") << "click same place" << false;
        QTest::newRow("held key's repeat") << "repeat key" << false;
        // False here concerns the Confirm button alone; this press has to reach the other button,
        // which is counted separately.
        QTest::newRow("click elsewhere on the new page") << "click elsewhere" << false;
        QTest::newRow("click after the double-click time") << "click later" << true;
        // A busy window builds the page, and handles the second click, after the double-click time.
        QTest::newRow("second click handled late") << "click same place, handled late" << false;
        QTest::newRow("page shown late") << "page shown late" << false;
    }
    void aPressThatOpensAPageOpensOne()
    {
        QFETCH(QString, then);
        QFETCH(bool, confirmed);
        QWidget window;
        auto *navigator = new Navigator(&window);
        window.resize(400, 300);
        navigator->resize(400, 300);
        auto *home = new QWidget;
        auto *next = new QPushButton(QStringLiteral("Continue"), home);
        next->setGeometry(100, 100, 200, 40);
        auto *review = new QWidget;
        auto *confirm = new QPushButton(QStringLiteral("Confirm"), review);
        // The same place and size as Continue on the first page, so a second press at the same
        // point falls on Confirm.
        confirm->setGeometry(100, 100, 200, 40);
        auto *other = new QPushButton(QStringLiteral("Cash"), review);
        other->setGeometry(100, 200, 200, 40);
        int confirms = 0, others = 0;
        connect(confirm, &QPushButton::clicked, [&confirms] { ++confirms; });
        connect(other, &QPushButton::clicked, [&others] { ++others; });
        const int doubleClick = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        // Sleeping here blocks the event loop between the first press and the new page, as slow
        // page building would. The text is captured by value, as the lambda is kept by the
        // connection.
        connect(next, &QPushButton::clicked, [navigator, review, then, doubleClick] {
            if (then == "page shown late")
                QThread::msleep(ulong(doubleClick + 100));
            (void)navigator->push(review);
        });
        (void)navigator->push(home);
        window.show();
        QApplication::setActiveWindow(&window);
        // The key row needs an active window, since setFocus() gives a widget the keys only in
        // one.
        QVERIFY(QTest::qWaitForWindowActive(&window));

        // In the button's own coordinates; Confirm has the same size, so the point serves for
        // both.
        const QPoint middle = next->rect().center();
        // Mouse events as the window system stamps them: a double-click's second press comes within
        // the double-click time of the first.
        const auto click = [](QWidget *on, QPoint at, quint64 stamp) {
            const QPointF global = on->mapToGlobal(QPointF(at));
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, {});
            press.setTimestamp(stamp);
            QApplication::sendEvent(on, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, {});
            release.setTimestamp(stamp + 20);
            QApplication::sendEvent(on, &release);
        };
        // Only the distance from this base counts. With an interval of 400 ms, later is 1,000,450
        // and lies outside it, while first + 100 lies inside.
        const quint64 first = 1'000'000;
        const quint64 later = first + quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval()) + 50;
        if (then == "repeat key") {
            // Return in a field goes on; held down, its repeats reach the next page's field.
            auto *amount = new QLineEdit(home);
            auto *reference = new QLineEdit(review);
            connect(amount, &QLineEdit::returnPressed, next, &QPushButton::click);
            connect(reference, &QLineEdit::returnPressed, confirm, &QPushButton::click);
            amount->setFocus();
            // A press without a release, so the key still counts as held when the next page
            // appears.
            QTest::keyPress(amount, Qt::Key_Return);
            QCOMPARE(navigator->currentPage(), review);
            reference->setFocus();
            // The last argument marks the event as an auto-repeat, which sets it apart from a new
            // press of Return.
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(reference, &repeat);
        } else {
            click(next, middle, first);
            QCOMPARE(navigator->currentPage(), review);
            // For the two late rows, real time runs past the interval while the second press keeps
            // its stamp of first + 100. The press must still be dropped, so neither the clock at
            // handling nor the time the page appeared may decide alone.
            if (then != "click later" && then != "click elsewhere" && then != "click same place")
                QTest::qWait(doubleClick + 100);
            if (then == "click elsewhere")
                click(other, other->rect().center(), first + 100);
            else
                click(confirm, middle, then == "click later" ? later : first + 100);
        }
        QCOMPARE(confirms, confirmed ? 1 : 0);
        QCOMPARE(others, then == "click elsewhere" ? 1 : 0);
    }

    // Alt+Left goes back also while a tree has the keys (it moves to the parent row with Left and keeps the key).
    void altLeftGoesBackFromATree()
    {
        QWidget window;
        auto *navigator = new Navigator(&window);
        window.resize(400, 300);
        navigator->resize(400, 300);
        (void)navigator->push(page("home"));
        auto *report = new QTreeWidget;
        auto *assets = new QTreeWidgetItem(report, {QStringLiteral("Assets")});
        auto *cash = new QTreeWidgetItem(assets, {QStringLiteral("Cash")});
        report->expandAll();
        (void)navigator->push(report);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        report->setFocus();
        // Cash is a child row, so Left has something to do in the tree: it would move to Assets.
        // On a top row the test would show less.
        report->setCurrentItem(cash);
        QTRY_COMPARE(QApplication::focusWidget(), report);
        QTest::keyClick(report, Qt::Key_Left, Qt::AltModifier);
        // The report is popped and "home" is left.
        QTRY_COMPARE(navigator->depth(), 1);
    }
};

DORMEK_TEST_MAIN(TestNavigator)
} // namespace test_navigator

#include "test_navigator.moc"
