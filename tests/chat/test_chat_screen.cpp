/*
 * Runs the chat screen in a window against a fake chat server in the same process, and checks both
 * what the user sees and what went over the wire. Before each test the shared state is reset, a
 * new server listens, its address goes into the environment and a token is stored; only then may a
 * screen open. Tests that open one script the history answer first, since an unscripted route gets
 * a 404. Live messages arrive as socket events, while history and tickets go over HTTP, so the
 * checks wait with the event loop turning until the two have met.
 */
#include "chat/chat_bubble_delegate.h"
#include "chat/chat_message_list_model.h"
#include "chat/chat_screen.h"
#include "chat/chat_service.h"
#include "chat_test_support.h"
#include "core/api_service.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/navigation/placeholder_screen.h"
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

namespace test_chat_screen {

namespace {
using namespace std::chrono_literals;
// For literals known to be well formed: value() needs a parse that worked.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

// The default content "x" is the text the rows of bubbleKinds expect.
ChatMessage message(const char *senderId, const char *role, const char *type, const char *content = "x")
{
    ChatMessage m;
    m.senderId = QString::fromLatin1(senderId);
    m.senderRole = QString::fromLatin1(role);
    m.messageType = QString::fromLatin1(type);
    m.content = QString::fromLatin1(content);
    m.createdAt = QDateTime::currentDateTime();
    return m;
}

// The minute is i % 10 to keep it at two digits, so the times repeat: message 9 is at 08:09 and
// message 10 at 08:00 again. The ids "h0", "h1" and so on stay unique.
Json historyOf(int count, const char *senderId = "c-1")
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(Json{{"_id", "h" + std::to_string(i)},
                            {"senderId", senderId},
                            {"senderRole", "CUSTOMER"},
                            {"content", "history " + std::to_string(i)},
                            {"createdAt", "2026-03-01T08:0" + std::to_string(i % 10) + ":00Z"}});
    return list;
}
} // namespace

class TestChatScreen : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    FakeBackend *backend = nullptr;
    // New for each test, so its frames, requests and counters start from nothing.
    std::unique_ptr<FakeSocketIoServer> server;
    // Turns null when the page is destroyed, which closingDisconnects waits for.
    QPointer<ChatScreen> screen;

    QStringList contents() const
    {
        QStringList out;
        for (const ChatMessage &m : screen->messages()->messages())
            out << m.content;
        return out;
    }

    // Has no query, because the fake server compares only the part before '?'. The order id must
    // be the one openChat() passes to the screen.
    static constexpr char kHistory[] = "/api/v1/chat/history/order/ORD-1";
    static constexpr char kTicket[] = "/api/v1/ticket";

    // Wraps the messages in the envelope the service reads, and replaces the earlier answer, so a
    // test can turn a failing history into a good one before Retry.
    void history(const Json &messages)
    {
        const Json body{{"status", 200}, {"response", {{"messages", messages}}}};
        server->onHttp("GET", kHistory, {200, jsonBytes(body)});
    }

    // Pushes another page first, so that the chat has something beneath it when it is popped. Pass
    // false when no connection can come about. A failed wait returns from this helper only, and
    // the calling test goes on.
    void openChat(bool waitForConnection = true)
    {
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Order"), QStringLiteral("Order"), {}));
        screen = new ChatScreen(QStringLiteral("ORD-1"));
        (void)f.navigator->push(screen);
        if (waitForConnection)
            QTRY_VERIFY(screen->isConnected());
    }

    // Sends with the Return key, the way a user would; the text replaces what the field held.
    void type(const QString &text)
    {
        screen->replyField()->setText(text);
        QTest::keyClick(screen->replyField(), Qt::Key_Return);
    }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }

    void init()
    {
        resetForNextTest(*backend);
        ChatService::instance().resetForTests();
        // Short delays let a test see a reconnection within its waiting time.
        ChatService::instance().setReconnectionDelaysForTests(50ms, 200ms);
        server = std::make_unique<FakeSocketIoServer>();
        // The port is chosen here, so the address can be put together only afterwards.
        QVERIFY(server->listen());
        // One address for the socket and the REST calls, as the chat service has.
        qputenv("DORMEK_CHAT_BASE_URL", (server->url() + QStringLiteral("/api/v1")).toUtf8());
        // Signs in as "store-5" before any screen opens; tests that need another identity, or
        // none, change the token before openChat().
        awaitTask(ApiService::updateTokens(testToken(Json{{"sub", "store-5"}}), std::nullopt));
        f.openWindow(QSize(900, 700));
        f.showWindow();
    }

    // Runs after a failed test too. The order matters: the window goes first, while the service
    // and the server still exist, then the service drops its connection, and only then does the
    // server go. The other way round, a live client would see its server vanish and could start to
    // reconnect.
    void cleanup()
    {
        f.closeWindow();
        ChatService::instance().resetForTests();
        server.reset();
        qunsetenv("DORMEK_CHAT_BASE_URL");
    }

    // Qt Test runs bubbleKinds once for each row. Together the rows fix the precedence: system
    // marks come first, then the support roles, then the store's own id, then everything else. So
    // "store-5" with role ADMIN is Support although the id is the store's own, and sender "SYSTEM"
    // with role SUPPORT is System.
    void bubbleKinds_data()
    {
        QTest::addColumn<QString>("senderId");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        // Kept as int, so the column needs no registered type for the enum.
        const int mine = int(ChatBubbleKind::Mine), system = int(ChatBubbleKind::System),
                  support = int(ChatBubbleKind::Support), other = int(ChatBubbleKind::Other);
        QTest::newRow("own id") << "store-5" << "STORE" << "TEXT" << mine << "x";
        QTest::newRow("ME") << "ME" << "STORE" << "TEXT" << mine << "x";
        QTest::newRow("own, marked system") << "store-5" << "STORE" << "SYSTEM_EVENT" << system << "x";
        QTest::newRow("ME, marked system") << "ME" << "STORE" << "SYSTEM_EVENT" << system << "x";
        QTest::newRow("own, from admin") << "store-5" << "ADMIN" << "TEXT" << support << "Dormek Support: x";
        QTest::newRow("own, from support") << "store-5" << "SUPPORT" << "TEXT" << support << "Dormek Support: x";
        QTest::newRow("system event") << "c-1" << "CUSTOMER" << "SYSTEM_EVENT" << system << "x";
        QTest::newRow("SYSTEM sender with SUPPORT role") << "SYSTEM" << "SUPPORT" << "TEXT" << system << "x";
        QTest::newRow("support") << "s-1" << "SUPPORT" << "TEXT" << support << "Dormek Support: x";
        QTest::newRow("admin") << "a-1" << "ADMIN" << "TEXT" << support << "Dormek Support: x";
        QTest::newRow("customer") << "c-1" << "CUSTOMER" << "TEXT" << other << "x";
        QTest::newRow("unknown role") << "c-1" << "UNKNOWN" << "TEXT" << other << "x";
    }
    void bubbleKinds()
    {
        QFETCH(QString, senderId);
        QFETCH(QString, role);
        QFETCH(QString, type);
        // Only the content "x" and the time of this message survive; the row supplies the rest.
        ChatMessage m = message("", "", "");
        m.senderId = senderId;
        m.senderRole = role;
        m.messageType = type;
        const auto kind = classifyBubble(m, QStringLiteral("store-5"));
        // QTEST compares with the row's column of that name, so the expected values are not
        // fetched above.
        QTEST(int(kind), "kind");
        QTEST(bubbleText(m, kind), "text");
    }

    void bubbleTimeIsLocalHoursAndMinutes()
    {
        ChatMessage m = message("c-1", "CUSTOMER", "TEXT");
        // Hour and minute have one digit each to test the padding: in a UTC zone the text is
        // "07:05", five characters. The expected text goes through the same local conversion, so
        // the test does not depend on the machine's time zone.
        m.createdAt = QDateTime(QDate(2026, 3, 1), QTime(7, 5), Qt::UTC);
        QCOMPARE(bubbleTime(m), m.createdAt.toLocalTime().toString(QStringLiteral("HH:mm")));
        QCOMPARE(bubbleTime(m).size(), 5);
    }

    // A live message that arrived before the history is replaced by it; 50 messages stand in order,
    // scrolled to the end.
    void historyReplacesTheListAndScrollsToTheEnd()
    {
        // The answer must be scripted before the request arrives; holding the route delays it but
        // does not change it.
        history(historyOf(50));
        server->hold("GET", kHistory);   // a live message comes first
        openChat();
        QVERIFY(screen->isLoading());
        server->emitEvent(QStringLiteral("new_message"), J(R"({"senderId": "c-2", "content": "early"})"));
        QTRY_COMPARE(contents(), QStringList{QStringLiteral("early")});
        // Waits until the request has reached the server, because release() returns false while
        // nothing is waiting.
        QTRY_COMPARE(server->heldCount("GET", kHistory), 1);
        QVERIFY(server->release("GET", kHistory));
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(screen->messages()->messages().size(), 50);
        QCOMPARE(contents().first(), QStringLiteral("history 0"));
        QCOMPARE(contents().last(), QStringLiteral("history 49"));
        QScrollBar *bar = screen->messageView()->verticalScrollBar();
        // Without this, the next check would also pass for a list too short to scroll, where both
        // value and maximum are 0.
        QVERIFY(bar->maximum() > 0);
        QTRY_COMPARE(bar->value(), bar->maximum());
        const auto request = server->httpRequests("GET", kHistory).first();
        // One page of 50, the number of messages scripted above.
        QVERIFY(request.target.endsWith("?page=1&limit=50"));
        // A token whose header begins with {" starts with "ey" in base64url, so this shows that
        // the stored token was sent.
        QVERIFY(request.authorization.startsWith("Bearer ey"));
    }

    // A history that cannot be loaded is said with its reason and Retry above the list, which stays
    // live; Retry loads it again.
    void failedHistoryIsShownWithRetry_data()
    {
        QTest::addColumn<int>("http");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        // The first three rows fail by their status, the last two arrive with 200 and fail in the
        // reading. Where the server sent no words, as with the empty 502, the message names the
        // status instead.
        QTest::newRow("refused") << 403 << QByteArray("forbidden") << "Chat Error: forbidden";
        QTest::newRow("server error") << 500 << QByteArray("down") << "Chat Error: down";
        QTest::newRow("no words") << 502 << QByteArray() << "Chat Error: The server refused (HTTP 502).";
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << "The answer could not be read.";
        QTest::newRow("a message that does not read")
            << 200 << QByteArray(R"({"response": {"messages": [{"senderId": 5}]}})")
            << "chat message: 'senderId' is not text";
    }
    void failedHistoryIsShownWithRetry()
    {
        QFETCH(int, http);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        server->onHttp("GET", kHistory, {http, body});
        openChat();
        // Sent while the history is failing, to show that the failure does not stop live messages.
        server->emitEvent(QStringLiteral("new_message"), J(R"({"senderId": "c-2", "content": "live"})"));
        QTRY_COMPARE(screen->errorText(), error);
        QVERIFY(!screen->isLoading());
        auto *strip = screen->findChild<QWidget *>(QStringLiteral("errorStrip"));
        QVERIFY(strip->isVisible());
        QCOMPARE(strip->findChild<QLabel *>(QStringLiteral("errorText"))->text(), error);
        QTRY_COMPARE(contents(), QStringList{QStringLiteral("live")});
        QVERIFY(screen->messageView()->isVisible());

        // The good answer must be in place before the click, or Retry would meet the failing one
        // again.
        history(historyOf(2));
        auto *retry = strip->findChild<QPushButton *>(QStringLiteral("retryButton"));
        QCOMPARE(retry->text(), QStringLiteral("Retry"));
        clickWhenPlaced(retry);
        // The history replaces the live message too, so "live" is no longer in the list.
        QTRY_COMPARE(contents(), (QStringList{QStringLiteral("history 0"), QStringLiteral("history 1")}));
        QVERIFY(screen->errorText().isEmpty());
        QVERIFY(!strip->isVisible());
        // One request from opening and one from Retry: the screen did not load again by itself.
        QCOMPARE(server->httpRequests("GET", kHistory).size(), 2);
    }

    // The server's "connected" id marks the store's own echoes, which are not added again.
    void ownEchoesAreSuppressed()
    {
        // A number here, expected as the text "7" below, and in place of the token's "store-5".
        server->connectedAck = Json{{"userId", 7}};
        history(Json::array());
        openChat();
        QTRY_VERIFY(!screen->isLoading());
        // The id has to be known before the reply and its echo, which are matched by it.
        QTRY_COMPARE(screen->myUserId(), std::optional<QString>(QStringLiteral("7")));
        type(QStringLiteral("Coming up"));
        server->emitEvent(QStringLiteral("new_message"), J(R"({"senderId": "7", "content": "Coming up"})"));
        // This message marks the end of the wait: the server sends it after the echo, so once
        // "Thanks" is shown the echo has been dealt with, and exactly two entries prove that it
        // was dropped.
        server->emitEvent(QStringLiteral("new_message"), J(R"({"senderId": "c-1", "content": "Thanks"})"));
        QTRY_COMPARE(contents(), (QStringList{QStringLiteral("Coming up"), QStringLiteral("Thanks")}));
        const QModelIndex first = screen->messages()->index(0);
        QCOMPARE(first.data(ChatMessageListModel::KindRole).toInt(), int(ChatBubbleKind::Mine));
    }

    // Neither the token nor the server names the store: replies carry "ME" and the echo shows again.
    void withoutOwnIdTheEchoShowsTwice()
    {
        // Replaces the token from init(); it must happen before the screen opens.
        awaitTask(ApiService::updateTokens(testToken(Json{{"name", "no id"}}), std::nullopt));
        server->connectedAck = Json{{"note", "no id here"}};
        history(Json::array());
        openChat();
        QTRY_VERIFY(!screen->isLoading());
        type(QStringLiteral("Hello"));
        // Checked without waiting: the reply joins the list as soon as Return is handled, before
        // the server says anything.
        QCOMPARE(screen->messages()->messages().last().senderId, QStringLiteral("ME"));
        // The fake server echoes nothing by itself, so the test plays the echo, under an id that
        // is not "ME".
        server->emitEvent(QStringLiteral("new_message"), J(R"({"senderId": "anonymous", "content": "Hello"})"));
        QTRY_COMPARE(contents(), (QStringList{QStringLiteral("Hello"), QStringLiteral("Hello")}));
        QCOMPARE(screen->messages()->index(0).data(ChatMessageListModel::KindRole).toInt(), int(ChatBubbleKind::Mine));
        QCOMPARE(screen->messages()->index(1).data(ChatMessageListModel::KindRole).toInt(), int(ChatBubbleKind::Other));
        // Mine sits at the right edge, the echo at the left.
        auto *delegate = static_cast<ChatBubbleDelegate *>(screen->messageView()->itemDelegate());
        const QRect row0 = screen->messageView()->visualRect(screen->messages()->index(0));
        const QRect row1 = screen->messageView()->visualRect(screen->messages()->index(1));
        QVERIFY(delegate->bubbleRect(row0, screen->messages()->index(0)).right() > row0.center().x());
        QVERIFY(delegate->bubbleRect(row1, screen->messages()->index(1)).left() < row1.center().x());
        // A bubble takes at most three quarters of its row: 600 pixels of a row 800 wide.
        QVERIFY(delegate->bubbleRect(row0, screen->messages()->index(0)).width() <= row0.width() * 0.75);
    }

    // An empty `sent` means that nothing may go out.
    void sendTrimsAndRefusesBlanks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::newRow("trimmed") << "  Ready soon \t" << "Ready soon";
        QTest::newRow("only spaces") << "    " << "";
        QTest::newRow("empty") << "" << "";
    }
    void sendTrimsAndRefusesBlanks()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        history(Json::array());
        openChat();
        QTRY_VERIFY(!screen->isLoading());
        // Waits until the room is joined, so that a missing message later on cannot be put down to
        // a connection still being made.
        QTRY_COMPARE(server->eventsNamed("join_room").size(), 1);
        // Pressed with the field still empty, which must send nothing; the row that does send
        // therefore still expects exactly one message.
        QTest::mouseClick(screen->findChild<QToolButton *>(QStringLiteral("chatSendButton")), Qt::LeftButton);
        type(typed);
        if (sent.isEmpty()) {
            // A blank reply sends nothing; a message would be on the wire by now.
            QTest::qWait(150);
            QVERIFY(server->eventsNamed("send_message").isEmpty());
            QVERIFY(contents().isEmpty());
            QCOMPARE(screen->replyField()->text(), typed);   // left as it was
            return;
        }
        QTRY_COMPARE(server->eventsNamed("send_message").size(), 1);
        // Spelled out because only one row sends something; it shows the trimmed text on the wire,
        // and the next line shows it in the list.
        QVERIFY(server->eventsNamed("send_message").first().contains(QStringLiteral("\"content\":\"Ready soon\"")));
        QCOMPARE(contents(), QStringList{sent});
        QCOMPARE(screen->messages()->messages().first().senderRole, QStringLiteral("STORE"));
        QVERIFY(screen->replyField()->text().isEmpty());
    }

    void sendingWhileConnectingKeepsTheText()
    {
        // With the listener closed, the history request is refused as well as the socket. Loading
        // therefore ends with a failure, and the scripted history is not reached.
        server->close();
        history(Json::array());
        openChat(false);
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(screen->statusLabel()->text(), QStringLiteral("Connecting..."));
        QVERIFY(screen->replyField()->isEnabled());
        type(QStringLiteral("Anyone there?"));
        // An unsent reply stays in the field and gets no bubble, so the user can send it later.
        QCOMPARE(screen->replyField()->text(), QStringLiteral("Anyone there?"));
        QVERIFY(contents().isEmpty());
    }

    // The chat page says plainly that the service cannot be reached, and stops saying so once it is.
    void unreachableServiceIsSaidPlainly()
    {
        // Read before closing, because a closed listener reports 0. The service's address was
        // fixed in init(), so the server has to come back on this very port.
        const quint16 port = server->port();
        server->close();
        history(Json::array());
        openChat(false);
        QTRY_VERIFY(screen->unreachableBanner()->isVisible());
        QVERIFY(screen->unreachableBanner()->text().contains(QStringLiteral("chat service cannot be reached")));
        QVERIFY(server->listen(port));
        // Longer than the usual five seconds, since the connection comes only with a later
        // attempt.
        QTRY_VERIFY_WITH_TIMEOUT(screen->isConnected(), 10000);
        QCOMPARE(screen->statusLabel()->text(), QStringLiteral("Live Chat"));
        QVERIFY(!screen->unreachableBanner()->isVisible());
    }

    void notSignedInIsSaidPlainly()
    {
        // The server is listening, so the banner can only come from the missing sign-in, not from
        // the network.
        awaitTask(ApiService::clearTokens());
        history(Json::array());
        openChat(false);
        QTRY_VERIFY(screen->unreachableBanner()->isVisible());
        QVERIFY(screen->unreachableBanner()->text().contains(QStringLiteral("not signed in")));
        QCOMPARE(screen->statusLabel()->text(), QStringLiteral("Connecting..."));
    }

    // Every press opens a ticket and shows the notice; a failed ticket shows nothing.
    void supportTickets()
    {
        history(Json::array());
        server->onHttp("POST", kTicket, {201, R"({"status": 201})"});
        openChat();
        auto *button = screen->findChild<QToolButton *>(QStringLiteral("supportButton"));
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(f.host->currentSnackBar());
        // A QPointer, so the test can tell that the first notice was destroyed and not merely
        // shown again with the same text.
        QPointer<QWidget> first = f.host->currentSnackBar();
        QTest::mouseClick(button, Qt::LeftButton);
        // The second notice takes the first one's place.
        QTRY_VERIFY(!first && f.host->currentSnackBar());
        QCOMPARE(server->httpRequests("POST", kTicket).size(), 2);
        const Json body = parseJson(server->httpRequests("POST", kTicket).first().body).value();
        QCOMPARE(body, J(R"({"orderId": "ORD-1", "issueCategory": "SUPPORT_REQUESTED"})"));
        QCOMPARE(snackText(f.host), QStringLiteral("Support team notified!"));

        // Clears the old notice, or the last check would find it and blame the failed ticket.
        f.host->clearSnackBars();
        server->onHttp("POST", kTicket, {500, "no"});
        // Must exist before the click to catch the line. The log is the only sign that the failure
        // has been handled; checking for a missing notice sooner would prove nothing.
        LogCapture log({QStringLiteral("Crashlytics")});
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(!log.linesOf(QStringLiteral("Crashlytics")).filter(QStringLiteral("Ticket Error: ApiException: no")).isEmpty());
        QCOMPARE(server->httpRequests("POST", kTicket).size(), 3);
        QVERIFY(!f.host->currentSnackBar());
    }

    // Closing the chat closes its socket; nothing said afterwards reaches the closed screen.
    void closingDisconnects()
    {
        history(Json::array());
        openChat();
        // Waits for the client to be there first; otherwise the later count of 0 could pass before
        // a connection had ever been seen.
        QTRY_COMPARE(server->openClients(), 1);
        f.navigator->pop();
        // Popping does not have to destroy the page at once, so the test waits for the pointer to
        // turn null.
        QTRY_VERIFY(!screen);
        QTRY_COMPARE(server->openClients(), 0);
        // "41/chat," is the Socket.IO packet for leaving a namespace: the client says goodbye
        // before its socket closes. The server keeps the frames of clients that have gone, so it
        // can still be found here.
        QVERIFY(server->received().contains(QStringLiteral("41/chat,")));
        QVERIFY(!ChatService::instance().socketForTests());
    }
};

DORMEK_TEST_MAIN(TestChatScreen)
} // namespace test_chat_screen

#include "test_chat_screen.moc"
