#include "sales/payment_screen.h"
#include "sales/receipts_screen.h"
#include "sales/sales_screen.h"
#include "support/shown_texts.h"
#include "support/test_main.h"
#include <QtTest>
#include <functional>

// Every register of sales over a back-end that refuses every read says the failure once on the page (the
// snack bar the registers also show is not the page's), with Retry, and no figure it never had; while
// nothing answers, no failure and no figure either.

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
        {"payments", [] { return new PaymentScreen(s); }},
        {"receipts", [] { return new ReceiptsScreen(s, QStringLiteral("Dosa Corner")); }},
        {"sales", [] { return new SalesScreen(s); }},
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
