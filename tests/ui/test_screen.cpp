/*
 * Checks how the Screen base class turns the outcome of a load into what is shown: a loading
 * panel, a full error panel, an error strip over kept content, an empty state or the content
 * itself. Small scripted screens supply the outcomes, and most of them hold a load at a TestGate
 * so that a test decides when it ends. The loads come from fetch(), from a Loadable the page
 * follows, or from a PageLoader, and the same visible states are expected of each. The last test
 * covers the registry that builds screens by name.
 */
#include "core/api_exception.h"
#include "core/page_loader.h"
#include "core/preferences.h"
#include "core/secure_storage.h"
#include "support/test_gate.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/navigation/screen.h"
#include "ui/navigation/screen_registry.h"
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <qcoro/qcorotimer.h>

namespace test_screen {

namespace {
// A screen whose load follows a script: each entry fails with its text, or succeeds when empty.
class ScriptedScreen : public Screen
{
public:
    // Indexed by load number. Loads past the end of the list succeed, so a script needs entries
    // only up to its last failure.
    QStringList failures;
    // Counts loads started, including those that fail.
    int loads = 0;
    QLabel *content;
    ScriptedScreen()
    {
        content = new QLabel(QStringLiteral("rows"));
        content->setObjectName(QStringLiteral("rows"));
        contentLayout()->addWidget(content);
    }

protected:
    // The entry is chosen before the first suspension, so each load keeps its own outcome even if
    // another starts meanwhile.
    QCoro::Task<Json> fetch() override
    {
        const QString failure = loads < failures.size() ? failures.at(loads) : QString();
        ++loads;
        // Keeps the load pending for a moment; without a suspension it would be over before a test
        // could see the loading panel.
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        if (!failure.isEmpty())
            throw ApiException(failure);
        co_return Json::array({1, 2});
    }
};

// A screen that checks nothing itself: each load waits for its gate, then answers or
// throws. Which outcome shows is the base's decision alone.
struct ScriptedLoad
{
    // Borrowed from the test, which must keep the gate alive until the load has passed it.
    TestGate *gate;
    // Called after the gate opens; it returns the data or throws the failure.
    std::function<Json()> outcome;
};

class UncheckedScreen : public Screen
{
public:
    // One entry is used up per load, in the order the loads start. There must be an entry for
    // each, as takeFirst() needs a non-empty list.
    QList<ScriptedLoad> script;
    // Belongs to the test, so it can still be read after the screen has been deleted.
    QStringList *applied;
    explicit UncheckedScreen(QStringList *appliedLog) : applied(appliedLog) {}

protected:
    QCoro::Task<Json> fetch() override
    {
        // Copied into the coroutine before it suspends. Nothing after the wait uses a member of
        // the screen, which matters in the test that deletes the screen while the load is held.
        const ScriptedLoad load = script.takeFirst();
        co_await load.gate->wait();
        co_return load.outcome();
    }
    // Records each answer the base lets through, as JSON text: Json(2) becomes "2". An outdated
    // load that was not dropped would therefore leave its entry in the log.
    void apply(Json data) override
    {
        *applied << QString::fromStdString(data.dump());
        setData(std::move(data));
    }
};

ScriptedLoad answers(TestGate &gate, Json value) { return {&gate, [value] { return value; }}; }
ScriptedLoad refuses(TestGate &gate, QString text)
{
    // The return type is spelled out because a lambda that only throws would be deduced as void,
    // which does not fit std::function<Json()>.
    return {&gate, [text]() -> Json { throw ApiException(text); }};
}

// A list screen with its own header and footer: each load answers the next rows of `answers`
// (a text fails the load with it) once its gate opens.
class ListScreen : public Screen
{
public:
    QList<Json> answers;
    // Null means that loads answer without waiting.
    TestGate *gate = nullptr;
    QWidget *header;
    QWidget *footer;
    QLabel *rows;
    int actions = 0;
    // Header and footer are given to the base separately from the content, which is what lets them
    // stay while the body changes. The empty state wraps only the rows and brings its own button.
    ListScreen()
    {
        header = new QLabel(QStringLiteral("header"));
        footer = new QLabel(QStringLiteral("footer"));
        rows = new QLabel(QStringLiteral("rows"));
        setHeader(header);
        setFooter(footer);
        setContent(withEmptyState(rows, {.title = QStringLiteral("Nothing here"),
                                         .text = QStringLiteral("Add the first one."),
                                         .actionLabel = QStringLiteral("Add"),
                                         .action = [this] { ++actions; }}));
    }

protected:
    QCoro::Task<Json> fetch() override
    {
        const Json answer = answers.takeFirst();
        if (gate)
            co_await gate->wait();
        // A JSON string marks a failure, so this screen cannot be scripted to succeed with a
        // string.
        if (answer.is_string())
            throw ApiException(QString::fromStdString(answer.get<std::string>()));
        co_return answer;
    }
    void apply(Json data) override
    {
        // Emptiness has to be read before the data is moved from on the next line.
        setEmpty(data.empty());
        setData(std::move(data));
    }
};

// A page built over a state object: the state's loads answer the next of `answers` (a text fails the
// load with it) once their gate opens. The page only follows the state.
class StatePage : public Screen
{
public:
    QList<Json> answers;
    // One gate serves all loads of the page. After release() it stays open, so later loads pass
    // straight through.
    TestGate gate;
    // Raised before the wait, so it counts loads started and not loads finished.
    int asked = 0;
    // Child of the page and deleted with it; tests also read it directly to compare the state with
    // what the page shows.
    Loadable<Json> *state;
    QLabel *rows;
    StatePage()
    {
        state = new Loadable<Json>(this);
        rows = new QLabel(QStringLiteral("rows"));
        setContent(rows);
        follow(state);
    }
    // Starts the state's load, not the page's own. The function runs again for Retry and
    // refresh(), so each run must take its answer from the list itself.
    void load()
    {
        state->start([this]() -> QCoro::Task<Json> {
            const Json answer = answers.takeFirst();
            ++asked;
            co_await gate.wait();
            if (answer.is_string())
                throw ApiException(QString::fromStdString(answer.get<std::string>()));
            co_return answer;
        });
    }
    using Screen::follow;
};

// A list page: its load is its loader's first page, asked with the query set last.
class ListPage : public Screen
{
public:
    QList<Json> answers;   // each page asked answers the next (a text fails it)
    Json queries = Json::array();   // what each page was asked with
    PageLoader *loader;
    QLabel *rows;
    ListPage()
    {
        // The callback stands in for the server. It ignores the page number and fills in only the
        // records.
        loader = new PageLoader(
            [this](int, const Json &query) -> QCoro::Task<Page> {
                // Noted before the answer is known, so a page that fails leaves its query in the
                // list too.
                queries.push_back(query);
                const Json answer = answers.takeFirst();
                co_await QCoro::sleepFor(std::chrono::milliseconds(5));
                if (answer.is_string())
                    throw ApiException(QString::fromStdString(answer.get<std::string>()));
                Page page;
                page.records = answer;
                co_return page;
            },
            this);
        rows = new QLabel(QStringLiteral("rows"));
        setContent(withEmptyState(rows, {.title = QStringLiteral("Nothing here")}));
        // This page has no apply() to judge emptiness, so it takes that from the loader's signal.
        // A failed page is not expected to change it.
        connect(loader, &PageLoader::firstPageLoaded, this, [this](const Json &records) { setEmpty(records.empty()); });
        // Makes reload() and Retry ask the loader for its first page.
        setPageLoader(loader);
    }
};

// Null when no retry button is visible, which tests also use to check that the failure has gone.
QPushButton *visibleRetry(QWidget *screen)
{
    return visibleChild<QPushButton>(screen, QStringLiteral("retryButton"));
}

// The name is searched across all labels because the first match may be a hidden one. Returns null
// when no error shows, so use the result directly only where a failure is expected.
QLabel *visibleError(QWidget *screen)
{
    for (auto *label : screen->findChildren<QLabel *>(QStringLiteral("errorText"))) {
        if (label->isVisible())
            return label;
    }
    return nullptr;
}
} // namespace

class TestScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        Preferences::useInMemoryStore();
        SecureStorage::useMemoryOnly();
    }

    void aFirstFailureFillsThePageAndRetryLoadsAgain()
    {
        ScriptedScreen screen;
        screen.failures = {QStringLiteral("Store not found")};
        screen.show();
        // The load starts inside reload() and suspends, so the loading state is visible before the
        // task is awaited.
        auto first = screen.reload();
        QVERIFY(screen.isLoading());
        QVERIFY(screen.findChild<QWidget *>(QStringLiteral("loadingPanel"))->isVisible());
        // The task itself ends well although the load failed: the failure is kept in errorText()
        // and does not escape to the caller.
        QVERIFY(awaitTask(std::move(first)).ok());
        QVERIFY(!screen.isLoading());
        QCOMPARE(screen.errorText(), QStringLiteral("Store not found"));
        QVERIFY(!screen.content->isVisible());
        QCOMPARE(visibleError(&screen)->text(), QStringLiteral("Store not found"));

        clickWhenPlaced(visibleRetry(&screen));
        // Retry hands the test no task to await, so the outcome is polled for.
        QTRY_VERIFY(screen.hasData());
        QTRY_VERIFY(!screen.isLoading());
        QCOMPARE(screen.loads, 2);
        QVERIFY(screen.errorText().isEmpty());
        QVERIFY(screen.content->isVisible());
        QVERIFY(!visibleRetry(&screen));
    }

    // The screen's own header and footer stay while the body loads or failed; the states take the body.
    void headerAndFooterStayInEveryState()
    {
        ListScreen screen;
        TestGate gate;
        screen.gate = &gate;
        // The first load fails and fills the body with the error panel; the second brings one row.
        screen.answers = {Json("Store not found"), Json::array({1})};
        screen.resize(400, 600);
        screen.show();
        auto first = screen.reload();
        QVERIFY(screen.findChild<QWidget *>(QStringLiteral("loadingPanel"))->isVisible());
        QVERIFY(screen.header->isVisible() && screen.footer->isVisible());
        // Visibility alone would not show that the two sit in their places, so the header must
        // also end above the footer.
        QVERIFY(screen.header->geometry().bottom() < screen.footer->geometry().top());
        gate.release();
        QVERIFY(awaitTask(std::move(first)).ok());
        QCOMPARE(visibleError(&screen)->text(), QStringLiteral("Store not found"));
        QVERIFY(screen.findChild<QWidget *>(QStringLiteral("errorPanel"))->isVisible());
        QVERIFY(screen.header->isVisible() && screen.footer->isVisible());
        // The gate is already open, so this load needs no second release.
        QVERIFY(awaitTask(screen.reload()).ok());
        QVERIFY(screen.rows->isVisible());
        QVERIFY(screen.header->isVisible() && screen.footer->isVisible());
    }

    // An empty list shows the empty state in its place, with its action; rows bring the list back,
    // and a failed reload keeps the empty state under the error strip.
    void anEmptyListShowsTheEmptyState()
    {
        ListScreen screen;
        // Four loads in turn: no rows, a failure, one row, no rows again. The list therefore
        // becomes empty once from the start and once after it had rows.
        screen.answers = {Json::array(), Json("Network error: timeout"), Json::array({1}), Json::array()};
        screen.show();
        QVERIFY(awaitTask(screen.reload()).ok());
        QVERIFY(screen.showsEmptyState());
        QVERIFY(!screen.rows->isVisible());
        // The same pointer is checked again after the failed reload, so the panel must survive
        // that and not merely be replaced by a like one.
        auto *panel = screen.findChild<QWidget *>(QStringLiteral("emptyState"));
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("emptyTitle"))->text(), QStringLiteral("Nothing here"));
        QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("emptyText"))->text(), QStringLiteral("Add the first one."));
        auto *action = panel->findChild<QPushButton *>(QStringLiteral("emptyStateAction"));
        QCOMPARE(action->text(), QStringLiteral("Add"));
        QTest::mouseClick(action, Qt::LeftButton);
        QCOMPARE(screen.actions, 1);

        // The failure never reaches apply(), so the emptiness set by the first load still holds.
        QVERIFY(awaitTask(screen.reload()).ok());
        QVERIFY(screen.findChild<QWidget *>(QStringLiteral("errorStrip"))->isVisible());
        QVERIFY(panel->isVisible());

        QVERIFY(awaitTask(screen.reload()).ok());
        QVERIFY(!screen.showsEmptyState());
        QVERIFY(screen.rows->isVisible());
        QVERIFY(awaitTask(screen.reload()).ok());
        QVERIFY(screen.showsEmptyState());
    }

    void aLaterFailureKeepsWhatWasShown()
    {
        ScriptedScreen screen;
        // The empty first entry lets the first load succeed, so the second one fails with rows
        // already on show.
        screen.failures = {QString(), QStringLiteral("Network error: timeout")};
        screen.show();
        QVERIFY(awaitTask(screen.reload()).ok());
        QVERIFY(screen.content->isVisible());
        QVERIFY(awaitTask(screen.reload()).ok());
        // The "Network error: " prefix of the thrown text is not shown.
        QCOMPARE(screen.errorText(), QStringLiteral("timeout"));
        // The rows stay, with the failure above them.
        QVERIFY(screen.content->isVisible());
        QVERIFY(screen.findChild<QWidget *>(QStringLiteral("errorStrip"))->isVisible());
        QCOMPARE(screen.data(), Json::array({1, 2}));
        QVERIFY(visibleRetry(&screen));
    }

    // Each row says which loads fail, what may reach apply() and which error must remain. In the
    // last row the newer load fails, so even a good older answer must not be applied: the log
    // stays empty and the newer error stands.
    void theLatestLoadWins_data()
    {
        QTest::addColumn<bool>("olderFails");
        QTest::addColumn<bool>("newerFails");
        QTest::addColumn<QStringList>("applied");
        QTest::addColumn<QString>("error");
        QTest::newRow("both answer") << false << false << QStringList{"2"} << "";
        QTest::newRow("older fails last") << true << false << QStringList{"2"} << "";
        QTest::newRow("newer fails, older answers last") << false << true << QStringList{} << "newer refused";
    }

    void theLatestLoadWins()
    {
        QFETCH(bool, olderFails);
        QFETCH(bool, newerFails);
        QFETCH(QStringList, applied);
        QFETCH(QString, error);
        QStringList log;
        UncheckedScreen screen(&log);
        TestGate olderGate;
        TestGate newerGate;
        // The older entry comes first because the first reload() takes the first entry.
        screen.script = {olderFails ? refuses(olderGate, "older refused") : answers(olderGate, Json(1)),
                         newerFails ? refuses(newerGate, "newer refused") : answers(newerGate, Json(2))};
        auto older = screen.reload();
        // Starting this load makes the earlier one outdated, although that one is still waiting at
        // its gate.
        auto newer = screen.reload();
        newerGate.release();
        QVERIFY(awaitTask(std::move(newer)).ok());
        QVERIFY(!screen.isLoading());
        // The older load ends last and changes nothing.
        olderGate.release();
        QVERIFY(awaitTask(std::move(older)).ok());
        QCOMPARE(log, applied);
        QCOMPARE(screen.errorText(), error);
        // Data and error exclude each other here, because the screen had no data before these two
        // loads.
        QCOMPARE(screen.hasData(), error.isEmpty());
        if (error.isEmpty())
            QCOMPARE(screen.data(), Json(2));
        QVERIFY(!screen.isLoading());
    }

    // The opposite order to the test above: the outdated load ends first. Dropping it must not end
    // the loading state, which now belongs to the newer load.
    void anOlderLoadEndingFirstIsDroppedWhileTheNewerRuns()
    {
        QStringList log;
        UncheckedScreen screen(&log);
        TestGate olderGate;
        TestGate newerGate;
        screen.script = {answers(olderGate, Json(1)), answers(newerGate, Json(2))};
        auto older = screen.reload();
        auto newer = screen.reload();
        olderGate.release();
        QVERIFY(awaitTask(std::move(older)).ok());
        QVERIFY(log.isEmpty());
        // Clearing this flag when just any load ends would break here, since the newer one is
        // still held at its gate.
        QVERIFY(screen.isLoading());
        newerGate.release();
        QVERIFY(awaitTask(std::move(newer)).ok());
        QCOMPARE(log, QStringList{"2"});
        QVERIFY(!screen.isLoading());
    }

    void aScreenDeletedMidLoadIsLeftAlone_data()
    {
        QTest::addColumn<bool>("failing");
        QTest::newRow("answer") << false;
        QTest::newRow("failure") << true;
    }

    void aScreenDeletedMidLoadIsLeftAlone()
    {
        QFETCH(bool, failing);
        QStringList log;
        TestGate gate;
        // On the heap, so that it can be destroyed while its load is suspended. The log and the
        // gate are locals and outlive it.
        auto *screen = new UncheckedScreen(&log);
        screen->script = {failing ? refuses(gate, "gone") : answers(gate, Json(1))};
        // The test holds the task, which keeps the load going after the screen is gone.
        auto load = screen->reload();
        delete screen;
        gate.release();
        // The load ends without touching the dead screen (the sanitizer run would see it).
        QVERIFY(awaitTask(std::move(load)).ok());
        // The answer must be dropped as well: an entry here would mean apply() had run for the
        // deleted screen.
        QVERIFY(log.isEmpty());
    }

    // The kind numbers pick a throw statement in the test below, so the two lists must be changed
    // together. They cover the known failure types, a plain std::exception and a value that is no
    // exception at all.
    void theErrorTextReadsEveryFailure_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        // Core's words by the failure's kind, with no class name.
        QTest::newRow("a refusal outside 2xx") << 0 << "The server refused (HTTP 404).";
        QTest::newRow("sign-in ended") << 1 << "Your sign-in has ended. Sign in again.";
        QTest::newRow("general failure: its message") << 2 << "Failed to fetch godowns: x";
        QTest::newRow("no connection") << 3 << "Could not reach the server. Check the connection and try again.";
        QTest::newRow("other std::exception: what()") << 4 << "bad thing";
        QTest::newRow("anything else") << 5 << "Something went wrong.";
    }

    void theErrorTextReadsEveryFailure()
    {
        QFETCH(int, kind);
        QFETCH(QString, expected);
        QStringList log;
        UncheckedScreen screen(&log);
        std::function<Json()> thrower;
        switch (kind) {
        case 0:
            thrower = []() -> Json {
                throw ApiException("Network error: ApiException: HTTP 404: Not Found", FailureKind::Refusal).withHttpStatus(404);
            };
            break;
        case 1: thrower = []() -> Json { throw ApiAuthException(); }; break;
        case 2: thrower = []() -> Json { throw GeneralException("Failed to fetch godowns: x"); }; break;
        case 3: thrower = []() -> Json { throw NetworkFailure("SocketException", "Connection refused"); }; break;
        case 4: thrower = []() -> Json { throw std::runtime_error("bad thing"); }; break;
        // An int has no what() to read, so only a catch-all handler can deal with it.
        default: thrower = []() -> Json { throw 42; }; break;
        }
        TestGate gate;
        // Opened beforehand, since only the outcome matters here and not the time at which it
        // arrives.
        gate.release();
        screen.script = {{&gate, thrower}};
        QVERIFY(awaitTask(screen.reload()).ok());
        QCOMPARE(screen.errorText(), expected);
        QVERIFY(log.isEmpty());
        QVERIFY(!screen.isLoading());
    }

    // A page built over a state shows that state's load: its loading, its failure with Retry (which runs the
    // state's load again, as refresh() does), a failed reload over what stays; the page's own load stands by.
    void aPageShowsTheLoadOfTheStateItFollows()
    {
        StatePage page;
        // The first load fails, Retry brings [1] and refresh() fails with that row on show. The
        // fourth answer is not used by the steps below.
        page.answers = {Json("Store not found"), Json::array({1}), Json("Network error: timeout"), Json::array({2})};
        page.show();
        QSignalSpy loading(&page, &Screen::loadingChanged);
        page.load();
        QVERIFY(page.isLoading());
        // A single change signal for the start, so listeners are not told twice of the same load.
        QCOMPARE(loading.count(), 1);
        QVERIFY(page.findChild<QWidget *>(QStringLiteral("loadingPanel"))->isVisible());
        page.gate.release();
        QTRY_VERIFY(!page.isLoading());
        QCOMPARE(page.errorText(), QStringLiteral("Store not found"));
        QCOMPARE(visibleError(&page)->text(), QStringLiteral("Store not found"));
        QVERIFY(!page.rows->isVisible() && !page.hasData());

        clickWhenPlaced(visibleRetry(&page));
        QTRY_VERIFY(page.hasData());
        // Two runs so far: the failed one and the one started by Retry.
        QCOMPARE(page.asked, 2);
        QVERIFY(page.rows->isVisible() && page.errorText().isEmpty());
        // REFRESH on the page: the state's load again; its failure keeps the rows under the strip.
        page.refresh();
        QTRY_COMPARE(page.errorText(), QStringLiteral("timeout"));
        QCOMPARE(page.asked, 3);
        QVERIFY(page.rows->isVisible());
        QVERIFY(page.findChild<QWidget *>(QStringLiteral("errorStrip"))->isVisible());
        QCOMPARE(*page.state->value(), Json::array({1}));
        // The page's own load is separate from the state's and stays untouched by the failure on
        // show.
        QVERIFY(!page.loadState()->isLoading() && !page.loadState()->hasFailed());

        // Following none, the page shows its own load again: nothing asked, its body.
        page.follow(nullptr);
        QVERIFY(page.errorText().isEmpty() && !page.isLoading());
        QVERIFY(page.rows->isVisible());
        QVERIFY(!page.findChild<QWidget *>(QStringLiteral("errorStrip"))->isVisible());
        // The state kept its failure while the page did not follow it, so following again shows
        // that at once without a new load.
        page.follow(page.state);
        QCOMPARE(page.errorText(), QStringLiteral("timeout"));
    }

    // A list page's load is its list's first page: reload() asks it with the query set last, a failed first
    // page is the page's failure with Retry, and a failed reload keeps the rows and the query they came with.
    void aListPageLoadsItsFirstPage()
    {
        ListPage page;
        // The answers pair with the queries in order: "a" fails, "a" again by Retry gives two
        // rows, "b" gives none and "c" fails.
        page.answers = {Json("Store not found"), Json::array({1, 2}), Json::array(), Json("Network error: timeout")};
        // Setting a query loads nothing by itself; it is only used by the next page asked for.
        page.loader->setQuery(Json{{"search", "a"}});
        page.show();
        QVERIFY(awaitTask(page.reload()).ok());
        QCOMPARE(page.errorText(), QStringLiteral("Store not found"));
        QVERIFY(visibleRetry(&page));

        clickWhenPlaced(visibleRetry(&page));
        QTRY_VERIFY(page.hasData() && !page.isLoading());
        QVERIFY(page.rows->isVisible() && !page.showsEmptyState());
        page.loader->setQuery(Json{{"search", "b"}});
        QVERIFY(awaitTask(page.reload()).ok());
        QVERIFY(page.showsEmptyState());
        page.loader->setQuery(Json{{"search", "c"}});
        QVERIFY(awaitTask(page.reload()).ok());
        // The load for "c" failed, so what is shown still comes from "b" and counts as stale.
        QVERIFY(page.loadState()->isStale());
        QCOMPARE(page.loader->shownQuery(), Json({{"search", "b"}}));
        // Exactly four requests. The repeated "a" shows that Retry asks with the same query again.
        QCOMPARE(page.queries, Json::array({Json{{"search", "a"}}, Json{{"search", "a"}}, Json{{"search", "b"}},
                                            Json{{"search", "c"}}}));
    }

    void theRegistryBuildsAPlaceholderWithItsValues()
    {
        ScreenRegistry &registry = ScreenRegistry::instance();
        // The registry is one shared instance, so it is emptied before and after the test to keep
        // entries from mixing with those of other tests.
        registry.clear();
        registry.registerPlaceholder(QStringLiteral("SalesScreen"), QStringLiteral("Sales"));
        ScreenArgs args;
        args.storeId = QStringLiteral("42");
        QWidget *built = registry.build(QStringLiteral("SalesScreen"), args);
        auto *placeholder = qobject_cast<PlaceholderScreen *>(built);
        QVERIFY(placeholder);
        QCOMPARE(placeholder->title(), QStringLiteral("Sales"));
        QCOMPARE(placeholder->findChild<QLabel *>(QStringLiteral("placeholderTitle"))->text(), QStringLiteral("Sales"));
        QCOMPARE(placeholder->args().storeId, std::optional<QString>(QStringLiteral("42")));
        QCOMPARE(placeholder->property("screenName").toString(), QStringLiteral("SalesScreen"));
        // The test owns what build() returned here, as no parent was given.
        delete built;

        // A registered factory replaces the placeholder and receives the values.
        QString received;
        // The factory holds a reference to the local above, so it must not be run after the test
        // ends; clearing the registry at the end removes it.
        registry.registerScreen(QStringLiteral("SalesScreen"), QStringLiteral("Sales"), [&received](const ScreenArgs &a) {
            received = a.storeId.value_or(QString());
            return new QLabel(QStringLiteral("real"));
        });
        QVERIFY(!registry.isPlaceholder(QStringLiteral("SalesScreen")));
        built = registry.build(QStringLiteral("SalesScreen"), args);
        QCOMPARE(received, QStringLiteral("42"));
        // The cast gives null for the plain label, which confirms that the factory's widget was
        // returned.
        QVERIFY(!qobject_cast<PlaceholderScreen *>(built));
        delete built;

        // An unknown name never crashes a menu.
        built = registry.build(QStringLiteral("NoSuchScreen"));
        // With no registered title to use, the placeholder shows the requested name itself.
        QCOMPARE(qobject_cast<PlaceholderScreen *>(built)->title(), QStringLiteral("NoSuchScreen"));
        delete built;
        registry.clear();
    }
};

DORMEK_TEST_MAIN(TestScreen)
} // namespace test_screen

#include "test_screen.moc"
