#pragma once
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>
#include <qcoro/qcorotask.h>

class QTimer;

// The speed class of a measurement.
enum class NetworkQuality { excellent, good, fair, poor, veryPoor, unknown };

QString networkQualityName(NetworkQuality quality);   // "veryPoor"
QString networkQualityText(NetworkQuality quality);   // "NetworkQuality.veryPoor"

// One measurement.
struct NetworkSpeedResult
{
    double mbps = 0.0;
    NetworkQuality quality = NetworkQuality::unknown;
    bool reachable = false;

    // The class of a speed in megabits per second.
    static NetworkQuality classify(double mbps);
    // A successful download of `bytes` in `elapsedMs` (counted as at least 1 ms).
    static NetworkSpeedResult fromDownload(qint64 bytes, qint64 elapsedMs);
    QString toString() const;
};
Q_DECLARE_METATYPE(NetworkSpeedResult)

// Measures the connection by timing the download of a test file, once at start
// and then on a fixed period; every result goes out on `stream`.
class AdaptiveNetworkAnalyzerService : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kInterval{15000};
    static constexpr std::chrono::milliseconds kProbeTimeout{8000};

    static AdaptiveNetworkAnalyzerService &instance();

    // The test files, tried in this order: installation settings that
    // DORMEK_NETWORK_PROBE_URLS (addresses separated by white space) overrides.
    static QStringList defaultProbeUrls();

    void start();   // does nothing when already running
    void stop();    // a measurement under way still finishes and publishes
    bool isRunning() const { return m_isRunning; }
    std::optional<NetworkSpeedResult> lastResult() const { return m_lastResult; }

    QCoro::Task<> runMeasurement();
    QCoro::Task<NetworkSpeedResult> probe();
    static NetworkSpeedResult unknownResult();

    // Tests: shorter intervals and test files on the fake back-end.
    void setInterval(std::chrono::milliseconds interval) { m_interval = interval; }
    void setProbeTimeout(std::chrono::milliseconds timeout) { m_probeTimeout = timeout; }
    void setProbeUrls(QStringList urls) { m_probeUrls = std::move(urls); }
    void resetForTests();

Q_SIGNALS:
    // The broadcast stream: each measurement reaches the listeners connected when it ends.
    void stream(const NetworkSpeedResult &result);

private:
    AdaptiveNetworkAnalyzerService();

    std::chrono::milliseconds m_interval = kInterval;
    std::chrono::milliseconds m_probeTimeout = kProbeTimeout;
    QStringList m_probeUrls;
    QTimer *m_timer = nullptr;
    bool m_isRunning = false;
    std::optional<NetworkSpeedResult> m_lastResult;
    quint64 m_resets = 0;
};
