/*
 * Opens the pages listed by opened() while their reads fail, and checks that each says so in plain
 * words, the right number of times, with no technical text and no zero figure. pages_data crosses
 * the pages with six kinds of failure, and pages() brings the failure about through the backend's
 * override, the client's timeout or its address. The free functions gather the visible texts that
 * these checks read, and cleanup removes the override after each row.
 */
#include "support/refused_reads.h"
#include "core/api_service.h"
#include "core/spawn.h"
#include "support/fake_backend.h"
#include "ui/navigation/screen.h"
#include "ui/overlays/overlay_host.h"
#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>
#include <memory>
#include <utility>
#include <QtTest>

const QString RefusedReadsTest::kRefusal = QStringLiteral("These records are closed to you");

const QStringList &machineryWords()
{
    static const QStringList words{QStringLiteral("Exception"),     QStringLiteral("ApiException"),
                                   QStringLiteral("FormatException"), QStringLiteral("ClientException"),
                                   QStringLiteral("Network error"),   QStringLiteral("status null"),
                                   QStringLiteral("(status ")};
    return words;
}

// Matching is by substring, so one text can be listed twice: "ApiException: x" contains both
// "Exception" and "ApiException".
QStringList machineryIn(const QStringList &texts)
{
    QStringList found;
    for (const QString &text : texts)
        for (const QString &word : machineryWords())
            if (text.contains(word))
                found << QStringLiteral("\"%1\" in: %2").arg(word, text);
    return found;
}

// Reads labels and buttons below `root`, not `root` itself. isVisible is false when an ancestor is
// hidden, so the contents of a hidden panel are left out.
QStringList shownTexts(const QWidget *root)
{
    QStringList texts;
    for (const QWidget *widget : root->findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        // A report's failure title names the report ("Failed to load Balance Sheet"), which its words
        // for an answer with nothing to read may repeat: the title is not the failure said again.
        if (const auto *label = qobject_cast<const QLabel *>(widget)) {
            if (label->objectName() != QLatin1String("errorHeading"))
                texts << label->text();
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            texts << button->text();
    }
    return texts;
}

int shownTextsWith(const QWidget *root, const QString &words)
{
    int shown = 0;
    for (const QString &text : shownTexts(root))
        shown += text.contains(words);
    return shown;
}

QStringList shownZeroFigures(const QWidget *root)
{
    // Matches a whole figure such as 0, ₹0.00 or 0 KG, but not 10, 0.5 or a sentence that contains
    // a zero.
    static const QRegularExpression zero(QStringLiteral("^(₹\\s?)?0(\\.00)?( [A-Z]+)?$"));
    QStringList zeros;
    for (const QString &text : shownTexts(root))
        if (zero.match(text.trimmed()).hasMatch())
            zeros << text;
    return zeros;
}

void RefusedReadsTest::initTestCase()
{
    backend = startSharedBackend(this);
    QVERIFY(backend);
}

void RefusedReadsTest::init() { resetForNextTest(*backend); }

void RefusedReadsTest::cleanup()
{
    if (f.host)
        while (f.host->modalCount() > 0)
            f.host->closeTop();
    f.closeWindow();
    backend->setOverride({});
}

void RefusedReadsTest::pages_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("failure");
    static const QList<QPair<Failure, const char *>> failures{
        {Failure::Refused, "refused"},
        {Failure::RefusedWithoutWords, "refused without words"},
        {Failure::TimedOut, "no answer in time"},
        {Failure::NoConnection, "no connection"},
        {Failure::Unreadable, "unreadable"},
        {Failure::NeverAnswered, "never answered"},
    };
    // A row carries only the page's index, and pages() calls opened() again to look it up, so the
    // list must come out in the same order each time. Two pages give twelve rows.
    const QList<Opened> pages = opened();
    for (int i = 0; i < pages.size(); ++i)
        for (const auto &[failure, name] : failures)
            QTest::addRow("%s, %s", pages.at(i).name, name) << i << int(failure);
}

namespace {
// Every request from now on fails as `how` says.
void failEveryRequest(FakeBackend &backend, RefusedReadsTest::Failure how)
{
    using Failure = RefusedReadsTest::Failure;
    switch (how) {
    // This refusal travels as HTTP 200 with 403 in the envelope.
    case Failure::Refused:
        backend.setOverride([](const RecordedRequest &) -> std::optional<FakeResponse> {
            return FakeResponse::envelope(403, Json(), RefusedReadsTest::kRefusal);
        });
        break;
    case Failure::RefusedWithoutWords:
        backend.setOverride([](const RecordedRequest &) -> std::optional<FakeResponse> {
            return FakeResponse::text(500, QByteArray());
        });
        break;
    case Failure::TimedOut:
        // A hung request becomes a timeout only when the client's limit runs out, so that is set
        // to 300 ms. NeverAnswered hangs as well but leaves the limit alone.
        ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
        backend.setOverride([](const RecordedRequest &) -> std::optional<FakeResponse> { return FakeResponse::hang(); });
        break;
    case Failure::NoConnection:
        // A port nothing listens on.
        qputenv("DORMEK_API_BASE_URL", "http://127.0.0.1:1/api/v1");
        ApiService::resetConfigurationForTests();
        break;
    case Failure::Unreadable:
        backend.setOverride([](const RecordedRequest &) -> std::optional<FakeResponse> {
            return FakeResponse::text(200, "<html><body>Bad gateway</body></html>", "text/html");
        });
        break;
    case Failure::NeverAnswered:
        backend.setOverride([](const RecordedRequest &) -> std::optional<FakeResponse> { return FakeResponse::hang(); });
        break;
    }
}

int countWith(const QStringList &texts, const QString &words)
{
    int shown = 0;
    for (const QString &text : texts)
        shown += text.contains(words);
    return shown;
}
} // namespace

void RefusedReadsTest::pages()
{
    QFETCH(int, page);
    QFETCH(int, failure);
    const auto how = Failure(failure);
    const Opened asked = opened().at(page);
    // Refused and NeverAnswered keep the page's own words: the first must show them, the second
    // must not.
    QString words = asked.words;
    switch (how) {
    case Failure::RefusedWithoutWords:
        words = QStringLiteral("The server refused (HTTP 500).");
        break;
    case Failure::TimedOut:
        words = QStringLiteral("No answer in time.");
        break;
    case Failure::NoConnection:
        words = QStringLiteral("Could not reach the server.");
        break;
    case Failure::Unreadable:
        words = asked.unread.isEmpty() ? QStringLiteral("The answer could not be read.") : asked.unread;
        break;
    case Failure::Refused:
    case Failure::NeverAnswered:
        break;
    }
    // The flag is shared by every copy of `fail`, so however often a page's send step calls it,
    // the failure is set up once.
    auto failed = std::make_shared<bool>(false);
    const std::function<void()> fail = [this, how, failed] {
        if (!std::exchange(*failed, true))
            failEveryRequest(*backend, how);
    };
    if (asked.script)
        asked.script(*backend);
    // Without a send step the page's first load has to fail, so the failure is in place before the
    // window opens. With one, the page opens on its normal answers and the step itself calls
    // `fail`.
    if (!asked.send)
        fail();
    f.openWindow(QSize(1366, 768));
    f.showWindow();
    QWidget *shown = asked.make();
    if (qobject_cast<Screen *>(shown)) {
        (void)f.navigator->push(shown);
    } else {
        // Host and dialog are passed as arguments because the lambda is a temporary: arguments are
        // copied into the coroutine's frame, while captures would die with the lambda at the end
        // of the statement.
        spawn([](OverlayHost *host, QWidget *dialog) -> QCoro::Task<> {
            const DialogOptions options;
            co_await host->showDialog(dialog, options);
        }(f.host, shown));
    }
    if (asked.send) {
        QTRY_VERIFY(shown->isVisible());
        asked.send(shown, fail);
        QTRY_VERIFY(*failed);
    }
    // With no connection the client calls another port, so no request arrives here to wait for.
    if (how != Failure::NoConnection)
        QTRY_VERIFY(!backend->requests().isEmpty());
    // What the page says, its snack bar's text among it.
    const auto texts = [this, shown] { return shownTexts(shown) << snackText(f.host); };
    const auto said = [&texts] { return texts().join(QStringLiteral(" | ")).toUtf8(); };
    if (how == Failure::NeverAnswered) {
        // Silence can only be checked by waiting a while: a page without an answer must not claim
        // a failure.
        QTest::qWait(300);
        QVERIFY2(countWith(texts(), asked.words) == 0, said().constData());
    } else {
        QTRY_VERIFY2(countWith(texts(), words) > 0, said().constData());
        // The extra wait gives a repeated message time to appear, so the exact count catches a
        // failure said too often.
        QTest::qWait(100);
        QVERIFY2(countWith(texts(), words) == asked.loads, said().constData());
        // An empty retry text is contained in any string, so a page without one passes here.
        QVERIFY2(shownTexts(shown).join(QLatin1Char(' ')).contains(asked.retry), said().constData());
    }
    const QStringList everything = texts();
    QVERIFY2(machineryIn(everything).isEmpty(), qPrintable(machineryIn(everything).join(QStringLiteral(" | "))));
    QVERIFY2(shownZeroFigures(shown).isEmpty(), qPrintable(shownZeroFigures(shown).join(QStringLiteral(" | "))));
}
