/*
 * Calls the coupon functions directly, with no sheet or window, and checks both the body each one
 * sends and how it reads the answer. A test registers a fake answer, awaits the call, then
 * compares the outcome with what its data row or its own clock readings expect. A call ends in a
 * value or in a failure with a kind, and the tests keep a refused save, which is a value, apart
 * from an answer that can't be read.
 */
#include "core/api_exception.h"
#include "support/write_pass.h"
#include "core/api_service.h"
#include "marketing/marketing_api.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include <QtTest>

namespace test_coupons_api {

namespace {
// Turns a literal into Json for bodies and answers. The text must be valid JSON, since the parsed
// value is taken straight away.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }
} // namespace

// The coupon calls: how a page and a save are read, and the stamp a new coupon gets.
class TestCouponsApi : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    // Runs before each data row; the tests read the first recorded request, so none may be left
    // over from the row before.
    void init()
    {
        resetForNextTest(*backend);
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
    }

    // A page is read from a whole envelope only; a refusal carries the back-end's words.
    void couponsPage_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("read");   // "<n> more|last", or "<kind>: <text>"
        // One record and has_next true read as "1 more". The null response row below has no
        // pagination at all and counts as the last page.
        QTest::newRow("a page") << FakeResponse::json(200, J(R"({"status":200,"response":[{"id":"c1"}],"pagination":{"has_next":true}})"))
                                << "1 more";
        QTest::newRow("201") << FakeResponse::envelope(201, J("[]")) << "0 last";
        // The envelope's message ends up at the end of the error text, after the words the call
        // puts in front.
        QTest::newRow("refused") << FakeResponse::envelope(400, nullptr, QStringLiteral("Not allowed"))
                                 << "refusal: Exception: Failed to fetch coupons: Not allowed";
        // "response" holds the page's coupons: none when it is absent or null, never an unreadable answer.
        QTest::newRow("null response") << FakeResponse::json(200, J(R"({"status":200,"response":null})")) << "0 last";
        QTest::newRow("no response")
            << FakeResponse::json(200, J(R"({"status":200,"pagination":{"has_next":false}})")) << "0 last";
        // A single coupon object is not taken for a list of one.
        QTest::newRow("response no list")
            << FakeResponse::json(200, J(R"({"status":200,"response":{"id":"c1"}})"))
            << "malformed: Exception: Failed to fetch coupons: FormatException: the answer's response is not a list";
        // The list itself is fine here; a status that is text instead of a number is enough to
        // make the answer unreadable.
        QTest::newRow("no numeric status") << FakeResponse::json(200, J(R"({"status":"OK","response":[]})"))
                                           << "malformed: Exception: Failed to fetch coupons: FormatException: the answer has no numeric status";
    }
    void couponsPage()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, read);
        backend->on("POST", CouponsApi::kPath, answer);
        const Outcome<Page> page = awaitTask(CouponsApi::couponsPage(2, J(R"({"is_active":true})"), QStringLiteral("12")));
        QVERIFY(page.finished);
        // The caller gives page, filter and store; the call itself adds the order, latest expiry
        // first. value(0) yields a default entry when no request was recorded, where first() would
        // need one.
        QCOMPARE(backend->requestsTo("POST", CouponsApi::kPath).value(0).json(),
                 J(R"({"store_id":"12","query":{"is_active":true},"order_by":"-expiry_timestamp","page":2})"));
        if (!page.ok()) {
            // No row expects "other", so a failure of an unforeseen kind can't match and fails the
            // comparison.
            const QString kind = failureKind(page.error) == FailureKind::Malformed ? QStringLiteral("malformed")
                                 : failureKind(page.error) == FailureKind::Refusal ? QStringLiteral("refusal")
                                                                                    : QStringLiteral("other");
            QCOMPARE(kind + QStringLiteral(": ") + page.errorText(), read);
            return;
        }
        const QString more = page.value->hasNext ? QStringLiteral("more") : QStringLiteral("last");
        QCOMPARE(QStringLiteral("%1 %2").arg(page.value->records.size()).arg(more), read);
    }

    // A save is accepted on envelope 200 or 201; a refusal is false, never a failure; an answer without
    // a status may stand for a saved coupon, so it is a failure the write road reads as "may have been saved".
    void saves_data()
    {
        QTest::addColumn<bool>("create");
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("outcome");
        // Each answer is tried on both calls, which have to read it alike; the rows get names such
        // as "create: 200".
        for (const bool create : {true, false}) {
            const char *what = create ? "create" : "update";
            QTest::addRow("%s: 200", what) << create << FakeResponse::envelope(200, nullptr) << "accepted";
            QTest::addRow("%s: 201", what) << create << FakeResponse::envelope(201, nullptr) << "accepted";
            QTest::addRow("%s: refused", what) << create << FakeResponse::envelope(400, nullptr, QStringLiteral("No")) << "refused";
            QTest::addRow("%s: no status", what) << create << FakeResponse::json(200, J(R"({"message":"?"})")) << "malformed";
        }
    }
    void saves()
    {
        QFETCH(bool, create);
        QFETCH(FakeResponse, answer);
        QFETCH(QString, outcome);
        // Not const, because createCoupon() may write a stamp into the map it is given. This one
        // has a stamp already, so it has to come through unchanged.
        Json coupon = J(R"({"store_id":"12","coupon_code":"A","modified_on_timestamp":1700000000})");
        // An update goes to the same path that pages are fetched from and differs only in its
        // verb, PUT instead of POST; a create has a path of its own.
        backend->on(create ? "POST" : "PUT", create ? CouponsApi::kCreatePath : CouponsApi::kPath, answer);
        const Outcome<bool> saved = create ? awaitTask(CouponsApi::createCoupon(testPass(), coupon))
                                           : awaitTask(CouponsApi::updateCoupon(testPass(), Json("c1"), J(R"({"is_active":false})")));
        if (outcome == QStringLiteral("malformed")) {
            QCOMPARE(failureKind(saved.error), FailureKind::Malformed);
        } else {
            // Accepted and refused are both successful outcomes and differ only in the bool they
            // hold, so ok() has to be true before the value is read.
            QVERIFY2(saved.ok(), qPrintable(saved.errorText()));
            QCOMPARE(*saved.value, outcome == QStringLiteral("accepted"));
        }
        const Json sent = create ? backend->requestsTo("POST", CouponsApi::kCreatePath).value(0).json()
                                 : backend->requestsTo("PUT", CouponsApi::kPath).value(0).json();
        // A stamp the caller gave is sent as given.
        QCOMPARE(sent, create ? coupon : J(R"({"coupon_id":"c1","data":{"is_active":false}})"));
    }

    // A new coupon without a stamp gets one, in the caller's own map, as the last key sent.
    void createStampsModificationTime()
    {
        backend->on("POST", CouponsApi::kCreatePath, FakeResponse::envelope(201, nullptr));
        // Rounded down here and up in `after`, so that the stamp's own rounding doesn't matter: a
        // call made wholly at 5300 ms gives the range 5 to 6.
        const qint64 before = QDateTime::currentMSecsSinceEpoch() / 1000;
        Json coupon = J(R"({"store_id":"12","coupon_code":"A"})");
        const Outcome<bool> saved = awaitTask(CouponsApi::createCoupon(testPass(), coupon));
        const qint64 after = (QDateTime::currentMSecsSinceEpoch() + 999) / 1000;
        QVERIFY2(saved.ok() && *saved.value, qPrintable(saved.errorText()));
        const Json sent = backend->requestsTo("POST", CouponsApi::kCreatePath).value(0).json();
        // The stamp must show in the caller's map as well as in the body: two keys were given, and
        // three are expected in both.
        QCOMPARE(coupon, sent);
        QCOMPARE(sent.size(), size_t(3));
        const auto last = std::prev(sent.end());
        QCOMPARE(QString::fromStdString(last.key()), QStringLiteral("modified_on_timestamp"));
        QVERIFY(last->get<qint64>() >= before && last->get<qint64>() <= after);
    }
};

DORMEK_TEST_MAIN(TestCouponsApi)
} // namespace test_coupons_api

#include "test_coupons_api.moc"
