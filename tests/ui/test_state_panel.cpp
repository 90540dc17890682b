#include "core/api_exception.h"
#include "core/loadable.h"
#include "support/pixels.h"
#include "support/test_helpers.h"
#include "support/walked_state.h"
#include "support/test_main.h"
#include "ui/navigation/screen.h"
#include "ui/kit/spinner.h"
#include "ui/kit/state_panel.h"
#include "ui/theme/tones.h"
#include <QLabel>
#include <QVBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace test_state_panel {

namespace {
// The steps a test walks a state through: "begin", "content", "empty", "fail", "reset".
void walk(WalkedState &state, const QStringList &steps) { state.walk(steps); }

// A screen whose fetch fails until told otherwise; counts its fetches.
class FlakyScreen : public Screen
{
public:
    using Screen::contentLayout;
    int fetches = 0;
    bool failing = true;

protected:
    QCoro::Task<Json> fetch() override
    {
        ++fetches;
        if (failing)
            throw ApiException(QStringLiteral("Server down"), FailureKind::Network);
        co_return Json::array({1});
    }
};
} // namespace

class TestStatePanel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // What the panel shows for each state: content stays under a newer load (progress bar) or its
    // failure (strip); without content, loading, failure and "nothing found" take its place.
    void shows_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<StatePanel::Showing>("showing");
        QTest::addColumn<bool>("progress");
        QTest::addColumn<bool>("strip");
        using S = StatePanel::Showing;
        QTest::newRow("nothing asked") << QStringList() << S::Content << false << false;
        QTest::newRow("first load") << QStringList{"begin"} << S::Loading << false << false;
        QTest::newRow("loaded") << QStringList{"begin", "content"} << S::Content << false << false;
        QTest::newRow("nothing found") << QStringList{"begin", "empty"} << S::Empty << false << false;
        QTest::newRow("new load after nothing found") << QStringList{"begin", "empty", "begin"} << S::Loading << false << false;
        QTest::newRow("first load failed") << QStringList{"begin", "fail"} << S::Failure << false << false;
        QTest::newRow("failed after nothing found") << QStringList{"begin", "empty", "begin", "fail"} << S::Failure
                                                    << false << false;
        QTest::newRow("reload over content") << QStringList{"begin", "content", "begin"} << S::Content << true << false;
        QTest::newRow("reload failed over content")
            << QStringList{"begin", "content", "begin", "fail"} << S::Content << false << true;
    }
    void shows()
    {
        QFETCH(QStringList, steps);
        QFETCH(StatePanel::Showing, showing);
        QFETCH(bool, progress);
        QFETCH(bool, strip);
        WalkedState state;
        StatePanel panel;
        auto *content = new QLabel(QStringLiteral("figures"), &panel);
        panel.setContent(content);
        panel.setEmptyState({.title = QStringLiteral("No entries found")});
        panel.follow(&state);
        panel.show();
        walk(state, steps);
        QCOMPARE(panel.showing(), showing);
        QCOMPARE(content->isVisible(), showing == StatePanel::Showing::Content);
        QCOMPARE(panel.findChild<QProgressBar *>(QStringLiteral("screenProgress"))->isVisible(), progress);
        QCOMPARE(panel.findChild<QWidget *>(QStringLiteral("errorStrip"))->isVisible(), strip);
        // The failure is said wherever it shows.
        if (state.hasFailed())
            QCOMPARE(visibleChild<QLabel>(&panel, QStringLiteral("errorText"))->text(),
                     QStringLiteral("Could not reach the server."));
        else
            QVERIFY(!visibleChild<QLabel>(&panel, QStringLiteral("errorText")));
    }

    // A loading view of the page's own stands in for the spinner while nothing is shown yet, and only then.
    void loadingViewStandsInForTheSpinner_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("shown");
        QTest::newRow("first load") << QStringList{"begin"} << true;
        QTest::newRow("loaded") << QStringList{"begin", "content"} << false;
        QTest::newRow("reload over content") << QStringList{"begin", "content", "begin"} << false;
        QTest::newRow("first load failed") << QStringList{"begin", "fail"} << false;
        QTest::newRow("retry after a failure") << QStringList{"begin", "fail", "begin"} << true;
    }
    void loadingViewStandsInForTheSpinner()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, shown);
        WalkedState state;
        StatePanel panel;
        panel.setContent(new QLabel(QStringLiteral("figures"), &panel));
        auto *blocks = new QLabel(QStringLiteral("blocks"));
        panel.setLoadingView(blocks);
        panel.follow(&state);
        panel.show();
        walk(state, steps);
        QCOMPARE(blocks->isVisible(), shown);
        QVERIFY(!panel.findChild<QWidget *>(QStringLiteral("loadingSpinner")));
    }

    // Retry, on the failure page or on the strip over stale content, loads again.
    void retryLoadsAgain_data()
    {
        QTest::addColumn<bool>("contentFirst");
        QTest::newRow("failure page") << false;
        QTest::newRow("strip over content") << true;
    }
    void retryLoadsAgain()
    {
        QFETCH(bool, contentFirst);
        WalkedState state;
        StatePanel panel;
        panel.follow(&state);
        panel.show();
        int retries = 0;
        state.setRetry([&] {
            ++retries;
            state.begin();
        });
        walk(state, contentFirst ? QStringList{"begin", "content", "begin", "fail"} : QStringList{"begin", "fail"});
        clickWhenPlaced(visibleChild<QPushButton>(&panel, QStringLiteral("retryButton")));
        QCOMPARE(retries, 1);
        QVERIFY(state.isLoading());
        QVERIFY(!visibleChild<QPushButton>(&panel, QStringLiteral("retryButton")));
    }

    // A page in a hue of its own (a report in teal) shows its load in it: the spinner turns in the hue,
    // and Retry, on the failure page and on the strip over kept content, is filled with it.
    void hueColoursTheLoad_data()
    {
        QTest::addColumn<int>("hue");
        QTest::newRow("teal") << int(Hue::teal);
        QTest::newRow("pink") << int(Hue::pink);
    }
    void hueColoursTheLoad()
    {
        QFETCH(int, hue);
        const QColor ink = Hue::of(Hue::Name(hue));
        WalkedState state;
        StatePanel panel;
        panel.setContent(new QLabel(QStringLiteral("figures"), &panel));
        panel.setHue(Hue::Name(hue));
        panel.follow(&state);
        panel.resize(400, 300);
        panel.show();
        // The ground of the shown Retry, above its words.
        const auto retryGround = [&panel] {
            auto *retry = visibleChild<QPushButton>(&panel, QStringLiteral("retryButton"));
            return retry ? pixelAt(retry, QPoint(retry->width() / 2, 2)) : QColor();
        };
        walk(state, {QStringLiteral("begin")});
        QCOMPARE(visibleChild<Spinner>(&panel, QStringLiteral("loadingSpinner"))->color(), ink);
        walk(state, {QStringLiteral("fail")});
        QVERIFY2(colourNear(retryGround(), ink, 6), qPrintable(retryGround().name()));
        walk(state, {QStringLiteral("begin"), QStringLiteral("content"), QStringLiteral("begin"), QStringLiteral("fail")});
        QVERIFY(visibleChild<QWidget>(&panel, QStringLiteral("errorStrip")));
        QVERIFY2(colourNear(retryGround(), ink, 6), qPrintable(retryGround().name()));
    }

    // A prefix names the parts a tab's tests look for.
    void prefixNamesTheParts()
    {
        WalkedState state;
        StatePanel panel(nullptr, QStringLiteral("alerts"));
        panel.setFailureTitle(QStringLiteral("Failed to load alerts"));
        panel.follow(&state);
        panel.show();
        walk(state, {QStringLiteral("begin")});
        QVERIFY(panel.findChild<QWidget *>(QStringLiteral("alertsSpinner"))->isVisible());
        walk(state, {QStringLiteral("fail")});
        QVERIFY(panel.findChild<QWidget *>(QStringLiteral("alertsFailure"))->isVisible());
        QCOMPARE(panel.findChild<QLabel *>(QStringLiteral("alertsError"))->text(), QStringLiteral("Could not reach the server."));
        QCOMPARE(visibleChild<QLabel>(&panel, QStringLiteral("errorTitle"))->text(), QStringLiteral("Failed to load alerts"));
        QVERIFY(panel.findChild<QPushButton *>(QStringLiteral("alertsRetry"))->isVisible());
    }

    // An owner that says a failure over kept content in its own banner turns the strip off: the content
    // stays without a second failure over it; without content the failure page still says it.
    void staleStripCanBeLeftToTheOwner_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("failurePage");
        QTest::newRow("reload failed over content") << QStringList{"begin", "content", "begin", "fail"} << false;
        QTest::newRow("first load failed") << QStringList{"begin", "fail"} << true;
    }
    void staleStripCanBeLeftToTheOwner()
    {
        QFETCH(QStringList, steps);
        WalkedState state;
        StatePanel panel;
        auto *content = new QLabel(QStringLiteral("figures"), &panel);
        panel.setContent(content);
        panel.setShowsStaleStrip(false);
        panel.follow(&state);
        panel.show();
        walk(state, steps);
        QVERIFY(!panel.findChild<QWidget *>(QStringLiteral("errorStrip"))->isVisible());
        QTEST(panel.showing() == StatePanel::Showing::Failure, "failurePage");
        QCOMPARE(content->isVisible(), !panel.findChild<QWidget *>(QStringLiteral("errorPanel"))->isVisible());
    }

    // A fitted panel in a form's row is as tall as its field while it shows it, and grows for its failure.
    void fittedPanelTakesTheShownPagesHeight()
    {
        WalkedState state;
        StatePanel panel;
        auto *field = new QLabel(QStringLiteral("field"));
        field->setFixedHeight(30);
        panel.setContent(field);
        panel.follow(&state);
        const int largest = panel.sizeHint().height();
        panel.setFitted(true);
        walk(state, {QStringLiteral("begin"), QStringLiteral("content")});
        QCOMPARE(panel.sizeHint().height(), 30);
        QVERIFY(largest > 30);
        state.reset();
        walk(state, {QStringLiteral("begin"), QStringLiteral("fail")});
        QVERIFY(panel.sizeHint().height() > 30);
    }

    // A panel over a 50-line list in a scrolling page: once the list gives way to the failure, the
    // spinner or "nothing found", that page stands inside the viewport, whether the owner looked at the
    // list's top or had scrolled to its end.
    void statePagesStandWhereTheOwnerLooks_data()
    {
        QTest::addColumn<bool>("scrolledToEnd");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("part");
        const QStringList failed{QStringLiteral("begin"), QStringLiteral("fail")};
        const QStringList loading{QStringLiteral("reset"), QStringLiteral("begin")};
        const QStringList empty{QStringLiteral("begin"), QStringLiteral("empty")};
        QTest::newRow("failure, list's top") << false << failed << QStringLiteral("listRetry");
        QTest::newRow("failure, list's end") << true << failed << QStringLiteral("listRetry");
        QTest::newRow("loading, list's top") << false << loading << QStringLiteral("listSpinner");
        QTest::newRow("loading, list's end") << true << loading << QStringLiteral("listSpinner");
        QTest::newRow("nothing found, list's end") << true << empty << QStringLiteral("emptyTitle");
    }
    void statePagesStandWhereTheOwnerLooks()
    {
        QFETCH(bool, scrolledToEnd);
        QFETCH(QStringList, steps);
        QFETCH(QString, part);
        WalkedState state;
        QWidget window;
        window.resize(800, 500);
        auto *outer = new QVBoxLayout(&window);
        outer->setContentsMargins(0, 0, 0, 0);
        auto *scroll = new QScrollArea(&window);
        scroll->setWidgetResizable(true);
        outer->addWidget(scroll);
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        auto *filters = new QLabel(QStringLiteral("Filters"), page);
        filters->setFixedHeight(120);
        column->addWidget(filters);
        auto *panel = new StatePanel(page, QStringLiteral("list"));
        auto *list = new QWidget;
        auto *lines = new QVBoxLayout(list);
        for (int n = 1; n <= 50; ++n) {
            auto *line = new QLabel(QStringLiteral("Line %1").arg(n), list);
            line->setFixedHeight(30);
            lines->addWidget(line);
        }
        panel->setContent(list);
        panel->setEmptyState({.title = QStringLiteral("Nothing here")});
        panel->follow(&state);
        // What a failed reload leaves must not be used: the list gives way to the failure page.
        state.setKeepsStale(false);
        column->addWidget(panel);
        column->addStretch(1);
        scroll->setWidget(page);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        walk(state, {QStringLiteral("begin"), QStringLiteral("content")});
        QScrollBar *bar = scroll->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 1000);
        if (scrolledToEnd) {
            bar->setValue(bar->maximum());
            QTRY_COMPARE(bar->value(), bar->maximum());
        }

        walk(state, steps);
        QVERIFY(panel->showing() != StatePanel::Showing::Content);
        QWidget *shown = visibleChild<QWidget>(panel, part);
        QVERIFY(shown);
        const QRect viewport = scroll->viewport()->rect();
        const auto inView = [&] {
            return viewport.contains(QRect(shown->mapTo(scroll->viewport(), QPoint(0, 0)), shown->size()));
        };
        QTRY_VERIFY2(inView(), qPrintable(QStringLiteral("%1 at %2 in a viewport %3 high")
                                             .arg(part)
                                             .arg(shown->mapTo(scroll->viewport(), QPoint(0, 0)).y())
                                             .arg(viewport.height())));
        // It stays in view as the owner scrolls the page.
        bar->setValue(scrolledToEnd ? 0 : bar->maximum());
        QTRY_VERIFY(inView());
    }

    // A screen shows its loads through the panel: a failed first load fills the page with Retry,
    // which fetches again and shows the content.
    void screenRetriesThroughThePanel()
    {
        FlakyScreen screen;
        auto *content = new QLabel(QStringLiteral("list"), &screen);
        screen.contentLayout()->addWidget(content);
        screen.show();
        awaitTask(screen.reload());
        QCOMPARE(screen.fetches, 1);
        QCOMPARE(screen.errorText(), QStringLiteral("Could not reach the server. Check the connection and try again."));
        QVERIFY(!content->isVisible());
        screen.failing = false;
        clickWhenPlaced(visibleChild<QPushButton>(&screen, QStringLiteral("retryButton")));
        QTRY_VERIFY(content->isVisible());
        QCOMPARE(screen.fetches, 2);
        QVERIFY(screen.errorText().isEmpty());
        QVERIFY(screen.loadState()->hasContent());
    }
};

DORMEK_TEST_MAIN(TestStatePanel)
} // namespace test_state_panel

#include "test_state_panel.moc"
