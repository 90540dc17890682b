/*
 * Sends JSON requests to the back-end over Qt's network stack and turns the answers into results
 * or exceptions, using addresses and a time-out held in a process-wide cache. A call runs from
 * makeRequest through attempt, sendJson and authorisedRequest to send, and the answer comes back
 * through handleResponse. Failures travel the other way: attempt labels the metric and rethrows,
 * then makeRequest decides whether to leave the development addresses and repeat the call. The
 * cache, the settings provider and the time-out override live in function-local statics. A
 * provider has to be set before initializeConfiguration runs to be consulted, while readers that
 * find the cache unfilled fill it with the defaults themselves.
 */
#include "core/api_service.h"
#include "core/private/failure_text.h"
#include "core/private/api_service_road.h"
#include "core/performance_service.h"
#include "core/secure_storage.h"
#include "core/send_within.h"
#include "core/spawn.h"
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <qcoro/qcoronetworkreply.h>

namespace {
// An empty optional means the value was never supplied, which the configuration report shows as
// null. The dev fields are filled only from remote settings that switch dev mode on.
struct ConfigCache
{
    std::optional<QString> baseUrl;
    std::optional<QString> bareBaseUrl;
    std::optional<int> timeoutSeconds;
    // Set last by each path that fills the cache. While it is false the readers fall back to the
    // defaults and initializeFallback may still write.
    bool configured = false;
    std::optional<bool> devMode;
    // Once true, the ordinary addresses are used even though devMode stays true. Loading remote
    // settings again sets it back to false.
    std::optional<bool> fallbackTaken;
    std::optional<QString> baseUrlDev;
    std::optional<QString> bareBaseUrlDev;
};

ConfigCache &cache()
{
    static ConfigCache c;
    return c;
}

// Kept apart from ConfigCache, so emptying the cache does not remove the provider.
std::function<std::optional<RemoteApiSettings>()> &remoteProvider()
{
    static std::function<std::optional<RemoteApiSettings>()> p;
    return p;
}

// When set, it wins over the cached seconds in timeout(). It also lies outside ConfigCache and
// survives a cache reset.
std::optional<std::chrono::milliseconds> &timeoutOverride()
{
    static std::optional<std::chrono::milliseconds> t;
    return t;
}

// An unset flag counts as false, so without remote settings the ordinary addresses apply. Because
// this is asked anew for every address, taking the fallback affects the very next request.
bool devUrlsApply()
{
    return cache().devMode.value_or(false) && !cache().fallbackTaken.value_or(false);
}

QString boolText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

Json optText(const std::optional<QString> &s) { return s ? Json(s->toStdString()) : Json(nullptr); }
Json optBool(const std::optional<bool> &b) { return b ? Json(*b) : Json(nullptr); }

// Header names are case-insensitive: a header from `from` replaces one of `into` whatever its case.
void mergeHeaders(HttpHeaders &into, const HttpHeaders &from)
{
    for (auto it = from.cbegin(); it != from.cend(); ++it) {
        // QMap keys are case-sensitive, so "authorization" and "Authorization" would otherwise sit
        // side by side. The scan removes each spelling before the insert; erase returns the
        // following iterator, which is why only the other branch advances.
        for (auto existing = into.begin(); existing != into.end();) {
            if (existing.key().compare(it.key(), Qt::CaseInsensitive) == 0)
                existing = into.erase(existing);
            else
                ++existing;
        }
        into.insert(it.key(), it.value());
    }
}
} // namespace

// Supplies the text after the status number in an ApiException. Statuses without their own case,
// 504 among them, get "Request Failed".
QString httpFailureReason(int status)
{
    switch (status) {
    case 400: return QStringLiteral("Bad Request");
    case 401: return QStringLiteral("Unauthorized");
    case 403: return QStringLiteral("Forbidden");
    case 404: return QStringLiteral("Not Found");
    case 429: return QStringLiteral("Too Many Requests");
    case 500: return QStringLiteral("Internal Server Error");
    case 502: return QStringLiteral("Bad Gateway");
    case 503: return QStringLiteral("Service Unavailable");
    default: return QStringLiteral("Request Failed");
    }
}

// ---- configuration ----

QString ApiService::defaultBaseUrl()
{
    // An empty variable counts the same as an unset one, so it cannot blank the address.
    const QString fromEnv = qEnvironmentVariable("DORMEK_API_BASE_URL");
    return fromEnv.isEmpty() ? QStringLiteral(DORMEK_DEFAULT_API_BASE_URL) : fromEnv;
}

QString ApiService::defaultBareBaseUrl()
{
    QString url = defaultBaseUrl();
    // The suffix is exactly the 7 characters chopped: "host/api/v1" becomes "host". An address
    // that does not end this way, for example one with a trailing slash, is returned unchanged.
    if (url.endsWith(QLatin1String("/api/v1")))
        url.chop(7);
    return url;
}

void ApiService::setRemoteSettingsProvider(std::function<std::optional<RemoteApiSettings>()> provider)
{
    remoteProvider() = std::move(provider);
}

void ApiService::setTimeoutOverride(std::optional<std::chrono::milliseconds> t) { timeoutOverride() = t; }

void ApiService::resetConfigurationForTests() { cache() = ConfigCache{}; }

// Ends with a configured cache whatever the provider does: its settings if it returns some, the
// built-in defaults if it is unset, returns nothing or throws. Exceptions do not leave this task.
QCoro::Task<> ApiService::initializeConfiguration()
{
    auto &c = cache();
    try {
        std::optional<RemoteApiSettings> remote;
        // Calling an empty std::function throws, so an unset provider is skipped here and takes
        // the ordinary default branch.
        if (remoteProvider())
            remote = remoteProvider()();
        if (remote) {
            c.baseUrl = remote->baseUrl;
            c.bareBaseUrl = remote->bareBaseUrl;
            c.timeoutSeconds = remote->timeoutSeconds;
            c.devMode = remote->devMode;
            // Outside dev mode the dev addresses are left as they were; devUrlsApply keeps them
            // from being used.
            if (remote->devMode) {
                c.baseUrlDev = remote->baseUrlDev;
                c.bareBaseUrlDev = remote->bareBaseUrlDev;
            }
            // New remote settings make the dev addresses eligible again after an earlier fallback.
            c.fallbackTaken = false;
        } else {
            c.baseUrl = defaultBaseUrl();
            c.bareBaseUrl = defaultBareBaseUrl();
            c.timeoutSeconds = kDefaultTimeoutSeconds;
        }
        c.configured = true;
    } catch (...) {
        // The exception may come after some fields were assigned, so both ordinary addresses and
        // the time-out are written again.
        c.baseUrl = defaultBaseUrl();
        c.bareBaseUrl = defaultBareBaseUrl();
        c.timeoutSeconds = kDefaultTimeoutSeconds;
        c.configured = true;
    }
    // Nothing above awaits, so the cache is filled without suspending. This statement is what
    // makes the function a coroutine.
    co_return;
}

void ApiService::initializeFallback()
{
    auto &c = cache();
    // Protects remote settings already loaded: a late call must not replace them with defaults.
    if (c.configured)
        return;
    c.baseUrl = defaultBaseUrl();
    c.bareBaseUrl = defaultBareBaseUrl();
    c.timeoutSeconds = kDefaultTimeoutSeconds;
    c.configured = true;
}

// Picks the dev or ordinary address at the moment of the call. Callers should ask for each request
// instead of keeping the result, since a fallback can change it in between.
QString ApiService::baseUrl()
{
    if (!cache().configured) {
        initializeFallback();
        return defaultBaseUrl();
    }
    // Both branches are lvalues of the same type, so this binds to the cached field itself without
    // a copy.
    const auto &chosen = devUrlsApply() ? cache().baseUrlDev : cache().baseUrl;
    return chosen.value_or(defaultBaseUrl());
}

QString ApiService::bareBaseUrl()
{
    if (!cache().configured) {
        initializeFallback();
        return defaultBareBaseUrl();
    }
    const auto &chosen = devUrlsApply() ? cache().bareBaseUrlDev : cache().bareBaseUrl;
    return chosen.value_or(defaultBareBaseUrl());
}

std::chrono::milliseconds ApiService::timeout()
{
    // Runs before the override is looked at, so the cache gets filled even when the override
    // decides the result.
    if (!cache().configured)
        initializeFallback();
    if (timeoutOverride())
        return *timeoutOverride();
    // The seconds convert implicitly to milliseconds: the default 30 is returned as 30000 ms.
    return std::chrono::seconds(cache().timeoutSeconds.value_or(kDefaultTimeoutSeconds));
}

Json ApiService::getCurrentConfiguration()
{
    // These calls come before the cache is read because they fill it when needed; the report
    // therefore shows the state after filling, with isConfigurationCached true.
    const QString base = baseUrl();
    const QString bare = bareBaseUrl();
    // The cast truncates, so an override of 1500 ms is reported as 1 and one of 200 ms as 0.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout()).count();
    const auto &c = cache();
    Json report = Json::object();
    report["baseUrl"] = base.toStdString();
    report["bareBaseUrl"] = bare.toStdString();
    report["timeout"] = seconds;
    report["isConfigurationCached"] = c.configured;
    report["cachedBaseUrl"] = optText(c.baseUrl);
    report["cachedBareBaseUrl"] = optText(c.bareBaseUrl);
    report["cachedTimeoutSeconds"] = c.timeoutSeconds ? Json(*c.timeoutSeconds) : Json(nullptr);
    report["isDevMode"] = optBool(c.devMode);
    report["devModeFallbackActivated"] = optBool(c.fallbackTaken);
    report["cachedBaseUrlDev"] = optText(c.baseUrlDev);
    report["cachedBareBaseUrlDev"] = optText(c.bareBaseUrlDev);
    return report;
}

void ApiService::logCurrentConfiguration()
{
    // Reads the report and writes nothing: the client logs no line of its own.
    (void)getCurrentConfiguration();
}

// Builds the metric name from the method and path. For "/get-user/profile/" the outer slashes go,
// the separators give "get_user_profile", and the alias turns that into "user_profile"; the
// "dormek_" prefix and the method name are then put in front.
QString ApiService::createCleanEndpointName(const QString &endpoint, HttpMethod method)
{
    QString text = endpoint;
    while (text.startsWith(QLatin1Char('/')))
        text.remove(0, 1);
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    text.replace(QLatin1Char('/'), QLatin1Char('_'));
    text.replace(QLatin1Char('-'), QLatin1Char('_'));
    // One pass only: "a//b" has become "a__b" and now becomes "a_b", but three underscores in a
    // row still leave two.
    text.replace(QLatin1String("__"), QLatin1String("_"));
    // Must come before the alias lookup, whose keys are all in lower case.
    text = text.toLower();
    static const QMap<QString, QString> aliases{
        {QStringLiteral("get_user_profile"), QStringLiteral("user_profile")},
        {QStringLiteral("update_user_profile"), QStringLiteral("update_profile")},
        {QStringLiteral("create_notification_token"), QStringLiteral("register_fcm")},
        {QStringLiteral("get_professional_categories"), QStringLiteral("professional_categories")},
        {QStringLiteral("get_business_categories"), QStringLiteral("business_categories")},
        {QStringLiteral("get_employee_categories"), QStringLiteral("employee_categories")},
        {QStringLiteral("phone_registration"), QStringLiteral("phone_register")},
        {QStringLiteral("get_user_details"), QStringLiteral("user_details")},
    };
    // A name without an alias is passed as its own default and stays as it is.
    text = aliases.value(text, text);
    return QStringLiteral("dormek_") + httpMethodName(method) + QLatin1Char('_') + text;
}

// ---- transport ----

namespace {
// The managers that belong to the application. They go while it still stands: as its children they
// went after it had let go of itself, and a transfer thread still busy with a request that never
// answered then delivered an event to no application (a crash at exit).
std::vector<QPointer<QNetworkAccessManager>> &applicationNetworks()
{
    // QPointer turns null when a manager is destroyed elsewhere, so the clean-up cannot delete it
    // a second time.
    static std::vector<QPointer<QNetworkAccessManager>> networks;
    return networks;
}

void deleteApplicationNetworks()
{
    // The exchange empties the shared list before anything is deleted. An empty list is also what
    // makes createNetwork register this routine again for a later application object. Deleting a
    // null pointer does nothing.
    for (const QPointer<QNetworkAccessManager> &nam : std::exchange(applicationNetworks(), {}))
        delete nam.data();
}
} // namespace

QNetworkAccessManager *ApiService::createNetwork(QObject *parent)
{
    auto *nam = new QNetworkAccessManager(parent);
    nam->setCookieJar(nullptr);
    nam->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // Only managers parented to the application are enlisted; others are left to their parent or
    // caller. The null check matters because, with no application, instance() is null and would
    // equal a null parent.
    if (parent && parent == QCoreApplication::instance()) {
        // Registers the clean-up once, with the first manager on the list; later ones only join
        // it.
        if (applicationNetworks().empty())
            qAddPostRoutine(deleteApplicationNetworks);
        applicationNetworks().emplace_back(nam);
    }
    return nam;
}

QNetworkAccessManager *ApiService::network()
{
    static QPointer<QNetworkAccessManager> nam;
    // The pointer is null on first use and again after the manager has been deleted, so a stale
    // one is never returned.
    if (!nam)
        nam = createNetwork(QCoreApplication::instance());
    return nam;
}

// Sets the policy on the request itself, so it holds whichever manager sends it. Calling it twice
// is harmless, which happens when a request from authorisedRequest passes through send.
void ApiService::prepareRequest(QNetworkRequest &request)
{
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Qt's own time-out is an inactivity timer; the whole exchange is bounded by sendBounded.
    request.setTransferTimeout(0);
}

QCoro::Task<QNetworkRequest> ApiService::authorisedRequest(QString url, HttpHeaders headers, bool useBearerToken)
{
    HttpHeaders all;
    if (useBearerToken) {
        // With no stored token the request still goes out, just without the Authorization header.
        if (auto token = co_await storedAccessToken())
            all.insert(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + *token);
    }
    // Merged after the token so that a caller's own header wins over it.
    mergeHeaders(all, headers);
    QNetworkRequest request{QUrl(url)};
    prepareRequest(request);
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    co_return request;
}

// Starts the request at once and reads the time-out at that moment, so later changes to the
// configuration do not alter the bound of a request under way.
QCoro::Task<RawAnswer> ApiService::sendBounded(std::function<QNetworkReply *()> start)
{
    return sendWithin(start(), timeout());
}

QCoro::Task<RawAnswer> ApiService::send(QNetworkRequest request, QByteArray verb, std::optional<QByteArray> body)
{
    prepareRequest(request);
    // Captures by value, so the callable does not depend on this function's parameters staying
    // alive.
    return sendBounded([request, verb, body]() -> QNetworkReply * {
        auto *nam = network();
        // A body passed along with GET is not sent. The comparison is case-sensitive, so the verb
        // must be in upper case.
        if (verb == "GET")
            return nam->get(request);
        if (!body)
            return nam->sendCustomRequest(request, verb);
        return nam->sendCustomRequest(request, verb, *body);
    });
}

// True when no usable answer arrived. Failures made from an HTTP status carry the kinds Gateway or
// Refusal and do not count.
bool ApiService::isNetworkFailure(std::exception_ptr error)
{
    const FailureKind kind = failureKind(error);
    return kind == FailureKind::Network || kind == FailureKind::Timeout;
}

// Tests and sets the flag in one step: the first network failure or time-out in dev mode gets
// true, later ones get false. A true result means that baseUrl() already gives the ordinary
// address.
bool ApiService::takeDevFallbackIfDue(std::exception_ptr error)
{
    auto &c = cache();
    if (!c.devMode.value_or(false) || c.fallbackTaken.value_or(false) || !isNetworkFailure(error))
        return false;
    c.fallbackTaken = true;
    return true;
}

// An absent token, an empty one and a failed read all give nullopt, so callers have a single "no
// token" case and storage errors do not stop a request.
QCoro::Task<std::optional<QString>> ApiService::storedAccessToken()
{
    try {
        auto token = co_await SecureStorage::read(QStringLiteral("access_token"));
        if (token && !token->isEmpty())
            co_return token;
    } catch (...) {
    }
    co_return std::nullopt;
}

// ---- the JSON road ----

QCoro::Task<ApiResult> ApiService::post(QString endpoint, std::optional<Json> body, bool useBearerToken)
{
    return makeRequest(std::move(endpoint), std::nullopt, HttpMethod::post, useBearerToken, std::move(body));
}

QCoro::Task<ApiResult> ApiService::get(QString endpoint)
{
    return makeRequest(std::move(endpoint), std::nullopt, HttpMethod::get, true, std::nullopt);
}

QCoro::Task<ApiResult> ApiService::put(QString endpoint, Json body, std::optional<HttpHeaders> headers, bool useBearerToken)
{
    return makeRequest(std::move(endpoint), std::move(headers), HttpMethod::put, useBearerToken, std::move(body));
}

QCoro::Task<ApiResult> ApiService::sendJson(QString endpoint, std::optional<HttpHeaders> headers, HttpMethod method,
                                            bool useBearerToken, std::optional<Json> body, bool isReplay,
                                            HttpMetric &metric)
{
    // A caller's header replaces ours, "authorization" included.
    HttpHeaders all{{QStringLiteral("Content-Type"), QStringLiteral("application/json")},
                    {QStringLiteral("Accept"), QStringLiteral("application/json")}};
    if (headers)
        mergeHeaders(all, *headers);
    // The address is read here, on each attempt, which is how a repeat after the fallback reaches
    // the other server. The two parts are joined as they stand, with no slash added.
    const QNetworkRequest request = co_await authorisedRequest(baseUrl() + endpoint, all, useBearerToken);

    std::optional<QByteArray> payload;
    if (body && method != HttpMethod::get)
        payload = jsonBytes(*body);
    // An engaged but empty payload makes send pass an empty body for these methods. Other methods
    // without a body take its branch that passes none.
    if (!payload && (method == HttpMethod::post || method == HttpMethod::put || method == HttpMethod::patch))
        payload = QByteArray();

    RawAnswer answer = co_await send(request, httpMethodUpper(method).toLatin1(), payload);
    Replay replay;
    if (!isReplay) {
        // The copies outlive this coroutine's parameters. The replay goes through replayRequest
        // and so reads the token and the address afresh.
        replay = [endpoint, headers, method, useBearerToken, body]() {
            return replayRequest(endpoint, headers, method, useBearerToken, body);
        };
    }
    co_return co_await handleResponse(std::move(answer), endpoint, method, useBearerToken, metric, std::move(replay));
}

// One measured try. The metric is handed out through the reference parameter because the caller
// still has to stop it after a failure, when nothing is returned.
QCoro::Task<ApiResult> ApiService::attempt(QString endpoint, std::optional<HttpHeaders> headers, HttpMethod method,
                                           bool useBearerToken, std::optional<Json> body, bool isReplay,
                                           std::unique_ptr<HttpMetric> &metric)
{
    metric = PerformanceService::instance().createHttpMetric(baseUrl() + endpoint, method);
    try {
        metric->start();
        metric->putAttribute(QStringLiteral("endpoint"), endpoint);
        metric->putAttribute(QStringLiteral("clean_name"), createCleanEndpointName(endpoint, method));
        metric->putAttribute(QStringLiteral("method"), httpMethodUpper(method));
        metric->putAttribute(QStringLiteral("app"), QStringLiteral("dormek"));
        metric->putAttribute(QStringLiteral("category"), QStringLiteral("api"));
        metric->putAttribute(QStringLiteral("use_bearer_token"), boolText(useBearerToken));
        metric->putAttribute(QStringLiteral("has_body"), boolText(body.has_value()));
        // Counted in QString's UTF-16 units, not in bytes.
        if (body)
            metric->requestPayloadSize(QString::fromStdString(body->dump()).size());
        // Awaited inside the try so that failures of the request reach the handler below;
        // returning the task without awaiting it would bypass the labelling.
        co_return co_await sendJson(endpoint, headers, method, useBearerToken, body, isReplay, *metric);
    } catch (...) {
        const auto failure = std::current_exception();
        metric->putAttribute(QStringLiteral("error"), exceptionTypeName(failure));
        metric->putAttribute(QStringLiteral("error_message"), failureTextForm(failure));
        throw;
    }
}

// Runs the request with a metric of its own and isReplay set, so no further replay is built. It
// neither wraps the failure nor tries the dev fallback; both are left to the outer makeRequest.
QCoro::Task<ApiResult> ApiService::replayRequest(QString endpoint, std::optional<HttpHeaders> headers, HttpMethod method,
                                                 bool useBearerToken, std::optional<Json> body)
{
    // The replay's own failure reaches the caller once wrapped, by the outer road.
    std::unique_ptr<HttpMetric> metric;
    try {
        co_return co_await attempt(endpoint, headers, method, useBearerToken, body, true, metric);
    } catch (...) {
        // Null if attempt threw before it had stored a metric.
        if (metric)
            metric->stop();
        throw;
    }
}

// The outer step of every JSON call: it returns the result of a good attempt, repeats once after a
// dev fallback where allowed, and otherwise throws the wrapped failure.
QCoro::Task<ApiResult> ApiService::makeRequest(QString endpoint, std::optional<HttpHeaders> headers, HttpMethod method,
                                               bool useBearerToken, std::optional<Json> body)
{
    std::unique_ptr<HttpMetric> metric;
    std::exception_ptr failure;
    try {
        co_return co_await attempt(endpoint, headers, method, useBearerToken, body, false, metric);
    } catch (...) {
        // Only stored here, because C++ forbids co_await inside a catch handler and the repeat
        // below needs one.
        failure = std::current_exception();
    }
    // Has to precede the repeat, which reads the address again. The flag it sets also ends the
    // recursion, since the repeated call then gets false. In dev mode a timed-out GET is sent
    // again, while a timed-out POST switches the addresses for later calls but still throws.
    const bool fellBack = takeDevFallbackIfDue(failure);
    if (fellBack)
        metric->putAttribute(QStringLiteral("dev_fallback_activated"), QStringLiteral("true"));
    metric->stop();
    // Sent again only where that cannot do it twice: a read, or a request that never reached the
    // server. A write that timed out may have been carried out.
    if (fellBack && (method == HttpMethod::get || failureKind(failure) == FailureKind::Network))
        co_return co_await makeRequest(endpoint, headers, method, useBearerToken, body);
    // HTTP refusals from handleResponse arrive here too and get the same prefix; the original
    // exception, with its status and body, stays available as the cause.
    throw ApiException(QStringLiteral("Network error: ") + failureTextForm(failure)).withCause(failure);
}

// ---- the answer check ----

QCoro::Task<ApiResult> ApiService::handleResponse(RawAnswer answer, QString endpoint, HttpMethod method,
                                                  bool useBearerToken, HttpMetric &metric, Replay replay)
{
    metric.httpResponseCode(answer.status);
    const auto contentType = answer.headers.constFind(QStringLiteral("content-type"));
    metric.responseContentType(contentType == answer.headers.constEnd() ? std::nullopt
                                                                        : std::optional<QString>(*contentType));
    // A missing or unreadable content-length leaves lengthOk false, and the size of the received
    // body is recorded instead. A declared "1200" is recorded as 1200.
    bool lengthOk = false;
    const qint64 declared = answer.headers.value(QStringLiteral("content-length")).toLongLong(&lengthOk);
    metric.responsePayloadSize(lengthOk ? declared : answer.body.size());

    ApiResult result;
    result.statusCode = answer.status;
    result.headers = answer.headers;
    // An empty body, as with a 204, leaves data unset, which keeps it distinct from a JSON null.
    if (!answer.body.isEmpty()) {
        if (auto parsed = parseJson(answer.body))
            result.data = std::move(*parsed);
        else {
            // Going through QString replaces bytes that are not valid UTF-8, so the stored string
            // is valid text for JSON.
            result.data = Json{{"raw", QString::fromUtf8(answer.body).toStdString()}};
            result.notJson = true;
        }
    }

    metric.putAttribute(QStringLiteral("success"), boolText(answer.status < 400));
    metric.putAttribute(QStringLiteral("endpoint"), endpoint);
    metric.putAttribute(QStringLiteral("method"), httpMethodUpper(method));

    // Redirects are not followed, so a 302 arrives here as an answer, fails this test and ends in
    // the throw below.
    if (answer.status >= 200 && answer.status <= 299) {
        metric.putAttribute(QStringLiteral("result"), QStringLiteral("success"));
        metric.stop();
        co_return result;
    }
    // Only a request that asked for the bearer token can be repaired by refreshing it; a 401 on
    // any other is an ordinary refusal.
    if (answer.status == 401 && useBearerToken)
        co_return co_await handleUnauthorized(metric, std::move(replay));

    metric.putAttribute(QStringLiteral("result"), QStringLiteral("error"));
    metric.putAttribute(QStringLiteral("error_type"), QStringLiteral("http_error"));
    metric.putAttribute(QStringLiteral("http_status"), QString::number(answer.status));
    metric.stop();
    // The back-end's own words stay with the failure for a form that shows them.
    const bool gateway = answer.status == 502 || answer.status == 503 || answer.status == 504;
    // A 404 gives "HTTP 404: Not Found" as a Refusal; a 504 gives "HTTP 504: Request Failed" as a
    // Gateway failure. A 500 counts as a Refusal, since only 502, 503 and 504 are gateway
    // statuses.
    throw ApiException(QStringLiteral("HTTP %1: %2").arg(answer.status).arg(httpFailureReason(answer.status)),
                       gateway ? FailureKind::Gateway : FailureKind::Refusal)
        .withBody(std::move(result.data))
        .withHttpStatus(answer.status);
}
