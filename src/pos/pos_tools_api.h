#pragma once
#include "core/write_pass.h"
#include "core/json.h"
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// The counter tools' own back-end calls: the menu-sync job. A failed request raises ApiException.
namespace PosToolsApi {

inline const QString kMenuSyncPath = QStringLiteral("/sync-menu-intelligence/");
inline const QString kMenuSyncStatusPath = QStringLiteral("/sync-menu-intelligence/status/");

// What an upload came to: the job's id, or the words to show.
struct MenuUpload
{
    std::optional<QString> jobId;
    QString error;               // refused, with no job id
    bool maybeStarted = false;   // taken without a job named (202), or a 2xx saying nothing
};
// Multipart: "store_id", "store_access" "true", and the file under "file". The job is taken with
// HTTP 202 and its "job_id" at the top of the answer; any other answer is refused in the one refusal
// text (its "response" text first), or "Upload failed" when its status refuses without words.
QCoro::Task<MenuUpload> uploadMenu(const WritePass &pass, QString storeId, QString filePath);

// One look at the job: "/sync-menu-intelligence/status/<job id>/".
struct MenuSyncStatus
{
    QString jobStatus;   // "done", "failed", else still running
    Json result = Json::object();   // done: the answer's "response" map ({} without one)
    QString error;       // failed: the job's "error", else "Menu sync failed"
};
// None when the answer was not the job's state (look again next time).
QCoro::Task<std::optional<MenuSyncStatus>> menuSyncStatus(QString jobId);

} // namespace PosToolsApi
