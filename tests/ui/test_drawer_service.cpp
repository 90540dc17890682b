/*
 * Checks that DrawerService passes a menu request to the one opener registered with it, and
 * refuses when there is no opener or no host. The registration is static and so shared by the
 * tests, which is why it is cleared after each.
 */
#include "support/test_main.h"
#include "ui/navigation/drawer_service.h"
#include <QWidget>
#include <QtTest>

namespace test_drawer_service {

class TestDrawerService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The openers capture a test's local variables by reference, so none may stay registered once
    // that test has returned.
    void cleanup() { DrawerService::setOpener({}); }

    void opensTheRegisteredMenuOverTheHost()
    {
        QWidget host;
        QWidget *openedOn = nullptr;
        QStringList asked;
        DrawerService::setOpener([&](QWidget *on, const QString &storeId, const QString &storeName) {
            openedOn = on;
            asked << storeId << storeName;
        });
        QVERIFY(DrawerService::hasOpener());
        QVERIFY(DrawerService::open(&host, QStringLiteral("st-1"), QStringLiteral("Demo Cafe")));
        QCOMPARE(openedOn, &host);
        QCOMPARE(asked, QStringList({QStringLiteral("st-1"), QStringLiteral("Demo Cafe")}));

        // A later registration replaces the first.
        int second = 0;
        DrawerService::setOpener([&](QWidget *, const QString &, const QString &) { ++second; });
        QVERIFY(DrawerService::open(&host, QString(), QString()));
        QCOMPARE(second, 1);
        // Still the two strings of the first call, so the replaced opener did not run again.
        QCOMPARE(asked.size(), 2);
    }

    void withoutMenuOrHostNothingHappens()
    {
        QWidget host;
        // Holds because cleanup() emptied the registration after the test before.
        QVERIFY(!DrawerService::hasOpener());
        QVERIFY(!DrawerService::open(&host, QStringLiteral("st-1"), QStringLiteral("Demo Cafe")));
        QVERIFY(host.findChildren<QWidget *>().isEmpty());

        int opened = 0;
        DrawerService::setOpener([&](QWidget *, const QString &, const QString &) { ++opened; });
        // An opener is registered here, so the refusal comes from the null host alone, and the
        // count shows it was not called.
        QVERIFY(!DrawerService::open(nullptr, QStringLiteral("st-1"), QStringLiteral("Demo Cafe")));
        QCOMPARE(opened, 0);

        // An empty function takes the registration away again.
        DrawerService::setOpener({});
        QVERIFY(!DrawerService::hasOpener());
        QVERIFY(!DrawerService::open(&host, QString(), QString()));
        QCOMPARE(opened, 0);
    }
};

DORMEK_TEST_MAIN(TestDrawerService)
} // namespace test_drawer_service

#include "test_drawer_service.moc"
