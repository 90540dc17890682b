/*
 * Checks the JSON helpers in both directions: which bytes parse, how a value reads as shown text
 * and as wire bytes, and what the keyed readers return when a key is absent or holds another kind.
 * Each slot ending in _data fills a table, and Qt Test runs the slot of the same name once per
 * row, so a new case is a new row with its cells in column order. Objects assembled in code get a
 * slot of their own. initTestCase runs once, ahead of them all.
 */
#include "core/json.h"
#include "core/preferences.h"
#include "core/secure_storage.h"
#include "support/test_main.h"
#include <QtTest>

namespace test_json {

class TestJson : public QObject
{
    Q_OBJECT
    static constexpr int kFallback = -1;

private Q_SLOTS:
    void initTestCase()
    {
        Preferences::useInMemoryStore();
        SecureStorage::useMemoryOnly();
    }

    // Parsing, the text a value is shown as, and the text it goes on the wire as.
    void textForms_data()
    {
        // A bare literal streamed into a row becomes a QString, so the byte columns need an
        // explicit QByteArray to match their declared type.
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("shown");      // jsonText
        QTest::addColumn<QByteArray>("wire");    // jsonBytes

        QTest::newRow("whole number") << QByteArray("12") << true << "12" << QByteArray("12");
        QTest::newRow("whole decimal stays a decimal") << QByteArray("12.0") << true << "12.0" << QByteArray("12.0");
        QTest::newRow("shortest decimal") << QByteArray("0.1") << true << "0.1" << QByteArray("0.1");
        // The value and its kind survive, not the spelling: 1e2 is a decimal, so it comes out as
        // 100.0 and not as 100.
        QTest::newRow("exponent is a decimal") << QByteArray("1e2") << true << "100.0" << QByteArray("100.0");
        QTest::newRow("negative") << QByteArray("-7") << true << "-7" << QByteArray("-7");
        // This is 2^53 + 1, the first whole number a double cannot hold; a detour through double
        // would turn it into 9007199254740992.
        QTest::newRow("beyond double precision")
            << QByteArray("9007199254740993") << true << "9007199254740993" << QByteArray("9007199254740993");
        QTest::newRow("null") << QByteArray("null") << true << "null" << QByteArray("null");
        QTest::newRow("true") << QByteArray("true") << true << "true" << QByteArray("true");
        QTest::newRow("false") << QByteArray(" false ") << true << "false" << QByteArray("false");
        QTest::newRow("string is its own text") << QByteArray(R"("x")") << true << "x" << QByteArray(R"("x")");
        QTest::newRow("string with quotes and rupee")
            << QByteArray("\"say \\\"₹5\\\"\"") << true << QStringLiteral("say \"₹5\"") << QByteArray("\"say \\\"₹5\\\"\"");
        // Shown, this looks the same as the decimal 12.0 above; only the quotes on the wire tell
        // the two apart.
        QTest::newRow("number in a string stays text") << QByteArray(R"("12.0")") << true << "12.0" << QByteArray(R"("12.0")");
        QTest::newRow("keys keep their order")
            << QByteArray(R"({ "zeta": 1, "alpha": 2.0, "mid": null, "b": [3, 0.5, "s"] })") << true
            << R"({zeta: 1, alpha: 2.0, mid: null, b: [3, 0.5, s]})"
            << QByteArray(R"({"zeta":1,"alpha":2.0,"mid":null,"b":[3,0.5,"s"]})");
        // For input that must not parse, the last two cells are only fillers: textForms returns
        // before it compares them.
        QTest::newRow("empty") << QByteArray("") << false << "" << QByteArray();
        QTest::newRow("cut short") << QByteArray(R"({"a":1)") << false << "" << QByteArray();
        QTest::newRow("trailing comma") << QByteArray(R"({"a":1,})") << false << "" << QByteArray();
        QTest::newRow("two values") << QByteArray("12 13") << false << "" << QByteArray();
        QTest::newRow("bare word") << QByteArray("tru") << false << "" << QByteArray();
        QTest::newRow("NaN is not JSON") << QByteArray("NaN") << false << "" << QByteArray();
        QTest::newRow("single quotes") << QByteArray("'x'") << false << "" << QByteArray();
        // Nesting no answer has: its copies would recurse past the stack.
        QTest::newRow("5,000 deep is no JSON")
            << QByteArray("[").repeated(5000) + QByteArray("]").repeated(5000) << false << "" << QByteArray();
        // The text holds 6,000 opening brackets, more than the 5,000 refused above, yet the real
        // depth is one. A depth check has to skip string contents to pass this row.
        QTest::newRow("brackets inside texts do not count")
            << QByteArray("[\"") + QByteArray("[{").repeated(3000) + QByteArray("\"]") << true
            << QStringLiteral("[") + QStringLiteral("[{").repeated(3000) + QStringLiteral("]")
            << QByteArray("[\"") + QByteArray("[{").repeated(3000) + QByteArray("\"]");
    }

    void textForms()
    {
        QFETCH(QByteArray, input);
        QFETCH(bool, valid);
        QFETCH(QString, shown);
        QFETCH(QByteArray, wire);

        const std::optional<Json> parsed = parseJson(input);
        QCOMPARE(parsed.has_value(), valid);
        if (!valid)
            return;
        QCOMPARE(jsonText(*parsed), shown);
        QCOMPARE(jsonBytes(*parsed), wire);
        // What goes on the wire reads back as the same value, kinds included.
        const std::optional<Json> again = parseJson(jsonBytes(*parsed));
        QVERIFY(again.has_value());
        // Had 12.0 been written as 12, it would come back as a whole number and fail here. This
        // sees only the outermost kind; the byte comparison below covers nested values.
        QCOMPARE(again->type(), parsed->type());
        QCOMPARE(jsonBytes(*again), wire);
    }

    // Bodies built in code keep insertion order and whole-versus-decimal too.
    void builtValuesKeepOrderAndKind()
    {
        // Starts without a kind; the first assignment by key turns it into an object.
        Json body;
        body["store_id"] = "s1";
        body["quantity"] = 12;
        body["price"] = 12.0;
        body["rate"] = 0.1;
        body["note"] = nullptr;
        body["active"] = false;
        QCOMPARE(jsonBytes(body),
                 QByteArray(R"({"store_id":"s1","quantity":12,"price":12.0,"rate":0.1,"note":null,"active":false})"));
        QCOMPARE(jsonText(body["quantity"]), QStringLiteral("12"));
        QCOMPARE(jsonText(body["price"]), QStringLiteral("12.0"));
        QCOMPARE(jsonText(body["note"]), QStringLiteral("null"));
        // Guards against comparing by cutting the decimal down, which would make 12.5 equal to 12.
        QVERIFY(Json(12) != Json(12.5));
    }

    void tolerantReaders_data()
    {
        QTest::addColumn<QByteArray>("object");
        QTest::addColumn<QString>("asString");   // fallback "fb"
        QTest::addColumn<double>("asDouble");    // fallback -1.5
        QTest::addColumn<qint64>("asInt");       // fallback -9
        // An int rather than a bool because there are three outcomes: kFallback marks rows where
        // the reader must hand back whatever default it was given.
        QTest::addColumn<int>("asBool");         // 1 true, 0 false, kFallback

        // Typed because the cell must match the qint64 column exactly; a plain -9 would be an int.
        const qint64 fbInt = -9;
        QTest::newRow("missing") << QByteArray(R"({"other":1})") << "fb" << -1.5 << fbInt << kFallback;
        QTest::newRow("null") << QByteArray(R"({"k":null})") << "fb" << -1.5 << fbInt << kFallback;
        QTest::newRow("integer") << QByteArray(R"({"k":12})") << "12" << 12.0 << qint64(12) << 1;
        QTest::newRow("zero") << QByteArray(R"({"k":0})") << "0" << 0.0 << qint64(0) << 0;
        // A whole decimal is accepted as an integer but not as a bool, unlike the 12 and 0 above,
        // which read as true and false.
        QTest::newRow("whole decimal") << QByteArray(R"({"k":12.0})") << "12.0" << 12.0 << qint64(12) << kFallback;
        QTest::newRow("fraction cut toward zero")
            << QByteArray(R"({"k":-2.9})") << "-2.9" << -2.9 << qint64(-2) << kFallback;
        // The double cell ends in 2 because the nearest double is 2^53, while the integer cell
        // keeps the final 3, so jsonInt cannot go through double.
        QTest::newRow("large integer exact")
            << QByteArray(R"({"k":9007199254740993})") << "9007199254740993" << 9007199254740992.0
            << qint64(9007199254740993LL) << 1;
        // 2^64 - 1 does not fit a qint64, and a plain cast would give -1; the fallback -9 is
        // expected instead. As a bool it is simply not zero.
        QTest::newRow("integer beyond 64 bits signed")
            << QByteArray(R"({"k":18446744073709551615})") << "18446744073709551615" << 18446744073709551615.0 << fbInt
            << 1;
        QTest::newRow("decimal beyond 64 bits")
            << QByteArray(R"({"k":1e300})") << "1e+300" << 1e300 << fbInt << kFallback;
        // The number readers ignore the spaces around 42, while jsonString returns them untouched.
        QTest::newRow("number in text") << QByteArray(R"({"k":" 42 "})") << " 42 " << 42.0 << qint64(42) << kFallback;
        // Text with a fraction is not cut as the number -2.9 is: jsonInt gives its fallback, not
        // 7.
        QTest::newRow("decimal in text") << QByteArray(R"({"k":"7.5"})") << "7.5" << 7.5 << fbInt << kFallback;
        QTest::newRow("words") << QByteArray(R"({"k":"abc"})") << "abc" << -1.5 << fbInt << kFallback;
        // The key is present, so jsonString returns the empty text and not "fb".
        QTest::newRow("empty text") << QByteArray(R"({"k":""})") << "" << -1.5 << fbInt << kFallback;
        QTest::newRow("true as text") << QByteArray(R"({"k":"true"})") << "true" << -1.5 << fbInt << 1;
        QTest::newRow("false as text") << QByteArray(R"({"k":"false"})") << "false" << -1.5 << fbInt << 0;
        QTest::newRow("true") << QByteArray(R"({"k":true})") << "true" << -1.5 << fbInt << 1;
        QTest::newRow("false") << QByteArray(R"({"k":false})") << "false" << -1.5 << fbInt << 0;
        QTest::newRow("nested object") << QByteArray(R"({"k":{"b":1,"a":2}})") << R"({b: 1, a: 2})" << -1.5 << fbInt << kFallback;
        QTest::newRow("list") << QByteArray(R"({"k":[1]})") << "[1]" << -1.5 << fbInt << kFallback;
        // The readers do not look inside a list for an object that has the key.
        QTest::newRow("not an object") << QByteArray(R"([{"k":1}])") << "fb" << -1.5 << fbInt << kFallback;
        QTest::newRow("scalar") << QByteArray("5") << "fb" << -1.5 << fbInt << kFallback;
    }

    void tolerantReaders()
    {
        QFETCH(QByteArray, object);
        QFETCH(QString, asString);
        QFETCH(double, asDouble);
        QFETCH(qint64, asInt);
        QFETCH(int, asBool);

        const std::optional<Json> parsed = parseJson(object);
        QVERIFY(parsed.has_value());
        QCOMPARE(jsonString(*parsed, "k", QStringLiteral("fb")), asString);
        QCOMPARE(jsonDouble(*parsed, "k", -1.5), asDouble);
        QCOMPARE(jsonInt(*parsed, "k", -9), asInt);
        // Asked with both defaults, since a reader that always answered true would pass with just
        // one of them.
        if (asBool == kFallback) {
            QCOMPARE(jsonBool(*parsed, "k", true), true);
            QCOMPARE(jsonBool(*parsed, "k", false), false);
        } else {
            // The default passed is the opposite of the expected answer: for asBool 1 it is false
            // and true must come back, so a fallback cannot pass as a real reading.
            QCOMPARE(jsonBool(*parsed, "k", asBool == 0), asBool == 1);
        }
    }
};

DORMEK_TEST_GUILESS_MAIN(TestJson)
} // namespace test_json

#include "test_json.moc"
