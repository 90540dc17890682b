#pragma once
#include "core/json.h"
#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QUrl;
class QWidget;

// What the update dialog shows.
struct UpdateDialogRequest
{
    QString downloadUrl;
    bool forced = false;
    QString currentVersion;
    QString latestVersion;
    QString releaseNotes;
};

// The desktop update check: compares this build's version with the version file
// on the maker's web site and shows a forced or an optional update dialog.
class WindowsVersionCheckService
{
public:
    WindowsVersionCheckService() = delete;

    static constexpr std::chrono::milliseconds kFetchTimeout{10000};
    static constexpr const char *kVersionFilePath = "/api/store-app-version.json";

    // True when an update dialog case arose; completes after a dialog it showed was closed.
    static QCoro::Task<bool> checkForUpdates(QWidget *context);
    static QCoro::Task<std::optional<Json>> fetchVersionInfo();
    // This build's version is lower than `version` (first three parts compared).
    static bool isVersionLower(const QString &version);
    static QCoro::Task<> showUpdateDialog(QWidget *context, UpdateDialogRequest request);
    // Opens the address in the external browser; only http and https are opened.
    static void openDownloadUrl(const QString &url);

    // How an address is opened in the external browser: the application installs the
    // platform's launcher (core includes no platform code). False: it could not be opened.
    using UrlOpener = std::function<bool(const QUrl &url)>;
    static void setUrlOpener(UrlOpener opener);

    // The maker's web site: a build setting that DORMEK_WEBSITE_URL overrides.
    static QString websiteUrl();
    static QString versionFileUrl();
    static QString defaultDownloadUrl();

    // The user interface installs how the dialog is shown (core shows no widgets).
    using DialogPresenter = std::function<QCoro::Task<>(QWidget *context, UpdateDialogRequest request)>;
    static void setDialogPresenter(DialogPresenter presenter);

    static void setFetchTimeoutForTests(std::optional<std::chrono::milliseconds> timeout);
};
