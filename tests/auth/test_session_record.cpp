/*
 * Checks how session data is stored and how sign-in answers are judged, running the session and
 * sign-in code against in-memory stores and a local fake backend. A function ending in _data
 * supplies rows, and the slot with the same name runs once per row. Storage cases build headers or
 * JSON, drive the asynchronous task to its end with awaitTask, and then read the stores directly.
 * Both stores are process-wide state, so they are set up anew before each run, while the backend
 * and its address are set up once.
 */
#include "auth/session_record.h"
#include "auth/sign_in_service.h"
#include "core/api_service.h"
#include "core/preferences.h"
#include "core/secure_storage.h"
#include "support/fake_backend.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include <QtTest>

namespace test_session_record {

namespace {
// Flattens two levels of optional: the outer one is empty when the task gave no value, the inner
// one when the key has no entry. Both come out as nullopt, so comparing with nullopt shows that
// nothing was obtained, not which of the two happened.
std::optional<QString> secure(const char *key)
{
    return awaitTask(SecureStorage::read(QString::fromLatin1(key))).value.value_or(std::nullopt);
}

// phone_number and pincode are JSON numbers here while lat and lng are texts; the type checks
// depend on that mix. The raw literal hands the backslashes to the parser untouched, and JSON
// reads each escaped slash as a plain one.
Json fullUser()
{
    return Json::parse(R"({"id": "u-7", "first_name": "Asha", "last_name": "Verma", "phone_number": 919876543210,
        "email": "asha@example.in", "img_url": "https:\/\/img.example.in\/a.png", "gender": "female",
        "address_line_1": "12 MG Road", "address_line_2": "Indiranagar", "city": "Bengaluru",
        "state": "Karnataka", "pincode": 560038, "lat": "12.97", "lng": "77.64"})");
}
} // namespace

class TestSessionRecord : public QObject
{
    Q_OBJECT
    FakeBackend backend;

private Q_SLOTS:
    // Runs once, before the first case. The order matters: the server must be running before its
    // base URL is read, and the variable must be set before the configuration is reset, so that
    // requests go to the fake backend.
    void initTestCase()
    {
        Preferences::useInMemoryStore();
        SecureStorage::useMemoryOnly();
        QVERIFY(backend.start());
        qputenv("DORMEK_API_BASE_URL", backend.baseUrl().toUtf8());
        ApiService::resetConfigurationForTests();
    }

    // QtTest calls this before every data row too, not just every function. Without it a "city"
    // stored by one address row would still be there for the row that expects nothing to be
    // stored, and turn its answer to true.
    void init()
    {
        Preferences::useInMemoryStore();
        SecureStorage::useMemoryOnly();
    }

    // The rows fix the parsing: take the text before the first semicolon, split it at its first
    // equals sign, trim both halves. So "csrftoken=a=b; Path=/" gives csrftoken and "a=b". An
    // empty value still counts as a found cookie.
    void parsesTheFirstPairOfAHeaderValue_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("with attributes") << "refresh_token=abc; HttpOnly; Path=/" << true << "refresh_token" << "abc";
        QTest::newRow("pair only") << "refresh_token=abc" << true << "refresh_token" << "abc";
        QTest::newRow("blanks trimmed") << "  RefreshToken = v1 ; Secure" << true << "RefreshToken" << "v1";
        QTest::newRow("value holding =") << "csrftoken=a=b; Path=/" << true << "csrftoken" << "a=b";
        QTest::newRow("empty value") << "csrf_token=; Max-Age=0" << true << "csrf_token" << "";
        // The search doesn't move on to a later piece: "HttpOnly" has no equals sign, so the
        // result is empty although a valid pair follows.
        QTest::newRow("no = in first piece") << "HttpOnly; refresh_token=x" << false << "" << "";
        QTest::newRow("only the first cookie counts") << "other=1; refresh_token=2" << true << "other" << "1";
    }

    void parsesTheFirstPairOfAHeaderValue()
    {
        QFETCH(QString, header);
        QFETCH(bool, found);
        QFETCH(QString, name);
        QFETCH(QString, value);
        const auto cookie = SessionRecord::parseCookieString(header);
        QCOMPARE(cookie.has_value(), found);
        if (cookie) {
            QCOMPARE(cookie->name, name);
            QCOMPARE(cookie->value, value);
        }
    }

    // Letter case and the underscore make no difference to a match, but a hyphen does. An empty
    // key means that the cookie is not one to store.
    void cookieNamesMapToTheirKeys_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::newRow("refresh_token") << "refresh_token" << "refresh_token_cookie";
        QTest::newRow("RefreshToken") << "RefreshToken" << "refresh_token_cookie";
        QTest::newRow("CSRF_TOKEN") << "CSRF_TOKEN" << "csrf_token_cookie";
        QTest::newRow("csrftoken") << "csrftoken" << "csrf_token_cookie";
        QTest::newRow("sessionid") << "sessionid" << "";
        QTest::newRow("refresh-token") << "refresh-token" << "";
    }

    void cookieNamesMapToTheirKeys()
    {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QCOMPARE(SessionRecord::keyForCookie(name), key);
    }

    // Several Set-Cookie headers arrive joined by "\n" under the lower-case name.
    void savesTheRefreshAndCsrfCookies()
    {
        HttpHeaders headers;
        headers.insert(QStringLiteral("content-type"), QStringLiteral("application/json"));
        // The refresh cookie is second in the joined value, so each line has to be parsed as a
        // cookie of its own; parsing the whole value once would yield just sessionid, which maps
        // to no key.
        headers.insert(QStringLiteral("set-cookie"),
                       QStringLiteral("sessionid=s1; Path=/\nrefresh_token=r-123; HttpOnly; Path=/\ncsrftoken=c-9"));
        QVERIFY(awaitTask(SessionRecord::saveCookiesFromHeaders(headers)).ok());
        QCOMPARE(secure("refresh_token_cookie"), std::optional<QString>(QStringLiteral("r-123")));
        QCOMPARE(secure("csrf_token_cookie"), std::optional<QString>(QStringLiteral("c-9")));
        // The token refresh reads the refresh token under its own key.
        QCOMPARE(secure("refresh_token"), std::optional<QString>(QStringLiteral("r-123")));
    }

    void aLaterCookieInTheSameValueIsNotKept()
    {
        HttpHeaders headers;
        // With no line break this is one cookie called "other", and the text after the semicolon
        // is treated as an attribute. An unknown cookie is no error, so the save still succeeds.
        headers.insert(QStringLiteral("set-cookie"), QStringLiteral("other=1; refresh_token=r-2"));
        QVERIFY(awaitTask(SessionRecord::saveCookiesFromHeaders(headers)).ok());
        QCOMPARE(secure("refresh_token_cookie"), std::nullopt);
        QCOMPARE(secure("refresh_token"), std::nullopt);
    }

    void writesEveryUserDetailWithItsType()
    {
        QVERIFY(awaitTask(SessionRecord::storeUserData(fullUser())).ok());
        const QStringList texts{"user_id", "first_name", "last_name", "phone_number", "email", "img_url", "gender",
                                "address_line_1", "address_line_2", "city", "state", "lat", "lng"};
        // Checks the stored type itself, which matters for phone_number: it arrives as a number
        // but must be stored as a string. pincode is the exception, kept as a 64-bit integer.
        for (const QString &key : texts)
            QCOMPARE(Preferences::value(key).typeId(), QMetaType::QString);
        QCOMPARE(Preferences::getString("user_id"), QStringLiteral("u-7"));
        QCOMPARE(Preferences::getString("phone_number"), QStringLiteral("919876543210"));   // a number as its text
        QCOMPARE(Preferences::value("pincode").typeId(), QMetaType::LongLong);
        QCOMPARE(Preferences::getInt("pincode"), 560038);
        QCOMPARE(Preferences::getString("lat"), QStringLiteral("12.97"));
    }

    void missingAndNullSourcesKeepEarlierEntries()
    {
        Preferences::setString("email", "old@example.in");
        Preferences::setString("city", "Pune");
        // A null email and an absent city are treated alike: neither overwrites nor removes the
        // earlier entry. first_name had no earlier entry, and no empty placeholder is written for
        // it.
        Json user = Json::parse(R"({"id": "u-8", "email": null})");
        QVERIFY(awaitTask(SessionRecord::storeUserData(user)).ok());
        QCOMPARE(Preferences::getString("user_id"), QStringLiteral("u-8"));
        QCOMPARE(Preferences::getString("email"), QStringLiteral("old@example.in"));
        QCOMPARE(Preferences::getString("city"), QStringLiteral("Pune"));
        QVERIFY(!Preferences::contains("first_name"));
    }

    // Fields are written one after another and nothing is rolled back, so the entries before the
    // bad field remain. In the pincode row the id and city are already stored when "411001" is
    // rejected, and lat, which comes later, is never reached.
    void aWrongTypeStopsTheUserDetails_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("id a number") << "user_data.id" << R"({"id": 5, "first_name": "A"})" << QStringList{};
        QTest::newRow("pincode a text") << "user_data.pincode"
                                        << R"({"id": "u", "city": "Pune", "pincode": "411001", "lat": "1"})"
                                        << QStringList{"city", "user_id"};
        QTest::newRow("lat a number") << "user_data.lat" << R"({"id": "u", "lat": 12.9, "lng": "77"})"
                                      << QStringList{"user_id"};
    }

    void aWrongTypeStopsTheUserDetails()
    {
        QFETCH(QString, field);
        QFETCH(QString, json);
        QFETCH(QStringList, written);   // in the order the store lists its keys
        const auto raised = awaitTask(SessionRecord::storeUserData(Json::parse(toStd(json))));
        QVERIFY(raised.finished && raised.error);
        // The error must name the path of the offending field, such as user_data.lat, so a failure
        // can be traced to its source.
        QVERIFY2(raised.errorText().contains(field), qPrintable(raised.errorText()));
        QCOMPARE(Preferences::keys(), written);

        // The lenient road logs instead, names no value, and leaves the same entries.
        Preferences::useInMemoryStore();
        // The store was replaced just above, so the next key comparison sees what this second run
        // wrote, not leftovers of the first. The capture has to exist before the call to catch its
        // log line.
        LogCapture log;
        // LogAndSkip turns the failure into a successful task but still stops at the bad field: in
        // the lat row the valid lng "77" is not stored here either.
        QVERIFY(awaitTask(SessionRecord::storeUserData(Json::parse(toStd(json)), SessionRecord::OnFailure::LogAndSkip)).ok());
        QCOMPARE(Preferences::keys(), written);
        const QStringList lines = log.linesOf("console");
        QVERIFY(std::any_of(lines.begin(), lines.end(),
                            [](const QString &l) { return l.startsWith("Error storing user data: "); }));
    }

    void tokensAreWrittenInOrderAndMustBeTexts()
    {
        // access_token is handled first, so "a-1" stays stored when the numeric csrf_token fails.
        // Unlike phone_number, a token is not converted from a number to text.
        Json data = Json::parse(R"({"access_token": "a-1", "csrf_token": 42})");
        const auto raised = awaitTask(SessionRecord::storeTokens(data));
        QVERIFY(raised.error);
        QCOMPARE(secure("access_token"), std::optional<QString>(QStringLiteral("a-1")));
        QCOMPARE(secure("csrf_token"), std::nullopt);

        // Replaces "a-1" with a distinct value, so the check below proves that a null token leaves
        // the stored one alone while the csrf_token beside it is still written.
        awaitTask(SecureStorage::write("access_token", "kept"));
        QVERIFY(awaitTask(SessionRecord::storeTokens(Json::parse(R"({"access_token": null, "csrf_token": "c"})"))).ok());
        QCOMPARE(secure("access_token"), std::optional<QString>(QStringLiteral("kept")));
        QCOMPARE(secure("csrf_token"), std::optional<QString>(QStringLiteral("c")));
    }

    // An address is known from lat and lng together, or from address_line_1 or city alone; null
    // and empty texts count as absent. Numeric coordinates are accepted here, although
    // storeUserData rejects them.
    void theAddressDecision_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("storedKeys");
        QTest::addColumn<bool>("known");
        QTest::newRow("lat and lng") << R"({"user_data": {"lat": "12.9", "lng": "77.6"}})" << QStringList{} << true;
        QTest::newRow("numeric lat and lng") << R"({"user_data": {"lat": 12.9, "lng": 77.6}})" << QStringList{} << true;
        QTest::newRow("lat without lng") << R"({"user_data": {"lat": "12.9", "lng": ""}})" << QStringList{} << false;
        QTest::newRow("address line") << R"({"user_data": {"address_line_1": "12 MG Road"}})" << QStringList{} << true;
        QTest::newRow("city only") << R"({"user_data": {"city": "Pune", "lat": null}})" << QStringList{} << true;
        // The stored city is there on purpose: once the answer carries a user record, that record
        // alone decides, and the stored keys are consulted just when user_data is missing or null.
        QTest::newRow("all empty or null") << R"({"user_data": {"city": "", "lat": null, "address_line_1": ""}})"
                                           << QStringList{"city"} << false;
        QTest::newRow("no user, stored city") << R"({"status": 200})" << QStringList{"city"} << true;
        QTest::newRow("null user, stored lat") << R"({"user_data": null})" << QStringList{"lat"} << true;
        QTest::newRow("no user, nothing stored") << R"({})" << QStringList{"first_name"} << false;
    }

    void theAddressDecision()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, storedKeys);
        QFETCH(bool, known);
        // The entries are stored empty to show that the fallback looks for the key's presence, in
        // contrast to the answer's own fields, where an empty text counts as absent.
        for (const QString &key : storedKeys)
            Preferences::setString(key, QString());   // any value counts
        QCOMPARE(SessionRecord::hasKnownAddress(Json::parse(toStd(answer))), known);
    }

    // Null passes as "no user", but a text or a list throws. Both functions throw directly to the
    // caller, so no awaitTask is involved.
    void aUserRecordThatIsNotAMapIsAFault()
    {
        QVERIFY_THROWS_EXCEPTION(SessionValueError, SessionRecord::hasKnownAddress(Json::parse(R"({"user_data": "x"})")));
        QVERIFY_THROWS_EXCEPTION(SessionValueError, SessionRecord::readUserData(Json::parse(R"({"user_data": [1]})")));
    }

    // The result is the digits of the dial code followed by the digits typed, with no check for
    // overlap: "+1684" and "6845550143" give 684 twice. An empty dial code falls back to 91.
    void fullPhoneNumbers_data()
    {
        QTest::addColumn<QString>("dialCode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("full");
        QTest::newRow("India") << "+91" << "9876543210" << "919876543210";
        QTest::newRow("United States") << "+1" << "2025550143" << "12025550143";
        QTest::newRow("American Samoa") << "+1684" << "6845550143" << "16846845550143";
        QTest::newRow("blanks and signs dropped") << "+91" << "98765 43-210" << "919876543210";
        QTest::newRow("no dial code") << "" << "9876543210" << "919876543210";
    }

    void fullPhoneNumbers()
    {
        QFETCH(QString, dialCode);
        QFETCH(QString, typed);
        QFETCH(QString, full);
        QCOMPARE(SignInService::fullPhoneNumber(dialCode, typed), full);
    }

    // A sign-in succeeds only on status 200 or 201 with exactly the success message; otherwise the
    // back-end's words are the refusal's.
    void signUpSuccessNeedsStatus200AndTheExactMessage_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("hasData");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message");
        QTest::newRow("success") << QByteArray(R"({"status": 200, "message": "Login successful"})") << true << true
                                 << "Login successful";
        QTest::newRow("other case") << QByteArray(R"({"status": 200, "message": "login successful"})") << true << false
                                    << "login successful";
        QTest::newRow("status 201") << QByteArray(R"({"status": 201, "message": "Login successful"})") << true << true
                                    << "Login successful";
        // The status has to be a JSON number; the text "200" fails even with the right message,
        // which is still passed on.
        QTest::newRow("status as text") << QByteArray(R"({"status": "200", "message": "Login successful"})") << true
                                        << false << "Login successful";
        QTest::newRow("refused") << QByteArray(R"({"status": 400, "message": "Invalid OTP"})") << true << false
                                 << "Invalid OTP";
        QTest::newRow("no message") << QByteArray(R"({"status": 400})") << true << false << "";
        // A list counts as data but has no fields to read, so it is a refusal without words. An
        // empty body, in the next row, counts as no data at all.
        QTest::newRow("a list") << QByteArray(R"([1, 2])") << true << false << "";
        QTest::newRow("no body") << QByteArray() << false << false << "";
    }

    void signUpSuccessNeedsStatus200AndTheExactMessage()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, hasData);
        QFETCH(bool, success);
        QFETCH(QString, message);
        // The HTTP status is 200 in every row, so the verdict comes from the body alone. Each row
        // registers the same path again and relies on the newest answer being served.
        backend.on("POST", QString::fromLatin1(SignInService::kSignUpPath),
                   FakeResponse::text(200, body, "application/json"));
        const auto session = awaitTask(SignInService::signIn(QStringLiteral("919876543210"), QStringLiteral("1234")));
        // A refused sign-in is still a completed task; this must hold before session.value is
        // dereferenced, and checkSignUp then tells success from refusal.
        QVERIFY2(session.ok(), qPrintable(session.errorText()));
        const auto check = SignInService::checkSignUp(*session.value);
        QCOMPARE(check.hasData, hasData);
        QCOMPARE(check.success, success);
        QCOMPARE(check.message.value_or(QString()), message);
    }

    // A message that is neither a text nor null is an answer the sign-in cannot read.
    void aMessageThatIsNotATextIsAFault()
    {
        // Contrast with a missing message, which is an ordinary refusal: here signIn itself fails
        // as Malformed, even though the status is 200, and checkSignUp is never reached.
        backend.on("POST", QString::fromLatin1(SignInService::kSignUpPath),
                   FakeResponse::json(200, Json::parse(R"({"status": 200, "message": 5})")));
        const auto session = awaitTask(SignInService::signIn(QStringLiteral("919876543210"), QStringLiteral("1234")));
        QVERIFY(!session.ok());
        QCOMPARE(failureKind(session.error), FailureKind::Malformed);
    }

    void requestBodiesInOrder()
    {
        // Comparing bytes instead of parsed JSON pins the member order and the types: the phone
        // number and OTP are quoted texts, signup a bare boolean.
        QCOMPARE(jsonBytes(SignInService::sendOtpBody("919876543210")), QByteArray(R"({"phone_number":"919876543210"})"));
        QCOMPARE(jsonBytes(SignInService::signUpBody("919876543210", "1234")),
                 QByteArray(R"({"phone_number":"919876543210","otp":"1234","signup":true})"));
    }

    // These five secure keys are the ones that storeTokens and saveCookiesFromHeaders are seen to
    // write above. A new secure key belongs in both lists here, or its removal goes unchecked;
    // preferences need no list because the whole store must end up empty.
    void signOutRemovesTheWholeRecord()
    {
        Preferences::setString("first_name", "Asha");
        for (const char *key : {"access_token", "csrf_token", "refresh_token_cookie", "csrf_token_cookie", "refresh_token"})
            awaitTask(SecureStorage::write(QString::fromLatin1(key), "x"));
        QVERIFY(awaitTask(SessionRecord::clear()).ok());
        QVERIFY(Preferences::keys().isEmpty());
        for (const char *key : {"access_token", "csrf_token", "refresh_token_cookie", "csrf_token_cookie", "refresh_token"})
            QCOMPARE(secure(key), std::nullopt);
    }
};

DORMEK_TEST_GUILESS_MAIN(TestSessionRecord)
} // namespace test_session_record

#include "test_session_record.moc"
