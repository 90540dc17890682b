// Uploads of the typed store calls: the face video and the supplier-invoice job.
#include "core/api_call.h"
#include "core/private/envelope.h"
#include "core/private/api_service_road.h"
#include "core/failure_words.h"
#include "core/log.h"
#include "core/spawn.h"
#include "core/store_lists_api.h"

namespace {
// A value that arrived as a JSON text is replaced by what it holds; anything else stays.
void decodeInPlace(Json &value)
{
    // Guards the get<std::string>() below, which throws on any other kind.
    if (!value.is_string())
        return;
    // A text parseJson gives nothing for stays as it arrived, so later readers must still expect a
    // text here. The text {"a":1} becomes a map with the member a.
    if (auto decoded = parseJson(QByteArray::fromStdString(value.get<std::string>())))
        value = std::move(*decoded);
}

// Carries the same status and job_status keys as the finished job built in submitPurchaseInvoice,
// with error in the place of response, so a caller can branch on job_status alone.
Json failedJob(int status, Json error)
{
    Json job = Json::object();
    job["status"] = status;
    job["job_status"] = "failed";
    job["error"] = std::move(error);
    return job;
}
} // namespace

const Json &UploadsApi::readingOf(const Json &job) { return ApiCall::payloadOf(job); }

Json &UploadsApi::readingIn(Json &job) { return ApiCall::payloadIn(job); }

void UploadsApi::normalizeAiResponse(Json &job)
{
    if (!job.is_object())
        return;
    auto response = job.find("response");
    if (response == job.end())
        return;
    // The outer text has to be decoded first: product_data and supplier_details can be found only
    // once response is a map. An answer encoded twice is thus opened in two steps.
    decodeInPlace(*response);
    if (!response->is_object())
        return;
    for (const char *key : {"product_data", "supplier_details"}) {
        // Either member may be missing; it is then left out, not added as null.
        auto it = response->find(key);
        if (it != response->end())
            decodeInPlace(*it);
    }
}

QCoro::Task<bool> UploadsApi::registerFace(const WritePass &pass, QString staffId, QString videoPath)
{
    // Braced lists straight in a co_await trip GCC 12; name them first.
    FormFields fields;
    fields.append({QStringLiteral("staff_id"), staffId});
    FormFiles files;
    files.append({QStringLiteral("video"), videoPath});
    const ApiCall::Options callOptions{.prefix = QStringLiteral("Failed to register face: ")};
    const ApiCall::WriteOutcome outcome = co_await ApiCall::writeForm(
        pass, ApiCall::WriteVerb::Post, QStringLiteral("/register-face/"), fields, files,
        callOptions);
    // Only whether the write was accepted goes back; the rest of the outcome is dropped here.
    co_return outcome.accepted;
}

// Three ways out: a 202 body is returned untouched, a 200 body is wrapped as a finished job, and
// any other answer becomes a failed job. An exception is raised again with the prefix, unlike in
// pollPurchaseIntelligenceStatus, which turns it into a failed job.
QCoro::Task<Json> UploadsApi::submitPurchaseInvoice(QString storeId, QString invoicePath, double latitude,
                                                              double longitude)
{
    try {
        // Decimal texts keep ".0" on whole numbers, as the back-end reads them.
        FormFields fields;
        fields.append({QStringLiteral("store_id"), storeId});
        fields.append({QStringLiteral("store_access"), QStringLiteral("true")});
        fields.append({QStringLiteral("lat"), jsonText(Json(latitude))});
        fields.append({QStringLiteral("lng"), jsonText(Json(longitude))});
        const ApiResult result = co_await ApiServiceRoad::uploadImage(fields, invoicePath);
        if (result.statusCode == 202 && result.data)
            co_return *result.data;
        if (result.statusCode == 200 && result.data) {
            // A copy, because normalizeAiResponse changes the job in place and the result is
            // const.
            Json copy = *result.data;
            normalizeAiResponse(copy);
            Json job = Json::object();
            job["status"] = 200;
            job["job_status"] = "done";
            // A body with a response member is unwrapped; any other body becomes the response
            // whole, so a finished job has the same shape either way.
            job["response"] = copy.is_object() && copy.contains("response") ? copy["response"] : copy;
            co_return job;
        }
        // Stands unless the server's body is a map with a response member, which then becomes the
        // error as it is, of whatever JSON kind.
        Json error = "Upload failed";
        if (result.data && result.data->is_object() && result.data->contains("response"))
            error = (*result.data)["response"];
        // A status code of 0 is reported as 500; a real one such as 413 is kept.
        co_return failedJob(result.statusCode ? result.statusCode : 500, error);
    } catch (...) {
        ApiCall::raiseWithPrefix(QStringLiteral("Failed to upload purchase invoice: "));
    }
}

QCoro::Task<Json> UploadsApi::pollPurchaseIntelligenceStatus(QString jobId)
{
    std::exception_ptr failure;
    try {
        // Encoding the id keeps it within one path segment: a "/" in it is sent as %2F.
        const QString endpoint = QStringLiteral("/purchase-entry-intelligence/status/")
            + QString::fromUtf8(QUrl::toPercentEncoding(jobId)) + QStringLiteral("/");
        const ApiResult result = co_await ApiCall::send(ApiCall::Verb::Get, endpoint);
        if ((result.statusCode == 200 || result.statusCode == 202) && result.data) {
            // An answer that is no map cannot be read; one that is no job's (no "job_status") and carries
            // a status other than 200 to 202 is the back-end refusing, in its words. Neither is polled on.
            if (result.notJson || !result.data->is_object())
                throw MalformedAnswer("FormatException: the job's answer is not a JSON object");
            const Envelope envelope(*result.data);
            // The status inside the body, apart from the HTTP one. A body with status 404 and no
            // job_status is thrown as a refusal even under HTTP 200; with a job_status it is
            // handed on as a job.
            const std::optional<double> status = envelope.status();
            if (!result.data->contains("job_status") && status && (*status < 200 || *status > 202))
                throw envelope.refusal();
            Json copy = *result.data;
            // An unfinished job is returned as it came; its texts are decoded only once it is
            // done.
            if (copy.is_object() && copy.value("job_status", Json()) == "done" && copy.contains("response"))
                normalizeAiResponse(copy);
            co_return copy;
        }
        // An HTTP 200 or 202 without data ends here too, not just the other codes.
        const int status = result.statusCode ? result.statusCode : 500;
        co_return failedJob(status, QStringLiteral("Unexpected response from server (HTTP %1)").arg(status).toStdString());
    } catch (...) {
        // Holding the exception lets the log line and the answer be made after the handler has
        // ended.
        failure = std::current_exception();
    }
    // The log gets exceptionText, while the caller's job carries ownerText.
    qCWarning(lcMain).noquote() << "Polling the invoice job failed:" << exceptionText(failure);
    co_return failedJob(500, ownerText(failure).toStdString());
}
