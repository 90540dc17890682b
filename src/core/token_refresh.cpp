// The 401 branch of the answer check: one shared token refresh, a single
// replay, and the redirect to sign-in when the sign-in cannot be repaired.
#include "core/api_service.h"
#include "core/private/failure_text.h"
#include "core/private/api_service_road.h"
#include "core/navigator_key.h"
#include "core/performance_service.h"
#include "core/secure_storage.h"
#include "core/spawn.h"
#include <QNetworkRequest>
#include <QPointer>
#include <qcoro/qcorosignal.h>

namespace {
// These three names are the storage keys of the sign-in. clearTokens() removes all of them, while
// updateTokens() writes only the access and refresh tokens.
const QString kAccessToken = QStringLiteral("access_token");
const QString kCsrfToken = QStringLiteral("csrf_token");
const QString kRefreshToken = QStringLiteral("refresh_token");

// The refresh under way; every 401 of a burst waits for this one.
class RefreshRun : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    // outcome is what refreshTokens() hands to the callers that waited. It is also false when
    // dropRefreshInProgress() ends the run early.
    void finished(bool outcome);
};

// One instance, reached through auth(), is shared by the static methods below, so every caller
// sees the same running refresh and the same redirect flag.
struct AuthState
{
    // Non-null means a refresh is running and later callers must wait for it. The QPointer turns
    // null by itself if the run is destroyed.
    QPointer<RefreshRun> refresh;
    // Stays true after a successful redirect until resetAuthNavigationFlag() is called. While it
    // is set, handleUnauthorized() gives up without trying a refresh.
    bool navigating = false;
    NavigatorKey *navigator = nullptr;
    // Used for the redirect only when there is no navigator, or the navigator has no state yet.
    std::function<void()> failureCallback;
    // Bumped at sign-out so that a refresh already on the wire stores nothing.
    quint64 generation = 0;
};

AuthState &auth()
{
    static AuthState s;
    return s;
}

// An absent key and a null both give nullopt and leave wrongType alone. The flag is only ever set,
// never cleared, so one flag can gather the result of several calls, as in postRefresh().
std::optional<QString> jsonTextField(const Json &object, const char *key, bool &wrongType)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string()) {
        wrongType = true;
        return std::nullopt;
    }
    return QString::fromStdString(it->get<std::string>());
}

// generation: the session the refresh was started for; a sign-out since then makes it store nothing.
QCoro::Task<bool> postRefresh(QString refreshToken, quint64 generation)
{
    QNetworkRequest request(QUrl(ApiService::baseUrl() + QStringLiteral("/auth/refresh/")));
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("Accept", "application/json");
    Json body = Json::object();
    body["is_app"] = true;
    body["refresh_token"] = refreshToken.toStdString();
    RawAnswer answer = co_await ApiServiceRoad::send(request, "POST", jsonBytes(body));
    // The session may have ended while the request was out. If generation was 4 at the start and
    // dropRefreshInProgress() has made it 5, the answer is discarded here, before it can store
    // tokens or, on a 401, clear them.
    if (generation != auth().generation)
        co_return false;
    if (answer.status == 200) {
        auto parsed = parseJson(answer.body);
        if (!parsed || !parsed->is_object())
            co_return false;
        bool wrongType = false;
        auto access = jsonTextField(*parsed, "access", wrongType);
        auto refresh = jsonTextField(*parsed, "refresh_token", wrongType);
        // The access token is required and the refresh token is optional, but a wrongly typed
        // value in either one rejects the answer before anything is written.
        if (wrongType || !access)
            co_return false;
        co_await ApiService::updateTokens(*access, refresh);
        co_return true;
    }
    // Only a 401 clears the stored tokens. Any other status, such as 500, leaves them in place and
    // just reports false.
    if (answer.status == 401)
        co_await ApiService::clearTokens();
    co_return false;
}
} // namespace

QCoro::Task<std::optional<QString>> ApiService::getAccessToken() { return storedAccessToken(); }

// A failed read and an empty stored value both count as having no token, so callers need to test
// only the optional.
QCoro::Task<std::optional<QString>> ApiService::getRefreshToken()
{
    try {
        auto token = co_await SecureStorage::read(kRefreshToken);
        if (token && !token->isEmpty())
            co_return token;
    } catch (...) {
    }
    co_return std::nullopt;
}

QCoro::Task<> ApiService::updateTokens(QString accessToken, std::optional<QString> refreshToken)
{
    try {
        co_await SecureStorage::write(kAccessToken, accessToken);
        // Without a new refresh token the stored one is left as it is.
        if (refreshToken)
            co_await SecureStorage::write(kRefreshToken, *refreshToken);
    } catch (...) {
    }
}

QCoro::Task<> ApiService::clearTokens()
{
    for (const QString &key : {kAccessToken, kCsrfToken, kRefreshToken}) {
        // The try sits inside the loop so that a failure on one key does not keep the remaining
        // keys from being removed.
        try {
            co_await SecureStorage::remove(key);
        } catch (...) {
        }
    }
}

void ApiService::setNavigatorKey(NavigatorKey *navigator) { auth().navigator = navigator; }
NavigatorKey *ApiService::navigatorKey() { return auth().navigator; }
void ApiService::setAuthFailureCallback(std::function<void()> callback) { auth().failureCallback = std::move(callback); }
void ApiService::resetAuthNavigationFlag() { auth().navigating = false; }
bool ApiService::isAuthNavigationInProgress() { return auth().navigating; }

void ApiService::dropRefreshInProgress()
{
    // Bumped even when no run exists, since the number marks the session and not the run.
    ++auth().generation;
    if (RefreshRun *run = auth().refresh) {
        // Cleared before the signal goes out, so that a waiter asking for a refresh again starts a
        // new run and does not wait on one that has already finished.
        auth().refresh = nullptr;
        Q_EMIT run->finished(false);
        // The run is the sender of the signal just emitted, so its deletion is left to the event
        // loop.
        run->deleteLater();
    }
}

// The first caller does the work and the others wait for its signal. Three calls in a burst lead
// to one POST and three equal outcomes.
QCoro::Task<bool> ApiService::refreshTokens()
{
    if (RefreshRun *running = auth().refresh) {
        const bool outcome = co_await qCoro(running, &RefreshRun::finished);
        co_return outcome;
    }
    // dropRefreshInProgress() may have the run deleted while this coroutine is suspended. The
    // QPointer is then null and the completion step below is skipped.
    QPointer<RefreshRun> run = new RefreshRun;
    auth().refresh = run;
    // Taken before the token is read: a sign-out during that read must drop this refresh too.
    const quint64 generation = auth().generation;
    bool outcome = false;
    try {
        auto token = co_await getRefreshToken();
        if (token && generation == auth().generation)
            outcome = co_await postRefresh(*token, generation);
    } catch (...) {
        // An exception becomes false so that control still reaches the signal below; without it
        // the waiting callers would never resume.
        outcome = false;
    }
    // A sign-out meanwhile has already completed and removed this run.
    if (run && auth().refresh == run) {
        auth().refresh = nullptr;
        Q_EMIT run->finished(outcome);
        run->deleteLater();
    }
    co_return outcome;
}

QCoro::Task<> ApiService::navigateToPhoneRegistration()
{
    auto &state = auth();
    if (state.navigating)
        co_return;
    // Raised before navigating so that a second failure cannot push the landing page again. It is
    // lowered here only when there was nowhere to go or the redirect threw.
    state.navigating = true;
    try {
        if (state.navigator && state.navigator->hasNavigatorState()) {
            // The inner try falls back to a second route. If that one throws too, the outer catch
            // lowers the flag.
            try {
                state.navigator->pushNamedAndRemoveAll(QStringLiteral("/auth_landing"));
            } catch (...) {
                state.navigator->pushNamedAndRemoveAll(QStringLiteral("/phone_registration"));
            }
        } else if (state.failureCallback) {
            state.failureCallback();
        } else {
            state.navigating = false;
        }
    } catch (...) {
        state.navigating = false;
    }
    co_return;
}

// Ends in the replay's own result or failure, or in ApiAuthException. Every path records its
// result and stops the metric before it navigates, throws or replays.
QCoro::Task<ApiResult> ApiService::handleUnauthorized(HttpMetric &metric, Replay replay)
{
    metric.putAttribute(QStringLiteral("auth_refresh_attempted"), QStringLiteral("true"));
    if (auth().navigating) {
        metric.putAttribute(QStringLiteral("auth_refresh_result"), QStringLiteral("skipped_navigating"));
        metric.stop();
        throw ApiAuthException();
    }
    if (!replay) {
        // At most one refresh and one replay per call: the fresh token was refused too.
        metric.putAttribute(QStringLiteral("auth_refresh_result"), QStringLiteral("replay_unauthorized"));
        metric.stop();
        co_await navigateToPhoneRegistration();
        throw ApiAuthException();
    }

    // The exception is kept and dealt with after the try block because co_await is not allowed
    // inside a catch handler.
    std::exception_ptr failure;
    bool noRefreshToken = false;
    bool outcome = false;
    try {
        // Read here as well as in refreshTokens() so that a missing token can be told apart from a
        // failed refresh. The two get different metric values, and only the missing token clears
        // the storage here.
        if (!co_await getRefreshToken())
            noRefreshToken = true;
        else
            outcome = co_await refreshTokens();
    } catch (...) {
        failure = std::current_exception();
    }

    if (noRefreshToken) {
        metric.putAttribute(QStringLiteral("auth_refresh_result"), QStringLiteral("no_refresh_token"));
        metric.stop();
        co_await clearTokens();
        co_await navigateToPhoneRegistration();
        throw ApiAuthException();
    }
    if (failure) {
        metric.putAttribute(QStringLiteral("auth_refresh_error"), failureTextForm(failure));
        metric.stop();
        co_await clearTokens();
        co_await navigateToPhoneRegistration();
        throw ApiAuthException();
    }
    // Nothing is cleared on this path: postRefresh() has already done so if the server answered
    // 401, and after other failures the tokens stay stored.
    if (!outcome) {
        metric.putAttribute(QStringLiteral("auth_refresh_result"), QStringLiteral("failed"));
        metric.stop();
        co_await navigateToPhoneRegistration();
        throw ApiAuthException();
    }
    metric.putAttribute(QStringLiteral("auth_refresh_result"), QStringLiteral("success"));
    metric.stop();
    // A replay that fails for another reason hands its own failure on and keeps the sign-in.
    co_return co_await replay();
}

#include "token_refresh.moc"
