/*
 * Downloads a JSON version file from the website, compares it with the running app and asks for an
 * update dialog when the app is behind. checkForUpdates() drives this: fetchVersionInfo() gets the
 * file, isVersionLower() makes the comparisons, and showUpdateDialog() passes the request to a
 * presenter installed from outside. openDownloadUrl() is a separate entry that hands an address to
 * an installed opener. Presenter, opener and timeout override are shared by the whole process, so
 * the first two must be set before they are needed. Failed downloads, unreadable values and failed
 * comparisons are logged and count as no update.
 */
#include "core/version_check_service.h"
#include "core/api_service.h"
#include "core/log.h"
#include "core/send_within.h"
#include "core/spawn.h"
#include "core/version_utils.h"
#include "core/web_url.h"
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>
#include <QWidget>
#include <array>
#include <stdexcept>

namespace {
// Empty until setDialogPresenter() is called, which is why showUpdateDialog() tests it before the
// call.
WindowsVersionCheckService::DialogPresenter &presenter()
{
    static WindowsVersionCheckService::DialogPresenter p;
    return p;
}

WindowsVersionCheckService::UrlOpener &urlOpener()
{
    static WindowsVersionCheckService::UrlOpener opener;
    return opener;
}

// While this is empty, fetchVersionInfo() uses kFetchTimeout.
std::optional<std::chrono::milliseconds> &fetchTimeoutOverride()
{
    static std::optional<std::chrono::milliseconds> t;
    return t;
}

// A wrongly typed key fails the whole check.
std::optional<QString> textKey(const Json &info, const char *key)
{
    auto it = info.find(key);
    // A missing key and a null are treated alike, so the caller's default applies to both.
    if (it == info.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw std::runtime_error(std::string("TypeError: \"") + key + "\" is not a text");
    return QString::fromStdString(it->get<std::string>());
}

// Only a real JSON boolean is accepted: 1 or "true" throws and so ends the check, just as a
// wrongly typed text does.
std::optional<bool> flagKey(const Json &info, const char *key)
{
    auto it = info.find(key);
    if (it == info.end() || it->is_null())
        return std::nullopt;
    if (!it->is_boolean())
        throw std::runtime_error(std::string("TypeError: \"") + key + "\" is not a flag");
    return it->get<bool>();
}

std::array<qint64, 3> threeParts(const QString &version)
{
    static const QRegularExpression wholeNumber(QStringLiteral("^[0-9]+$"));
    std::array<qint64, 3> parts{0, 0, 0};
    const QStringList texts = version.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // The pattern is needed because toLongLong() alone would also accept a sign or surrounding
        // spaces, as in "+1".
        bool ok = wholeNumber.match(texts[i]).hasMatch();
        // ok is used a second time to catch overflow, so a number too large for 64 bits throws as
        // well.
        const qint64 n = ok ? texts[i].toLongLong(&ok) : 0;
        if (!ok)
            throw std::runtime_error("FormatException: Invalid number: \"" + texts[i].toStdString() + "\"");
        if (i < 3)
            parts[size_t(i)] = n;
    }
    return parts;
}
} // namespace

QString WindowsVersionCheckService::websiteUrl()
{
    QString url = qEnvironmentVariable("DORMEK_WEBSITE_URL");
    if (url.isEmpty())
        url = QStringLiteral(DORMEK_DEFAULT_WEBSITE_URL);
    // Paths are appended with their own leading slash, so one left here would give "//download".
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

QString WindowsVersionCheckService::versionFileUrl() { return websiteUrl() + QLatin1String(kVersionFilePath); }

QString WindowsVersionCheckService::defaultDownloadUrl() { return websiteUrl() + QStringLiteral("/download"); }

void WindowsVersionCheckService::setDialogPresenter(DialogPresenter p) { presenter() = std::move(p); }

void WindowsVersionCheckService::setUrlOpener(UrlOpener opener) { urlOpener() = std::move(opener); }

void WindowsVersionCheckService::setFetchTimeoutForTests(std::optional<std::chrono::milliseconds> timeout)
{
    fetchTimeoutOverride() = timeout;
}

// Gives a JSON object or nullopt. A status other than 200, a body that is not an object and an
// exception all end in nullopt after a log line, so callers need no handling of their own.
QCoro::Task<std::optional<Json>> WindowsVersionCheckService::fetchVersionInfo()
{
    try {
        // A plain GET: none of the back-end's headers, no token.
        QNetworkRequest request{QUrl(versionFileUrl())};
        ApiService::prepareRequest(request);
        QNetworkReply *reply = ApiService::network()->get(request);
        const RawAnswer answer = co_await sendWithin(reply, fetchTimeoutOverride().value_or(kFetchTimeout));
        if (answer.status != 200) {
            qCInfo(lcVersionCheck).noquote() << QStringLiteral("❌ WindowsVersionCheck: Server returned %1").arg(answer.status);
            co_return std::nullopt;
        }
        std::optional<Json> info = parseJson(answer.body);
        // Thrown to reach the catch below, which logs it like a network failure.
        if (!info || !info->is_object())
            throw std::runtime_error("FormatException: the version file is not a JSON object");
        qCInfo(lcVersionCheck).noquote() << "✅ WindowsVersionCheck: Fetched version info: " + jsonText(*info);
        co_return info;
    } catch (...) {
        qCInfo(lcVersionCheck).noquote() << "❌ WindowsVersionCheck: Network error: " + exceptionText(std::current_exception());
    }
    co_return std::nullopt;
}

// True when the running app is older than the given version. Parts are compared as numbers from
// the left: with 1.9.5 running and 1.10.0 given, 1 equals 1 and 9 is less than 10, so the answer
// is true, where a comparison as text would say the opposite.
bool WindowsVersionCheckService::isVersionLower(const QString &version)
{
    const QString current = VersionUtils::getCurrentAppVersion();
    try {
        const auto mine = threeParts(current);
        const auto theirs = threeParts(version);
        for (size_t i = 0; i < 3; ++i) {
            if (mine[i] < theirs[i])
                return true;
            if (mine[i] > theirs[i])
                return false;
        }
        return false;
    } catch (...) {
        // If either version cannot be read, the answer is false, so a malformed number does not by
        // itself lead to an update prompt.
        qCInfo(lcVersionCheck).noquote()
            << QStringLiteral("❌ WindowsVersionCheck: Error comparing versions \"%1\" vs \"%2\": ").arg(current, version)
                   + exceptionText(std::current_exception());
        return false;
    }
}

// The result says whether an update is called for, not whether a dialog appeared: it is true even
// when the widget is gone or no presenter is installed.
QCoro::Task<bool> WindowsVersionCheckService::checkForUpdates(QWidget *context)
{
    // The widget may be destroyed while the download is awaited. The QPointer is then null, and
    // the dialog is skipped further down.
    QPointer<QWidget> screen(context);
    try {
        qCInfo(lcVersionCheck).noquote() << "🔍 WindowsVersionCheck: Checking for updates...";
        const std::optional<Json> info = co_await fetchVersionInfo();
        if (!info) {
            qCInfo(lcVersionCheck).noquote() << "⚠️ WindowsVersionCheck: Could not fetch version info";
            co_return false;
        }
        const QString minVersion = textKey(*info, "min_version").value_or(QStringLiteral("1.0.0"));
        // The defaults build on each other: a file with only min_version "2.0.0" makes 2.0.0 the
        // latest version too.
        const QString latestVersion = textKey(*info, "latest_version").value_or(minVersion);
        const QString downloadUrl = textKey(*info, "download_url").value_or(defaultDownloadUrl());
        const QString releaseNotes = textKey(*info, "release_notes").value_or(QStringLiteral("A new version is available."));
        const bool forceUpdate = flagKey(*info, "force_update").value_or(false);
        const QString current = VersionUtils::getCurrentAppVersion();

        qCInfo(lcVersionCheck).noquote()
            << QStringLiteral("📊 WindowsVersionCheck: Current=%1, Min=%2, Latest=%3").arg(current, minVersion, latestVersion);
        const bool belowMinimum = isVersionLower(minVersion);
        const bool belowLatest = isVersionLower(latestVersion);

        UpdateDialogRequest request{downloadUrl, false, current, latestVersion, releaseNotes};
        // The minimum is tested before the latest version. With 1.4.0 running, a minimum of 1.2.0
        // and a latest of 1.5.0 the update is optional; a minimum of 1.5.0 makes it forced.
        // force_update forces it whatever the versions are.
        if (belowMinimum || forceUpdate) {
            qCInfo(lcVersionCheck).noquote()
                << QStringLiteral("🚨 WindowsVersionCheck: FORCED update required! (%1 < %2)").arg(current, minVersion);
            request.forced = true;
        } else if (belowLatest) {
            qCInfo(lcVersionCheck).noquote()
                << QStringLiteral("💡 WindowsVersionCheck: Optional update available (%1 → %2)").arg(current, latestVersion);
        } else {
            qCInfo(lcVersionCheck).noquote() << "✅ WindowsVersionCheck: App is up to date!";
            co_return false;
        }
        if (screen)
            co_await showUpdateDialog(screen, std::move(request));
        co_return true;
    } catch (...) {
        qCInfo(lcVersionCheck).noquote()
            << "❌ WindowsVersionCheck: Error checking for updates: " + exceptionText(std::current_exception());
    }
    co_return false;
}

QCoro::Task<> WindowsVersionCheckService::showUpdateDialog(QWidget *context, UpdateDialogRequest request)
{
    if (!presenter()) {
        qCWarning(lcVersionCheck).noquote() << "⚠️ WindowsVersionCheck: No update dialog is installed";
        co_return;
    }
    co_await presenter()(context, std::move(request));
}

void WindowsVersionCheckService::openDownloadUrl(const QString &url)
{
    try {
        const QUrl address(url);
        // The tests run from left to right: the address must be a web URL, and the opener must be
        // set, because calling an empty std::function throws. An opener that returns false ends in
        // the log line below.
        if (isWebUrl(address) && urlOpener() && urlOpener()(address)) {
            qCInfo(lcVersionCheck).noquote() << "🌐 WindowsVersionCheck: Opened download URL: " + url;
            return;
        }
        qCInfo(lcVersionCheck).noquote() << "❌ WindowsVersionCheck: Cannot launch URL: " + url;
    } catch (...) {
        qCInfo(lcVersionCheck).noquote() << "❌ WindowsVersionCheck: Error opening URL: " + exceptionText(std::current_exception());
    }
}
