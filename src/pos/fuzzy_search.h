#pragma once
#include <QList>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <utility>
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

    // What a prepared text holds, for scorePreparedText(text, index): its units as a set of
    // 64 buckets (letters, digits and the space each have their own; other units share the
    // rest), and its pairs of neighbouring units as a set of 128 buckets.
    struct TextIndex
    {
        quint64 units = 0;
        std::array<quint64, 2> pairs{};
    };
    static TextIndex indexText(QStringView text);

    // An item's score; a better match compares greater.
    struct Match
    {
        double score = 0.0;
        int spread = 0;   // subsequence matches: the stretch of text they need; else 0
        bool operator<(const Match &other) const
        {
            return score != other.score ? score < other.score : spread > other.spread;
        }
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
        // The same with the text's indexText(): a text that cannot meet a rule by what it
        // holds is not compared for it (nor at all, when it meets none).
        Match scorePreparedText(QStringView text, const TextIndex &index);
        // The query as scored: lower-cased and trimmed.
        const QString &query() const { return m_q; }

    private:
        // The two distance rules, those asked.
        Match scoreTypos(QStringView t, bool window, bool whole);
        // The least edit distance of the query against any stretch of the text, of any length,
        // counting units with the same low byte as equal, when it is at most the tolerance (else
        // some value above it): never more than the distance to a stretch as long as the query,
        // or to the whole text. The query has 1 to 64 units.
        int anyStretchDistanceFloor(QStringView t) const;
        // Exact distance when it is at most limit, otherwise limit + 1.
        int boundedDistance(QStringView a, QStringView b, int limit);
        int boundedWindowDistance(QStringView t, int limit);

        bool m_queryEmpty;
        QString m_q;
        int m_tolerance;
        TextIndex m_index;                     // indexText(m_q)
        // The query's units counted by bucket of TextIndex::units, for the buckets it has.
        std::array<std::pair<quint8, int>, 64> m_bucketCounts;
        int m_buckets = 0;
        // The query cut into m_tolerance + 1 pieces: a stretch within the tolerance holds
        // one of them unchanged, so a text holding none has no such stretch.
        std::vector<TextIndex> m_pieces;
        // For each low byte, the query's positions holding a unit with it (bit i: unit i).
        std::array<quint64, 256> m_positions;
        std::array<int, 256> m_queryCounts;    // query units by low byte
        std::array<int, 256> m_windowCounts;   // the current window's; all 0 between texts
        std::vector<int> m_rowA;
        std::vector<int> m_rowB;
    };

private:
    template <typename T>
    struct ScoredItem
    {
        const T *item;
        Match match;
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
