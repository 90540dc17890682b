#include "core/api_service.h"
#include "core/write_once.h"
#include "stock/stock_batch_cards.h"
#include "stock/batch_detail_sheet.h"
#include "stock/rack_batches_state.h"
#include "stock/rack_details_screen.h"
#include "stock/stock_api.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/kit/toggle_switch.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

namespace test_rack_batches {

namespace {
const QString kList = QStringLiteral("/product-inventory/");
const QString kSearch = QStringLiteral("/product-inventory-search/");
constexpr qint64 kNow = 2'000'000'000;

// Batch n of a rack: prices fall and stock cycles so that every page holds a mix.
Json batch(int n)
{
    return Json{{"id", n},
                {"product_combination_data", Json{{"product_name", toStd(QStringLiteral("Item %1").arg(n))}}},
                {"selling_amount_excluding_tax", (n * 37) % 100},
                {"total_stocks_left", n % 4 == 0 ? 0 : n % 15},
                {"purchase_timestamp", kNow - n * 1000},
                {"is_accessible_online", "true"},
                {"is_accessible_pos", 0}};
}

FakeResponse page(int page, int total, int perPage = 25, bool withPagination = true)
{
    Json records = Json::array();
    for (int n = (page - 1) * perPage + 1; n <= std::min(total, page * perPage); ++n)
        records.push_back(batch(n));
    Json body{{"status", 200}, {"message", "ok"}, {"response", records}};
    if (withPagination)
        body["pagination"] = Json{{"total_count", total}};
    return FakeResponse::json(200, body);
}

int pageOf(const RecordedRequest &request) { return request.json().value("page", 0); }

QStringList idsOf(const Json &records)
{
    QStringList ids;
    for (const Json &record : records)
        ids << jsonText(record["id"]);
    return ids;
}
} // namespace

// A rack's stock batches: paging, quick filters, sort, the search and the sale-channel switches.
class TestRackBatches : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;
    std::unique_ptr<RackBatchesState> state;
    ScreenFixture f;

    // The rack holds `total` batches, 25 a page.
    void serveRack(int total)
    {
        backend->onHandler("POST", kList, [total](const RecordedRequest &r) { return page(pageOf(r), total); });
    }

    // The rack A1's screen in a 1280x800 window, above a screen to go back to.
    RackDetailsScreen *openRackScreen()
    {
        f.openWindow(QSize(1280, 800));
        // As the application has it: the pages know the sheets over them.
        f.host->setNavigator(f.navigator);
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Menu"), QStringLiteral("Menu"), {}));
        auto *screen = new RackDetailsScreen(QStringLiteral("store-1"), QStringLiteral("11"), QStringLiteral("1"),
                                             QStringLiteral("A1"));
        (void)f.navigator->push(screen);
        return screen;
    }

    // The pages after the first, as scrolling to the end asks them.
    void loadRest()
    {
        while (state->hasMore())
            QVERIFY(awaitTask(state->loadMore()).ok());
    }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    void init()
    {
        resetForNextTest(*backend);
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
        state = std::make_unique<RackBatchesState>(QStringLiteral("store-1"), QStringLiteral("11"), QStringLiteral("1"));
        state->setClock([] { return kNow; });
        state->setSearchDebounce(std::chrono::milliseconds(20));
    }
    void cleanup()
    {
        state.reset();
        if (f.host)
            f.host->clearSnackBars();
        f.closeWindow();
    }

    void firstPageBodyAndTotal()
    {
        serveRack(60);
        QVERIFY(awaitTask(state->reload()).ok());
        QCOMPARE(backend->requestsTo("POST", kList).first().body,
                 jsonBytes(StockApi::batchesBody(QStringLiteral("store-1"), QStringLiteral("11"), QStringLiteral("1"), 1)));
        QCOMPARE(state->products().size(), size_t(25));
        QCOMPARE(state->totalCount(), 60);
        QVERIFY(state->hasMore());
    }

    // The chosen sort orders the whole loaded list; the body keeps the back-end's order_by.
    void sortOrdersAllPages()
    {
        serveRack(60);
        QVERIFY(awaitTask(state->reload()).ok());
        state->setSort(QStringLiteral("selling_amount_excluding_tax"));
        QTRY_VERIFY(!state->isLoading());
        loadRest();
        QCOMPARE(backend->countOf("POST", kList), 4);
        for (const RecordedRequest &r : backend->requestsTo("POST", kList))
            QCOMPARE(r.json().value("order_by", ""), "-purchase_timestamp");
        const Json &shown = state->products();
        QCOMPARE(shown.size(), size_t(60));
        for (size_t i = 1; i < shown.size(); ++i) {
            const int before = shown[i - 1]["selling_amount_excluding_tax"];
            const int after = shown[i]["selling_amount_excluding_tax"];
            QVERIFY(before <= after);
            // Equal prices keep the order the batches arrived in.
            if (before == after)
                QVERIFY(shown[i - 1]["id"].get<int>() < shown[i]["id"].get<int>());
        }
    }

    // With a filter on, the raw records loaded are counted against total_count: no page past the last.
    void filterNeverAsksPastTheLastPage()
    {
        serveRack(60);
        state->toggleFilter(RackBatchesState::Filter::LowStock);
        QTRY_VERIFY(!state->isLoading());
        loadRest();
        QCOMPARE(backend->countOf("POST", kList), 3);
        QVERIFY(!state->hasMore());
        for (const Json &record : state->products()) {
            const int left = record["total_stocks_left"];
            QVERIFY(left > 0 && left <= 10);
        }
        state->approachEnd();
        QTest::qWait(50);
        QCOMPARE(backend->countOf("POST", kList), 3);
    }

    // A filter that drops the whole first page of a rack of 60: the screen asks on while it shows no
    // batch and pages remain, and says "Rack is Empty" once none is left.
    void aFilterDroppingWholePagesAsksOn_data()
    {
        QTest::addColumn<int>("stockedBatch");   // the one batch with stock left; 0: none
        QTest::addColumn<QList<int>>("asked");
        QTest::newRow("a batch on page 2") << 30 << QList<int>{1, 1, 2};
        QTest::newRow("none on any page") << 0 << QList<int>{1, 1, 2, 3};
    }
    void aFilterDroppingWholePagesAsksOn()
    {
        QFETCH(int, stockedBatch);
        QFETCH(QList<int>, asked);
        backend->onHandler("POST", kList, [stockedBatch](const RecordedRequest &r) {
            Json answer = parseJson(page(pageOf(r), 60).body).value();
            for (Json &record : answer["response"])
                record["total_stocks_left"] = record["id"].get<int>() == stockedBatch ? 5 : 0;
            return FakeResponse::json(200, answer);
        });
        RackDetailsScreen *screen = openRackScreen();
        QTRY_COMPARE(screen->listingGrid()->model()->rowCount(), 25);
        screen->findChild<QPushButton *>(QStringLiteral("filterAvailable"))->click();
        QTRY_VERIFY(!screen->state()->isLoading() && !screen->state()->isLoadingMore());
        QTRY_COMPARE(backend->countOf("POST", kList), int(asked.size()));
        spinEventLoop(20);
        QList<int> pages;
        for (const RecordedRequest &r : backend->requestsTo("POST", kList))
            pages << pageOf(r);
        QCOMPARE(pages, asked);
        QCOMPARE(screen->listingGrid()->model()->rowCount(), stockedBatch ? 1 : 0);
        auto *empty = screen->findChild<QWidget *>(QStringLiteral("batchesEmptyState"));
        QCOMPARE(empty->isVisible(), !stockedBatch);
        if (!stockedBatch)
            QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("emptyTitle"))->text(), QStringLiteral("Rack is Empty"));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("itemCount"))->text(), QStringLiteral("60 ITEMS"));
    }

    void withoutPaginationTheLoadedCountIsTheTotal()
    {
        backend->on("POST", kList, page(1, 7, 25, false));
        QVERIFY(awaitTask(state->reload()).ok());
        QCOMPARE(state->totalCount(), 7);
        QVERIFY(!state->hasMore());
    }

    void answersWithoutAListFail()
    {
        backend->on("POST", kList, FakeResponse::json(200, Json{{"status", 200}, {"response", "nothing"}}));
        QVERIFY(awaitTask(state->reload()).ok());
        QCOMPARE(state->error(), QStringLiteral("Failed to load products"));
        backend->on("POST", kList, FakeResponse::json(503, Json::object()));
        QVERIFY(awaitTask(state->reload()).ok());
        QCOMPARE(state->error(), QStringLiteral("Failed to fetch product inventory: The server refused (HTTP 503)."));
    }

    // A map without a numeric status is a refusal, whether or not it holds a list: no batch is shown.
    void answersWithoutAStatusAreRefused_data()
    {
        QTest::addColumn<Json>("answer");
        QTest::newRow("empty map") << Json::object();
        QTest::newRow("a list without a status")
            << Json{{"response", Json::array({batch(1)})}, {"pagination", Json{{"total_count", 1}}}};
    }
    void answersWithoutAStatusAreRefused()
    {
        QFETCH(Json, answer);
        backend->on("POST", kList, FakeResponse::json(200, answer));
        QVERIFY(awaitTask(state->reload()).ok());
        QCOMPARE(state->error(), QStringLiteral("Failed to fetch product inventory: The server refused the request."));
        QVERIFY(state->products().empty());
        QVERIFY(!state->listingState()->hasContent());
    }

    // A failed further page is told and asked again; a reload drops a further page still on its way.
    void failedAndStalePages()
    {
        serveRack(60);
        QSignalSpy told(state.get(), &RackBatchesState::furtherPageFailed);
        QVERIFY(awaitTask(state->reload()).ok());
        backend->on("POST", kList, FakeResponse::json(500, Json::object()));
        QVERIFY(awaitTask(state->loadMore()).ok());
        QCOMPARE(state->products().size(), size_t(25));
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().first().toString().startsWith(QStringLiteral("More products could not be loaded: ")),
                 qPrintable(told.first().first().toString()));
        QVERIFY(state->hasMore());
        serveRack(60);
        backend->hold("POST", kList);
        spawn(state->loadMore());
        QTRY_COMPARE(backend->heldCount("POST", kList), 1);
        QCOMPARE(pageOf(backend->requestsTo("POST", kList).last()), 2);
        spawn(state->reload());
        QTRY_COMPARE(backend->heldCount("POST", kList), 2);
        backend->release("POST", kList, FakeBackend::Which::Newest);
        QTRY_VERIFY(!state->isLoading());
        backend->release("POST", kList);
        QTest::qWait(50);
        QCOMPARE(state->products().size(), size_t(25));
        QCOMPARE(idsOf(state->products()).first(), QStringLiteral("1"));
        QCOMPARE(told.size(), 1);   // a dropped page is no failure
    }

    // The rack page closed while a page (or a search) loads: the late answer touches nothing of it
    // (the sanitizer build would stop on a write into the freed state).
    void closedWhileLoading_data()
    {
        QTest::addColumn<bool>("searching");
        QTest::newRow("listing") << false;
        QTest::newRow("search") << true;
    }
    void closedWhileLoading()
    {
        QFETCH(bool, searching);
        const QString path = searching ? kSearch : kList;
        serveRack(60);
        backend->on("POST", kSearch, page(1, 3));
        backend->hold("POST", path);
        if (searching) {
            state->setSearchVisible(true);
            state->onSearchChanged(QStringLiteral("rice"));
        } else {
            spawn(state->reload());
        }
        QTRY_COMPARE(backend->heldCount("POST", path), 1);
        state.reset();
        backend->releaseAll("POST", path);
        QTest::qWait(100);
    }

    // One search after the pause; a failed search is a failure, not "no matches".
    void searchAfterThePause()
    {
        backend->on("POST", kSearch, FakeResponse::json(500, Json::object()));
        state->setSearchVisible(true);
        state->onSearchChanged(QStringLiteral("t"));
        state->onSearchChanged(QStringLiteral(" tea "));
        QVERIFY(state->isInSearchMode());
        QTRY_VERIFY(!state->searchError().isEmpty());
        QCOMPARE(backend->countOf("POST", kSearch), 1);
        QCOMPARE(backend->requestsTo("POST", kSearch).first().json().value("query", ""), "tea");
        QVERIFY(state->searchResults().empty());

        backend->on("POST", kSearch, page(1, 3));
        state->onSearchChanged(QStringLiteral("item"));
        QTRY_COMPARE(state->searchResults().size(), size_t(3));
        QVERIFY(state->searchError().isEmpty());
        // Hiding the field ends the search and shows the rack's list again.
        state->setSearchVisible(false);
        QVERIFY(!state->isInSearchMode());
        QVERIFY(state->searchResults().empty());
    }

    // A refusal puts the flags back as booleans; 201 is a success; one update per batch at a time.
    void channelUpdates_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("snack");
        QTest::newRow("200") << FakeResponse::envelope(200, Json(), "ok") << true << QString();
        QTest::newRow("201") << FakeResponse::envelope(201, Json(), "ok") << true << QString();
        QTest::newRow("refused") << FakeResponse::json(200, Json{{"status", 400}}) << false
                                 << "Error updating access: Backend returned error or failed";
        QTest::newRow("refused with words") << FakeResponse::envelope(400, Json(), "Batch locked") << false
                                            << "Error updating access: Batch locked";
    }
    void channelUpdates()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(bool, kept);
        QFETCH(QString, snack);
        serveRack(3);
        QVERIFY(awaitTask(state->reload()).ok());
        QString failed;
        connect(state.get(), &RackBatchesState::accessFailed, this, [&failed](const QString &text) { failed = text; });
        backend->on("PUT", kList, answer);
        backend->hold("PUT", kList);
        spawn(state->updateAccess(QStringLiteral("1"), true, true));
        QTRY_COMPARE(backend->heldCount("PUT", kList), 1);
        QVERIFY(state->isUpdating(QStringLiteral("1")));
        QCOMPARE(state->products()[0]["is_accessible_pos"], Json(true));
        spawn(state->updateAccess(QStringLiteral("1"), false, false));
        QTest::qWait(30);
        QCOMPARE(backend->heldCount("PUT", kList), 1);
        QCOMPARE(backend->requestsTo("PUT", kList).first().body,
                 jsonBytes(StockApi::accessBody(QStringLiteral("1"), QStringLiteral("store-1"), true, true)));
        backend->release("PUT", kList);
        QTRY_VERIFY(!state->isUpdating(QStringLiteral("1")));
        const Json &record = state->products()[0];
        QCOMPARE(record["is_accessible_online"], Json(true));
        QCOMPARE(record["is_accessible_pos"], Json(kept));
        QCOMPARE(failed, snack);
    }

    // A REFRESH under way when a switch is flipped answers the batch as it stood before the flip: that
    // answer is not drawn over the flip, the list is read again after the write, and the next flip
    // sends the flag as it now stands, never the stale one back.
    void aReloadUnderwayDoesNotUndoAFlip()
    {
        serveRack(3);
        QVERIFY(awaitTask(state->reload()).ok());
        QCOMPARE(state->products()[0]["is_accessible_pos"], Json(0));
        backend->on("PUT", kList, FakeResponse::envelope(200, Json(), "ok"));
        backend->hold("POST", kList);
        spawn(state->reload());
        QTRY_COMPARE(backend->heldCount("POST", kList), 1);
        QVERIFY(awaitTask(state->updateAccess(QStringLiteral("1"), true, true)).ok());
        QTRY_COMPARE(backend->heldCount("POST", kList), 2);   // read again once the write ended
        QVERIFY(backend->release("POST", kList));           // the answer from before the flip
        QTest::qWait(50);
        QCOMPARE(state->products()[0]["is_accessible_pos"], Json(true));
        QVERIFY(awaitTask(state->updateAccess(QStringLiteral("1"), false, true)).ok());
        QCOMPARE(backend->requestsTo("PUT", kList).last().body,
                 jsonBytes(StockApi::accessBody(QStringLiteral("1"), QStringLiteral("store-1"), false, true)));
        backend->releaseAll("POST", kList);
    }

    // No answer in time, or one without a status to read (none, an empty body, a gateway's 502): the
    // flags may have been kept, so they are not put back; the rack's list reloads to show them, and
    // the batch takes changes again once it did. A change meanwhile sends nothing.
    void channelUpdateWithoutAnswerReloads_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("text");
        const QString thing = QStringLiteral("access setting");
        const QString unreadable = maybeSavedText(thing, FailureKind::Malformed);
        QTest::newRow("time-out") << FakeResponse::hang() << maybeSavedText(thing, FailureKind::Timeout);
        QTest::newRow("2xx without status") << FakeResponse::json(200, Json{{"message", "ok"}}) << unreadable;
        QTest::newRow("empty answer") << FakeResponse::text(200, QByteArray()) << unreadable;
        QTest::newRow("502 after it left") << FakeResponse::json(502, Json::object())
                                           << maybeSavedText(thing, FailureKind::Gateway);
    }
    void channelUpdateWithoutAnswerReloads()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, text);
        serveRack(3);
        QVERIFY(awaitTask(state->reload()).ok());
        QString maybeSaved, failed;
        connect(state.get(), &RackBatchesState::accessMaybeSaved, this,
                [&maybeSaved](const QString &text) { maybeSaved = text; });
        connect(state.get(), &RackBatchesState::accessFailed, this, [&failed](const QString &text) { failed = text; });
        backend->on("PUT", kList, answer);
        ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
        const int listed = backend->countOf("POST", kList);
        auto first = startTask(state->updateAccess(QStringLiteral("1"), true, true));
        QVERIFY(awaitTask(state->updateAccess(QStringLiteral("1"), false, false)).ok());
        QTRY_VERIFY(first->finished);
        QCOMPARE(maybeSaved, text);
        QVERIFY(failed.isEmpty());
        QCOMPARE(backend->countOf("PUT", kList), 1);
        QTRY_COMPARE(backend->countOf("POST", kList), listed + 1);
        QTRY_VERIFY(state->accessWrite(QStringLiteral("1"))->isOpen());
        // The record as the back-end holds it.
        QCOMPARE(state->products()[0]["is_accessible_pos"], Json(0));
    }

    // The batch sheet cannot be left while its flags are written: Escape and a tap beside it wait for
    // the answer, Cancel and the close icon take no press; one request. Saved, it closes; refused, it
    // stays as chosen and says why, the card's flags back; an answer that cannot be read says the flags
    // may have been kept, the sheet closes and the rack's list reloads, the batch's switches waiting
    // until it did.
    void batchSheetWaitsForItsSave_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("end");   // "saved", "refused", "maybe"
        const FakeResponse saved = FakeResponse::envelope(200, Json(), "ok");
        QTest::newRow("Escape, saved") << "escape" << saved << "saved";
        QTest::newRow("a tap beside, saved") << "beside" << saved << "saved";
        QTest::newRow("Cancel, saved") << "cancel" << saved << "saved";
        QTest::newRow("close icon, refused") << "close" << FakeResponse::envelope(400, Json(), "Batch locked") << "refused";
        QTest::newRow("Escape, no status to read") << "escape" << FakeResponse::json(200, Json::object()) << "maybe";
    }
    void batchSheetWaitsForItsSave()
    {
        QFETCH(QString, leave);
        QFETCH(FakeResponse, answer);
        QFETCH(QString, end);
        serveRack(3);
        backend->on("PUT", kList, answer);
        RackDetailsScreen *screen = openRackScreen();
        QTRY_COMPARE(screen->listingGrid()->model()->rowCount(), 3);
        screen->listingGrid()->activateCard(screen->listingGrid()->model()->index(0, 0));
        QTRY_VERIFY(qobject_cast<BatchDetailSheet *>(f.host->topModalContent()));
        QPointer<BatchDetailSheet> sheet = qobject_cast<BatchDetailSheet *>(f.host->topModalContent());
        const auto closed = std::make_shared<bool>(false);
        connect(sheet, &QObject::destroyed, this, [closed] { *closed = true; });
        const int listed = backend->countOf("POST", kList);
        backend->hold("PUT", kList);
        sheet->findChild<ToggleSwitch *>(QStringLiteral("storePosSwitch"))->click();
        auto *save = sheet->findChild<QPushButton *>(QStringLiteral("saveChangesButton"));
        save->click();
        QTRY_COMPARE(backend->heldCount("PUT", kList), 1);
        QVERIFY(!save->isEnabled());
        save->click();
        // The card shows the flags chosen at once, and waits.
        QCOMPARE(screen->state()->products()[0]["is_accessible_pos"], Json(true));
        QVERIFY(screen->state()->isUpdating(QStringLiteral("1")));
        if (leave == QStringLiteral("escape") || leave == QStringLiteral("beside")) {
            if (leave == QStringLiteral("escape"))
                QTest::keyClick(sheet, Qt::Key_Escape);
            else
                QTest::mouseClick(f.window->findChild<QWidget *>(QStringLiteral("sheetBarrier")), Qt::LeftButton, {},
                                  QPoint(3, 3));
            QTRY_COMPARE(snackText(f.host), waitForWriteText());
            f.host->clearSnackBars();
        } else {
            auto *button = leave == QStringLiteral("cancel")
                               ? static_cast<QAbstractButton *>(sheet->findChild<QPushButton *>(QStringLiteral("cancelButton")))
                               : sheet->findChild<QToolButton *>(QStringLiteral("closeSheetButton"));
            QVERIFY(!button->isEnabled());
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QVERIFY(sheet);
        QCOMPARE(f.host->modalCount(), 1);
        // Nor does the page go back meanwhile.
        QVERIFY(!f.navigator->pop());
        QCOMPARE(f.navigator->currentPage(), screen);
        backend->releaseAll("PUT", kList);
        QCOMPARE(backend->countOf("PUT", kList), 1);
        QCOMPARE(backend->requestsTo("PUT", kList).first().json()["data"],
                 (Json{{"is_accessible_online", true}, {"is_accessible_pos", true}}));
        if (end == QStringLiteral("saved")) {
            QTRY_VERIFY(*closed);
            QVERIFY(!screen->state()->isUpdating(QStringLiteral("1")));
            QCOMPARE(screen->state()->products()[0]["is_accessible_pos"], Json(true));
            QCOMPARE(backend->countOf("POST", kList), listed);
            return;
        }
        if (end == QStringLiteral("refused")) {
            QTRY_COMPARE(snackText(f.host), QStringLiteral("Error updating access: Batch locked"));
            QVERIFY(sheet);
            QTRY_VERIFY(save->isEnabled());
            QVERIFY(sheet->posOn());
            QCOMPARE(screen->state()->products()[0]["is_accessible_pos"], Json(false));
            QVERIFY(!screen->state()->isUpdating(QStringLiteral("1")));
            QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("cancelButton")), Qt::LeftButton);
            QTRY_VERIFY(*closed);
            QCOMPARE(backend->countOf("PUT", kList), 1);
            QCOMPARE(backend->countOf("POST", kList), listed);
            return;
        }
        QTRY_VERIFY(*closed);
        QTRY_COMPARE(snackText(f.host), maybeSavedText(QStringLiteral("access setting"), FailureKind::Malformed));
        QTRY_COMPARE(backend->countOf("POST", kList), listed + 1);
        // The record as the back-end holds it, and the batch's switches take changes again.
        QTRY_VERIFY(!screen->state()->isUpdating(QStringLiteral("1")));
        QCOMPARE(screen->state()->products()[0]["is_accessible_pos"], Json(0));
    }

    void columnsFollowTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("700") << 700 << 1;
        QTest::newRow("701") << 701 << 2;
        QTest::newRow("1200") << 1200 << 2;
        QTest::newRow("1201") << 1201 << 3;
    }
    void columnsFollowTheWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(StockBatchGrid::columnsFor(width), columns);
    }

    // The banner's count names nothing while the rack's first page loads or after it failed.
    void countWaitsForTheFirstPage()
    {
        backend->on("POST", kList, FakeResponse::envelope(403, Json(), "Not allowed"));
        backend->hold("POST", kList);
        RackDetailsScreen *screen = openRackScreen();
        auto *count = screen->findChild<QLabel *>(QStringLiteral("itemCount"));
        QTRY_COMPARE(backend->heldCount("POST", kList), 1);
        QTRY_VERIFY(screen->isVisible());
        QVERIFY(!count->isVisible());
        backend->releaseAll("POST", kList);
        QTRY_VERIFY(screen->findChild<QPushButton *>(QStringLiteral("batchesRetry"))->isVisible());
        QVERIFY(!count->isVisible());
        backend->clearScript();   // ends the hold
        serveRack(3);
        screen->findChild<QPushButton *>(QStringLiteral("batchesRetry"))->click();
        QTRY_VERIFY(count->isVisible());
        QCOMPARE(count->text(), QStringLiteral("3 ITEMS"));
    }

    // REFRESH reloads the rack's list in search mode too, and the search body shows that load: the spinner
    // before the rack had content, its progress over the hits after; then the hits as they were.
    void refreshInSearchModeShowsLoading_data()
    {
        QTest::addColumn<bool>("rackShownBefore");
        QTest::newRow("rack shown before") << true;
        QTest::newRow("rack never loaded") << false;
    }
    void refreshInSearchModeShowsLoading()
    {
        QFETCH(bool, rackShownBefore);
        if (rackShownBefore)
            serveRack(3);
        else
            backend->on("POST", kList, FakeResponse::envelope(403, Json(), "Not allowed"));
        backend->on("POST", kSearch, page(1, 2));
        f.openWindow(QSize(1280, 800));
        // As the application has it: the pages know the sheets over them.
        f.host->setNavigator(f.navigator);
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Menu"), QStringLiteral("Menu"), {}));
        auto *screen = new RackDetailsScreen(QStringLiteral("store-1"), QStringLiteral("11"), QStringLiteral("1"),
                                             QStringLiteral("A1"));
        screen->state()->setSearchDebounce(std::chrono::milliseconds(20));
        (void)f.navigator->push(screen);
        QTRY_VERIFY(!screen->state()->isLoading());
        screen->findChild<QToolButton *>(QStringLiteral("searchButton"))->click();
        QTest::keyClicks(screen->findChild<QLineEdit *>(QStringLiteral("batchSearchField")), QStringLiteral("item"));
        QTRY_COMPARE(screen->state()->searchResults().size(), size_t(2));
        QTRY_VERIFY(!screen->state()->isSearching());
        auto *body = screen->findChild<QStackedWidget *>(QStringLiteral("rackBody"));
        QWidget *results = body->currentWidget();
        const auto showing = [results](const char *name) {
            auto *part = results->findChild<QWidget *>(QString::fromLatin1(name));
            return part && part->isVisible();
        };
        QTRY_VERIFY(showing("searchGrid"));
        QVERIFY(!showing("screenProgress"));

        serveRack(3);
        backend->hold("POST", kList);
        screen->findChild<QToolButton *>(QStringLiteral("refreshButton"))->click();
        QTRY_COMPARE(backend->heldCount("POST", kList), 1);
        QCOMPARE(body->currentWidget(), results);
        QTRY_VERIFY(rackShownBefore ? showing("screenProgress") && showing("searchGrid") : showing("batchSearchSpinner"));
        backend->releaseAll("POST", kList);
        QTRY_VERIFY(!screen->state()->isLoading());
        QTRY_VERIFY(showing("searchGrid"));
        QVERIFY(!showing("screenProgress") && !showing("batchSearchSpinner"));
        QCOMPARE(screen->state()->searchResults().size(), size_t(2));
    }

    // Sort opens the kit's choice sheet on the sort in force, and a pick orders the rack.
    void sortSheetPicksTheRacksOrder()
    {
        serveRack(3);
        RackDetailsScreen *screen = openRackScreen();
        QTRY_COMPARE(screen->listingGrid()->model()->rowCount(), 3);
        const auto openSheet = [&] {
            screen->findChild<QPushButton *>(QStringLiteral("sortChip"))->click();
            [&] { QTRY_COMPARE(f.host->modalCount(), 1); }();
            return f.host->topModalContent()->findChildren<QPushButton *>(QStringLiteral("sortOption"));
        };
        QList<QPushButton *> rows = openSheet();
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows[0]->text(), QStringLiteral("Newest First"));
        QCOMPARE(f.host->topModalContent()->focusProxy(), rows[0]);
        rows[2]->click();
        QTRY_COMPARE(screen->state()->sortKey(), QStringLiteral("selling_amount_excluding_tax"));
        QTRY_COMPARE(f.host->modalCount(), 0);

        rows = openSheet();
        QCOMPARE(rows.size(), 6);
        QCOMPARE(f.host->topModalContent()->focusProxy(), rows[2]);
        f.host->closeTop(std::nullopt);
        QTRY_COMPARE(f.host->modalCount(), 0);
    }

    // The screen: empty texts, the tile switch, and "Save Changes" that sends unchanged flags.
    void screenEmptyTextsAndSwitches()
    {
        backend->on("POST", kList, page(1, 0));
        RackDetailsScreen *screen = openRackScreen();
        QTRY_VERIFY(screen->findChild<QWidget *>(QStringLiteral("batchesEmptyState"))->isVisible());
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("emptyTitle"))->text(), QStringLiteral("Rack is Empty"));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("itemCount"))->text(), QStringLiteral("0 ITEMS"));
        screen->findChild<QToolButton *>(QStringLiteral("searchButton"))->click();
        screen->findChild<QLineEdit *>(QStringLiteral("batchSearchField"))->setText(QStringLiteral("  "));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("emptyTitle"))->text(),
                 QStringLiteral("No matching products found"));
        QCOMPARE(backend->countOf("POST", kSearch), 0);

        serveRack(3);
        backend->on("PUT", kList, FakeResponse::envelope(200, Json(), "ok"));
        screen->findChild<QToolButton *>(QStringLiteral("searchButton"))->click();
        screen->findChild<QToolButton *>(QStringLiteral("refreshButton"))->click();
        QTRY_COMPARE(screen->listingGrid()->model()->rowCount(), 3);
        QCOMPARE(screen->listingGrid()->columns(), 3);
        const QModelIndex first = screen->listingGrid()->model()->index(0, 0);
        screen->listingGrid()->setCurrentIndex(first);
        QVERIFY(screen->listingGrid()->triggerControl(first, StockBatchDelegate::PosTile));
        QTRY_COMPARE(backend->countOf("PUT", kList), 1);
        // The card repaints in place: the keyboard stays on it.
        QTRY_VERIFY(!screen->state()->isUpdating(QStringLiteral("1")));
        QCOMPARE(screen->listingGrid()->currentIndex(), first);
        QCOMPARE(backend->requestsTo("PUT", kList).first().json()["data"],
                 (Json{{"is_accessible_online", true}, {"is_accessible_pos", true}}));

        // The detail sheet sends its flags on "Save Changes" even when nothing changed, then closes.
        QTRY_VERIFY(!screen->state()->isUpdating(QStringLiteral("1")));
        screen->listingGrid()->activateCard(first);
        QTRY_VERIFY(qobject_cast<BatchDetailSheet *>(f.host->topModalContent()));
        auto *sheet = qobject_cast<BatchDetailSheet *>(f.host->topModalContent());
        QVERIFY(sheet->webOn());
        QVERIFY(sheet->posOn());
        sheet->findChild<QPushButton *>(QStringLiteral("saveChangesButton"))->click();
        QTRY_COMPARE(backend->countOf("PUT", kList), 2);
        QTRY_COMPARE(f.host->modalCount(), 0);
    }
};

DORMEK_TEST_MAIN(TestRackBatches)
} // namespace test_rack_batches

#include "test_rack_batches.moc"
