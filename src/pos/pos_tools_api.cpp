#include "pos/pos_tools_api.h"
#include "core/api_call.h"

namespace PosToolsApi {

QCoro::Task<MenuUpload> uploadMenu(QString storeId, QString filePath)
{
    FormFields fields{{QStringLiteral("store_id"), storeId}, {QStringLiteral("store_access"), QStringLiteral("true")}};
    FormFiles files{{QStringLiteral("file"), filePath}};
    const ApiResult result =
        co_await ApiCall::sendForm(ApiCall::Verb::Post, kMenuSyncPath, std::move(fields), std::move(files));
    // The job's answer is no envelope: only its HTTP status says it was taken, so it is judged here.
    const ApiCall::Rules rules{.words = ApiCall::Words::ResponseFirst, .fallback = QStringLiteral("Upload failed")};
    const Json answer = ApiCall::judge(result, rules).data;
    MenuUpload upload;
    if (answer.empty())
        upload.error = rules.fallback;
    else if (result.statusCode != 202)
        upload.error = ApiCall::refusalText(answer, rules);
    else if (const auto id = answer.find("job_id"); id != answer.end() && !id->is_null())
        upload.jobId = jsonText(*id);
    else
        upload.error = QStringLiteral("No job_id returned");
    co_return upload;
}

QCoro::Task<std::optional<MenuSyncStatus>> menuSyncStatus(QString jobId)
{
    const ApiResult result =
        co_await ApiCall::send(ApiCall::Verb::Get, kMenuSyncStatusPath + jobId + QLatin1Char('/'));
    // The job's state sits at the top of the answer, without a status of its own.
    const ApiCall::WriteOutcome outcome = ApiCall::judge(result, {.statusOptional = true});
    if (!outcome.accepted)
        co_return std::nullopt;
    const Json &answer = outcome.data;
    MenuSyncStatus status;
    if (const auto state = answer.find("job_status"); state != answer.end())
        status.jobStatus = jsonText(*state);
    if (outcome.response().is_object())
        status.result = outcome.response();
    const auto error = answer.find("error");
    status.error = error != answer.end() && !error->is_null() ? jsonText(*error) : QStringLiteral("Menu sync failed");
    co_return status;
}

} // namespace PosToolsApi
