#pragma once
#include "core/json.h"
#include "core/latest_only.h"
#include <QObject>
#include <QString>
#include <chrono>
#include <qcoro/qcorotask.h>

class QTimer;

// One reading of a supplier invoice without a window: the upload with the device's position, the
// job's polls, the creeping progress and the time limit. Each analysis has its own ticket: the answers
// and the limit of an analysis that ended (or was cancelled) are dropped.
class InvoiceAnalysis : public QObject
{
    Q_OBJECT
public:
    using ms = std::chrono::milliseconds;
    static constexpr ms kFirstPolls{3000};    // before each of the first three polls
    static constexpr ms kLaterPolls{5000};    // before every later one
    static constexpr int kFirstPollCount = 3;
    static constexpr ms kProgressStep{600};
    static constexpr double kProgressIncrement = 1.5;
    static constexpr double kProgressCeiling = 90;
    static constexpr ms kLimit{120000};
    static constexpr ms kCompletePause{400};   // "Analysis complete!" before a polled reading closes
    static constexpr ms kPositionLimit{5000};

    struct Intervals
    {
        ms firstPolls = kFirstPolls;
        ms laterPolls = kLaterPolls;
        ms progressStep = kProgressStep;
        ms limit = kLimit;
        ms completePause = kCompletePause;
        ms positionLimit = kPositionLimit;
    };

    explicit InvoiceAnalysis(QString storeId, QObject *parent = nullptr);
    ~InvoiceAnalysis() override;

    void setIntervals(Intervals intervals) { m_intervals = intervals; }
    bool isAnalyzing() const { return m_analyzing; }
    double progress() const { return m_progress; }
    QString statusText() const { return m_statusText; }
    int pollCount() const { return m_pollCount; }

    // Starts reading the file; does nothing while an analysis runs.
    void start(const QString &filePath);
    // Ends the running analysis: its timers stop and its answers are dropped.
    void cancel();

Q_SIGNALS:
    void changed();
    // The finished reading: {"job_status": "done", "response": the invoice, ...}.
    void done(const Json &reading);
    // A failed end, told in a snack bar for `duration` (zero: the standard time).
    void failed(const QString &message, std::chrono::milliseconds duration);

private:
    QCoro::Task<> run(QString filePath, LatestOnly::Ticket ticket);
    QCoro::Task<> poll(LatestOnly::Ticket ticket);
    QCoro::Task<> finishAfterPause(Json reading, LatestOnly::Ticket ticket);
    void schedulePoll();
    void stopTimers();
    // Every end but "done": the progress to `progress`, the analysis over and told.
    void fail(const QString &message, std::chrono::milliseconds duration = ms(0));

    QString m_storeId;
    Intervals m_intervals;
    LatestOnly m_runs;
    LatestOnly::Ticket m_current;
    QString m_jobId;
    bool m_analyzing = false;
    double m_progress = 0;
    QString m_statusText = QStringLiteral("Uploading invoice...");
    int m_pollCount = 0;
    QTimer *m_pollTimer = nullptr;
    QTimer *m_progressTimer = nullptr;
    QTimer *m_limitTimer = nullptr;
};
