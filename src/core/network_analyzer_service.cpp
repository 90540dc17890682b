/*
 * Times the download of a test file and turns it into megabits per second and a quality class.
 * start() runs one measurement at once and further ones on a timer; each awaits probe(), then
 * stores its result and emits it on stream. probe() tries the files in order and keeps their
 * failures to itself, so a result goes out even when no file answers. stop() ends only the timer,
 * while a change of m_resets makes a measurement under way drop its result.
 */
#include "core/network_analyzer_service.h"
#include "core/api_exception.h"
#include "core/api_service.h"
#include "core/format.h"
#include "core/log.h"
#include "core/send_within.h"
#include "core/spawn.h"
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <algorithm>

QString networkQualityName(NetworkQuality quality)
{
    switch (quality) {
    case NetworkQuality::excellent: return QStringLiteral("excellent");
    case NetworkQuality::good: return QStringLiteral("good");
    case NetworkQuality::fair: return QStringLiteral("fair");
    case NetworkQuality::poor: return QStringLiteral("poor");
    case NetworkQuality::veryPoor: return QStringLiteral("veryPoor");
    // Leaves the switch for the return below, which also covers a value outside the enum. With no
    // default label the compiler can warn when a new class is left out.
    case NetworkQuality::unknown: break;
    }
    return QStringLiteral("unknown");
}

QString networkQualityText(NetworkQuality quality) { return QStringLiteral("NetworkQuality.") + networkQualityName(quality); }

// Tested from the fastest down, each bound belonging to the higher class: 10 is good, 9.99 is
// fair. The answer is never unknown, which is kept for a probe that got no file.
NetworkQuality NetworkSpeedResult::classify(double mbps)
{
    if (mbps >= 25)
        return NetworkQuality::excellent;
    if (mbps >= 10)
        return NetworkQuality::good;
    if (mbps >= 5)
        return NetworkQuality::fair;
    if (mbps >= 1)
        return NetworkQuality::poor;
    return NetworkQuality::veryPoor;
}

NetworkSpeedResult NetworkSpeedResult::fromDownload(qint64 bytes, qint64 elapsedMs)
{
    // A download timed at 0 ms would otherwise divide by zero below.
    const qint64 ms = std::max<qint64>(1, elapsedMs);
    // Bits per millisecond divided by 1000 are megabits per second: 524288 bytes in 400 ms are
    // 4194304 / 400000, about 10.49, which classify() calls good.
    const double mbps = double(bytes) * 8.0 / (double(ms) * 1000.0);
    return NetworkSpeedResult{mbps, classify(mbps), true};
}

QString NetworkSpeedResult::toString() const
{
    return QStringLiteral("NetworkSpeedResult(%1 Mbps, %2, reachable: %3)")
        .arg(Format::fixed(mbps, 2), networkQualityText(quality),
             reachable ? QStringLiteral("true") : QStringLiteral("false"));
}

AdaptiveNetworkAnalyzerService::AdaptiveNetworkAnalyzerService() : m_probeUrls(defaultProbeUrls())
{
    // Lets a queued connection to stream copy the result into its event.
    qRegisterMetaType<NetworkSpeedResult>();
}

AdaptiveNetworkAnalyzerService &AdaptiveNetworkAnalyzerService::instance()
{
    // Never deleted, so no destructor of the service or its timer runs while the program's statics
    // are torn down.
    static AdaptiveNetworkAnalyzerService *service = new AdaptiveNetworkAnalyzerService();
    return *service;
}

QStringList AdaptiveNetworkAnalyzerService::defaultProbeUrls()
{
    const QString fromEnv = qEnvironmentVariable("DORMEK_NETWORK_PROBE_URLS").trimmed();
    // A run of several blanks counts as one separator. A variable that is unset or holds only
    // blanks leaves the list below in force.
    if (!fromEnv.isEmpty())
        return fromEnv.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    return {
        QStringLiteral("https://speed.cloudflare.com/__down?bytes=524288"),
        QStringLiteral("https://httpbin.org/bytes/524288"),
        QStringLiteral("https://fast.com/app-7b6f4d9c58e6a513.js"),
    };
}

void AdaptiveNetworkAnalyzerService::resetForTests()
{
    stop();
    m_interval = kInterval;
    m_probeTimeout = kProbeTimeout;
    m_probeUrls = defaultProbeUrls();
    m_lastResult.reset();
    // stop() does not cancel a measurement under way; the new count is what tells runMeasurement()
    // to discard it.
    ++m_resets;
}

void AdaptiveNetworkAnalyzerService::start()
{
    if (m_isRunning)
        return;
    m_isRunning = true;
    qCInfo(lcNetworkAnalyzer).noquote()
        << QStringLiteral("🌐 AdaptiveNetworkAnalyzerService started (interval: %1s)")
               .arg(std::chrono::duration_cast<std::chrono::seconds>(m_interval).count());
    // The timer's first tick comes only after a full interval, so the first result is asked for
    // here.
    spawn(runMeasurement());
    // Each tick starts its own measurement, even while an earlier one is still under way.
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("networkAnalyzerPeriod"));
    connect(m_timer, &QTimer::timeout, this, [this] { spawn(runMeasurement()); });
    // The interval is read here only: setInterval() on a running service takes effect at the next
    // start().
    m_timer->start(m_interval);
}

void AdaptiveNetworkAnalyzerService::stop()
{
    if (m_timer) {
        m_timer->stop();
        // Deleted later because a listener may call stop() from within the timer's own timeout
        // signal.
        m_timer->deleteLater();
        m_timer = nullptr;
    }
    m_isRunning = false;
    qCInfo(lcNetworkAnalyzer).noquote() << "🌐 AdaptiveNetworkAnalyzerService stopped.";
}

// The defaults: 0 Mbps, unknown, not reachable. A slow download differs from it by being veryPoor
// and reachable.
NetworkSpeedResult AdaptiveNetworkAnalyzerService::unknownResult() { return NetworkSpeedResult{}; }

QCoro::Task<> AdaptiveNetworkAnalyzerService::runMeasurement()
{
    const quint64 resets = m_resets;
    const NetworkSpeedResult result = co_await probe();
    // A measurement from before a reset (an earlier test's, cut short) publishes nothing.
    if (resets != m_resets)
        co_return;
    // Stored before the signal, so a listener that asks lastResult() already gets this one. When
    // measurements overlap, the one that ends last is kept.
    m_lastResult = result;
    Q_EMIT stream(result);
    qCInfo(lcNetworkAnalyzer).noquote() << QStringLiteral("📶 Network: %1 Mbps (%2)")
                                               .arg(Format::fixed(result.mbps, 2), networkQualityName(result.quality));
}

QCoro::Task<NetworkSpeedResult> AdaptiveNetworkAnalyzerService::probe()
{
    // Copied: a list changed while this measurement runs does not affect it.
    const QStringList urls = m_probeUrls;
    // Given to each file anew: three files at 8 s each can take about 24 s, longer than the 15 s
    // period, which is how measurements come to overlap.
    const auto bound = m_probeTimeout;
    for (qsizetype i = 0; i < urls.size(); ++i) {
        const QString &url = urls[i];
        try {
            // A fresh client per file, so the time includes setting up the connection. It is
            // deleted later: this code may run inside the reply's own signal.
            std::unique_ptr<QNetworkAccessManager, void (*)(QNetworkAccessManager *)> network(
                ApiService::createNetwork(), [](QNetworkAccessManager *n) { n->deleteLater(); });
            QNetworkRequest request{QUrl(url)};
            ApiService::prepareRequest(request);
            QElapsedTimer stopwatch;
            stopwatch.start();
            QNetworkReply *reply = network->get(request);
            const RawAnswer answer = co_await sendWithin(reply, bound);
            const qint64 elapsed = stopwatch.elapsed();
            // The body of an error answer says nothing about the speed, so the next file is tried.
            if (answer.status != 200)
                continue;
            if (i > 0)
                qCInfo(lcNetworkAnalyzer).noquote() << QStringLiteral("⚠️ Primary probe failed, used fallback[%1]: %2").arg(i).arg(url);
            // Counts the bytes that arrived, not the size the address asks for, so files of other
            // sizes work too.
            co_return NetworkSpeedResult::fromDownload(answer.body.size(), elapsed);
        } catch (const NetworkFailure &failure) {
            if (failure.typeName() == QLatin1String("TimeoutException"))
                qCInfo(lcNetworkAnalyzer).noquote() << "⏱️ Network probe timed out for " + url;
            else
                qCInfo(lcNetworkAnalyzer).noquote() << "⚠️ Network probe error for " + url + ": " + failure.text();
        } catch (...) {
            // Nothing may escape the loop body, or the remaining files would not be tried and no
            // result would be published.
            qCInfo(lcNetworkAnalyzer).noquote()
                << "⚠️ Network probe error for " + url + ": " + exceptionText(std::current_exception());
        }
    }
    co_return unknownResult();
}
