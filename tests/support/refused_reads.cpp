#include "support/refused_reads.h"
#include "core/spawn.h"
#include "support/fake_backend.h"
#include "ui/navigation/screen.h"
#include "ui/overlays/overlay_host.h"
#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>
#include <QtTest>

const QString RefusedReadsTest::kRefusal = QStringLiteral("These records are closed to you");

QStringList shownTexts(const QWidget *root)
{
    QStringList texts;
    for (const QWidget *widget : root->findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            texts << label->text();
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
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
    QTest::addColumn<bool>("refused");
    const QList<Opened> pages = opened();
    for (int i = 0; i < pages.size(); ++i) {
        QTest::addRow("%s, refused", pages.at(i).name) << i << true;
        QTest::addRow("%s, never answered", pages.at(i).name) << i << false;
    }
}

void RefusedReadsTest::pages()
{
    QFETCH(int, page);
    QFETCH(bool, refused);
    backend->setOverride([refused](const RecordedRequest &) -> std::optional<FakeResponse> {
        return refused ? FakeResponse::envelope(403, Json(), kRefusal) : FakeResponse::hang();
    });
    f.openWindow(QSize(1366, 768));
    f.showWindow();
    const Opened asked = opened().at(page);
    QWidget *shown = asked.make();
    if (qobject_cast<Screen *>(shown)) {
        (void)f.navigator->push(shown);
    } else {
        spawn([](OverlayHost *host, QWidget *dialog) -> QCoro::Task<> {
            const DialogOptions options;
            co_await host->showDialog(dialog, options);
        }(f.host, shown));
    }
    QTRY_VERIFY(!backend->requests().isEmpty());
    const auto said = [shown] { return shownTexts(shown).join(QStringLiteral(" | ")).toUtf8(); };
    if (refused) {
        QTRY_VERIFY2(shownTextsWith(shown, asked.words) > 0, said().constData());
        QTest::qWait(100);
        QVERIFY2(shownTextsWith(shown, asked.words) == 1, said().constData());
        QVERIFY2(shownTexts(shown).join(QLatin1Char(' ')).contains(QStringLiteral("etry")), said().constData());
    } else {
        QTest::qWait(300);
        QVERIFY2(shownTextsWith(shown, asked.words) == 0, said().constData());
    }
    QVERIFY2(shownZeroFigures(shown).isEmpty(), qPrintable(shownZeroFigures(shown).join(QStringLiteral(" | "))));
}
