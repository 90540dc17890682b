#include "pos/pos_tools_api.h"

namespace PosToolsApi {

QCoro::Task<ApiResult> uploadMenu(QString storeId, QString filePath)
{
    FormFields fields{{QStringLiteral("store_id"), storeId}, {QStringLiteral("store_access"), QStringLiteral("true")}};
    FormFiles files{{QStringLiteral("file"), filePath}};
    return ApiService::postMultipart(kMenuSyncPath, std::move(fields), std::move(files));
}

QCoro::Task<ApiResult> menuSyncStatus(QString jobId)
{
    return ApiService::get(kMenuSyncStatusPath + jobId + QLatin1Char('/'));
}

} // namespace PosToolsApi
