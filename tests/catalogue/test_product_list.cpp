/*
 * Drives ProductListState against a scripted back-end and checks the listing, its paging, the
 * search and the texts made from them, together with the helpers for card texts and request
 * bodies. A test first scripts the answers for a path, then starts a load on the state, waits, and
 * reads the state or the requests the back-end recorded. The back-end is shared by the whole run
 * and reset before each test, while the state is built anew, so no page number or record carries
 * over. Tasks a test starts itself are awaited; work the state starts on its own, such as the
 * extra page or a debounced search, is waited for with the QTRY macros.
 */
#include "catalogue/catalogue_api.h"
#include "catalogue/product_card_text.h"
#include "catalogue/product_list_state.h"
#include "core/api_service.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include <QtTest>

namespace test_product_list {

namespace {
// The paths are the keys for scripting answers, holding them and counting requests, so listing and
// search traffic are told apart by them alone.
const QString kList = QStringLiteral("/show-my-store-products-combinations/");
const QString kSearch = QStringLiteral("/search-product-combinations/");

// n records named after a prefix, ids counted from first.
Json records(const QString &prefix, int n, int first = 1)
{
    // Starting from an explicit array keeps n = 0 an empty list instead of a null value.
    Json list = Json::array();
    // With prefix "tea", n = 3 and first = 11 the ids are tea-11, tea-12 and tea-13, which lets a
    // second page continue the numbering of the first. The product name is the bare prefix for
    // every record, so the id is what tells records apart.
    for (int i = 0; i < n; ++i)
        list.push_back(Json::object(
            {{"id", toStd(QStringLiteral("%1-%2").arg(prefix).arg(first + i))}, {"product_name", toStd(prefix)}}));
    return list;
}

// The 200 inside the envelope is separate from the HTTP status. hasNext is given apart from the
// rows, so a test can report more pages after a short page or end the list after a full one.
FakeResponse pageAnswer(const Json &rows, bool hasNext)
{
    return FakeResponse::json(200, Json::object({{"status", 200},
                                                 {"message", "ok"},
                                                 {"response", rows},
                                                 {"pagination", Json::object({{"has_next", hasNext}})}}));
}

// A body without a page reads as 0. The pages compared in these tests start at 1, so a missing
// field shows up as a mismatch.
int pageOf(const RecordedRequest &request) { return request.json().value("page", 0); }

// A missing query reads as an empty string, so a request that lost its text fails the comparison
// with the expected one.
QString queryOf(const RecordedRequest &request) { return fromStd(request.json().value("query", std::string())); }

// The empty check comes first because rows[0] needs a record to be there. An empty list gives an
// empty string, which matches none of the expected ids.
QString firstId(const Json &rows) { return rows.empty() ? QString() : fromStd(rows[0].value("id", std::string())); }
} // namespace

// Qt Test runs init() and cleanup() around each data row as well as around each plain test, so two
// rows of one table do not share a ProductListState either.
class TestProductList : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;
    // Held by pointer so that init() can build a new one and cleanup() can destroy it between
    // tests.
    std::unique_ptr<ProductListState> state;

    // Every listing page holds ten records and reports more, up to lastPage.
    void serveListing(int lastPage)
    {
        // lastPage is captured by value because the handler is called long after serveListing()
        // has returned. With lastPage = 3, pages 1 and 2 report more and page 3 does not, which
        // makes 30 records with ids from p1-1 to p3-10.
        backend->onHandler("POST", kList, [lastPage](const RecordedRequest &request) {
            const int page = pageOf(request);
            return pageAnswer(records(QStringLiteral("p%1").arg(page), 10), page < lastPage);
        });
    }

    // A search answers one record named after its query.
    void serveSearch()
    {
        // Echoing the query into the record's id shows which search filled the results: a search
        // for "abc" gives abc-1. The answer also ends the results at once, since it reports no
        // further page.
        backend->onHandler("POST", kSearch, [](const RecordedRequest &request) {
            return pageAnswer(records(queryOf(request), 1), false);
        });
    }

    // Also used where the answer is a failure: the task still finishes ok, and the failure is read
    // from error() afterwards. A failed check in here leaves just this helper, so the calling test
    // runs on although it is already marked as failed.
    void loadFirstPage()
    {
        QVERIFY(awaitTask(state->fetchProducts()).ok());
        // This covers the first page's load. The extra page that may follow is reported by
        // isLoadingMore() and can still be on its way when this helper returns.
        QVERIFY(!state->isLoading());
    }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        // A failure in initTestCase() makes Qt Test skip the test functions, so none of them runs
        // with a null back-end.
        QVERIFY(backend);
    }
    void init()
    {
        resetForNextTest(*backend);
        // The token is put in place before the state exists, so no request of the test can start
        // ahead of it.
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
        state = std::make_unique<ProductListState>(QStringLiteral("store-1"));
        // Short enough to keep the search tests quick, but not zero:
        // typingSendsOneSearchForTheLastText() needs a pause in which a second text can replace
        // the first.
        state->setSearchDebounce(std::chrono::milliseconds(20));
    }
    // Destroys the state right after its test, so the next init() resets the back-end with no
    // state left over from this one.
    void cleanup() { state.reset(); }

    void compactFigures_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // The unit is picked from the raw value, which is below a million, so it is K. Only then
        // is 999950 / 1000 = 999.95 rounded to one decimal, giving 1000.0 and the text "1000K"
        // instead of "1M".
        QTest::newRow("unit chosen before rounding") << 999950.0 << "1000K";
        // The same order below a thousand: 999.5 gets no unit, then rounds to 1000 and stays
        // "1000" instead of becoming "1K".
        QTest::newRow("half rounds up") << 999.5 << "1000";
        // 1234 / 1000 = 1.234, which is cut to one decimal.
        QTest::newRow("one decimal") << 1234.0 << "1.2K";
        QTest::newRow("negative") << -12.0 << "-12";
        QTest::newRow("below a thousand") << 999.0 << "999";
        // A zero decimal is dropped: "1K", not "1.0K".
        QTest::newRow("whole thousand") << 1000.0 << "1K";
        QTest::newRow("ten thousand") << 10000.0 << "10K";
        QTest::newRow("millions") << 2500000.0 << "2.5M";
        QTest::newRow("billions") << 3e9 << "3B";
        QTest::newRow("zero") << 0.0 << "0";
    }
    void compactFigures()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(ProductListState::compactFormat(value), text);
    }

    // Each limit belongs to the smaller count: 650 still gives one column and 1300 still gives
    // two, and a single pixel more adds the next. The rows sit on both sides of each limit to
    // catch a < written for a <=.
    void columnsFollowTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("650") << 650 << 1;
        QTest::newRow("651") << 651 << 2;
        QTest::newRow("1300") << 1300 << 2;
        QTest::newRow("1301") << 1301 << 3;
    }
    void columnsFollowTheWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(ProductCardText::columnsFor(width), columns);
    }

    void cardSubtitle_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("subtitle");
        // The categories get capital initials while the brand stays as sent. The arrow joins the
        // two categories and the bullet sets the brand apart from them.
        QTest::newRow("path and brand")
            << R"({"parent_category": "home appliances", "child_category": "fans", "brand_name": "breeze co"})"
            << "Home Appliances › Fans • breeze co";
        // A category or brand that holds the word "undefined" counts as absent. With all three
        // gone the result is empty, without a stray arrow or bullet.
        QTest::newRow("undefined dropped in any case")
            << R"({"parent_category": "undefined", "child_category": "UnDeFiNeD", "brand_name": "Undefined"})" << "";
        // A category of blanks counts as absent too, so the brand stands without a leading bullet.
        QTest::newRow("brand alone") << R"({"parent_category": " ", "brand_name": "Tata"})" << "Tata";
        // The double space survives, so the capitals are set without splitting and rejoining the
        // words on single spaces.
        QTest::newRow("path alone") << R"({"child_category": "rice  grains"})" << "Rice  Grains";
    }
    void cardSubtitle()
    {
        QFETCH(QString, record);
        QFETCH(QString, subtitle);
        QCOMPARE(ProductCardText::subtitle(parseJson(record.toUtf8()).value()), subtitle);
    }

    void cardBadges()
    {
        using ProductCardText::Badge;
        using ProductCardText::Tone;
        const auto badgesOf = [](const char *text) { return ProductCardText::badges(parseJson(QByteArray(text)).value()); };
        // The order is part of the check, since lists compare element by element: POS, then
        // ONLINE, then the status. The status text is upper-cased for display.
        QCOMPARE(badgesOf(R"({"is_accessible_pos": true, "is_accessible_online": true, "status": "active"})"),
                 (QList<Badge>{{"POS", Tone::Green}, {"ONLINE", Tone::Blue}, {"ACTIVE", Tone::Green}}));
        // The colour follows the status exactly as sent.
        QCOMPARE(badgesOf(R"({"status": "Active"})"), (QList<Badge>{{"ACTIVE", Tone::Grey}}));
        QCOMPARE(badgesOf(R"({"status": "inactive"})"), (QList<Badge>{{"INACTIVE", Tone::Red}}));
        QCOMPARE(badgesOf(R"({"status": "pending"})"), (QList<Badge>{{"PENDING", Tone::Orange}}));
        // A flag has to be a JSON boolean, so the string "true" gives no POS badge, and a blank
        // status gives no badge at all.
        QCOMPARE(badgesOf(R"({"is_accessible_pos": "true", "status": " "})"), QList<Badge>{});
    }

    void cardFigures()
    {
        const auto record = [](const char *text) { return parseJson(QByteArray(text)).value(); };
        // Zero is a figure to show, not a missing one. The text says "0 left" while inStock()
        // turns false for the same record.
        QCOMPARE(ProductCardText::leftText(record(R"({"total_left": 0})")), QStringLiteral("0 left"));
        QVERIFY(!ProductCardText::inStock(record(R"({"total_left": 0})")));
        // Card figures take the same short form as compactFormat(): 1500 / 1000 = 1.5, hence
        // "1.5K".
        QCOMPARE(ProductCardText::leftText(record(R"({"total_left": 1500})")), QStringLiteral("1.5K left"));
        QVERIFY(ProductCardText::inStock(record(R"({"total_left": 1500})")));
        QCOMPARE(ProductCardText::soldText(record(R"({"total_sold": 2000000})")), QStringLiteral("2M units"));
        // A record without total_sold counts as zero sold.
        QCOMPARE(ProductCardText::soldText(record("{}")), QStringLiteral("0 units"));
    }

    void requestBodies()
    {
        // The serialised bytes are compared, so the order of the fields, the number types and the
        // absence of any extra field all count.
        QCOMPARE(QByteArray::fromStdString(CatalogueApi::listBody(QStringLiteral("s1"), 3).dump()),
                 QByteArray(R"({"store_id":"s1","store_access":true,"page":3,"limit":10})"));
        // The query is trimmed at both ends before it is sent, and a search body carries no limit,
        // unlike the listing's.
        QCOMPARE(QByteArray::fromStdString(CatalogueApi::searchBody(QStringLiteral("s1"), QStringLiteral("  rice "), 2).dump()),
                 QByteArray(R"({"store_id":"s1","store_access":true,"query":"rice","page":2})"));
    }

    // The one extra page after the first, however short the view stays; the texts follow.
    void firstPageLoadsExactlyOneExtraPage()
    {
        serveListing(5);
        int asked = 0;
        // Answers yes every time, as a view would that is never filled. A state that went on
        // asking as long as the answer is yes would run through all five pages, which the request
        // count below would show.
        state->setViewNeedsMore([&asked] {
            ++asked;
            return true;
        });
        loadFirstPage();
        // The extra page follows the first page once that is shown.
        QTRY_COMPARE(backend->requestsTo("POST", kList).size(), 2);
        // A request counted by the back-end may not be answered yet, so the texts and records are
        // read only after the load has ended.
        QTRY_VERIFY(!state->isLoadingMore());
        // Fetched afresh after the load, so that a third request started by the second page's
        // arrival would be counted.
        const auto requests = backend->requestsTo("POST", kList);
        QCOMPARE(requests.size(), 2);
        QCOMPARE(pageOf(requests[0]), 1);
        QCOMPARE(pageOf(requests[1]), 2);
        QCOMPARE(int(state->products().size()), 20);
        // While more pages are reported the chip names the page reached. Once the list has ended
        // it gives the count instead, as endedListTexts() checks.
        QCOMPARE(state->chipText(), QStringLiteral("PAGE 2"));
        QVERIFY(!state->hasFooter());
        QVERIFY(state->error().isEmpty());

        // Later pages come only from the scroll.
        QVERIFY(awaitTask(state->fetchMore()).ok());
        QCOMPARE(backend->countOf("POST", kList), 3);
        QCOMPARE(int(state->products().size()), 30);
    }

    // A first page without a product to show (its one entry has no id) that reports more says "nothing
    // found" only until the page that follows it brings products.
    void aLaterPageEndsNothingFound()
    {
        // Page 1 reports more and page 2 does not, so the list ends with the three records of page
        // 2. The entry without an id is not counted among the products.
        backend->onHandler("POST", kList, [](const RecordedRequest &request) {
            const int page = pageOf(request);
            return pageAnswer(page == 1 ? Json::array({Json{{"product_name", "No id"}}}) : records(QStringLiteral("p2"), 3),
                              page < 2);
        });
        state->setViewNeedsMore([] { return true; });
        loadFirstPage();
        // Has to be read right after the first page: once the event loop delivers page 2 the
        // listing is no longer empty.
        QVERIFY(state->listingState()->isEmpty());
        QTRY_COMPARE(int(state->products().size()), 3);
        QTRY_VERIFY(!state->isLoadingMore());
        QVERIFY(!state->listingState()->isEmpty());
        QVERIFY(state->listingState()->hasContent());
        QCOMPARE(backend->countOf("POST", kList), 2);
    }

    void endedListTexts_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("footer");
        QTest::addColumn<QString>("chip");
        // The footer's noun follows the count, but the chip uses the plural for one product as
        // well.
        QTest::newRow("one") << 1 << "1 product loaded" << "1 PRODUCTS";
        QTest::newRow("many") << 7 << "7 products loaded" << "7 PRODUCTS";
    }
    void endedListTexts()
    {
        QFETCH(int, count);
        QFETCH(QString, footer);
        QFETCH(QString, chip);
        backend->on("POST", kList, pageAnswer(records(QStringLiteral("p"), count), false));
        // The view asks for more although the answer reports no further page. The single request
        // counted below shows that the back-end's word decides.
        state->setViewNeedsMore([] { return true; });
        loadFirstPage();
        QCOMPARE(backend->countOf("POST", kList), 1);
        QVERIFY(state->hasFooter());
        QCOMPARE(state->footerText(), footer);
        QCOMPARE(state->chipText(), chip);
        // The noun is passed in the singular and gets its s for any count but one; the search's
        // footer uses "result" in the same way.
        QCOMPARE(ProductListState::endOfListText(3, QStringLiteral("result")), QStringLiteral("3 results loaded"));
    }

    // Each row is the first answer a new state gets, so there are no earlier records to fall back
    // on. An empty error column stands for success and also decides which chip text is expected.
    void firstPageFailures_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("prefixOnly");
        // A refusal is a failure with the back-end's words, never "nothing here".
        QTest::newRow("envelope refuses")
            << FakeResponse::envelope(404, Json::array(), QStringLiteral("none")) << "Error: none" << false;
        // The envelope accepts but has no response field. That is told as an error, unlike the
        // last row, where the response is there and empty.
        QTest::newRow("no response")
            << FakeResponse::json(200, Json::object({{"status", 200}})) << "No products found." << false;
        // An answer it cannot read is told in the list's own words.
        QTest::newRow("not an envelope")
            << FakeResponse::text(200, "<html/>") << "Failed to load products. Please retry." << false;
        QTest::newRow("no body") << FakeResponse::text(200, "") << "Failed to load products. Please retry." << false;
        // Only the beginning is fixed here, because the answer carries no message of its own to
        // compare with.
        QTest::newRow("server error") << FakeResponse::json(500, Json::object()) << "Error: " << true;
        // An empty array with no further page is a good answer: no error, and the chip says "0
        // PRODUCTS".
        QTest::newRow("empty page is no failure") << pageAnswer(Json::array(), false) << "" << false;
    }
    void firstPageFailures()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, error);
        QFETCH(bool, prefixOnly);
        backend->on("POST", kList, answer);
        QCOMPARE(state->chipText(), QString());   // no page or count before a first page came
        loadFirstPage();
        // For a prefix row the text must also be longer than the prefix, so a bare "Error: "
        // without a reason does not pass.
        if (prefixOnly)
            QVERIFY2(state->error().startsWith(error) && state->error().size() > error.size(), qPrintable(state->error()));
        else
            QCOMPARE(state->error(), error);
        QVERIFY(state->products().empty());
        QCOMPARE(state->chipText(), error.isEmpty() ? QStringLiteral("0 PRODUCTS") : QString());
    }

    // A failed reload keeps the records shown and says why; the next good one replaces them.
    void failedReloadKeepsTheList()
    {
        // No view callback is set in this test, so no extra page follows and the list stays at the
        // ten records of page 1.
        serveListing(3);
        loadFirstPage();
        backend->clearScript();
        backend->on("POST", kList, FakeResponse::json(503, Json::object()));
        // Started without waiting, so that the state can be read while the reload is still
        // running.
        auto reload = startTask(state->fetchProducts());
        QVERIFY(state->isLoading());
        QCOMPARE(int(state->products().size()), 10);
        QTRY_VERIFY(reload->finished);
        QCOMPARE(int(state->products().size()), 10);
        // Shown under the failure, which says why.
        QVERIFY(state->listingState()->isStale());
        QVERIFY(state->error().startsWith(QStringLiteral("Error: ")));
        // The failed reload leaves the paging alone as well: page 1 reported more, and that still
        // holds.
        QVERIFY(state->hasMore());

        backend->clearScript();
        backend->onHandler("POST", kList, [](const RecordedRequest &) { return pageAnswer(records(QStringLiteral("new"), 2), false); });
        loadFirstPage();
        QCOMPARE(int(state->products().size()), 2);
        // The id proves that the new answer replaced the old records. Had it been appended, p1-1
        // would still come first.
        QCOMPARE(firstId(state->products()), QStringLiteral("new-1"));
        QVERIFY(!state->listingState()->isStale());
        QVERIFY(state->error().isEmpty());
    }

    // A reload (also the one after the detail closes) is refused while a page loads; the list stays.
    void concurrentLoadIsRefused()
    {
        serveListing(3);
        loadFirstPage();
        // Holds back the answers from here on, which keeps the further page loading for as long as
        // the test needs.
        backend->hold("POST", kList);
        auto more = startTask(state->fetchMore());
        // Waits until the request has reached the back-end, so the reload below is sure to meet a
        // load in progress.
        QTRY_COMPARE(backend->heldCount("POST", kList), 1);
        QVERIFY(state->isLoadingMore());
        // A refused reload finishes ok at once and sends nothing. Waiting for it here would not
        // end if it needed an answer, since answers are being held.
        QVERIFY(awaitTask(state->fetchProducts()).ok());
        // The two requests are the first page and the held second one; a reload let through would
        // make three.
        QCOMPARE(backend->countOf("POST", kList), 2);
        QCOMPARE(int(state->products().size()), 10);
        backend->releaseAll("POST", kList);
        QTRY_VERIFY(more->finished);
        QCOMPARE(int(state->products().size()), 20);
        // Page 2 was added behind page 1, so the first record is still the one from page 1.
        QCOMPARE(firstId(state->products()), QStringLiteral("p1-1"));

        // Once idle, a reload starts again from page 1.
        backend->clearScript();
        serveListing(3);
        QVERIFY(awaitTask(state->fetchProducts()).ok());
        QCOMPARE(pageOf(backend->requestsTo("POST", kList).last()), 1);
        QCOMPARE(int(state->products().size()), 10);
    }

    // A failed or refused further page is told and asked again, never the list's end; the page number
    // advances only when one arrived.
    void furtherPageFailures()
    {
        // The answers are used up one per request: page 1, then page 2 failing, refused and
        // finally arriving. The test depends on no other listing request being sent in between.
        QList<FakeResponse> answers{pageAnswer(records(QStringLiteral("a"), 10), true),
                                    FakeResponse::json(500, Json::object()),
                                    FakeResponse::envelope(400, Json::array(), QStringLiteral("bad")),
                                    pageAnswer(records(QStringLiteral("b"), 10), false)};
        backend->onSequence("POST", kList, answers);
        QSignalSpy told(state.get(), &ProductListState::furtherPageFailed);
        loadFirstPage();
        // The task finishes ok although the page failed. The failure is told by the
        // furtherPageFailed signal, and error() stays empty because the list already shown is
        // still good.
        QVERIFY(awaitTask(state->fetchMore()).ok());
        QVERIFY(state->hasMore());
        QCOMPARE(state->page(), 1);
        QVERIFY(state->error().isEmpty());
        QCOMPARE(int(state->products().size()), 10);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.last().first().toString().startsWith(QStringLiteral("More products could not be loaded: ")),
                 qPrintable(told.last().first().toString()));

        QVERIFY(awaitTask(state->fetchMore()).ok());
        QCOMPARE(told.size(), 2);
        // The back-end's message follows the sentence directly, without the "Error: " that a
        // refused first page puts before it.
        QCOMPARE(told.last().first().toString(), QStringLiteral("More products could not be loaded: bad"));
        QVERIFY(state->hasMore());
        QCOMPARE(int(state->products().size()), 10);
        QVERIFY(!state->hasFooter());   // no "10 products loaded": the list has not ended
        QVERIFY(state->error().isEmpty());

        // Returns no task to wait for, so the next line waits for the records themselves. It is
        // the third request for page 2, since neither failure moved the page number on.
        state->approachEnd();
        QTRY_COMPARE(int(state->products().size()), 20);
        const auto requests = backend->requestsTo("POST", kList);
        QCOMPARE(requests.size(), 4);
        QCOMPARE(pageOf(requests[2]), 2);
        QCOMPARE(pageOf(requests[3]), 2);
        QVERIFY(!state->hasMore());
        QCOMPARE(state->footerText(), QStringLiteral("20 products loaded"));
        // The page that arrived told nothing, so the count stays at the two failures.
        QCOMPARE(told.size(), 2);
    }

    void typingSendsOneSearchForTheLastText()
    {
        serveSearch();
        // The two changes come in the same turn of the event loop, so the pause after "ab" cannot
        // run out before "abc " replaces it.
        state->onSearchChanged(QStringLiteral("ab"));
        QVERIFY(state->searchMode());
        // Already true during the pause, before any request has gone out.
        QVERIFY(state->isSearching());
        state->onSearchChanged(QStringLiteral("abc "));
        QTRY_VERIFY(!state->isSearching());
        QVERIFY(!state->searchPending());
        const auto requests = backend->requestsTo("POST", kSearch);
        QCOMPARE(requests.size(), 1);
        // The trailing space is trimmed before the query is sent and stored.
        QCOMPARE(queryOf(requests[0]), QStringLiteral("abc"));
        QCOMPARE(state->activeQuery(), QStringLiteral("abc"));
        QCOMPARE(firstId(state->searchResults()), QStringLiteral("abc-1"));
        QCOMPARE(state->footerText(), QStringLiteral("1 result loaded"));
    }

    void lateAnswerOfAnOlderSearchIsDropped()
    {
        serveSearch();
        backend->hold("POST", kSearch);
        state->onSearchChanged(QStringLiteral("ab"));
        // Waits for the first search to be sent. Without this the second text would replace it
        // within the pause, and there would be no older answer to arrive late.
        QTRY_COMPARE(backend->heldCount("POST", kSearch), 1);
        state->onSearchChanged(QStringLiteral("abc"));
        QTRY_COMPARE(backend->heldCount("POST", kSearch), 2);
        // Answers the later search first, which puts the two answers in the wrong order.
        QVERIFY(backend->release("POST", kSearch, FakeBackend::Which::Newest));
        QTRY_VERIFY(!state->isSearching());
        QCOMPARE(firstId(state->searchResults()), QStringLiteral("abc-1"));
        // Set up before the release so that it counts the answer released next; the one for "abc"
        // came before it and is not included.
        AnswersTaken taken(kSearch);
        QVERIFY(backend->release("POST", kSearch, FakeBackend::Which::Oldest));
        // A dropped answer changes nothing that can be waited for in the state. Without this wait
        // the checks below could pass before the old answer had even arrived.
        QTRY_COMPARE(taken.count(), 1);
        QVERIFY(!state->isSearching());
        QVERIFY(state->searchError().isEmpty());
        QCOMPARE(int(state->searchResults().size()), 1);
        QCOMPARE(firstId(state->searchResults()), QStringLiteral("abc-1"));
    }

    // Leaving search, by a blank field or while an answer is on its way, leaves the listing as it was.
    void blankFieldReturnsToTheListing()
    {
        serveListing(1);
        serveSearch();
        loadFirstPage();
        // A copy, so the comparison at the end is with the listing as it was before the search.
        const Json listed = state->products();
        backend->hold("POST", kSearch);
        state->onSearchChanged(QStringLiteral("rice"));
        QTRY_COMPARE(backend->heldCount("POST", kSearch), 1);
        // Three blanks leave search mode at once, without the pause, yet the field's text is kept
        // exactly as typed.
        state->onSearchChanged(QStringLiteral("   "));
        QVERIFY(!state->searchMode());
        QCOMPARE(state->fieldText(), QStringLiteral("   "));
        AnswersTaken taken(kSearch);
        backend->releaseAll("POST", kSearch);
        QTRY_COMPARE(taken.count(), 1);
        QVERIFY(state->searchError().isEmpty());
        QVERIFY(state->searchResults().empty());
        QVERIFY(!state->searchMode());
        QCOMPARE(state->products(), listed);
        // Going back to the listing sends no new request; the one counted is the first load.
        QCOMPARE(backend->countOf("POST", kList), 1);
    }

    // Further search pages: a failed or refused one is told and asked again, never the results' end.
    void furtherSearchPages()
    {
        // One answer per request: ten results, a failure, a refusal, then three more numbered from
        // 11. The results therefore end at 10 + 3 = 13, and the three requests after the first all
        // ask for page 2.
        backend->onSequence("POST", kSearch,
                            {pageAnswer(records(QStringLiteral("tea"), 10), true), FakeResponse::json(500, Json::object()),
                             FakeResponse::envelope(400, Json(), QStringLiteral("no more")),
                             pageAnswer(records(QStringLiteral("tea"), 3, 11), false)});
        QSignalSpy told(state.get(), &ProductListState::furtherPageFailed);
        state->onSearchChanged(QStringLiteral("tea"));
        QTRY_VERIFY(!state->isSearching());
        QVERIFY(state->searchHasMore());
        QVERIFY(!state->hasFooter());
        QVERIFY(awaitTask(state->loadMoreSearch()).ok());
        QVERIFY(state->searchHasMore());
        QVERIFY(state->searchError().isEmpty());
        QCOMPARE(told.size(), 1);
        QVERIFY(awaitTask(state->loadMoreSearch()).ok());
        QCOMPARE(told.size(), 2);
        QCOMPARE(told.last().first().toString(), QStringLiteral("More products could not be loaded: no more"));
        QVERIFY(state->searchHasMore());
        QVERIFY(!state->hasFooter());
        QCOMPARE(int(state->searchResults().size()), 10);

        // The same call that fetched the next listing page in furtherPageFailures() fetches the
        // next search page here, because the state is in search mode.
        state->approachEnd();
        QTRY_COMPARE(int(state->searchResults().size()), 13);
        const auto requests = backend->requestsTo("POST", kSearch);
        QCOMPARE(requests.size(), 4);
        QCOMPARE(pageOf(requests[1]), 2);
        QCOMPARE(pageOf(requests[2]), 2);
        QCOMPARE(pageOf(requests[3]), 2);
        QVERIFY(!state->searchHasMore());
        QCOMPARE(state->footerText(), QStringLiteral("13 results loaded"));
    }

    // A search that fails is shown as a failure, not as "no results".
    void failedSearchIsAFailure_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::newRow("server error") << FakeResponse::json(500, Json::object());
        QTest::newRow("envelope refuses") << FakeResponse::envelope(400, Json(), QStringLiteral("search is down"));
    }
    void failedSearchIsAFailure()
    {
        QFETCH(FakeResponse, answer);
        backend->on("POST", kSearch, answer);
        state->onSearchChanged(QStringLiteral("tea"));
        QTRY_VERIFY(!state->isSearching());
        QVERIFY2(state->searchError().startsWith(QStringLiteral("Error: ")), qPrintable(state->searchError()));
        QVERIFY(state->searchResults().empty());

        // The next search that answers clears it.
        serveSearch();
        // A changed text starts a new search. The wait is for results because the old error is
        // expected to be gone once they are there.
        state->onSearchChanged(QStringLiteral("teas"));
        QTRY_VERIFY(!state->searchResults().empty());
        QVERIFY(state->searchError().isEmpty());
    }
};

// The class has Q_OBJECT but is defined in a .cpp file, so its moc output has to be included
// below. That goes outside the namespace because moc writes the class names in full.
DORMEK_TEST_MAIN(TestProductList)
} // namespace test_product_list

#include "test_product_list.moc"
