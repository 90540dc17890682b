/*
 * Tests the network speed service from outside: a fake back-end on this machine serves the probe
 * files, and the checks read results, signals and log lines. The service is one shared instance
 * that outlives each test, so init() resets it and points it at a fresh back-end, and cleanup()
 * quiets it before that back-end is deleted. The first tests check the arithmetic and texts
 * without any request. The next ones drive probe() through success, fallback and total failure,
 * and the last ones drive runMeasurement(), start() and stop(), which publish through the stream
 * signal.
 */
#include "core/network_analyzer_service.h"
#include "support/fake_backend.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_reset.h"
#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTimer>
#include <QtTest>

// QTest columns and QFETCH carry values of this enum inside a QVariant, which needs the type
// declared at global scope before its first use.
Q_DECLARE_METATYPE(NetworkQuality)

namespace test_network_analyzer {

using namespace std::chrono_literals;

class TestNetworkAnalyzer : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;

    AdaptiveNetworkAnalyzerService &service() { return AdaptiveNetworkAnalyzerService::instance(); }
    QString url(const QString &path) const { return backend->rootUrl() + path; }

    // Gives an address where a connection is refused: the system picks a free port, and closing
    // the server leaves nobody listening on it. The port must be read before close(), since a
    // closed server reports port 0.
    static QString closedPortUrl()
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        const quint16 port = server.serverPort();
        server.close();
        return QStringLiteral("http://127.0.0.1:%1/gone").arg(port);
    }

    // The running period timers of the service.
    QList<QTimer *> periods()
    {
        QList<QTimer *> running;
        // A stopped timer can stay a child of the service until it is deleted, so only active ones
        // count as periods.
        for (QTimer *timer : service().findChildren<QTimer *>(QStringLiteral("networkAnalyzerPeriod")))
            if (timer->isActive())
                running.append(timer);
        return running;
    }

    // Ends the timer's current period now, as its own timer event would.
    static void endPeriod(QTimer *timer)
    {
        // QTimer emits its timeout only for an event with its own id, so the timer has to be
        // running here. The event is delivered before sendEvent() returns, which lets a test with
        // a period of one hour tick at will.
        QTimerEvent event(timer->timerId());
        QCoreApplication::sendEvent(timer, &event);
    }

    // A 200 answer whose body is exactly n bytes, so that a test knows the size behind the
    // measured speed.
    static FakeResponse bytes(qsizetype n, int delayMs = 0)
    {
        FakeResponse r = FakeResponse::text(200, QByteArray(n, 'x'), "application/octet-stream");
        r.delayMs = delayMs;
        return r;
    }

private Q_SLOTS:
    void init()
    {
        resetAllForTests();
        backend = new FakeBackend(this);
        QVERIFY(backend->start());
        // url() builds on the root address of the back-end just started, so the list has to be set
        // anew for each test.
        service().setProbeUrls({url("/__down?bytes=524288"), url("/bytes/524288"), url("/app.js")});
    }

    void cleanup()
    {
        // Comes before the wait, so that no period starts a new measurement while the old ones run
        // out.
        service().resetForTests();
        // Let measurements still under way end before their back-end goes.
        spinEventLoop(50);
        delete backend;
        backend = nullptr;
    }

    void speedAndClass_data()
    {
        // Speed is bytes * 8 / (milliseconds * 1000). For the first row that is 4194304 bits /
        // 100000 = 41.94 megabits per second, above the 25 needed for excellent.
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<QString>("mbps");
        QTest::addColumn<NetworkQuality>("quality");
        QTest::newRow("512 KiB in 100 ms") << qint64(524288) << qint64(100) << "41.94" << NetworkQuality::excellent;
        QTest::newRow("512 KiB in 400 ms") << qint64(524288) << qint64(400) << "10.49" << NetworkQuality::good;
        QTest::newRow("512 KiB in 700 ms") << qint64(524288) << qint64(700) << "5.99" << NetworkQuality::fair;
        QTest::newRow("512 KiB in 1000 ms") << qint64(524288) << qint64(1000) << "4.19" << NetworkQuality::poor;
        QTest::newRow("512 KiB in 5000 ms") << qint64(524288) << qint64(5000) << "0.84" << NetworkQuality::veryPoor;
        QTest::newRow("empty body") << qint64(0) << qint64(80) << "0.00" << NetworkQuality::veryPoor;
        // 1000 bytes are 8000 bits; over 1 ms that is 8.00 megabits per second. Without the lower
        // limit of 1 ms the division would be by zero.
        QTest::newRow("no measurable time counts as 1 ms") << qint64(1000) << qint64(0) << "8.00" << NetworkQuality::fair;
    }

    void speedAndClass()
    {
        QFETCH(qint64, bytes);
        QFETCH(qint64, elapsedMs);
        QFETCH(QString, mbps);
        QFETCH(NetworkQuality, quality);
        const NetworkSpeedResult result = NetworkSpeedResult::fromDownload(bytes, elapsedMs);
        // Compared as text with two decimals because the exact speed has more: 41.94304 for the
        // first row.
        QCOMPARE(QString::number(result.mbps, 'f', 2), mbps);
        QCOMPARE(result.quality, quality);
        // A finished download counts as reachable whatever its speed, the row with 0 bytes
        // included.
        QVERIFY(result.reachable);
    }

    void classBoundaries_data()
    {
        QTest::addColumn<double>("mbps");
        QTest::addColumn<NetworkQuality>("quality");
        // Each limit belongs to the better class: 25, 10, 5 and 1 are the lowest speeds of
        // excellent, good, fair and poor. The rows just below them catch a comparison that leaves
        // the limit out.
        QTest::newRow("25") << 25.0 << NetworkQuality::excellent;
        QTest::newRow("24.99") << 24.99 << NetworkQuality::good;
        QTest::newRow("10") << 10.0 << NetworkQuality::good;
        QTest::newRow("9.99") << 9.99 << NetworkQuality::fair;
        QTest::newRow("5") << 5.0 << NetworkQuality::fair;
        QTest::newRow("4.99") << 4.99 << NetworkQuality::poor;
        QTest::newRow("1") << 1.0 << NetworkQuality::poor;
        QTest::newRow("0.99") << 0.99 << NetworkQuality::veryPoor;
        QTest::newRow("0") << 0.0 << NetworkQuality::veryPoor;
    }

    void classBoundaries()
    {
        QFETCH(double, mbps);
        QFETCH(NetworkQuality, quality);
        QCOMPARE(NetworkSpeedResult::classify(mbps), quality);
    }

    void textForms()
    {
        QCOMPARE(NetworkSpeedResult::fromDownload(524288, 100).toString(),
                 QStringLiteral("NetworkSpeedResult(41.94 Mbps, NetworkQuality.excellent, reachable: true)"));
        // Unknown differs from veryPoor although both can show 0.00: unknown means no file
        // answered, so reachable is false.
        QCOMPARE(AdaptiveNetworkAnalyzerService::unknownResult().toString(),
                 QStringLiteral("NetworkSpeedResult(0.00 Mbps, NetworkQuality.unknown, reachable: false)"));
        QCOMPARE(networkQualityText(NetworkQuality::veryPoor), QStringLiteral("NetworkQuality.veryPoor"));
        // A tie (1005 bytes in 8 ms: 1.005) rounds away from zero, as every two-decimal text does.
        QCOMPARE(NetworkSpeedResult::fromDownload(1005, 8).toString(),
                 QStringLiteral("NetworkSpeedResult(1.01 Mbps, NetworkQuality.poor, reachable: true)"));
    }

    void firstFileAnswers()
    {
        backend->on("GET", "/__down?bytes=524288", bytes(524288));
        LogCapture log({QStringLiteral("NetworkAnalyzer")});
        auto outcome = awaitTask(service().probe());
        QVERIFY(outcome.ok());
        QVERIFY(outcome.value->reachable);
        QVERIFY(outcome.value->mbps > 0);
        // The real time of a local download varies, so the class is checked against the measured
        // speed and not against a fixed value.
        QCOMPARE(outcome.value->quality, NetworkSpeedResult::classify(outcome.value->mbps));
        // Once the first file has answered, the other two are not asked.
        QCOMPARE(backend->requests().size(), 1);
        // The probe request must not carry the user's credentials.
        QVERIFY(!backend->requests()[0].hasHeader("authorization"));
        // probe() is silent when the first file works; the summary line belongs to
        // runMeasurement().
        QVERIFY(log.lines().isEmpty());
    }

    void measuredTimeCoversTheWholeAnswer()
    {
        // If the 400 ms delay were left out of the measured time, 512 KiB from this machine would
        // come out far faster than the limit below.
        backend->on("GET", "/__down?bytes=524288", bytes(524288, 400));
        auto outcome = awaitTask(service().probe());
        QVERIFY(outcome.ok());
        // At least 400 ms: at most 10.49 megabits per second.
        QVERIFY2(outcome.value->mbps <= 10.49, qPrintable(outcome.value->toString()));
        QVERIFY(outcome.value->reachable);
    }

    void emptyBodyIsReachable()
    {
        backend->on("GET", "/__down?bytes=524288", FakeResponse::text(200, QByteArray()));
        auto outcome = awaitTask(service().probe());
        QVERIFY(outcome.ok());
        // Zero bytes give exactly 0 for any elapsed time, so this check does not depend on the
        // speed of the machine.
        QCOMPARE(outcome.value->mbps, 0.0);
        QCOMPARE(outcome.value->quality, NetworkQuality::veryPoor);
        QVERIFY(outcome.value->reachable);
    }

    void fallbackToTheNextFile_data()
    {
        QTest::addColumn<QString>("firstKind");   // how the first file fails
        QTest::addColumn<QString>("logLine");     // %1: the first file's address
        QTest::newRow("status 404, no line of its own") << "404" << "";
        QTest::newRow("time-out") << "hang" << "⏱️ Network probe timed out for %1";
        QTest::newRow("connection refused") << "refused" << "⚠️ Network probe error for %1: ";
    }

    void fallbackToTheNextFile()
    {
        QFETCH(QString, firstKind);
        QFETCH(QString, logLine);
        // Keeps the hanging row short; the second file has to answer within the same 200 ms.
        service().setProbeTimeout(200ms);
        QString first = url("/__down?bytes=524288");
        if (firstKind == QLatin1String("404"))
            backend->on("GET", "/__down?bytes=524288", FakeResponse::text(404, "missing"));
        else if (firstKind == QLatin1String("hang"))
            backend->on("GET", "/__down?bytes=524288", FakeResponse::hang());
        else
            first = closedPortUrl();
        // Set again because the refused row replaces the first address with one outside the
        // back-end.
        service().setProbeUrls({first, url("/bytes/524288"), url("/app.js")});
        backend->on("GET", "/bytes/524288", bytes(524288));

        LogCapture log({QStringLiteral("NetworkAnalyzer")});
        auto outcome = awaitTask(service().probe());
        QVERIFY(outcome.ok());
        QVERIFY(outcome.value->reachable);
        QVERIFY(outcome.value->quality != NetworkQuality::unknown);
        // The search ends at the first file that answers, so the third is left alone.
        QCOMPARE(backend->countOf("GET", "/app.js"), 0);

        const QStringList lines = log.lines();
        // The number in brackets is the position in the list counted from 0, so the second file is
        // 1. This line comes last because it is written only after the earlier failure has been
        // logged.
        QCOMPARE(lines.last(), QStringLiteral("⚠️ Primary probe failed, used fallback[1]: ") + url("/bytes/524288"));
        // A 404 leaves just the fallback line; a time-out or a refused connection adds its own
        // line before it.
        if (logLine.isEmpty()) {
            QCOMPARE(lines.size(), 1);
        } else {
            QCOMPARE(lines.size(), 2);
            // Only the start is compared, because the refused row ends where the error's own text
            // begins.
            QVERIFY2(lines.first().startsWith(logLine.arg(first)), qPrintable(lines.first()));
        }
    }

    void allFilesFail()
    {
        service().setProbeTimeout(200ms);
        backend->on("GET", "/__down?bytes=524288", FakeResponse::text(500, "down"));
        backend->on("GET", "/bytes/524288", FakeResponse::hang());
        // One file for each kind of failure: an error status, a time-out and a refused connection.
        service().setProbeUrls({url("/__down?bytes=524288"), url("/bytes/524288"), closedPortUrl()});
        LogCapture log({QStringLiteral("NetworkAnalyzer")});
        QElapsedTimer clock;
        clock.start();
        auto outcome = awaitTask(service().probe());
        // Total failure is a normal result, not an exception: the task succeeds and carries the
        // unknown result.
        QVERIFY(outcome.ok());
        // The hanging file must use up its full 200 ms before the next one is tried.
        QVERIFY(clock.elapsed() >= 200);
        QCOMPARE(outcome.value->toString(), AdaptiveNetworkAnalyzerService::unknownResult().toString());
        // The status 500 adds no line, and no fallback line appears because no file worked.
        QCOMPARE(log.lines().size(), 2);   // the time-out and the refused connection
    }

    void noFilesGiveUnknown()
    {
        service().setProbeUrls({});
        auto outcome = awaitTask(service().probe());
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.value->quality, NetworkQuality::unknown);
        QVERIFY(!outcome.value->reachable);
        // With an empty list the unknown result comes without a single request.
        QVERIFY(backend->requests().isEmpty());
    }

    void measurementIsPublished()
    {
        // An empty body fixes the speed at 0.00, so the log line at the end can be compared word
        // for word.
        backend->on("GET", "/__down?bytes=524288", FakeResponse::text(200, QByteArray()));
        QSignalSpy spy(&service(), &AdaptiveNetworkAnalyzerService::stream);
        LogCapture log({QStringLiteral("NetworkAnalyzer")});
        QVERIFY(!service().lastResult());
        auto outcome = awaitTask(service().runMeasurement());
        QVERIFY(outcome.ok());
        QCOMPARE(spy.size(), 1);
        const auto published = spy.at(0).at(0).value<NetworkSpeedResult>();
        QVERIFY(published.reachable);
        QVERIFY(service().lastResult());
        // The signal and lastResult() must carry the same measurement.
        QCOMPARE(service().lastResult()->toString(), published.toString());
        QCOMPARE(log.lines(), QStringList{QStringLiteral("📶 Network: 0.00 Mbps (veryPoor)")});
    }

    void repeatedStartKeepsOneTimer()
    {
        backend->on("GET", "/__down?bytes=524288", FakeResponse::text(200, "x"));
        service().setInterval(1h);   // the test ends each period itself
        QSignalSpy spy(&service(), &AdaptiveNetworkAnalyzerService::stream);
        LogCapture log({QStringLiteral("NetworkAnalyzer")});
        service().start();
        // The second call must change nothing: no further timer, no further measurement and no
        // second "started" line.
        service().start();
        QVERIFY(service().isRunning());
        // One measurement at once, before the first tick.
        QTRY_COMPARE(spy.size(), 1);
        const QList<QTimer *> timers = periods();
        QCOMPARE(timers.size(), 1);
        QCOMPARE(timers[0]->intervalAsDuration(), 1h);
        // Each tick starts one measurement: a second timer would have doubled them.
        for (int i = 0; i < 3; ++i)
            endPeriod(timers[0]);
        // One result from start() and one for each of the three ticks make 4. The ticks are sent
        // back to back, so this also shows that they are not merged into one measurement.
        QTRY_COMPARE(spy.size(), 4);
        service().stop();
        QVERIFY(periods().isEmpty());
        // The interval is logged in seconds, so 1h appears as 3600s.
        QCOMPARE(log.lines().count(QStringLiteral("🌐 AdaptiveNetworkAnalyzerService started (interval: 3600s)")), 1);
        QVERIFY(log.lines().contains(QStringLiteral("🌐 AdaptiveNetworkAnalyzerService stopped.")));
    }

    void stopEndsThePeriodAndStartBeginsAgain()
    {
        backend->on("GET", "/__down?bytes=524288", FakeResponse::text(200, "x"));
        service().setInterval(1h);
        QSignalSpy spy(&service(), &AdaptiveNetworkAnalyzerService::stream);
        service().start();
        QTRY_COMPARE(spy.size(), 1);
        // The QPointer turns null when the timer is deleted, which the wait below relies on.
        // value(0) gives null for an empty list, so a missing period fails the next check instead
        // of reading past the end.
        QPointer<QTimer> period = periods().value(0);
        QVERIFY(period);
        service().stop();
        QVERIFY(!service().isRunning());
        QVERIFY(periods().isEmpty());
        QTRY_VERIFY(!period);   // the period is gone, so it can never tick again
        QCOMPARE(spy.size(), 1);

        service().start();
        // Starting again measures at once, as the first start did: 1 result before and 1 now.
        QTRY_COMPARE(spy.size(), 2);
        QCOMPARE(periods().size(), 1);
        QVERIFY(service().lastResult());
    }

    void measurementUnderWayFinishesAfterStop()
    {
        backend->on("GET", "/__down?bytes=524288", FakeResponse::text(200, "x"));
        // The back-end keeps the request open, so the measurement is certain to be unfinished when
        // stop() is called.
        backend->hold("GET", "/__down");
        QSignalSpy spy(&service(), &AdaptiveNetworkAnalyzerService::stream);
        service().start();
        // Stopping before the request has arrived would not test a measurement under way.
        QTRY_COMPARE(backend->heldCount("GET", "/__down"), 1);
        service().stop();
        QCOMPARE(spy.size(), 0);
        QVERIFY(backend->release("GET", "/__down"));
        // stop() ends the period only; the measurement already begun still publishes its result.
        QTRY_COMPARE(spy.size(), 1);
        QVERIFY(spy.at(0).at(0).value<NetworkSpeedResult>().reachable);
    }
};

DORMEK_TEST_GUILESS_MAIN(TestNetworkAnalyzer)
} // namespace test_network_analyzer

#include "test_network_analyzer.moc"
