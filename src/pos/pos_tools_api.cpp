#include "pos/pos_tools_api.h"
#include "core/api_call.h"

namespace PosToolsApi {

QCoro::Task<MenuUpload> uploadMenu(const WritePass &pass, QString storeId, QString filePath)
{
    FormFields fields{{QStringLiteral("store_id"), storeId}, {QStringLiteral("store_access"), QStringLiteral("true")}};
    FormFiles files{{QStringLiteral("file"), filePath}};
    // The job is taken with HTTP 202; any other answer is refused in its words ("response" text first).
    const ApiCall::Options options{.rules = {.accept = ApiCall::Accept::Taken,
                                             .words = ApiCall::Words::ResponseFirst,
                                             .fallback = QStringLiteral("Upload failed")}};
    const Places places{"/job_id"};   // out of the co_await (GCC 12)
    MenuUpload upload;
    ApiCall::Outcome<Parts> sent;
    try {
        sent = co_await ApiCall::askForm(pass, ApiCall::WriteVerb::Post, kMenuSyncPath, std::move(fields),
                                         std::move(files), options, places);
    } catch (const MalformedAnswer &) {
        // A 2xx that neither took the job nor refused it: a job may be running, and a second upload
        // would sync the menu twice.
        upload.maybeStarted = true;
        co_return upload;
    }
    if (!sent.accepted) {
        upload.error = sent.message;
    } else if (const Json *id = sent.record->find("/job_id"); id && !id->is_null()) {
        upload.jobId = jsonText(*id);
    } else {
        // Taken without a job to follow.
        upload.maybeStarted = true;
    }
    co_return upload;
}

QCoro::Task<std::optional<MenuSyncStatus>> menuSyncStatus(QString jobId)
{
    // The job's state sits at the top of the answer, without a status of its own.
    const ApiCall::Options statusOptional{.rules = {.statusOptional = true}};
    const Places places{"/job_status", "/error"};   // out of the co_await (GCC 12)
    const ApiCall::Outcome<Parts> outcome = co_await ApiCall::ask(
        ApiCall::ReadVerb::Get, kMenuSyncStatusPath + jobId + QLatin1Char('/'), std::nullopt, statusOptional, places);
    if (!outcome.accepted)
        co_return std::nullopt;
    const Parts &answer = *outcome.record;
    MenuSyncStatus status;
    if (const Json *state = answer.find("/job_status"))
        status.jobStatus = jsonText(*state);
    if (answer.record().is_object())
        status.result = answer.record();
    const Json *error = answer.find("/error");
    status.error = error && !error->is_null() ? jsonText(*error) : QStringLiteral("Menu sync failed");
    co_return status;
}

} // namespace PosToolsApi
