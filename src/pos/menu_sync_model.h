#pragma once
#include "core/json.h"
#include "core/latest_only.h"
#include "core/write_pass.h"
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;
template<typename T>
struct WriteResult;

// The menu-sync dialog's state without widgets: the picked file, the upload, the polling of
// the back-end job and its result. Idle -> file picked -> uploading -> polling -> result or
// error; from an error with a file, a new upload may start. changed() follows every step.
// The upload is the dialog's write: the dialog's road sends uploadAndPoll() and tells the end
// with uploadEnded(). One that got no answer in time, or was taken without a job named, may have
// started a job, so after it nothing more is picked or uploaded.
class MenuSyncModel : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPollIntervalMs = 4000;   // between status requests
    static constexpr int kMaxPolls = 60;           // status requests before giving up
    static constexpr int kShownItems = 10;         // result rows listed
    static inline const QStringList kExtensions{"jpg", "jpeg", "png", "webp", "pdf"};

    explicit MenuSyncModel(QString storeId, QObject *parent = nullptr);
    ~MenuSyncModel() override;

    void setPollIntervalForTests(int ms) { m_pollIntervalMs = ms; }
    void setMaxPollsForTests(int polls) { m_maxPolls = polls; }

    const std::optional<QString> &file() const { return m_file; }
    QString fileName() const;   // the path's last part, after "/" and then "\"
    const std::optional<QString> &jobId() const { return m_jobId; }
    QString statusText() const { return m_statusText; }
    bool isUploading() const { return m_uploading; }
    bool isPolling() const { return m_polling; }
    const std::optional<QString> &error() const { return m_error; }
    const std::optional<Json> &result() const { return m_result; }

    // An upload taken without a job to follow: the products may be coming.
    static QString maybeStartedText()
    {
        return QStringLiteral("The menu sync may have been started: check the catalogue before syncing again.");
    }

    bool canPick() const;
    bool canStartSync() const;

    struct ItemRow
    {
        QString productName;   // "Unknown" when absent
        QString action;        // underscores as spaces; empty when absent
        bool added = false;
    };
    // The first kShownItems items of the result, and the line for the rest ("" when none).
    QList<ItemRow> shownItems() const;
    bool hasItems() const;
    QString moreItemsText() const;

    QCoro::Task<> pickFile(QWidget *context);
    // The upload, sent with the road's pass; polls the job it names. Answers the back-end's words
    // when it took the file as no job, none otherwise. A failure is left to raise to the road.
    QCoro::Task<std::optional<QString>> uploadAndPoll(const WritePass &pass);
    // How the upload ended, as the road judged it: what went wrong, or that a job may be running.
    void uploadEnded(const WriteResult<std::optional<QString>> &result);
    void startMenuSyncPolling(const QString &jobId);
    // The dialog is closing: no more status requests, and late answers are dropped.
    void stopPolling();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> pollOnce(LatestOnly::Ticket polling);
    void reportResult(const Json &response);
    void reportError(const QString &error);
    void markMaybeStarted(const QString &text);

    QString m_storeId;
    std::optional<QString> m_file;
    std::optional<QString> m_jobId;
    QString m_statusText = QStringLiteral("Pick a menu image or PDF to sync");
    bool m_uploading = false;
    bool m_polling = false;
    std::optional<QString> m_error;
    std::optional<Json> m_result;

    QTimer m_pollTimer;
    int m_pollIntervalMs = kPollIntervalMs;
    int m_maxPolls = kMaxPolls;
    int m_ticks = 0;
    bool m_pollInFlight = false;
    bool m_mayBeSyncing = false;    // an upload may have started a job: nothing more is sent
    LatestOnly m_pollings;          // a status answer of an older or stopped polling is dropped
    LatestOnly::Ticket m_currentPolling;
};
