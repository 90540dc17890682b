#pragma once
#include "core/api_exception.h"
#include "core/http_method.h"
#include "core/json.h"
#include <QMap>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;
class NavigatorKey;
class QNetworkRequest;
class HttpMetric;

using HttpHeaders = QMap<QString, QString>;
// Form text parts and file parts (part name -> local path), in the order given.
using FormFields = QList<QPair<QString, QString>>;
using FormFiles = QList<QPair<QString, QString>>;

// What a request gives back: always a 2xx status.
struct ApiResult
{
    int statusCode = 0;
    HttpHeaders headers;          // names in lower case
    std::optional<Json> data;     // absent when the body was empty; {"raw": text} when not JSON
    bool notJson = false;         // the body was there but not JSON: data is {"raw": text}

private:
    // The envelope's fields, where the body is one: core reads them (core/private/envelope.h).
    friend class Envelope;
    const Json *envelope() const { return data && data->is_object() ? &*data : nullptr; }
};

// An answer as it came off the wire, before the answer check.
struct RawAnswer
{
    int status = 0;
    HttpHeaders headers;
    QByteArray body;
};

// Values the remote settings would give the configuration cache.
struct RemoteApiSettings
{
    QString baseUrl;
    QString bareBaseUrl;
    int timeoutSeconds = 30;
    bool devMode = false;
    QString baseUrlDev;
    QString bareBaseUrlDev;
};

// The back-end client: the configuration, the tokens and the request road every call goes by. The
// requests themselves are core's alone: an area sends and reads through core/api_call.h, whose verbs
// judge each answer under the rules a call names. Core's own callers go by core's door
// (core/private/api_service_road.h), the tests by theirs (tests/support/api_service_door.h).
class ApiService
{
public:
    ApiService() = delete;

    // The base name of a local path, whichever separator it uses: no local path leaves the machine.
    static QString uploadFileName(const QString &path);

    // Configuration cache.
    static QCoro::Task<> initializeConfiguration();
    static void initializeFallback();
    static QString baseUrl();
    static QString bareBaseUrl();
    static std::chrono::milliseconds timeout();
    static Json getCurrentConfiguration();
    static void logCurrentConfiguration();
    static QString createCleanEndpointName(const QString &endpoint, HttpMethod method);

    // The built-in defaults: a build setting that DORMEK_API_BASE_URL overrides.
    static QString defaultBaseUrl();
    static QString defaultBareBaseUrl();
    static constexpr int kDefaultTimeoutSeconds = 30;

    // Shared by the JSON road and the uploads.
    static QNetworkAccessManager *network();
    // A network manager under the road's security policy: no cookie jar, so no cookie is sent or kept,
    // and redirects are not followed. Every manager of the application is made here.
    static QNetworkAccessManager *createNetwork(QObject *parent = nullptr);
    static void prepareRequest(QNetworkRequest &request);
    static bool isNetworkFailure(std::exception_ptr error);
    static QCoro::Task<std::optional<QString>> storedAccessToken();

    // Sign-in repair: tokens, the shared refresh and the redirect to sign-in.
    static QCoro::Task<std::optional<QString>> getAccessToken();
    static void setNavigatorKey(NavigatorKey *navigator);
    static NavigatorKey *navigatorKey();
    static void setAuthFailureCallback(std::function<void()> callback);
    static void resetAuthNavigationFlag();
    static bool isAuthNavigationInProgress();
    // Sign-out: a refresh under way may no longer store tokens.
    static void dropRefreshInProgress();
    static QCoro::Task<std::optional<QString>> getRefreshToken();
    static QCoro::Task<> updateTokens(QString accessToken, std::optional<QString> refreshToken);
    static QCoro::Task<> clearTokens();
    static QCoro::Task<bool> refreshTokens();
    static QCoro::Task<> navigateToPhoneRegistration();

    // Source of remote settings; unset on the desktop, where they are never initialised.
    static void setRemoteSettingsProvider(std::function<std::optional<RemoteApiSettings>()> provider);
    // Tests: a shorter request bound, and an empty cache.
    static void setTimeoutOverride(std::optional<std::chrono::milliseconds> timeout);
    static void resetConfigurationForTests();

private:
    friend struct ApiServiceRoad;       // core's callers (core/private/api_service_road.h)
    friend struct ApiServiceForTests;   // tests/support only

    // ---- the requests ----
    static QCoro::Task<ApiResult> makeRequest(QString endpoint, std::optional<HttpHeaders> headers, HttpMethod method,
                                              bool useBearerToken, std::optional<Json> body = std::nullopt);
    static QCoro::Task<ApiResult> post(QString endpoint, std::optional<Json> body = std::nullopt,
                                       bool useBearerToken = false);
    static QCoro::Task<ApiResult> get(QString endpoint);
    static QCoro::Task<ApiResult> put(QString endpoint, Json body, std::optional<HttpHeaders> headers = std::nullopt,
                                      bool useBearerToken = false);

    // Multipart uploads.
    static QCoro::Task<ApiResult> postMultipart(QString endpoint, FormFields fields, FormFiles files);
    static QCoro::Task<ApiResult> putMultipart(FormFields fields, FormFiles files);
    static QCoro::Task<ApiResult> uploadImage(FormFields fields, QString filePath);

    // A prepared request to url carrying the bearer token (when asked for and one is stored), then
    // headers: a header given here replaces ours whatever the case of its name.
    static QCoro::Task<QNetworkRequest> authorisedRequest(QString url, HttpHeaders headers, bool useBearerToken = true);
    // Sends and waits for the whole answer, bounded by the request time-out. Throws NetworkFailure.
    static QCoro::Task<RawAnswer> send(QNetworkRequest request, QByteArray verb, std::optional<QByteArray> body);
    static QCoro::Task<RawAnswer> sendBounded(std::function<class QNetworkReply *()> start);
    // As send, but the bound covers only the wait for the answer's head (uploads).
    static QCoro::Task<RawAnswer> sendHeadBounded(std::function<class QNetworkReply *()> start,
                                                  qint64 *headMs = nullptr);
    static bool takeDevFallbackIfDue(std::exception_ptr error);

    // Sends the same request again after a token refresh.
    using Replay = std::function<QCoro::Task<ApiResult>()>;
    // The answer check: a result for 2xx, the token repair for a bearer 401, else an ApiException.
    // replay is empty for a request that is itself a replay: a second 401 is the authentication failure.
    static QCoro::Task<ApiResult> handleResponse(RawAnswer answer, QString endpoint, HttpMethod method,
                                                 bool useBearerToken, HttpMetric &metric, Replay replay);

    // The road's inner steps, shared by its files (requests, uploads, the token's repair).
    static QCoro::Task<ApiResult> handleUnauthorized(HttpMetric &metric, Replay replay);
    static QCoro::Task<ApiResult> attempt(QString endpoint, std::optional<HttpHeaders> headers, HttpMethod method,
                                          bool useBearerToken, std::optional<Json> body, bool isReplay,
                                          std::unique_ptr<HttpMetric> &metric);
    static QCoro::Task<ApiResult> replayRequest(QString endpoint, std::optional<HttpHeaders> headers,
                                                HttpMethod method, bool useBearerToken, std::optional<Json> body);
    static QCoro::Task<ApiResult> sendMultipart(QString endpoint, QByteArray verb, HttpMethod method,
                                                FormFields fields, FormFiles files, bool isReplay, HttpMetric &metric);
    static QCoro::Task<ApiResult> multipartRoad(QString endpoint, QByteArray verb, HttpMethod method,
                                                FormFields fields, FormFiles files);
    static QCoro::Task<ApiResult> sendInvoice(FormFields fields, QString filePath, bool isReplay, HttpMetric &metric);
    static QCoro::Task<ApiResult> sendJson(QString endpoint, std::optional<HttpHeaders> headers, HttpMethod method,
                                           bool useBearerToken, std::optional<Json> body, bool isReplay,
                                           HttpMetric &metric);
};

// "HTTP 404: Not Found" and its kin.
QString httpFailureReason(int status);
