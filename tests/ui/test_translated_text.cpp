#include "core/preferences.h"
#include "core/secure_storage.h"
#include "core/translation_service.h"
#include "support/test_helpers.h"
#include "ui/translated_text.h"
#include <QLabel>
#include <QProgressBar>
#include <QtTest>
#include <qcoro/qcorotimer.h>
#include <stdexcept>

using namespace std::chrono_literals;

class TestTranslatedText : public QObject
{
    Q_OBJECT

    void setLanguage(const QString &language)
    {
        Preferences::setString(QStringLiteral("selected_language"), language);
        QVERIFY(awaitTask(TranslationService::instance().initialize()).ok());
    }

    // Translations take the delay given per text (20 ms otherwise).
    int m_calls = 0;
    QMap<QString, int> m_delays;
    void useSlowTranslator()
    {
        TranslationService::instance().setTranslatorForTests([this](QString text, QString language) -> QCoro::Task<QString> {
            ++m_calls;
            co_await QCoro::sleepFor(std::chrono::milliseconds(m_delays.value(text, 20)));
            if (text == QLatin1String("fails"))
                throw std::runtime_error("translator down");
            co_return "[" + language + "] " + text;
        });
    }

    static QLabel *label(TranslatedText &t) { return t.findChild<QLabel *>(QStringLiteral("translatedTextLabel")); }
    static QProgressBar *bar(TranslatedText &t)
    {
        return t.findChild<QProgressBar *>(QStringLiteral("translatedTextLoadingBar"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        Preferences::useInMemoryStore();
        SecureStorage::useMemoryOnly();
    }

    void init()
    {
        m_calls = 0;
        m_delays.clear();
        useSlowTranslator();
        setLanguage(QStringLiteral("en"));
    }

    void cleanup() { TranslationService::instance().setTranslatorForTests({}); }

    void englishShowsTheTextAtOnce()
    {
        TranslatedText text(QStringLiteral("Add Product"));
        text.show();
        QVERIFY(!text.isTranslating());
        QVERIFY(bar(text)->isHidden());
        QCOMPARE(label(text)->text(), QStringLiteral("Add Product"));
        spinEventLoop(40);
        QCOMPARE(m_calls, 0);
        QCOMPARE(label(text)->text(), QStringLiteral("Add Product"));
    }

    void otherLanguagesShowTheLoadingBarWhileTranslating()
    {
        setLanguage(QStringLiteral("hi"));
        TranslatedText text(QStringLiteral("Add Product"));
        text.show();
        QVERIFY(text.isTranslating());
        QVERIFY(bar(text)->isVisible());
        QCOMPARE(bar(text)->size(), QSize(100, 16));
        QVERIFY(label(text)->isHidden());
        QTRY_VERIFY(!text.isTranslating());
        QVERIFY(bar(text)->isHidden());
        QVERIFY(label(text)->isVisible());
        QCOMPARE(label(text)->text(), QStringLiteral("[hi] Add Product"));
        QCOMPARE(m_calls, 1);
    }

    void withoutATranslatorTheTextStaysAsWritten()
    {
        TranslationService::instance().setTranslatorForTests({});
        setLanguage(QStringLiteral("hi"));
        TranslatedText text(QStringLiteral("Orders"));
        QVERIFY(!text.isTranslating());
        QCOMPARE(label(text)->text(), QStringLiteral("Orders"));
    }

    void blankTextsNeverTranslate()
    {
        setLanguage(QStringLiteral("hi"));
        TranslatedText text(QStringLiteral("   "));
        QVERIFY(!text.isTranslating());
        QVERIFY(bar(text)->isHidden());
        QCOMPARE(label(text)->text(), QStringLiteral("   "));
        spinEventLoop(40);
        QCOMPARE(m_calls, 0);
    }

    void aNewTextIsTranslatedAndAStaleAnswerDropped()
    {
        setLanguage(QStringLiteral("hi"));
        m_delays = {{QStringLiteral("First"), 80}, {QStringLiteral("Second"), 10}};
        TranslatedText text(QStringLiteral("First"));
        text.setText(QStringLiteral("First"));   // the same text changes nothing
        QCOMPARE(m_calls, 1);
        text.setText(QStringLiteral("Second"));
        QCOMPARE(m_calls, 2);
        QTRY_COMPARE(label(text)->text(), QStringLiteral("[hi] Second"));
        spinEventLoop(120);
        QCOMPARE(label(text)->text(), QStringLiteral("[hi] Second"));
        QVERIFY(!text.isTranslating());
    }

    void aFailedTranslationShowsTheText()
    {
        setLanguage(QStringLiteral("hi"));
        TranslatedText text(QStringLiteral("fails"));
        QTRY_VERIFY(!text.isTranslating());
        QCOMPARE(label(text)->text(), QStringLiteral("fails"));
    }

    void closingWhileTranslatingIsSafe()
    {
        setLanguage(QStringLiteral("hi"));
        auto *text = new TranslatedText(QStringLiteral("Gone soon"));
        QVERIFY(text->isTranslating());
        delete text;
        spinEventLoop(50);
        QCOMPARE(m_calls, 1);
    }

    void lineLimitElidesTheLastLine()
    {
        TranslatedText text(QStringLiteral("A rather long product name that cannot fit on two short lines of a small card"));
        text.setMaxLines(2);
        text.setOverflow(Qt::ElideRight);
        text.resize(120, 200);
        text.show();
        QVERIFY(QTest::qWaitForWindowExposed(&text));
        const QStringList lines = label(text)->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.last().endsWith(QChar(0x2026)), qPrintable(lines.last()));
        QVERIFY(text.translatedText().startsWith(lines.first()));

        text.setOverflow(Qt::ElideNone);
        const QStringList clipped = label(text)->text().split(QLatin1Char('\n'));
        QCOMPARE(clipped.size(), 2);
        QVERIFY(!clipped.last().endsWith(QChar(0x2026)));
    }

    void wrapperKeepsTheScopeValues_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("scope");
        QTest::newRow("en") << "en" << false;
        QTest::newRow("hi") << "hi" << true;
    }
    void wrapperKeepsTheScopeValues()
    {
        QFETCH(QString, language);
        QFETCH(bool, scope);
        setLanguage(language);
        auto *content = new QLabel(QStringLiteral("Saved addresses"));
        UniversalTranslationWrapper wrapper(content, {"@", ".com", "+", "ID:"});
        QCOMPARE(wrapper.child(), content);
        QCOMPARE(content->parentWidget(), &wrapper);
        QCOMPARE(wrapper.excludePatterns(), (QStringList{"@", ".com", "+", "ID:"}));
        QVERIFY(wrapper.translations().isEmpty());
        QCOMPARE(wrapper.providesScope(), scope);
    }
};

QTEST_MAIN(TestTranslatedText)
#include "test_translated_text.moc"
