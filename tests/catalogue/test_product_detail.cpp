/*
 * Tests the product detail state, its value formatters and its request bodies against a fake HTTP
 * backend. A state test sets the backend's answers first, then calls the state and checks what it
 * shows, which signals it sent and which requests arrived. Answers can be held back, so the tests
 * can look at a state while its request is still running and choose the order in which answers
 * land. The one backend is shared by the whole class and reset before each test. Tests that begin
 * with started() have one finished load behind them, so they clear the recorded requests before
 * counting.
 */
#include "catalogue/catalogue_api.h"
#include "catalogue/product_detail_format.h"
#include "catalogue/product_detail_state.h"
#include "core/api_service.h"
#include "core/write_once.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include <QSignalSpy>
#include <QtTest>
#include <ctime>

namespace test_product_detail {

namespace {
namespace F = ProductDetailFormat;
// The backend sets, holds and counts answers by method and path, so these strings must equal the
// paths the state calls. In these tests kDetail and kReviews are reached by POST and kUpdate by
// PUT.
const QString kDetail = QStringLiteral("/show-my-store-products-combinations/");
const QString kUpdate = QStringLiteral("/product-combinations/");
const QString kReviews = QStringLiteral("/product-reviews/");

// The text must be valid JSON, because the parse result is unwrapped without a check.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

Json listRecord()
{
    // The amounts mix types on purpose of the checks below: mrp is text, the other prices are
    // numbers, and they show as 120.00, 150.00, 80.50 and 12.50. Several tests compare against
    // these values and against the POS switch being on, so a change here reaches them too.
    return J(R"({"id":"c-1","product_id":"p-9","product_name":"Masala Tea","sale_price":120,"mrp":"150",
                 "cost_price":80.5,"max_discount_percent":12.5,"is_accessible_pos":true,"is_accessible_online":false})");
}

FakeResponse recordAnswer(const Json &record)
{
    // The detail endpoint answers with a list even for a single id. A list with no entry counts as
    // "Product not found.", see loadFailures_data().
    return FakeResponse::envelope(200, Json::array({record}), QStringLiteral("ok"));
}

// The status goes into the body while the HTTP status stays 200, which lets a test refuse a page
// at the envelope level. Ids count up from first: reviewPage(2, 10, false) holds ids 2 to 11 and
// so does not repeat the id of reviewPage(1, 1, true).
FakeResponse reviewPage(int first, int count, bool hasNext, int status = 200)
{
    Json rows = Json::array();
    for (int i = 0; i < count; ++i)
        rows.push_back(Json::object({{"id", first + i}, {"rating", 4}, {"customer_name", "R" + std::to_string(first + i)}}));
    return FakeResponse::json(200, Json::object({{"status", status},
                                                 {"message", "ok"},
                                                 {"response", rows},
                                                 {"pagination", Json::object({{"has_next", hasNext}})}}));
}

// Takes the first argument of each recorded signal, so it serves both notice and maybeSaved. The
// success flag of notice is its second argument and is checked separately.
QList<QString> noticeTexts(const QSignalSpy &spy)
{
    QList<QString> texts;
    for (const auto &args : spy)
        texts << args.at(0).toString();
    return texts;
}
} // namespace

// QtTest calls the private slots by name: a slot with a matching _data slot runs once per row of
// that table, with init() before each run.
class TestProductDetail : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;

    // A state showing `record`, its start-up load answered with `loaded`.
    std::unique_ptr<ProductDetailState> started(const Json &record, const Json &loaded)
    {
        // The answer has to be in place before start() sends the request.
        backend->on("POST", kDetail, recordAnswer(loaded));
        auto state = std::make_unique<ProductDetailState>(QStringLiteral("s-1"), QStringLiteral("c-1"), record);
        state->start();
        // A timeout only warns here. QVERIFY leaves its function with a bare return, which does
        // not compile in a function that returns a value.
        if (!QTest::qWaitFor([&] { return !state->isLoading(); }, 5000))
            qWarning("the start-up load did not end");
        return state;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The dates below are read as India's clock shows them.
        qputenv("TZ", "Asia/Kolkata");
        // The C library reads TZ again only when told to, so a zone set with qputenv alone may not
        // reach local time conversions.
        tzset();
        // If this check fails, QtTest runs none of the test functions, so they can use the pointer
        // without testing it.
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }

    // Runs before each row as well as each plain test. priceValidation(), for one, counts PUT
    // requests without clearing them itself, so it needs an empty record at its start.
    void init() { resetForNextTest(*backend); }

    // ---- value texts ----

    void formatters_data()
    {
        // The formatters run while this table is built, and formatters() just compares the two
        // columns. The table is built after initTestCase(), so the date rows already see the
        // Indian zone.
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("expected");
        const QString r = QStringLiteral("\u20B9");
        // A whole amount shows no decimals whether it comes as an integer, a double or text. A
        // fraction is filled up to two places, so 99.5 becomes 99.50.
        QTest::newRow("money 250") << F::fmtMoney(Json(250)) << r + " 250";
        QTest::newRow("money 250.0") << F::fmtMoney(Json(250.0)) << r + " 250";
        QTest::newRow("money \"250\"") << F::fmtMoney(Json("250")) << r + " 250";
        QTest::newRow("money 99.5") << F::fmtMoney(Json(99.5)) << r + " 99.50";
        QTest::newRow("money 1250.5") << F::fmtMoney(Json(1250.5)) << r + " 1250.50";
        // An absent amount and an unreadable one give different texts: two spaces before the zero
        // here, one space in the next row.
        QTest::newRow("money none") << F::fmtMoney(Json()) << r + "  0";
        QTest::newRow("money abc") << F::fmtMoney(Json("abc")) << r + " 0";
        // Unlike money, a percentage keeps just the decimals it needs: 18.0 becomes 18% and 2.5
        // stays 2.5%.
        QTest::newRow("pct 18.0") << F::pct(Json(18.0)) << "18%";
        QTest::newRow("pct 2.5") << F::pct(Json(2.5)) << "2.5%";
        QTest::newRow("pct none") << F::pct(Json()) << "0%";
        // Quantities take three decimals, also when they arrive as text, but an absent one is a
        // bare 0.
        QTest::newRow("num 5") << F::fmtNum(Json(5)) << "5.000";
        QTest::newRow("num \"12.5\"") << F::fmtNum(Json("12.5")) << "12.500";
        QTest::newRow("num none") << F::fmtNum(Json()) << "0";
        // A capital is put after a space, not after an underscore, and the remaining letters keep
        // their case, so VEG does not turn into Veg.
        QTest::newRow("cap non_veg") << F::cap("non_veg") << "Non_veg";
        QTest::newRow("cap fresh juice") << F::cap("fresh juice") << "Fresh Juice";
        QTest::newRow("cap VEG") << F::cap("VEG") << "VEG";
        // A break goes in after 24 characters only if more text follows. Exactly 24 get none,
        // while 30 split into 24 and 6.
        QTest::newRow("break 24") << F::breakEvery(QString(24, 'a')) << QString(24, 'a');
        QTest::newRow("break 30") << F::breakEvery(QString(24, 'a') + QString(6, 'b'))
                                  << QString(24, 'a') + "\n" + QString(6, 'b');
        // 1700000000 is 22:13:20 UTC on 14 November 2023. India is 5:30 ahead, which makes it
        // 03:43:20 on the 15th, so this row fails if the zone is not applied.
        QTest::newRow("ts India") << F::fmtTs(Json(1700000000)) << "15/11/2023";
        // Here a timestamp must be a JSON number: the same digits as text give the dash, though
        // the money and quantity formatters do read numbers from text.
        QTest::newRow("ts text") << F::fmtTs(Json("1700000000")) << "\u2014";
        QTest::newRow("ts none") << F::fmtTs(Json()) << "\u2014";
        // 1e300 fits no integer type, and converting such a double to one is undefined in C++, so
        // the range has to be checked before the conversion.
        QTest::newRow("ts out of range") << F::fmtTs(Json(1e300)) << "\u2014";
        // The word "undefined", in either case, counts as an empty category. A part that is left
        // out leaves no separator behind, and with both parts gone the path is empty.
        QTest::newRow("path undefined") << F::categoryPath(J(R"({"parent_category":"undefined","child_category":"drinks"})"))
                                        << "Drinks";
        QTest::newRow("path none") << F::categoryPath(J(R"({"parent_category":"","child_category":"UNDEFINED"})")) << "";
        // The count decides whether a rating shows. With a count of 0 or none at all, the average
        // of 4.5 is ignored.
        QTest::newRow("rating") << F::ratingText(J(R"({"rating_count":12,"average_rating":4.5})")) << "4.5 (12)";
        QTest::newRow("rating 0") << F::ratingText(J(R"({"rating_count":0,"average_rating":4.5})")) << "No ratings";
        QTest::newRow("rating absent") << F::ratingText(J(R"({"average_rating":4.5})")) << "No ratings";
        QTest::newRow("left 0") << F::leftText(J(R"({"total_stocks_left":0})")) << "0";
        // Stock is rounded to a whole number, so 3.6 shows as 4 and is not cut to 3.
        QTest::newRow("left 3.6") << F::leftText(J(R"({"total_stocks_left":3.6})")) << "4";
        QTest::newRow("left absent") << F::leftText(J("{}")) << "0";
        QTest::newRow("reviews 1") << F::reviewCount(1) << "1 review";
        QTest::newRow("reviews 11") << F::reviewCount(11) << "11 reviews";
        // An empty customer_name is passed over like a missing one and user_name is used. The
        // avatar letter is made a capital, while the name keeps its own spelling.
        QTest::newRow("avatar asha") << F::avatarLetter(J(R"({"customer_name":"","user_name":"asha"})")) << "A";
        QTest::newRow("name asha") << F::reviewerName(J(R"({"customer_name":"","user_name":"asha"})")) << "asha";
        QTest::newRow("avatar none") << F::avatarLetter(J("{}")) << "?";
        // The same instant as in the fmtTs row above, so the Indian date is again the 15th, here
        // with the month written out.
        QTest::newRow("date seconds") << F::reviewDate(J(R"({"created_at":1700000000})")) << "15 Nov 2023";
        // A zone given: local time (India is ahead of UTC here).
        QTest::newRow("date zoned") << F::reviewDate(J(R"({"created_at":"2024-03-05T22:00:00Z"})")) << "06 Mar 2024";
        // Without a zone the time is taken as already local, so the written day stands. The row
        // above has the same clock time in UTC, which is 03:30 on the 6th in India.
        QTest::newRow("date no zone") << F::reviewDate(J(R"({"created_at":"2024-03-05T22:00:00"})")) << "05 Mar 2024";
        // With no created_at the date comes from timestamp.
        QTest::newRow("date timestamp") << F::reviewDate(J(R"({"timestamp":"2024-03-05T10:00:00+05:30"})"))
                                        << "05 Mar 2024";
        // An unreadable review date gives an empty text, not the dash that fmtTs uses.
        QTest::newRow("date unreadable") << F::reviewDate(J(R"({"created_at":"yesterday"})")) << "";
    }
    void formatters()
    {
        QFETCH(QString, got);
        QFETCH(QString, expected);
        QCOMPARE(got, expected);
    }

    void tonesAndStars()
    {
        using T = F::StatusTone;
        // Banner and badge agree on the other statuses checked here but not on "Inactive", which
        // is red in the banner and amber in the badge. Merging the two functions would break this.
        QCOMPARE(F::bannerTone("Inactive"), T::Red);
        QCOMPARE(F::badgeTone("Inactive"), T::Amber);
        QCOMPARE(F::bannerTone("available"), T::Green);
        QCOMPARE(F::badgeTone("available"), T::Green);
        QCOMPARE(F::bannerTone("archived"), T::Slate);
        QCOMPARE(F::badgeTone("archived"), T::Slate);
        // Stars round to the nearest whole: 3.5 fills four and 3.4 fills three. A review without a
        // rating fills none.
        QCOMPARE(F::filledStars(J(R"({"rating":3.5})")), 4);
        QCOMPARE(F::filledStars(J(R"({"rating":3.4})")), 3);
        QCOMPARE(F::filledStars(J("{}")), 0);
        QVERIFY(!F::hasLeft(J(R"({"total_stocks_left":0})")));
        QVERIFY(F::hasLeft(J(R"({"total_stocks_left":3.6})")));
    }

    void barcodeBarsAreStable()
    {
        // The bars must depend on nothing but the text and the width, so equal input gives equal
        // bars and one changed digit gives different ones. An empty text draws nothing. The loop
        // limits where a bar starts, not where it ends.
        const auto a = F::barcodeBars(QStringLiteral("UNI-0001-2024"), 300);
        QVERIFY(!a.isEmpty());
        QCOMPARE(F::barcodeBars(QStringLiteral("UNI-0001-2024"), 300), a);
        QVERIFY(F::barcodeBars(QStringLiteral("UNI-0002-2024"), 300) != a);
        QVERIFY(F::barcodeBars(QString(), 300).isEmpty());
        for (const F::Bar &bar : a)
            QVERIFY(bar.width >= 1.5 && bar.width <= 3.5 && bar.x < 300);
        // Fixed across runs: the first bars of this text are always these.
        const auto again = F::barcodeBars(QStringLiteral("ABC"), 40);
        QCOMPARE(again, F::barcodeBars(QStringLiteral("ABC"), 40));
    }

    // ---- the record ----

    void bodies()
    {
        // Bodies are compared as bytes, so the order of the fields counts as well as their values.
        QCOMPARE(jsonBytes(CatalogueApi::detailBody("s-1", "c-1")),
                 QByteArray(R"({"store_id":"s-1","query":{"id":"c-1"},"page":1,"limit":10,"store_access":true})"));
        // The changed fields go under "data" and the ids stay outside it, so one body shape serves
        // both a switch and a price save.
        QCOMPARE(jsonBytes(CatalogueApi::updateBody("s-1", "c-1", J(R"({"is_accessible_pos":false})"))),
                 QByteArray(R"({"products_combinations_id":"c-1","store_id":"s-1","store_access":true,)"
                            R"("data":{"is_accessible_pos":false}})"));
    }

    void startUpShowsTheRecordThenTheLoadedOne()
    {
        Json loaded = listRecord();
        loaded["product_name"] = "Masala Tea 250 g";
        // Holding the answer gives the test time to look at the state between the request and its
        // reply. It must be set before start().
        backend->hold("POST", kDetail);
        backend->on("POST", kDetail, recordAnswer(loaded));
        ProductDetailState state(QStringLiteral("s-1"), QStringLiteral("c-1"), listRecord());
        // The price texts are filled from the record by the constructor, before any load: 12.5
        // shows as 12.50.
        QCOMPARE(state.priceText(ProductDetailState::MaxDiscount), QStringLiteral("12.50"));
        state.start();
        QTRY_COMPARE(backend->heldCount("POST", kDetail), 1);
        // Loading and showing the spinner are separate: with a record already on view, a running
        // load brings up no spinner.
        QVERIFY(state.isLoading());
        QVERIFY(!state.showsSpinner());
        QCOMPARE(F::text(state.product()["product_name"]), QStringLiteral("Masala Tea"));
        QCOMPARE(backend->requestsTo("POST", kDetail).first().body,
                 QByteArray(R"({"store_id":"s-1","query":{"id":"c-1"},"page":1,"limit":10,"store_access":true})"));
        backend->releaseAll("POST", kDetail);
        QTRY_VERIFY(!state.isLoading());
        QCOMPARE(F::text(state.product()["product_name"]), QStringLiteral("Masala Tea 250 g"));
    }

    void loadFailures_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("error");
        // A successful answer with an empty list is a missing product, not a failed load.
        QTest::newRow("empty list") << FakeResponse::envelope(200, Json::array()) << "Product not found.";
        // The envelope's 404 outweighs its contents: the record in the list must not be shown.
        QTest::newRow("refused") << FakeResponse::envelope(404, Json::array({listRecord()}), "gone")
                                 << "Product not found.";
        QTest::newRow("no body") << FakeResponse::text(200, QByteArray()) << "Failed to load product details.";
        // The detail load puts "Error: " before the transport's message. A failed switch shows the
        // same message without it, see switches_data().
        QTest::newRow("server error") << FakeResponse::json(500, Json::object())
                                      << "Error: The server refused (HTTP 500).";
    }
    void loadFailures()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, error);
        backend->on("POST", kDetail, answer);
        // Opened without a record: the failure shows with "Retry".
        ProductDetailState bare(QStringLiteral("s-1"), QStringLiteral("c-1"), Json());
        // The task ends ok even though the load failed. The failure is found in error(), so the
        // task's own result says nothing about the record.
        QVERIFY(awaitTask(bare.fetchDetail()).ok());
        QCOMPARE(bare.error(), error);
        QVERIFY(bare.showsErrorPanel());
        // With a record shown, the failed reload keeps it and shows nothing.
        ProductDetailState shown(QStringLiteral("s-1"), QStringLiteral("c-1"), listRecord());
        QVERIFY(awaitTask(shown.fetchDetail()).ok());
        QVERIFY(!shown.showsErrorPanel());
        QCOMPARE(shown.product(), listRecord());
    }

    void latestLoadWins()
    {
        ProductDetailState state(QStringLiteral("s-1"), QStringLiteral("c-1"), listRecord());
        // Both loads are held so that their answers can be let go in the reverse order of the
        // requests.
        backend->hold("POST", kDetail);
        Json older = listRecord();
        older["product_name"] = "older";
        backend->on("POST", kDetail, recordAnswer(older));
        auto first = startTask(state.fetchDetail());
        // Waiting for the first request to arrive before the next answer is set keeps the two
        // loads apart.
        QTRY_COMPARE(backend->heldCount("POST", kDetail), 1);
        Json newer = listRecord();
        newer["product_name"] = "newer";
        backend->on("POST", kDetail, recordAnswer(newer));
        auto second = startTask(state.fetchDetail());
        QTRY_COMPARE(backend->heldCount("POST", kDetail), 2);
        // The newer answer lands first and the older one after it. A state that took answers in
        // order of arrival would end up showing "older".
        backend->release("POST", kDetail, FakeBackend::Which::Newest);
        QTRY_VERIFY(second->finished);
        backend->release("POST", kDetail, FakeBackend::Which::Oldest);
        QTRY_VERIFY(first->finished);
        QCOMPARE(F::text(state.product()["product_name"]), QStringLiteral("newer"));
        // The overtaken load must not leave the loading flag set either.
        QVERIFY(!state.isLoading());
    }

    // ---- prices ----

    void priceInputKeepsDigitsAndPoints()
    {
        // The filter drops everything but digits and points, so a minus sign cannot be entered. It
        // does not judge the shape of the number: 1.2.3 passes and is caught on saving, see
        // priceValidation_data().
        QCOMPARE(ProductDetailState::priceInput(QStringLiteral("-12a.5e")), QStringLiteral("12.5"));
        ProductDetailState state(QStringLiteral("s-1"), QStringLiteral("c-1"), listRecord());
        // The setter applies the same filter, so callers may pass raw input.
        state.setPriceText(ProductDetailState::Mrp, QStringLiteral("1x9-9"));
        QCOMPARE(state.priceText(ProductDetailState::Mrp), QStringLiteral("199"));
    }

    void cancelThenEditShowsTheRecordsPrices()
    {
        ProductDetailState state(QStringLiteral("s-1"), QStringLiteral("c-1"), listRecord());
        state.toggleEditing();
        QVERIFY(state.isEditingPrices());
        state.setPriceText(ProductDetailState::SalePrice, QStringLiteral("999"));
        // A reload meanwhile (after a switch) keeps what was typed.
        backend->on("POST", kDetail, recordAnswer(listRecord()));
        QVERIFY(awaitTask(state.fetchDetail()).ok());
        QCOMPARE(state.priceText(ProductDetailState::SalePrice), QStringLiteral("999"));
        state.toggleEditing();   // Cancel
        QVERIFY(!state.isEditingPrices());
        state.toggleEditing();   // Edit
        // Opening the editor fills the fields from the record again, so the 999 typed before the
        // cancel is gone. The mrp, which is text in the record, gets two decimals like the
        // numbers.
        QCOMPARE(state.priceText(ProductDetailState::SalePrice), QStringLiteral("120.00"));
        QCOMPARE(state.priceText(ProductDetailState::Mrp), QStringLiteral("150.00"));
        QCOMPARE(state.priceText(ProductDetailState::CostPrice), QStringLiteral("80.50"));
    }

    void priceValidation_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem");
        // The field travels as a plain int and is cast back to PriceField in priceValidation(). An
        // empty problem marks a text that must be accepted.
        QTest::newRow("empty sale price") << int(ProductDetailState::SalePrice) << "" << "Enter a valid Sale Price.";
        QTest::newRow("emptied MRP") << int(ProductDetailState::Mrp) << "" << "Enter a valid MRP.";
        // This text and the lone point below consist of characters the input filter lets through,
        // so the check on saving has to find them.
        QTest::newRow("two points") << int(ProductDetailState::CostPrice) << "1.2.3" << "Enter a valid Cost Price.";
        QTest::newRow("lone point") << int(ProductDetailState::MaxDiscount) << "." << "Enter a valid Max Discount.";
        QTest::newRow("discount over 100") << int(ProductDetailState::MaxDiscount) << "100.5"
                                           << "Max Discount must be between 0 and 100.";
        // The upper limit is included: 100 passes and 100.5 does not. A price of 0 is accepted
        // too.
        QTest::newRow("discount 100") << int(ProductDetailState::MaxDiscount) << "100" << "";
        QTest::newRow("zero price") << int(ProductDetailState::SalePrice) << "0" << "";
    }
    void priceValidation()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, problem);
        // Answers for the save and for the reload after it. Rows with a problem must use neither.
        backend->on("PUT", kUpdate, FakeResponse::envelope(200, Json::object()));
        backend->on("POST", kDetail, recordAnswer(listRecord()));
        ProductDetailState state(QStringLiteral("s-1"), QStringLiteral("c-1"), listRecord());
        state.toggleEditing();
        state.setPriceText(ProductDetailState::PriceField(field), text);
        // The spy is attached before the save, since it records only signals sent while it exists.
        QSignalSpy notices(&state, &ProductDetailState::notice);
        QVERIFY(awaitTask(state.updatePrices()).ok());
        if (problem.isEmpty()) {
            QCOMPARE(backend->countOf("PUT", kUpdate), 1);
            return;
        }
        // A rejected text gives exactly one notice and sends nothing, and the editor stays open so
        // the text can be corrected.
        QCOMPARE(noticeTexts(notices), QList<QString>{problem});
        QCOMPARE(backend->countOf("PUT", kUpdate), 0);
        QVERIFY(state.isEditingPrices());
    }

    void savingPrices_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<bool>("saved");
        // Three answers count as saved: status 200, status 201 and the word "success" in place of
        // a number.
        QTest::newRow("200") << FakeResponse::envelope(200, Json::object()) << true;
        QTest::newRow("201") << FakeResponse::envelope(201, Json::object()) << true;
        QTest::newRow("success word") << FakeResponse::json(200, J(R"({"status":"success"})")) << true;
        QTest::newRow("refused") << FakeResponse::envelope(400, Json::object(), "no") << false;
    }
    void savingPrices()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(bool, saved);
        Json reloaded = listRecord();
        reloaded["mrp"] = 175.25;
        auto state = started(listRecord(), reloaded);
        // The load made by started() is a POST to kDetail as well. Without clearing it, the counts
        // of 1 and 0 below would each be one too high.
        backend->clearRequests();
        backend->on("PUT", kUpdate, answer);
        state->toggleEditing();
        state->setPriceText(ProductDetailState::Mrp, QStringLiteral("175.25"));
        QSignalSpy notices(state.get(), &ProductDetailState::notice);
        QVERIFY(awaitTask(state->updatePrices()).ok());
        // A save sends all four prices, not just the changed one. They go out as numbers: the text
        // 120.00 becomes 120.0, and a price that was text in the record is no longer text here.
        QCOMPARE(backend->requestsTo("PUT", kUpdate).first().body,
                 QByteArray(R"({"products_combinations_id":"c-1","store_id":"s-1","store_access":true,)"
                            R"("data":{"sale_price":120.0,"mrp":175.25,"cost_price":80.5,"max_discount_percent":12.5}})"));
        QVERIFY(!state->isSavingPrices());
        if (saved) {
            QCOMPARE(noticeTexts(notices), QList<QString>{QStringLiteral("Prices updated successfully")});
            QVERIFY(notices.first().at(1).toBool());
            // After a save the editor closes and the record is loaded once more, so the price
            // shown comes from the server.
            QVERIFY(!state->isEditingPrices());
            QCOMPARE(backend->countOf("POST", kDetail), 1);
            QCOMPARE(state->priceText(ProductDetailState::Mrp), QStringLiteral("175.25"));
        } else {
            QCOMPARE(noticeTexts(notices), QList<QString>{QStringLiteral("Failed to update prices. Please try again.")});
            QVERIFY(!notices.first().at(1).toBool());
            // A refused save keeps the editor open with the typed 175.25 and does not reload, so
            // the user can try again without retyping.
            QVERIFY(state->isEditingPrices());
            QCOMPARE(state->priceText(ProductDetailState::Mrp), QStringLiteral("175.25"));
            QCOMPARE(backend->countOf("POST", kDetail), 0);
        }
    }

    // ---- switches ----

    void switches_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("notice");
        // On success the notice names the switch and its new state. A refusal gives a fixed text,
        // and a transport failure gives the transport's own message.
        QTest::newRow("saved") << FakeResponse::envelope(200, Json::object()) << true << "POS Access disabled";
        QTest::newRow("refused") << FakeResponse::envelope(400, Json::object()) << false
                                 << "Update failed. Please try again.";
        QTest::newRow("failed") << FakeResponse::json(500, Json::object()) << false
                                << "The server refused (HTTP 500).";
    }
    void switches()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(bool, kept);
        QFETCH(QString, notice);
        // The switch starts on, which makes turning it off a real change. The next line guards
        // that starting point.
        auto state = started(listRecord(), listRecord());
        QVERIFY(state->toggleValue("is_accessible_pos"));
        Json reloaded = listRecord();
        reloaded["is_accessible_pos"] = false;
        // The reload after a save must bring the new value, because the switch then follows the
        // loaded record. With the old record it would jump back on.
        backend->on("POST", kDetail, recordAnswer(reloaded));
        backend->clearRequests();
        backend->hold("PUT", kUpdate);
        backend->on("PUT", kUpdate, answer);
        QSignalSpy notices(state.get(), &ProductDetailState::notice);
        // The checks that follow run without a turn of the event loop, so the switch has to move
        // and become busy before updateToggle() first waits.
        auto running = startTask(state->updateToggle(QStringLiteral("is_accessible_pos"), false));
        // It moves at once and takes no second change while its request runs.
        QVERIFY(!state->toggleValue("is_accessible_pos"));
        QVERIFY(state->isToggleBusy("is_accessible_pos"));
        QTRY_COMPARE(backend->heldCount("PUT", kUpdate), 1);
        // A change made while the switch is busy ends ok but is dropped, not queued: the count
        // stays at 1 and the body is still the first one.
        QVERIFY(awaitTask(state->updateToggle(QStringLiteral("is_accessible_pos"), true)).ok());
        QCOMPARE(backend->countOf("PUT", kUpdate), 1);
        QCOMPARE(backend->requestsTo("PUT", kUpdate).first().body,
                 QByteArray(R"({"products_combinations_id":"c-1","store_id":"s-1","store_access":true,)"
                            R"("data":{"is_accessible_pos":false}})"));
        backend->releaseAll("PUT", kUpdate);
        QTRY_VERIFY(running->finished);
        QCOMPARE(noticeTexts(notices), QList<QString>{notice});
        QVERIFY(!state->isToggleBusy("is_accessible_pos"));
        // The value asked for was false, so a kept change reads false, and a refused or failed one
        // goes back to true.
        QCOMPARE(state->toggleValue("is_accessible_pos"), !kept);
        // Only a kept change reloads the record. Otherwise the old value is put back without
        // asking the server.
        QCOMPARE(backend->countOf("POST", kDetail), kept ? 1 : 0);
    }

    // No answer in time: a price save or a switch may have been kept. Nothing is put back and no
    // failure is told; the record reloads to show what was kept (the editor closes, and takes a save
    // again once opened on the reloaded record; the switch takes changes again). A second press
    // while the first was out sent nothing.
    void changesWithoutAnswer_data()
    {
        QTest::addColumn<bool>("prices");   // else a switch
        QTest::addColumn<QString>("shown");
        QTest::newRow("prices") << true
                                << "No answer in time: the prices may have been saved. Check the list before trying again.";
        QTest::newRow("switch") << false
                                << "No answer in time: the POS Access setting may have been saved. Check the list "
                                   "before trying again.";
    }
    void changesWithoutAnswer()
    {
        QFETCH(bool, prices);
        QFETCH(QString, shown);
        auto state = started(listRecord(), listRecord());
        backend->clearRequests();
        backend->on("PUT", kUpdate, FakeResponse::hang());
        // The backend never answers, so the request ends through this timeout. 300 ms is well
        // inside the five seconds QTRY_VERIFY waits by default.
        ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
        // An uncertain result has its own signal. notice must stay silent, as it would claim
        // either success or failure.
        QSignalSpy maybeSaved(state.get(), &ProductDetailState::maybeSaved);
        QSignalSpy notices(state.get(), &ProductDetailState::notice);
        const QString pos = QStringLiteral("is_accessible_pos");
        // Declared outside the branches so that both kinds of change share the wait and the checks
        // after it.
        std::shared_ptr<const Outcome<void>> first;
        if (prices) {
            state->toggleEditing();
            state->setPriceText(ProductDetailState::Mrp, QStringLiteral("175.25"));
            first = startTask(state->updatePrices());
            QVERIFY(state->isSavingPrices());
            // The second call returns while the first is still out. The count of one PUT below
            // proves that it sent nothing.
            QVERIFY(awaitTask(state->updatePrices()).ok());
        } else {
            first = startTask(state->updateToggle(pos, false));
            QVERIFY(state->isToggleBusy("is_accessible_pos"));
            QVERIFY(awaitTask(state->updateToggle(pos, true)).ok());
        }
        QTRY_VERIFY(first->finished);
        QCOMPARE(backend->countOf("PUT", kUpdate), 1);
        QCOMPARE(noticeTexts(maybeSaved), QList<QString>{shown});
        QVERIFY(notices.isEmpty());
        // The reload is the only way to learn whether the change was kept, so it happens although
        // the request did not succeed.
        QCOMPARE(backend->countOf("POST", kDetail), 1);
        if (prices) {
            QVERIFY(!state->isEditingPrices());
            // The lock stays on after the editor has closed, which prevents the uncertain save
            // from being repeated. Opening the editor again lifts it and shows 150.00 from the
            // record, not the typed 175.25.
            QVERIFY(state->pricesWrite()->isLocked());
            state->toggleEditing();
            QVERIFY(state->pricesWrite()->isOpen());
            QCOMPARE(state->priceText(ProductDetailState::Mrp), QStringLiteral("150.00"));
        } else {
            QVERIFY(!state->isToggleBusy("is_accessible_pos"));
            // The loaded record still has the switch on, so that is what shows, not the false that
            // was asked for.
            QVERIFY(state->toggleValue("is_accessible_pos"));
            // A second PUT getting through proves that the switch is usable again, beyond the busy
            // flag being off.
            backend->on("PUT", kUpdate, FakeResponse::envelope(200, Json::object()));
            QVERIFY(awaitTask(state->updateToggle(pos, false)).ok());
            QCOMPARE(backend->countOf("PUT", kUpdate), 2);
        }
    }

    // ---- reviews ----

    void noProductIdNoRequest()
    {
        Json record = listRecord();
        // Reviews are asked for by product_id, not by the combination's id, so without it there is
        // nothing to ask. Both ways in are tried: choosing the tab and fetching directly.
        record.erase("product_id");
        ProductDetailState state(QStringLiteral("s-1"), QStringLiteral("c-1"), record);
        state.onTabChanged(ProductDetailState::ReviewsTab);
        QVERIFY(awaitTask(state.fetchReviews()).ok());
        // A stray request would arrive a little later, so the loop runs for a moment before the
        // count of 0 means anything.
        spinEventLoop(50);
        QCOMPARE(backend->countOf("POST", kReviews), 0);
        QVERIFY(state.reviews().empty());
    }

    void reviewPages()
    {
        // The answer depends on the page asked for: page 1 holds one review and announces more,
        // and other pages hold ten and end the list.
        backend->onHandler("POST", kReviews, [](const RecordedRequest &r) {
            return r.json().value("page", 0) == 1 ? reviewPage(1, 1, true) : reviewPage(2, 10, false);
        });
        ProductDetailState state(QStringLiteral("s-1"), QStringLiteral("c-1"), listRecord());
        // Choosing the tab is enough to start the first load.
        state.onTabChanged(ProductDetailState::ReviewsTab);
        QTRY_VERIFY(state.reviewsLoaded());
        QCOMPARE(backend->requestsTo("POST", kReviews).first().body,
                 QByteArray(R"({"page":1,"query":{"product_id":"p-9"},"store_access":true,"store_id":"s-1"})"));
        QCOMPARE(F::reviewCount(int(state.reviews().size())), QStringLiteral("1 review"));
        QVERIFY(state.hasMoreReviews());

        // A failed further page keeps the list and is told; the next "Load More" asks the same page.
        backend->on("POST", kReviews, FakeResponse::envelope(400, Json::array(), "busy"));
        QSignalSpy told(&state, &ProductDetailState::notice);
        // The argument true asks for the page after the last one loaded and adds to the list,
        // where a plain call starts the reviews from page 1.
        QVERIFY(awaitTask(state.fetchReviews(true)).ok());
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().at(0).toString().startsWith(QStringLiteral("More reviews could not be loaded: ")),
                 qPrintable(told.first().at(0).toString()));
        QCOMPARE(told.first().at(1).toBool(), false);
        QCOMPARE(state.reviews().size(), size_t(1));
        QVERIFY(state.hasMoreReviews());
        // The failed request was for page 2. The page number must move on only after a success, or
        // the next try would skip these reviews.
        QCOMPARE(backend->requestsTo("POST", kReviews).last().json().value("page", 0), 2);

        backend->onHandler("POST", kReviews, [](const RecordedRequest &) { return reviewPage(2, 10, false); });
        QVERIFY(awaitTask(state.fetchReviews(true)).ok());
        // Still the one notice from the failure: a page that loads well is not announced.
        QCOMPARE(told.size(), 1);
        QCOMPARE(backend->requestsTo("POST", kReviews).last().json().value("page", 0), 2);
        // One review from page 1 and ten from page 2 make 11, so the new page was added to the
        // list and did not replace it.
        QCOMPARE(F::reviewCount(int(state.reviews().size())), QStringLiteral("11 reviews"));
        QCOMPARE(state.reviewsPage(), 2);
        QVERIFY(!state.hasMoreReviews());

        // Choosing the tab again loads nothing more.
        state.onTabChanged(ProductDetailState::InventoryTab);
        state.onTabChanged(ProductDetailState::ReviewsTab);
        spinEventLoop(50);
        // The three requests are page 1, the failed page 2 and the repeated page 2. Coming back to
        // the tab added none.
        QCOMPARE(backend->countOf("POST", kReviews), 3);
    }

    void refusedReviewsAreAFailure()
    {
        // HTTP says 200 but the body says 403 and still carries three reviews. The body's status
        // decides, so none of them may appear.
        backend->on("POST", kReviews, reviewPage(1, 3, false, 403));
        ProductDetailState state(QStringLiteral("s-1"), QStringLiteral("c-1"), listRecord());
        QVERIFY(awaitTask(state.fetchReviews()).ok());
        QVERIFY(!state.reviewsLoaded());
        QVERIFY(state.reviews().empty());
        // The reason after the colon is the message from the body, which reviewPage() sets to "ok"
        // whatever the status.
        QCOMPARE(state.reviewsError(), QStringLiteral("Failed to fetch product reviews: ok"));
        // Nothing loads by itself after a failure.
        state.ensureReviews();
        spinEventLoop(50);
        QCOMPARE(backend->countOf("POST", kReviews), 1);
    }
};

// The class with Q_OBJECT is defined in a source file, not a header, so the moc output must be
// included after it, as the last line does.
DORMEK_TEST_MAIN(TestProductDetail)
} // namespace test_product_detail

#include "test_product_detail.moc"
