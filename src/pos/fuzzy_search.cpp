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

FuzzySearch::Matcher::Matcher(const QString &query)
    : m_queryEmpty(query.isEmpty()), m_q(lowerTrimmed(query)), m_tolerance(typoTolerance(m_q.size()))
{
    m_queryCounts.fill(0);
    m_windowCounts.fill(0);
    for (QChar c : std::as_const(m_q))
        ++m_queryCounts[uchar(c.unicode() & 0xFF)];
}

QString FuzzySearch::preparedText(const QString &text)
{
    return lowerTrimmed(text);
}

FuzzySearch::Match FuzzySearch::Matcher::score(const QString &text)
{
    if (m_queryEmpty || text.isEmpty())
        return {};
    return scoreLowered(lowerTrimmed(text));
}

FuzzySearch::Match FuzzySearch::Matcher::scorePreparedText(const QString &text)
{
    if (m_queryEmpty)
        return {};
    return scoreLowered(text);
}

FuzzySearch::Match FuzzySearch::Matcher::scoreLowered(QStringView t)
{
    const QStringView q(m_q);
    if (q == t)
        return {1.0};
    if (t.startsWith(q))
        return {0.95};
    if (t.contains(q))
        return {0.9};
    if (subsequence(q, t))
        return {0.7, tightestSubsequenceSpan(q, t)};

    // With no tolerance only an exact stretch would do, and containment was ruled out above.
    if (m_tolerance > 0) {
        const int d = boundedWindowDistance(t, m_tolerance);
        if (d <= m_tolerance)
            return {0.65 + 0.15 * (1.0 - double(d) / std::max(int(q.size()), 1))};
    }

    // Only a distance within half of the text counts, so the search may stop beyond it.
    const int textLength = int(t.size());
    const int half = (textLength + 1) / 2;
    const int whole = boundedDistance(q, t, half);
    if (whole <= half)
        return {0.3 + 0.3 * (1.0 - double(whole) / std::max(textLength, 1))};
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
