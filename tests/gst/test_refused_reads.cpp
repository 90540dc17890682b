#include "gst/gst_ledger_screen.h"
#include "gst/gst_rates_screen.h"
#include "support/shown_texts.h"
#include "support/test_main.h"
#include <QtTest>
#include <functional>

// The GST ledger and rates over a back-end that refuses every read say the failure once, with Retry, and
// no figure they never had; while nothing answers, no failure and no figure either.

namespace test_refused_reads {

namespace {
struct Opened
{
    const char *name;
    std::function<QWidget *()> make;
    QString words = ReadsRefused::kRefusal;
};

const QList<Opened> &opened()
{
    static const QString s = QStringLiteral("s-1");
    static const QList<Opened> all{
        {"ledger", [] { return new GstLedgerScreen(s); }},
        {"rates", [] { return new GstRatesScreen(s); }},
    };
    return all;
}
} // namespace

class TestRefusedReads : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    FakeBackend *backend = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    void init() { resetForNextTest(*backend); }
    void cleanup()
    {
        if (f.host)
            while (f.host->modalCount() > 0)
                f.host->closeTop();
        f.closeWindow();
        backend->setOverride({});
    }

    void pages_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("refused");
        for (int i = 0; i < opened().size(); ++i) {
            QTest::addRow("%s, refused", opened().at(i).name) << i << true;
            QTest::addRow("%s, never answered", opened().at(i).name) << i << false;
        }
    }
    void pages()
    {
        QFETCH(int, page);
        QFETCH(bool, refused);
        ReadsRefused::refuseAll(*backend, refused);
        QWidget *shown = opened().at(page).make();
        ReadsRefused::open(f, shown);
        QTRY_VERIFY(!backend->requests().isEmpty());
        ReadsRefused::check(shown, opened().at(page).words, refused);
    }
};

DORMEK_TEST_MAIN(TestRefusedReads)
} // namespace test_refused_reads

#include "test_refused_reads.moc"
