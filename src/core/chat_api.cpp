// The chat service's two REST calls. They bypass the request road: no metric,
// no refresh; a 401 is a failure like any other.
#include "core/api_service.h"
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
// Both calls get their authorisation and JSON content type here, the GET included, against the
// chat service's own base address.
QCoro::Task<QNetworkRequest> chatRequest(const QString &path)
{
    return ApiService::authorisedRequest(ApiService::chatBaseUrl() + path,
                                         {{QStringLiteral("Content-Type"), QStringLiteral("application/json")}});
}

// Raises the Malformed kind for a body that is not JSON. The message quotes at most its first 200
// bytes, so a whole error page does not end up in it.
Json decodeOrThrow(const QByteArray &body)
{
    auto parsed = parseJson(body);
    if (!parsed)
        throw NetworkFailure(QStringLiteral("FormatException"),
                             QStringLiteral("FormatException: Unexpected answer: ") + QString::fromUtf8(body.left(200)),
                             FailureKind::Malformed);
    return *parsed;
}
} // namespace

QString ApiService::chatBaseUrl()
{
    // The variable replaces the whole base, "/api/v1" included, so its value must carry its own
    // path. Unset and empty both give the built-in default.
    const QString fromEnv = qEnvironmentVariable("DORMEK_CHAT_BASE_URL");
    return fromEnv.isEmpty() ? QStringLiteral(DORMEK_DEFAULT_CHAT_BASE_URL "/api/v1") : fromEnv;
}

QCoro::Task<ApiResult> ApiService::createTicket(QString orderId)
{
    const QNetworkRequest request = co_await chatRequest(QStringLiteral("/ticket"));
    Json body = Json::object();
    body["orderId"] = orderId.toStdString();
    body["issueCategory"] = "SUPPORT_REQUESTED";
    RawAnswer answer = co_await send(request, "POST", jsonBytes(body));
    // The status is tested before decoding, so a refusal whose body is not JSON still reports that
    // body as it came.
    if (answer.status < 200 || answer.status > 299)
        throw ApiException(QStringLiteral("Ticket Error: ") + QString::fromUtf8(answer.body));
    ApiResult result;
    result.statusCode = answer.status;
    result.data = decodeOrThrow(answer.body);
    co_return result;
}

QCoro::Task<ApiResult> ApiService::getOrderChatHistory(QString orderId)
{
    // Encoding keeps the id within one path segment: "A/12" becomes "A%2F12". Only the first page,
    // of at most 50 messages, is requested.
    const QString path = QStringLiteral("/chat/history/order/%1?page=1&limit=50")
                             .arg(QString::fromUtf8(QUrl::toPercentEncoding(orderId)));
    const QNetworkRequest request = co_await chatRequest(path);
    RawAnswer answer = co_await send(request, "GET", std::nullopt);
    if (answer.status < 200 || answer.status > 299)
        throw ApiException(QStringLiteral("Chat Error: ") + QString::fromUtf8(answer.body));
    const Json decoded = decodeOrThrow(answer.body);
    // Valid JSON without a "response" object holding a "messages" array yields an empty array, so
    // callers receive an array either way; only a body that is not JSON raises.
    Json messages = Json::array();
    if (decoded.is_object()) {
        auto response = decoded.find("response");
        if (response != decoded.end() && response->is_object()) {
            auto list = response->find("messages");
            if (list != response->end() && list->is_array())
                messages = *list;
        }
    }
    ApiResult result;
    result.statusCode = answer.status;
    result.data = messages;
    co_return result;
}
