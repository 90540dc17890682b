#pragma once
#include "core/json.h"
#include "pos/fuzzy_search.h"
#include <QList>
#include <QSet>
#include <QStringList>
#include <vector>

// The counter's product search over back-end product records.
namespace ProductSearch {

// product_name; description unless it is the text "undefined"; child_category;
// product_code; barcode. Each only when present and not null, as text.
QStringList searchableTexts(const Json &product);

// The store's results in its order (all of them, ids missing or repeated included),
// then each local match, in score order, whose id is not empty and not among the
// store's ids.
QList<Json> mergeSearchResults(const QList<Json> &server, const QList<Json> &local);

} // namespace ProductSearch

// Every product record loaded so far, one per id, searched on each keystroke. Its
// searchable texts are lower-cased once, when the record is added, with the set of units
// each holds, so that a keystroke looks only at the texts that could match it.
class ProductCache
{
public:
    // Appends the records whose id (as text) is not empty and not held yet: the first
    // copy of an id stays, records without an id are never kept.
    void add(const QList<Json> &records);

    const QList<Json> &records() const { return m_records; }
    qsizetype size() const { return m_records.size(); }

    // The fuzzy matches, best first; empty when the query is blank after trimming.
    QList<Json> search(const QString &query) const;
    // The same matches as rows of records(), without copying a record.
    QList<qsizetype> searchRows(const QString &query) const;

private:
    struct Scored
    {
        FuzzySearch::Match match;
        qsizetype row;
    };

    QList<Json> m_records;
    QSet<QString> m_ids;
    // The prepared texts of every record, record after record, in one string (text i ends at
    // m_textEnds[i]), with their indexText(); record i's are [m_firstText[i], m_firstText[i + 1]).
    QString m_texts;
    std::vector<qsizetype> m_textEnds;
    std::vector<FuzzySearch::TextIndex> m_indexes;
    std::vector<qsizetype> m_firstText{0};
    mutable std::vector<Scored> m_ranked;   // reused by every search
};
