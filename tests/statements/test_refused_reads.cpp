#include "statements/balance_sheet_screen.h"
#include "statements/cash_flow_screen.h"
#include "statements/eway_bill_screen.h"
#include "statements/gst_itc_ledger_screen.h"
#include "statements/income_tax_computation_screen.h"
#include "statements/outstanding_screen.h"
#include "statements/profit_loss_screen.h"
#include "statements/tds_report_screen.h"
#include "support/shown_texts.h"
#include "support/test_main.h"
#include <QtTest>
#include <functional>

// Every statement and tax report over a back-end that refuses every read says the failure once, with
// Retry, and no figure it never had; while nothing answers, no failure and no figure either.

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
    static const QString s = QStringLiteral("s-1"), fy = QStringLiteral("fy-1"), label = QStringLiteral("2024-25");
    static const QList<Opened> all{
        {"balance sheet", [] { return new BalanceSheetScreen(s, fy, label); }},
        {"profit and loss", [] { return new ProfitLossScreen(s, fy, label); }},
        {"cash flow", [] { return new CashFlowScreen(s, fy, label); }},
        {"outstanding", [] { return new OutstandingScreen(s, fy, label); }},
        {"income tax", [] { return new IncomeTaxComputationScreen(s, fy, label); }},
        {"tds", [] { return new TdsReportScreen(s, fy, label); }},
        {"gst credit ledger", [] { return new GstItcLedgerScreen(s, fy, label); }},
        {"e-way bills", [] { return new EWayBillScreen(s, label); }},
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
