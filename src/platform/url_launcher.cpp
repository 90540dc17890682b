/*
 * Hands web addresses to the system browser and refuses others. openOrLog() goes through launch(),
 * which asks canLaunch() first and only then picks the test opener or the desktop.
 */
#include "platform/url_launcher.h"
#include "core/log.h"
#include "core/web_url.h"
#include <QDesktopServices>
#include <QUrl>

namespace {
UrlLauncher::Opener &testOpener()
{
    static UrlLauncher::Opener opener;
    return opener;
}
} // namespace

bool UrlLauncher::canLaunch(const QUrl &url) { return isWebUrl(url); }

bool UrlLauncher::launch(const QUrl &url)
{
    if (!canLaunch(url))
        return false;
    if (testOpener())
        return testOpener()(url);
    return QDesktopServices::openUrl(url);
}

void UrlLauncher::openOrLog(const QString &address)
{
    const QUrl url(address);
    if (launch(url))
        return;
    // Reached after a refusal as well as a failed open; an address ending in /a/b?sig=1#top is
    // logged ending in /a/b.
    qCWarning(lcConsole).noquote() << QStringLiteral("Could not launch ") +
                                          url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
                                              .toString();
}

void UrlLauncher::setOpenerForTests(Opener opener) { testOpener() = std::move(opener); }
