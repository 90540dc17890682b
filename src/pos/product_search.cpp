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
        m_ids.insert(id);
        m_records.append(record);
        QStringList texts = ProductSearch::searchableTexts(record);
        for (QString &text : texts)
            text = FuzzySearch::preparedText(text);
        m_texts.push_back(std::move(texts));
    }
}

QList<Json> ProductCache::search(const QString &query) const
{
    if (query.trimmed().isEmpty() || m_records.isEmpty())
        return {};
    QList<qsizetype> rows(m_records.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i] = i;
    const QList<qsizetype> ranked = FuzzySearch::searchPrepared(
        query, rows, [this](qsizetype row) -> const QStringList & { return m_texts[size_t(row)]; });
    QList<Json> result;
    result.reserve(ranked.size());
    for (qsizetype row : ranked)
        result.append(m_records[row]);
    return result;
}
