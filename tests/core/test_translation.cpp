/*
 * Checks how texts, batches, API records and lists of records are translated from English into the
 * language held in the `selected_language` preference, and how results are cached. The services
 * under test are shared instances, so `init()` puts them back to a known state before each test:
 * no translator, short pauses, English. A test then picks a language, installs one of two fake
 * translators and runs a call to its end with `awaitTask`. The fakes mark their output with the
 * language, such as `[hi] Menu`, and leave counts or events in members that the test reads
 * afterwards. One test also installs a recorder to compare the attributes of the traces that were
 * opened.
 */
#include "core/performance_service.h"
#include "core/preferences.h"
#include "core/secure_storage.h"
#include "core/translation_service.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include <QElapsedTimer>
#include <QtTest>
#include <qcoro/qcorotimer.h>
#include <stdexcept>

namespace test_translation {

using namespace std::chrono_literals;

namespace {

// Records the traces the translation layer opens.
class TraceRecorder : public PerformanceClient
{
public:
    // Kept in the order the traces were opened, with repeats, because one operation can open the
    // same name several times.
    QList<QPair<QString, PerformanceService::Attributes>> started;
    std::unique_ptr<HttpMetric> newHttpMetric(const QString &, HttpMethod) override { return nullptr; }
    void startTrace(const QString &name, const QMap<QString, QString> &attributes) override
    {
        started.append({name, attributes});
    }
    void stopTrace(const QString &, const QMap<QString, QString> &) override {}
    // Gives the attributes of the first trace with that name, so later traces of the same name are
    // not looked at. An unknown name gives an empty map, which fails a comparison against expected
    // attributes rather than crashing.
    PerformanceService::Attributes attributesOf(const QString &name) const
    {
        for (const auto &trace : started)
            if (trace.first == name)
                return trace.second;
        return {};
    }
    bool has(const QString &name) const
    {
        for (const auto &trace : started)
            if (trace.first == name)
                return true;
        return false;
    }
};

Json parsed(const char *text) { return Json::parse(text); }

} // namespace

class TestTranslation : public QObject
{
    Q_OBJECT

    EnhancedTranslationService &enhanced() { return EnhancedTranslationService::instance(); }

    // A null string removes the preference, which stands for a user who never chose a language,
    // while an empty but non-null string would be stored as it is. The service is initialised
    // after the preference has changed, so that the test goes on with the new language.
    void setLanguage(const QString &language)
    {
        if (language.isNull())
            Preferences::remove(QStringLiteral("selected_language"));
        else
            Preferences::setString(QStringLiteral("selected_language"), language);
        QVERIFY(awaitTask(TranslationService::instance().initialize()).ok());
    }

    // Marks what was translated; counts the calls.
    int m_calls = 0;
    void useMarkingTranslator()
    {
        // The text is returned untrimmed behind the mark, so a test can see from the result which
        // spaces reached the translator.
        TranslationService::instance().setTranslatorForTests([this](QString text, QString language) -> QCoro::Task<QString> {
            ++m_calls;
            co_return "[" + language + "] " + text;
        });
    }

    // Takes a while per text and records when each one starts and ends.
    QStringList m_events;
    // Translations started but not yet ended, and the highest such number since `init()`. The peak
    // is what shows how many texts are worked on at once.
    int m_inFlight = 0;
    int m_maxInFlight = 0;
    void useSlowTranslator()
    {
        // The count goes up before the wait and down after it, so texts started together overlap
        // and raise the peak. The parameters are taken by value because the coroutine still needs
        // them after it has been suspended; references could point to strings that are gone by
        // then.
        TranslationService::instance().setTranslatorForTests([this](QString text, QString language) -> QCoro::Task<QString> {
            m_events << "start:" + text;
            m_maxInFlight = std::max(m_maxInFlight, ++m_inFlight);
            co_await QCoro::sleepFor(5ms);
            --m_inFlight;
            m_events << "end:" + text;
            co_return "[" + language + "] " + text;
        });
    }

private Q_SLOTS:
    // Runs once, ahead of the first `init()`, which already changes a preference and so needs the
    // in-memory store in place.
    void initTestCase()
    {
        Preferences::useInMemoryStore();
        SecureStorage::useMemoryOnly();
    }

    // Runs before each test and also before each data row, so no row sees the cache or the
    // counters of the one before. The first pause belongs to batches and the second to record
    // lists; 1 ms keeps the tests quick, and the two chunk tests raise the one they measure.
    void init()
    {
        TranslationService::instance().setTranslatorForTests({});
        enhanced().resetForTests();
        enhanced().setPausesForTests(1ms, 1ms);
        m_calls = 0;
        m_events.clear();
        m_inFlight = m_maxInFlight = 0;
        setLanguage(QString());
    }

    // Qt Test calls this after a failed test too, so the next test does not start with a recorder
    // still installed.
    void cleanup() { PerformanceService::instance().setClientForTests(nullptr); }

    // An absent preference and a stored "en" must look the same from outside: language "en" and
    // nothing to translate.
    void displayLanguageComesFromThePreference_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("needed");
        QTest::newRow("absent") << QString() << "en" << false;
        QTest::newRow("english") << "en" << "en" << false;
        QTest::newRow("hindi") << "hi" << "hi" << true;
    }
    void displayLanguageComesFromThePreference()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        QFETCH(bool, needed);
        setLanguage(stored);
        QCOMPARE(TranslationService::instance().currentLanguage(), expected);
        QCOMPARE(enhanced().isTranslationNeeded(), needed);
    }

    // A marking translator is installed on purpose: if any of these calls reached it, the text
    // would change and `m_calls` would rise. The empty cache at the end shows that English texts
    // are not even stored under themselves.
    void englishLeavesEverythingAsWritten()
    {
        useMarkingTranslator();
        QCOMPARE(*awaitTask(enhanced().translateText(QStringLiteral("Welcome back"))).value, QStringLiteral("Welcome back"));
        const QStringList texts{"Save", "Cancel", "Please try again later"};
        QCOMPARE(*awaitTask(enhanced().translateBatch(texts)).value, texts);
        const Json record = parsed(R"({"description":"A long description text","title":"Menu"})");
        QCOMPARE(*awaitTask(enhanced().translateApiResponse(record, {"id"})).value, record);
        const Json list = Json::array({record, record});
        QCOMPARE(*awaitTask(enhanced().translateApiResponseList(list)).value, list);
        QVERIFY(awaitTask(enhanced().preloadCommonTranslations()).ok());
        QCOMPARE(m_calls, 0);
        QCOMPARE(enhanced().cacheSize(), 0);
    }

    // `init()` has removed the translator, so the original text comes back as a successful result.
    // It is cached like a real translation, with its outer spaces kept in both the key and the
    // value. Of the texts sent through `enhanced()`, only " Hello " leaves an entry, hence a cache
    // size of 1.
    void withoutATranslatorTextsStayAsWrittenAndAreCached()
    {
        setLanguage(QStringLiteral("hi"));
        QCOMPARE(*awaitTask(TranslationService::instance().translateFromEnglish(QStringLiteral("Hello"))).value,
                 QStringLiteral("Hello"));
        QCOMPARE(*awaitTask(enhanced().translateText(QStringLiteral(" Hello "))).value, QStringLiteral(" Hello "));
        QCOMPARE(enhanced().cachedTranslation(QStringLiteral(" Hello ")), std::optional<QString>(QStringLiteral(" Hello ")));
        // Blank texts are never cached.
        QCOMPARE(*awaitTask(enhanced().translateText(QStringLiteral("   "))).value, QStringLiteral("   "));
        QCOMPARE(*awaitTask(enhanced().translateText(QString())).value, QString());
        QCOMPARE(enhanced().cacheSize(), 1);
    }

    void cacheAnswersRepeatsAndFailuresAreNotCached()
    {
        setLanguage(QStringLiteral("hi"));
        useMarkingTranslator();
        QCOMPARE(*awaitTask(enhanced().translateText(QStringLiteral("Thank you"))).value, QStringLiteral("[hi] Thank you"));
        QCOMPARE(*awaitTask(enhanced().translateText(QStringLiteral("Thank you"))).value, QStringLiteral("[hi] Thank you"));
        // One more trailing space makes a different key, so the translator is called again and the
        // count goes from 1 to 2. Trimming the key would hand back the text without its space.
        QCOMPARE(m_calls, 1);
        // The key is the text exactly as given.
        QCOMPARE(*awaitTask(enhanced().translateText(QStringLiteral("Thank you "))).value, QStringLiteral("[hi] Thank you "));
        QCOMPARE(m_calls, 2);

        // The `co_return` after the throw is never reached, but it makes the lambda a coroutine.
        // Without it the lambda would be an ordinary function that throws while being called,
        // instead of a task that fails when awaited.
        TranslationService::instance().setTranslatorForTests([](QString, QString) -> QCoro::Task<QString> {
            throw std::runtime_error("translator down");
            co_return QString();
        });
        QCOMPARE(*awaitTask(enhanced().translateText(QStringLiteral("Goodbye"))).value, QStringLiteral("Goodbye"));
        QVERIFY(!enhanced().cachedTranslation(QStringLiteral("Goodbye")).has_value());
        // These are the two "Thank you" entries from above. The failed text fell back to its
        // original wording without being stored, so a later call can try it again.
        QCOMPARE(enhanced().cacheSize(), 2);
    }

    void initialisationDropsEntriesOlderThanADay()
    {
        setLanguage(QStringLiteral("hi"));
        useMarkingTranslator();
        const QDateTime start(QDate(2024, 3, 12), QTime(9, 0));
        QDateTime clock = start;
        // The clock is captured by reference, so each later assignment to `clock` moves the time
        // the service sees.
        enhanced().setClockForTests([&clock] { return clock; });
        awaitTask(enhanced().translateText(QStringLiteral("Old entry")));
        clock = start.addMSecs(1);
        awaitTask(enhanced().translateText(QStringLiteral("Day old entry")));
        clock = start.addSecs(3600);
        awaitTask(enhanced().translateText(QStringLiteral("Fresh entry")));

        // The entries were made at 0 ms, 1 ms and 1 hour after the start. Seen from one day and 1
        // ms after it, they are 24 hours and 1 ms, exactly 24 hours, and 23 hours and 1 ms old, so
        // just the first is past the limit.
        clock = start.addDays(1).addMSecs(1);
        QVERIFY(awaitTask(enhanced().initialize()).ok());
        QVERIFY(!enhanced().cachedTranslation(QStringLiteral("Old entry")).has_value());
        // Exactly 24 hours old stays.
        QVERIFY(enhanced().cachedTranslation(QStringLiteral("Day old entry")).has_value());
        QVERIFY(enhanced().cachedTranslation(QStringLiteral("Fresh entry")).has_value());
        QCOMPARE(enhanced().cacheSize(), 2);
        // A cached entry is answered whatever its age.
        clock = start.addDays(5);
        // Age counts when `initialize()` runs, not on lookup: the entry is now almost five days
        // old, yet it is returned and the translator stays at 0 calls.
        m_calls = 0;
        QCOMPARE(*awaitTask(enhanced().translateText(QStringLiteral("Fresh entry"))).value, QStringLiteral("[hi] Fresh entry"));
        QCOMPARE(m_calls, 0);
    }

    void recordRules_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QStringList>("exclude");
        QTest::addColumn<QStringList>("forceInclude");
        QTest::addColumn<QString>("expected");

        // The description is trimmed before translation, so its two outer spaces are missing from
        // the result. The single word "ACTIVE" stays, and so does the name field although it has
        // three words.
        QTest::newRow("exclude id")
            << R"({"id":"abc def ghi jkl","image_url":"img one two","product_name":"Masala Dosa Special","status":"ACTIVE","description":"  Crispy rice crepe  ","created_date":"12 March 2024"})"
            << QStringList{"id"} << QStringList{}
            << R"({"id":"abc def ghi jkl","image_url":"img one two","product_name":"Masala Dosa Special","status":"ACTIVE","description":"[hi] Crispy rice crepe","created_date":"12 March 2024"})";
        // Compare with the next row: `order_id` and `is_open` hold the same values there but stay
        // as written. An empty exclude list switches off the fixed rules for such fields as well,
        // not just the caller's own entries.
        QTest::newRow("empty exclude list excludes nothing")
            << R"({"image_url":"http://cdn.example/a b c","created_date":"12 March 2024","order_id":"order of the day","is_open":"open all night"})"
            << QStringList{} << QStringList{}
            << R"({"image_url":"http://cdn.example/a b c","created_date":"[hi] 12 March 2024","order_id":"[hi] order of the day","is_open":"[hi] open all night"})";
        // The entry "zzz" matches none of the fields. That the list has an entry at all is enough
        // to bring the fixed rules into force.
        QTest::newRow("fixed endings and words with an exclude entry")
            << R"({"order_id":"order of the day","is_open":"open all night","updated_timestamp":"late last night","note":"deliver to the back door"})"
            << QStringList{"zzz"} << QStringList{}
            << R"({"order_id":"order of the day","is_open":"open all night","updated_timestamp":"late last night","note":"[hi] deliver to the back door"})";
        // The entry needs to be just a part of the field name: "NOTE" is found in `Store_Note`.
        QTest::newRow("exclude entry matched case-insensitively")
            << R"({"Store_Note":"open on all holidays","Remark":"ring the bell twice"})"
            << QStringList{"NOTE"} << QStringList{}
            << R"({"Store_Note":"open on all holidays","Remark":"[hi] ring the bell twice"})";
        // Even the force list does not reach these: `user` is named in it and still keeps "John
        // Smith". `User_Title` shows that the word "user" inside a longer field name does not by
        // itself make it a name field.
        QTest::newRow("name fields are never translated")
            << R"({"address_name":"Home Sweet Home Address","username":"the big boss","user":"John Smith","User_Title":"Head chef of the house"})"
            << QStringList{} << QStringList{"address", "user"}
            << R"({"address_name":"Home Sweet Home Address","username":"the big boss","user":"John Smith","User_Title":"[hi] Head chef of the house"})";
        // "Pune" and "Paneer" are single words of 4 and 6 letters and stay. "Extraordinary" is
        // also a single word but has 13 letters and is translated, as is "New Delhi" with its
        // space.
        QTest::newRow("one short word is left, two words are not")
            << R"({"city":"Pune","state":"New Delhi","label":"Paneer","kind":"Extraordinary"})"
            << QStringList{} << QStringList{}
            << R"({"city":"Pune","state":"[hi] New Delhi","label":"Paneer","kind":"[hi] Extraordinary"})";
        // The list is matched without regard to case, as "CITY" finds `city`. It also lifts the
        // checks on the value: "ABC_12" and "X" are translated here, while similar values in the
        // next row are left alone.
        QTest::newRow("force include overrides the field choice")
            << R"({"city":"Pune","code":"ABC_12","sku":"X"})"
            << QStringList{} << QStringList{"CITY", "code", "sku"}
            << R"({"city":"[hi] Pune","code":"[hi] ABC_12","sku":"[hi] X"})";
        // These field names do not rescue a value that looks like no prose: a single character,
        // digits, a code in capitals, or text holding a mail address, a web address or an image
        // file name. "Dosa" is translated under `category` although a short word like "Pune" stays
        // under `city`, so the field name does count for short words.
        QTest::newRow("field choice rules")
            << R"({"message":"x","title":"12345","text":"ABC-12_X","description":"write to a@b.in please","content":"see shop.com for more","about":"https link","bio":"logo.png here","skill":"photo.jpg there","category":"Dosa","remark":"  ok  "})"
            << QStringList{} << QStringList{}
            << R"({"message":"x","title":"12345","text":"ABC-12_X","description":"write to a@b.in please","content":"see shop.com for more","about":"https link","bio":"logo.png here","skill":"photo.jpg there","category":"[hi] Dosa","remark":"  ok  "})";
        // Excluding "tags" and "image" has no effect on lists. Strings in them are translated with
        // their spaces, so " a b " gives two spaces after the mark, unlike the trimmed description
        // in the first row. Blank strings, numbers, null and records inside a list stay as they
        // are.
        QTest::newRow("lists under any key, untrimmed")
            << R"({"tags":["spicy food"," ","veg",5,null,{"title":"in a list"}],"image_urls":[" a b "],"empty":[]})"
            << QStringList{"tags", "image"} << QStringList{}
            << R"({"tags":["[hi] spicy food"," ","[hi] veg",5,null,{"title":"in a list"}],"image_urls":["[hi]  a b "],"empty":[]})";
        QTest::newRow("other values untouched, nested records not entered")
            << R"({"price":12.5,"count":7,"whole":12.0,"active":true,"missing":null,"meta":{"description":"nested long text"},"blank":"   "})"
            << QStringList{} << QStringList{}
            << R"({"price":12.5,"count":7,"whole":12.0,"active":true,"missing":null,"meta":{"description":"nested long text"},"blank":"   "})";
    }
    void recordRules()
    {
        QFETCH(QString, record);
        QFETCH(QStringList, exclude);
        QFETCH(QStringList, forceInclude);
        QFETCH(QString, expected);
        setLanguage(QStringLiteral("hi"));
        useMarkingTranslator();
        const Json input = Json::parse(record.toStdString());
        const auto out = awaitTask(enhanced().translateApiResponse(input, exclude, forceInclude));
        QVERIFY(out.ok());
        // The expected text is parsed and written out again like the result, so the layout of the
        // literals above does not matter.
        QCOMPARE(jsonText(*out.value), jsonText(Json::parse(expected.toStdString())));
    }

    void batchWorksInChunksOfFiveWithPauses()
    {
        setLanguage(QStringLiteral("hi"));
        useSlowTranslator();
        // The long pause is given to batches alone, so the time measured at the end comes from the
        // gaps between chunks.
        enhanced().setPausesForTests(30ms, 1ms);
        QStringList texts;
        for (int i = 1; i <= 12; ++i)
            texts << QStringLiteral("text %1").arg(i);
        QElapsedTimer elapsed;
        elapsed.start();
        const auto out = awaitTask(enhanced().translateBatch(texts));
        QVERIFY(out.ok());
        QCOMPARE(out.value->size(), 12);
        // Results must come back in the order of the input, even though the texts of a chunk run
        // side by side.
        for (int i = 0; i < 12; ++i)
            QCOMPARE(out.value->at(i), "[hi] " + texts[i]);
        QCOMPARE(m_maxInFlight, 5);
        // Every text of a chunk starts before any of it ends; the next chunk starts after all have ended.
        const auto chunkOf = [](const QString &event) { return (event.section(' ', 1).toInt() - 1) / 5; };
        int lastChunk = 0;
        for (const auto &event : std::as_const(m_events)) {
            QVERIFY(chunkOf(event) >= lastChunk);
            lastChunk = chunkOf(event);
        }
        // A chunk leaves two events per text, so the 12 texts give 10, 10 and 4 events. The chunks
        // therefore begin at positions 0, 10 and 20, and the first half of each must be starts.
        QCOMPARE(m_events.mid(0, 5).filter("start:").size(), 5);
        QCOMPARE(m_events.mid(10, 5).filter("start:").size(), 5);
        QCOMPARE(m_events.mid(20, 2).filter("start:").size(), 2);
        // Two pauses of 30 ms (shortened) between three chunks.
        QVERIFY2(elapsed.elapsed() >= 55, qPrintable(QString::number(elapsed.elapsed())));
    }

    void recordListWorksInChunksOfThree()
    {
        setLanguage(QStringLiteral("hi"));
        useSlowTranslator();
        enhanced().setPausesForTests(1ms, 30ms);
        Json records = Json::array();
        for (int i = 1; i <= 7; ++i)
            records.push_back({{"id", i}, {"description", toStd(QStringLiteral("record %1").arg(i))}});
        // A list may hold values that are not records. This one makes eight elements, so the
        // chunks hold 3, 3 and 2, and it must come back unchanged in its place.
        records.push_back("not a record");
        QElapsedTimer elapsed;
        elapsed.start();
        const auto out = awaitTask(enhanced().translateApiResponseList(records, {"id"}));
        QVERIFY(out.ok());
        QCOMPARE(out.value->size(), size_t(8));
        for (int i = 0; i < 7; ++i) {
            QCOMPARE((*out.value)[i].at("id"), Json(i + 1));
            QCOMPARE(jsonText((*out.value)[i].at("description")), QStringLiteral("[hi] record %1").arg(i + 1));
        }
        QCOMPARE((*out.value)[7], Json("not a record"));
        // Each record has one text to translate, so the peak of running translations equals the
        // number of records worked on at once. A second text per record could raise it.
        QCOMPARE(m_maxInFlight, 3);
        QCOMPARE(m_events.mid(0, 3).filter("start:").size(), 3);
        // Three records leave six events, so the second chunk starts at position 6.
        QCOMPARE(m_events.mid(6, 3).filter("start:").size(), 3);
        // Two gaps of 30 ms make 60 ms; the limit of 55 leaves a little room for timers that fire
        // early.
        QVERIFY2(elapsed.elapsed() >= 55, qPrintable(QString::number(elapsed.elapsed())));
    }

    void preloadTranslatesTheCommonWords()
    {
        setLanguage(QStringLiteral("ta"));
        useMarkingTranslator();
        // A change to the word list has to be followed here and in the `text_count` of the preload
        // trace below. As the cache is keyed by text, 39 calls and 39 entries also show that no
        // word is listed twice.
        QCOMPARE(EnhancedTranslationService::commonWords().size(), 39);
        QCOMPARE(EnhancedTranslationService::commonWords().first(), QStringLiteral("Home"));
        QCOMPARE(EnhancedTranslationService::commonWords().last(), QStringLiteral("Optional"));
        QVERIFY(awaitTask(enhanced().preloadCommonTranslations()).ok());
        QCOMPARE(m_calls, 39);
        QCOMPARE(enhanced().cacheSize(), 39);
        QCOMPARE(enhanced().cachedTranslation(QStringLiteral("View All")), std::optional<QString>("[ta] View All"));
    }

    void operationsRunInsideTheirTraces()
    {
        TraceRecorder recorder;
        // Installed before any of the operations run, since traces opened earlier would not be
        // recorded.
        PerformanceService::instance().setClientForTests(&recorder);
        setLanguage(QStringLiteral("hi"));
        useMarkingTranslator();

        awaitTask(enhanced().initialize());
        // `attributesOf` returns the first match, so this batch of two runs before the list and
        // the preload. A batch trace opened by one of those would come later and not be the one
        // compared.
        awaitTask(enhanced().translateBatch({"one text", "two text"}));
        awaitTask(enhanced().translateApiResponse(parsed(R"({"a":1,"description":"three text"})")));
        awaitTask(enhanced().translateApiResponseList(Json::array({parsed(R"({"title":"four text"})")})));
        awaitTask(enhanced().preloadCommonTranslations());

        using A = PerformanceService::Attributes;
        QCOMPARE(recorder.attributesOf("enhanced_translation_init"),
                 (A{{"category", "translation"}, {"operation", "initialize"}}));
        QCOMPARE(recorder.attributesOf("translation_batch"),
                 (A{{"category", "translation"}, {"operation", "batch"}, {"text_count", "2"}, {"language", "hi"}}));
        QCOMPARE(recorder.attributesOf("translation_en_to_hi"),
                 (A{{"from_language", "en"}, {"to_language", "hi"}, {"category", "translation"}}));
        // The count of 2 covers both fields of the record, including the number that is not
        // translated.
        QCOMPARE(recorder.attributesOf("translation_api_response"),
                 (A{{"category", "translation"}, {"operation", "api_response"}, {"field_count", "2"}, {"language", "hi"}}));
        QCOMPARE(recorder.attributesOf("translation_api_response_list"),
                 (A{{"category", "translation"}, {"operation", "api_response_list"}, {"response_count", "1"}, {"language", "hi"}}));
        QCOMPARE(recorder.attributesOf("translation_preload_common"),
                 (A{{"category", "translation"}, {"operation", "preload"}, {"text_count", "39"}, {"language", "hi"}}));
    }
};

DORMEK_TEST_GUILESS_MAIN(TestTranslation)
} // namespace test_translation

#include "test_translation.moc"
