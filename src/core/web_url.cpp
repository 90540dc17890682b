/*
 * Accepts an address only when it parses, names a host and has the http or https scheme.
 */
#include "core/web_url.h"
#include <QString>
#include <QUrl>

bool isWebUrl(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool isWebUrl(const QString &text)
{
    return isWebUrl(QUrl(text.trimmed()));
}
