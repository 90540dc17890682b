/*
 * Serves an HTML greeting page filled in from the request's query string. The token itself never
 * reaches the page: only whether one was given changes the text. A script on the page shows the
 * session as disconnected when the window receives the assistant-disconnect event.
 */
#include "demo/assistant.h"
#include "support/fake_backend.h"
#include <QUrlQuery>

void installDemoAssistant(FakeBackend &backend)
{
    backend.onHandler("GET", "/chat-window", [](const RecordedRequest &request) {
        const QUrlQuery query(request.query);
        const QString storeId = query.queryItemValue(QStringLiteral("store_id"), QUrl::FullyDecoded);
        const bool signedIn = !query.queryItemValue(QStringLiteral("access_token")).isEmpty();
        // The text goes through QString::arg, so a percent sign followed by a digit added here
        // would be taken as a placeholder.
        QString page = QStringLiteral(R"(<!doctype html>
<html><head><meta charset="utf-8"><title>Assistant</title>
<style>
 body { margin: 0; font-family: sans-serif; background: #111827; color: #F9FAFB;
        display: flex; align-items: center; justify-content: center; height: 100vh; }
 .card { background: #1F2937; border-radius: 16px; padding: 32px 40px; max-width: 520px; text-align: center; }
 h1 { font-size: 24px; margin: 0 0 12px; }
 p { color: #D1D5DB; line-height: 1.5; }
 a { color: #93C5FD; }
</style></head>
<body><div class="card">
 <h1 id="greeting">Hello, store %1!</h1>
 <p>I am the demo assistant. Ask me about today's sales, stock or orders.</p>
 <p id="session">%2</p>
 <p><a href="https://example.com/">About the assistant</a></p>
</div>
<script>
 window.addEventListener('assistant-disconnect', function () {
   document.getElementById('session').textContent = 'Disconnected.';
 });
</script>
</body></html>
)");
        // Escaping makes markup in the store id show as plain text. Passing both values in one
        // call keeps a "%2" inside the id from being replaced.
        page = page.arg(storeId.toHtmlEscaped(),
                        signedIn ? QStringLiteral("You are signed in.") : QStringLiteral("You are not signed in."));
        return FakeResponse::text(200, page.toUtf8(), "text/html; charset=utf-8");
    });
}
