#pragma once
#include <QList>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <array>
#include <vector>

// Typo-forgiving match of what a cashier types against product texts. Lengths,
// comparisons and edit distances count UTF-16 code units, so any script works
// without a decoding step (a surrogate pair is simply two units).
//
// Score of one text, first rule that applies (q and t lower-cased, then trimmed):
//   either side empty before trimming 0.0 · q == t 1.0 · t starts with q 0.95 ·
//   t contains q 0.9 · q is a subsequence of t 0.7 ·
//   a stretch of t as long as q within the typo tolerance 0.65..0.8 ·
//   whole-text edit distance at most half of t 0.3..0.6 · otherwise 0.0.
class FuzzySearch
{
public:
    static constexpr double kMinimumScore = 0.3;   // search() keeps items at or above it

    // 0.0 .. 1.0 by the rules above.
    static double matchScore(const QString &query, const QString &text);

    // Classic edit distance (insert, delete, substitute each cost 1).
    static int levenshteinDistance(const QString &a, const QString &b);

    // Least edit distance of the query against any stretch of the text as long as the
    // query; the plain distance when the text is shorter; the query's length for an
    // empty text; 0 for an empty query.
    static int minSubstringDistance(const QString &query, const QString &text);

    // The query's units occur in the text in order (an empty query always does).
    static bool isSubsequence(const QString &query, const QString &text);

    // Typo tolerance by the length of the lower-cased, trimmed query.
    static int typoTolerance(qsizetype queryLength);

    // Items scoring kMinimumScore or more, best first. Among equal scores a subsequence
    // match packed into a shorter stretch of its text comes first ("basmti" puts
    // "Basmati Rice" before "Malabar Coast Multigrain Atta"); otherwise the items keep
    // their order. textsOf(item) gives the item's searchable texts; an item's score is
    // its best text's. A query that is blank after trimming returns the items unchanged.
    template <typename T, typename TextsOf>
    static QList<T> search(const QString &query, const QList<T> &items, TextsOf &&textsOf)
    {
        return rank(query, items, textsOf, &Matcher::score);
    }

    // A text lower-cased and trimmed once, for texts searched on every keystroke.
    static QString preparedText(const QString &text);

    // search() over texts already passed through preparedText(); same scores, without
    // lower-casing every text again for every query.
    template <typename T, typename PreparedTextsOf>
    static QList<T> searchPrepared(const QString &query, const QList<T> &items, PreparedTextsOf &&textsOf)
    {
        return rank(query, items, textsOf, &Matcher::scorePreparedText);
    }

private:
    struct Match
    {
        double score = 0.0;
        int spread = 0;   // subsequence matches: the stretch of text they need; else 0
        bool operator<(const Match &other) const
        {
            return score != other.score ? score < other.score : spread > other.spread;
        }
    };

    template <typename T>
    struct ScoredItem
    {
        const T *item;
        Match match;
    };

    // One query prepared for many texts: lower-cased and trimmed once, with reusable
    // rows for the edit distances. Scores exactly as matchScore does.
    class Matcher
    {
    public:
        explicit Matcher(const QString &query);
        Match score(const QString &text);
        // text from preparedText(): blank texts were emptied, and score 0 for a query
        // that is not blank.
        Match scorePreparedText(const QString &text);

    private:
        Match scoreLowered(QStringView t);
        // Exact distance when it is at most limit, otherwise limit + 1.
        int boundedDistance(QStringView a, QStringView b, int limit);
        int boundedWindowDistance(QStringView t, int limit);

        bool m_queryEmpty;
        QString m_q;
        int m_tolerance;
        std::array<int, 256> m_queryCounts;    // query units by low byte
        std::array<int, 256> m_windowCounts;   // the current window's; all 0 between texts
        std::vector<int> m_rowA;
        std::vector<int> m_rowB;
    };

    template <typename T, typename TextsOf>
    static QList<T> rank(const QString &query, const QList<T> &items, TextsOf &textsOf,
                         Match (Matcher::*scoreText)(const QString &))
    {
        if (query.trimmed().isEmpty())
            return items;
        Matcher matcher(query);
        std::vector<ScoredItem<T>> kept;
        for (const T &item : items) {
            Match best;
            for (const QString &text : textsOf(item)) {
                best = std::max(best, (matcher.*scoreText)(text));
                if (best.score >= 1.0)
                    break;
            }
            if (best.score >= kMinimumScore)
                kept.push_back({&item, best});
        }
        std::stable_sort(kept.begin(), kept.end(),
                         [](const ScoredItem<T> &a, const ScoredItem<T> &b) { return b.match < a.match; });
        QList<T> result;
        result.reserve(qsizetype(kept.size()));
        for (const ScoredItem<T> &scored : kept)
            result.append(*scored.item);
        return result;
    }
};
