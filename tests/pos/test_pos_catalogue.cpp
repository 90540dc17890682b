/*
 * Drives a PosCatalogue against a scripted FakeBackend and checks what it shows, what it asks and
 * which failures it reports. Each test gets a new catalogue from init(), scripts answers by path,
 * starts a fetch, search or selection, and then reads state(), the two load objects and the
 * recorded requests. Where order matters, answers are held and released by hand, so a later
 * request can be answered before an earlier one. Calls to the cart side go to a recorder instead
 * of a real cart. cleanup() fails a test that left an uncaught error behind.
 */
#include "core/api_service.h"
#include "core/preferences.h"
#include "core/secure_storage.h"
#include "core/spawn.h"
#include "pos/pos_cart_half.h"
#include "pos/pos_catalogue.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/navigation/desktop_action_controller.h"
#include <QSignalSpy>
#include <QtTest>

namespace test_pos_catalogue {

using Setup = std::function<void(FakeBackend &)>;
using Drive = std::function<void(PosCatalogue &, FakeBackend &)>;
} // namespace test_pos_catalogue
// The macro has to stand at global scope, so the namespace is closed and opened again around it.
// It must also come before the table that uses Setup and Drive as column types.
Q_DECLARE_METATYPE(test_pos_catalogue::Setup)
Q_DECLARE_METATYPE(test_pos_catalogue::Drive)
namespace test_pos_catalogue {

namespace {

const QString kCategories = QStringLiteral("/get-linked-product-categories/");
const QString kProducts = QStringLiteral("/product/");
const QString kSearch = QStringLiteral("/search-in-store/");
// One HTTP 500 has two texts: this long one is what the log line carries, and the short one below
// is what the load's failure text shows after its prefix.
const char *const kServerError = "ApiException: Network error: ApiException: HTTP 500: Internal Server Error";
const char *const kServerRefused = "The server refused (HTTP 500).";

// There is no fallback for text that does not parse, so each literal passed in must be valid JSON.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

Json product(const char *id, const char *name) { return Json::object({{"id", id}, {"product_name", name}}); }

// The id doubles as the product's name. A record such as "s1" therefore never matches a typed
// "milk" locally; tests that need local matches use product() with a real name.
Json records(std::initializer_list<const char *> ids)
{
    Json list = Json::array();
    for (const char *id : ids)
        list.push_back(product(id, id));
    return list;
}

// A page of "/product/": paging under "pagination".
FakeResponse productPage(const Json &list, bool hasNext, int page = 1)
{
    // total_pages is fixed at 9 whatever the test does. It turns up again in the log line that
    // nextPage() expects, while has_next is what decides whether paging goes on.
    return FakeResponse::json(200, Json::object({{"status", 200},
                                                 {"message", "ok"},
                                                 {"response", list},
                                                 {"pagination", {{"has_next", hasNext}, {"current_page", page}, {"total_pages", 9}}}}));
}

// A page of "/search-in-store/": has_next beside the status.
FakeResponse searchPage(const Json &list, bool hasNext = false)
{
    return FakeResponse::json(200, Json::object({{"status", 200}, {"response", list}, {"has_next", hasNext}}));
}

FakeResponse categoryList(std::initializer_list<const char *> ids)
{
    Json list = Json::array();
    for (const char *id : ids)
        list.push_back(Json::object({{"id", id}, {"category_name", std::string("name of ") + id}}));
    return FakeResponse::envelope(200, list);
}

QStringList ids(const Json &list)
{
    QStringList out;
    for (const Json &record : list)
        out << jsonString(record, "id");
    return out;
}

QString categoryOf(const RecordedRequest &request)
{
    // The request for "All" carries an empty query object, so a missing parent_category_id is read
    // back as "all". That lets a test compare the result directly with selectedCategoryId.
    const Json query = request.json().value("query", Json::object());
    return query.contains("parent_category_id") ? jsonString(query, "parent_category_id") : QStringLiteral("all");
}

QList<int> pagesAsked(const FakeBackend &backend, const QString &path)
{
    // Pages are listed as the backend recorded the requests, so a repeated page shows up twice, as
    // in 1, 2, 2 after a failed page.
    QList<int> pages;
    for (const RecordedRequest &request : backend.requestsTo("POST", path))
        pages << int(jsonInt(request.json(), "page"));
    return pages;
}

// Remembers every call the catalogue makes of the cart half.
class RecordingCart : public PosCartHalf
{
public:
    using PosCartHalf::PosCartHalf;
    // One text per call in call order. Tests clear it between steps to see just the calls of the
    // next step.
    QStringList calls;

    QCoro::Task<> fetchOwnerName() override { return note("fetchOwnerName"); }
    QCoro::Task<> fetchPaymentMethods() override { return note("fetchPaymentMethods"); }
    QCoro::Task<> fetchStoreBankDetails() override { return note("fetchStoreBankDetails"); }
    QCoro::Task<> fetchAvailableTables() override { return note("fetchAvailableTables"); }
    QCoro::Task<> initLocationAndCart() override { return note("initLocationAndCart"); }
    QCoro::Task<> validateCart() override { return note("validateCart"); }
    QCoro::Task<> fetchOrderMethods() override { return note("fetchOrderMethods"); }
    QCoro::Task<> handleAddToCart(Json product) override
    {
        return note(QStringLiteral("handleAddToCart ") + jsonString(product, "id"));
    }
    QCoro::Task<> decrementCartItem(QString combinationId, QString productId) override
    {
        return note(QStringLiteral("decrementCartItem [%1] %2").arg(combinationId, productId));
    }

private:
    // A QCoro task runs as soon as it is called, up to its first suspension, and this one has
    // none. The call is therefore in the list before the method returns, and tests can compare the
    // list without turning the event loop. The text is taken by value, so the coroutine owns its
    // copy.
    QCoro::Task<> note(QString call)
    {
        calls << call;
        co_return;
    }
};

} // namespace

// Most tests are table-driven: a _data function fills the rows, and the function of the same name
// runs once per row with init() and cleanup() around each run.
class TestPosCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void categories_data();
    void categories();
    void firstPage_data();
    void firstPage();
    void nextPage_data();
    void nextPage();
    void searchPagesFollowHasNext();
    void fillUntilScrollable_data();
    void fillUntilScrollable();
    void staleAnswersDropped_data();
    void staleAnswersDropped();
    void olderCategoryListDropped();
    void searchOutcomes_data();
    void searchOutcomes();
    void debounce();
    void choosingCategoryCancelsPendingSearch();
    void shopperKeysInRequests_data();
    void shopperKeysInRequests();
    void cartQuantity_data();
    void cartQuantity();
    void startUpOrderAndHooks();
    void viewPreferences();
    void deletingMidRequestIsSafe();

private:
    // Every product of the store as the first page of "All", cached for the local search.
    void loadAll(const Json &list);
    // Until every request sent so far has had its answer delivered (dropped or not).
    void waitForAllAnswers();

    // Set once in initTestCase() and shared by all tests, so scripts, holds and recorded requests
    // must not leak from one to the next; init() resets it.
    FakeBackend *m_backend = nullptr;
    // Built anew by init(). Tests about a closed counter reset it themselves halfway, after which
    // neither it nor a reference taken from it may be used.
    std::unique_ptr<PosCatalogue> m_catalogue;
    // Read for more than the log's wording: waitForAllAnswers() counts the request lines captured
    // here.
    std::unique_ptr<LogCapture> m_logs;
    std::unique_ptr<AnswersTaken> m_answers;   // every answer that reached the client
    // Filled by the handler installed in initTestCase(), at whatever moment an error surfaces, and
    // judged in cleanup().
    QStringList m_uncaught;
};

void TestPosCatalogue::initTestCase()
{
    m_backend = startSharedBackend(this);
    QVERIFY(m_backend);
    // A failure in a task that nobody awaits has no caller to report to. Collecting its text here
    // turns it into a failed test.
    setUncaughtHandler([this](const QString &text) { m_uncaught << text; });
}

void TestPosCatalogue::init()
{
    resetForNextTest(*m_backend);
    // The token has to be stored before the first request goes out; shopperKeysInRequests() finds
    // it again as "Bearer tok-1" in the header.
    QVERIFY(awaitTask(SecureStorage::write(QStringLiteral("access_token"), QStringLiteral("tok-1"))).ok());
    // Both recorders start before the catalogue exists, so no request can be started without being
    // counted. Otherwise waitForAllAnswers() would compare incomplete numbers.
    m_logs = std::make_unique<LogCapture>(QStringList{QStringLiteral("StoreOwnerPOS"), QStringLiteral("PerformanceService")});
    m_answers = std::make_unique<AnswersTaken>(QString());
    // A failed cleanup() leaves its texts in the list. Without this they would fail the following
    // test as well.
    m_uncaught.clear();
    m_catalogue = std::make_unique<PosCatalogue>(QStringLiteral("s1"), QStringLiteral("Corner Store"));
    // The waits in the search tests are chosen against these 150 ms: 100 ms is too short for a
    // search to go out, and 300 ms is long enough for one that was not cancelled.
    m_catalogue->setSearchDebounceInterval(150);
}

void TestPosCatalogue::cleanup()
{
    // The catalogue goes first and the list of uncaught errors is read last, so errors raised
    // while it is torn down still count. Resetting an empty pointer does nothing, which matters
    // for tests that already closed the catalogue.
    m_catalogue.reset();
    m_logs.reset();
    m_answers.reset();
    QVERIFY2(m_uncaught.isEmpty(), qPrintable(m_uncaught.join('\n')));
}

void TestPosCatalogue::loadAll(const Json &list)
{
    m_backend->on("POST", kProducts, productPage(list, false));
    QVERIFY(awaitTask(m_catalogue->fetchProductsByCategory(QStringLiteral("all"))).ok());
    QCOMPARE(ids(m_catalogue->state().products), ids(list));
    // The script and the recorded requests are dropped once the cache is filled, so a caller can
    // script its own answers and count its requests from zero.
    m_backend->clearScript();
    m_backend->clearRequests();
}

// Waits in two steps: first until as many requests have stopped as started, then until as many
// answers were taken by the client. With two requests out, that means two "stopped" lines and two
// answers. The numbers come from the log and not from the backend's list, so clearRequests() does
// not disturb them. Both sides are read again on each try, so a request started meanwhile is
// waited for too.
void TestPosCatalogue::waitForAllAnswers()
{
    const auto count = [this](const QString &what) {
        return m_logs->lines().filter(QStringLiteral("Dummy HTTP metric ") + what).size();
    };
    QTRY_VERIFY(count(QStringLiteral("stopped: ")) >= count(QStringLiteral("started: ")));
    QTRY_VERIFY(m_answers->count() >= count(QStringLiteral("started: ")));
}

// ---- categories ----

void TestPosCatalogue::categories_data()
{
    QTest::addColumn<QString>("before");         // chosen before the reload
    QTest::addColumn<FakeResponse>("answer");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("error");

    // What the first load lists. A failed reload must leave exactly this on show.
    const QStringList old{"all", "c1", "c2", "c3"};
    QTest::newRow("selection kept") << "c2" << categoryList({"c1", "c2"}) << QStringList{"all", "c1", "c2"} << "c2" << "";
    // c3 was listed by the first load but is missing from the second, so the selection can no
    // longer stand and falls back to "all".
    QTest::newRow("selection gone: All") << "c3" << categoryList({"c1", "c2"}) << QStringList{"all", "c1", "c2"} << "all"
                                         << "";
    QTest::newRow("none linked: All alone") << "c1" << categoryList({}) << QStringList{"all"} << "all" << "";
    // The HTTP code and the status inside the body are both 201 here; the list is taken just as
    // with 200.
    QTest::newRow("created counts as success")
        << "c1" << FakeResponse::json(201, J(R"({"status":201,"response":[{"id":"c1","category_name":"Tea"}]})"))
        << QStringList{"all", "c1"} << "c1" << "";
    // A 200 without a "response" key is treated as a failure and keeps the old list, unlike the
    // empty list two rows up, which is a valid answer and leaves "All" alone.
    QTest::newRow("no response") << "c1" << FakeResponse::json(200, J(R"({"status":200})")) << old << "c1"
                                 << "No categories found";
    QTest::newRow("refused with message") << "c1" << FakeResponse::envelope(403, Json(), "Store is closed") << old << "c1"
                                          << "Store is closed";
    // HTTP says 200, but the status inside the body says 500. The body's status decides, and with
    // no message to show, the standard text stands in.
    QTest::newRow("refused without message") << "c1" << FakeResponse::json(200, J(R"({"status":500})")) << old << "c1"
                                             << "No categories found";
    // With no body there is no status to judge, and this case has a text of its own.
    QTest::newRow("no body") << "c1" << FakeResponse::text(204, {}) << old << "c1" << "Failed to fetch categories";
    QTest::newRow("server error") << "c1" << FakeResponse::json(500, J("{}")) << old << "c1"
                                  << QStringLiteral("Error: ") + kServerRefused;
}

// Loads three categories, selects one, then reloads with the row's answer. A successful reload
// must ask for the products of the selection that remains; a failed one must ask for none and
// leave the way open for a retry.
void TestPosCatalogue::categories()
{
    QFETCH(QString, before);
    QFETCH(FakeResponse, answer);
    QFETCH(QStringList, listed);
    QFETCH(QString, selected);
    QFETCH(QString, error);

    PosCatalogue &catalogue = *m_catalogue;
    m_backend->on("POST", kProducts, productPage(records({"p1"}), false));
    m_backend->on("POST", kCategories, categoryList({"c1", "c2", "c3"}));
    QVERIFY(awaitTask(catalogue.fetchCategories()).ok());
    QCOMPARE(ids(catalogue.state().categories), (QStringList{"all", "c1", "c2", "c3"}));
    QCOMPARE(jsonString(catalogue.state().categories[0], "category_name"), QStringLiteral("All"));
    QCOMPARE(catalogue.state().selectedCategoryId, QStringLiteral("all"));
    // The first products follow the categories.
    QTRY_COMPARE(ids(catalogue.state().products), QStringList{"p1"});
    QCOMPARE(m_backend->requestsTo("POST", kCategories).first().body, QByteArray(R"({"store_id":"s1"})"));

    catalogue.selectCategory(before);
    // One request followed the first category list and the second comes from selectCategory().
    // Both must be out and answered before the list of requests is cleared, or a late one would be
    // counted as the reload's.
    QTRY_COMPARE(m_backend->countOf("POST", kProducts), 2);
    QTRY_VERIFY(!catalogue.productsLoad()->isLoading());
    m_backend->clearRequests();

    // Takes the place of the three-category answer scripted above, so the second fetch gets the
    // row's answer.
    m_backend->on("POST", kCategories, answer);
    QVERIFY(awaitTask(catalogue.fetchCategories()).ok());
    QCOMPARE(ids(catalogue.state().categories), listed);
    QCOMPARE(catalogue.state().selectedCategoryId, selected);
    QCOMPARE(catalogue.categoriesLoad()->failureText(), error);
    QVERIFY(!catalogue.categoriesLoad()->isLoading());

    if (error.isEmpty()) {
        // The kept or fallen-back selection's first page is asked.
        QTRY_COMPARE(m_backend->countOf("POST", kProducts), 1);
        // For "selection gone" this is "all", not c3: the products are asked after the selection
        // has been corrected.
        QCOMPARE(categoryOf(m_backend->requestsTo("POST", kProducts).first()), selected);
        return;
    }
    // No QTRY here: once the awaited fetch is done, a failed reload must already have left the
    // product load idle.
    QVERIFY(!catalogue.productsLoad()->isLoading());
    QCOMPARE(m_backend->countOf("POST", kProducts), 0);
    // The grid says the failure over what it showed, and its Retry asks the categories again.
    QCOMPARE(catalogue.productsLoad()->failureText(), error);
    QVERIFY(catalogue.productsLoad()->isStale());
    // Retry clears the error once the list arrives.
    m_backend->on("POST", kCategories, categoryList({"c1"}));
    catalogue.retryCategories();
    // Read without turning the event loop, so the old error has to go at the moment of the retry
    // and not when the answer comes.
    QVERIFY(catalogue.categoriesLoad()->isLoading());
    QVERIFY(catalogue.categoriesLoad()->failureText().isEmpty());
    QTRY_COMPARE(ids(catalogue.state().categories), (QStringList{"all", "c1"}));
    QVERIFY(!catalogue.categoriesLoad()->isLoading());
}

// ---- product pages ----

void TestPosCatalogue::firstPage_data()
{
    QTest::addColumn<FakeResponse>("answer");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("hasNext");

    // What loadAll() put on show before the row's answer. Rows that expect it say that a failure
    // does not empty the grid.
    const QStringList before{"p1", "p2"};
    QTest::newRow("more to come") << productPage(records({"p3"}), true) << QStringList{"p3"} << "" << true;
    QTest::newRow("last page") << productPage(records({"p3"}), false) << QStringList{"p3"} << "" << false;
    // Without any has_next the page counts as the last one, so a missing field cannot lead to
    // endless paging.
    QTest::newRow("no paging: last") << FakeResponse::json(200, J(R"({"status":200,"response":[{"id":"p3"}]})"))
                                     << QStringList{"p3"} << "" << false;
    QTest::newRow("has_next beside the status")
        << FakeResponse::json(200, J(R"({"status":200,"response":[{"id":"p3"}],"has_next":true})")) << QStringList{"p3"}
        << "" << true;
    // For products a success without "response" does replace what was shown, with an empty grid
    // and a message. The category list keeps its old entries in the same case.
    QTest::newRow("no response: emptied") << FakeResponse::json(200, J(R"({"status":200})")) << QStringList{}
                                          << "No products found" << false;
    // A refusal is a failure; what was shown stays behind the error.
    QTest::newRow("refused with message") << FakeResponse::envelope(400, Json(), "Category hidden") << before
                                          << "Category hidden" << false;
    // The 404 stands only in the body of an HTTP 200, and it is enough to make the answer a
    // refusal.
    QTest::newRow("refused without message") << FakeResponse::json(200, J(R"({"status":404})")) << before
                                             << "No products found" << false;
    QTest::newRow("no body") << FakeResponse::text(204, {}) << before << "Failed to fetch products" << false;
    QTest::newRow("server error") << FakeResponse::json(500, J("{}")) << before << QStringLiteral("Error: ") + kServerRefused
                                  << false;
}

void TestPosCatalogue::firstPage()
{
    QFETCH(FakeResponse, answer);
    QFETCH(QStringList, shown);
    QFETCH(QString, error);
    QFETCH(bool, hasNext);

    loadAll(records({"p1", "p2"}));
    PosCatalogue &catalogue = *m_catalogue;
    m_backend->on("POST", kProducts, answer);
    // Holding the answer opens a gap between request and answer in which the loading state can be
    // read without racing the backend.
    m_backend->hold("POST", kProducts);
    auto done = startTask(catalogue.fetchProductsByCategory(QStringLiteral("c1")));
    QVERIFY(catalogue.productsLoad()->isLoading());
    QVERIFY(catalogue.productsLoad()->failureText().isEmpty());
    // release() is meant for an answer that is already held, so the request has to have reached
    // the backend first.
    QTRY_COMPARE(m_backend->heldCount("POST", kProducts), 1);
    m_backend->release("POST", kProducts);
    QTRY_VERIFY(done->finished);
    QVERIFY(done->ok());
    QCOMPARE(ids(catalogue.state().products), shown);
    QCOMPARE(catalogue.productsLoad()->failureText(), error);
    QCOMPARE(catalogue.state().hasNextPage, hasNext);
    QVERIFY(!catalogue.productsLoad()->isLoading());
    // Comparing the bytes fixes the key order, the page size of 500 and the empty customer. No
    // guest key is expected, since this test sets no session.
    QCOMPARE(m_backend->requestsTo("POST", kProducts).first().body,
             QByteArray(R"({"store_id":"s1","query":{"parent_category_id":"c1"},"page":1,"page_size":500,)"
                        R"("store_access":true,"customer_user_id":""})"));
}

void TestPosCatalogue::nextPage_data()
{
    QTest::addColumn<FakeResponse>("answer");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("hasNext");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("askedNext");   // the page the following loadMore asks; 0 for none
    QTest::addColumn<QString>("logged");  // the failure's log line

    // From page 1 the call fetches page 2, appends p2 to p1 and moves currentPage to 2, so the
    // following call asks page 3.
    QTest::newRow("appended") << productPage(records({"p2"}), true, 2) << QStringList{"p1", "p2"} << true << 2 << 3
                              << "";
    // currentPage stays 1 and has_next stays true after a failure, so the following call asks page
    // 2 again and no page is skipped.
    QTest::newRow("failed: same page again") << FakeResponse::json(500, J("{}")) << QStringList{"p1"} << true << 1 << 2
                                             << QStringLiteral("Error loading more products: ") + kServerError;
    QTest::newRow("refused: same page again") << FakeResponse::envelope(503, Json(), "Busy") << QStringList{"p1"} << true
                                              << 1 << 2 << "Error loading more products: Busy";
    // An answer without records still counts as page 2, but it ends the paging: the second call
    // sends nothing, hence the 0.
    QTest::newRow("nothing under response: paging ends") << FakeResponse::json(200, J(R"({"status":200})"))
                                                         << QStringList{"p1"} << false << 2 << 0 << "";
}

// Loads a first page, then calls loadMoreProducts() twice: once for the row's answer and once to
// see which page the catalogue goes on with.
void TestPosCatalogue::nextPage()
{
    QFETCH(FakeResponse, answer);
    QFETCH(QStringList, shown);
    QFETCH(bool, hasNext);
    QFETCH(int, page);
    QFETCH(int, askedNext);
    QFETCH(QString, logged);

    PosCatalogue &catalogue = *m_catalogue;
    // The three answers are handed out in request order. The third is used only where the row
    // expects another request; when paging has ended it is never fetched.
    m_backend->onSequence("POST", kProducts,
                         {productPage(records({"p1"}), true), answer, productPage(records({"p9"}), false, askedNext)});
    QVERIFY(awaitTask(catalogue.fetchProductsByCategory(QStringLiteral("c1"))).ok());
    QVERIFY(m_logs->lines().contains(QStringLiteral("Loaded 1 products, page: 1, has_next: true, total_pages: 9")));

    QVERIFY(awaitTask(catalogue.loadMoreProducts()).ok());
    QCOMPARE(ids(catalogue.state().products), shown);
    QCOMPARE(catalogue.state().hasNextPage, hasNext);
    QCOMPARE(catalogue.state().currentPage, page);
    QVERIFY(catalogue.productsLoad()->failureText().isEmpty());   // a further page fails quietly
    QVERIFY(!catalogue.state().isLoadingMore);
    // The filter returns every matching line, so this also fails when one failure is logged twice.
    QCOMPARE(m_logs->lines().filter(QStringLiteral("Error loading more")), logged.isEmpty() ? QStringList() : QStringList{logged});
    // A further page asks what the first asked, with its own number.
    Json second = m_backend->requestsTo("POST", kProducts).at(1).json();
    QCOMPARE(jsonInt(second, "page"), 2);
    // Giving an existing key a new value leaves its position alone, so after this the two bodies
    // can be compared byte for byte, key order included.
    second["page"] = 1;
    QCOMPARE(jsonBytes(second), m_backend->requestsTo("POST", kProducts).at(0).body);

    QVERIFY(awaitTask(catalogue.loadMoreProducts()).ok());
    // The result is 1, 2, 3 after a good page, 1, 2, 2 after a failed one and 1, 2 when paging has
    // ended.
    QList<int> expected{1, 2};
    if (askedNext)
        expected << askedNext;
    QCOMPARE(pagesAsked(*m_backend, kProducts), expected);
}

// After a search, loadMoreProducts() has to go on with the search and not with the selected
// category. Nothing was cached beforehand, so only records from the store's answers can appear.
void TestPosCatalogue::searchPagesFollowHasNext()
{
    PosCatalogue &catalogue = *m_catalogue;
    // The store search's pages come from the search, with its query, until one says there are no more.
    m_backend->onSequence("POST", kSearch, {searchPage(records({"s1"}), true), searchPage(records({"s2"}))});
    QVERIFY(awaitTask(catalogue.searchProducts(QStringLiteral("milk"))).ok());
    QCOMPARE(ids(catalogue.state().products), QStringList{"s1"});
    QVERIFY(catalogue.state().hasNextPage);

    QVERIFY(awaitTask(catalogue.loadMoreProducts()).ok());
    QCOMPARE(ids(catalogue.state().products), (QStringList{"s1", "s2"}));
    QVERIFY(!catalogue.state().hasNextPage);
    const Json second = m_backend->requestsTo("POST", kSearch).at(1).json();
    QCOMPARE(jsonInt(second, "page"), 2);
    QCOMPARE(jsonString(second, "query"), QStringLiteral("milk"));
    QCOMPARE(m_backend->countOf("POST", kProducts), 0);
}

void TestPosCatalogue::fillUntilScrollable_data()
{
    QTest::addColumn<int>("lastPage");
    QTest::addColumn<QList<int>>("asked");

    // Two records a page; the view is full at five.
    QTest::newRow("pages until the view is full") << 9 << QList<int>{1, 2, 3};
    // Two pages give four records, still short of five, but page 2 reports no next page. The end
    // of the data wins over a view that wants more.
    QTest::newRow("pages until the last") << 2 << QList<int>{1, 2};
}

void TestPosCatalogue::fillUntilScrollable()
{
    QFETCH(int, lastPage);
    QFETCH(QList<int>, asked);

    PosCatalogue &catalogue = *m_catalogue;
    // Answers by the page asked, with ids such as p2a and p2b, so no id occurs twice and the count
    // of products is the count of records received.
    m_backend->onHandler("POST", kProducts, [lastPage](const RecordedRequest &request) {
        const int page = int(jsonInt(request.json(), "page"));
        const std::string prefix = "p" + std::to_string(page);
        Json list = Json::array({product((prefix + "a").c_str(), "a"), product((prefix + "b").c_str(), "b")});
        return productPage(list, page < lastPage, page);
    });
    int asks = 0;
    // Plays the part of the view, which knows whether it can scroll. With data left, the sizes run
    // 2, 4, 6: after 2 and 4 it asks for more, after 6 it is content, which makes three pages.
    catalogue.setNeedsMore([&] {
        ++asks;
        return catalogue.state().products.size() < 5;
    });
    QVERIFY(awaitTask(catalogue.fetchProductsByCategory(QStringLiteral("all"))).ok());
    // Compared at once after the await, so the fetch may finish only when its filling pages are
    // done too.
    QCOMPARE(pagesAsked(*m_backend, kProducts), asked);
    QCOMPARE(catalogue.state().products.size(), size_t(asked.size() * 2));
    QCOMPARE(catalogue.state().currentPage, asked.last());
    // Shows that the hook was consulted at all, so the paging was not decided by has_next alone.
    QVERIFY(asks > 0);
}

// ---- answers matched to their request ----

void TestPosCatalogue::staleAnswersDropped_data()
{
    // Each row brings its own script and its own steps as functions. The shared test body then
    // releases the held answers in the reversed order.
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<Drive>("drive");
    QTest::addColumn<QString>("path");   // whose answers are held
    QTest::addColumn<int>("held");
    QTest::addColumn<QStringList>("shown");

    // The handler answers by the category asked, not by a fixed sequence, so each request keeps
    // its own record: a1 for c1 and b1 for c2. Whichever shows in the end tells whose answer was
    // taken.
    QTest::newRow("older category") << Setup([](FakeBackend &backend) {
        backend.onHandler("POST", kProducts, [](const RecordedRequest &request) {
            return productPage(records({categoryOf(request) == QLatin1String("c1") ? "a1" : "b1"}), false);
        });
        backend.hold("POST", kProducts);
    }) << Drive([](PosCatalogue &catalogue, FakeBackend &) {
        catalogue.selectCategory(QStringLiteral("c1"));
        catalogue.selectCategory(QStringLiteral("c2"));
    }) << kProducts << 2 << QStringList{"b1"};

    QTest::newRow("older query") << Setup([](FakeBackend &backend) {
        backend.onHandler("POST", kSearch, [](const RecordedRequest &request) {
            return searchPage(records({jsonString(request.json(), "query") == QLatin1String("ab") ? "x1" : "y1"}));
        });
        backend.hold("POST", kSearch);
    }) << Drive([](PosCatalogue &catalogue, FakeBackend &) {
        spawn(catalogue.searchProducts(QStringLiteral("ab")));
        spawn(catalogue.searchProducts(QStringLiteral("abc")));
    }) << kSearch << 2 << QStringList{"y1"};

    // The overtaken request fails here. Its error must vanish with it, which the shared body sees
    // as an empty failure text.
    QTest::newRow("older query's failure") << Setup([](FakeBackend &backend) {
        backend.onHandler("POST", kSearch, [](const RecordedRequest &request) {
            return jsonString(request.json(), "query") == QLatin1String("ab") ? FakeResponse::json(500, J("{}"))
                                                                               : searchPage(records({"y1"}));
        });
        backend.hold("POST", kSearch);
    }) << Drive([](PosCatalogue &catalogue, FakeBackend &) {
        spawn(catalogue.searchProducts(QStringLiteral("ab")));
        spawn(catalogue.searchProducts(QStringLiteral("abc")));
    }) << kSearch << 2 << QStringList{"y1"};

    // The first page of c1 arrives freely; the hold begins only afterwards, so exactly the next
    // page of c1 and the first page of c2 are held. If a2 were appended to b1, two categories
    // would be mixed in one grid.
    QTest::newRow("older page") << Setup([](FakeBackend &backend) {
        backend.onHandler("POST", kProducts, [](const RecordedRequest &request) {
            if (categoryOf(request) == QLatin1String("c2"))
                return productPage(records({"b1"}), false);
            return jsonInt(request.json(), "page") == 1 ? productPage(records({"a1"}), true)
                                                        : productPage(records({"a2"}), false, 2);
        });
    }) << Drive([](PosCatalogue &catalogue, FakeBackend &backend) {
        QVERIFY(awaitTask(catalogue.fetchProductsByCategory(QStringLiteral("c1"))).ok());
        backend.hold("POST", kProducts);
        spawn(catalogue.loadMoreProducts());
        // The further page has to be under way before the category changes, otherwise there would
        // be nothing to overtake.
        QTRY_VERIFY(catalogue.state().isLoadingMore);
        catalogue.selectCategory(QStringLiteral("c2"));
    }) << kProducts << 2 << QStringList{"b1"};

    // Local matches typed over a category still loading are not replaced by it.
    QTest::newRow("category under typing") << Setup([](FakeBackend &backend) {
        backend.onHandler("POST", kProducts, [](const RecordedRequest &request) {
            return categoryOf(request) == QLatin1String("c1") ? productPage(records({"a1"}), true)
                                                              : productPage(Json::array({product("m1", "milk")}), false);
        });
    }) << Drive([](PosCatalogue &catalogue, FakeBackend &backend) {
        QVERIFY(awaitTask(catalogue.fetchProductsByCategory(QStringLiteral("all"))).ok());
        backend.hold("POST", kProducts);
        catalogue.selectCategory(QStringLiteral("c1"));
        // Ten seconds keep the store search from going out during the test, so the single held
        // answer is the one for c1.
        catalogue.setSearchDebounceInterval(10000);
        // Matching runs over the products of "All" fetched above, so m1 is found although c1 is
        // the selected category.
        catalogue.onSearchChanged(QStringLiteral("milk"));
        QCOMPARE(ids(catalogue.state().products), QStringList{"m1"});
        QVERIFY(!catalogue.state().hasNextPage);   // the matches are not a category's pages
    }) << kProducts << 1 << QStringList{"m1"};
}

// Runs the row's steps, lets the newest answer in, then the older ones, and expects the grid to be
// the same before and after. The loading flags and the failure text must be settled too, since a
// dropped answer must not leave a spinner behind.
void TestPosCatalogue::staleAnswersDropped()
{
    QFETCH(Setup, setup);
    QFETCH(Drive, drive);
    QFETCH(QString, path);
    QFETCH(int, held);
    QFETCH(QStringList, shown);

    setup(*m_backend);
    drive(*m_catalogue, *m_backend);
    // A failing check inside drive() returns only from that function. Stopping here avoids waiting
    // for answers that were never asked for.
    if (QTest::currentTestFailed())
        return;
    // The newest answer first; the older one arrives after it and is dropped.
    QTRY_COMPARE(m_backend->heldCount("POST", path), held);
    m_backend->release("POST", path, FakeBackend::Which::Newest);
    QTRY_COMPARE(ids(m_catalogue->state().products), shown);
    m_backend->releaseAll("POST", path);
    // Without this wait the comparison below could pass simply because the older answer had not
    // arrived yet.
    waitForAllAnswers();
    QCOMPARE(ids(m_catalogue->state().products), shown);
    QVERIFY(!m_catalogue->productsLoad()->isLoading());
    QVERIFY(!m_catalogue->state().isLoadingMore);
    QCOMPARE(m_catalogue->productsLoad()->failureText(), QString());
}

void TestPosCatalogue::olderCategoryListDropped()
{
    // The first request is paired with c1 and the second with c2, so c2 on show means that the
    // newer request won.
    m_backend->onSequence("POST", kCategories, {categoryList({"c1"}), categoryList({"c2"})});
    m_backend->on("POST", kProducts, productPage(records({"p1"}), false));
    m_backend->hold("POST", kCategories);
    spawn(m_catalogue->fetchCategories());
    spawn(m_catalogue->fetchCategories());
    QTRY_COMPARE(m_backend->heldCount("POST", kCategories), 2);
    m_backend->release("POST", kCategories, FakeBackend::Which::Newest);
    QTRY_COMPARE(ids(m_catalogue->state().categories), (QStringList{"all", "c2"}));
    m_backend->releaseAll("POST", kCategories);
    waitForAllAnswers();
    QCOMPARE(m_backend->countOf("POST", kCategories), 2);
    QCOMPARE(ids(m_catalogue->state().categories), (QStringList{"all", "c2"}));
    QVERIFY(!m_catalogue->categoriesLoad()->isLoading());
    // Only the answered list started its products.
    QCOMPARE(m_backend->countOf("POST", kProducts), 1);
}

// ---- search ----

void TestPosCatalogue::searchOutcomes_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<FakeResponse>("answer");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("error");

    // The cache holds m1 "milk", m2 "milk bread", t1 "tea"; "milk" matches m1 then m2.
    const QStringList everything{"m1", "m2", "t1"};
    // The store returns s1 and m2, and the cache offers m1 and m2. The store's records lead in
    // their own order, m2 is not repeated, and m1 follows as the one the store did not return.
    QTest::newRow("store first, then local not returned")
        << "milk" << searchPage(Json::array({product("s1", "milk powder"), product("m2", "milk bread")}))
        << QStringList{"s1", "m2", "m1"} << "";
    // The store's single record is all there is to show, since no cached name contains "zzz".
    QTest::newRow("no local matches") << "zzz" << searchPage(records({"s1"})) << QStringList{"s1"} << "";
    QTest::newRow("blanks go as typed") << "   " << searchPage(records({"s1"})) << QStringList{"s1"} << "";
    // A failed store search is said over the local matches, which stay usable.
    QTest::newRow("failed, local stays") << "milk" << FakeResponse::json(500, J("{}")) << QStringList{"m1", "m2"}
                                         << QStringLiteral("Search error: ") + kServerRefused;
    // The store found nothing, but the grid is not empty, so no message is due. The same answer to
    // "zzz" further down does give one.
    QTest::newRow("nothing found, local stays") << "milk" << FakeResponse::json(200, J(R"({"status":200})"))
                                                << QStringList{"m1", "m2"} << "";
    QTest::newRow("failed") << "zzz" << FakeResponse::json(500, J("{}")) << everything
                            << QStringLiteral("Search error: ") + kServerRefused;
    // A missing body has its own wording and does not get the "Search error: " prefix that an HTTP
    // failure gets.
    QTest::newRow("no body") << "zzz" << FakeResponse::text(204, {}) << everything << "Search failed";
    QTest::newRow("nothing found") << "zzz" << FakeResponse::json(200, J(R"({"status":200})")) << QStringList{}
                                   << "No products found for \"zzz\"";
    // A refusal's own message is shown as it came, without a prefix, and the products from before
    // the search return.
    QTest::newRow("refused") << "zzz" << FakeResponse::envelope(429, Json(), "Too many searches") << everything
                             << "Too many searches";
}

void TestPosCatalogue::searchOutcomes()
{
    QFETCH(QString, query);
    QFETCH(FakeResponse, answer);
    QFETCH(QStringList, shown);
    QFETCH(QString, error);

    // Fills the cache that local matching works on; without it, no query could have local matches.
    loadAll(Json::array({product("m1", "milk"), product("m2", "milk bread"), product("t1", "tea")}));
    PosCatalogue &catalogue = *m_catalogue;
    m_backend->on("POST", kSearch, answer);
    m_backend->hold("POST", kSearch);
    auto done = startTask(catalogue.searchProducts(query));
    // Of the queries in the table only "milk" has matches in the cache. The checks on content and
    // staleness below depend on that.
    const bool local = query == QLatin1String("milk");
    // Local matches show at once and stay usable; without them the grid waits under a spinner.
    QVERIFY(catalogue.productsLoad()->isLoading());
    QCOMPARE(catalogue.productsLoad()->hasContent(), local);
    if (local)
        QCOMPARE(ids(catalogue.state().products), (QStringList{"m1", "m2"}));
    QTRY_COMPARE(m_backend->heldCount("POST", kSearch), 1);
    m_backend->release("POST", kSearch);
    QTRY_VERIFY(done->finished);
    QCOMPARE(ids(catalogue.state().products), shown);
    QCOMPARE(catalogue.productsLoad()->failureText(), error);
    // Stale means an error lying over local matches. For "zzz" a failure is reported too, but the
    // load does not count as stale.
    QCOMPARE(catalogue.productsLoad()->isStale(), local && !error.isEmpty());
    QVERIFY(!catalogue.productsLoad()->isLoading());
    QCOMPARE(jsonString(m_backend->requestsTo("POST", kSearch).first().json(), "query"), query);
}

// Covers both things that wait for the debounce: a typed text that becomes one store search, and
// an emptied field that becomes one product request.
void TestPosCatalogue::debounce()
{
    loadAll(Json::array({product("m1", "milk"), product("m2", "milk bread"), product("t1", "tea")}));
    PosCatalogue &catalogue = *m_catalogue;
    m_backend->on("POST", kSearch, searchPage(records({"s1"})));

    // Every keystroke shows local matches at once and starts the wait again.
    catalogue.onSearchChanged(QStringLiteral("te"));
    // Only "tea" contains "te". The comparison follows the keystroke directly, so local matching
    // may not wait for the timer or the store.
    QCOMPARE(ids(catalogue.state().products), QStringList{"t1"});
    catalogue.onSearchChanged(QStringLiteral("mil"));
    QCOMPARE(ids(catalogue.state().products), (QStringList{"m1", "m2"}));
    catalogue.onSearchChanged(QStringLiteral("milk "));
    QCOMPARE(catalogue.state().searchText, QStringLiteral("milk "));
    // Shorter than the debounce: no search is out yet.
    spinEventLoop(100);
    QCOMPARE(m_backend->countOf("POST", kSearch), 0);
    // The local matches for "milk " still include m1, whose name has no trailing blank, so the
    // blank does not count for matching. It does stay in the query that goes to the store, as
    // checked below.
    QTRY_COMPARE(ids(catalogue.state().products), (QStringList{"s1", "m1", "m2"}));
    QCOMPARE(m_backend->countOf("POST", kSearch), 1);
    QCOMPARE(jsonString(m_backend->requestsTo("POST", kSearch).first().json(), "query"), QStringLiteral("milk "));

    // Emptying the field shows the selected category again, after the same wait.
    m_backend->on("POST", kProducts, productPage(records({"c1a"}), false));
    // Selecting c1 gives the emptied field something other than "All" to return to, so the
    // category in the later request says whether the selection was respected.
    catalogue.selectCategory(QStringLiteral("c1"));
    QTRY_COMPARE(ids(catalogue.state().products), QStringList{"c1a"});
    m_backend->clearRequests();
    // Typed and emptied within one wait: the second change replaces the first, so "zz" is never
    // sent to the store.
    catalogue.onSearchChanged(QStringLiteral("zz"));
    catalogue.onSearchChanged(QStringLiteral(""));
    // Emptying must not ask at once; the request comes only when the wait is over.
    QCOMPARE(m_backend->countOf("POST", kProducts), 0);
    QTRY_COMPARE(m_backend->countOf("POST", kProducts), 1);
    QCOMPARE(categoryOf(m_backend->requestsTo("POST", kProducts).first()), QStringLiteral("c1"));
    QCOMPARE(m_backend->countOf("POST", kSearch), 0);
}

// Picking a category while a typed search still waits has to drop that search, clear the text and
// tell the field about it exactly once.
void TestPosCatalogue::choosingCategoryCancelsPendingSearch()
{
    loadAll(Json::array({product("m1", "milk")}));
    PosCatalogue &catalogue = *m_catalogue;
    m_backend->on("POST", kSearch, searchPage(records({"s1"})));
    m_backend->on("POST", kProducts, productPage(records({"c1a"}), false));
    // Listens before anything is typed, so the size of 1 below also shows that typing itself does
    // not emit the signal; only the clearing by the catalogue does.
    QSignalSpy cleared(&catalogue, &PosCatalogue::searchTextChanged);

    catalogue.onSearchChanged(QStringLiteral("milk"));
    QVERIFY(catalogue.isSearchPending());
    catalogue.selectCategory(QStringLiteral("c1"));
    QVERIFY(!catalogue.isSearchPending());
    QCOMPARE(cleared.size(), 1);
    QCOMPARE(cleared.first().first().toString(), QString());
    QVERIFY(catalogue.state().searchText.isEmpty());
    QCOMPARE(catalogue.state().selectedCategoryId, QStringLiteral("c1"));
    // The field showing the cleared text is no new change.
    catalogue.onSearchChanged(QString());
    QVERIFY(!catalogue.isSearchPending());

    QTRY_COMPARE(ids(catalogue.state().products), QStringList{"c1a"});
    // Twice the debounce passes without the cancelled search going out.
    spinEventLoop(300);
    QCOMPARE(m_backend->countOf("POST", kSearch), 0);
    // A second request here would mean that the empty text echoed by the field had been taken as a
    // change and had started a wait of its own.
    QCOMPARE(m_backend->countOf("POST", kProducts), 1);
    QCOMPARE(ids(catalogue.state().products), QStringList{"c1a"});
}

// ---- requests carry the shopper and the position ----

void TestPosCatalogue::shopperKeysInRequests_data()
{
    // Null means that the setter is not called at all, which leaves the catalogue as it was built.
    QTest::addColumn<QString>("customer");   // null: none chosen
    QTest::addColumn<QString>("guest");
    QTest::addColumn<QByteArray>("productBody");
    QTest::addColumn<QByteArray>("searchBody");

    // Both ids are set, yet only the customer is sent: products and search follow the rule that
    // names a guest only when there is no customer.
    QTest::newRow("customer") << "u7" << "g1"
                              << QByteArray(R"({"store_id":"s1","query":{},"page":1,"page_size":500,"store_access":true,)"
                                            R"("customer_user_id":"u7"})")
                              << QByteArray(R"({"customer_user_id":"u7","is_store":false,"lat":12.5,"lng":77.25,"page":1,)"
                                            R"("query":"dal","store_access":true,"store_id":"s1"})");
    // Without a customer the key stays in the body as an empty string, and the guest session comes
    // last in both bodies, although their other keys are ordered differently.
    QTest::newRow("guest") << QString() << "g1"
                           << QByteArray(R"({"store_id":"s1","query":{},"page":1,"page_size":500,"store_access":true,)"
                                         R"("customer_user_id":"","guest_session_id":"g1"})")
                           << QByteArray(R"({"customer_user_id":"","is_store":false,"lat":12.5,"lng":77.25,"page":1,)"
                                         R"("query":"dal","store_access":true,"store_id":"s1","guest_session_id":"g1"})");
    QTest::newRow("neither") << QString() << QString()
                             << QByteArray(R"({"store_id":"s1","query":{},"page":1,"page_size":500,"store_access":true,)"
                                           R"("customer_user_id":""})")
                             << QByteArray(R"({"customer_user_id":"","is_store":false,"lat":12.5,"lng":77.25,"page":1,)"
                                           R"("query":"dal","store_access":true,"store_id":"s1"})");
}

void TestPosCatalogue::shopperKeysInRequests()
{
    QFETCH(QString, customer);
    QFETCH(QString, guest);
    QFETCH(QByteArray, productBody);
    QFETCH(QByteArray, searchBody);

    PosCatalogue &catalogue = *m_catalogue;
    if (!customer.isNull())
        catalogue.setCustomerUserId(customer);
    if (!guest.isNull())
        catalogue.setGuestSessionId(guest);
    // The position appears only in the search body. The product request has no coordinates, so its
    // expected bytes are the same wherever the shopper is.
    catalogue.setLocation(12.5, 77.25);
    m_backend->on("POST", kProducts, productPage(records({"p1"}), false));
    m_backend->on("POST", kSearch, searchPage(records({"s1"})));
    QVERIFY(awaitTask(catalogue.fetchProductsByCategory(QStringLiteral("all"))).ok());
    QVERIFY(awaitTask(catalogue.searchProducts(QStringLiteral("dal"))).ok());
    QCOMPARE(m_backend->requestsTo("POST", kProducts).first().body, productBody);
    QCOMPARE(m_backend->requestsTo("POST", kSearch).first().body, searchBody);
    QCOMPARE(m_backend->requestsTo("POST", kProducts).first().header("authorization"), QByteArray("Bearer tok-1"));
}

// ---- the product card's quantity and minus control ----

void TestPosCatalogue::cartQuantity_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<int>("quantity");
    QTest::addColumn<QString>("combination");

    // Two lines belong to p1, one by product_id and one by id. The first counts 2, since
    // enquired_quantity goes before the 9 under quantity, and the second counts 1, which gives 3.
    // The combination c9 comes from the first line; the p2 line must not be counted.
    const QByteArray lines = R"([{"product_id":"p1","enquired_quantity":2,"quantity":9,"product_combination_id":"c9"},)"
                             R"({"id":"p1","quantity":1},{"product_id":"p2","quantity":5}])";
    // The record and the cart both give 3 here, so this row mainly fixes the combination, which
    // comes from the cart line even when the record has its own quantity.
    QTest::newRow("record's own quantity") << QByteArray(R"({"id":"p1","quantity":3})") << lines << 3 << "c9";
    QTest::newRow("negative own quantity: the cart's") << QByteArray(R"({"id":"p1","quantity":-1})") << lines << 3 << "c9";
    // A quantity given as text is not read as 4; the record is treated as having none and the
    // cart's sum of 3 is used.
    QTest::newRow("text quantity: the cart's") << QByteArray(R"({"id":"p1","quantity":"4"})") << lines << 3 << "c9";
    // The line names no combination, so its own id p1 takes that place in the call.
    QTest::newRow("line without combination: its id") << QByteArray(R"({"id":"p1"})")
                                                       << QByteArray(R"([{"id":"p1","quantity":4}])") << 4 << "p1";
    // The number 5 and the text "5" have to count as the same product. The line has no quantity
    // and adds 0, and its numeric combination 11 is passed on as text.
    QTest::newRow("numeric ids match as text") << QByteArray(R"({"id":5})")
                                               << QByteArray(R"([{"product_id":"5","product_combination_id":11}])") << 0
                                               << "11";
    QTest::newRow("not in the cart") << QByteArray(R"({"id":"p3"})") << lines << 0 << "";
    // A record without an id must not match a line by accident. The minus call still goes out,
    // with both ids empty.
    QTest::newRow("no id") << QByteArray(R"({"product_name":"Tea"})") << lines << 0 << "";
}

void TestPosCatalogue::cartQuantity()
{
    QFETCH(QByteArray, record);
    QFETCH(QByteArray, lines);
    QFETCH(int, quantity);
    QFETCH(QString, combination);

    auto *cart = new RecordingCart(m_catalogue.get());
    m_catalogue->setCartHalf(cart);
    // The lines are the third argument; productQuantityInCart() and decrementProduct() work from
    // what is handed over here.
    m_catalogue->setCart(1, 10.0, J(lines.constData()));
    const Json product = J(record.constData());
    QCOMPARE(m_catalogue->productQuantityInCart(product), quantity);
    m_catalogue->decrementProduct(product);
    // For p3, which is not in the cart, this reads "decrementCartItem [] p3": the brackets make an
    // empty combination visible. The list holds exactly one entry, so one click may not call the
    // cart twice.
    QCOMPARE(cart->calls, QStringList{QStringLiteral("decrementCartItem [%1] %2").arg(combination, jsonString(product, "id"))});
}

// ---- start-up, hooks and preferences ----

void TestPosCatalogue::startUpOrderAndHooks()
{
    PosCatalogue &catalogue = *m_catalogue;
    auto *cart = new RecordingCart(&catalogue);
    catalogue.setCartHalf(cart);
    m_backend->on("POST", kCategories, categoryList({"c1"}));
    m_backend->on("POST", kProducts, productPage(records({"p1"}), false));
    DesktopActionController controller;
    int focused = 0;
    // start() registers the search and refresh hooks with the controller and begins the loading.
    // The five cart calls are compared right after it, so they must be made before start()
    // returns, in this order.
    catalogue.start(&controller, [&focused] { ++focused; });
    QCOMPARE(cart->calls, (QStringList{"fetchOwnerName", "fetchPaymentMethods", "fetchStoreBankDetails",
                                       "fetchAvailableTables", "initLocationAndCart"}));
    QTRY_COMPARE(ids(catalogue.state().products), QStringList{"p1"});

    // The controller knows nothing of the field; it reaches the function given to start(), which
    // raises the counter.
    QVERIFY(controller.focusSearch());
    QCOMPARE(focused, 1);
    cart->calls.clear();
    // A refresh revalidates the cart and asks the order methods again, but does not repeat the
    // start-up calls. The categories are fetched a second time, and their products follow.
    QVERIFY(controller.refreshProducts());
    QCOMPARE(cart->calls, (QStringList{"validateCart", "fetchOrderMethods"}));
    QTRY_COMPARE(m_backend->countOf("POST", kCategories), 2);

    cart->calls.clear();
    // Does the same as the refresh above but can be awaited, so the third category request is
    // counted without a retry.
    QVERIFY(awaitTask(catalogue.pullToRefresh()).ok());
    QCOMPARE(cart->calls, (QStringList{"validateCart", "fetchOrderMethods"}));
    QCOMPARE(m_backend->countOf("POST", kCategories), 3);
    QVERIFY(!catalogue.categoriesLoad()->isLoading());

    cart->calls.clear();
    catalogue.handleAddToCart(product("p1", "Tea"));
    QCOMPARE(cart->calls, QStringList{"handleAddToCart p1"});

    // The cart writes a shown product's quantity as a new copy in its place.
    QSignalSpy changed(&catalogue, &PosCatalogue::productChanged);
    // The refresh may still be loading products. Its answer would replace the list and with it the
    // quantity written next, so the load has to be over first.
    QTRY_VERIFY(!catalogue.productsLoad()->isLoading());
    catalogue.setProductQuantity(QStringLiteral("p1"), 2);
    QCOMPARE(changed.size(), 1);
    // No cart lines were handed over in this test, so the 2 can only come from the quantity
    // written into the record.
    QCOMPARE(catalogue.productQuantityInCart(catalogue.state().products[0]), 2);

    // A hook left behind by a closed counter does nothing.
    m_catalogue.reset();
    // The controller outlives the catalogue here. The call still returns true, so it has to be
    // harmless once the catalogue is gone.
    QVERIFY(controller.refreshProducts());
}

void TestPosCatalogue::viewPreferences()
{
    // With nothing stored, the values read below are the defaults. Preferences left by an earlier
    // test would hide them.
    Preferences::clear();
    m_catalogue->loadViewPreferences();
    QCOMPARE(m_catalogue->state().view.categoryLayout, QStringLiteral("left"));
    QCOMPARE(m_catalogue->state().view.categorySize, 85.0);
    QCOMPARE(m_catalogue->state().view.productCardSize, 220.0);
    QCOMPARE(m_catalogue->state().view.textOnlyMode, false);
    QCOMPARE(m_catalogue->state().optionsLayout, QStringLiteral("dropdown"));
    QCOMPARE(m_catalogue->state().useOnscreenKeyboard, false);

    Preferences::setString(PosViewPreferenceKeys::kCategoryLayout, QStringLiteral("top"));
    Preferences::setDouble(PosViewPreferenceKeys::kCategorySize, 120);
    Preferences::setDouble(PosViewPreferenceKeys::kProductCardSize, 280);
    Preferences::setBool(PosViewPreferenceKeys::kTextOnlyMode, true);
    Preferences::setString(PosViewPreferenceKeys::kOptionsLayout, QStringLiteral("inline"));
    Preferences::setBool(PosViewPreferenceKeys::kUseOnscreenKeyboard, true);
    // Set before the preferences are loaded on purpose: the width asked, 900, is cut to 480, and
    // the load that follows must leave that value alone.
    m_catalogue->setCheckoutPanelWidth(900);
    QSignalSpy changed(m_catalogue.get(), &PosCatalogue::viewPreferencesChanged);
    m_catalogue->loadViewPreferences();
    // Six stored values change in one load, but listeners are told once, so a view has to rebuild
    // only once.
    QCOMPARE(changed.size(), 1);
    const PosCounterState &state = m_catalogue->state();
    QCOMPARE(state.view.categoryLayout, QStringLiteral("top"));
    QCOMPARE(state.view.categorySize, 120.0);
    QCOMPARE(state.view.productCardSize, 280.0);
    QCOMPARE(state.view.textOnlyMode, true);
    QCOMPARE(state.optionsLayout, QStringLiteral("inline"));
    QCOMPARE(state.useOnscreenKeyboard, true);
    // The panel's width is not a stored preference, and stays within its bounds.
    QCOMPARE(state.view.checkoutPanelWidth, 480.0);
    // Removes the stored values again, so a later catalogue starts from the defaults.
    Preferences::clear();
}

// Closes the catalogue while a category list, a product page and a search are all unanswered, then
// lets the answers in. Nothing may be touched or asked after the reset; an error raised by a late
// answer would end up in the list that cleanup() checks.
void TestPosCatalogue::deletingMidRequestIsSafe()
{
    m_backend->on("POST", kCategories, categoryList({"c1"}));
    m_backend->on("POST", kProducts, productPage(records({"p1"}), true));
    m_backend->on("POST", kSearch, searchPage(records({"s1"}), true));
    // Held before anything starts, so no answer can slip through and finish a request that is
    // meant to be open at the reset.
    for (const QString &path : {kCategories, kProducts, kSearch})
        m_backend->hold("POST", path);
    PosCatalogue &catalogue = *m_catalogue;
    // The view claims to want up to 100 products and the scripted page says there is more, so a
    // living catalogue would ask page 2 after the first answer. The function refers to the
    // catalogue, so it must not be called after the reset.
    catalogue.setNeedsMore([&catalogue] { return catalogue.state().products.size() < 100; });
    catalogue.start();
    spawn(catalogue.fetchProductsByCategory(QStringLiteral("c1")));
    spawn(catalogue.searchProducts(QStringLiteral("tea")));
    // Starts the debounce as well, so a timer comes into play in addition to the open requests.
    catalogue.onSearchChanged(QStringLiteral("te"));
    QTRY_COMPARE(m_backend->heldCount("POST", kSearch), 1);
    // Just the direct fetch for c1 is out. The products that start() leads to wait for the
    // category list, which is still held.
    QTRY_COMPARE(m_backend->heldCount("POST", kProducts), 1);
    QTRY_COMPARE(m_backend->heldCount("POST", kCategories), 1);
    // From here on the reference taken above is dangling, so the rest of the test speaks only to
    // the backend and the log.
    m_catalogue.reset();
    // Every answer arrives after the counter closed and changes nothing.
    for (const QString &path : {kCategories, kProducts, kSearch})
        m_backend->releaseAll("POST", path);
    waitForAllAnswers();
    // Still the single search and the single product request from before the reset: no late answer
    // led to a next page, and the late category list did not ask for its products.
    QCOMPARE(m_backend->countOf("POST", kSearch), 1);
    QCOMPARE(m_backend->countOf("POST", kProducts), 1);
}

DORMEK_TEST_GUILESS_MAIN(TestPosCatalogue)
} // namespace test_pos_catalogue

#include "test_pos_catalogue.moc"
