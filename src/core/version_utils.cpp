/*
 * Finds the installed version text and ranks version texts number by number. A comparison cuts
 * each text into integers, pads the shorter list with zeros and lets the first difference decide.
 * An override held in a function-local static takes the place of the built-in version until it is
 * cleared.
 */
#include "core/version_utils.h"
#include "core/log.h"
#include <QList>

namespace {
std::optional<QString> &versionOverride()
{
    static std::optional<QString> v;
    return v;
}

const QString kUnknown = QStringLiteral("Unknown");

QList<qint64> versionParts(QString version)
{
    const int plus = version.indexOf(QLatin1Char('+'));
    if (plus >= 0)
        version.truncate(plus);
    QList<qint64> parts;
    for (const QString &part : version.split(QLatin1Char('.'))) {
        bool ok = false;
        const qint64 n = part.trimmed().toLongLong(&ok);
        parts.append(ok ? n : 0);
    }
    return parts;
}
} // namespace

QString VersionUtils::getCurrentAppVersion()
{
    const QString version = versionOverride().value_or(QStringLiteral(DORMEK_VERSION)).trimmed();
    return version.isEmpty() ? kUnknown : version;
}

bool VersionUtils::isVersionOutdated(const QString &minimumVersion)
{
    const QString installed = getCurrentAppVersion();
    // "Unknown" would parse as the single part 0 and rank below a minimum such as 1.0, so it has
    // to leave before the comparison.
    if (installed == kUnknown) {
        qCInfo(lcConsole).noquote() << "Error checking app version: the installed version cannot be read";
        return false;
    }
    return compareVersions(installed, minimumVersion) < 0;
}

int VersionUtils::compareVersions(const QString &a, const QString &b)
{
    QList<qint64> left = versionParts(a);
    QList<qint64> right = versionParts(b);
    // "1.0" becomes 1, 0, 0 against "1.0.1", so the third part decides and the answer is -1; "1.0"
    // and "1.0.0" come out equal.
    while (left.size() < right.size())
        left.append(0);
    while (right.size() < left.size())
        right.append(0);
    for (qsizetype i = 0; i < left.size(); ++i) {
        if (left[i] != right[i])
            return left[i] < right[i] ? -1 : 1;
    }
    return 0;
}

void VersionUtils::setCurrentAppVersionForTests(std::optional<QString> version) { versionOverride() = std::move(version); }
