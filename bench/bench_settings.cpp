/*
 * Measures opening a settings tab with a long list, from the choice of the tab to the painted
 * window, with real HTTP requests to a server in the same process. server() starts that server
 * once, points the API layer at it and signs in, so it must run before a SettingsScreen is made.
 * Client and server share one thread and its event loop: a request is answered only while events
 * are processed, which waitWhileLoading does. Building and destroying the screen happen while the
 * timer is paused.
 */
#include "bench_data.h"
#include "core/api_service.h"
#include "core/json.h"
#include "core/preferences.h"
#include "core/secure_storage.h"
#include "core/spawn.h"
#include "settings/method_list_view.h"
#include "settings/methods_tab.h"
#include "settings/payout_list_view.h"
#include "settings/payouts_tab.h"
#include "settings/settings_screen.h"
#include "settings/settings_tab.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRecords = 3000;

// The list a tab reads, with kRecords records, as the back-end answers it.
QByteArray answerFor(const QByteArray &path)
{
    Json records = Json::array();
    for (int i = 0; i < kRecords; ++i) {
        const std::string n = std::to_string(i + 1);
        if (path.contains("/store-bank-details/"))
            records.push_back(Json{{"id", i + 1},
                                   {"bank_name", (i % 7 == 0 ? "Cash drawer " : "Bank ") + n},
                                   {"account_number_or_upi_id", "5010" + n},
                                   {"ifsc_code", "HDFC000" + n},
                                   {"account_holder_name", "Holder " + n},
                                   {"is_default", i == 0}});
        else if (path.contains("/payment-method/"))
            records.push_back(Json{{"id", "pm-" + n}, {"payment_method_name", "Gateway " + n}, {"is_enabled", i % 2 == 0}});
        else if (path.contains("/order-method-settings/"))
            records.push_back(Json{{"id", i + 1}, {"order_method_name", "Method " + n}, {"is_enabled", i % 3 != 0}});
    }
    Json envelope{{"status", 200}, {"message", "ok"}};
    // The key and shape depend on the path: order methods have a key of their own, a user's stores
    // come as an empty object and financial years as an empty array. A path not named in this
    // function gets an empty "response" array.
    if (path.contains("/order-method-settings/"))
        envelope["order_methods"] = records;
    else if (path.contains("/financial-year-operations/") || path.contains("/user-stores/"))
        envelope["response"] = path.contains("/user-stores/") ? Json::object() : Json::array();
    else
        envelope["response"] = records;
    return jsonBytes(envelope);
}

// A back-end on 127.0.0.1 that answers every request at once with the list of its path.
class ListServer : public QTcpServer
{
public:
    ListServer()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting connections, so the queue is
            // emptied.
            while (QTcpSocket *socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/api/v1").arg(serverPort()); }

private:
    void answer(QTcpSocket *socket)
    {
        // A request may arrive in pieces, so the bytes are gathered per socket and nothing is
        // answered until headers and body are complete.
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buffer.left(end);
        qsizetype length = 0;
        // A request without this header counts as having no body. The 15 skipped characters are
        // "content-length:" itself.
        for (const QByteArray &line : head.split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        // The 4 is the blank line after the headers: with 120 bytes of headers and a length of 30,
        // the answer waits for 154 bytes.
        if (buffer.size() < end + 4 + length)
            return;
        // The second word of the request line, as in "GET /path HTTP/1.1"; a query string stays
        // part of it and so of the cache key.
        const QByteArray path = head.split(' ').value(1);
        // The JSON of a path is built on its first request only; later rounds send the stored
        // bytes.
        const QByteArray body = m_answers.contains(path) ? m_answers[path] : (m_answers[path] = answerFor(path));
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n" + body);
        // Closes once the pending bytes are written, so the answer is not cut short.
        socket->disconnectFromHost();
        m_buffers.remove(socket);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QHash<QTcpSocket *, QByteArray> m_buffers;
    QHash<QByteArray, QByteArray> m_answers;
};

ListServer &server()
{
    // The order matters: sockets and events need the application, both stores go to memory before
    // a token is written, and the address is in the environment before the API configuration is
    // reset. The server is never deleted, so it serves all the benchmarks of the run.
    static ListServer *running = [] {
        BenchData::ensureApplication();
        Preferences::useInMemoryStore();
        SecureStorage::useMemoryOnly();
        auto *made = new ListServer;
        qputenv("DORMEK_API_BASE_URL", made->baseUrl().toUtf8());
        ApiService::resetConfigurationForTests();
        // Static so that the coroutine lambda needs no capture: the lambda object is gone after
        // the statement, while the coroutine may still be suspended.
        static bool signedIn = false;
        spawn([]() -> QCoro::Task<> {
            co_await ApiService::updateTokens(QStringLiteral("bench"), std::nullopt);
            signedIn = true;
        }());
        while (!signedIn)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return made;
    }();
    return *running;
}

// The cards a tab shows.
int cardsOf(const SettingsScreen &screen, const QString &label)
{
    // The casts are unchecked: a label other than Payouts must name a tab that is a MethodsTab.
    if (label == SettingsScreen::kPayouts)
        return static_cast<PayoutsTab *>(screen.tab(label))->listModel()->rowCount();
    return static_cast<MethodsTab *>(screen.tab(label))->listModel()->rowCount();
}

// Handles events until the tab has loaded, for at most 60 seconds, then once more so that layout
// and paint work posted by the last answer is done before the caller renders.
void waitWhileLoading(const SettingsScreen &screen)
{
    QElapsedTimer guard;
    guard.start();
    while (screen.isTabLoading() && guard.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

// The store settings at 1366 by 768 open a tab whose list holds 3,000 records: the chip is chosen,
// the tab's requests are answered at once by a local back-end, and the window is painted once the
// tab shows its cards. Each round opens a new screen. Target: well under a second (it took 10 to
// 19 s when each record was a widget).
static void BM_SettingsTab3k(benchmark::State &state, const QString &label)
{
    server();
    QImage image(QSize(1366, 768), QImage::Format_ARGB32_Premultiplied);
    int cards = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto screen = std::make_unique<SettingsScreen>(QStringLiteral("store-1"));
        screen->resize(image.size());
        screen->show();
        waitWhileLoading(*screen);   // the General tab's read
        state.ResumeTiming();

        screen->onTabChanged(label);
        waitWhileLoading(*screen);
        image.fill(Qt::transparent);
        screen->render(&image);
        benchmark::DoNotOptimize(image.constBits());

        state.PauseTiming();
        cards = cardsOf(*screen, label);
        screen.reset();
        // Objects left to deleteLater are destroyed here, while the timer is paused, and not
        // within the next round's timed part.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["cards"] = cards;
}
BENCHMARK_CAPTURE(BM_SettingsTab3k, Payments, QStringLiteral("Payments"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SettingsTab3k, Orders, QStringLiteral("Orders"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SettingsTab3k, Payouts, QStringLiteral("Payouts"))->Unit(benchmark::kMillisecond);
