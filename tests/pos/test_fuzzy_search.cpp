/*
 * Checks the fuzzy text matcher and the product cache built on it, by fixed tables and by
 * comparison with a slow, plain copy of the scoring rules. The table of scores pins the plain copy
 * as well as the matcher, and the random strings and sampled catalogue names are then judged by
 * that copy. Random strings come from fixed seeds, so a failure repeats. The catalogue tests read
 * a products file and a queries file from the test data, and their expected counts and digests
 * hold for exactly those files and rules.
 */
#include "core/json.h"
#include "pos/fuzzy_search.h"
#include "pos/product_search.h"
#include "support/test_main.h"
#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QtTest>
#include <cmath>
#include <tuple>

namespace test_fuzzy_search {

namespace {

// The scoring rules written out plainly over the public distance functions, to check
// the matcher's shortcuts (banded distances, skipped windows) against.
double plainScore(const QString &query, const QString &text)
{
    // Only a string that is empty before trimming scores 0 here. A query of three spaces passes,
    // becomes empty once trimmed, and then starts any text that is not blank, which gives 0.95.
    if (query.isEmpty() || text.isEmpty())
        return 0.0;
    const QString q = query.toLower().trimmed();
    const QString t = text.toLower().trimmed();
    if (q == t)
        return 1.0;
    if (t.startsWith(q))
        return 0.95;
    if (t.contains(q))
        return 0.9;
    // This has to come before the typo rule, which can score the same pair higher: "mlk" in "milk"
    // gives 0.7 here, while its one typo over three units would give 0.65 + 0.15 * 2/3 = 0.75.
    if (FuzzySearch::isSubsequence(q, t))
        return 0.7;
    const int d = FuzzySearch::minSubstringDistance(q, t);
    // A window one edit away from a four-unit query gives 0.65 + 0.15 * 3/4 = 0.7625, as for
    // "milj" in "milk". The distance is divided by the query's length, so the same typo costs a
    // longer query less.
    if (d <= FuzzySearch::typoTolerance(q.size()))
        return 0.65 + 0.15 * (1.0 - double(d) / std::max(int(q.size()), 1));
    const int whole = FuzzySearch::levenshteinDistance(q, t);
    // The 2.0 keeps the half before rounding up: a text of three units allows two edits, so "teh"
    // against "the" gives 0.3 + 0.3 * 1/3 = 0.4. Integer division would allow one edit and leave
    // that pair at 0. Here the distance is divided by the text's length, not the query's.
    if (whole <= int(std::ceil(t.size() / 2.0)))
        return 0.3 + 0.3 * (1.0 - double(whole) / std::max(int(t.size()), 1));
    return 0.0;
}

// The tightest stretch of t holding q in order, from every start that could begin one.
int plainSpread(const QString &q, const QString &t)
{
    int best = int(t.size()) + 1;
    for (qsizetype start = 0; start < t.size(); ++start) {
        qsizetype matched = 0;
        qsizetype end = start;
        // Takes the earliest unit that fits each letter of q. From a fixed start this ends as
        // early as possible, so trying every start finds the tightest stretch.
        for (; end < t.size() && matched < q.size(); ++end) {
            if (t[end] == q[matched])
                ++matched;
        }
        // q is not empty here: plainRanking asks for a spread only at a score of 0.7, and an empty
        // q would already have scored as equal or as a prefix. A start that is not q's first unit
        // would only add a leading gap.
        if (matched == q.size() && t[start] == q[0])
            best = std::min(best, int(end - start));
    }
    return best;
}

// The cache's search written out plainly: each record scores by its best text, kept at 0.3
// or more, best first, equal scores by the tighter subsequence, then in the cache's order.
QStringList plainRanking(const QString &query, const QList<Json> &records)
{
    struct Ranked
    {
        double score;
        int spread;
        QString id;
    };
    QList<Ranked> kept;
    for (const Json &record : records) {
        // Starts at score 0 and spread 0, so a text that scores 0 changes nothing and a record
        // without texts falls below the threshold.
        Ranked best{0.0, 0, jsonString(record, "id")};
        for (const QString &text : ProductSearch::searchableTexts(record)) {
            const double score = plainScore(query, text);
            // Spread counts only between subsequence matches; other scores get 0 and so tie, which
            // leaves their order to the cache. The strings are trimmed and lower-cased again
            // because plainScore does that on its own copies.
            const int spread = score == 0.7 ? plainSpread(query.toLower().trimmed(), text.toLower().trimmed()) : 0;
            if (score > best.score || (score == best.score && spread < best.spread))
                best = {score, spread, best.id};
        }
        if (best.score >= FuzzySearch::kMinimumScore)
            kept.append(best);
    }
    // The sort must be stable, as records equal in both score and spread have to stay in the
    // cache's order.
    std::stable_sort(kept.begin(), kept.end(), [](const Ranked &a, const Ranked &b) {
        return a.score != b.score ? a.score > b.score : a.spread < b.spread;
    });
    QStringList ids;
    for (const Ranked &ranked : kept)
        ids.append(ranked.id);
    return ids;
}

QStringList catalogueNames()
{
    QFile file(QFINDTESTDATA("../data/products-10k.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    const QStringList rows = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Row 0 is skipped, and the name is the second tab-separated column, as section() counts from
    // 0. A check for 10000 names thus means 10001 lines that are not empty.
    for (qsizetype i = 1; i < rows.size(); ++i)
        names.append(rows[i].section(QLatin1Char('\t'), 1, 1));
    return names;
}

QStringList typedQueries()
{
    QFile file(QFINDTESTDATA("../data/queries.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

Json product(const char *id, const char *name)
{
    return Json::object({{"id", id}, {"product_name", name}});
}

QStringList ids(const QList<Json> &records)
{
    QStringList result;
    for (const Json &record : records)
        result.append(jsonString(record, "id", QStringLiteral("<none>")));
    return result;
}

} // namespace

class TestFuzzySearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One row per rule, its boundaries, and texts outside Latin script. Lengths are
    // UTF-16 code units: an emoji counts two.
    void matchScore_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("score");

        QTest::newRow("empty query") << "" << "milk" << 0.0;
        QTest::newRow("empty text") << "milk" << "" << 0.0;
        QTest::newRow("equal, case ignored") << "Milk" << "milk" << 1.0;
        QTest::newRow("query trimmed") << "  MILK  " << "Milk" << 1.0;
        QTest::newRow("text trimmed") << "milk" << " milk " << 1.0;
        QTest::newRow("prefix") << "mil" << "milk bread" << 0.95;
        QTest::newRow("contained") << "bread" << "milk bread" << 0.9;
        QTest::newRow("subsequence") << "mlk" << "milk" << 0.7;
        // Typo rule: 0.65 + 0.15 * (1 - d / length), tolerance by the query's length.
        QTest::newRow("length 2: no typo allowed") << "mx" << "milk" << 0.0;
        QTest::newRow("length 3: one typo") << "mjl" << "milk" << 0.75;
        QTest::newRow("length 4: one typo") << "milj" << "milk" << 0.7625;
        // Two edits exceed the tolerance of one, so the whole text decides: 2 is within ceil(4/2),
        // giving 0.3 + 0.3 * 2/4 = 0.45.
        QTest::newRow("length 4: two typos fall to whole text") << "mxyk" << "milk" << 0.45;
        QTest::newRow("length 5: one typo") << "brexd" << "bread" << 0.77;
        QTest::newRow("length 5: two typos") << "bxexd" << "bread" << 0.74;
        QTest::newRow("length 5: three typos fall to whole text") << "bxyzd" << "bread" << 0.42;
        QTest::newRow("length 8: one typo") << "chocolxt" << "chocolate" << 0.78125;
        QTest::newRow("length 8: three typos") << "chxcxlxt" << "chocolate" << 0.74375;
        QTest::newRow("length 8: four typos fall to whole text") << "xhxcxlxt" << "chocolate" << 0.3 + 0.3 * 4 / 9;
        QTest::newRow("typo in a stretch of a longer text") << "basnati" << "rajbhog basmati rice" << 0.65 + 0.15 * 6 / 7;
        // Whole-text rule: 0.3 + 0.3 * (1 - L / text length) while L <= ceil(text length / 2).
        QTest::newRow("whole text, short query") << "mi" << "ma" << 0.45;
        QTest::newRow("whole text, swapped letters") << "teh" << "the" << 0.4;
        QTest::newRow("nothing alike") << "xyz" << "milk" << 0.0;
        QTest::newRow("blank query matches any text's start") << "   " << "milk" << 0.95;
        QTest::newRow("blank text") << "milk" << "   " << 0.0;

        QTest::newRow("hindi prefix") << QStringLiteral("पनीर") << QStringLiteral("पनीर टिक्का") << 0.95;
        QTest::newRow("hindi missing vowel sign") << QStringLiteral("पनर") << QStringLiteral("पनीर") << 0.7;
        QTest::newRow("hindi short for long vowel sign") << QStringLiteral("पनिर") << QStringLiteral("पनीर") << 0.7625;
        QTest::newRow("accent lower-cased") << QStringLiteral("CAFÉ") << QStringLiteral("Café Latte") << 0.95;
        // The accented letter is one unit here, so it is a single replacement over four: 0.7625.
        // The prefix rule does not fold accents.
        QTest::newRow("accent missing is a typo") << "cafe" << QStringLiteral("caf\u00e9") << 0.7625;
        // Decomposed é is two units against one: distance 2 over a length of 5.
        QTest::newRow("decomposed accent") << QStringLiteral("cafe\u0301") << QStringLiteral("caf\u00e9") << 0.74;
        QTest::newRow("emoji prefix") << QStringLiteral("🍕") << QStringLiteral("🍕 Pizza") << 0.95;
        // Seven units, tolerance 2, distance 2 (the two halves of the emoji).
        QTest::newRow("emoji counts two units") << QStringLiteral("pizza🍕") << "pizza" << 0.65 + 0.15 * 5 / 7;
        QTest::newRow("lone surrogate") << QString(QChar(0xD83C)) << QStringLiteral("🍕") << 0.95;
    }

    void matchScore()
    {
        QFETCH(QString, query);
        QFETCH(QString, text);
        QFETCH(double, score);
        QVERIFY2(std::abs(FuzzySearch::matchScore(query, text) - score) < 1e-9,
                 qPrintable(QString::number(FuzzySearch::matchScore(query, text), 'g', 17)));
        // Checks the reference copy against the same table, since the random tests take its
        // answers as right.
        QVERIFY(std::abs(plainScore(query, text) - score) < 1e-9);
    }

    void distances_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("levenshtein");
        QTest::addColumn<int>("window");   // minSubstringDistance(a, b)
        QTest::addColumn<bool>("subsequence");

        QTest::newRow("both empty") << "" << "" << 0 << 0 << true;
        QTest::newRow("empty query") << "" << "milk" << 4 << 0 << true;
        QTest::newRow("empty text") << "milk" << "" << 4 << 4 << false;
        // A text shorter than the query has no full window, so it is measured whole: "milky" to
        // "mil" is 2 deletions.
        QTest::newRow("text shorter than query") << "milky" << "mil" << 2 << 2 << false;
        QTest::newRow("classic") << "kitten" << "sitting" << 3 << 2 << false;
        QTest::newRow("window inside") << "basnati" << "rajbhog basmati rice" << 14 << 1 << false;
        QTest::newRow("exact window") << "rice" << "basmati rice 1 kg" << 13 << 0 << true;
        QTest::newRow("in order, apart") << "bsr" << "basmati rice" << 9 << 2 << true;
        QTest::newRow("code units") << QStringLiteral("🍕") << QStringLiteral("a🍕") << 1 << 0 << true;
    }

    void distances()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, levenshtein);
        QFETCH(int, window);
        QFETCH(bool, subsequence);
        QCOMPARE(FuzzySearch::levenshteinDistance(a, b), levenshtein);
        // Plain edit distance is the same both ways; the window distance and the subsequence test
        // are not, so they run from a to b only.
        QCOMPARE(FuzzySearch::levenshteinDistance(b, a), levenshtein);
        QCOMPARE(FuzzySearch::minSubstringDistance(a, b), window);
        QCOMPARE(FuzzySearch::isSubsequence(a, b), subsequence);
    }

    // The matcher skips work (banded distances, windows that cannot be close enough);
    // its scores must stay those of the plain rules, for real names and for random
    // strings over a few letters, Devanagari and letters sharing their low byte.
    void fastScoresEqualPlainRules()
    {
        const QStringList names = catalogueNames();
        QCOMPARE(names.size(), 10000);
        const QStringList queries = typedQueries();
        QCOMPARE(queries.size(), 36);
        int checked = 0;
        for (const QString &query : queries) {
            // Every seventh name gives 1429 of the 10000, and with 36 queries 51444 pairs; the
            // 40000 random pairs below bring the total to 91444, just over the final check.
            for (qsizetype i = 0; i < names.size(); i += 7) {
                const double fast = FuzzySearch::matchScore(query, names[i]);
                if (std::abs(fast - plainScore(query, names[i])) > 1e-12)
                    QFAIL(qPrintable(QStringLiteral("%1 / %2: %3").arg(query, names[i]).arg(fast)));
                ++checked;
            }
        }

        // U+0961 and U+0962 share their low byte with 'a' and 'b', so a shortcut that looked only
        // at low bytes would confuse them. The capital A exercises lower-casing and the space
        // trimming.
        const QList<QChar> alphabet = {u'a', u'b', u'c', u' ', QChar(0x0961), QChar(0x0962), u'A', QChar(0x092A)};
        QRandomGenerator random(12);
        const auto randomText = [&](int maxLength) {
            QString s;
            // bounded() excludes its limit, so the + 1 lets the full length occur; length 0 gives
            // empty strings, which the rules score 0.
            const int length = random.bounded(maxLength + 1);
            for (int i = 0; i < length; ++i)
                s.append(alphabet[random.bounded(int(alphabet.size()))]);
            return s;
        };
        for (int i = 0; i < 40000; ++i) {
            const QString query = randomText(10);
            const QString text = randomText(16);
            const double fast = FuzzySearch::matchScore(query, text);
            if (std::abs(fast - plainScore(query, text)) > 1e-12)
                QFAIL(qPrintable(QStringLiteral("'%1' / '%2': %3").arg(query, text).arg(fast)));
            ++checked;
        }
        QVERIFY(checked > 90000);
    }

    void searchKeepsThresholdAndOrder()
    {
        const QStringList items = {"bread", "milk bread", "xyz", "mxxk", "milk", "milky way", "mi lk tea", "silk",
                                   "almond milk"};
        const auto self = [](const QString &s) { return QStringList{s}; };
        // 1.0 milk; 0.95 milk bread, milky way (in the items' order); 0.9 almond milk;
        // 0.7625 silk (typo); 0.7 mi lk tea (subsequence); 0.45 mxxk (whole text);
        // bread and xyz score 0.
        QCOMPARE(FuzzySearch::search(QStringLiteral("Milk "), items, self),
                 QStringList({"milk", "milk bread", "milky way", "almond milk", "silk", "mi lk tea", "mxxk"}));
        // The trimmed query is empty and starts each text, so by the rules all items tie at 0.95
        // and keep their order. The cache's search answers a blank query with nothing instead.
        QCOMPARE(FuzzySearch::search(QStringLiteral("  "), items, self), items);

        // Equal subsequence scores: the match packed tighter comes first, then item order.
        const QStringList rice = {"malabar coast multigrain atta", "rajbhog basmati rice", "basmati"};
        // All three hold "basmti" in order, at 0.7. "basmati" needs 7 units, and so does "rajbhog
        // basmati rice" from its second b (12 from its first), so those two keep item order.
        // "malabar coast multigrain atta" needs 15, from the b of "malabar" to the i of
        // "multigrain", and comes last.
        QCOMPARE(FuzzySearch::search(QStringLiteral("basmti"), rice, self),
                 QStringList({"rajbhog basmati rice", "basmati", "malabar coast multigrain atta"}));

        // An item scores by its best text; an item without texts never matches.
        const QList<QStringList> multi = {{"tea", "code 42"}, {}, {"masala chai", "tea"}, {"green tea"}};
        const auto texts = [](const QStringList &l) { return l; };
        QCOMPARE(FuzzySearch::search(QStringLiteral("tea"), multi, texts),
                 QList<QStringList>({{"tea", "code 42"}, {"masala chai", "tea"}, {"green tea"}}));
    }

    void searchableTexts_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QStringList>("texts");

        // The record lists its keys in another order than the expected texts: their order is the
        // search's, not the record's.
        QTest::newRow("all, in order")
            << QByteArray(R"({"barcode":"890","product_code":"P1","child_category":"Dairy",)"
                          R"("description":"Fresh","product_name":"Milk","id":"1"})")
            << QStringList({"Milk", "Fresh", "Dairy", "P1", "890"});
        // The word "undefined" in the description field counts as no description.
        QTest::newRow("undefined description skipped")
            << QByteArray(R"({"product_name":"Milk","description":"undefined"})") << QStringList({"Milk"});
        QTest::newRow("null and missing skipped")
            << QByteArray(R"({"product_name":null,"barcode":null,"product_code":"P1"})") << QStringList({"P1"});
        // The barcode exceeds 32 bits and has to keep every digit; 12.0 keeps its decimal part as
        // text.
        QTest::newRow("numbers as text")
            << QByteArray(R"({"product_name":"Tea","barcode":8901234567890,"product_code":12.0})")
            << QStringList({"Tea", "12.0", "8901234567890"});
    }

    void searchableTexts()
    {
        QFETCH(QByteArray, record);
        QFETCH(QStringList, texts);
        QCOMPARE(ProductSearch::searchableTexts(*parseJson(record)), texts);
    }

    // The cache keeps one record per id, the first copy; records without an id are
    // never kept, so the local search never finds them.
    void cacheKeepsOneRecordPerId()
    {
        ProductCache cache;
        cache.add({product("1", "Milk"), product("2", "Bread"), Json::object({{"product_name", "Milk Powder"}})});
        cache.add({product("1", "Milk Renamed"), Json::object({{"id", nullptr}, {"product_name", "Milk Shake"}}),
                   Json::object({{"id", 3}, {"product_name", "Milk Tea"}}), product("3", "Duplicate of a number id")});
        // Seven records go in and three stay: the repeated 1, the missing id, the null id and the
        // text "3" after the number 3 are dropped, since ids compare as text.
        QCOMPARE(cache.size(), 3);
        QCOMPARE(ids(cache.records()), QStringList({"1", "2", "3"}));
        QCOMPARE(jsonString(cache.records().first(), "product_name"), QStringLiteral("Milk"));
        QCOMPARE(ids(cache.search(QStringLiteral("milk"))), QStringList({"1", "3"}));
    }

    void cacheSearch()
    {
        ProductCache cache;
        cache.add({product("1", "Amul Butter"),
                   Json::object({{"id", "2"}, {"product_name", "Bread"}, {"description", "undefined"}}),
                   Json::object({{"id", "3"}, {"product_name", "Toast"}, {"barcode", "8901234"}}),
                   product("4", "पनीर टिक्का"), product("5", "  UNDEFINED stuff  ")});
        QCOMPARE(ids(cache.search(QStringLiteral("8901234"))), QStringList({"3"}));
        // Record 2 holds the word only as its description, which is not searched; record 5 matches
        // after trimming and lower-casing its name.
        QCOMPARE(ids(cache.search(QStringLiteral("undefined"))), QStringList({"5"}));
        QCOMPARE(ids(cache.search(QStringLiteral("पनीर"))), QStringList({"4"}));
        QCOMPARE(ids(cache.search(QStringLiteral("BUTTR"))), QStringList({"1"}));
        // A blank query finds nothing in the cache, though the scoring rules alone would rate each
        // of these texts 0.95.
        QVERIFY(cache.search(QStringLiteral("   ")).isEmpty());
        QVERIFY(ProductCache().search(QStringLiteral("milk")).isEmpty());
    }

    // A misspelt word typed at the counter finds the product over the whole catalogue.
    void misspeltNameOverTheCatalogue()
    {
        ProductCache cache;
        QList<Json> records;
        const QStringList names = catalogueNames();
        for (qsizetype i = 0; i < names.size(); ++i)
            records.append(Json::object({{"id", toStd(QString::number(i + 1))}, {"product_name", toStd(names[i])}}));
        cache.add(records);
        const QList<Json> found = cache.search(QStringLiteral("basmti"));
        QVERIFY(!found.isEmpty());
        QVERIFY2(jsonString(found.first(), "product_name").contains(QLatin1String("Basmati")),
                 qPrintable(jsonString(found.first(), "product_name")));
    }

    // The catalogue's matches for the typed queries, found and ordered as the search found and
    // ordered them before it learnt to pass over texts that cannot match: how many, and a digest
    // of their ids in order. The records are those the benchmark searches (id and name).
    void catalogueMatchesUnchanged_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("digest");   // SHA-1 of the ids joined by commas, first 16 hex digits
        const QList<std::tuple<const char *, int, const char *>> rows = {
            {"ata", 5524, "04d4389a9bd0ac93"},       {"atta", 1463, "40b2ea80a53142e4"},
            {"chakki", 165, "0a0fbf654ed89c81"},     {"basmti", 116, "f99e37fc4df81f78"},
            {"toor", 713, "e73ee8147a0f1f8e"},       {"tur dal", 182, "69b23c49204039be"},
            {"haldi", 564, "d3e93821f6401aed"},      {"garam", 1185, "8be651e866e4ae1e"},
            {"jeera", 552, "870c253e4c85090c"},      {"ghee", 582, "fdbb7c22b0498bfb"},
            {"desi ghee", 108, "48ed768dd103f71f"},  {"bhujia", 209, "8640c47c2e74f771"},
            {"namkeen", 73, "03b6fd517143aba2"},     {"biscut", 250, "747445a58015aa38"},
            {"chai", 864, "5f074430abaf253f"},       {"masala chai", 192, "80ecc70496f542ce"},
            {"paneer", 160, "2eeee5ae6d537a63"},     {"dahi", 741, "0263b968f65a2815"},
            {"soap", 814, "53853213c26ca021"},       {"shampo", 207, "847f59a90ff5dfbf"},
            {"detergent", 181, "17e583b83ad96e18"},  {"agarbati", 379, "7b4b8d8297b41c6b"},
            {"biryani", 121, "4c7aedcb44caac89"},    {"dosa", 275, "76ec42f9919a57d4"},
            {"naan", 1357, "0cbb756eeb2fd350"},      {"lassi", 891, "93bfc5cb876cccfe"},
            {"kesar", 768, "7247d0480480a66c"},      {"sona", 1462, "d281bf2648c17979"},
            {"gold 5 kg", 145, "b85538685dc225f6"},  {"oil 1 l", 581, "ca054750bd7fb477"},
            {"p", 3429, "7271b9bae7e80665"},         {"pa", 2235, "1e6f69eb4e490cba"},
            {"pan", 4390, "1d5d5d12be692731"},       {"pane", 535, "0fca480266583019"},
            {"panee", 642, "509daf386529e04d"},      {"paneer b", 158, "d9df334245f3eff9"},
        };
        for (const auto &[query, count, digest] : rows)
            QTest::newRow(query) << QString::fromUtf8(query) << count << QByteArray(digest);
        // A query added to the file without a row here fails this count. Only the counts are
        // compared, so the spellings in both lists have to be kept alike by hand.
        QCOMPARE(qsizetype(rows.size()), typedQueries().size());
    }

    void catalogueMatchesUnchanged()
    {
        QFETCH(QString, query);
        QFETCH(int, count);
        QFETCH(QByteArray, digest);
        // Built at the first row and shared by the rest, as filling it with 10000 records for each
        // query would repeat the same work; it is const, so no row can alter it for the next.
        static const ProductCache cache = [] {
            ProductCache filled;
            QList<Json> records;
            const QStringList names = catalogueNames();
            // The id is the name's position counted from 1, so the digests in the table depend on
            // the file's row order.
            for (qsizetype i = 0; i < names.size(); ++i)
                records.append(Json::object({{"id", toStd(QString::number(i + 1))}, {"product_name", toStd(names[i])}}));
            filled.add(records);
            return filled;
        }();
        QCOMPARE(cache.size(), 10000);
        // searchRows gives indexes into records(), best match first; the check after the digest
        // holds search() to the same records in the same order.
        const QList<qsizetype> rows = cache.searchRows(query);
        QStringList found;
        for (qsizetype row : rows)
            found.append(jsonString(cache.records()[row], "id"));
        QCOMPARE(found.size(), count);
        // SHA-1 is written as 40 hex digits; the table holds the first 16. The ids are joined in
        // order, so two swapped matches change the digest just as a lost one does.
        QCOMPARE(QCryptographicHash::hash(found.join(QLatin1Char(',')).toUtf8(), QCryptographicHash::Sha1).toHex().left(16),
                 digest);
        QCOMPARE(ids(cache.search(query)), found);
    }

    // The cache's search passes over texts by what they hold (units, pairs, pieces of the query,
    // a distance floor) and sorts only what is not exact text; over records of several texts in
    // a few letters, Devanagari and letters sharing their low byte, with queries typed letter by
    // letter and records added between searches, it must rank as the plain rules do.
    void cacheRanksAsThePlainRules()
    {
        const QList<QChar> alphabet = {u'a', u'b', u'c', u' ', QChar(0x0961), QChar(0x0962), u'A', QChar(0x092A)};
        QRandomGenerator random(7);
        const auto randomText = [&](int maxLength) {
            QString s;
            const int length = random.bounded(maxLength + 1);
            for (int i = 0; i < length; ++i)
                s.append(alphabet[random.bounded(int(alphabet.size()))]);
            return s;
        };
        const auto randomRecords = [&](int first, int count) {
            QList<Json> records;
            // Ids run on from batch to batch (0 to 149, 150 to 299, 300 to 449), so the cache
            // drops none as a duplicate and a row number in the cache is also an index into `all`.
            for (int i = first; i < first + count; ++i) {
                Json record = Json::object({{"id", toStd(QString::number(i))}, {"product_name", toStd(randomText(18))}});
                if (random.bounded(3) == 0)
                    record["child_category"] = toStd(randomText(8));
                if (random.bounded(4) == 0)
                    record["barcode"] = toStd(randomText(6));
                records.append(record);
            }
            return records;
        };

        ProductCache cache;
        QList<Json> all;
        int compared = 0;
        // Searches run between the additions, so anything the cache prepared for earlier records
        // must be brought up to date for the later ones.
        for (int batch = 0; batch < 3; ++batch) {
            const QList<Json> records = randomRecords(batch * 150, 150);
            cache.add(records);
            all += records;
            for (int i = 0; i < 12; ++i) {
                const QString typed = randomText(9);
                // Each prefix is searched in turn, so anything kept from the shorter query must
                // not change the result of the longer one.
                for (qsizetype length = 1; length <= typed.size(); ++length) {
                    const QString query = typed.left(length);
                    QStringList found;
                    for (qsizetype row : cache.searchRows(query))
                        found.append(jsonString(all[row], "id"));
                    // The cache finds nothing for a blank query, while the plain rules would score
                    // it as a prefix, so the two are compared only for queries with text.
                    if (query.trimmed().isEmpty()) {
                        QVERIFY(found.isEmpty());
                        continue;
                    }
                    QCOMPARE(found, plainRanking(query, all));
                    ++compared;
                }
            }
        }
        // Thirty-six typed texts of at most 9 units give the prefixes; this makes sure that blank
        // and empty ones did not leave the comparison nearly unused.
        QVERIFY(compared > 100);
    }

    void merge_data()
    {
        QTest::addColumn<QByteArray>("server");
        QTest::addColumn<QByteArray>("local");
        QTest::addColumn<QStringList>("merged");

        QTest::newRow("server first, local not repeated")
            << QByteArray(R"([{"id":"3"},{"id":"1"}])") << QByteArray(R"([{"id":"1"},{"id":"7"},{"id":"5"}])")
            << QStringList({"3", "1", "7", "5"});
        QTest::newRow("ids compared as text")
            << QByteArray(R"([{"id":12}])") << QByteArray(R"([{"id":"12"},{"id":13}])") << QStringList({"12", "13"});
        QTest::newRow("server records never dropped")
            << QByteArray(R"([{"id":"2"},{"id":"2"},{"name":"no id"}])") << QByteArray(R"([{"id":"2"},{"id":"4"}])")
            << QStringList({"2", "2", "<none>", "4"});
        // An empty id counts as none, just as a missing one does, so only 9 is left.
        QTest::newRow("local without id left out")
            << QByteArray(R"([])") << QByteArray(R"([{"name":"x"},{"id":""},{"id":"9"}])") << QStringList({"9"});
        QTest::newRow("nothing local") << QByteArray(R"([{"id":"1"}])") << QByteArray("[]") << QStringList({"1"});
    }

    void merge()
    {
        QFETCH(QByteArray, server);
        QFETCH(QByteArray, local);
        QFETCH(QStringList, merged);
        const auto list = [](const QByteArray &text) {
            QList<Json> records;
            // A named value keeps the parsed array alive while the loop refers to its elements.
            const Json parsed = *parseJson(text);
            for (const Json &record : parsed)
                records.append(record);
            return records;
        };
        QCOMPARE(ids(ProductSearch::mergeSearchResults(list(server), list(local))), merged);
    }
};

DORMEK_TEST_GUILESS_MAIN(TestFuzzySearch)
} // namespace test_fuzzy_search

#include "test_fuzzy_search.moc"
