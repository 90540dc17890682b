/*
 * Tests SocketIoClient on two levels: against a real socket.io server, for what both ends must
 * agree on, and against a fake one that can send arbitrary frames, cut connections or refuse them,
 * and that records what it receives. A client is built from an address and chatOptions(), started
 * with open() and watched through its signals, so spies and listen() are attached before open()
 * where early signals count. One test runs the whole ChatService across a server restart. The
 * tests of failures share one rule: a lost or unreachable transport is tried again, whereas a
 * refusal, a dismissal by the server or close() ends the attempts.
 */
#include "chat/chat_service.h"
#include "chat/socket_io_client.h"
#include "chat_test_support.h"
#include "core/api_service.h"
#include "support/test_main.h"
#include "support/test_reset.h"
#include <QSignalSpy>

namespace test_socket_io_client {

namespace {
using namespace std::chrono_literals;

// A null Json as auth means that no credentials are sent. The delays start at 50 ms and stop
// growing at 200 ms; the tests that show the absence of a retry wait 300 or 400 ms, so those waits
// depend on this maximum.
SocketIoOptions chatOptions(const Json &auth)
{
    SocketIoOptions options;
    options.nsp = QStringLiteral("/chat");
    options.auth = auth;
    options.reconnectionDelay = 50ms;
    options.reconnectionDelayMax = 200ms;
    return options;
}

// The events one client heard, by name.
struct Heard
{
    // In order of arrival. The second half of a pair is the array of arguments without the event's
    // name, so the first payload is at [0].
    QList<QPair<QString, Json>> events;
    // Gives the arguments of the matching events, oldest first, or an empty list. Callers wait for
    // a size before they use first(), which must not be called on an empty list.
    QList<Json> of(const QString &name) const
    {
        QList<Json> out;
        for (const auto &e : events)
            if (e.first == name)
                out.append(e.second);
        return out;
    }
};

// The lambda shares ownership of the record, so it stays valid as long as the connection does,
// even if the caller lets go of it. The client is its own context object, so the connection ends
// with it. The acknowledgement id is ignored here.
std::shared_ptr<Heard> listen(SocketIoClient *client)
{
    auto heard = std::make_shared<Heard>();
    QObject::connect(client, &SocketIoClient::eventReceived, client,
                     [heard](const QString &name, const Json &args, int) { heard->events.append({name, args}); });
    return heard;
}
} // namespace

class TestSocketIoClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Resets only the shared state; servers and clients are locals of each test. Where there are
    // both, the server is declared first, so that C++ destroys the client before the server it
    // talks to.
    void init() { resetAllForTests(); }

    // Against the real socket.io server: auth reaches it, rooms work both ways, acknowledgements come back.
    void realServerRoomsAndAcks()
    {
        RealChatServer server;
        REQUIRE_REAL_CHAT_SERVER(server);
        // The store is identified by the sub claim and the customer by a numeric user_id, so both
        // ways to an id are tried on the real server.
        SocketIoClient store(QUrl(server.url()), chatOptions(Json{{"token", toStd(testToken(Json{{"sub", "store-1"}}))}}));
        SocketIoClient customer(QUrl(server.url()),
                                chatOptions(Json{{"token", toStd(testToken(Json{{"user_id", 42}}))}}));
        auto storeHeard = listen(&store);
        auto customerHeard = listen(&customer);
        store.open();
        customer.open();
        QTRY_VERIFY(store.isConnected() && customer.isConnected());
        QTRY_COMPARE(storeHeard->of("connected").size(), 1);
        QCOMPARE(storeHeard->of("connected").first(), Json::array({Json{{"userId", "store-1"}}}));
        QTRY_COMPARE(customerHeard->of("connected").size(), 1);
        // The server turns the number 42 into the text "42", the same result that
        // ChatService::userIdFromToken() gives for such a token.
        QCOMPARE(customerHeard->of("connected").first()[0]["userId"], Json("42"));

        for (SocketIoClient *c : {&store, &customer})
            QVERIFY(c->emitEvent(QStringLiteral("join_room"), Json::array({Json{{"roomId", "ORD-7"}}})));
        // Both room_joined answers are awaited before anything is sent; a client not yet in the
        // room would miss the message.
        QTRY_COMPARE(storeHeard->of("room_joined").size(), 1);
        QCOMPARE(storeHeard->of("room_joined").first()[0]["roomId"], Json("ORD-7"));
        QTRY_COMPARE(customerHeard->of("room_joined").size(), 1);

        // Filled by the callback when the server answers. The optional tells "no answer yet" from
        // an answer without content.
        auto ack = std::make_shared<std::optional<Json>>();
        const Json message{{"roomId", "ORD-7"}, {"content", "Is it ready?"}, {"messageType", "TEXT"}};
        QVERIFY(customer.emitEvent(QStringLiteral("send_message"), Json::array({message}),
                                   [ack](const Json &args) { *ack = args; }));
        QTRY_COMPARE(storeHeard->of("new_message").size(), 1);
        const Json received = storeHeard->of("new_message").first()[0];
        QCOMPARE(received["content"], Json("Is it ready?"));
        // The message was sent without a sender; the server filled it in from the token given at
        // the handshake.
        QCOMPARE(received["senderId"], Json("42"));
        QCOMPARE(received["roomId"], Json("ORD-7"));
        QTRY_VERIFY(ack->has_value());
        QCOMPARE((**ack)[0]["ok"], Json(true));
        // The acknowledgement and the broadcast must name the same message, so a sender can match
        // its own copy by _id.
        QCOMPARE((**ack)[0]["_id"], received["_id"]);
        // The sender hears its own message too: the room gets it.
        QTRY_COMPARE(customerHeard->of("new_message").size(), 1);

        QSignalSpy gone(&store, &SocketIoClient::disconnected);
        store.close();
        // Compared without waiting: close() signals disconnected before it returns.
        QCOMPARE(gone.size(), 1);
        QCOMPARE(gone.first().first().toString(), QStringLiteral("io client disconnect"));
        // This is the server's reason for a client that took its leave with a disconnect packet.
        // Had the connection just been cut, the server would name a transport reason instead.
        QVERIFY(server.waitForLine(QStringLiteral("disconnect store-1 client namespace disconnect")));
    }

    void realServerRefusesWithoutToken()
    {
        RealChatServer server;
        REQUIRE_REAL_CHAT_SERVER(server);
        SocketIoClient client(QUrl(server.url()), chatOptions(Json()));
        QSignalSpy refused(&client, &SocketIoClient::connectError);
        client.open();
        QTRY_COMPARE(refused.size(), 1);
        // The server's own words for the refusal arrive as the signal's first argument.
        QCOMPARE(refused.first().first().toString(), QStringLiteral("unauthorized"));
        QVERIFY(!client.isConnected());
        QVERIFY(!client.isActive());   // a refusal is not retried
    }

    // The service against the real server: connect with the token, join, hear a message, send one;
    // the server restarts; the service reconnects by itself and joins the room again.
    void realServerRestartRejoinsTheRoom()
    {
        RealChatServer server;
        REQUIRE_REAL_CHAT_SERVER(server);
        qputenv("DORMEK_CHAT_BASE_URL", (server.url() + QStringLiteral("/api/v1")).toUtf8());
        awaitTask(ApiService::updateTokens(testToken(Json{{"sub", "store-9"}}), std::nullopt));
        ChatService &service = ChatService::instance();
        // init() does not touch the service's own set-up in this class, so the test resets the
        // singleton and shortens its delays by hand.
        service.resetForTests();
        service.setReconnectionDelaysForTests(100ms, 300ms);
        QList<bool> states;
        QList<ChatMessage> messages;
        // Declared after the two lists, so it is destroyed before them; that drops the connections
        // whose lambdas hold references to the lists.
        QObject context;
        QObject::connect(&service, &ChatService::connectionChanged, &context, [&](bool up) { states.append(up); });
        QObject::connect(&service, &ChatService::messageReceived, &context,
                         [&](const ChatMessage &m) { messages.append(m); });

        awaitTask(service.connect(QStringLiteral("ORD-9")));
        QCOMPARE(service.myUserId(), std::optional<QString>(QStringLiteral("store-9")));
        // QTRY_VERIFY repeats the check and runs the event loop in between, which the service
        // needs to get its own side of the connection done.
        QTRY_VERIFY(server.waitForLine(QStringLiteral("join ORD-9 store-9"), 100));
        QCOMPARE(states, QList<bool>{true});

        SocketIoClient customer(QUrl(server.url()), chatOptions(Json{{"token", toStd(testToken(Json{{"sub", "c-1"}}))}}));
        customer.open();
        QTRY_VERIFY(customer.isConnected());
        customer.emitEvent(QStringLiteral("join_room"), Json::array({Json{{"roomId", "ORD-9"}}}));
        QVERIFY(server.waitForLine(QStringLiteral("join ORD-9 c-1")));
        customer.emitEvent(QStringLiteral("send_message"),
                           Json::array({Json{{"roomId", "ORD-9"}, {"content", "hello"}, {"messageType", "TEXT"}}}));
        QTRY_COMPARE(messages.size(), 1);
        QCOMPARE(messages.first().senderId, QStringLiteral("c-1"));
        QCOMPARE(messages.first().senderRole, QStringLiteral("STORE"));   // the server's own label

        service.sendMessage(QStringLiteral("ORD-9"), QStringLiteral("On its way"));
        QVERIFY(server.waitForLine(QStringLiteral("send ORD-9 store-9")));

        // Noted before the stop, because the service goes on trying the address it already has;
        // the server must come back on the same port to be found.
        const quint16 port = server.port();
        // The customer is closed first, so that only the service reconnects after the restart.
        customer.close();
        server.stop();
        QTRY_COMPARE(states, (QList<bool>{true, false}));
        // Without this, the wait below would be satisfied by the line of the first join, from
        // before the restart.
        server.clearLines();
        QVERIFY(server.start(port));
        // Starting the server again and waiting out a reconnection delay can take longer than the
        // 5 seconds that QTRY_VERIFY allows by default.
        QTRY_VERIFY_WITH_TIMEOUT(server.waitForLine(QStringLiteral("join ORD-9 store-9"), 100), 15000);
        QTRY_COMPARE(states, (QList<bool>{true, false, true}));
        QCOMPARE(service.currentRoomId(), std::optional<QString>(QStringLiteral("ORD-9")));
        // The singleton outlives this function's server, so it is disconnected here, before the
        // server goes away, and left idle.
        service.disconnect();
        service.resetForTests();
    }

    void endpointAddress_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("endpoint");
        // http becomes ws and https becomes wss, and a port is kept. Any path in the address gives
        // way to /socket.io/, which is why /api is gone from the second row's result. EIO=4 is the
        // Engine.IO protocol version.
        QTest::newRow("http") << "http://127.0.0.1:3000" << "ws://127.0.0.1:3000/socket.io/?EIO=4&transport=websocket";
        QTest::newRow("https, a path of its own") << "https://chat.example.test/api"
                                                  << "wss://chat.example.test/socket.io/?EIO=4&transport=websocket";
    }
    void endpointAddress()
    {
        QFETCH(QString, server);
        QFETCH(QString, endpoint);
        SocketIoClient client{QUrl(server), chatOptions(Json())};
        QCOMPARE(client.endpoint().toString(), endpoint);
    }

    // The handshake's auth goes in the CONNECT packet; the server's pings are answered.
    void handshakeAndPings()
    {
        FakeSocketIoServer server;
        QVERIFY(server.listen());
        SocketIoClient client(QUrl(server.url()), chatOptions(Json{{"token", "abc"}}));
        QSignalSpy up(&client, &SocketIoClient::connected);
        client.open();
        QTRY_COMPARE(up.size(), 1);
        // A single request that already asks for websocket shows that the client does not begin
        // with HTTP long polling and upgrade later.
        QCOMPARE(server.paths(), QStringList{QStringLiteral("/socket.io/?EIO=4&transport=websocket")});
        QCOMPARE(server.received().first(), QStringLiteral(R"(40/chat,{"token":"abc"})"));
        // In Engine.IO, 2 is a ping and 3 the answer to it. Text after the 2 must come back after
        // the 3, so 2probe is answered by 3probe.
        server.sendToAll(QStringLiteral("2"));
        server.sendToAll(QStringLiteral("2probe"));
        QTRY_VERIFY(server.received().contains(QStringLiteral("3")));
        QTRY_VERIFY(server.received().contains(QStringLiteral("3probe")));
    }

    // The server's acknowledgement requests are answered with the same id.
    void answersServerAcks()
    {
        FakeSocketIoServer server;
        QVERIFY(server.listen());
        SocketIoClient client(QUrl(server.url()), chatOptions(Json()));
        QSignalSpy events(&client, &SocketIoClient::eventReceived);
        client.open();
        QTRY_VERIFY(client.isConnected());
        // The 7 between the namespace and the array is the server's acknowledgement id. It reaches
        // the receiver as the signal's third argument, and sendAck() puts it at the same place in
        // the answer: 42/chat,7 is answered by 43/chat,7.
        server.sendToAll(QStringLiteral(R"(42/chat,7["ask",{"n":1}])"));
        QTRY_VERIFY(!events.isEmpty() && events.last().at(0).toString() == QLatin1String("ask"));
        QCOMPARE(events.last().at(2).toInt(), 7);
        QVERIFY(client.sendAck(7, Json::array({"yes"})));
        QTRY_VERIFY(server.received().contains(QStringLiteral(R"(43/chat,7["yes"])")));
    }

    // Frames that do not read, or belong elsewhere, are dropped; the next good one still arrives.
    void badFramesAreDropped()
    {
        FakeSocketIoServer server;
        QVERIFY(server.listen());
        SocketIoClient client(QUrl(server.url()), chatOptions(Json()));
        auto heard = listen(&client);
        client.open();
        QTRY_VERIFY(client.isConnected());
        // In turn: broken JSON, an event name that is no string, an object instead of an array, a
        // message without a packet type, an unknown packet type, a binary event, the root
        // namespace, a foreign namespace, an acknowledgement for id 99, which was never asked for,
        // and an empty frame.
        for (const char *frame : {"42/chat,not json", "42/chat,[1,2]", "42/chat,{}", "4", "9", "451-/chat,[\"bin\"]",
                                  "42[\"root\",1]", "42/other,[\"elsewhere\",1]", "43/chat,99[]", ""})
            server.sendToAll(QString::fromLatin1(frame));
        // Sent last: frames keep their order, so once this event is heard, the bad ones before it
        // have been handled, and no fixed wait is needed.
        server.emitEvent(QStringLiteral("after"), Json{{"ok", true}});
        QTRY_COMPARE(heard->of("after").size(), 1);
        QCOMPARE(heard->events.size(), 2);   // "connected" and "after"
        QVERIFY(client.isConnected());
    }

    // No ping within the server's interval and time-out: the connection counts as lost and is made again.
    void pingTimeoutReconnects()
    {
        FakeSocketIoServer server;
        // The server announces both values when a connection opens, so they are set before any
        // client connects. The client then allows 100 + 100 = 200 ms without a ping.
        server.pingInterval = 100;
        server.pingTimeout = 100;
        QVERIFY(server.listen());
        SocketIoClient client(QUrl(server.url()), chatOptions(Json()));
        QSignalSpy lost(&client, &SocketIoClient::disconnected);
        QSignalSpy up(&client, &SocketIoClient::connected);
        client.open();
        QTRY_COMPARE(lost.size(), 1);
        QCOMPARE(lost.first().first().toString(), QStringLiteral("ping timeout"));
        // At least two, not exactly two: each new connection runs into the same time-out, so the
        // cycle goes on until close().
        QTRY_VERIFY(up.size() >= 2);
        QVERIFY(server.connections() >= 2);
        client.close();
    }

    // A dropped transport reconnects; the server sending us away does not.
    void reconnectsUnlessSentAway()
    {
        FakeSocketIoServer server;
        QVERIFY(server.listen());
        SocketIoClient client(QUrl(server.url()), chatOptions(Json()));
        QSignalSpy lost(&client, &SocketIoClient::disconnected);
        QSignalSpy up(&client, &SocketIoClient::connected);
        client.open();
        QTRY_COMPARE(up.size(), 1);
        // Cuts the connection without a word, which the client must take for an accident and
        // repair.
        server.dropAll();
        QTRY_COMPARE(lost.size(), 1);
        QCOMPARE(lost.first().first().toString(), QStringLiteral("transport close"));
        QTRY_COMPARE(up.size(), 2);

        // 41 is the Socket.IO disconnect packet for the namespace, a deliberate dismissal. It can
        // only arrive because the second connection was awaited above.
        server.sendToAll(QStringLiteral("41/chat,"));
        QTRY_COMPARE(lost.size(), 2);
        QCOMPARE(lost.last().first().toString(), QStringLiteral("io server disconnect"));
        // No reconnection: twice the longest reconnection delay passes without one.
        QTest::qWait(400);
        QCOMPARE(up.size(), 2);
        QVERIFY(!client.isActive());
    }

    // An unreachable server gives one connect error per attempt, with growing delays, until closed.
    void unreachableServerKeepsTrying()
    {
        // Takes a free port and gives it back at once, which yields a valid address where nothing
        // listens.
        QTcpServer reserve;
        QVERIFY(reserve.listen(QHostAddress::LocalHost));
        const quint16 port = reserve.serverPort();
        reserve.close();
        SocketIoClient client(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)), chatOptions(Json()));
        QSignalSpy failed(&client, &SocketIoClient::connectError);
        client.open();
        // Three errors mean that at least two retries followed the first attempt.
        QTRY_VERIFY(failed.size() >= 3);
        client.close();
        // Counted only after close(), since the number of attempts up to then depends on timing.
        const int afterClose = int(failed.size());
        // No further attempt: twice the longest reconnection delay passes without one.
        QTest::qWait(400);
        QCOMPARE(failed.size(), afterClose);
        QVERIFY(!client.isActive());
    }

    void refusalIsNotRetried()
    {
        FakeSocketIoServer server;
        // The transport still opens and only the CONNECT packet is refused. That is why the server
        // counts one connection although the client never got as far as connected.
        server.acceptNamespace = false;
        QVERIFY(server.listen());
        SocketIoClient client(QUrl(server.url()), chatOptions(Json()));
        QSignalSpy failed(&client, &SocketIoClient::connectError);
        client.open();
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(), QStringLiteral("unauthorized"));
        // No retry: longer than the longest reconnection delay passes without one.
        QTest::qWait(300);
        // Counting connections at the server would show a retry even if its error had not come
        // back yet.
        QCOMPARE(server.connections(), 1);
    }
};

DORMEK_TEST_MAIN(TestSocketIoClient)
} // namespace test_socket_io_client

#include "test_socket_io_client.moc"
