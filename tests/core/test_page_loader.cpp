#include "core/api_exception.h"
#include "core/page_loader.h"
#include "core/private/failure_text.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include <QSignalSpy>
#include <QtTest>
#include <qcoro/qcorosignal.h>

namespace test_page_loader {

namespace {
// Records "p<page>-<n>" so a test sees which page a record came from.
Json recordsOf(int page, int count)
{
    Json records = Json::array();
    for (int n = 0; n < count; ++n)
        records.push_back(Json{{"id", toStd(QStringLiteral("p%1-%2").arg(page).arg(n))}});
    return records;
}

QStringList idsOf(const Json &records)
{
    QStringList ids;
    for (const Json &record : records)
        ids << jsonString(record, "id");
    return ids;
}

// Opened by the test to let one held ask answer.
class Gate : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void opened();
};

// The pages a loader handed out, as record ids.
struct Seen
{
    QList<QStringList> first;
    QList<QStringList> further;
    int shown = 0;   // records a view would show now

    void watch(PageLoader &loader)
    {
        QObject::connect(&loader, &PageLoader::firstPageLoaded, &loader, [this](const Json &records) {
            first << idsOf(records);
            shown = int(records.size());
        });
        QObject::connect(&loader, &PageLoader::pageLoaded, &loader, [this](const Json &records) {
            further << idsOf(records);
            shown += int(records.size());
        });
    }
};

// One ask that waits for the test: its answer is set before its gate opens.
struct HeldAsk
{
    int page = 0;
    Gate *gate = nullptr;
    Page answer;
    QString failure;   // thrown instead of the answer when not empty
};
} // namespace

class TestPageLoader : public QObject
{
    Q_OBJECT
    QList<int> asked;
    QStringList searches;   // the "search" of each ask's query, in order
    QList<HeldAsk> held;

    // Answers at once: `count` records a page, more pages up to `lastPage`, and failures
    // for the pages listed (each listed failure happens once).
    PageLoader::Fetch immediate(int count, int lastPage, QList<int> failOnce = {})
    {
        auto failures = std::make_shared<QList<int>>(std::move(failOnce));
        return [this, count, lastPage, failures](int page, const Json &query) -> QCoro::Task<Page> {
            asked << page;
            searches << jsonString(query, "search");
            if (failures->removeOne(page))
                throw GeneralException(QStringLiteral("page %1 failed").arg(page));
            co_return Page{recordsOf(page, count), page < lastPage};
        };
    }

    // Holds every ask until the test opens its gate.
    PageLoader::Fetch holding()
    {
        return [this](int page, const Json &query) -> QCoro::Task<Page> {
            asked << page;
            searches << jsonString(query, "search");
            auto *gate = new Gate;
            const qsizetype number = held.size();
            held.append(HeldAsk{page, gate, {}, {}});
            co_await qCoro(gate, &Gate::opened);
            gate->deleteLater();
            const HeldAsk ask = held[number];
            if (!ask.failure.isEmpty())
                throw GeneralException(ask.failure);
            co_return ask.answer;
        };
    }

    void answer(int number, Page page)
    {
        held[number].answer = std::move(page);
        Q_EMIT held[number].gate->opened();
    }

    void fail(int number, const QString &text)
    {
        held[number].failure = text;
        Q_EMIT held[number].gate->opened();
    }

private Q_SLOTS:
    void init()
    {
        asked.clear();
        searches.clear();
        held.clear();
    }

    // The rows on show own their query: a search whose reload fails leaves the old rows, and scrolling
    // to their end asks their next page with their own search, never the failed one. Retry asks the new
    // search again; once it lands, its further pages carry it.
    void aSearchThatFailedNeverContinuesTheOldRows()
    {
        PageLoader loader(holding());
        Seen seen;
        seen.watch(loader);
        loader.setQuery(Json{{"search", "tea"}});
        spawn(loader.reload());
        answer(0, Page{recordsOf(1, 2), true});
        QTRY_COMPARE(seen.first.size(), 1);
        QCOMPARE(jsonString(loader.shownQuery(), "search"), QStringLiteral("tea"));

        loader.setQuery(Json{{"search", "coffee"}});
        // Whoever hears that the failed load ended finds the old rows' paging already back.
        QList<bool> nextWhenDone;
        QObject::connect(&loader, &PageLoader::loadingChanged, &loader, [&](bool loading) {
            if (!loading)
                nextWhenDone << loader.hasNext();
        });
        bool threw = false;
        auto search = [&]() -> QCoro::Task<> {
            try {
                co_await loader.reload();
            } catch (...) {
                threw = true;
            }
        };
        spawn(search());
        fail(1, QStringLiteral("down"));
        QTRY_VERIFY(threw);
        QCOMPARE(nextWhenDone, QList<bool>{true});
        QCOMPARE(jsonString(loader.shownQuery(), "search"), QStringLiteral("tea"));
        QCOMPARE(jsonString(loader.query(), "search"), QStringLiteral("coffee"));

        // Scrolled to the end: the old rows' next page, under their own search.
        spawn(loader.loadMore());
        answer(2, Page{recordsOf(2, 2), true});
        QTRY_COMPARE(seen.further.size(), 1);
        QCOMPARE(asked, (QList<int>{1, 1, 2}));
        QCOMPARE(searches, (QStringList{"tea", "coffee", "tea"}));

        // Retry asks the new search; its rows replace the old ones and their next page carries it.
        spawn(search());
        answer(3, Page{recordsOf(10, 2), true});
        QTRY_COMPARE(seen.first.size(), 2);
        QCOMPARE(seen.first[1], (QStringList{"p10-0", "p10-1"}));
        spawn(loader.loadMore());
        QCOMPARE(asked, (QList<int>{1, 1, 2, 1, 2}));
        QCOMPARE(searches, (QStringList{"tea", "coffee", "tea", "coffee", "coffee"}));
        QCOMPARE(jsonString(loader.shownQuery(), "search"), QStringLiteral("coffee"));
    }

    void pagesFollowOneAnotherUntilTheLast()
    {
        PageLoader loader(immediate(2, 3));
        Seen seen;
        seen.watch(loader);
        QVERIFY(awaitTask(loader.reload()).ok());
        QCOMPARE(seen.first.size(), 1);
        QCOMPARE(seen.first[0], (QStringList{"p1-0", "p1-1"}));
        QCOMPARE(loader.nextPage(), 2);
        QVERIFY(loader.hasNext());

        QVERIFY(awaitTask(loader.loadMore()).ok());
        QVERIFY(awaitTask(loader.loadMore()).ok());
        QCOMPARE(seen.further.size(), 2);
        QCOMPARE(seen.further[1], (QStringList{"p3-0", "p3-1"}));
        QVERIFY(!loader.hasNext());
        // No further page: nothing is asked.
        QVERIFY(awaitTask(loader.loadMore()).ok());
        QCOMPARE(asked, (QList<int>{1, 2, 3}));
        QVERIFY(!loader.isLoading());
        QVERIFY(!loader.error());

        // A reload starts again from the first page.
        QVERIFY(awaitTask(loader.reload()).ok());
        QCOMPARE(asked, (QList<int>{1, 2, 3, 1}));
        QCOMPARE(seen.first.size(), 2);
        QCOMPARE(loader.nextPage(), 2);
    }

    void failedFurtherPageIsAskedAgain()
    {
        PageLoader loader(immediate(2, 5, {2}));
        Seen seen;
        seen.watch(loader);
        QSignalSpy errors(&loader, &PageLoader::errorChanged);
        QVERIFY(awaitTask(loader.reload()).ok());

        // loadMore does not throw; the failure is kept and the page number stays.
        QVERIFY(awaitTask(loader.loadMore()).ok());
        QCOMPARE(seen.further.size(), 0);
        QCOMPARE(failureTextForm(loader.error()), QStringLiteral("Exception: page 2 failed"));
        QCOMPARE(loader.nextPage(), 2);
        QVERIFY(loader.hasNext());
        QVERIFY(!loader.isLoading());

        QVERIFY(awaitTask(loader.loadMore()).ok());
        QCOMPARE(asked, (QList<int>{1, 2, 2}));
        QCOMPARE(seen.further.size(), 1);
        QCOMPARE(seen.further[0], (QStringList{"p2-0", "p2-1"}));
        QCOMPARE(loader.nextPage(), 3);
        QVERIFY(!loader.error());
        QCOMPARE(errors.size(), 2);   // set, then cleared
    }

    void failedFirstPageIsThrownAndLeavesNoFurtherPage()
    {
        PageLoader loader(immediate(2, 5, {1}));
        Seen seen;
        seen.watch(loader);
        const auto failed = awaitTask(loader.reload());
        QVERIFY(failed.finished);
        QCOMPARE(failed.errorText(), QStringLiteral("Exception: page 1 failed"));
        QCOMPARE(failureTextForm(loader.error()), failed.errorText());
        QCOMPARE(seen.first.size(), 0);
        // Nothing was loaded, so there is no further page to ask.
        QVERIFY(!loader.hasNext());
        QVERIFY(awaitTask(loader.loadMore()).ok());
        QCOMPARE(asked, QList<int>{1});

        QVERIFY(awaitTask(loader.reload()).ok());
        QCOMPARE(seen.first.size(), 1);
        QVERIFY(!loader.error());
        QCOMPARE(loader.nextPage(), 2);
    }

    // A failed refresh leaves the shown list as it was, its paging included: the next page continues it.
    void failedRefreshKeepsTheShownListsPaging()
    {
        PageLoader loader(holding());
        Seen seen;
        seen.watch(loader);
        spawn(loader.reload());
        answer(0, Page{recordsOf(1, 2), true});
        QTRY_COMPARE(seen.first.size(), 1);
        spawn(loader.loadMore());
        answer(1, Page{recordsOf(2, 2), true});
        QTRY_COMPARE(seen.further.size(), 1);
        QCOMPARE(loader.nextPage(), 3);

        bool threw = false;
        auto refresh = [&]() -> QCoro::Task<> {
            try {
                co_await loader.reload();
            } catch (...) {
                threw = true;
            }
        };
        spawn(refresh());
        // While the first page is on its way, the old list asks nothing further.
        QVERIFY(!loader.hasNext());
        fail(2, QStringLiteral("down"));
        QTRY_VERIFY(threw);
        QVERIFY(loader.hasNext());
        QCOMPARE(loader.nextPage(), 3);
        spawn(loader.loadMore());
        QCOMPARE(asked, (QList<int>{1, 2, 1, 3}));
    }

    void answersOfAnOlderFirstPageAreDropped()
    {
        PageLoader loader(holding());
        Seen seen;
        seen.watch(loader);
        QSignalSpy errors(&loader, &PageLoader::errorChanged);

        // A first page, then a further page still on its way when a new first page is asked.
        spawn(loader.reload());
        answer(0, Page{recordsOf(1, 2), true});
        QTRY_COMPARE(seen.first.size(), 1);
        spawn(loader.loadMore());
        QCOMPARE(asked, (QList<int>{1, 2}));
        spawn(loader.reload());
        spawn(loader.reload());
        QCOMPARE(asked, (QList<int>{1, 2, 1, 1}));

        // The overtaken answers come last but change nothing, failures included.
        answer(3, Page{recordsOf(10, 1), false});
        QTRY_COMPARE(seen.first.size(), 2);
        QCOMPARE(seen.first[1], QStringList{"p10-0"});
        QVERIFY(!loader.isLoading());
        answer(1, Page{recordsOf(2, 2), true});
        fail(2, QStringLiteral("too late"));
        // Nothing follows them a moment later either.
        spinEventLoop(20);
        QCOMPARE(seen.first.size(), 2);
        QCOMPARE(seen.further.size(), 0);
        QCOMPARE(errors.size(), 0);
        QVERIFY(!loader.hasNext());
        QCOMPARE(loader.nextPage(), 2);
        QVERIFY(!loader.isLoading());
    }

    void onlyOnePageIsAskedAtATime()
    {
        PageLoader loader(holding());
        QSignalSpy loading(&loader, &PageLoader::loadingChanged);
        spawn(loader.reload());
        // No further page before the first one arrived.
        spawn(loader.loadMore());
        QCOMPARE(asked, QList<int>{1});
        answer(0, Page{recordsOf(1, 2), true});
        QTRY_VERIFY(!loader.isLoading());
        spawn(loader.loadMore());
        spawn(loader.loadMore());
        QCOMPARE(asked, (QList<int>{1, 2}));
        QVERIFY(loader.isLoading());
        answer(1, Page{recordsOf(2, 2), true});
        QTRY_VERIFY(!loader.isLoading());
        QCOMPARE(loading.size(), 4);
    }

    void shortPagesChainUntilTheViewIsFull_data()
    {
        QTest::addColumn<int>("perPage");
        QTest::addColumn<int>("lastPage");
        QTest::addColumn<int>("viewHolds");
        QTest::addColumn<bool>("askedWhetherFull");
        QTest::addColumn<QList<int>>("pages");
        QTest::newRow("three short pages fill it") << 2 << 10 << 6 << true << QList<int>{1, 2, 3};
        QTest::newRow("a full first page") << 8 << 10 << 6 << true << QList<int>{1};
        QTest::newRow("has_next false stops") << 2 << 2 << 6 << true << QList<int>{1, 2};
        QTest::newRow("an empty page stops") << 0 << 10 << 6 << true << QList<int>{1};
        QTest::newRow("no view to ask") << 2 << 10 << 6 << false << QList<int>{1};
    }

    void shortPagesChainUntilTheViewIsFull()
    {
        QFETCH(int, perPage);
        QFETCH(int, lastPage);
        QFETCH(int, viewHolds);
        QFETCH(bool, askedWhetherFull);
        QFETCH(QList<int>, pages);
        PageLoader loader(immediate(perPage, lastPage));
        Seen seen;
        seen.watch(loader);
        if (askedWhetherFull)
            loader.setNeedsMore([&seen, viewHolds]() { return seen.shown < viewHolds; });
        QVERIFY(awaitTask(loader.reload()).ok());
        QCOMPARE(asked, pages);
        QCOMPARE(loader.nextPage(), pages.size() + 1);
    }

    void chainStopsAtAFailureAndScrollingRetries()
    {
        PageLoader loader(immediate(2, 10, {3}));
        Seen seen;
        seen.watch(loader);
        loader.setNeedsMore([&seen]() { return seen.shown < 8; });
        QVERIFY(awaitTask(loader.reload()).ok());   // a further page's failure is not the first page's
        QCOMPARE(asked, (QList<int>{1, 2, 3}));
        QVERIFY(loader.error());
        QVERIFY(awaitTask(loader.loadMore()).ok());
        QCOMPARE(asked, (QList<int>{1, 2, 3, 3, 4}));
        QCOMPARE(seen.shown, 8);
    }

    // The total and the typed records travel with the page: a handler reads them from landed();
    // a failed refresh leaves the shown list's total.
    void totalAndTypedRecordsTravelWithThePage()
    {
        PageLoader loader(holding());
        QList<std::optional<qint64>> totals;
        QStringList typed;
        const auto take = [&](const Json &) {
            totals << loader.landed().total;
            for (const QString &name : loader.landed().typedRecords<QString>())
                typed << name;
        };
        QObject::connect(&loader, &PageLoader::firstPageLoaded, &loader, take);
        QObject::connect(&loader, &PageLoader::pageLoaded, &loader, take);
        const auto pageOf = [](int page, std::optional<qint64> total) {
            Page answer{recordsOf(page, 1), true};
            answer.total = total;
            answer.typed = std::vector<QString>{QStringLiteral("t%1").arg(page)};
            return answer;
        };

        spawn(loader.reload());
        answer(0, pageOf(1, 30));
        QTRY_COMPARE(totals.size(), 1);
        QVERIFY(loader.total() == std::optional<qint64>(30));
        spawn(loader.loadMore());
        answer(1, pageOf(2, std::nullopt));
        QTRY_COMPARE(totals.size(), 2);
        QVERIFY(totals == (QList<std::optional<qint64>>{30, std::nullopt}));
        QCOMPARE(typed, (QStringList{"t1", "t2"}));
        QVERIFY(!loader.total());

        bool threw = false;
        auto refresh = [&]() -> QCoro::Task<> {
            try {
                co_await loader.reload();
            } catch (...) {
                threw = true;
            }
        };
        spawn(refresh());
        fail(2, QStringLiteral("down"));
        QTRY_VERIFY(threw);
        QCOMPARE(totals.size(), 2);
        QVERIFY(loader.landed().typedRecords<QString>() == std::vector<QString>{QStringLiteral("t2")});
    }

    void anAskOutlivingTheLoaderEndsQuietly()
    {
        auto *loader = new PageLoader(holding());
        Outcome<void> outcome;
        spawn([](PageLoader *l, Outcome<void> *out) -> QCoro::Task<> {
            try {
                co_await l->reload();
            } catch (...) {
                out->error = std::current_exception();
            }
            out->finished = true;
        }(loader, &outcome));
        delete loader;
        answer(0, Page{recordsOf(1, 2), true});
        QTRY_VERIFY(outcome.finished);
        QVERIFY(!outcome.error);
    }
};

DORMEK_TEST_GUILESS_MAIN(TestPageLoader)
} // namespace test_page_loader

#include "test_page_loader.moc"
