/*
 * Looks for a UUID in a text, going from the strictest reading to the loosest. extractUuid() first
 * settles texts without a match and texts that are one UUID, then has QUrl parse the rest and
 * searches the decoded query values and path segments, and last takes the first match in the raw
 * text.
 */
#include "settings/qr_uuid.h"
#include <QList>
#include <algorithm>
#include <QPair>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace {
// Compiled once and shared by later calls. The pattern has no anchors, so it also matches inside a
// longer text, and it checks the shape only.
const QRegularExpression &uuidRe()
{
    static const QRegularExpression re(QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

std::optional<QString> firstIn(const QString &text)
{
    const QRegularExpressionMatch match = uuidRe().match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(0).toLower();
}

// The plus signs are replaced before the percent decoding, so an encoded plus survives: "a%2Bb+c"
// becomes "a+b c".
QString decodeComponent(QString part, bool plusIsSpace)
{
    if (plusIsSpace)
        part.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QUrl::fromPercentEncoding(part.toUtf8());
}

// One value per key in the order the keys first appear; a key given twice keeps its last value.
QList<QPair<QString, QString>> queryValues(const QString &query)
{
    QList<QPair<QString, QString>> values;
    for (const QString &item : query.split(QLatin1Char('&'))) {
        if (item.isEmpty())
            continue;
        // Only the first "=" splits: "a=b=c" is key "a" with value "b=c". An item without "=" is a
        // key with an empty value.
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        const QString key = decodeComponent(equals < 0 ? item : item.left(equals), true);
        const QString value = equals < 0 ? QString() : decodeComponent(item.mid(equals + 1), true);
        // A repeated key keeps its first place: "a=1&b=2&a=3" gives a=3, then b=2.
        auto known = std::find_if(values.begin(), values.end(), [&](const auto &pair) { return pair.first == key; });
        if (known != values.end())
            known->second = value;
        else
            values.append({key, value});
    }
    return values;
}
} // namespace

std::optional<QString> extractUuid(const QString &text)
{
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch whole = uuidRe().match(trimmed);
    if (!whole.hasMatch())
        return std::nullopt;
    // The pattern matches 36 characters, so this holds only when they are the whole trimmed text.
    if (whole.capturedStart(0) == 0 && whole.capturedLength(0) == trimmed.size())
        return trimmed;

    const QUrl url(trimmed, QUrl::TolerantMode);
    if (url.isValid()) {
        // The query is split while still encoded, so a "%26" inside a value is not taken for a
        // separator.
        for (const auto &pair : queryValues(url.query(QUrl::FullyEncoded))) {
            if (const auto found = firstIn(pair.second))
                return found;
        }
        QStringList segments = url.path(QUrl::FullyEncoded).split(QLatin1Char('/'));
        // A path that starts with a slash splits into an empty first part: "/q/x" gives "", "q"
        // and "x".
        if (!segments.isEmpty() && segments.first().isEmpty())
            segments.removeFirst();
        for (const QString &segment : segments) {
            if (const auto found = firstIn(decodeComponent(segment, false)))
                return found;
        }
    }
    return whole.captured(0).toLower();
}
