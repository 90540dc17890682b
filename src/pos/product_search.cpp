/*
 * Turns product records into searchable texts, ranks the cached records against a typed query and
 * joins local matches to the back-end's results. ProductCache::add prepares the texts once;
 * searchRows scores those prepared texts and returns row numbers, which search turns into records.
 * The cache's lists index into one another, so they must grow together. A search is const but
 * writes the shared m_ranked, so two searches on one cache must not overlap.
 */
#include "pos/product_search.h"
#include "pos/fuzzy_search.h"

namespace ProductSearch {

QStringList searchableTexts(const Json &product)
{
    QStringList texts;
    if (!product.is_object())
        return texts;
    for (const char *key : {"product_name", "description", "child_category", "product_code", "barcode"}) {
        const auto it = product.find(key);
        if (it == product.end() || it->is_null())
            continue;
        QString text = jsonText(*it);
        if (qstrcmp(key, "description") == 0 && text == QLatin1String("undefined"))
            continue;
        texts.append(std::move(text));
    }
    return texts;
}

QList<Json> mergeSearchResults(const QList<Json> &server, const QList<Json> &local)
{
    // Only the server's ids are collected: a repeat within the local list is not filtered here,
    // and relies on ProductCache holding one record per id.
    QSet<QString> serverIds;
    for (const Json &record : server)
        serverIds.insert(jsonString(record, "id"));
    QList<Json> merged = server;
    for (const Json &record : local) {
        const QString id = jsonString(record, "id");
        if (!id.isEmpty() && !serverIds.contains(id))
            merged.append(record);
    }
    return merged;
}

} // namespace ProductSearch

void ProductCache::add(const QList<Json> &records)
{
    for (const Json &record : records) {
        const QString id = jsonString(record, "id");
        if (id.isEmpty() || m_ids.contains(id))
            continue;
        // Entered at once, so a second copy within the same batch is skipped too.
        m_ids.insert(id);
        m_records.append(record);
        for (const QString &text : ProductSearch::searchableTexts(record)) {
            const QString prepared = FuzzySearch::preparedText(text);
            m_texts.append(prepared);
            // Ends are offsets into the joined string: prepared texts "tea" and "milk" give
            // "teamilk" with ends 3 and 7, so text 1 runs from 3 to 7.
            m_textEnds.push_back(m_texts.size());
            m_indexes.push_back(FuzzySearch::indexText(prepared));
        }
        // Pushed even when the record has no text, which keeps this list one longer than
        // m_records. Records with two texts and none give 0, 2, 2, and the second one's range is
        // empty.
        m_firstText.push_back(qsizetype(m_textEnds.size()));
    }
}

QList<qsizetype> ProductCache::searchRows(const QString &query) const
{
    if (query.trimmed().isEmpty() || m_records.isEmpty())
        return {};
    FuzzySearch::Matcher matcher(query);
    // An item scores by its best text; the first text scoring 1.0 ends the look.
    m_ranked.clear();
    qsizetype exact = 0;
    for (qsizetype row = 0; row < m_records.size(); ++row) {
        FuzzySearch::Match best;
        for (qsizetype i = m_firstText[size_t(row)]; i < m_firstText[size_t(row) + 1]; ++i) {
            const qsizetype from = i == 0 ? 0 : m_textEnds[size_t(i) - 1];
            const QStringView text = QStringView(m_texts).sliced(from, m_textEnds[size_t(i)] - from);
            best = std::max(best, matcher.scorePreparedText(text, m_indexes[size_t(i)]));
            if (best.score >= 1.0)
                break;
        }
        if (best.score >= FuzzySearch::kMinimumScore) {
            m_ranked.push_back({best, row});
            if (best.score >= 0.9)
                ++exact;
        }
    }

    // Best first, equals in the cache's order. The three scores of exact text (equal, prefix,
    // contained) need no sort: each is laid out in the order found. The rest is sorted.
    QList<qsizetype> rows(qsizetype(m_ranked.size()));
    // First free row of each exact group. Scores 0.95, 1.0, 0.9, 0.7, 1.0 give starts 0, 2, 3,
    // with 0.7 left for row 4. The counts hold only while 1.0, 0.95 and 0.9 are the sole scores
    // from 0.9 up.
    qsizetype next[3] = {0, 0, 0};
    for (const Scored &scored : m_ranked) {
        next[1] += scored.match.score == 1.0;
        next[2] += scored.match.score >= 0.95;
    }
    // The inexact matches are packed to the front of the same vector; the write position never
    // passes the read position, so no unread entry is lost.
    size_t rest = 0;
    for (const Scored &scored : m_ranked) {
        if (scored.match.score >= 0.9)
            rows[next[scored.match.score == 1.0 ? 0 : scored.match.score == 0.95 ? 1 : 2]++] = scored.row;
        else
            m_ranked[rest++] = scored;
    }
    m_ranked.resize(rest);
    // The stable sort keeps equal matches in cache order, and the swapped operands put the highest
    // first.
    std::stable_sort(m_ranked.begin(), m_ranked.end(), [](const Scored &a, const Scored &b) { return b.match < a.match; });
    qsizetype out = exact;
    for (const Scored &scored : m_ranked)
        rows[out++] = scored.row;
    return rows;
}

QList<Json> ProductCache::search(const QString &query) const
{
    const QList<qsizetype> rows = searchRows(query);
    QList<Json> result;
    result.reserve(rows.size());
    for (qsizetype row : rows)
        result.append(m_records[row]);
    return result;
}
