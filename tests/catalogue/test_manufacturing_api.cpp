/*
 * Runs CatalogueApi calls against a fake HTTP backend and checks both the request body sent and
 * the result or error returned. Small builder functions wrap each call in a deferred function, and
 * overloaded converters turn the different result types into Json, so one data table can describe
 * them all. For each table row the test registers the prepared answer, runs the call, then
 * compares the recorded request and the outcome. The backend is shared by all rows and is reset
 * before each one, because the request count is checked per row.
 */
#include "catalogue/catalogue_api.h"
#include "support/write_pass.h"
#include "core/api_exception.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include <QtTest>

// The calls the manufacturing forms make: each body byte for byte, and each answer as the form
// receives it (a refusal, an answer that cannot be read, a failed request).
namespace test_manufacturing_api {

using Call = std::function<QCoro::Task<Json>()>;
} // namespace test_manufacturing_api
// The macro has to stand at global scope, which is why the namespace is closed and reopened around
// it. It must also come before the table, since addColumn and QFETCH need Call to be a known
// metatype.
Q_DECLARE_METATYPE(test_manufacturing_api::Call)
namespace test_manufacturing_api {

namespace {
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

// The pass-through lets asJson treat calls that already yield Json like the others. The whole
// overload set stands before asJson so that ordinary name lookup in the template finds it.
Json toJson(const Json &value) { return value; }
Json toJson(const QList<Json> &list)
{
    Json array = Json::array();
    for (const Json &entry : list)
        array.push_back(entry);
    return array;
}
Json toJson(const CatalogueApi::BomSaved &saved)
{
    return Json::object({{"created", saved.created}, {"message", saved.message.toStdString()}});
}
// Each row pair becomes a two-element array rather than an object member, so the order of the rows
// is part of the comparison and repeated labels would survive.
Json toJson(const CatalogueApi::ProductionOutcome &outcome)
{
    Json rows = Json::array();
    for (const auto &row : outcome.rows)
        rows.push_back(Json::array({row.first.toStdString(), row.second.toStdString()}));
    return Json::object({{"success", outcome.success}, {"message", outcome.message.toStdString()}, {"rows", rows}});
}

// Awaits a typed result and converts it with the matching toJson. The task is taken by value, so
// it lives in the coroutine frame while it is awaited, and an exception from it passes through to
// the caller unchanged.
template<typename T>
QCoro::Task<Json> asJson(QCoro::Task<T> task)
{
    co_return toJson(co_await std::move(task));
}

// Returns a function instead of a started task: building the table sends nothing, and the request
// starts only when answers() invokes the Call, after the fake answer is registered.
Call search() { return [] { return asJson(CatalogueApi::searchCombinations("12", "sug")); }; }
// The method is captured by value because the Call outlives this function. With nullopt the
// expected body has no order_method_id key at all, not a null one.
Call saveBom(std::optional<QString> method)
{
    return [method] {
        const CatalogueApi::BomDraft draft{.components = J(R"([{"raw_combination_id":"8","quantity":1.5}])"),
                                           .finishedCombinationId = QStringLiteral("31"),
                                           .orderMethodId = method,
                                           .outputUnitId = QStringLiteral("2"),
                                           .outputQuantity = 2.0};
        return asJson(CatalogueApi::saveBom(testPass(), "12", draft));
    };
}
Call feasibility(std::optional<QString> godown)
{
    return [godown] { return asJson(CatalogueApi::feasibility("12", "b1", godown, 3.0)); };
}
// The rack has three cases in the table: an id, which is sent as rack_id, and nullopt or an empty
// string, which both leave the key out.
Call produce(std::optional<QString> rack)
{
    return [rack] {
        const CatalogueApi::ProductionRun run{.bomId = QStringLiteral("b1"),
                                              .date = QStringLiteral("2024-05-01"),
                                              .godownId = QStringLiteral("g1"),
                                              .multiplier = 2,
                                              .rackId = rack};
        return asJson(CatalogueApi::produce(testPass(), "12", run));
    };
}
Call racks() { return [] { return asJson(CatalogueApi::godownRacks("12", "6")); }; }
Call methods() { return [] { return asJson(CatalogueApi::orderMethods("12")); }; }

// The HTTP status stays 200 whatever the argument; status goes into the JSON body. envelope(400,
// "[]") is therefore a refusal delivered by a successful request, unlike the rows that use a real
// HTTP 500. The response text is parsed first, so it is nested as JSON and not as a string.
FakeResponse envelope(int status, const char *response, const char *message = "Not allowed")
{
    return FakeResponse::json(200, Json::object({{"status", status}, {"message", message}, {"response", J(response)}}));
}

const char *const kSearchBody = R"({"query":"sug","store_access":true,"store_id":"12","page":1,"page_size":10})";
// Left without its closing brace on purpose: the table appends either the optional key and a
// brace, or the brace alone. The validate and produce bodies work the same way. Bodies are
// compared as bytes, so key order and number format count, 2.0 being different from 2.
const char *const kBomBody =
    R"({"create":true,"store_id":"12","store_access":true,"finished_combination_id":"31","output_quantity":2.0,)"
    R"("output_unit_id":"2","components":[{"raw_combination_id":"8","quantity":1.5}])";
const char *const kValidateBody = R"({"bom_id":"b1","store_id":"12","quantity_to_produce":3.0)";
const char *const kProduceBody =
    R"({"produce":true,"bom_id":"b1","store_id":"12","godown_id":"g1","quantity_multiplier":2,"date":"2024-05-01")";
const char *const kRacksBody =
    R"({"store_id":"12","store_access":true,"create":false,"query":{"godown":"6","is_active":true}})";
const char *const kMethodsBody = R"({"customer_user_id":"","store_access":true,"store_id":"12","query":{}})";
// Of the five entries two survive. The second has no name, "junk" is not an object and the fourth
// has a null id, so they are dropped; 3.5 and 7 are numbers that come back as the strings "3.5"
// and "7".
const char *const kMethodList =
    R"([{"id":1,"order_method_name":"Dine in"},{"id":2},"junk",{"id":null,"order_method_name":"X"},)"
    R"({"id":3.5,"order_method_name":7}])";
// The text expected after each call's own prefix when the backend answers HTTP 500. The "boom"
// detail of those answers does not appear in it.
const char *const kServerError = "ApiException: Network error: ApiException: HTTP 500: Internal Server Error";
} // namespace

class TestManufacturingApi : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;

private Q_SLOTS:
    // If this check fails, QtTest runs none of the test functions, so answers() can use the
    // pointer without testing it.
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    // QtTest calls this before each data row. Several rows post to the same path and each expects
    // exactly one request there, so nothing recorded for an earlier row may remain.
    void init() { resetForNextTest(*backend); }

    void answers_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QByteArray>("expected");   // the result as JSON; empty when the call fails
        QTest::addColumn<QString>("failure");       // the failure's text, or "malformed" for its kind alone

        const QByteArray bom = QByteArray(kBomBody) + R"(,"order_method_id":"4"})";
        const QByteArray universal = QByteArray(kBomBody) + "}";
        const QByteArray validate = QByteArray(kValidateBody) + R"(,"godown_id":"g1"})";
        const QByteArray anywhere = QByteArray(kValidateBody) + "}";
        const QByteArray produced = QByteArray(kProduceBody) + R"(,"rack_id":"r1"})";
        const QByteArray noRack = QByteArray(kProduceBody) + "}";
        // The values must be streamed in the order of the columns above. Leaving out the last
        // argument gives an empty failure, which answers() takes to mean that the call must
        // succeed.
        const auto row = [](const char *name, const Call &call, const QString &path, const QByteArray &body,
                            const FakeResponse &answer, const QByteArray &expected, const QString &failure = {}) {
            QTest::newRow(name) << call << path << body << answer << expected << failure;
        };

        row("search", search(), CatalogueApi::kSearchPath, kSearchBody, envelope(200, R"([{"id":5}])"),
            R"([{"id":5}])");
        row("search refused", search(), CatalogueApi::kSearchPath, kSearchBody, envelope(400, "[]"), {},
            "Exception: Failed to search combinations: Not allowed");
        row("search answered no list", search(), CatalogueApi::kSearchPath, kSearchBody, envelope(200, R"({"id":5})"),
            {}, "malformed");
        row("search failed", search(), CatalogueApi::kSearchPath, kSearchBody,
            FakeResponse::json(500, J(R"({"detail":"boom"})")), {},
            QStringLiteral("Exception: Failed to search combinations: ") + kServerError);

        // The envelope says "top" and the response says "Saved V3"; expecting the latter proves
        // that the inner message is the one reported.
        row("BOM saved", saveBom(QStringLiteral("4")), CatalogueApi::kBomPath, bom,
            envelope(201, R"({"message":"Saved V3"})", "top"), R"({"created":true,"message":"Saved V3"})");
        // A refusal with status 400 is a normal result here, with created false and the reason as
        // message, whereas a refused search throws.
        row("universal BOM refused", saveBom(std::nullopt), CatalogueApi::kBomPath, universal,
            envelope(400, R"({"message":"Cycle"})", "top"), R"({"created":false,"message":"Cycle"})");
        row("BOM answered without a body", saveBom(std::nullopt), CatalogueApi::kBomPath, universal,
            FakeResponse::text(204, "", ""), {}, "malformed");
        row("BOM failed", saveBom(std::nullopt), CatalogueApi::kBomPath, universal,
            FakeResponse::json(500, J(R"({"detail":"boom"})")), {},
            QStringLiteral("Exception: Failed to save BOM: ") + kServerError);

        row("report of one godown", feasibility(QStringLiteral("g1")), CatalogueApi::kValidatePath, validate,
            envelope(200, R"({"feasible":true})"), R"({"feasible":true})");
        // A missing status does not count as a refusal: the report is still unwrapped from
        // response.
        row("report without a status", feasibility(std::nullopt), CatalogueApi::kValidatePath, anywhere,
            FakeResponse::json(200, J(R"({"response":{"feasible":false}})")), R"({"feasible":false})");
        row("report refused", feasibility(std::nullopt), CatalogueApi::kValidatePath, anywhere, envelope(400, "{}"),
            {}, "Exception: Failed to validate production: Not allowed");
        // Valid JSON of the wrong shape is malformed, while the plain text in the next row fails
        // with a fixed message of its own.
        row("report answered a list", feasibility(std::nullopt), CatalogueApi::kValidatePath, anywhere,
            FakeResponse::json(200, J("[]")), {}, "malformed");
        row("report answered in plain text", feasibility(std::nullopt), CatalogueApi::kValidatePath, anywhere,
            FakeResponse::text(200, "OK"), {}, "Unexpected response format.");

        // The voucher and the cost become labelled rows in this order, and the number 12.5 is
        // shown as "₹12.5".
        row("production into a rack", produce(QStringLiteral("r1")), CatalogueApi::kBomPath, produced,
            envelope(201, R"({"message":"Done","voucher_number":"PRD-1","total_cost":12.5})"),
            R"({"success":true,"message":"Done","rows":[["Voucher","PRD-1"],["Total Cost","₹12.5"]]})");
        row("production with an empty rack", produce(QString()), CatalogueApi::kBomPath, noRack,
            envelope(400, R"({"message":"Short of sugar"})"), R"({"success":false,"message":"Short of sugar","rows":[]})");
        // A status that is present but not a number makes the answer malformed, even though the
        // HTTP request succeeded.
        row("production answered a text status", produce(std::nullopt), CatalogueApi::kBomPath, noRack,
            FakeResponse::json(200, J(R"({"status":"ok"})")), {}, "malformed");
        row("production failed", produce(std::nullopt), CatalogueApi::kBomPath, noRack,
            FakeResponse::json(500, J(R"({"detail":"boom"})")), {},
            QStringLiteral("Exception: Failed to execute production: ") + kServerError);

        row("racks", racks(), CatalogueApi::kRacksPath, kRacksBody, envelope(200, R"([{"id":"r1"}])"),
            R"([{"id":"r1"}])");
        row("racks refused", racks(), CatalogueApi::kRacksPath, kRacksBody, envelope(400, "[]"), {},
            "Exception: Failed to fetch racks: Not allowed");

        // The order methods: entries without an id or a name left out; a refused or failed read is a
        // failure, never a store without methods.
        row("methods, incomplete entries skipped", methods(), CatalogueApi::kOrderMethodsPath, kMethodsBody,
            envelope(200, kMethodList), R"([{"id":"1","name":"Dine in"},{"id":"3.5","name":"7"}])");
        row("methods, none", methods(), CatalogueApi::kOrderMethodsPath, kMethodsBody, envelope(200, "[]"), "[]");
        // The refusal carries the full list, which shows that the status decides and the entries
        // are not used.
        row("methods refused", methods(), CatalogueApi::kOrderMethodsPath, kMethodsBody, envelope(400, kMethodList),
            {}, "Exception: Failed to fetch order methods: Not allowed");
        row("methods answered no list", methods(), CatalogueApi::kOrderMethodsPath, kMethodsBody,
            envelope(200, R"({"id":1})"), {}, "malformed");
        row("methods failed", methods(), CatalogueApi::kOrderMethodsPath, kMethodsBody,
            FakeResponse::json(500, J(R"({"detail":"boom"})")), {},
            QStringLiteral("Exception: Failed to fetch order methods: ") + kServerError);
    }
    void answers()
    {
        QFETCH(Call, call);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(FakeResponse, answer);
        QFETCH(QByteArray, expected);
        QFETCH(QString, failure);

        // The answer has to be registered before call() runs, since that is what starts the
        // request.
        backend->on("POST", path, answer);
        const Outcome<Json> outcome = awaitTask(call());
        QVERIFY(outcome.finished);
        // Exactly one request is expected for failing answers too, so a retry after an HTTP 500
        // would break the row. A mismatch leaves the function here, which keeps first() below from
        // running on an empty list.
        QCOMPARE(backend->countOf("POST", path), 1);
        QCOMPARE(backend->requestsTo("POST", path).first().body, body);
        // The failure column picks the check: empty wants a value, "malformed" compares only the
        // kind of error, and other text must match exactly.
        if (failure.isEmpty()) {
            QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
            // The expected text is parsed and written out again, so its spacing does not matter.
            // The value is dereferenced only after ok() has been verified.
            QCOMPARE(QString::fromUtf8(jsonBytes(*outcome.value)), QString::fromUtf8(jsonBytes(J(expected.constData()))));
        } else if (failure == QLatin1String("malformed")) {
            QVERIFY2(failureKind(outcome.error) == FailureKind::Malformed, qPrintable(outcome.errorText()));
        } else {
            QVERIFY(!outcome.ok());
            QCOMPARE(outcome.errorText(), failure);
        }
    }
};

DORMEK_TEST_MAIN(TestManufacturingApi)
} // namespace test_manufacturing_api

#include "test_manufacturing_api.moc"
