/*
 * Checks how PrintDialogService passes its calls to registered openers and what it does when there
 * are none. Recording openers note the host and order they were given, and awaitTask() runs each
 * returned task to its end so the result can be checked. The openers are static state of the
 * service, so cleanup() resets them; the tests without openers depend on that.
 */
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/navigation/print_dialog_service.h"
#include <QtTest>

// Lets the enum travel through QTest's data columns. It has to stand in the global namespace,
// before the first addColumn or QFETCH that uses it.
Q_DECLARE_METATYPE(PrintDialogService::AfterSale)

namespace test_print_dialog_service {

using AfterSale = PrintDialogService::AfterSale;

class TestPrintDialogService : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    QStringList opened;   // "which|host|order"

    // chosen is the answer the after-sale opener gives, so a test can tell whether it comes back
    // unchanged.
    PrintDialogService::Openers recordingOpeners(AfterSale chosen)
    {
        auto hostName = [](QWidget *host) { return host ? host->objectName() : QStringLiteral("none"); };
        // Each lambda is a coroutine: its captures stay in the lambda object, while parameters are
        // copied into the coroutine's frame. The bodies never suspend, so the captures are not
        // read after a wait; an added co_await would need the lambda to outlive it.
        return {
            .forOrder = [this, hostName](QWidget *host, QString orderId) -> QCoro::Task<> {
                opened << QStringLiteral("order|%1|%2").arg(hostName(host), orderId);
                co_return;
            },
            .afterSale = [this, hostName, chosen](QWidget *host, QString orderId) -> QCoro::Task<AfterSale> {
                opened << QStringLiteral("sale|%1|%2").arg(hostName(host), orderId);
                co_return chosen;
            },
            .settings = [this, hostName](QWidget *host) -> QCoro::Task<> {
                opened << QStringLiteral("settings|%1|").arg(hostName(host));
                co_return;
            },
        };
    }

private Q_SLOTS:
    void init()
    {
        opened.clear();
        f.openWindow(QSize(800, 600));
        f.showWindow();
        // This name is how the recorded entries identify the host.
        f.window->setObjectName(QStringLiteral("counter"));
    }
    void cleanup()
    {
        // Drops the lambdas, which capture this fixture, and leaves nothing registered for the
        // next test.
        PrintDialogService::setOpeners({});
        f.closeWindow();
    }

    void opensTheRegisteredDialogsOverTheHost_data()
    {
        QTest::addColumn<AfterSale>("chosen");
        // StartNewOrder is also the result without openers, so this row is the one that proves the
        // opener's own answer is returned.
        QTest::newRow("view the order") << AfterSale::ViewOrderDetails;
        QTest::newRow("start a new order") << AfterSale::StartNewOrder;
    }
    void opensTheRegisteredDialogsOverTheHost()
    {
        QFETCH(AfterSale, chosen);
        PrintDialogService::setOpeners(recordingOpeners(chosen));
        QVERIFY(PrintDialogService::hasOpeners());

        QVERIFY(awaitTask(PrintDialogService::openForOrder(f.window, QStringLiteral("ord-1"))).ok());
        const Outcome<AfterSale> sale = awaitTask(PrintDialogService::openAfterSale(f.window, QStringLiteral("ord-2")));
        QVERIFY(sale.ok());
        QVERIFY(sale.value == chosen);
        QVERIFY(awaitTask(PrintDialogService::openSettings(f.window)).ok());

        // Settings have no order, so that entry ends in an empty third field.
        QCOMPARE(opened, QStringList({QStringLiteral("order|counter|ord-1"), QStringLiteral("sale|counter|ord-2"),
                                      QStringLiteral("settings|counter|")}));
        QVERIFY(snackText(f.host).isEmpty());
    }

    // With nothing registered each call says so over the host and completes; the sale goes on to a
    // new order. Without a host nothing is shown and nothing breaks.
    void withoutOpenersItSaysSo_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("order") << QStringLiteral("order");
        QTest::newRow("after a sale") << QStringLiteral("sale");
        QTest::newRow("settings") << QStringLiteral("settings");
    }
    void withoutOpenersItSaysSo()
    {
        QFETCH(QString, which);
        QVERIFY(!PrintDialogService::hasOpeners());
        // Makes the one call the row names and reports whether it completed; for a sale the result
        // must also be StartNewOrder.
        auto open = [&which](QWidget *host) {
            if (which == QLatin1String("order"))
                return awaitTask(PrintDialogService::openForOrder(host, QStringLiteral("ord-1"))).ok();
            if (which == QLatin1String("settings"))
                return awaitTask(PrintDialogService::openSettings(host)).ok();
            const Outcome<AfterSale> sale = awaitTask(PrintDialogService::openAfterSale(host, QStringLiteral("ord-1")));
            return sale.ok() && sale.value == AfterSale::StartNewOrder;
        };
        QVERIFY(open(f.window));
        // Polled, as the message may appear after the task has completed.
        QTRY_COMPARE(snackText(f.host), PrintDialogService::unavailableText());
        QVERIFY(open(nullptr));

        // Registered openers are not asked for without a host.
        PrintDialogService::setOpeners(recordingOpeners(AfterSale::ViewOrderDetails));
        // The opener would answer ViewOrderDetails, so in the sale row open() returns true only if
        // the service fell back to StartNewOrder by itself.
        QVERIFY(open(nullptr));
        QVERIFY(opened.isEmpty());
    }
};

DORMEK_TEST_MAIN(TestPrintDialogService)
} // namespace test_print_dialog_service

#include "test_print_dialog_service.moc"
