// Multipart uploads: the general form upload and the supplier-invoice upload.
#include "core/api_service.h"
#include "core/private/failure_text.h"
#include "core/private/api_service_road.h"
#include "core/format.h"
#include "core/performance_service.h"
#include "core/send_within.h"
#include "core/spawn.h"
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <memory>
#include <qcoro/qcoronetworkreply.h>

namespace {
// One constant serves the request, the metric and the response handling, so all three name the
// same endpoint.
const QString kInvoiceEndpoint = QStringLiteral("/purchase-entry-intelligence/");

// Makes a value fit for a quoted header parameter: a bare quote would end the parameter early and
// a line break would end the header. The name a"b.pdf comes out as "a%22b.pdf", outer quotes
// included.
QString quoted(QString value)
{
    value.replace(QLatin1Char('"'), QStringLiteral("%22"));
    value.replace(QLatin1Char('\r'), QStringLiteral("%0D"));
    value.replace(QLatin1Char('\n'), QStringLiteral("%0A"));
    return QLatin1Char('"') + value + QLatin1Char('"');
}

// The value travels in the part's body as UTF-8, so only the name, which sits in a header, goes
// through quoted().
void appendField(QHttpMultiPart *form, const QString &name, const QString &value)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=") + quoted(name));
    part.setBody(value.toUtf8());
    form->append(part);
}

// A file of an upload that cannot be read: nothing is sent, and the words name the file.
[[noreturn]] void unreadableFile(const QString &path)
{
    // Thrown while the form is still being put together, so the caller's catch block wraps it like
    // a failed request.
    throw NetworkFailure(QStringLiteral("PathNotFoundException"),
                         QStringLiteral("PathNotFoundException: The file could not be read: ")
                             + ApiService::uploadFileName(path),
                         FailureKind::Other);
}

// Raises (unreadableFile) when the file cannot be read: a form is never sent short of a file.
void appendFile(QHttpMultiPart *form, const QString &name, const QString &path)
{
    // The form is the file's parent because setBodyDevice() takes no ownership: the file has to
    // stay open until the upload is over and is deleted with the form. If opening fails, the
    // exception destroys the form and this object with it.
    auto *file = new QFile(path, form);
    if (!file->open(QIODevice::ReadOnly))
        unreadableFile(path);
    QHttpPart part;
    // Only the last component of the path is sent, so the local folders stay out of the request.
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=") + quoted(name) + QStringLiteral("; filename=")
                       + quoted(ApiService::uploadFileName(path)));
    part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    // The part reads from the open device while the request is being sent; the contents are not
    // loaded into memory here.
    part.setBodyDevice(file);
    form->append(part);
}

// No Content-Type is passed: for a request without one, QNetworkAccessManager derives it from the
// form, including the boundary that separates the parts.
QCoro::Task<QNetworkRequest> uploadRequest(const QString &endpoint)
{
    return ApiServiceRoad::authorisedRequest(ApiService::baseUrl() + endpoint,
                                         {{QStringLiteral("Accept"), QStringLiteral("application/json")}});
}

QString boolText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
} // namespace

QString ApiService::uploadFileName(const QString &path)
{
    // Both separators count on every platform: "C:\bills\a.pdf" gives "a.pdf". lastIndexOf()
    // returns -1 for a missing separator, so a negative maximum means a bare name, returned whole.
    // A path ending in a separator gives an empty name.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? path : path.mid(cut + 1);
}

// Calls `start` once and limits only the wait for the response headers. `headMs` may be null; it
// is written when the headers arrive with the deadline still running and otherwise keeps the
// caller's value.
QCoro::Task<RawAnswer> ApiService::sendHeadBounded(std::function<QNetworkReply *()> start, qint64 *headMs)
{
    const auto bound = timeout();
    QElapsedTimer clock;
    clock.start();
    QNetworkReply *reply = start();
    ReplyDeadline deadline(reply, bound);
    // Once the head is in, the body may take as long as it takes.
    const QMetaObject::Connection headIn =
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&deadline, &clock, headMs] {
            // The running deadline marks the first arrival of headers: if the signal fires again,
            // the deadline has been stopped and the recorded time stands.
            if (deadline.isRunning() && headMs)
                *headMs = clock.elapsed();
            deadline.stop();
        });
    co_await reply;
    // The lambda refers to locals of this coroutine, while the reply lives on until the event loop
    // deletes it, so the connection must go first.
    QObject::disconnect(headIn);
    deadline.stop();
    // deleteLater() is used because the coroutine may be resumed from one of the reply's own
    // signals, where a direct delete would pull the object from under its caller. The owner is in
    // place before the next line, which can throw.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owner(reply, [](QNetworkReply *r) { r->deleteLater(); });
    // Comes before readAnswer() so that an expired deadline is raised as a timeout and not read as
    // an answer.
    deadline.throwIfTimedOut();
    co_return readAnswer(reply);
}

// Sends the form once and passes the answer to handleResponse(). The metric is borrowed:
// multipartRoad() owns it and awaits this task, which keeps the reference valid.
QCoro::Task<ApiResult> ApiService::sendMultipart(QString endpoint, QByteArray verb, HttpMethod method,
                                                 FormFields fields, FormFiles files, bool isReplay, HttpMetric &metric)
{
    const QNetworkRequest request = co_await uploadRequest(endpoint);
    // Named, not built inside the co_await: GCC 12 destroys such temporaries twice.
    const std::function<QNetworkReply *()> start = [&]() -> QNetworkReply * {
        // The form is built inside `start`, so each pass opens its files afresh and reads them
        // from the beginning. Until the send succeeds the unique_ptr frees it, also when
        // appendFile() throws.
        auto form = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
        for (const auto &[name, value] : fields)
            appendField(form.get(), name, value);
        for (const auto &[name, path] : files)
            appendFile(form.get(), name, path);
        QNetworkReply *reply = network()->sendCustomRequest(request, verb, form.get());
        // The network layer reads the form until the upload ends, so it is handed to the reply and
        // dies with it.
        form.release()->setParent(reply);
        return reply;
    };
    RawAnswer answer = co_await sendHeadBounded(start);
    Replay replay;
    // A repeat passes on an empty Replay, so one upload offers at most one repeat. Fields and
    // files are captured by copy, the metric by reference.
    if (!isReplay) {
        // The replay after a token refresh is the same form again, files included.
        replay = [endpoint, verb, method, fields, files, &metric]() {
            return sendMultipart(endpoint, verb, method, fields, files, true, metric);
        };
    }
    co_return co_await handleResponse(std::move(answer), endpoint, method, true, metric, std::move(replay));
}

// Wraps sendMultipart() with a metric and turns whatever it throws into one ApiException that
// keeps the original as its cause.
QCoro::Task<ApiResult> ApiService::multipartRoad(QString endpoint, QByteArray verb, HttpMethod method,
                                                 FormFields fields, FormFiles files)
{
    auto metric = PerformanceService::instance().createHttpMetric(baseUrl() + endpoint, method);
    std::exception_ptr failure;
    try {
        metric->start();
        co_return co_await sendMultipart(endpoint, verb, method, fields, files, false, *metric);
    } catch (...) {
        failure = std::current_exception();
    }
    metric->putAttribute(QStringLiteral("error"), exceptionTypeName(failure));
    metric->putAttribute(QStringLiteral("error_message"), failureTextForm(failure));
    metric->stop();
    throw ApiException(QStringLiteral("Network error: ") + failureTextForm(failure)).withCause(failure);
}

// Not a coroutine itself: the arguments are moved into multipartRoad()'s own parameters, which
// live as long as the returned task.
QCoro::Task<ApiResult> ApiService::postMultipart(QString endpoint, FormFields fields, FormFiles files)
{
    return multipartRoad(std::move(endpoint), "POST", HttpMethod::post, std::move(fields), std::move(files));
}

QCoro::Task<ApiResult> ApiService::putMultipart(FormFields fields, FormFiles files)
{
    return multipartRoad(QStringLiteral("/store-registration/"), "PUT", HttpMethod::put, std::move(fields),
                         std::move(files));
}

QCoro::Task<ApiResult> ApiService::sendInvoice(FormFields fields, QString filePath, bool isReplay, HttpMetric &metric)
{
    QFileInfo info(filePath);
    // Checked before the token is awaited, so a missing path or a folder costs no request.
    // appendFile() still raises if the file exists but cannot be opened.
    if (!info.isFile())
        unreadableFile(filePath);
    const qint64 size = info.size();
    const QString fileName = uploadFileName(filePath);
    // Counts the file alone, without the form fields and boundaries around it.
    metric.requestPayloadSize(size);
    // The floating-point divisor keeps the fraction: 1536 bytes are 1.5 KB, where integer division
    // would give 1.
    metric.putAttribute(QStringLiteral("file_size_kb"), Format::fixed(size / 1024.0));
    metric.putAttribute(QStringLiteral("file_name"), fileName);

    const QNetworkRequest request = co_await uploadRequest(kInvoiceEndpoint);
    // Started after the authorised request is ready, so the durations leave out any wait for it.
    QElapsedTimer clock;
    clock.start();
    // -1 means that no header time was recorded; below, the total time then takes its place.
    qint64 headMs = -1;
    const std::function<QNetworkReply *()> start = [&]() -> QNetworkReply * {
        auto form = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
        appendFile(form.get(), QStringLiteral("file"), filePath);
        for (const auto &[name, value] : fields)
            appendField(form.get(), name, value);
        QNetworkReply *reply = network()->post(request, form.get());
        form.release()->setParent(reply);
        return reply;
    };
    RawAnswer answer = co_await sendHeadBounded(start, &headMs);
    const qint64 totalMs = clock.elapsed();
    if (headMs < 0)
        headMs = totalMs;

    // The metric is filled in before handleResponse() because the answer is moved away there, and
    // so that refused uploads are measured too.
    metric.httpResponseCode(answer.status);
    const auto type = answer.headers.constFind(QStringLiteral("content-type"));
    metric.responseContentType(type == answer.headers.constEnd() ? std::nullopt : std::optional<QString>(*type));
    bool lengthOk = false;
    // A missing or non-numeric header leaves lengthOk false, and the size of the body received is
    // reported instead.
    const qint64 declared = answer.headers.value(QStringLiteral("content-length")).toLongLong(&lengthOk);
    metric.responsePayloadSize(lengthOk ? declared : answer.body.size());
    metric.putAttribute(QStringLiteral("upload_duration_ms"), QString::number(headMs));
    metric.putAttribute(QStringLiteral("total_duration_ms"), QString::number(totalMs));
    // Redirect statuses count as success here: 302 gives "true", 401 gives "false".
    metric.putAttribute(QStringLiteral("success"), boolText(answer.status < 400));

    Replay replay;
    if (!isReplay) {
        replay = [fields, filePath, &metric]() { return sendInvoice(fields, filePath, true, metric); };
    }
    co_return co_await handleResponse(std::move(answer), kInvoiceEndpoint, HttpMethod::post, true, metric,
                                      std::move(replay));
}

QCoro::Task<ApiResult> ApiService::uploadImage(FormFields fields, QString filePath)
{
    auto metric = PerformanceService::instance().createHttpMetric(baseUrl() + kInvoiceEndpoint, HttpMethod::post);
    std::exception_ptr failure;
    try {
        metric->start();
        metric->putAttribute(QStringLiteral("operation"), QStringLiteral("image_upload"));
        metric->putAttribute(QStringLiteral("endpoint"), kInvoiceEndpoint);
        metric->putAttribute(QStringLiteral("clean_name"), createCleanEndpointName(kInvoiceEndpoint, HttpMethod::post));
        metric->putAttribute(QStringLiteral("method"), QStringLiteral("POST"));
        metric->putAttribute(QStringLiteral("app"), QStringLiteral("dormek"));
        metric->putAttribute(QStringLiteral("category"), QStringLiteral("api"));
        metric->putAttribute(QStringLiteral("field_name"), QStringLiteral("file"));
        metric->putAttribute(QStringLiteral("use_bearer_token"), QStringLiteral("true"));
        // Fields and path are passed as copies, not moved, because the fallback below may need
        // them for a second upload.
        co_return co_await sendInvoice(fields, filePath, false, *metric);
    } catch (...) {
        // The exception is only stored here: C++ forbids co_await inside a handler, and the
        // fallback has to await.
        failure = std::current_exception();
    }
    metric->putAttribute(QStringLiteral("error"), exceptionTypeName(failure));
    metric->putAttribute(QStringLiteral("error_message"), failureTextForm(failure));
    // The retry is a complete new upload with its own metric, so this one is closed first. The
    // recursion ends when an upload succeeds or takeDevFallbackIfDue() answers false.
    if (takeDevFallbackIfDue(failure)) {
        metric->putAttribute(QStringLiteral("dev_fallback_activated"), QStringLiteral("true"));
        metric->stop();
        co_return co_await uploadImage(fields, filePath);
    }
    metric->stop();
    throw ApiException(QStringLiteral("Image upload error: ") + failureTextForm(failure)).withCause(failure);
}
