#pragma once
#include <QString>
#include <optional>

// The installed version and comparisons of version texts ("1.0.1", "1.0.1+7").
class VersionUtils
{
public:
    VersionUtils() = delete;

    // The version this build was made as; "Unknown" when it carries none.
    static QString getCurrentAppVersion();
    // The installed version is below the minimum; false when it cannot be read.
    static bool isVersionOutdated(const QString &minimumVersion);
    // -1 when a is lower, 1 when higher, 0 when equal. A build suffix after "+"
    // is ignored; a part that is not a whole number counts as 0.
    static int compareVersions(const QString &a, const QString &b);

    // Tests: pretend to be another installed version.
    static void setCurrentAppVersionForTests(std::optional<QString> version);
};
