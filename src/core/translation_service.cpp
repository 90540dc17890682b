/*
 * Translates English texts, lists of texts and JSON records into the display language, with a
 * cache in memory. TranslationService holds the language and an optional translator, and answers a
 * text unchanged when none is set; EnhancedTranslationService adds the cache, the chunking and the
 * performance traces. Lists of records are split into records and records into fields, and both
 * these and plain batches end in translateText(), which reads and fills the cache. While the
 * language is "en", the translation calls hand back their input. initialize() therefore has to run
 * first, because the language stays "en" until then.
 */
#include "core/translation_service.h"
#include "core/performance_service.h"
#include "core/preferences.h"
#include <QRegularExpression>
#include <qcoro/qcorotimer.h>
#include <vector>

namespace {
const QString kEnglish = QStringLiteral("en");
const QString kCategory = QStringLiteral("category");
const QString kTranslation = QStringLiteral("translation");
const QString kOperation = QStringLiteral("operation");
const QString kLanguage = QStringLiteral("language");
const QString kTextCount = QStringLiteral("text_count");
const QString kInitTrace = QStringLiteral("enhanced_translation_init");
const QString kInitOperation = QStringLiteral("initialize");
const QString kBatchTrace = QStringLiteral("translation_batch");
const QString kBatchOperation = QStringLiteral("batch");
const QString kPreloadTrace = QStringLiteral("translation_preload_common");
const QString kPreloadOperation = QStringLiteral("preload");
const QString kRecordTrace = QStringLiteral("translation_api_response");
const QString kRecordOperation = QStringLiteral("api_response");
const QString kFieldCount = QStringLiteral("field_count");
const QString kListTrace = QStringLiteral("translation_api_response_list");
const QString kListOperation = QStringLiteral("api_response_list");
const QString kResponseCount = QStringLiteral("response_count");
// Built outside the coroutines: GCC cannot put a braced list's backing array in a coroutine frame.
PerformanceService::Attributes traceAttributes(const QString &operation, const QString &countName = {}, qsizetype count = 0,
                                               const QString &language = {})
{
    PerformanceService::Attributes attributes{{kCategory, kTranslation}, {kOperation, operation}};
    // The count and the language go in together, and only when a count name is given. With
    // kInitOperation alone the result holds just the category and the operation.
    if (!countName.isEmpty()) {
        attributes.insert(countName, QString::number(count));
        attributes.insert(kLanguage, language);
    }
    return attributes;
}
} // namespace

// ---- TranslationService ----

TranslationService &TranslationService::instance()
{
    static TranslationService service;
    return service;
}

QCoro::Task<> TranslationService::initialize() { co_await loadSavedLanguage(); }

QCoro::Task<> TranslationService::loadSavedLanguage()
{
    try {
        // A missing preference and a failed read both end in "en", which switches translation off.
        m_currentLanguage = Preferences::maybeString(QStringLiteral("selected_language")).value_or(kEnglish);
    } catch (...) {
        m_currentLanguage = kEnglish;
    }
    // Nothing is awaited here; the co_return is what makes the function a coroutine, as its Task
    // return type needs.
    co_return;
}

QCoro::Task<QString> TranslationService::translateFromEnglish(QString text)
{
    // The language is read when the call is made, so a text goes out in the language current at
    // that moment.
    if (m_translator)
        co_return co_await m_translator(text, m_currentLanguage);
    co_return text;
}

void TranslationService::setTranslatorForTests(Translator translator) { m_translator = std::move(translator); }

// ---- EnhancedTranslationService ----

EnhancedTranslationService &EnhancedTranslationService::instance()
{
    static EnhancedTranslationService service;
    return service;
}

const QStringList &EnhancedTranslationService::commonWords()
{
    static const QStringList words{
        "Home", "Profile", "Settings", "Search", "Loading", "Error", "Success", "Save", "Cancel", "Edit",
        "Delete", "Add", "Remove", "View All", "Back", "Next", "Previous", "Continue", "Submit", "Upload",
        "Download", "Login", "Logout", "Register", "Forgot Password", "Reset Password", "Welcome", "Hello",
        "Goodbye", "Thank you", "Please wait", "Try again", "No results found", "Something went wrong",
        "Please try again later", "Connection error", "Invalid input", "Required field", "Optional"};
    return words;
}

QString EnhancedTranslationService::language() const { return TranslationService::instance().currentLanguage(); }

bool EnhancedTranslationService::isTranslationNeeded() const { return language() != kEnglish; }

// The replaceable clock lets cache entries age without real waiting. cleanExpiredCache() and the
// timestamps in translateText() both use it, so their times stay comparable.
QDateTime EnhancedTranslationService::now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }

QCoro::Task<> EnhancedTranslationService::initialize()
{
    // A coroutine lambda reads its captured this from the closure and not from the coroutine
    // frame, so the function object has to outlive the task. It is moved into traceOperation() for
    // that reason.
    std::function<QCoro::Task<>()> work = [this]() -> QCoro::Task<> {
        co_await TranslationService::instance().initialize();
        cleanExpiredCache();
    };
    auto attributes = traceAttributes(kInitOperation);
    co_await PerformanceService::instance().traceOperation<void>(kInitTrace, std::move(work), std::move(attributes));
}

// Walks the timestamps and removes each expired text from both maps, which are filled together
// under the same keys. It runs from initialize() only; lookups do not check the age of an entry.
void EnhancedTranslationService::cleanExpiredCache()
{
    const QDateTime current = now();
    const qint64 lifetimeMs = std::chrono::duration_cast<std::chrono::milliseconds>(kCacheLifetime).count();
    for (auto it = m_cacheTimestamps.begin(); it != m_cacheTimestamps.end();) {
        // The comparison is strict: an entry aged exactly 24 hours, 86,400,000 ms, stays, and one
        // millisecond more removes it.
        if (it.value().msecsTo(current) > lifetimeMs) {
            m_translationCache.remove(it.key());
            // erase() returns the next valid iterator, so the loop must not advance again in this
            // branch.
            it = m_cacheTimestamps.erase(it);
        } else {
            ++it;
        }
    }
}

// Blank texts are answered as they are. The cache key is the exact text, spaces included, so
// "Home" and " Home" are two entries. A failed translation returns the original and stores
// nothing, which means the next call tries again.
QCoro::Task<QString> EnhancedTranslationService::translateText(QString text)
{
    if (!isTranslationNeeded() || text.trimmed().isEmpty())
        co_return text;
    // There is no suspension between the lookup and the return, so no other insert can invalidate
    // the iterator in between.
    if (auto cached = m_translationCache.constFind(text); cached != m_translationCache.constEnd())
        co_return *cached;
    try {
        std::function<QCoro::Task<QString>()> work = [text]() {
            return TranslationService::instance().translateFromEnglish(text);
        };
        const QString translated = co_await PerformanceService::instance().traceTranslation<QString>(language(), std::move(work));
        // Stored only once the translation has arrived. Two overlapping calls for the same new
        // text therefore both translate it, and the later insert replaces the earlier one.
        m_translationCache.insert(text, translated);
        m_cacheTimestamps.insert(text, now());
        co_return translated;
    } catch (...) {
        co_return text;
    }
}

QCoro::Task<QStringList> EnhancedTranslationService::translateBatch(QStringList texts)
{
    if (!isTranslationNeeded())
        co_return texts;
    // The lambda holds its own copy of the list, so texts is still intact for the count below.
    std::function<QCoro::Task<QStringList>()> work = [this, texts]() { return translateInChunks(texts); };
    auto attributes = traceAttributes(kBatchOperation, kTextCount, texts.size(), language());
    QStringList translated =
        co_await PerformanceService::instance().traceOperation<QStringList>(kBatchTrace, std::move(work), std::move(attributes));
    co_return translated;
}

// Works through the list five at a time. Twelve texts run as chunks of 5, 5 and 2 with two pauses
// between them, 200 ms in total at the default setting.
QCoro::Task<QStringList> EnhancedTranslationService::translateInChunks(QStringList texts)
{
    QStringList out;
    for (qsizetype start = 0; start < texts.size(); start += kBatchChunkSize) {
        // Pausing before every chunk but the first means that a short list is not delayed and
        // nothing waits after the last chunk.
        if (start > 0)
            co_await QCoro::sleepFor(m_batchPause);
        // Tasks start eagerly: the whole chunk is in translation before the first is awaited.
        std::vector<QCoro::Task<QString>> running;
        // The upper bound is cut to the list's length: with twelve texts and start at 10 it is 12,
        // not 15.
        for (qsizetype i = start; i < std::min<qsizetype>(start + kBatchChunkSize, texts.size()); ++i)
            running.push_back(translateText(texts[i]));
        // Awaiting in starting order keeps the output aligned with the input, whichever task
        // finishes first.
        for (auto &task : running)
            out.append(co_await std::move(task));
    }
    co_return out;
}

// The translated list is dropped, since the purpose is the cache that translateText() fills on the
// way. With "en" the batch returns at once and nothing is cached.
QCoro::Task<> EnhancedTranslationService::preloadCommonTranslations()
{
    std::function<QCoro::Task<>()> work = [this]() -> QCoro::Task<> { co_await translateBatch(commonWords()); };
    auto attributes = traceAttributes(kPreloadOperation, kTextCount, commonWords().size(), language());
    co_await PerformanceService::instance().traceOperation<void>(kPreloadTrace, std::move(work), std::move(attributes));
}

bool EnhancedTranslationService::shouldExcludeField(const QString &lowerKey, const QStringList &excludeFields)
{
    // The fixed endings and words count only alongside an exclude entry: an empty list excludes nothing.
    for (const auto &entry : excludeFields) {
        // Matching is by substring: "date" also catches "updated_at". With one unrelated entry
        // such as "slug" in the list, "owner_id" is excluded through its ending.
        if (lowerKey.contains(entry.toLower()) || lowerKey.endsWith(QLatin1String("_id"))
            || lowerKey.endsWith(QLatin1String("_url")) || lowerKey.startsWith(QLatin1String("is_"))
            || lowerKey.contains(QLatin1String("timestamp")) || lowerKey.contains(QLatin1String("date")))
            return true;
    }
    return false;
}

// "name" matches anywhere in the key, as in "display_name", but "user" must be the whole key, so
// "user_bio" is not a name field.
bool EnhancedTranslationService::isNameField(const QString &lowerKey)
{
    return lowerKey.contains(QLatin1String("name")) || lowerKey.contains(QLatin1String("username"))
        || lowerKey == QLatin1String("user");
}

// A match only lets a field skip shouldTranslateField(). Exclusion and the name rule are tested
// earlier in translateFields() and still win.
bool EnhancedTranslationService::shouldForceInclude(const QString &lowerKey, const QStringList &forceIncludeFields)
{
    for (const auto &entry : forceIncludeFields)
        if (lowerKey.contains(entry.toLower()))
            return true;
    return false;
}

// Tests the shape of the text first, then the key, then the length. "Plumber" under "title" is
// translated because of its key; under "status" it is a single word of 7 characters and stays.
// "Electrician" has 11 characters and passes under either key.
bool EnhancedTranslationService::shouldTranslateField(const QString &lowerKey, const QString &text)
{
    static const QRegularExpression codeLike(QStringLiteral("^[A-Z0-9_-]+$"));
    static const QRegularExpression digitsOnly(QStringLiteral("^\\d+$"));
    static const QStringList translatableKeys{"title",      "description", "bio",     "about",
                                              "message",    "text",        "content", "profession",
                                              "service",    "category",    "skill",   "location"};
    if (text.size() <= 1)
        return false;
    // These refusals come before the key words, so a code like "AB-12" stays as it is even under
    // "title".
    if (codeLike.match(text).hasMatch() || digitsOnly.match(text).hasMatch())
        return false;
    // Mail addresses, links and image file names would stop working if they were translated.
    if (text.contains(QLatin1Char('@')) || text.startsWith(QLatin1String("http")) || text.contains(QLatin1String(".com"))
        || text.contains(QLatin1String(".png")) || text.contains(QLatin1String(".jpg")))
        return false;
    for (const auto &word : translatableKeys)
        if (lowerKey.contains(word))
            return true;
    // Splitting at spaces tells single words from phrases: "Open now" gives two parts and is
    // translated despite its 8 characters.
    if (text.split(QLatin1Char(' ')).size() == 1 && text.size() < 11)
        return false;
    return true;
}

QCoro::Task<Json> EnhancedTranslationService::translateApiResponse(Json record, QStringList excludeFields,
                                                                   QStringList forceIncludeFields)
{
    if (!isTranslationNeeded() || !record.is_object())
        co_return record;
    // This lambda is no coroutine itself. It passes its captures by value to translateFields(),
    // whose frame then owns copies, so the returned task does not depend on the closure.
    std::function<QCoro::Task<Json>()> work = [this, record, excludeFields, forceIncludeFields]() {
        return translateFields(record, excludeFields, forceIncludeFields);
    };
    auto attributes = traceAttributes(kRecordOperation, kFieldCount, qsizetype(record.size()), language());
    Json translated = co_await PerformanceService::instance().traceOperation<Json>(kRecordTrace, std::move(work), std::move(attributes));
    co_return translated;
}

QCoro::Task<Json> EnhancedTranslationService::translateFields(Json record, QStringList excludeFields,
                                                              QStringList forceIncludeFields)
{
    // The loop reads record and writes only to copy, so its iterators stay valid across the awaits
    // and skipped fields are already in the result.
    Json copy = record;
    for (auto it = record.begin(); it != record.end(); ++it) {
        const Json &value = it.value();
        if (value.is_string()) {
            const QString trimmed = fromStd(value.get<std::string>()).trimmed();
            if (trimmed.isEmpty())
                continue;
            const QString key = fromStd(it.key()).toLower();
            // The order matters: an excluded key or a name field is skipped even if it is also
            // listed in forceIncludeFields.
            if (shouldExcludeField(key, excludeFields) || isNameField(key)
                || (!shouldForceInclude(key, forceIncludeFields) && !shouldTranslateField(key, trimmed)))
                continue;
            // The trimmed text is what gets translated and cached, so spaces around the original
            // value are not carried over.
            copy[it.key()] = toStd(co_await translateText(trimmed));
        } else if (value.is_array()) {
            Json list = Json::array();
            // The key rules are not applied to list elements: each non-blank text is translated.
            // Blank texts, numbers and nested values are copied, so ["Home", 3, ""] still has
            // three elements in the same order.
            for (const auto &element : value) {
                if (element.is_string()) {
                    const QString text = fromStd(element.get<std::string>());
                    if (!text.trimmed().isEmpty()) {
                        list.push_back(toStd(co_await translateText(text)));
                        continue;
                    }
                }
                list.push_back(element);
            }
            copy[it.key()] = std::move(list);
        }
        // Numbers, flags, null and nested records keep their values.
    }
    co_return copy;
}

QCoro::Task<Json> EnhancedTranslationService::translateApiResponseList(Json records, QStringList excludeFields,
                                                                       QStringList forceIncludeFields)
{
    // Anything that is not an array is returned unchanged, as translateApiResponse() does with
    // anything that is not an object.
    if (!isTranslationNeeded() || !records.is_array())
        co_return records;
    std::function<QCoro::Task<Json>()> work = [this, records, excludeFields, forceIncludeFields]() {
        return translateRecordsInChunks(records, excludeFields, forceIncludeFields);
    };
    auto attributes = traceAttributes(kListOperation, kResponseCount, qsizetype(records.size()), language());
    Json translated = co_await PerformanceService::instance().traceOperation<Json>(kListTrace, std::move(work), std::move(attributes));
    co_return translated;
}

// Runs three records at a time. Seven records go as 3, 3 and 1 with two pauses, 400 ms in total by
// default. Each passes through translateApiResponse(), so it gets its own trace inside the list's
// trace, and an element that is no object comes back as it was.
QCoro::Task<Json> EnhancedTranslationService::translateRecordsInChunks(Json records, QStringList excludeFields,
                                                                       QStringList forceIncludeFields)
{
    Json out = Json::array();
    const size_t count = records.size();
    for (size_t start = 0; start < count; start += kRecordChunkSize) {
        if (start > 0)
            co_await QCoro::sleepFor(m_recordChunkPause);
        std::vector<QCoro::Task<Json>> running;
        for (size_t i = start; i < std::min(start + kRecordChunkSize, count); ++i)
            running.push_back(translateApiResponse(records[i], excludeFields, forceIncludeFields));
        // Awaited in starting order, so the records keep their positions.
        for (auto &task : running)
            out.push_back(co_await std::move(task));
    }
    co_return out;
}

// Looks only at the cache and never starts a translation. The text must match exactly, and nullopt
// means that it has not been stored.
std::optional<QString> EnhancedTranslationService::cachedTranslation(const QString &text) const
{
    auto it = m_translationCache.constFind(text);
    if (it == m_translationCache.constEnd())
        return std::nullopt;
    return *it;
}

void EnhancedTranslationService::setPausesForTests(std::chrono::milliseconds batchPause,
                                                   std::chrono::milliseconds recordChunkPause)
{
    m_batchPause = batchPause;
    m_recordChunkPause = recordChunkPause;
}

void EnhancedTranslationService::setClockForTests(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

// Restores the cache, pauses and clock of this object only; the language and the translator belong
// to TranslationService and are left alone.
void EnhancedTranslationService::resetForTests()
{
    m_translationCache.clear();
    m_cacheTimestamps.clear();
    m_batchPause = kBatchPause;
    m_recordChunkPause = kRecordChunkPause;
    m_clock = {};
}
