#pragma once
#include "core/api_service.h"
#include <QString>
#include <qcoro/qcorotask.h>

// The counter tools' own back-end calls: the menu-sync job. Both answer the request's
// result as it came (any 2xx); a failed request raises ApiException.
namespace PosToolsApi {

inline const QString kMenuSyncPath = QStringLiteral("/sync-menu-intelligence/");
inline const QString kMenuSyncStatusPath = QStringLiteral("/sync-menu-intelligence/status/");

// Multipart: "store_id", "store_access" "true", and the file under "file".
QCoro::Task<ApiResult> uploadMenu(QString storeId, QString filePath);
// The job's state: "/sync-menu-intelligence/status/<job id>/".
QCoro::Task<ApiResult> menuSyncStatus(QString jobId);

} // namespace PosToolsApi
