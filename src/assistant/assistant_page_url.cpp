/*
 * Builds the assistant chat address: one function picks the page, the other replaces its query
 * with the store and optional sign-in values.
 */
#include "assistant/assistant_page_url.h"
#include <QByteArray>

namespace {
// Everything but the unreserved characters is encoded, so "&", "=", "+", "#" and blanks in a
// value never change the query's meaning.
QString encoded(const QString &value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }
} // namespace

QUrl assistantPageUrl()
{
    QString base = qEnvironmentVariable("DORMEK_ASSISTANT_URL");
    if (base.isEmpty())
        base = QStringLiteral(DORMEK_DEFAULT_ASSISTANT_URL);
    QUrl url(base);
    // Replaces any path in the base, but leaves its query and fragment alone.
    url.setPath(QStringLiteral("/chat-window"));
    return url;
}

QUrl buildAssistantChatUrl(const QUrl &pageUrl, const QString &storeId, const std::optional<QString> &accessToken,
                           const std::optional<QString> &userId)
{
    QStringList pairs{QStringLiteral("store_id=") + encoded(storeId)};
    // An absent value omits its key; a present but empty one still adds "access_token=".
    if (accessToken)
        pairs << QStringLiteral("access_token=") + encoded(*accessToken);
    if (userId)
        pairs << QStringLiteral("user_id=") + encoded(*userId);
    QUrl url(pageUrl);
    // Pairs arrive already encoded: store "a&b" stays store_id=a%26b.
    url.setQuery(pairs.join(QLatin1Char('&')), QUrl::StrictMode);
    url.setFragment(QString());
    return url;
}
