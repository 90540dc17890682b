#pragma once
#include "core/json.h"
#include <QString>
#include <qcoro/qcorotask.h>

// The chat service's REST calls. The service has its own address and answers without the back-end's
// envelope; the calls go over core's transport without its metric or sign-in repair, so a 401 is a
// failure like any other. A status outside 2xx raises a refusal under "Ticket Error: " or "Chat Error: "
// whose words are the answer's body; an answer that is not JSON raises a FormatException (kind
// Malformed); a failed request raises the transport's own failure.
namespace ChatApi {

// The REST root: DORMEK_CHAT_BASE_URL, else the build setting followed by "/api/v1".
QString baseUrl();

// POST "/ticket" {"orderId", "issueCategory": "SUPPORT_REQUESTED"}: the created ticket as answered.
QCoro::Task<Json> createTicket(QString orderId);

// GET "/chat/history/order/<id>?page=1&limit=50": the message records under response.messages,
// in the order sent (none when absent).
QCoro::Task<Json> orderChatHistory(QString orderId);

} // namespace ChatApi
