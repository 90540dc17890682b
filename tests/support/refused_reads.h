#pragma once
#include "support/screen_fixture.h"
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class FakeBackend;

// The texts of the labels and buttons now on screen under `root`.
QStringList shownTexts(const QWidget *root);
// How many of them say `words`: a failure is said once.
int shownTextsWith(const QWidget *root, const QString &words);
// The figures of nothing among them ("0", "₹0.00", "0 RECEIPTS"): what a count or total reads when no
// load brought it.
QStringList shownZeroFigures(const QWidget *root);

// The words the owner must never read: exception class names and the request road's machinery.
const QStringList &machineryWords();
// Those of them that `texts` hold, one line each: empty when every text is plain.
QStringList machineryIn(const QStringList &texts);

// Every page of an area over a back-end whose every read fails says the failure once, in plain words,
// with a way to try again, and no figure it never had: a refusal with the back-end's words, one without
// words (HTTP 500), no answer in time, no connection and an answer that cannot be read. While nothing
// answers, no failure and no figure either. An area's test derives and names its pages (a screen goes on
// the navigator, anything else opens as a dialog). A request the owner makes on a page (asking for a
// code, a job polled) is a row too: the page opens over the back-end's script, the row's `send` drives
// it to that request, and every request fails from `fail()` on. What is said counts the snack bar's text.
class RefusedReadsTest : public QObject
{
    Q_OBJECT
public:
    static const QString kRefusal;
    // How every read of the page fails.
    enum class Failure { Refused, RefusedWithoutWords, TimedOut, NoConnection, Unreadable, NeverAnswered };
    struct Opened
    {
        const char *name;
        std::function<QWidget *()> make;
        QString words = kRefusal;   // what a refusal with words shows: the back-end's words unless the page's own
        int loads = 1;              // the page's loads that fail and say so each on their own
        QString unread;             // what an unreadable answer shows where the page has its own words
        // A request the owner makes: the answers the page needs before it, and the steps to it, calling
        // `fail` just before the request goes. None: the page's own loads fail.
        std::function<void(FakeBackend &)> script;
        std::function<void(QWidget *page, const std::function<void()> &fail)> send;
        QString retry = QStringLiteral("etry");   // what the owner presses to try again ("Retry")
    };

protected:
    virtual QList<Opened> opened() const = 0;

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void pages_data();
    void pages();

private:
    ScreenFixture f;
    FakeBackend *backend = nullptr;
};
