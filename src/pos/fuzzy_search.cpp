#include "pos/fuzzy_search.h"

namespace {

QString lowerTrimmed(const QString &s)
{
    return s.toLower().trimmed();
}

// The shortest stretch of text holding the query as a subsequence: match forward to an
// end, back to the latest start, and go on from just after that start.
int tightestSubsequenceSpan(QStringView query, QStringView text)
{
    if (query.isEmpty())
        return 0;
    int best = int(text.size()) + 1;
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype matched = 0;
        qsizetype end = from;
        for (; end < text.size(); ++end) {
            if (text[end] == query[matched] && ++matched == query.size())
                break;
        }
        if (matched < query.size())
            break;
        qsizetype start = end;
        for (qsizetype left = query.size() - 1;; --start) {
            if (text[start] == query[left] && left-- == 0)
                break;
        }
        best = std::min(best, int(end - start + 1));
        from = start + 1;
    }
    return best;
}

// The bucket of a unit in TextIndex: a to z, 0 to 9 and the space have one each; any other unit
// shares one of the remaining 27 with others.
int unitBucket(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'a' && u <= u'z')
        return u - u'a';
    if (u >= u'0' && u <= u'9')
        return 26 + (u - u'0');
    if (u == u' ')
        return 36;
    return 37 + u % 27;
}

int pairBucket(QChar a, QChar b) { return (unitBucket(a) * 67 + unitBucket(b) * 3) & 127; }

// `inner` holds every unit and pair that `outer` lacks none of.
bool holds(const FuzzySearch::TextIndex &outer, const FuzzySearch::TextIndex &inner)
{
    return (inner.units & ~outer.units) == 0 && (inner.pairs[0] & ~outer.pairs[0]) == 0
        && (inner.pairs[1] & ~outer.pairs[1]) == 0;
}

bool subsequence(QStringView query, QStringView text)
{
    qsizetype next = 0;
    for (qsizetype i = 0; i < text.size() && next < query.size(); ++i) {
        if (text[i] == query[next])
            ++next;
    }
    return next == query.size();
}

} // namespace

double FuzzySearch::matchScore(const QString &query, const QString &text)
{
    return Matcher(query).score(text).score;
}

int FuzzySearch::levenshteinDistance(const QString &a, const QString &b)
{
    if (a.isEmpty())
        return int(b.size());
    if (b.isEmpty())
        return int(a.size());
    std::vector<int> previous(size_t(b.size()) + 1);
    std::vector<int> current(size_t(b.size()) + 1);
    for (size_t j = 0; j < previous.size(); ++j)
        previous[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            current[j] = std::min({previous[j - 1] + cost, previous[j] + 1, current[j - 1] + 1});
        }
        std::swap(previous, current);
    }
    return previous[size_t(b.size())];
}

int FuzzySearch::minSubstringDistance(const QString &query, const QString &text)
{
    if (query.isEmpty())
        return 0;
    if (text.isEmpty())
        return int(query.size());
    if (text.size() < query.size())
        return levenshteinDistance(query, text);
    int best = int(query.size());
    for (qsizetype start = 0; start <= text.size() - query.size(); ++start) {
        best = std::min(best, levenshteinDistance(query, text.mid(start, query.size())));
        if (best == 0)
            break;
    }
    return best;
}

bool FuzzySearch::isSubsequence(const QString &query, const QString &text)
{
    return subsequence(query, text);
}

int FuzzySearch::typoTolerance(qsizetype queryLength)
{
    if (queryLength <= 2)
        return 0;
    if (queryLength <= 4)
        return 1;
    if (queryLength <= 7)
        return 2;
    return 3;
}

FuzzySearch::TextIndex FuzzySearch::indexText(QStringView text)
{
    TextIndex index;
    for (qsizetype i = 0; i < text.size(); ++i) {
        index.units |= quint64(1) << unitBucket(text[i]);
        if (i > 0) {
            const int pair = pairBucket(text[i - 1], text[i]);
            index.pairs[size_t(pair >> 6)] |= quint64(1) << (pair & 63);
        }
    }
    return index;
}

FuzzySearch::Matcher::Matcher(const QString &query)
    : m_queryEmpty(query.isEmpty()), m_q(lowerTrimmed(query)), m_tolerance(typoTolerance(m_q.size()))
{
    m_queryCounts.fill(0);
    m_windowCounts.fill(0);
    std::array<int, 64> byBucket{};
    for (QChar c : std::as_const(m_q)) {
        ++m_queryCounts[uchar(c.unicode() & 0xFF)];
        ++byBucket[size_t(unitBucket(c))];
    }
    m_index = indexText(m_q);
    for (int bucket = 0; bucket < 64; ++bucket) {
        if (byBucket[size_t(bucket)] > 0)
            m_bucketCounts[size_t(m_buckets++)] = {quint8(bucket), byBucket[size_t(bucket)]};
    }
    m_positions.fill(0);
    for (qsizetype i = 0; i < m_q.size() && i < 64; ++i)
        m_positions[uchar(m_q[i].unicode() & 0xFF)] |= quint64(1) << i;
    if (m_tolerance > 0) {
        const qsizetype count = m_tolerance + 1;
        for (qsizetype i = 0; i < count; ++i) {
            const qsizetype from = m_q.size() * i / count;
            const qsizetype to = m_q.size() * (i + 1) / count;
            m_pieces.push_back(indexText(QStringView(m_q).sliced(from, to - from)));
        }
    }
}

QString FuzzySearch::preparedText(const QString &text)
{
    return lowerTrimmed(text);
}

FuzzySearch::Match FuzzySearch::Matcher::score(const QString &text)
{
    if (m_queryEmpty || text.isEmpty())
        return {};
    return scorePreparedText(preparedText(text));
}

FuzzySearch::Match FuzzySearch::Matcher::scorePreparedText(const QString &text)
{
    return scorePreparedText(text, indexText(text));
}

FuzzySearch::Match FuzzySearch::Matcher::scorePreparedText(QStringView t, const TextIndex &index)
{
    if (m_queryEmpty)
        return {};
    const QStringView q(m_q);
    const bool allUnits = (m_index.units & ~index.units) == 0;
    // Equal, prefix and contained need every unit and pair of the query in the text; a
    // subsequence needs its units.
    if (allUnits) {
        if (holds(index, m_index)) {
            if (q == t)
                return {1.0};
            if (t.startsWith(q))
                return {0.95};
            if (t.contains(q))
                return {0.9};
        }
        if (subsequence(q, t))
            return {0.7, tightestSubsequenceSpan(q, t)};
    }

    // An edit distance is at least the longer side's length less the units both share, and
    // the query's units whose bucket the text has bound those from above; a stretch within the
    // tolerance also holds one of the query's pieces whole. A rule the text cannot meet so is
    // not computed.
    int shared = 0;
    for (int i = 0; i < m_buckets; ++i) {
        if (index.units & (quint64(1) << m_bucketCounts[size_t(i)].first))
            shared += m_bucketCounts[size_t(i)].second;
    }
    const int queryLength = int(q.size());
    const int textLength = int(t.size());
    const int half = (textLength + 1) / 2;
    bool window = m_tolerance > 0 && shared >= queryLength - m_tolerance;
    if (window)
        window = std::any_of(m_pieces.begin(), m_pieces.end(), [&](const TextIndex &piece) { return holds(index, piece); });
    if (window && queryLength <= 64)
        window = anyStretchDistanceFloor(t) <= m_tolerance;
    const bool whole = std::abs(queryLength - textLength) <= half && shared >= std::max(queryLength, textLength) - half;
    if (!window && !whole)
        return {};
    return scoreTypos(t, window, whole);
}

// Myers' bit-parallel edit distance, the search form: the text may start and end anywhere.
int FuzzySearch::Matcher::anyStretchDistanceFloor(QStringView t) const
{
    const int length = int(m_q.size());
    const quint64 last = quint64(1) << (length - 1);
    quint64 plus = length == 64 ? ~quint64(0) : (last << 1) - 1;
    quint64 minus = 0;
    int score = length;
    int best = length;
    const qsizetype size = t.size();
    for (qsizetype j = 0; j < size; ++j) {
        const quint64 equal = m_positions[uchar(t[j].unicode() & 0xFF)];
        const quint64 xv = equal | minus;
        const quint64 xh = (((equal & plus) + plus) ^ plus) | equal;
        quint64 hp = minus | ~(xh | plus);
        quint64 hm = plus & xh;
        if (hp & last)
            ++score;
        else if (hm & last)
            --score;
        hp <<= 1;
        hm <<= 1;
        plus = hm | ~(xv | hp);
        minus = hp & xv;
        best = std::min(best, score);
        // Each further unit lowers the score by one at the most.
        if (best <= m_tolerance || score - (size - 1 - j) > m_tolerance)
            break;
    }
    return best;
}

FuzzySearch::Match FuzzySearch::Matcher::scoreTypos(QStringView t, bool window, bool whole)
{
    const QStringView q(m_q);
    if (window) {
        const int d = boundedWindowDistance(t, m_tolerance);
        if (d <= m_tolerance)
            return {0.65 + 0.15 * (1.0 - double(d) / std::max(int(q.size()), 1))};
    }
    if (!whole)
        return {};

    // Only a distance within half of the text counts, so the search may stop beyond it.
    const int textLength = int(t.size());
    const int half = (textLength + 1) / 2;
    const int distance = boundedDistance(q, t, half);
    if (distance <= half)
        return {0.3 + 0.3 * (1.0 - double(distance) / std::max(textLength, 1))};
    return {};
}

int FuzzySearch::Matcher::boundedWindowDistance(QStringView t, int limit)
{
    const QStringView q(m_q);
    if (q.isEmpty())
        return 0;
    if (t.isEmpty())
        return q.size() > limit ? limit + 1 : int(q.size());
    if (t.size() < q.size())
        return boundedDistance(q, t, limit);

    // A window sharing fewer than (length - limit) units with the query, counted as a
    // multiset, is beyond limit edits: such windows are skipped without the distance.
    // Units are counted in buckets of their low byte, which can only over-count the
    // shared units, so no window within limit is skipped.
    const int length = int(q.size());
    int shared = 0;
    const auto enter = [&](QChar c) {
        const uchar bucket = uchar(c.unicode() & 0xFF);
        if (m_windowCounts[bucket] < m_queryCounts[bucket])
            ++shared;
        ++m_windowCounts[bucket];
    };
    const auto leave = [&](QChar c) {
        const uchar bucket = uchar(c.unicode() & 0xFF);
        --m_windowCounts[bucket];
        if (m_windowCounts[bucket] < m_queryCounts[bucket])
            --shared;
    };

    int best = limit + 1;
    qsizetype start = 0;
    for (qsizetype i = 0; i < length; ++i)
        enter(t[i]);
    for (;; ++start) {
        if (length - shared <= best - 1) {
            const int d = boundedDistance(q, t.sliced(start, length), best - 1);
            if (d < best) {
                best = d;
                if (best == 0)
                    break;
            }
        }
        if (start == t.size() - length)
            break;
        leave(t[start]);
        enter(t[start + length]);
    }
    for (qsizetype i = start; i < start + length; ++i)
        m_windowCounts[uchar(t[i].unicode() & 0xFF)] = 0;
    return best;
}

// Edit distance restricted to the diagonal band |i - j| <= limit, stopping as soon as a
// whole row exceeds limit: every alignment crosses every row and costs never fall.
int FuzzySearch::Matcher::boundedDistance(QStringView a, QStringView b, int limit)
{
    const int over = limit + 1;
    const int la = int(a.size());
    const int lb = int(b.size());
    if (std::abs(la - lb) > limit)
        return over;
    if (la == 0)
        return lb;
    if (lb == 0)
        return la;

    if (m_rowA.size() < size_t(lb) + 2) {
        m_rowA.resize(size_t(lb) + 2);
        m_rowB.resize(size_t(lb) + 2);
    }
    int *previous = m_rowA.data();
    int *current = m_rowB.data();
    for (int j = 0; j <= lb; ++j)
        previous[j] = j <= limit ? j : over;
    previous[lb + 1] = over;

    for (int i = 1; i <= la; ++i) {
        const int low = std::max(1, i - limit);
        const int high = std::min(lb, i + limit);
        current[low - 1] = (low == 1 && i <= limit) ? i : over;
        int rowMin = current[low - 1];
        const QChar ai = a[i - 1];
        for (int j = low; j <= high; ++j) {
            const int cost = ai == b[j - 1] ? 0 : 1;
            int v = std::min({previous[j - 1] + cost, previous[j] + 1, current[j - 1] + 1});
            if (v > over)
                v = over;
            current[j] = v;
            rowMin = std::min(rowMin, v);
        }
        // The next row reads one cell further right; outside the band it is "over".
        current[high + 1] = over;
        if (rowMin > limit)
            return over;
        std::swap(previous, current);
    }
    return previous[lb] <= limit ? previous[lb] : over;
}
