/*
 * Drives the ChatService singleton and the ChatApi calls against a fake server that speaks both
 * Socket.IO and HTTP, and checks what the service signals as well as the exact frames and requests
 * the server saw. init() resets the shared state, starts a server and points DORMEK_CHAT_BASE_URL
 * at it; a test that wants a socket must then sign in before it connects, because without a token
 * none is made. Signals are recorded in states and messages through the listener object. Results
 * that cross the network are awaited with the QTRY_ macros, while the absence of something is
 * mostly shown by a fixed wait and then a plain compare.
 */
#include "chat/chat_api.h"
#include "core/failure_words.h"
#include "chat/chat_message.h"
#include "chat/chat_service.h"
#include "chat_test_support.h"
#include "core/api_service.h"
#include "core/secure_storage.h"
#include "support/test_main.h"
#include "support/test_reset.h"
#include <QSignalSpy>

namespace test_chat_service {

namespace {
using namespace std::chrono_literals;
// Comparing parsed values instead of text makes spacing irrelevant: {"userId": 7} equals
// {"userId":7}.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }
} // namespace

class TestChatService : public QObject
{
    Q_OBJECT
    std::unique_ptr<FakeSocketIoServer> server;
    // The connectionChanged values in order since init(). Tests compare the whole list where they
    // can, so a repeated or missing signal fails them too, not just a wrong final state.
    QList<bool> states;
    QList<ChatMessage> messages;
    // Context object of the recording connections. Qt drops a connection when its context object
    // dies, so resetting this ends the recording.
    std::unique_ptr<QObject> listener;
    // A token that reads well; its sub, "store-5", is what myUserId() must give after connect().
    const QString token = testToken(Json{{"sub", "store-5"}, {"name", "Asha"}});

    ChatService &service() { return ChatService::instance(); }

    // Waits until the token is stored, because connect() takes only the order and fetches the
    // token itself.
    void signIn(const QString &value) { awaitTask(ApiService::updateTokens(value, std::nullopt)); }

private Q_SLOTS:
    // Qt Test runs this before each test function and again before each data row, so no row sees
    // what another left behind.
    void init()
    {
        resetAllForTests();
        service().resetForTests();
        // Short delays keep the reconnection tests quick. The 300 ms wait in
        // connectingAgainDetachesASocketStillTrying() is measured against the 200 ms maximum, so
        // raising that means raising the wait too.
        service().setReconnectionDelaysForTests(50ms, 200ms);
        server = std::make_unique<FakeSocketIoServer>();
        QVERIFY(server->listen());
        // Set after listen(), since the address comes from the running server. The /api/v1 suffix
        // is needed by the REST calls and must be dropped by the socket.
        qputenv("DORMEK_CHAT_BASE_URL", (server->url() + QStringLiteral("/api/v1")).toUtf8());
        states.clear();
        messages.clear();
        listener = std::make_unique<QObject>();
        // Connected after resetForTests(), so nothing that the reset might signal gets into the
        // lists.
        QObject::connect(&service(), &ChatService::connectionChanged, listener.get(),
                         [this](bool up) { states.append(up); });
        QObject::connect(&service(), &ChatService::messageReceived, listener.get(),
                         [this](const ChatMessage &m) { messages.append(m); });
    }

    void cleanup()
    {
        // The order matters: recording ends first, so signals from the teardown reach no list;
        // then the service goes before the server, so it does not see a lost connection and start
        // to reconnect.
        listener.reset();
        service().resetForTests();
        server.reset();
        qunsetenv("DORMEK_CHAT_BASE_URL");
    }

    // In rows with reads false, the role and type columns are only fillers: the test returns after
    // the exception check and does not look at them.
    void messageFromJson_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<QString>("senderRole");
        QTest::addColumn<QString>("messageType");
        QTest::newRow("whole") << QByteArray(R"({"_id":"m1","roomId":"r","senderId":"s","senderRole":"SUPPORT",)"
                                             R"("content":"hi","messageType":"SYSTEM_EVENT","createdAt":"2026-01-05T10:30:00.000Z"})")
                               << true << "SUPPORT" << "SYSTEM_EVENT";
        // A missing key gets a default, but a key that is there with the wrong type, null
        // included, refuses the whole message, as the next rows show.
        QTest::newRow("defaults") << QByteArray(R"({"content":"hi"})") << true << "UNKNOWN" << "TEXT";
        QTest::newRow("number where text belongs") << QByteArray(R"({"senderId":7})") << false << "" << "";
        QTest::newRow("null where text belongs") << QByteArray(R"({"content":null})") << false << "" << "";
        QTest::newRow("date that is no date") << QByteArray(R"({"createdAt":"yesterday"})") << false << "" << "";
        QTest::newRow("not a map") << QByteArray(R"(["a"])") << false << "" << "";
    }
    void messageFromJson()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, reads);
        const Json value = parseJson(json).value();
        if (!reads) {
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ChatMessage::fromJson(value));
            return;
        }
        // Read before parsing, so that a createdAt filled in by default can be bracketed between
        // two readings of the clock.
        const QDateTime before = QDateTime::currentDateTime();
        const ChatMessage m = ChatMessage::fromJson(value);
        QTEST(m.senderRole, "senderRole");
        QTEST(m.messageType, "messageType");
        if (value.contains("createdAt")) {
            // 10:30 UTC must come back as the same instant in local time. QDateTime's equality
            // compares instants whatever their time zone, so the conversion to local time needs
            // the separate check on the next line.
            QCOMPARE(m.createdAt, QDateTime(QDate(2026, 1, 5), QTime(10, 30), Qt::UTC).toLocalTime());
            QCOMPARE(m.createdAt.timeSpec(), Qt::LocalTime);
        } else {
            QVERIFY(m.createdAt >= before.addSecs(-1) && m.createdAt <= QDateTime::currentDateTime());
        }
    }

    void userIdFromToken_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<QString>("id");
        // sub wins when both claims are there. A numeric user_id becomes text, 42 giving "42", and
        // a token with neither still reads but gives an empty id, which is not the same as no id.
        QTest::newRow("sub") << testToken(Json{{"sub", "u-9"}, {"user_id", 3}}) << true << "u-9";
        QTest::newRow("user_id 42") << testToken(Json{{"user_id", 42}}) << true << "42";
        QTest::newRow("neither") << testToken(Json{{"name", "x"}}) << true << "";
        // 17 bytes of payload: base64url leaves two '=' out, which must be put back.
        QTest::newRow("unpadded") << testToken(Json{{"sub", "abcdefg"}}) << true << "abcdefg";
        // The last three rows fail at different steps: splitting into three parts, decoding the
        // middle part, and parsing what was decoded ("hello" decodes well but is no JSON).
        QTest::newRow("two parts") << "aaa.bbb" << false << "";
        QTest::newRow("not base64url") << "a.@@@@.c" << false << "";
        QTest::newRow("not JSON") << "a." + QString::fromLatin1(QByteArray("hello").toBase64()) + ".c" << false << "";
    }
    void userIdFromToken()
    {
        QFETCH(QString, token);
        QFETCH(bool, reads);
        // Receives the reason of a failure. Such reasons end up in the log, so it must say
        // something without quoting the token.
        QString why;
        const auto id = ChatService::userIdFromToken(token, &why);
        QCOMPARE(id.has_value(), reads);
        if (reads)
            QTEST(*id, "id");
        else
            QVERIFY(!why.isEmpty() && !why.contains(token));
    }

    void socketAddressDropsTheRestPrefix()
    {
        // Replaces the address set by init(); cleanup() unsets the variable, so this one does not
        // reach the next test.
        qputenv("DORMEK_CHAT_BASE_URL", "https://chat.example.test/api/v1");
        QCOMPARE(ChatService::socketBaseUrl(), QStringLiteral("https://chat.example.test"));
    }

    void withoutTokenNothingConnects()
    {
        LogCapture log({QStringLiteral("ChatService")});
        // No signIn() came before, so connect() must end by itself, with one log line and no
        // connectionChanged.
        awaitTask(service().connect(QStringLiteral("ORD-1")));
        QVERIFY(!service().socketForTests());
        // No socket exists to connect later; a short wait shows nothing reached the server either.
        QTest::qWait(100);
        QCOMPARE(server->connections(), 0);
        QVERIFY(states.isEmpty());
        QCOMPARE(log.lines(), QStringList{QStringLiteral("ChatService: ❌ Cannot connect — no auth token")});
    }

    // The token goes only into the CONNECT packet: no log line of any category carries it.
    void tokenNeverLogged()
    {
        signIn(token);
        LogCapture log;
        awaitTask(service().connect(QStringLiteral("ORD-1")));
        QTRY_COMPARE(states, QList<bool>{true});
        // Each step is awaited before the next, so the paths for connecting, joining and sending
        // have all run, and logged, before the lines are read.
        QTRY_COMPARE(server->eventsNamed("join_room").size(), 1);
        service().sendMessage(QStringLiteral("ORD-1"), QStringLiteral("hello"));
        QTRY_COMPARE(server->eventsNamed("send_message").size(), 1);
        service().disconnect();
        // A token that cannot be read is not logged either.
        signIn(QStringLiteral("secret-token-without-dots"));
        awaitTask(service().connect(QStringLiteral("ORD-1")));
        service().disconnect();
        const QStringList lines = log.lines();
        QVERIFY(lines.contains(QStringLiteral("ChatService: 👤 My userId = store-5")));
        QVERIFY(lines.contains(QStringLiteral("ChatService: ⚠️ JWT decode failed: the token does not have three parts")));
        for (const QString &line : lines) {
            // The middle part is searched for on its own too: it is merely encoded, so logging it
            // alone would already reveal the claims.
            QVERIFY2(!line.contains(token) && !line.contains(token.section(QLatin1Char('.'), 1, 1)), qPrintable(line));
            QVERIFY2(!line.contains(QLatin1String("secret-token-without-dots")), qPrintable(line));
        }
        // Shows that the token really was sent. Without this, the loop above would also pass if
        // the token had never been used.
        QVERIFY(server->received().contains(QStringLiteral(R"(40/chat,{"token":"%1"})").arg(token)));
    }

    void joinsAndSendsOnTheWire()
    {
        signIn(token);
        awaitTask(service().connect(QStringLiteral("ORD-1")));
        // Compared without waiting: the id comes out of the token while connect() runs, not from
        // the server's answer.
        QCOMPARE(service().myUserId(), std::optional<QString>(QStringLiteral("store-5")));
        // In 42/chat, the 4 marks an Engine.IO message and the 2 a Socket.IO event; the namespace
        // follows, then an array of event name and payload. The text is compared whole, so the
        // order of the payload's keys counts as well.
        QTRY_COMPARE(server->eventsNamed("join_room"), QStringList{QStringLiteral(R"(42/chat,["join_room",{"roomId":"ORD-1"}])")});
        QCOMPARE(service().currentRoomId(), std::optional<QString>(QStringLiteral("ORD-1")));
        service().sendMessage(QStringLiteral("ORD-1"), QStringLiteral("Ready in 5"));
        QTRY_COMPARE(server->eventsNamed("send_message"),
                     QStringList{QStringLiteral(R"(42/chat,["send_message",{"roomId":"ORD-1","content":"Ready in 5","messageType":"TEXT"}])")});
    }

    void sendingWhileDownIsDropped()
    {
        LogCapture log({QStringLiteral("ChatService")});
        // Nothing was connected before this, so the send must end in exactly one warning.
        service().sendMessage(QStringLiteral("ORD-1"), QStringLiteral("lost"));
        QCOMPARE(log.lines(), QStringList{QStringLiteral("ChatService: ⚠️ Cannot send — socket not connected")});
    }

    void sameOrderAgainChangesNothing()
    {
        signIn(token);
        awaitTask(service().connect(QStringLiteral("ORD-1")));
        QTRY_COMPARE(server->eventsNamed("join_room").size(), 1);
        // Kept for comparison: the same pointer, a single true and a single connection together
        // show that the socket was left alone and not quietly replaced.
        SocketIoClient *socket = service().socketForTests();
        awaitTask(service().connect(QStringLiteral("ORD-1")));
        // A second join or connection would follow the connect at once.
        QTest::qWait(100);
        QCOMPARE(service().socketForTests(), socket);
        QCOMPARE(states, QList<bool>{true});
        QCOMPARE(server->connections(), 1);
        QCOMPARE(server->eventsNamed("join_room").size(), 1);
    }

    // Another order: the old socket is closed first (false), then the new room is joined; at most one
    // socket lives, so the old room's messages cannot reach the new chat.
    void anotherOrderClosesTheOldSocketFirst()
    {
        signIn(token);
        awaitTask(service().connect(QStringLiteral("ORD-1")));
        QTRY_COMPARE(states, QList<bool>{true});
        // QPointer turns null once the object is deleted, so the test can wait for the old
        // socket's end without touching freed memory.
        QPointer<SocketIoClient> old = service().socketForTests();
        awaitTask(service().connect(QStringLiteral("ORD-2")));
        // Not awaited: the false must have been signalled by the time connect() ends. The true of
        // the new socket may already have followed or not, so only the first two entries are
        // compared.
        QCOMPARE(states.mid(0, 2), (QList<bool>{true, false}));
        QTRY_COMPARE(states.last(), true);
        QTRY_VERIFY(!old);
        QTRY_COMPARE(server->openClients(), 1);
        QTRY_COMPARE(server->eventsNamed("join_room").last(), QStringLiteral(R"(42/chat,["join_room",{"roomId":"ORD-2"}])"));
        QCOMPARE(server->eventsNamed("join_room").size(), 2);
        QCOMPARE(service().currentRoomId(), std::optional<QString>(QStringLiteral("ORD-2")));
    }

    // Also while the old socket is still trying to reach the service.
    void connectingAgainDetachesASocketStillTrying()
    {
        signIn(token);
        server->close();
        // connect() ends although nobody answers; what it leaves behind is a socket that goes on
        // trying, which is the state this test needs.
        awaitTask(service().connect(QStringLiteral("ORD-1")));
        QPointer<SocketIoClient> old = service().socketForTests();
        QVERIFY(old);
        QVERIFY(server->listen());   // elsewhere: the old socket must not reach it
        qputenv("DORMEK_CHAT_BASE_URL", (server->url() + QStringLiteral("/api/v1")).toUtf8());
        // The service must read the address anew here, or the second socket would go to the closed
        // server as well.
        awaitTask(service().connect(QStringLiteral("ORD-2")));
        QTRY_VERIFY(!old);
        QTRY_COMPARE(server->eventsNamed("join_room").size(), 1);
        // The old socket is gone; longer than a reconnection delay passes without a second join.
        QTest::qWait(300);
        QCOMPARE(server->eventsNamed("join_room"), QStringList{QStringLiteral(R"(42/chat,["join_room",{"roomId":"ORD-2"}])")});
        QCOMPARE(server->openClients(), 1);
    }

    // A disconnect while the token is still being read leaves nothing connected afterwards.
    void disconnectDuringTheTokenReadWins()
    {
        signIn(token);
        // Holds the token read back for 100 ms, so that disconnect() falls between the start of
        // connect() and the arrival of the token. startTask() is used below because awaitTask()
        // would let the read finish first.
        SecureStorage::setMemoryDelayForTests(100ms);
        auto connecting = startTask(service().connect(QStringLiteral("ORD-1")));
        service().disconnect();
        QTRY_VERIFY(connecting->finished);
        SecureStorage::setMemoryDelayForTests(0ms);
        // The socket would have been made before connect() ended.
        QVERIFY(!service().socketForTests());
        QCOMPARE(server->connections(), 0);
    }

    void disconnectWhenIdleStillSaysFalse()
    {
        // The signal comes even though no true preceded it, so receivers must cope with a false
        // that changes nothing for them.
        service().disconnect();
        QCOMPARE(states, QList<bool>{false});
    }

    void messagesThatDoNotReadAreDropped()
    {
        signIn(token);
        awaitTask(service().connect(QStringLiteral("ORD-1")));
        QTRY_COMPARE(states, QList<bool>{true});
        // Capturing starts once the connection is up.
        LogCapture log({QStringLiteral("ChatService")});
        // The two bad messages fail differently: one has a number as senderId, the other is a bare
        // string instead of an object. The good one goes last; frames arrive in order, so once it
        // is here the other two have been dealt with.
        server->emitEvent(QStringLiteral("new_message"), J(R"({"senderId": 5, "content": "x"})"));
        server->sendToAll(QStringLiteral(R"(42/chat,["new_message","just text"])"));
        server->emitEvent(QStringLiteral("new_message"), J(R"({"_id": "m2", "senderId": "c-1", "content": "later"})"));
        QTRY_COMPARE(messages.size(), 1);
        QCOMPARE(messages.first().content, QStringLiteral("later"));
        QCOMPARE(messages.first().senderRole, QStringLiteral("UNKNOWN"));
        QVERIFY(qAbs(messages.first().createdAt.secsTo(QDateTime::currentDateTime())) < 5);
        QCOMPARE(log.lines().filter(QStringLiteral("parse error")).size(), 2);
    }

    void ackCarriesTheServersUserId()
    {
        // Set before connecting, as this is what the server announces to a client that has just
        // joined the namespace.
        server->connectedAck = Json{{"userId", 7}};
        signIn(token);
        QList<Json> acks;
        QObject::connect(&service(), &ChatService::connectedAck, listener.get(), [&](const Json &p) { acks.append(p); });
        awaitTask(service().connect(QStringLiteral("ORD-1")));
        QTRY_COMPARE(acks.size(), 1);
        // The payload is passed on as it came: 7 stays a number here, unlike an id read from the
        // token, which becomes text.
        QCOMPARE(acks.first(), J(R"({"userId": 7})"));
    }

    // The client's own reconnection joins the same room again.
    void reconnectionJoinsTheRoomAgain()
    {
        signIn(token);
        awaitTask(service().connect(QStringLiteral("ORD-1")));
        QTRY_COMPARE(server->eventsNamed("join_room").size(), 1);
        server->dropAll();
        // The false comes from the drop and the second true from the client's own retry, as
        // connect() is called only once. Socket.IO ties rooms to a connection, so the new one is
        // in no room until it joins again.
        QTRY_COMPARE(states, (QList<bool>{true, false, true}));
        QTRY_COMPARE(server->eventsNamed("join_room").size(), 2);
        QCOMPARE(server->eventsNamed("join_room").last(), QStringLiteral(R"(42/chat,["join_room",{"roomId":"ORD-1"}])"));
    }

    // The REST calls: the ticket's body under the signed-in token, the history's messages and page.
    void restCalls()
    {
        signIn(token);
        // The REST calls keep the /api/v1 prefix that the socket address drops.
        server->onHttp("POST", "/api/v1/ticket", {201, R"({"ticket": 1})"});
        auto ticket = awaitTask(ChatApi::createTicket(QStringLiteral("ORD-1")));
        QVERIFY2(ticket.ok(), qPrintable(ticket.errorText()));
        QCOMPARE(*ticket.value, J(R"({"ticket": 1})"));
        const auto sent = server->httpRequests("POST", "/api/v1/ticket").first();
        QCOMPARE(sent.body, QByteArray(R"({"orderId":"ORD-1","issueCategory":"SUPPORT_REQUESTED"})"));
        QCOMPARE(sent.authorization, "Bearer " + token.toUtf8());

        server->onHttp("GET", "/api/v1/chat/history/order/ORD-1", {200, R"({"response": {"messages": [{"id": 1}]}})"});
        auto history = awaitTask(ChatApi::orderChatHistory(QStringLiteral("ORD-1")));
        QVERIFY2(history.ok(), qPrintable(history.errorText()));
        // The caller gets the bare list; the response and messages wrappers are taken off.
        QCOMPARE(*history.value, J(R"([{"id": 1}])"));
        // The fake's answer is registered by path alone, so page and limit have to be checked on
        // the request's target.
        QVERIFY(server->httpRequests("GET", "/api/v1/chat/history/order/ORD-1").first().target.endsWith("?page=1&limit=50"));

        // A response without messages counts as an empty history and not as a failure.
        server->onHttp("GET", "/api/v1/chat/history/order/ORD-2", {200, R"({"response": {}})"});
        QCOMPARE(*awaitTask(ChatApi::orderChatHistory(QStringLiteral("ORD-2"))).value, Json::array());
    }

    // A refusal is a failure of its kind with the service's words; it signs nobody out.
    void restFailuresKeepSignIn()
    {
        signIn(token);
        // A 401 is the case to watch: the token must still be stored and no sign-in navigation
        // begun, which is checked after both failures.
        server->onHttp("POST", "/api/v1/ticket", {401, "denied"});
        auto ticket = awaitTask(ChatApi::createTicket(QStringLiteral("1")));
        // The text for the owner is a prefix for the kind of call followed by the response body:
        // "Ticket Error: " and "denied".
        QCOMPARE(ownerText(ticket.error), QStringLiteral("Ticket Error: denied"));
        QCOMPARE(failureKind(ticket.error), FailureKind::Refusal);
        server->onHttp("GET", "/api/v1/chat/history/order/1", {500, "boom"});
        auto history = awaitTask(ChatApi::orderChatHistory(QStringLiteral("1")));
        QCOMPARE(ownerText(history.error), QStringLiteral("Chat Error: boom"));
        QCOMPARE(*awaitTask(SecureStorage::read(QStringLiteral("access_token"))).value, std::optional<QString>(token));
        QVERIFY(!ApiService::isAuthNavigationInProgress());

        // The held request gets no answer, so the call can end only through this shortened
        // time-out, which must be recognisable as a time-out.
        ApiService::setTimeoutOverride(300ms);
        server->hold("POST", "/api/v1/ticket");
        auto slow = awaitTask(ChatApi::createTicket(QStringLiteral("1")));
        QVERIFY(isTimeout(slow.error));
    }

    void unreachableServiceIsReported()
    {
        signIn(token);
        server->close();
        QSignalSpy failed(&service(), &ChatService::connectFailed);
        awaitTask(service().connect(QStringLiteral("ORD-1")));
        // Not compared with an exact number, as the client goes on trying and more failures may
        // come.
        QTRY_VERIFY(!failed.isEmpty());
        // A connection that never came up is reported through connectFailed alone;
        // connectionChanged stays silent.
        QVERIFY(states.isEmpty());
    }
};

DORMEK_TEST_MAIN(TestChatService)
} // namespace test_chat_service

#include "test_chat_service.moc"
