#pragma once
#include "core/spawn.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "ui/navigation/screen.h"
#include "ui/overlays/overlay_host.h"
#include <QAbstractButton>
#include <QtTest>
#include <optional>
#include <QLabel>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

// What a screen shows in words: the texts of its labels and buttons now on screen.
inline QStringList shownTexts(const QWidget *root)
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

// How many of them say `words`: a failure is said once.
inline int shownTextsWith(const QWidget *root, const QString &words)
{
    int shown = 0;
    for (const QString &text : shownTexts(root))
        shown += text.contains(words);
    return shown;
}

// The figures of nothing among them ("0", "₹0.00", "0 RECEIPTS"): what a count or total reads when no
// load brought it.
inline QStringList shownZeroFigures(const QWidget *root)
{
    static const QRegularExpression zero(QStringLiteral("^(₹\\s?)?0(\\.00)?( [A-Z]+)?$"));
    QStringList zeros;
    for (const QString &text : shownTexts(root))
        if (zero.match(text.trimmed()).hasMatch())
            zeros << text;
    return zeros;
}

// A page over a back-end that refuses every read, or that never answers: it shows the failure once
// with a way to try again, or loading; never a figure of nothing. `words` is the failure the page
// shows (the back-end's own words unless the page has its own).
struct ReadsRefused
{
    static inline const QString kRefusal = QStringLiteral("These records are closed to you");

    // Points the back-end's every answer at a refusal (or at none) until reset.
    static void refuseAll(FakeBackend &backend, bool answer)
    {
        backend.setOverride([answer](const RecordedRequest &) -> std::optional<FakeResponse> {
            return answer ? FakeResponse::envelope(403, Json(), kRefusal) : FakeResponse::hang();
        });
    }

    // Shows `page` in the fixture's window: a screen on the navigator, anything else as a dialog.
    static void open(ScreenFixture &f, QWidget *page)
    {
        f.openWindow(QSize(1366, 768));
        f.showWindow();
        if (qobject_cast<Screen *>(page)) {
            (void)f.navigator->push(page);
            return;
        }
        spawn([](OverlayHost *host, QWidget *dialog) -> QCoro::Task<> {
            const DialogOptions options;
            co_await host->showDialog(dialog, options);
        }(f.host, page));
    }

    // After a refusal: `words` once, a retry on show, no zero figure. While nothing answers: no failure
    // and no zero figure.
    static void check(const QWidget *page, const QString &words, bool refused)
    {
        if (refused) {
            QTRY_VERIFY2(shownTextsWith(page, words) > 0, qPrintable(shownTexts(page).join(QStringLiteral(" | "))));
            QTest::qWait(100);
            QVERIFY2(shownTextsWith(page, words) == 1, qPrintable(shownTexts(page).join(QStringLiteral(" | "))));
            QVERIFY2(shownTexts(page).join(QLatin1Char(' ')).contains(QStringLiteral("etry")),
                     qPrintable(shownTexts(page).join(QStringLiteral(" | "))));
        } else {
            QTest::qWait(300);
            QCOMPARE(shownTextsWith(page, words), 0);
        }
        QVERIFY2(shownZeroFigures(page).isEmpty(), qPrintable(shownZeroFigures(page).join(QStringLiteral(" | "))));
    }
};
