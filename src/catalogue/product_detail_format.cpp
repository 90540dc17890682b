/*
 * Turns raw JSON values of a product, its stock batches and its reviews into the texts, tones,
 * star counts and barcode bars that the cards draw. A lookup goes through valueOf, which makes a
 * missing key and a null look alike, and the result then goes to text or parsed, on which the
 * formatters build. Two private helpers carry the rest: fromSeconds guards the range of numeric
 * dates, and stableHash seeds BarRandom for the bars. The functions keep no state between calls,
 * so they can be called in any order.
 */
#include "catalogue/product_detail_format.h"
#include "catalogue/product_card_text.h"
#include "core/format.h"
#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <cmath>
#include <limits>

namespace {
const QString kNone = QStringLiteral("\u2014");   // —
const QString kRupee = QString(Format::kRupeeSign);

// A whole number's digits, for values a long long holds; else the rounded fixed form.
QString wholeText(double value)
{
    // 9.0e15 lies well inside the 64-bit range, so the cast cannot overflow; NaN fails the
    // comparison and takes the other path.
    if (std::fabs(value) < 9.0e15)
        return QString::number(qint64(value));
    return Format::fixed(value, 0);
}

// Infinity equals its own truncation, so the finite test has to come with it.
bool isWhole(double value) { return std::isfinite(value) && value == std::trunc(value); }

// FNV-1a over the text's UTF-8 bytes: the same for the same text in every run, unlike qHash.
quint64 stableHash(const QString &text)
{
    quint64 hash = 14695981039346656037ull;
    // toUtf8 gives plain char, which may be signed; the cast to quint8 keeps bytes above 127 from
    // spreading sign bits over the hash.
    for (const char byte : text.toUtf8()) {
        hash ^= quint8(byte);
        hash *= 1099511628211ull;
    }
    return hash;
}

// splitmix64: small, deterministic, and well spread from any seed.
class BarRandom
{
public:
    explicit BarRandom(quint64 seed) : m_state(seed) {}
    quint64 next()
    {
        // The state moves by a fixed odd step and only the copy z is mixed, so a result never
        // feeds back into the sequence.
        quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    bool coin() { return (next() >> 63) != 0; }

private:
    quint64 m_state;
};

QDateTime fromSeconds(double seconds)
{
    // QDateTime holds milliseconds in a 64-bit count; beyond that it has no date to show.
    constexpr double kLimit = 9.0e12;
    if (!std::isfinite(seconds) || std::fabs(seconds) > kLimit)
        return {};
    // Rounding down rather than towards zero keeps times before 1970 in the right second: -0.5
    // becomes -1, not 0.
    return QDateTime::fromSecsSinceEpoch(qint64(std::floor(seconds)), Qt::UTC).toLocalTime();
}
} // namespace

namespace ProductDetailFormat {

const Json &valueOf(const Json &record, const char *key)
{
    // The result is a reference, either to this shared null or into the record, so the record must
    // outlive it.
    static const Json none;
    if (!record.is_object())
        return none;
    const auto it = record.find(key);
    return it == record.end() ? none : *it;
}

QString text(const Json &value)
{
    if (value.is_null())
        return {};
    return value.is_string() ? fromStd(value.get<std::string>()) : jsonText(value);
}

double parsed(const Json &value)
{
    if (value.is_null())
        return 0;
    if (value.is_number())
        return value.get<double>();
    bool ok = false;
    const double number = text(value).trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? number : 0;
}

QString fmtMoney(const Json &value)
{
    if (value.is_null())
        return kRupee + QStringLiteral("  0");
    const double number = parsed(value);
    // The test is on the value, not on how it was written: the text "1250.0" gives "1250", while
    // 1250.5 gives "1250.50". A text that is no number has become 0 by now.
    return kRupee + QLatin1Char(' ') + (isWhole(number) ? wholeText(number) : Format::fixed(number, 2));
}

QString fmtNum(const Json &value)
{
    if (value.is_null())
        return QStringLiteral("0");
    return Format::fixed(parsed(value), 3);
}

QString fmtTs(const Json &value)
{
    // Only a JSON number counts as a date here; a text of digits gives the dash too.
    if (!value.is_number())
        return kNone;
    const QDateTime local = fromSeconds(value.get<double>());
    return local.isValid() ? local.toString(QStringLiteral("dd/MM/yyyy")) : kNone;
}

QString pct(const Json &value)
{
    if (value.is_null())
        return QStringLiteral("0%");
    const double number = parsed(value);
    return (isWhole(number) ? wholeText(number) : jsonText(Json(number))) + QLatin1Char('%');
}

QString cap(const QString &text) { return ProductCardText::capitalize(text); }

QString breakEvery(const QString &text, int every)
{
    if (every <= 0)
        return text;
    QString out;
    out.reserve(text.size() + text.size() / every);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skipping i == 0 avoids a leading break, and the loop ends before a trailing one: with
        // 24, a text of 24 characters stays on one line, 25 give two and 48 still two.
        if (i > 0 && i % every == 0)
            out += QLatin1Char('\n');
        out += text[i];
    }
    return out;
}

bool isUndefined(const QString &text)
{
    return text.isEmpty() || text.compare(QLatin1String("undefined"), Qt::CaseInsensitive) == 0;
}

QString categoryPath(const Json &record)
{
    QStringList parts;
    for (const char *key : {"parent_category", "child_category"}) {
        const QString part = text(valueOf(record, key));
        if (!isUndefined(part))
            parts << cap(part);
    }
    return parts.join(QStringLiteral(" \u203A "));
}

QString ratingText(const Json &record)
{
    const Json &count = valueOf(record, "rating_count");
    if (count.is_null() || (count.is_number() && count.get<double>() == 0))
        return QStringLiteral("No ratings");
    return jsonText(valueOf(record, "average_rating")) + QStringLiteral(" (") + jsonText(count) + QLatin1Char(')');
}

StatusTone bannerTone(const QString &status)
{
    const QString s = status.toLower();
    // "inactive" contains "active", so it has to be tested first or it would turn green.
    if (s.contains(QLatin1String("inactive")))
        return StatusTone::Red;
    if (s.contains(QLatin1String("active")) || s.contains(QLatin1String("available")))
        return StatusTone::Green;
    if (s.contains(QLatin1String("draft")))
        return StatusTone::Amber;
    if (s.contains(QLatin1String("discontinued")))
        return StatusTone::Red;
    return StatusTone::Slate;
}

StatusTone badgeTone(const QString &status)
{
    const QString s = status.toLower();
    // As in bannerTone, "inactive" goes before "active". The tones differ, though: inactive is
    // amber here and red there, and "discontinued" falls through to slate.
    if (s.contains(QLatin1String("draft")) || s.contains(QLatin1String("inactive")))
        return StatusTone::Amber;
    if (s.contains(QLatin1String("active")) || s.contains(QLatin1String("available")))
        return StatusTone::Green;
    return StatusTone::Slate;
}

QString leftText(const Json &batch) { return Format::fixed(parsed(valueOf(batch, "total_stocks_left")), 0); }

bool hasLeft(const Json &batch) { return parsed(valueOf(batch, "total_stocks_left")) > 0; }

QList<Bar> barcodeBars(const QString &text, double width)
{
    QList<Bar> bars;
    if (text.isEmpty())
        return bars;
    BarRandom random(stableHash(text));
    for (double x = 0; x < width;) {
        // Each bar is at least 1.5 and less than 3.5 wide, and x moves on by that plus 1, so the
        // loop ends. The last bar may reach past the width, which the caller has to trim. The
        // order of the two draws, width and then coin, is part of the pattern; swapping them
        // changes the bars of existing barcodes.
        const double w = random.unit() * 2 + 1.5;
        if (random.coin())
            bars.append({x, w});
        x += w + 1;
    }
    return bars;
}

QString reviewerName(const Json &review)
{
    for (const char *key : {"customer_name", "user_name", "name"}) {
        const QString name = text(valueOf(review, key));
        if (!name.isEmpty())
            return name;
    }
    return {};
}

QString avatarLetter(const Json &review)
{
    const QString name = reviewerName(review);
    return name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper();
}

int filledStars(const Json &review)
{
    const double rating = parsed(valueOf(review, "rating"));
    // Adding 0.5 before rounding down sends 4.5 to 5 and 3.4 to 3; ratings outside 0 to 5 are held
    // at the ends.
    return int(std::clamp(std::floor(rating + 0.5), 0.0, 5.0));
}

QString reviewDate(const Json &review)
{
    const Json &created = valueOf(review, "created_at");
    // The timestamp is used only when created_at is absent or null; a created_at that cannot be
    // read gives an empty date.
    const Json &value = created.is_null() ? valueOf(review, "timestamp") : created;
    QDateTime when;
    if (value.is_number()) {
        when = fromSeconds(value.get<double>());
    } else if (value.is_string()) {
        when = QDateTime::fromString(text(value).trimmed(), Qt::ISODateWithMs);
        // A time with a zone is shown in local time; one without stands as it reads.
        if (when.isValid() && when.timeSpec() != Qt::LocalTime)
            when = when.toLocalTime();
    }
    if (!when.isValid())
        return {};
    // The fixed English locale keeps the month names the same whatever the system language.
    return QLocale(QLocale::English).toString(when, QStringLiteral("dd MMM yyyy"));
}

QString reviewCount(int count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" review") : QStringLiteral(" reviews"));
}

} // namespace ProductDetailFormat
