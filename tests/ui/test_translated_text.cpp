/*
 * Checks a label that shows English text as written and, in another language, hides it behind a
 * loading bar until an asynchronous translator answers. The translation service is one shared
 * instance, so init() installs a test translator that counts its calls and answers "[language]
 * text", and cleanup() removes it. A call waits on the gate registered for its text with hold(),
 * or else on the shared gate that init() has released, which lets a test choose the order in which
 * two answers arrive. Language and gates are set before the widget is built, because its
 * constructor already starts the translation.
 */
#include "core/preferences.h"
#include "core/secure_storage.h"
#include "core/translation_service.h"
#include "support/test_gate.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/translated_text.h"
#include <QLabel>
#include <QProgressBar>
#include <QtTest>
#include <map>
#include <memory>
#include <stdexcept>

namespace test_translated_text {

using namespace std::chrono_literals;

class TestTranslatedText : public QObject
{
    Q_OBJECT

    void setLanguage(const QString &language)
    {
        // The preference is stored before initialize() runs, so that the service starts again with
        // the new language.
        Preferences::setString(QStringLiteral("selected_language"), language);
        QVERIFY(awaitTask(TranslationService::instance().initialize()).ok());
    }

    // A translation ends when the test releases its text's gate; the others end on the next turn.
    int m_calls = 0;
    TestGate m_open;
    std::map<QString, std::unique_ptr<TestGate>> m_held;
    // Call this before the text reaches a widget: translate() chooses its gate once, when it is
    // called, and does not notice one added later. Holding the same text again destroys its
    // earlier gate.
    void hold(const QString &text) { m_held[text] = std::make_unique<TestGate>(); }
    // The parameters are taken by value because the coroutine outlives the call that started it;
    // references could dangle after the first wait.
    QCoro::Task<QString> translate(QString text, QString language)
    {
        // Counted before the first wait, so m_calls rises even while the answer is still held
        // back.
        ++m_calls;
        auto held = m_held.find(text);
        // m_held keeps ownership of the gate, so its entry must stay until the calls waiting on it
        // have gone on.
        co_await (held != m_held.end() ? held->second.get() : &m_open)->wait();
        // This one text ends in an exception instead of an answer, for the test of a failed
        // translation.
        if (text == QLatin1String("fails"))
            throw std::runtime_error("translator down");
        co_return "[" + language + "] " + text;
    }
    void useGatedTranslator()
    {
        TranslationService::instance().setTranslatorForTests(
            [this](QString text, QString language) { return translate(std::move(text), std::move(language)); });
    }

    // The children are found by object name, so a renaming in the widget has to be repeated here.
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
        m_open.release();
        m_held.clear();
        useGatedTranslator();
        setLanguage(QStringLiteral("en"));
    }

    // The installed lambda captures this test object, while the service lives on after the test.
    void cleanup() { TranslationService::instance().setTranslatorForTests({}); }

    void englishShowsTheTextAtOnce()
    {
        TranslatedText text(QStringLiteral("Add Product"));
        text.show();
        QVERIFY(!text.isTranslating());
        QVERIFY(bar(text)->isHidden());
        QCOMPARE(label(text)->text(), QStringLiteral("Add Product"));
        // Gives a task that was started by mistake its turn, so that a count of 0 does not just
        // mean "not yet".
        QCoreApplication::processEvents();
        QCOMPARE(m_calls, 0);
        QCOMPARE(label(text)->text(), QStringLiteral("Add Product"));
    }

    void otherLanguagesShowTheLoadingBarWhileTranslating()
    {
        setLanguage(QStringLiteral("hi"));
        TranslatedText text(QStringLiteral("Add Product"));
        text.show();
        // Even an open gate answers only on a later turn of the event loop, so the loading state
        // can still be seen here.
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
        // Takes out what init() installed; without a translator no waiting state begins, whatever
        // the language.
        TranslationService::instance().setTranslatorForTests({});
        setLanguage(QStringLiteral("hi"));
        TranslatedText text(QStringLiteral("Orders"));
        QVERIFY(!text.isTranslating());
        QCOMPARE(label(text)->text(), QStringLiteral("Orders"));
    }

    void blankTextsNeverTranslate()
    {
        setLanguage(QStringLiteral("hi"));
        // White space alone counts as blank, yet the label keeps all three spaces untrimmed.
        TranslatedText text(QStringLiteral("   "));
        QVERIFY(!text.isTranslating());
        QVERIFY(bar(text)->isHidden());
        QCOMPARE(label(text)->text(), QStringLiteral("   "));
        QCoreApplication::processEvents();
        QCOMPARE(m_calls, 0);
    }

    void aNewTextIsTranslatedAndAStaleAnswerDropped()
    {
        setLanguage(QStringLiteral("hi"));
        hold(QStringLiteral("First"));
        hold(QStringLiteral("Second"));
        TranslatedText text(QStringLiteral("First"));
        text.setText(QStringLiteral("First"));   // the same text changes nothing
        QCOMPARE(m_calls, 1);
        text.setText(QStringLiteral("Second"));
        // The second call starts while the first is still held: 1 + 1 = 2.
        QCOMPARE(m_calls, 2);

        m_held[QStringLiteral("Second")]->release();
        QTRY_COMPARE(label(text)->text(), QStringLiteral("[hi] Second"));
        QVERIFY(!text.isTranslating());
        // The older answer arrives last and is dropped.
        m_held[QStringLiteral("First")]->release();
        // At 0 the old call has passed its gate; the extra turn below then gives its answer the
        // chance to reach the label.
        QTRY_COMPARE(m_held[QStringLiteral("First")]->waiting(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(label(text)->text(), QStringLiteral("[hi] Second"));
        QVERIFY(!text.isTranslating());
    }

    void aStaleAnswerArrivingFirstIsDropped()
    {
        setLanguage(QStringLiteral("hi"));
        hold(QStringLiteral("First"));
        hold(QStringLiteral("Second"));
        TranslatedText text(QStringLiteral("First"));
        text.setText(QStringLiteral("Second"));
        m_held[QStringLiteral("First")]->release();
        QTRY_COMPARE(m_held[QStringLiteral("First")]->waiting(), 0);
        QCoreApplication::processEvents();
        QVERIFY(text.isTranslating());   // still waiting for the newer text
        QVERIFY(label(text)->text() != QStringLiteral("[hi] First"));
        m_held[QStringLiteral("Second")]->release();
        QTRY_COMPARE(label(text)->text(), QStringLiteral("[hi] Second"));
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
        hold(QStringLiteral("Gone soon"));
        // Made on the heap so that it can be destroyed in the middle of its translation.
        auto *text = new TranslatedText(QStringLiteral("Gone soon"));
        QVERIFY(text->isTranslating());
        delete text;
        // The answer arrives for a text that is no longer there.
        m_held[QStringLiteral("Gone soon")]->release();
        // The gate belongs to the test and not to the widget, so it can still be released and
        // asked after the delete.
        QTRY_COMPARE(m_held[QStringLiteral("Gone soon")]->waiting(), 0);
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
        // The line breaks are in the label's own text, so splitting it at '\n' counts the lines
        // shown.
        const QStringList lines = label(text)->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        // 0x2026 is the ellipsis, a single character and not three dots.
        QVERIFY2(lines.last().endsWith(QChar(0x2026)), qPrintable(lines.last()));
        QVERIFY(text.translatedText().startsWith(lines.first()));

        text.setOverflow(Qt::ElideNone);
        // Read without a turn of the event loop, so setOverflow() itself has to lay the text out
        // again.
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
        // The wrapper becomes the parent of the content and so deletes it, which is why the
        // content is on the heap.
        auto *content = new QLabel(QStringLiteral("Saved addresses"));
        UniversalTranslationWrapper wrapper(content, {"@", ".com", "+", "ID:"});
        QCOMPARE(wrapper.child(), content);
        QCOMPARE(content->parentWidget(), &wrapper);
        QCOMPARE(wrapper.excludePatterns(), (QStringList{"@", ".com", "+", "ID:"}));
        QVERIFY(wrapper.translations().isEmpty());
        QCOMPARE(wrapper.providesScope(), scope);
    }
};

DORMEK_TEST_MAIN(TestTranslatedText)
} // namespace test_translated_text

#include "test_translated_text.moc"
