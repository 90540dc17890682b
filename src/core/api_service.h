#pragma once
#include "core/api_exception.h"
#include "core/http_method.h"
#include "core/json.h"
#include <QMap>
#include <QString>
#include <chrono>
#include <functional>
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

    // The envelope's fields, where the body is one.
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

// The back-end client: the request road every call goes by. Its inner steps are core's alone
// (core/private/api_service_road.h).
namespace ApiService {

QCoro::Task<ApiResult> makeRequest(QString endpoint, std::optional<HttpHeaders> headers, HttpMethod method,
                                          bool useBearerToken, std::optional<Json> body = std::nullopt);
QCoro::Task<ApiResult> post(QString endpoint, std::optional<Json> body = std::nullopt, bool useBearerToken = false);
QCoro::Task<ApiResult> get(QString endpoint);
QCoro::Task<ApiResult> put(QString endpoint, Json body, std::optional<HttpHeaders> headers = std::nullopt,
                                  bool useBearerToken = false);

// Multipart uploads.
QCoro::Task<ApiResult> postMultipart(QString endpoint, FormFields fields, FormFiles files);
QCoro::Task<ApiResult> putMultipart(FormFields fields, FormFiles files);
QCoro::Task<ApiResult> uploadImage(FormFields fields, QString filePath);
// The base name of a local path, whichever separator it uses: no local path leaves the machine.
QString uploadFileName(const QString &path);

// Configuration cache.
QCoro::Task<> initializeConfiguration();
void initializeFallback();
QString baseUrl();
QString bareBaseUrl();
std::chrono::milliseconds timeout();
Json getCurrentConfiguration();
void logCurrentConfiguration();
QString createCleanEndpointName(const QString &endpoint, HttpMethod method);

// The built-in defaults: a build setting that DORMEK_API_BASE_URL overrides.
QString defaultBaseUrl();
QString defaultBareBaseUrl();
constexpr int kDefaultTimeoutSeconds = 30;

// Shared by the JSON road and the uploads.
QNetworkAccessManager *network();
// A network manager under the road's security policy: no cookie jar, so no cookie is sent or kept,
// and redirects are not followed. Every manager of the application is made here.
QNetworkAccessManager *createNetwork(QObject *parent = nullptr);
void prepareRequest(QNetworkRequest &request);
// A prepared request to url carrying the bearer token (when asked for and one is stored), then
// headers: a header given here replaces ours whatever the case of its name.
QCoro::Task<QNetworkRequest> authorisedRequest(QString url, HttpHeaders headers, bool useBearerToken = true);
// Sends and waits for the whole answer, bounded by the request time-out. Throws NetworkFailure.
QCoro::Task<RawAnswer> send(QNetworkRequest request, QByteArray verb, std::optional<QByteArray> body);
QCoro::Task<RawAnswer> sendBounded(std::function<class QNetworkReply *()> start);
// As send, but the bound covers only the wait for the answer's head (uploads).
QCoro::Task<RawAnswer> sendHeadBounded(std::function<class QNetworkReply *()> start,
                                              qint64 *headMs = nullptr);
bool isNetworkFailure(std::exception_ptr error);
bool takeDevFallbackIfDue(std::exception_ptr error);
QCoro::Task<std::optional<QString>> storedAccessToken();

// Sign-in repair: tokens, the shared refresh and the redirect to sign-in.
QCoro::Task<std::optional<QString>> getAccessToken();
void setNavigatorKey(NavigatorKey *navigator);
NavigatorKey *navigatorKey();
void setAuthFailureCallback(std::function<void()> callback);
void resetAuthNavigationFlag();
bool isAuthNavigationInProgress();
// Sign-out: a refresh under way may no longer store tokens.
void dropRefreshInProgress();
QCoro::Task<std::optional<QString>> getRefreshToken();
QCoro::Task<> updateTokens(QString accessToken, std::optional<QString> refreshToken);
QCoro::Task<> clearTokens();
QCoro::Task<bool> refreshTokens();
QCoro::Task<> navigateToPhoneRegistration();

// Source of remote settings; unset on the desktop, where they are never initialised.
void setRemoteSettingsProvider(std::function<std::optional<RemoteApiSettings>()> provider);
// Tests: a shorter request bound, and an empty cache.
void setTimeoutOverride(std::optional<std::chrono::milliseconds> timeout);
void resetConfigurationForTests();

// Sends the same request again after a token refresh.
using Replay = std::function<QCoro::Task<ApiResult>()>;
// The answer check: a result for 2xx, the token repair for a bearer 401, else an ApiException.
// replay is empty for a request that is itself a replay: a second 401 is the authentication failure.
QCoro::Task<ApiResult> handleResponse(RawAnswer answer, QString endpoint, HttpMethod method,
                                             bool useBearerToken, HttpMetric &metric, Replay replay);

} // namespace ApiService

// "HTTP 404: Not Found" and its kin.
QString httpFailureReason(int status);
