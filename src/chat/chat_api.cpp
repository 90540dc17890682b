/*
 * Sends the chat service's requests and turns their answers into JSON. Both public calls go
 * through exchange(), which throws on a status outside 2xx, and then through decodeOrThrow(), so
 * they only handle parsed bodies of successful answers.
 */
#include "chat/chat_api.h"
#include "core/api_call.h"
#include <QUrl>

namespace {
// Path, body and failure text are taken by value, so the coroutine owns them while it is
// suspended.
QCoro::Task<RawAnswer> exchange(QString path, ApiCall::ForeignVerb verb, std::optional<QByteArray> body,
                                QString failure)
{
    // Braced lists straight in a co_await trip GCC 12; name them first.
    HttpHeaders headers;
    headers.insert(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    const QUrl url(ChatApi::baseUrl() + path);
    RawAnswer answer = co_await ApiCall::foreign(verb, url, std::move(body), ApiCall::Bearer::On, headers);
    if (answer.status < 200 || answer.status > 299) {
        // The service's own words are its body; they follow the call's lead.
        const QString words = QString::fromUtf8(answer.body).trimmed();
        ApiException refused(words, FailureKind::Refusal);
        refused.withHttpStatus(answer.status);
        if (!words.isEmpty())
            refused.withBody(Json{{"message", words.toStdString()}});
        // The refusal, with its status and words, is nested inside an exception that carries the
        // caller's lead text.
        throw GeneralException(failure, std::make_exception_ptr(refused));
    }
    co_return answer;
}

Json decodeOrThrow(const QByteArray &body)
{
    auto parsed = parseJson(body);
    // The message quotes at most the first 200 bytes of the body, which keeps a long HTML page out
    // of it.
    if (!parsed)
        throw NetworkFailure(QStringLiteral("FormatException"),
                             QStringLiteral("FormatException: Unexpected answer: ") + QString::fromUtf8(body.left(200)),
                             FailureKind::Malformed);
    return *parsed;
}
} // namespace

namespace ChatApi {

QString baseUrl()
{
    const QString fromEnv = qEnvironmentVariable("DORMEK_CHAT_BASE_URL");
    // A value from the environment replaces the whole root, so it must contain any "/api/v1"
    // itself.
    return fromEnv.isEmpty() ? QStringLiteral(DORMEK_DEFAULT_CHAT_BASE_URL "/api/v1") : fromEnv;
}

QCoro::Task<Json> createTicket(QString orderId)
{
    Json body = Json::object();
    body["orderId"] = orderId.toStdString();
    body["issueCategory"] = "SUPPORT_REQUESTED";
    const RawAnswer answer =
        co_await exchange(QStringLiteral("/ticket"), ApiCall::ForeignVerb::Post, jsonBytes(body),
                          QStringLiteral("Ticket Error: "));
    co_return decodeOrThrow(answer.body);
}

QCoro::Task<Json> orderChatHistory(QString orderId)
{
    // Encoding keeps an id such as "A/1" one path segment, "A%2F1". This is the only arg() call,
    // so the inserted "%2F" is not taken for a placeholder.
    const QString path = QStringLiteral("/chat/history/order/%1?page=1&limit=50")
                             .arg(QString::fromUtf8(QUrl::toPercentEncoding(orderId)));
    const RawAnswer answer = co_await exchange(path, ApiCall::ForeignVerb::Get, std::nullopt, QStringLiteral("Chat Error: "));
    const Json decoded = decodeOrThrow(answer.body);
    // The chat service's own answer: its messages under "response".
    const Json history = decoded.is_object() ? decoded.value("response", Json()) : Json();
    // The type is checked at each level because value() throws on anything but an object; an odd
    // shape ends as an empty array.
    const Json messages = history.is_object() ? history.value("messages", Json()) : Json();
    co_return messages.is_array() ? messages : Json::array();
}

} // namespace ChatApi
