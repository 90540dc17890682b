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

// Every page of an area over a back-end that refuses every read says the failure once, with a way to try
// again, and no figure it never had; while nothing answers, no failure and no figure either. An area's
// test derives and names its pages (a screen goes on the navigator, anything else opens as a dialog).
class RefusedReadsTest : public QObject
{
    Q_OBJECT
public:
    static const QString kRefusal;
    struct Opened
    {
        const char *name;
        std::function<QWidget *()> make;
        QString words = kRefusal;   // the failure the page shows: the back-end's words unless its own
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
