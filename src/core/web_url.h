#pragma once
class QString;
class QUrl;

// Addresses from outside (the back-end, a downloaded file) are fetched or opened
// only when they are http or https with a host.
bool isWebUrl(const QUrl &url);
bool isWebUrl(const QString &text);
