#include "pos/pos_tools_api.h"
#include "core/api_call.h"

namespace PosToolsApi {

namespace {
// The words of an answer taken but not as a job: its "response" when a text, else its message.
QString refusalWordsOf(const Parts &answer, const QString &fallback)
{
    const Json &response = answer.record();
    if (response.is_string() && !response.get<std::string>().empty())
        return jsonText(response);
    if (const QString message = jsonString(Json::object({{"message", answer.at("/message")}}), "message");
        !message.isEmpty())
        return message;
    return fallback;
}
} // namespace

QCoro::Task<MenuUpload> uploadMenu(const WritePass &pass, QString storeId, QString filePath)
{
    FormFields fields{{QStringLiteral("store_id"), storeId}, {QStringLiteral("store_access"), QStringLiteral("true")}};
    FormFiles files{{QStringLiteral("file"), filePath}};
    // The job's answer is no envelope: only its HTTP status says it was taken, so it is judged here.
    const ApiCall::Options options{
        .rules = {.words = ApiCall::Words::ResponseFirst, .fallback = QStringLiteral("Upload failed")}};
    const Places places{"/job_id", "/message", "/status"};   // out of the co_await (GCC 12)
    const ApiCall::Outcome<Parts> sent =
        co_await ApiCall::askForm(pass, ApiCall::WriteVerb::Post, kMenuSyncPath, std::move(fields), std::move(files), options,
                                  places);
    const Parts &answer = *sent.record;
    MenuUpload upload;
    // The file was taken (202), or a 2xx neither named a job nor refused in words: a job may be
    // running, and a second upload would sync the menu twice.
    if (sent.httpStatus == 202) {
        if (const Json *id = answer.find("/job_id"); id && !id->is_null())
            upload.jobId = jsonText(*id);
        else
            upload.maybeStarted = true;
    } else if (const Json *status = answer.find("/status"); status && status->is_number() && !sent.accepted) {
        upload.error = sent.message;
    } else if (const QString words = refusalWordsOf(answer, QString()); !words.isEmpty()) {
        upload.error = words;
    } else {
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
