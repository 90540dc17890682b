#pragma once
#include <QString>
#include <QUrl>
#include <optional>

// The hosted assistant page: scheme and host from the build setting, which DORMEK_ASSISTANT_URL
// overrides; the path is always "/chat-window".
QUrl assistantPageUrl();

// The page's address for a store: any query of the setting replaced by "store_id", then
// "access_token" and "user_id" when stored, each value fully percent-encoded.
QUrl buildAssistantChatUrl(const QUrl &pageUrl, const QString &storeId, const std::optional<QString> &accessToken,
                           const std::optional<QString> &userId);
