/*
 * Sends an invoice to the back-end and waits for its reading, either straight from the upload
 * reply or by polling a job. start takes a ticket and spawns run; a 202 reply leads to
 * schedulePoll and poll, which alternate until the job ends or the limit timer fires. The
 * coroutines check their ticket after waiting, so cancel and fail can abandon them by dropping it.
 * Progress is estimated by a timer, and listeners read the state again on changed.
 */
#include "purchases/invoice_analysis.h"
#include "core/failure_words.h"
#include "core/log.h"
#include "core/spawn.h"
#include "core/store_lists_api.h"
#include "platform/geolocation.h"
#include <QTimer>
#include <algorithm>
#include <qcoro/qcorotimer.h>

namespace {
// A reply that is not an object, or whose "error" is missing or null, yields the fallback;
// otherwise the server's own words are used.
QString jobErrorOr(const Json &result, const QString &fallback)
{
    const auto it = result.is_object() ? result.find("error") : result.end();
    if (!result.is_object() || it == result.end() || it->is_null())
        return fallback;
    return jsonText(*it);
}
} // namespace

InvoiceAnalysis::InvoiceAnalysis(QString storeId, QObject *parent) : QObject(parent), m_storeId(std::move(storeId))
{
    m_pollTimer = new QTimer(this);
    m_pollTimer->setSingleShot(true);
    // Single-shot, so the next poll is timed only after the previous one has answered and two
    // never overlap.
    connect(m_pollTimer, &QTimer::timeout, this, [this]() { spawn(poll(m_current)); });
    m_progressTimer = new QTimer(this);
    connect(m_progressTimer, &QTimer::timeout, this, [this]() {
        // The estimate stops at the ceiling however long the server takes; 100 is set only when a
        // reading has arrived.
        m_progress = std::min(kProgressCeiling, m_progress + kProgressIncrement);
        Q_EMIT changed();
    });
    m_limitTimer = new QTimer(this);
    m_limitTimer->setSingleShot(true);
    connect(m_limitTimer, &QTimer::timeout, this, [this]() {
        if (!m_analyzing)
            return;
        fail(QStringLiteral("Analysis timed out. Please try again."), ms(4000));
    });
}

InvoiceAnalysis::~InvoiceAnalysis() { stopTimers(); }

void InvoiceAnalysis::start(const QString &filePath)
{
    if (m_analyzing)
        return;
    // The ticket, flags and counters are set before changed is emitted and run is spawned, since
    // both the listeners and the coroutine read them.
    m_current = m_runs.next();
    m_analyzing = true;
    m_jobId.clear();
    m_pollCount = 0;
    m_statusText = QStringLiteral("Uploading invoice...");
    m_progress = 0;
    m_progressTimer->start(m_intervals.progressStep);
    Q_EMIT changed();
    spawn(run(filePath, m_current));
}

// Ends the run silently: neither changed nor failed is emitted. Requests under way are not
// aborted, but their answers meet a dropped ticket.
void InvoiceAnalysis::cancel()
{
    stopTimers();
    m_runs.drop();
    m_analyzing = false;
}

void InvoiceAnalysis::stopTimers()
{
    m_pollTimer->stop();
    m_progressTimer->stop();
    m_limitTimer->stop();
}

void InvoiceAnalysis::fail(const QString &message, std::chrono::milliseconds duration)
{
    // The state is reset before the signals go out, so a listener already finds the analysis
    // stopped and may start a new one.
    stopTimers();
    m_runs.drop();   // a poll still under way is dropped when it answers
    m_analyzing = false;
    m_progress = 0;
    Q_EMIT changed();
    Q_EMIT failed(message, duration);
}

// Path and ticket are taken by value because the coroutine outlives the call that started it.
QCoro::Task<> InvoiceAnalysis::run(QString filePath, LatestOnly::Ticket ticket)
{
    double latitude = 0;
    double longitude = 0;
    try {
        LocationSettings settings;
        settings.accuracy = LocationAccuracy::medium;
        settings.timeLimit = m_intervals.positionLimit;
        if (const auto position = co_await Geolocation::positionIfAllowed(settings)) {
            latitude = position->latitude;
            longitude = position->longitude;
        }
    } catch (...) {
        // The position is optional: if it is refused, late or fails, the upload goes ahead with 0
        // and 0.
        qCDebug(lcConsole).noquote() << QStringLiteral("Location warning: ") + exceptionText(std::current_exception());
    }
    if (!ticket.isCurrent())
        co_return;
    Json result;
    try {
        result = co_await UploadsApi::submitPurchaseInvoice(m_storeId, filePath, latitude, longitude);
    } catch (...) {
        const QString text = ownerText(std::current_exception(), {.prefix = QStringLiteral("Analysis failed: ")});
        if (ticket.isCurrent())
            fail(text);
        co_return;
    }
    if (!ticket.isCurrent())
        co_return;
    qCDebug(lcConsole).noquote() << QStringLiteral("[AI Upload] submitResult: ") + jsonText(result);
    const Json status = result.is_object() ? result.value("status", Json()) : Json();
    // A reading that is ready at once skips polling and the closing pause. A 200 without "done"
    // falls through to the failure at the end.
    if (status == Json(200) && result.value("job_status", Json()) == Json("done")) {
        stopTimers();
        m_progress = 100;
        Q_EMIT changed();
        Q_EMIT done(result);
        co_return;
    }
    if (status == Json(202)) {
        const Json id = result.value("job_id", Json());
        m_jobId = id.is_null() ? QString() : jsonText(id);
        if (m_jobId.isEmpty()) {
            fail(QStringLiteral("Invalid job ID from server"), ms(4000));
            co_return;
        }
        m_statusText = QStringLiteral("AI is analyzing your invoice...");
        // The limit starts here, so the upload does not count towards it. It is not restarted
        // between polls and bounds them together.
        m_limitTimer->start(m_intervals.limit);
        m_pollCount = 0;
        Q_EMIT changed();
        schedulePoll();
        co_return;
    }
    fail(jobErrorOr(result, QStringLiteral("Failed to submit invoice")));
}

void InvoiceAnalysis::schedulePoll()
{
    // Counting comes first, so the polls numbered 1 to kFirstPollCount use the first interval and
    // the one after them the later interval.
    ++m_pollCount;
    m_pollTimer->start(m_pollCount <= kFirstPollCount ? m_intervals.firstPolls : m_intervals.laterPolls);
}

QCoro::Task<> InvoiceAnalysis::poll(LatestOnly::Ticket ticket)
{
    if (!ticket.isCurrent() || !m_analyzing)
        co_return;
    try {
        const Json result = co_await UploadsApi::pollPurchaseIntelligenceStatus(m_jobId);
        if (!ticket.isCurrent())
            co_return;
        qCDebug(lcConsole).noquote() << QStringLiteral("[AI Poll] data: ") + jsonText(result);
        const Json jobStatus = result.is_object() ? result.value("job_status", Json()) : Json();
        const QString state = jobStatus.is_null() ? QString() : jsonText(jobStatus);
        if (state == QLatin1String("done")) {
            // This also stops the limit timer, which could otherwise report a timeout during the
            // pause that follows.
            stopTimers();
            m_progress = 100;
            m_statusText = QStringLiteral("Analysis complete!");
            Q_EMIT changed();
            co_await finishAfterPause(result, ticket);
        } else if (state == QLatin1String("failed")) {
            fail(jobErrorOr(result, QStringLiteral("AI analysis failed. Please try again.")));
        } else if (state == QLatin1String("not_found")) {
            fail(QStringLiteral("Job expired. Please re-upload the invoice."), ms(4000));
        } else {
            // Any other state, even a missing one, counts as still working; the limit timer ends
            // the wait if it never changes.
            schedulePoll();
        }
    } catch (...) {
        // The kind of the failure says what went wrong ("No answer in time."), never "Network error".
        const QString text = ownerText(std::current_exception());
        if (ticket.isCurrent())
            fail(text);
    }
}

QCoro::Task<> InvoiceAnalysis::finishAfterPause(Json reading, LatestOnly::Ticket ticket)
{
    QTimer pause;
    pause.setSingleShot(true);
    pause.start(m_intervals.completePause);
    co_await pause;
    // Closing the dialog during the pause drops the ticket, and the reading is then not delivered.
    if (ticket.isCurrent())
        Q_EMIT done(reading);
}
