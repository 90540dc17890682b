/*
 * Opens the coupon list in a window against a scripted backend and checks both the JSON it posts
 * and what it then shows. Each test scripts its answers first, because openScreen pushes the
 * screen and waits for the first load, then reads the recorded requests back through bodies() and
 * compares them whole. The backend is shared by the class, so init resets it and cleanup closes
 * the window between tests. Where no request is expected, a test waits a short fixed time and
 * counts again, as there is no event to wait for.
 */
#include "core/api_service.h"
#include "core/page_loader.h"
#include "marketing/coupon_sheets.h"
#include "marketing/coupons_screen.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/navigation/placeholder_screen.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

namespace test_coupons_screen {

namespace {
const QString kCoupons = QStringLiteral("/coupons/");

// The number goes into both the id and the code, so coupon(5) is cp-5 with CODE5. The expiry is
// counted from the moment of the call: the default 40 days lie 3,456,000 seconds ahead, and a
// negative daysLeft gives a coupon already expired.
Json coupon(int number, qint64 daysLeft = 40)
{
    return Json{{"id", "cp-" + std::to_string(number)},
                {"coupon_code", "CODE" + std::to_string(number)},
                {"img_url", ""},
                {"is_universal", false},
                {"amount", 50},
                {"description", "Offer"},
                {"expiry_timestamp", QDateTime::currentSecsSinceEpoch() + daysLeft * 86400},
                {"free_shipping", false},
                {"minimum_amount", 100},
                {"maximum_discount_amount_limit", 50},
                {"maximum_amount", 0},
                {"limit_usage_to_x_items", 3}};
}

// Numbers run from first to first + count - 1, so coupons(5, 3) holds CODE5, CODE6 and CODE7.
// Starting from an explicit array keeps a count of 0 an empty list.
Json coupons(int first, int count)
{
    Json list = Json::array();
    for (int i = first; i < first + count; ++i)
        list.push_back(coupon(i));
    return list;
}

// The status stands twice, as the HTTP code and inside the body; both must be 200 for a good page.
// With hasNext true the screen goes on to ask for a further page, so a test that counts requests
// must choose it with care.
FakeResponse page(const Json &records, bool hasNext)
{
    return FakeResponse::json(200, Json{{"status", 200},
                                        {"message", "Coupons fetched"},
                                        {"response", records},
                                        {"pagination", Json{{"has_next", hasNext}}}});
}

// The full body expected for one request; since tests compare for equality, an extra or missing
// key fails too. Pages count from 1, store_id matches the "12" given to the screen in openScreen,
// and query is an empty object when no code is searched.
Json body(int page, const Json &query)
{
    return Json{{"store_id", "12"}, {"query", query}, {"order_by", "-expiry_timestamp"}, {"page", page}};
}
} // namespace

// The coupon list: its requests, its pages, its failures, the copy of a code and the sheets' results.
class TestCouponsScreen : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    FakeBackend *backend = nullptr;
    // The screen is handed to the navigator, so this guarded pointer turns null when the screen is
    // destroyed instead of dangling into the next test.
    QPointer<CouponsScreen> screen;

    // The answers must be scripted before this call, because the first page is asked while it
    // runs. A placeholder goes on the stack first, so the coupon list is pushed over another page.
    void openScreen(QSize size = QSize(1000, 700))
    {
        f.openWindow(size);
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Menu"), QStringLiteral("Menu"), {}));
        screen = new CouponsScreen(QStringLiteral("12"));
        (void)f.navigator->push(screen);
        // Covers the first page; a test that expects a second page without scrolling has to wait
        // again for the row count.
        QTRY_VERIFY(!screen->isLoading());
    }

    // Bodies stand in the order the requests came, so value(0) is the first load. value() gives a
    // default Json when the request was never made, which fails the comparison, while last() needs
    // at least one request.
    QList<Json> bodies() const
    {
        QList<Json> list;
        for (const RecordedRequest &request : backend->requestsTo("POST", kCoupons))
            list.append(request.json());
        return list;
    }

    // The bar has no range until the cards are laid out, hence the wait. Setting a scroll bar to
    // the value it already has signals nothing, so a caller already at the end must move away
    // first.
    void scrollToEnd()
    {
        QScrollBar *bar = screen->grid()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
    }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    // The reset comes first so that nothing recorded or scripted by the previous test is counted
    // in this one; the token update is awaited so that it is done before the first request.
    void init()
    {
        resetForNextTest(*backend);
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
    }
    // The host is checked because a test can stop before its window exists, and its snack bars are
    // cleared while the window that shows them is still open.
    void cleanup()
    {
        if (f.host)
            f.host->clearSnackBars();
        f.closeWindow();
    }

    // The list asks without a code; a search asks with the typed code, and a reload keeps it while
    // the search row is open; closing the search asks the whole list again.
    void listBodiesWithAndWithoutACode()
    {
        backend->on("POST", kCoupons, page(coupons(1, 2), false));
        openScreen();
        QCOMPARE(screen->model()->rowCount(), 2);
        QCOMPARE(bodies().value(0), body(1, Json::object()));

        screen->searchButton()->click();
        QVERIFY(screen->isSearchOpen());
        QTest::keyClicks(screen->searchField(), QStringLiteral("DIW"));
        QTest::keyClick(screen->searchField(), Qt::Key_Return);
        QTRY_COMPARE(backend->countOf("POST", kCoupons), 2);
        // Had every typed key sent a request, this second body would carry "D" instead of the
        // whole "DIW".
        QCOMPARE(bodies().value(1), body(1, Json{{"coupon_code", "DIW"}}));
        QTRY_VERIFY(!screen->isLoading());

        screen->refreshButton()->click();
        QTRY_COMPARE(backend->countOf("POST", kCoupons), 3);
        QCOMPARE(bodies().value(2), body(1, Json{{"coupon_code", "DIW"}}));
        QTRY_VERIFY(!screen->isLoading());

        // The same button closes the row; the fourth request must follow from the closing alone,
        // without Return.
        screen->searchButton()->click();
        QVERIFY(!screen->isSearchOpen());
        QVERIFY(screen->searchField()->text().isEmpty());
        QTRY_COMPARE(backend->countOf("POST", kCoupons), 4);
        QCOMPARE(bodies().value(3), body(1, Json::object()));
    }

    // A first page that leaves the view part empty asks the next by itself; a full view waits for
    // the scroll, and further pages carry the list's code.
    void pagesFillTheViewThenFollowTheScroll()
    {
        // Rows grow from 1 to 11 to 13 over the three pages, and the third is the first to say
        // that nothing follows.
        backend->onHandler("POST", kCoupons, [](const RecordedRequest &r) {
            const qint64 number = jsonInt(r.json(), "page", 0);
            if (number == 1)
                return page(coupons(1, 1), true);
            if (number == 2)
                return page(coupons(2, 10), true);
            return page(coupons(12, 2), false);
        });
        openScreen();
        // One card cannot fill a 1000 by 700 view, so page 2 arrives without a scroll; eleven
        // cards do fill it, and page 3 has to wait.
        QTRY_COMPARE(screen->model()->rowCount(), 11);
        QCOMPARE(backend->countOf("POST", kCoupons), 2);
        QCOMPARE(bodies().value(1), body(2, Json::object()));
        QTest::qWait(100);
        QCOMPARE(backend->countOf("POST", kCoupons), 2);

        scrollToEnd();
        QTRY_COMPARE(screen->model()->rowCount(), 13);
        QCOMPARE(bodies().value(2), body(3, Json::object()));
        // The last answer said has_next false, so reaching the end again must leave the count at
        // 3.
        scrollToEnd();
        QTest::qWait(100);
        QCOMPARE(backend->countOf("POST", kCoupons), 3);
    }

    // The next page is asked well before the end: within 500 pixels of it.
    void nextPageAskedFiveHundredPixelsAhead()
    {
        backend->onHandler("POST", kCoupons, [](const RecordedRequest &r) {
            return jsonInt(r.json(), "page", 0) == 1 ? page(coupons(1, 20), true) : page(coupons(21, 1), false);
        });
        openScreen(QSize(500, 700));
        QScrollBar *bar = screen->grid()->verticalScrollBar();
        // A range over 1000 keeps both positions below well away from the top, so only the
        // distance to the end decides.
        QTRY_VERIFY(bar->maximum() > 1000);
        // With a maximum of 2000 this is position 1400, 600 pixels short of the end and outside
        // the 500; the next move, to 1550, leaves 450 and must ask.
        bar->setValue(bar->maximum() - 600);
        QTest::qWait(50);
        QCOMPARE(backend->countOf("POST", kCoupons), 1);
        bar->setValue(bar->maximum() - 450);
        QTRY_COMPARE(backend->countOf("POST", kCoupons), 2);
    }

    // A failed further page keeps the cards, says so, and is asked again at the next scroll.
    void failedNextPageIsAskedAgain()
    {
        backend->onHandler("POST", kCoupons, [this](const RecordedRequest &r) {
            if (jsonInt(r.json(), "page", 0) == 1)
                return page(coupons(1, 10), true);
            // The count includes the request being answered: the first is page 1, the second is
            // page 2 and fails, the third asks page 2 again and succeeds.
            return backend->countOf("POST", kCoupons) == 2 ? FakeResponse::envelope(500, nullptr, "down")
                                                           : page(coupons(11, 1), false);
        });
        openScreen(QSize(500, 700));
        scrollToEnd();
        QTRY_VERIFY(snackText(f.host).startsWith(QStringLiteral("Error loading more coupons: ")));
        QCOMPARE(screen->model()->rowCount(), 10);
        // A failed further page shows in the snack bar alone; the list's own error text stays
        // empty because its cards are still good.
        QVERIFY(screen->errorText().isEmpty());

        // Going back to the top first makes the next scrollToEnd a real change of value; from the
        // end itself the bar would signal nothing and no retry would start.
        screen->grid()->verticalScrollBar()->setValue(0);
        scrollToEnd();
        QTRY_COMPARE(screen->model()->rowCount(), 11);
        QCOMPARE(bodies().value(2)["page"], Json(2));
    }

    // The coupons on show own their code: a search whose reload fails leaves them under the failure, and
    // scrolling to their end asks their next page without the failed code. Retry asks the code again.
    void failedSearchKeepsTheCouponsAndTheirQuery()
    {
        // The handler holds its own share of the flag, so the flag lives as long as the script
        // does, even if that outlasts this function.
        auto refuse = std::make_shared<bool>(false);
        backend->onHandler("POST", kCoupons, [refuse](const RecordedRequest &r) {
            if (*refuse)
                return FakeResponse::envelope(500, nullptr, "down");
            const qint64 number = jsonInt(r.json(), "page", 1);
            // Page n starts at (n - 1) * 20 + 1, so page 2 holds CODE21 to CODE40; has_next is
            // true up to page 4.
            return page(coupons(int(number - 1) * 20 + 1, 20), number < 5);
        });
        openScreen(QSize(500, 700));
        QCOMPARE(screen->model()->rowCount(), 20);

        *refuse = true;
        screen->searchButton()->click();
        QTest::keyClicks(screen->searchField(), QStringLiteral("DIW"));
        QTest::keyClick(screen->searchField(), Qt::Key_Return);
        QTRY_VERIFY(screen->loadState()->isStale());
        QCOMPARE(bodies().last(), body(1, Json{{"coupon_code", "DIW"}}));

        *refuse = false;
        scrollToEnd();
        QTRY_COMPARE(screen->model()->rowCount(), 40);
        QCOMPARE(bodies().last(), body(2, Json::object()));

        clickWhenPlaced(visibleChild<QPushButton>(screen, QStringLiteral("retryButton")));
        QTRY_VERIFY(!screen->isLoading() && !screen->loadState()->hasFailed());
        // Requests by index: 0 the first load, 1 the failed search, 2 page 2 without a code, 3
        // this retry, 4 page 2 of the searched list.
        QCOMPARE(bodies().value(3), body(1, Json{{"coupon_code", "DIW"}}));
        scrollToEnd();
        QTRY_COMPARE(backend->countOf("POST", kCoupons), 5);
        QCOMPARE(bodies().last(), body(2, Json{{"coupon_code", "DIW"}}));
    }

    // A failed or refused first page is an error with its words, never "No Coupons Found".
    void firstPageFailures_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("text");
        QTest::newRow("HTTP 500") << FakeResponse::text(500, "boom")
                                  << "Error fetching coupons: Failed to fetch coupons: The server refused (HTTP 500).";
        // The HTTP code is 200 here and the refusal stands only in the body's status, so the
        // screen must read the body to see it.
        QTest::newRow("refused") << FakeResponse::json(200, Json{{"status", 403}, {"message", "Not your store"}})
                                 << "Not your store";
    }
    void firstPageFailures()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, text);
        backend->on("POST", kCoupons, answer);
        openScreen();
        QVERIFY2(screen->errorText().startsWith(QStringLiteral("Error fetching coupons: ")), qPrintable(screen->errorText()));
        QVERIFY2(screen->errorText().contains(text), qPrintable(screen->errorText()));
        QVERIFY(!screen->showsEmptyState());
    }

    void emptyListShowsNoCouponsFound()
    {
        // The three answers reach the same screen one after another, the later two by refresh, so
        // the error text at the end must replace an empty state already on show.
        backend->on("POST", kCoupons, page(Json::array(), false));
        openScreen();
        QVERIFY(screen->errorText().isEmpty());
        QVERIFY(screen->showsEmptyState());
        // An answer without "response" holds no coupons: the empty state, not a failure.
        backend->on("POST", kCoupons, FakeResponse::json(200, Json{{"status", 200}, {"pagination", {{"has_next", false}}}}));
        screen->refreshButton()->click();
        QTRY_COMPARE(backend->countOf("POST", kCoupons), 2);
        QTRY_VERIFY(!screen->isLoading());
        QVERIFY(screen->errorText().isEmpty());
        QVERIFY(screen->showsEmptyState());
        QVERIFY(!screen->loader()->hasNext());
        // One whose "response" is no list is one the screen cannot read, never an empty page.
        backend->on("POST", kCoupons, FakeResponse::envelope(200, Json{{"id", "c1"}}, "none"));
        screen->refreshButton()->click();
        QTRY_COMPARE(backend->countOf("POST", kCoupons), 3);
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(screen->errorText(),
                 QStringLiteral("Error fetching coupons: Failed to fetch coupons: The answer could not be read."));
        QVERIFY(!screen->loader()->hasNext());
    }

    // Of two first pages asked together only the later one shows, whatever order they answer in.
    void latestFirstPageWins()
    {
        // With two requests counted the handler gives CODE1 alone, otherwise CODE5 to CODE7; a row
        // count of 1 would mean that the older answer won.
        backend->onHandler("POST", kCoupons, [this](const RecordedRequest &) {
            return backend->countOf("POST", kCoupons) == 2 ? page(coupons(1, 1), false) : page(coupons(5, 3), false);
        });
        openScreen();
        // Holding starts after the first load, which would otherwise never finish. Waiting for
        // each request to be held before the next click fixes which of the two is the older.
        backend->hold("POST", kCoupons);
        screen->refreshButton()->click();
        QTRY_COMPARE(backend->heldCount("POST", kCoupons), 1);
        screen->refreshButton()->click();
        QTRY_COMPARE(backend->heldCount("POST", kCoupons), 2);
        QVERIFY(backend->release("POST", kCoupons, FakeBackend::Which::Newest));
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(screen->model()->rowCount(), 3);
        QVERIFY(backend->release("POST", kCoupons, FakeBackend::Which::Oldest));
        // Gives the late answer time to arrive, so that the unchanged rows show it was dropped and
        // not merely still on its way.
        QTest::qWait(100);
        QCOMPARE(screen->model()->rowCount(), 3);
        QCOMPARE(screen->model()->coupon(0).couponCode, QStringLiteral("CODE5"));
    }

    // The copy icon puts the code on the clipboard and says so for one second.
    void copyPutsTheCodeOnTheClipboard()
    {
        backend->on("POST", kCoupons, page(coupons(1, 2), false));
        openScreen();
        // Cleared first so that text left on the clipboard earlier cannot satisfy the check.
        QGuiApplication::clipboard()->clear();
        QVERIFY(screen->grid()->triggerControl(screen->model()->index(1), CouponCardDelegate::Copy));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("CODE2"));
        QCOMPARE(snackText(f.host), QStringLiteral("Copied: CODE2"));
        QElapsedTimer shown;
        shown.start();
        // The wait runs past the 3000 allowed below, so a message that stays a little too long
        // fails there with its measured time. The clock starts after the message appears, which is
        // why 900 and not 1000 is the lower bound.
        QTRY_VERIFY_WITH_TIMEOUT(snackText(f.host).isEmpty(), 3500);
        QVERIFY2(shown.elapsed() >= 900 && shown.elapsed() < 3000, qPrintable(QString::number(shown.elapsed())));
    }

    // A sheet that saved reloads the first page; a sheet closed any other way leaves the list.
    void onlyASavedSheetReloads_data()
    {
        QTest::addColumn<bool>("edit");
        // An invalid QVariant stands for a sheet closed without a result; false is a result, but
        // not a save.
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("create saved") << false << QVariant(true) << true;
        QTest::newRow("create dismissed") << false << QVariant() << false;
        QTest::newRow("create false") << false << QVariant(false) << false;
        QTest::newRow("edit saved") << true << QVariant(true) << true;
        QTest::newRow("edit dismissed") << true << QVariant() << false;
    }
    void onlyASavedSheetReloads()
    {
        QFETCH(bool, edit);
        QFETCH(QVariant, result);
        QFETCH(bool, reloads);
        backend->on("POST", kCoupons, page(coupons(1, 2), false));
        openScreen();
        if (edit) {
            QVERIFY(screen->grid()->triggerControl(screen->model()->index(0), CouponCardDelegate::Edit));
            // Checking the type of the top sheet makes sure the result below is given to the sheet
            // this row is about.
            QTRY_VERIFY(qobject_cast<EditCouponBottomSheet *>(f.host->topModalContent()));
        } else {
            screen->newButton()->click();
            QTRY_VERIFY(qobject_cast<CreateCouponBottomSheet *>(f.host->topModalContent()));
        }
        // The table's invalid value becomes no result at all, while true and false are passed on
        // as they are.
        f.host->closeTop(result.isValid() ? std::optional<QVariant>(result) : std::nullopt);
        QTRY_COMPARE(f.host->modalCount(), 0);
        if (reloads) {
            QTRY_COMPARE(backend->countOf("POST", kCoupons), 2);
        } else {
            QTest::qWait(100);
            QCOMPARE(backend->countOf("POST", kCoupons), 1);
        }
    }
};

DORMEK_TEST_MAIN(TestCouponsScreen)
} // namespace test_coupons_screen

#include "test_coupons_screen.moc"
