#include "core/api_call.h"
#include "core/page_loader.h"
#include "core/private/refusal_made.h"
#include "core/spawn.h"
#include <stdexcept>
#include <utility>
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/kit/page_follower.h"
#include "ui/overlays/overlay_host.h"
#include "ui/record_list_model.h"
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QtTest>
#include <qcoro/qcorotimer.h>

namespace test_record_list_model {

namespace {
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

// Names as the title, the city as a role of its own.
class PlaceModel : public RecordListModel
{
public:
    static constexpr int CityRole = Qt::UserRole + 1;
    using RecordListModel::RecordListModel;

protected:
    QString displayText(const Json &record) const override { return jsonString(record, "name", QStringLiteral("?")); }
    QString accessibleText(const Json &record) const override
    {
        return displayText(record) + QStringLiteral(" in ") + jsonString(record, "city");
    }
    QVariant recordData(const Json &record, int role) const override
    {
        return role == CityRole ? QVariant(jsonString(record, "city")) : QVariant();
    }
};

// Only a display text: assistive technology reads the same.
class NameModel : public RecordListModel
{
public:
    using RecordListModel::RecordListModel;

protected:
    QString displayText(const Json &record) const override { return jsonString(record, "name"); }
};

QStringList namesOf(const QAbstractItemModel &model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.index(row, 0).data().toString();
    return names;
}

Json numbered(int first, int count)
{
    Json records = Json::array();
    for (int n = first; n < first + count; ++n)
        records.push_back(Json{{"name", toStd(QStringLiteral("Row %1").arg(n))}});
    return records;
}

// A shown list of 40 pages of three rows, paged by the one scroll rule; failNext fails the next page.
struct PagedList
{
    QList<int> asked;
    bool failNext = false;
    PageLoader loader{[this](int page) -> QCoro::Task<Page> {
        asked << page;
        if (std::exchange(failNext, false))
            throw std::runtime_error("down");
        co_return Page{numbered((page - 1) * 3, 3), page < 40};
    }};
    NameModel model;
    QListView view;

    bool shownAndLoaded()
    {
        model.follow(&loader);
        view.setUniformItemSizes(true);
        view.setModel(&model);
        view.resize(240, 200);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            return false;
        followPages(&view, PageFeed::of(&loader), {.views = {&view}});
        return awaitTask(loader.reload()).ok();
    }
};
// Six pages of thirty rows behind a filter, in a screen that shows an empty panel in the list's place
// when the filter matches none of the rows held (or, without the panel, hides the empty view). A page
// asked as failAt fails once.
struct FilteredList
{
    QList<int> asked;
    int failAt = 0;
    PageLoader loader{[this](int page) -> QCoro::Task<Page> {
        asked << page;
        if (page == failAt && std::exchange(failAt, 0))
            throw RefusalMade::make(QStringLiteral("Page %1 is down").arg(page), Json(403));
        co_return Page{numbered((page - 1) * 30, 30), page < 6};
    }};
    NameModel model;
    QSortFilterProxyModel filter;
    QWidget screen;
    QListView *view = nullptr;

    bool shownAndLoaded(bool panel)
    {
        model.follow(&loader);
        filter.setSourceModel(&model);
        auto *layout = new QVBoxLayout(&screen);
        auto *place = new QStackedWidget(&screen);
        layout->addWidget(place);
        // The register's views stand in a widget of their own, hidden with it behind the panel.
        auto *list = new QWidget(place);
        auto *listLayout = new QVBoxLayout(list);
        view = new QListView(list);
        listLayout->addWidget(view);
        place->addWidget(list);
        place->addWidget(new QLabel(QStringLiteral("Nothing found"), place));
        view->setUniformItemSizes(true);
        view->setModel(&filter);
        const auto showMatches = [this, panel, place] {
            if (panel)
                place->setCurrentIndex(filter.rowCount() > 0 ? 0 : 1);
            else
                view->setVisible(filter.rowCount() > 0);
        };
        QObject::connect(&filter, &QAbstractItemModel::rowsInserted, &screen, showMatches);
        QObject::connect(&filter, &QAbstractItemModel::rowsRemoved, &screen, showMatches);
        QObject::connect(&filter, &QAbstractItemModel::layoutChanged, &screen, showMatches);
        QObject::connect(&filter, &QAbstractItemModel::modelReset, &screen, showMatches);
        screen.resize(240, 200);
        screen.show();
        if (!QTest::qWaitForWindowExposed(&screen))
            return false;
        followPages(&screen, &loader,
                    {.views = {view}, .failureText = [](std::exception_ptr e) { return furtherPageText(QStringLiteral("rows"), e); }});
        return awaitTask(loader.reload()).ok();
    }
};
} // namespace

class TestRecordListModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void appendAddsAtTheEndAndReplaceStartsOver()
    {
        PlaceModel model;
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

        model.appendRecords(J(R"([{"name": "A"}, {"name": "B"}])"));
        model.appendRecords(J(R"([{"name": "C"}])"));
        QCOMPARE(namesOf(model), (QStringList{"A", "B", "C"}));
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(inserted[1][1].toInt(), 2);
        QCOMPARE(inserted[1][2].toInt(), 2);
        // An empty page or one that is not a list adds nothing and tells no view.
        model.appendRecords(Json::array());
        model.appendRecords(J(R"({"name": "D"})"));
        QCOMPARE(inserted.size(), 2);

        model.replaceRecords(J(R"([{"name": "Z"}])"));
        QCOMPARE(namesOf(model), QStringList{"Z"});
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model.records(), J(R"([{"name": "Z"}])"));
        model.replaceRecords(J(R"({"response": []})"));
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(model.records().is_array());
    }

    // A list kept elsewhere is read, not copied: rows follow it as its owner says it changed,
    // a list that shrank before it said so shows no rows past its end, and handing a record
    // over takes a copy again, leaving the owner's list alone.
    void showsAListKeptElsewhere()
    {
        PlaceModel model;
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        Json list = J(R"([{"name": "A"}, {"name": "B"}])");
        model.showRecords(&list);
        QCOMPARE(reset.size(), 1);
        QCOMPARE(namesOf(model), (QStringList{"A", "B"}));

        list.push_back(J(R"({"name": "C"})"));
        QCOMPARE(model.rowCount(), 2);   // not said yet
        model.recordsAppended(1);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted[0][1].toInt(), 2);
        QCOMPARE(inserted[0][2].toInt(), 2);
        QCOMPARE(namesOf(model), (QStringList{"A", "B", "C"}));

        list[0]["name"] = "Y";
        QCOMPARE(model.index(0).data().toString(), QStringLiteral("Y"));
        list = J(R"([{"name": "Z", "city": "Pune"}])");
        QCOMPARE(model.rowCount(), 1);
        model.recordsReplaced();
        QCOMPARE(reset.size(), 2);
        QCOMPARE(model.index(0).data(PlaceModel::CityRole).toString(), QStringLiteral("Pune"));
        QCOMPARE(RecordListModel::recordAt(model.index(0)), &list[0]);

        model.setRecord(0, J(R"({"name": "X"})"));
        QCOMPARE(namesOf(model), QStringList{"X"});
        QCOMPARE(list, J(R"([{"name": "Z", "city": "Pune"}])"));
        model.recordsAppended(3);   // no longer shown: nothing to follow
        QCOMPARE(model.rowCount(), 1);

        model.showRecords(&list);
        model.appendRecords(J(R"([{"name": "W"}])"));
        QCOMPARE(namesOf(model), (QStringList{"Z", "W"}));
        QCOMPARE(list.size(), size_t(1));

        model.showRecords(nullptr);
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(model.records().is_array());
    }

    void rolesComeFromTheSubclass_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("place");
        QTest::addColumn<QVariant>("name");
        QTest::newRow("display") << int(Qt::DisplayRole) << QVariant("Cafe") << QVariant("Cafe");
        QTest::newRow("accessible") << int(Qt::AccessibleTextRole) << QVariant("Cafe in Pune") << QVariant("Cafe");
        QTest::newRow("own role") << PlaceModel::CityRole << QVariant("Pune") << QVariant();
        QTest::newRow("other role") << int(Qt::DecorationRole) << QVariant() << QVariant();
    }

    void rolesComeFromTheSubclass()
    {
        QFETCH(int, role);
        QFETCH(QVariant, place);
        QFETCH(QVariant, name);
        const Json records = J(R"([{"name": "Cafe", "city": "Pune"}])");
        PlaceModel places;
        places.replaceRecords(records);
        NameModel names;
        names.replaceRecords(records);
        QCOMPARE(places.index(0, 0).data(role), place);
        QCOMPARE(names.index(0, 0).data(role), name);
        QCOMPARE(places.index(1, 0).data(role), QVariant());
    }

    void recordAtLooksThroughProxies()
    {
        PlaceModel model;
        model.replaceRecords(J(R"([{"name": "A", "id": 1}, {"name": "B", "id": 2}, {"name": "C", "id": 3}])"));
        QSortFilterProxyModel filter;
        filter.setSourceModel(&model);
        filter.setFilterFixedString(QStringLiteral("C"));
        QSortFilterProxyModel sorted;
        sorted.setSourceModel(&filter);
        sorted.sort(0, Qt::DescendingOrder);
        QCOMPARE(sorted.rowCount(), 1);
        const Json *record = RecordListModel::recordAt(sorted.index(0, 0));
        QVERIFY(record);
        QCOMPARE(jsonInt(*record, "id"), 3);
        QCOMPARE(RecordListModel::recordAt(model.index(1, 0)), &model.record(1));
        QCOMPARE(RecordListModel::recordAt(QModelIndex()), nullptr);
        QStringListModel other(QStringList{"x"});
        QCOMPARE(RecordListModel::recordAt(other.index(0, 0)), nullptr);
    }

    void followsTheLoadersPages()
    {
        PageLoader loader([](int page) -> QCoro::Task<Page> { co_return Page{numbered(page * 10, 2), page < 3}; });
        NameModel model;
        model.follow(&loader);
        QVERIFY(awaitTask(loader.reload()).ok());
        QVERIFY(awaitTask(loader.loadMore()).ok());
        QCOMPARE(namesOf(model), (QStringList{"Row 10", "Row 11", "Row 20", "Row 21"}));
        QVERIFY(awaitTask(loader.reload()).ok());
        QCOMPARE(namesOf(model), (QStringList{"Row 10", "Row 11"}));
    }

    void viewKeepsPagingUntilFullThenOnScroll()
    {
        PagedList list;
        QVERIFY(list.shownAndLoaded());
        auto &[asked, failNext, loader, model, view] = list;
        const int rowHeight = view.visualRect(model.index(0, 0)).height();
        QVERIFY(rowHeight > 0);
        // Pages followed one another until the rows reached past the bottom, and no further.
        const int pages = int(asked.size());
        QVERIFY2(pages > 1, qPrintable(QString::number(pages)));
        QVERIFY(view.visualRect(model.index(model.rowCount() - 1, 0)).bottom() >= view.viewport()->height());
        QVERIFY(view.visualRect(model.index((pages - 1) * 3 - 1, 0)).bottom() < view.viewport()->height());
        QCOMPARE(model.rowCount(), pages * 3);

        // At the top nothing more is asked, now or a moment later; scrolling near the end asks the next page.
        spinEventLoop(20);
        QCOMPARE(int(asked.size()), pages);
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        QTRY_COMPARE(int(asked.size()), pages + 1);
        QCOMPARE(asked.last(), pages + 1);
        QCOMPARE(model.rowCount(), (pages + 1) * 3);
    }

    // A further page that failed is asked again when the person scrolls toward the end, not when the
    // bar is pulled back because the view grew taller.
    void failedPageWaitsForAScrollTowardTheEnd()
    {
        PagedList list;
        QVERIFY(list.shownAndLoaded());
        auto &[asked, failNext, loader, model, view] = list;
        QScrollBar *bar = view.verticalScrollBar();
        while (bar->maximum() <= 40) {   // a few more rows below the fold
            const int pages = int(asked.size());
            bar->setValue(bar->maximum());
            QTRY_COMPARE(int(asked.size()), pages + 1);
            QTRY_VERIFY(!loader.isLoading());
            QTRY_VERIFY(bar->value() < bar->maximum());   // the new rows laid out below
        }

        failNext = true;
        const int before = int(asked.size());
        bar->setValue(bar->maximum());
        QTRY_VERIFY(loader.error());
        QCOMPARE(int(asked.size()), before + 1);
        const int failedPage = asked.last();

        view.resize(240, 230);   // the bar's end moves up under it
        QTRY_VERIFY(bar->value() == bar->maximum());
        spinEventLoop(20);       // nothing is asked by itself
        QCOMPARE(int(asked.size()), before + 1);

        bar->setValue(bar->maximum() - 10);
        bar->setValue(bar->maximum());
        QTRY_COMPARE(int(asked.size()), before + 2);
        QCOMPARE(asked.last(), failedPage);
    }

    // A list whose first page landed while it was hidden (behind a loading page) asks for more once it
    // is shown, and again when its window grows taller than its rows.
    void hiddenOrShortListAsksWhenShownOrTaller()
    {
        QList<int> asked;
        PageLoader loader([&asked](int page) -> QCoro::Task<Page> {
            asked << page;
            co_return Page{numbered((page - 1) * 3, 3), page < 40};
        });
        NameModel model;
        model.follow(&loader);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *view = new QListView(&window);
        view->setUniformItemSizes(true);
        view->setModel(&model);
        layout->addWidget(view);
        view->hide();
        window.resize(240, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        followPages(view, PageFeed::of(&loader), {.views = {view}});

        QVERIFY(awaitTask(loader.reload()).ok());
        QCOMPARE(asked, QList<int>{1});   // hidden: nothing to fill yet

        view->show();
        QTRY_VERIFY(asked.size() > 1);
        const auto filled = [&] {
            return view->visualRect(model.index(model.rowCount() - 1, 0)).bottom() >= view->viewport()->height();
        };
        QTRY_VERIFY(filled() && !loader.isLoading());
        const qsizetype shown = asked.size();

        window.resize(240, 700);
        QTRY_VERIFY(asked.size() > shown);
        QTRY_VERIFY(filled() && !loader.isLoading());
        QCOMPARE(asked.last(), int(asked.size()));   // page after page, none skipped or asked twice
    }

    // A reload that lands while the list is scrolled to its end asks the next page without a scroll;
    // one that lands away from the end asks nothing.
    void aReloadLandingAtTheListsEndAsksTheNextPage()
    {
        QList<int> asked;
        int lastPage = 2;
        PageLoader loader([&asked, &lastPage](int page) -> QCoro::Task<Page> {
            asked << page;
            co_return Page{numbered((page - 1) * 30, 30), page < lastPage};
        });
        NameModel model;
        model.follow(&loader);
        QListView view;
        view.setUniformItemSizes(true);
        view.setModel(&model);
        view.resize(240, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        followPages(&view, PageFeed::of(&loader), {.views = {&view}});
        QVERIFY(awaitTask(loader.reload()).ok());
        QScrollBar *bar = view.verticalScrollBar();
        bar->setValue(bar->maximum());
        QTRY_COMPARE(asked, (QList<int>{1, 2}));
        QTRY_VERIFY(!loader.isLoading() && bar->value() < bar->maximum());
        bar->setValue(bar->maximum());   // the end of the whole list: nothing more to ask
        spinEventLoop(20);
        QCOMPARE(asked, (QList<int>{1, 2}));

        // The back-end grew; the reload's rows end where the list is scrolled to.
        lastPage = 40;
        QVERIFY(awaitTask(loader.reload()).ok());
        QTRY_COMPARE(asked, (QList<int>{1, 2, 1, 2}));
        QCOMPARE(model.rowCount(), 60);

        bar->setValue(0);
        QVERIFY(awaitTask(loader.reload()).ok());
        spinEventLoop(20);
        QCOMPARE(asked, (QList<int>{1, 2, 1, 2, 1}));
    }

    // A filter among the rows held that leaves the view short asks the next pages until it is full
    // again; a page that failed waits for the person's scroll, whatever the filter does.
    void aFilterThatLeavesTheViewShortAsksTheNextPage()
    {
        QList<int> asked;
        bool failNext = false;
        PageLoader loader([&asked, &failNext](int page) -> QCoro::Task<Page> {
            asked << page;
            if (std::exchange(failNext, false))
                throw std::runtime_error("down");
            co_return Page{numbered((page - 1) * 30, 30), page < 40};
        });
        NameModel model;
        model.follow(&loader);
        QSortFilterProxyModel filter;
        filter.setSourceModel(&model);
        QListView view;
        view.setUniformItemSizes(true);
        view.setModel(&filter);
        // A bar that stays: a filter alone, not a viewport that grows as the bar goes, leaves it short.
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view.resize(240, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        followPages(&view, &loader, {.views = {&view}});
        QVERIFY(awaitTask(loader.reload()).ok());
        spinEventLoop(20);
        QCOMPARE(asked, QList<int>{1});   // thirty rows fill the view

        // Two rows of the thirty held ("Row 2", "Row 20".."Row 29" but one page on): pages follow, each
        // once, until the matches fill the view.
        filter.setFilterRegularExpression(QStringLiteral("^Row (2|2\\d|2\\d\\d)$"));
        QTRY_VERIFY(asked.size() > 1);
        QTRY_VERIFY(!loader.isLoading() && !viewNeedsMoreRows(&view));
        for (int i = 0; i < asked.size(); ++i)
            QCOMPARE(asked[i], i + 1);

        failNext = true;
        filter.setFilterRegularExpression(QStringLiteral("^Row 7$"));   // one match held; the next page fails
        QTRY_VERIFY(loader.error() != nullptr);
        const QList<int> failed = asked;
        filter.setFilterRegularExpression(QStringLiteral("^Row 8$"));   // as short
        spinEventLoop(20);
        QCOMPARE(asked, failed);
    }

    // A filter among the rows held, matching one of them or none: the pages still follow until the
    // matches fill the list or the pages end, whether the screen only hides the empty view or shows its
    // empty panel in the list's place (the register's way, which once asked for one match but not for none).
    void aFilterMatchingNothingStillAsksTheNextPage_data()
    {
        QTest::addColumn<bool>("panel");
        QTest::addColumn<QString>("matches");
        QTest::addColumn<int>("held");
        // Rows 70 to 79 are on page 3; Row 1 on page 1.
        QTest::newRow("view hidden, none held") << false << "^Row 7\\d$" << 0;
        QTest::newRow("empty panel, none held") << true << "^Row 7\\d$" << 0;
        QTest::newRow("empty panel, one held") << true << "^Row (1|7\\d)$" << 1;
    }
    void aFilterMatchingNothingStillAsksTheNextPage()
    {
        QFETCH(bool, panel);
        QFETCH(QString, matches);
        QFETCH(int, held);
        FilteredList list;
        QVERIFY(list.shownAndLoaded(panel));
        auto &asked = list.asked;
        spinEventLoop(20);
        QCOMPARE(asked, QList<int>{1});

        list.filter.setFilterRegularExpression(matches);
        QCOMPARE(list.view->isVisible(), held > 0);
        QTRY_VERIFY(asked.size() >= 3);
        QTRY_VERIFY(!list.loader.isLoading());
        QCOMPARE(list.filter.rowCount(), held + 10);
        QVERIFY(list.view->isVisible());
        for (int i = 0; i < asked.size(); ++i)
            QCOMPARE(asked[i], i + 1);

        list.filter.setFilterRegularExpression(QStringLiteral("^Nobody$"));   // no match on any page
        QVERIFY(!list.view->isVisible());
        QTRY_COMPARE(asked.last(), 6);
        QTRY_VERIFY(!list.loader.isLoading() && !list.loader.hasNext());
        QCOMPARE(asked.size(), 6);
    }

    // A further page that fails while the filter shows none of the rows (nothing to scroll) is told with
    // Retry, whether the filter asked it or a reload filling the list did; Retry asks it again, and the
    // pages follow on from it.
    void aFurtherPageFailingUnderAnEmptyFilterIsToldWithRetry_data()
    {
        QTest::addColumn<bool>("reloading");
        QTest::newRow("asked for the filter") << false;
        QTest::newRow("asked by a reload") << true;
    }
    void aFurtherPageFailingUnderAnEmptyFilterIsToldWithRetry()
    {
        QFETCH(bool, reloading);
        FilteredList list;
        QVERIFY(list.shownAndLoaded(true));
        auto &asked = list.asked;
        OverlayHost *host = OverlayHost::of(&list.screen);
        if (reloading) {
            list.filter.setFilterRegularExpression(QStringLiteral("^Row 7\\d$"));
            QTRY_VERIFY(!list.loader.isLoading() && list.filter.rowCount() == 10);
            asked.clear();
            list.failAt = 2;
            list.filter.setFilterRegularExpression(QStringLiteral("^Nobody$"));
            spawn([](PageLoader *loader) -> QCoro::Task<> { co_await loader->reload(); }(&list.loader));
        } else {
            asked.clear();
            list.failAt = 2;
            list.filter.setFilterRegularExpression(QStringLiteral("^Nobody$"));
        }
        QTRY_VERIFY(list.loader.error());
        QCOMPARE(list.loader.failedPage(), 2);
        QCOMPARE(asked.last(), 2);
        QWidget *snack = nullptr;
        QTRY_VERIFY((snack = host->currentSnackBar()));
        const auto *text = snack->findChild<QLabel *>(QStringLiteral("snackBarText"));
        QVERIFY(text);
        QCOMPARE(text->text(), QStringLiteral("More rows could not be loaded: Page 2 is down"));
        auto *retry = snack->findChild<QPushButton *>(QStringLiteral("snackBarAction"));
        QVERIFY(retry);
        QCOMPARE(retry->text(), QStringLiteral("Retry"));

        const qsizetype failed = asked.size();
        spinEventLoop(20);   // nothing is asked by itself
        QCOMPARE(asked.size(), failed);
        retry->click();
        QTRY_COMPARE(asked.last(), 6);
        QTRY_VERIFY(!list.loader.isLoading() && !list.loader.error());
        QCOMPARE(asked.mid(failed), (QList<int>{2, 3, 4, 5, 6}));
    }

    // A back-end that keeps answering empty pages marked "more" (a list short of the view, a spinner under
    // it): three such pages in a row are asked and no more by itself; the next page is offered by a
    // button, the log says why, and a page with rows lets the list follow by itself again.
    void emptyPagesMarkedMoreStopAfterThree()
    {
        QList<int> asked;
        int rowsOnPage = 7;
        PageLoader loader([&asked, &rowsOnPage](int page) -> QCoro::Task<Page> {
            asked << page;
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));   // answered on a later turn, as a back-end is
            co_return Page{page == 1 || page == rowsOnPage ? numbered(page * 10, 2) : Json::array(), true};
        });
        NameModel model;
        model.follow(&loader);
        QWidget screen;
        auto *layout = new QVBoxLayout(&screen);
        auto *view = new QListView(&screen);
        view->setUniformItemSizes(true);
        view->setModel(&model);
        layout->addWidget(view);
        screen.resize(240, 300);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        followPages(&screen, &loader, {.views = {view}, .spinnerUnder = layout});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Paging stopped: 3 pages in a row came empty")));
        QVERIFY(awaitTask(loader.reload()).ok());
        QPushButton *more = nullptr;
        QTRY_VERIFY((more = screen.findChild<QPushButton *>(QStringLiteral("loadMorePages"))) && more->isVisible());
        spinEventLoop(50);
        QCOMPARE(asked, (QList<int>{1, 2, 3, 4}));
        QCOMPARE(more->text(), QStringLiteral("Load more"));

        // By hand, one page at a time while they come empty.
        more->click();
        QTRY_COMPARE(asked, (QList<int>{1, 2, 3, 4, 5}));
        QTRY_VERIFY(more->isVisible());
        spinEventLoop(50);
        QCOMPARE(asked.size(), 5);

        // Rows again: the button goes, and the list follows by itself up to three empty pages more.
        rowsOnPage = 6;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Paging stopped: 3 pages in a row came empty")));
        more->click();
        QTRY_COMPARE(asked, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        QTRY_VERIFY(more->isVisible());
        spinEventLoop(50);
        QCOMPARE(asked.size(), 9);
        QCOMPARE(model.rowCount(), 4);
    }

    void fiveThousandRecordsAreCheap()
    {
        NameModel model;
        QListView view;
        view.setUniformItemSizes(true);
        view.setModel(&model);
        view.resize(400, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        Json records = numbered(0, 5000);
        QElapsedTimer timer;
        timer.start();
        model.appendRecords(std::move(records));
        view.scrollTo(model.index(2500, 0));
        (void)view.grab();
        // A generous bound: a model that did per-row work up front would take far longer.
        QVERIFY2(timer.elapsed() < 500, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(model.rowCount(), 5000);
        QCOMPARE(model.index(4999, 0).data().toString(), QStringLiteral("Row 4999"));
    }
};

DORMEK_TEST_MAIN(TestRecordListModel)
} // namespace test_record_list_model

#include "test_record_list_model.moc"
