#pragma once
#include "core/json.h"
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// The display language and the translation of one English text. There is no
// translation back-end: a text is answered as written.
class TranslationService
{
public:
    static TranslationService &instance();

    // A language code; "en" until initialize() has read the preference.
    QString currentLanguage() const { return m_currentLanguage; }

    // Reads the display language from the preference "selected_language".
    QCoro::Task<> initialize();
    QCoro::Task<QString> translateFromEnglish(QString text);

    // Tests stand in a translator to see what would be translated.
    using Translator = std::function<QCoro::Task<QString>(QString text, QString language)>;
    void setTranslatorForTests(Translator translator);

private:
    TranslationService() = default;
    QCoro::Task<> loadSavedLanguage();

    QString m_currentLanguage = QStringLiteral("en");
    Translator m_translator;
};

// Cached and batched translation of texts and of back-end records.
class EnhancedTranslationService
{
public:
    static EnhancedTranslationService &instance();

    static constexpr std::chrono::hours kCacheLifetime{24};
    static constexpr int kBatchChunkSize = 5;
    static constexpr std::chrono::milliseconds kBatchPause{100};
    static constexpr int kRecordChunkSize = 3;
    static constexpr std::chrono::milliseconds kRecordChunkPause{200};

    // The words translated ahead at start-up.
    static const QStringList &commonWords();

    bool isTranslationNeeded() const;

    // Loads the display language, then drops cache entries older than a day.
    QCoro::Task<> initialize();
    QCoro::Task<QString> translateText(QString text);
    // Same length and order; the list itself when no translation is needed.
    QCoro::Task<QStringList> translateBatch(QStringList texts);
    QCoro::Task<> preloadCommonTranslations();
    // Translates the text values worth translating; the record itself for "en".
    QCoro::Task<Json> translateApiResponse(Json record, QStringList excludeFields = {}, QStringList forceIncludeFields = {});
    // A JSON array of records; the array itself for "en".
    QCoro::Task<Json> translateApiResponseList(Json records, QStringList excludeFields = {},
                                               QStringList forceIncludeFields = {});

    // The record rules; keys are given in lower case, texts trimmed.
    static bool shouldExcludeField(const QString &lowerKey, const QStringList &excludeFields);
    static bool isNameField(const QString &lowerKey);
    static bool shouldForceInclude(const QString &lowerKey, const QStringList &forceIncludeFields);
    static bool shouldTranslateField(const QString &lowerKey, const QString &text);

    std::optional<QString> cachedTranslation(const QString &text) const;
    int cacheSize() const { return int(m_translationCache.size()); }

    // Tests: shorter pauses, a chosen clock, an empty cache.
    void setPausesForTests(std::chrono::milliseconds batchPause, std::chrono::milliseconds recordChunkPause);
    void setClockForTests(std::function<QDateTime()> clock);
    void resetForTests();

private:
    EnhancedTranslationService() = default;
    void cleanExpiredCache();
    QDateTime now() const;
    QString language() const;
    QCoro::Task<QStringList> translateInChunks(QStringList texts);
    QCoro::Task<Json> translateFields(Json record, QStringList excludeFields, QStringList forceIncludeFields);
    QCoro::Task<Json> translateRecordsInChunks(Json records, QStringList excludeFields, QStringList forceIncludeFields);

    QHash<QString, QString> m_translationCache;
    QHash<QString, QDateTime> m_cacheTimestamps;
    std::chrono::milliseconds m_batchPause = kBatchPause;
    std::chrono::milliseconds m_recordChunkPause = kRecordChunkPause;
    std::function<QDateTime()> m_clock;
};
