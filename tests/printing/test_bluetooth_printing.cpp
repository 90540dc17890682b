/*
 * Drives the Bluetooth printing service against a fake backend and a fake printer channel, and
 * checks the requests sent, the connection calls made and the bytes that reach the printer. init()
 * lays down a working case: an access token, a bonded and saved printer, and a good print data
 * answer. A test then takes away or changes the piece it is about. The expected bytes come from
 * the thermal engine itself, so the comparison shows that the service hands the engine's output on
 * unchanged, not that the layout is right. The channel and the connect pause are static state of
 * the service, which cleanup() puts back.
 */
#include "core/secure_storage.h"
#include "printing/bluetooth_fixture.h"
#include "printing/escpos_decoder.h"
#include "printing/print_fixtures.h"
#include "printing/thermal_receipt_engine.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_reset.h"
#include <QElapsedTimer>
#include <QtTest>

namespace test_bluetooth_printing {

namespace {
const char *kThermal = "11:22:33:44:55:01";
const QString kPath = QStringLiteral("/generate-custom-invoice-data/");

// What the thermal engine renders for the stored layouts at a given time.
QByteArray rendered(const QString &printType, const QDateTime &when)
{
    // The layouts are loaded anew on each call, so the result follows what is stored at that
    // moment. A render that gives nothing becomes an empty array, which cannot equal a receipt
    // that was printed.
    return ThermalReceiptEngine::render(printType, orderPayload(),
                                        ReceiptLayoutConfig::load(QString::fromLatin1(ReceiptLayoutConfig::kReceiptType)),
                                        ReceiptLayoutConfig::load(QString::fromLatin1(ReceiptLayoutConfig::kKotType)),
                                        when)
        .value_or(QByteArray());
}
} // namespace

// One placed order printed on the Bluetooth printer: print data, connection, bytes.
class TestBluetoothPrinting : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;
    // Shared with the service through setChannel(). The test keeps its own pointer so that it can
    // change the printer's state before a print and read the recorded calls and bytes afterwards.
    std::shared_ptr<FakeBluetoothPrinterChannel> bluetooth;

    QList<RecordedRequest> printDataRequests() const { return backend->requestsTo("POST", kPath); }

private Q_SLOTS:
    void initTestCase()
    {
        // Started once for the class. When a check in initTestCase() fails, Qt Test runs none of
        // the test functions, so they may use the pointer without testing it.
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }

    void init()
    {
        resetForNextTest(*backend);
        // Awaited, so that the token is stored before a test sends its first request.
        QVERIFY(awaitTask(SecureStorage::write(QStringLiteral("access_token"), QStringLiteral("tok-1"))).ok());
        bluetooth = std::make_shared<FakeBluetoothPrinterChannel>();
        bluetooth->bonded = {bondedDevice("Thermal58", kThermal)};
        BluetoothPrintService::setChannel(bluetooth);
        // No real waiting before a connection in the tests; cleanup() restores the service's own
        // constant.
        BluetoothPrintService::setConnectPause(std::chrono::milliseconds(0));
        // The same address as the bonded device above. Both are needed for a connection: the
        // "unsaved" and "unbonded" rows below each remove one of the two and expect the print to
        // fail.
        BluetoothPrintService::savePrinter(bondedDevice("Thermal58", kThermal));
        backend->on("POST", kPath, FakeResponse::json(200, Json{{"status", 200}, {"body", {{"data", orderPayload()}}}}));
    }

    void cleanup()
    {
        // Qt Test calls cleanup() after a failed test as well, so the fake channel does not stay
        // behind for the next one.
        BluetoothPrintService::setChannel(nullptr);
        BluetoothPrintService::setConnectPause(BluetoothPrintService::kConnectPause);
    }

    // The saved printer is connected after the print data arrives, and takes exactly what the
    // engine renders: a quick print is ticket, ticket, bill.
    void printsTheOrderOnTheSavedPrinter_data()
    {
        QTest::addColumn<QString>("printType");
        QTest::addColumn<int>("tickets");
        QTest::addColumn<int>("bills");
        QTest::newRow("quick") << QStringLiteral("quick") << 2 << 1;
        QTest::newRow("ticket") << QStringLiteral("ticket") << 1 << 0;
        QTest::newRow("invoice") << QStringLiteral("invoice") << 0 << 1;
    }

    void printsTheOrderOnTheSavedPrinter()
    {
        QFETCH(QString, printType);
        QFETCH(int, tickets);
        QFETCH(int, bills);
        // The print time goes into the rendering, and the service reads the clock itself somewhere
        // between these two stamps. The bytes may match either one, so a clock that moves on
        // during the print does not fail the test.
        const QDateTime before = QDateTime::currentDateTime();
        QCOMPARE(awaitTask(BluetoothPrintService::printPosInvoice(QStringLiteral("ORD-55"), printType, 76.2)).value,
                 std::optional(true));
        const QDateTime after = QDateTime::currentDateTime();

        QCOMPARE(printDataRequests().size(), 1);
        // Compared byte for byte, so the key order and the number's form, 76.2, are checked too.
        QCOMPARE(printDataRequests().first().body, QByteArray(R"({"order_id":"ORD-55","width_in_mm":76.2})"));
        QCOMPARE(bluetooth->calls, QStringList{QStringLiteral("connect ") + kThermal});
        const QByteArray printed = bluetooth->printed();
        QVERIFY(printed == rendered(printType, before) || printed == rendered(printType, after));
        // A second check that does not lean on the engine: the bytes are decoded and the pages
        // counted. count() wants lines that are exactly the ticket title, while filter() also
        // finds the total's label within a longer line. For "quick" that gives 2 and 1.
        const EscPosDecoded decoded = decodeEscPos(printed);
        QVERIFY2(decoded.ok(), qPrintable(decoded.error));
        QCOMPARE(decoded.lines.count(QStringLiteral("KITCHEN TICKET")), tickets);
        QCOMPARE(decoded.lines.filter(QStringLiteral("GRAND TOTAL")).size(), bills);
    }

    // A held connection is used as it is.
    void anOpenConnectionIsKept()
    {
        QVERIFY(awaitTask(BluetoothPrintService::connectToDevice(bondedDevice("Thermal58", kThermal))).value.value_or(false));
        // The connection made above is already on record, so the list is emptied to leave just
        // what the print does. With the default printer removed as well, a print that tried to
        // reconnect would have no saved device to go to.
        bluetooth->calls.clear();
        BluetoothPrintService::clearDefaultPrinter();
        QCOMPARE(awaitTask(BluetoothPrintService::printPosInvoice(QStringLiteral("ORD-55"), QStringLiteral("invoice"), 50.8)).value,
                 std::optional(true));
        QVERIFY(bluetooth->calls.isEmpty());
        QVERIFY(!bluetooth->printed().isEmpty());
    }

    // Every failure answers false, prints nothing and says why in the log.
    void failuresAnswerFalse_data()
    {
        // "requests" and "calls" tell how far the print got. An unknown print type stops before
        // the print data is asked for (0 requests), a bad answer stops before connecting (1
        // request, no call), and a silent or refusing printer is reached by one connect.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("printType");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("logLine");
        const QStringList none;
        const QStringList connect{QStringLiteral("connect ") + kThermal};
        QTest::newRow("unknown print type") << "" << "receipt" << 0 << none
                                            << "Error Bluetooth printing: Unknown print type: receipt";
        QTest::newRow("request fails") << "http500" << "invoice" << 1 << none << "Error Bluetooth printing: boom";
        QTest::newRow("no payload in the answer") << "envelope" << "invoice" << 1 << none << "API request failed: ";
        QTest::newRow("payload not an object") << "malformed" << "invoice" << 1 << none << "Error Bluetooth printing: ";
        QTest::newRow("no saved printer") << "unsaved" << "invoice" << 1 << none << "Cannot connect to Bluetooth printer";
        QTest::newRow("saved printer no longer bonded") << "unbonded" << "invoice" << 1 << none
                                                        << "Cannot connect to Bluetooth printer";
        QTest::newRow("printer does not answer") << "unreachable" << "quick" << 1 << connect
                                                 << "Cannot connect to Bluetooth printer";
        QTest::newRow("no Bluetooth") << "noAdapter" << "quick" << 1 << none << "Cannot connect to Bluetooth printer";
        QTest::newRow("printer refuses the bytes") << "writeFails" << "quick" << 1 << connect
                                                   << "Error Bluetooth printing: The printer refused";
    }

    void failuresAnswerFalse()
    {
        QFETCH(QString, failure);
        QFETCH(QString, printType);
        QFETCH(int, requests);
        QFETCH(QStringList, calls);
        QFETCH(QString, logLine);
        // An answer set here takes the place of the one from init() for the same path. The
        // "unknown print type" row has an empty failure, so no branch runs and the print type
        // alone makes it fail.
        if (failure == QLatin1String("http500"))
            backend->on("POST", kPath, FakeResponse::json(500, Json{{"message", "boom"}}));
        else if (failure == QLatin1String("envelope"))
            backend->on("POST", kPath, FakeResponse::envelope(200, orderPayload()));
        else if (failure == QLatin1String("malformed"))
            backend->on("POST", kPath, FakeResponse::json(200, Json{{"body", {{"data", Json::array({1, 2})}}}}));
        else if (failure == QLatin1String("unsaved"))
            BluetoothPrintService::clearDefaultPrinter();
        else if (failure == QLatin1String("unbonded"))
            bluetooth->bonded.clear();
        else if (failure == QLatin1String("unreachable"))
            bluetooth->unreachable = {QString::fromLatin1(kThermal)};
        else if (failure == QLatin1String("noAdapter"))
            bluetooth->available = false;
        else if (failure == QLatin1String("writeFails"))
            bluetooth->setFailWrites(true);

        // Opened after the arrangements above, so that nothing they log is counted.
        LogCapture log({QStringLiteral("console")});
        const Outcome<bool> printed =
            awaitTask(BluetoothPrintService::printPosInvoice(QStringLiteral("ORD-55"), printType, 76.2));
        // Checked apart from the value: the failure has to come back as a plain false, not as a
        // task that ends in an error.
        QVERIFY(printed.ok());
        QCOMPARE(printed.value, std::optional(false));
        QCOMPARE(printDataRequests().size(), requests);
        QCOMPARE(bluetooth->calls, calls);
        QVERIFY(bluetooth->printed().isEmpty());
        // filter() matches part of a line, so a row may give just the beginning of its message.
        // Exactly one line must match; a failure logged twice fails the test.
        QVERIFY2(log.lines().filter(logLine).size() == 1, qPrintable(log.lines().join(u'\n')));
    }

    // On a computer without an adapter the print fails plainly, at once, after the print data.
    void withoutAnAdapterThePrintFails()
    {
        // Takes the fake from init() away, so that channel() gives the computer's own. With an
        // adapter present the print could reach real hardware, hence the skip.
        BluetoothPrintService::setChannel(nullptr);
        if (BluetoothPrintService::channel()->isAvailable() == true)
            QSKIP("This computer has a Bluetooth adapter");
        LogCapture log({QStringLiteral("console")});
        QElapsedTimer clock;
        clock.start();
        // The limit of 10 seconds lies above the 5 seconds checked below, so a print that takes 7
        // seconds fails with its measured time instead of as unfinished.
        const Outcome<bool> printed =
            awaitTask(BluetoothPrintService::printPosInvoice(QStringLiteral("ORD-55"), QStringLiteral("quick"), 76.2), 10000);
        QVERIFY(printed.finished);
        QCOMPARE(printed.value, std::optional(false));
        QCOMPARE(printDataRequests().size(), 1);
        QVERIFY2(log.lines().contains(QStringLiteral("Cannot connect to Bluetooth printer")), qPrintable(log.lines().join(u'\n')));
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    }
};

DORMEK_TEST_MAIN(TestBluetoothPrinting)
} // namespace test_bluetooth_printing

#include "test_bluetooth_printing.moc"
