/*
 * Checks how the print service remembers, finds and connects a Bluetooth printer, and what the
 * picker and its notifications show along the way. Most tests script the fake channel first, then
 * run a service task and compare its result with the calls the channel recorded, the saved
 * preference and the notices on screen. Tasks that need no input are awaited directly; those that
 * open a dialog are started, driven by clicks and then waited for. One test swaps the fake for the
 * computer's own channel, and the last two exercise the notifications without a printer.
 */
#include "app/startup.h"
#include "support/test_main.h"
#include "ui/overlays/notice.h"
#include "printing/bluetooth_fixture.h"
#include "printing/bluetooth_printer_picker.h"
#include "printing/invoice_print_service.h"
#include "printing/print_choice_row.h"
#include "ui/theme/icons.h"
#include "printing/print_settings_model.h"
#include "support/test_helpers.h"
#include "support/test_reset.h"
#include "ui/overlays/alert_dialog.h"
#include <QElapsedTimer>
#include <QPushButton>
#include <QtTest>

// Lets QTest columns and QFETCH carry an optional bool. It stands outside the namespaces because
// the macro specialises a Qt template.
Q_DECLARE_METATYPE(std::optional<bool>)

namespace test_bluetooth_print_service {

namespace {
// The devices differ in their last digits, so a recorded "connect <address>" call tells which one
// was chosen.
const char *kThermal = "11:22:33:44:55:01";
const char *kHeadset = "11:22:33:44:55:02";
const char *kNoName = "11:22:33:44:55:03";
const char *kPos = "11:22:33:44:55:04";

// Labels of the rows the picker does not hide, in child order. isVisibleTo() ignores whether the
// picker itself is on screen, so a row counts as soon as it is not hidden inside the picker.
QStringList rowTitles(QWidget *picker)
{
    QStringList titles;
    for (PrintChoiceRow *row : picker->findChildren<PrintChoiceRow *>()) {
        if (row->isVisibleTo(picker))
            titles.append(row->label());
    }
    return titles;
}
} // namespace

// One fixture serves all tests. QTest runs init() and cleanup() around each test function and each
// data row, so no saved printer, channel or window is carried over from one row to the next.
class TestBluetoothPrintService : public QObject
{
    Q_OBJECT
    BluetoothFixture f;

    // Null until the dialog has been built, which is why tests wait with QTRY_VERIFY(picker())
    // before they touch its children.
    BluetoothPrinterPicker *picker() const { return f.window->findChild<BluetoothPrinterPicker *>(); }

private Q_SLOTS:
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    // ---- the saved printer ----

    void savedRecordKeepsNameAddressAndType()
    {
        QVERIFY(!BluetoothPrintService::hasDefaultPrinter());
        BluetoothPrintService::savePrinter(bondedDevice("Thermal58", kThermal, 1664));
        // The stored text is compared whole, so the key order, the compact form and the numeric
        // type are all part of what is fixed here.
        QCOMPARE(Preferences::getString(QLatin1String(BluetoothPrintService::kSavedPrinterKey)),
                 QStringLiteral(R"({"name":"Thermal58","address":"11:22:33:44:55:01","type":1664})"));
        QCOMPARE(BluetoothPrintService::getSavedPrinterName(), std::optional(QStringLiteral("Thermal58")));

        // A device without a name is saved with a null name, and still counts as a saved printer.
        BluetoothPrintService::savePrinter(bondedDevice(nullptr, kNoName, 0));
        QCOMPARE(Preferences::getString(QLatin1String(BluetoothPrintService::kSavedPrinterKey)),
                 QStringLiteral(R"({"name":null,"address":"11:22:33:44:55:03","type":0})"));
        // An empty name therefore does not mean that no printer is saved; hasDefaultPrinter() is
        // the question to ask for that.
        QCOMPARE(BluetoothPrintService::getSavedPrinterName(), std::nullopt);
        QVERIFY(BluetoothPrintService::hasDefaultPrinter());
    }

    void unreadableRecordIsNoPrinter_data()
    {
        QTest::addColumn<QString>("stored");
        // The first row cannot be parsed at all. The other two are valid JSON but not an object,
        // so parsing without an error is not enough to count as a record.
        QTest::newRow("not JSON") << QStringLiteral("Thermal58");
        QTest::newRow("a list") << QStringLiteral(R"(["Thermal58"])");
        QTest::newRow("a text") << QStringLiteral(R"("Thermal58")");
    }

    void unreadableRecordIsNoPrinter()
    {
        QFETCH(QString, stored);
        Preferences::setString(QLatin1String(BluetoothPrintService::kSavedPrinterKey), stored);
        QVERIFY(!BluetoothPrintService::hasDefaultPrinter());
        QCOMPARE(BluetoothPrintService::getSavedPrinterName(), std::nullopt);
        // Nothing to connect to, and nothing is tried.
        QCOMPARE(awaitTask(BluetoothPrintService::connectToSavedPrinter()).value, std::optional(false));
        QVERIFY(f.bluetooth->calls.isEmpty());
    }

    // Every launch starts without a Bluetooth printer; the connection type stays.
    void startUpForgetsThePrinter()
    {
        BluetoothPrintService::savePrinter(bondedDevice("Thermal58", kThermal));
        InvoicePrintService::saveConnectionType(QStringLiteral("bluetooth"));
        // The connection type is saved beforehand to show that forgetting removes the printer
        // record alone.
        QVERIFY(awaitTask(Startup::forgetBluetoothPrinter()).ok());
        QVERIFY(!BluetoothPrintService::hasDefaultPrinter());
        QCOMPARE(InvoicePrintService::getSavedConnectionType(), std::optional(QStringLiteral("bluetooth")));
    }

    // ---- the channel's questions ----

    void availability_data()
    {
        // An optional without a value stands for a channel that gave no answer. It is treated like
        // a no, so the one row that expects true has both answers present and true.
        QTest::addColumn<std::optional<bool>>("available");
        QTest::addColumn<std::optional<bool>>("on");
        QTest::addColumn<bool>("raises");
        QTest::addColumn<bool>("expected");
        QTest::newRow("present and on") << std::optional(true) << std::optional(true) << false << true;
        QTest::newRow("present, off") << std::optional(true) << std::optional(false) << false << false;
        QTest::newRow("present, no answer about power") << std::optional(true) << std::optional<bool>() << false << false;
        QTest::newRow("absent") << std::optional(false) << std::optional(true) << false << false;
        QTest::newRow("no answer") << std::optional<bool>() << std::optional(true) << false << false;
        // Both answers would be yes here, so the false result can come only from the failing
        // query.
        QTest::newRow("the channel raises") << std::optional(true) << std::optional(true) << true << false;
    }

    void availability()
    {
        QFETCH(std::optional<bool>, available);
        QFETCH(std::optional<bool>, on);
        QFETCH(bool, raises);
        QFETCH(bool, expected);
        f.bluetooth->available = available;
        f.bluetooth->on = on;
        f.bluetooth->failQueries = raises;
        QCOMPARE(BluetoothPrintService::isBluetoothAvailable(), expected);
        // Being available is not being connected: nothing was connected in this test, so this
        // holds for the row with everything on as well.
        QVERIFY(!BluetoothPrintService::isConnected());
    }

    void failedDeviceListIsEmptyAndLogged()
    {
        LogCapture log({QStringLiteral("console")});
        // A device is bonded on purpose: the empty list below must come from the failure, not from
        // a channel that had nothing to report.
        f.bluetooth->bonded = {bondedDevice("Thermal58", kThermal)};
        f.bluetooth->failBondedDevices = true;
        const Outcome<QList<BluetoothDevice>> devices = awaitTask(BluetoothPrintService::getPairedDevices());
        // The failure stays inside the service. The caller gets a successful outcome with an empty
        // list, and the log line is the one trace of what went wrong.
        QVERIFY(devices.ok());
        QVERIFY(devices.value->isEmpty());
        QCOMPARE(log.lines(), QStringList{QStringLiteral("Error getting Bluetooth devices: Looking for Bluetooth devices failed")});
    }

    // ---- connecting ----

    void connectingDropsTheHeldConnectionFirst()
    {
        // The first connection is left open, so the second call has something to drop.
        QCOMPARE(awaitTask(BluetoothPrintService::connectToDevice(bondedDevice("Thermal58", kThermal))).value,
                 std::optional(true));
        QCOMPARE(awaitTask(BluetoothPrintService::connectToDevice(bondedDevice("POS-80", kPos))).value,
                 std::optional(true));
        // The order matters here: the disconnect has to come between the two connects, and the
        // first connect must not be preceded by one.
        QCOMPARE(f.bluetooth->calls, (QStringList{QStringLiteral("connect ") + kThermal, QStringLiteral("disconnect"),
                                                  QStringLiteral("connect ") + kPos}));
        QCOMPARE(f.bluetooth->connectedAddress(), std::optional(QString::fromLatin1(kPos)));
        QVERIFY(BluetoothPrintService::isConnected());
    }

    void aDeviceThatDoesNotAnswerIsNotConnected()
    {
        LogCapture log({QStringLiteral("console")});
        f.bluetooth->unreachable = {QString::fromLatin1(kThermal)};
        // The task finishes with the value false instead of an error, so callers check the value.
        // The reason goes to the console log, together with the address that was tried.
        QCOMPARE(awaitTask(BluetoothPrintService::connectToDevice(bondedDevice("Thermal58", kThermal))).value,
                 std::optional(false));
        QCOMPARE(log.lines(), QStringList{QStringLiteral("Error connecting to Bluetooth device: Cannot connect to ")
                                          + kThermal + QStringLiteral(": no answer")});
        QVERIFY(!BluetoothPrintService::isConnected());
    }

    void connectsToTheSavedPrinterOnlyWhileItIsBonded()
    {
        f.bluetooth->bonded = {bondedDevice("Headset", kHeadset), bondedDevice("Thermal58", kThermal)};
        // Devices are bonded but none has been saved, so there is nothing to look for and the
        // answer is false.
        QCOMPARE(awaitTask(BluetoothPrintService::connectToSavedPrinter()).value, std::optional(false));

        // Now a printer is saved, but its address is missing from the bonded list.
        BluetoothPrintService::savePrinter(bondedDevice("POS-80", kPos));
        QCOMPARE(awaitTask(BluetoothPrintService::connectToSavedPrinter()).value, std::optional(false));
        // Neither refusal reached the channel: the bonded list is consulted before a connection is
        // tried.
        QVERIFY2(f.bluetooth->calls.isEmpty(), qPrintable(f.bluetooth->calls.join(u',')));

        BluetoothPrintService::savePrinter(bondedDevice("Thermal58", kThermal));
        QCOMPARE(awaitTask(BluetoothPrintService::connectToSavedPrinter()).value, std::optional(true));
        // Exactly one call, for the saved address; the headset that comes first in the bonded list
        // is passed over.
        QCOMPARE(f.bluetooth->calls, QStringList{QStringLiteral("connect ") + kThermal});
    }

    // ---- the picker ----

    void printerNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isPrinter");
        QTest::newRow("Thermal58") << QStringLiteral("Thermal58") << true;
        QTest::newRow("MPT-II") << QStringLiteral("MPT-II") << true;
        QTest::newRow("POS-80") << QStringLiteral("POS-80") << true;
        // A keyword counts anywhere in the name, not just as a whole word, so names like this one
        // are taken for printers too.
        QTest::newRow("inside a word") << QStringLiteral("Starlight") << true;
        QTest::newRow("upper case") << QStringLiteral("XPRINTER XP-58") << true;
        QTest::newRow("Headset") << QStringLiteral("Headset") << false;
        // A null QString marks the case in which the device reports no name at all, as opposed to
        // an empty one.
        QTest::newRow("no name") << QString() << false;
    }

    void printerNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, isPrinter);
        BluetoothDevice device = bondedDevice(nullptr, kThermal);
        // With a null name the device stays as bondedDevice(nullptr, ...) made it, without a name.
        if (!name.isNull())
            device.name = name;
        QCOMPARE(BluetoothPrintService::isPrinterDevice(device), isPrinter);
        // Fixes the length of the keyword list, so adding or removing a keyword means changing
        // this number as well.
        QCOMPARE(BluetoothPrintService::printerNameKeywords().size(), 18);
    }

    void pickerRefusesWithoutBluetooth_data()
    {
        QTest::addColumn<std::optional<bool>>("available");
        QTest::addColumn<std::optional<bool>>("on");
        QTest::addColumn<bool>("raises");
        QTest::addColumn<QString>("notice");
        // A notice is compared as "title | detail", the form in which the fixture's notices()
        // joins the two labels.
        const QString unavailable = QStringLiteral("Bluetooth Unavailable | This device does not support Bluetooth.");
        const QString off =
            QStringLiteral("Bluetooth is Turned Off | Please turn on Bluetooth to scan for your printer.");
        QTest::newRow("no adapter") << std::optional(false) << std::optional(false) << false << unavailable;
        // Availability is settled before power. Without a clear yes the device counts as having no
        // Bluetooth, even when the power answer is yes; the "off" text needs an adapter that is
        // present.
        QTest::newRow("no answer") << std::optional<bool>() << std::optional(true) << false << unavailable;
        QTest::newRow("the channel raises") << std::optional(true) << std::optional(true) << true << unavailable;
        QTest::newRow("switched off") << std::optional(true) << std::optional(false) << false << off;
        QTest::newRow("power unknown") << std::optional(true) << std::optional<bool>() << false << off;
    }

    void pickerRefusesWithoutBluetooth()
    {
        QFETCH(std::optional<bool>, available);
        QFETCH(std::optional<bool>, on);
        QFETCH(bool, raises);
        QFETCH(QString, notice);
        f.bluetooth->available = available;
        f.bluetooth->on = on;
        f.bluetooth->failQueries = raises;
        // With a printer bonded, the refusal cannot be mistaken for the "No Devices Found" case.
        f.bluetooth->bonded = {bondedDevice("Thermal58", kThermal)};
        QCOMPARE(awaitTask(BluetoothPrintService::showPrinterPickerDialog(f.navigator)).value, std::optional(false));
        QCOMPARE(f.notices(), QStringList{notice});
        QCOMPARE(f.noticeIconColor(0), noticeColor(NoticeKind::Failure));
        // The picker must not open behind the notice.
        QCOMPARE(f.host->modalCount(), 0);
    }

    void pickerNeedsBondedDevices()
    {
        // The fixture makes a new channel for each test and none is bonded here. Bluetooth itself
        // answers, so the user is told to pair a printer, as a warning and not as a failure.
        QCOMPARE(awaitTask(BluetoothPrintService::showPrinterPickerDialog(f.navigator)).value, std::optional(false));
        QCOMPARE(f.notices(),
                 QStringList{QStringLiteral("No Devices Found | Pair your thermal printer in Settings > Bluetooth first.")});
        QCOMPARE(f.noticeIconColor(0), noticeColor(NoticeKind::Warning));
        QCOMPARE(f.host->modalCount(), 0);
    }

    // Printers first; the others only on request; a cancelled pick saves nothing.
    void pickerListsPrintersThenEverything()
    {
        f.bluetooth->bonded = {bondedDevice("Headset", kHeadset), bondedDevice("Thermal58", kThermal),
                               bondedDevice(nullptr, kNoName), bondedDevice("POS-80", kPos)};
        // Started, not awaited: the task ends only when the dialog is answered, and the clicks
        // that answer it come from this same function.
        auto picked = startTask(BluetoothPrintService::showPrinterPickerDialog(f.navigator));
        QTRY_VERIFY(picker());
        QCOMPARE(f.window->findChild<QLabel *>(QStringLiteral("pickerTitle"))->text(), QStringLiteral("Bluetooth Printer"));
        // Both names pass the printer check. They keep the order in which the channel lists them,
        // while the headset and the nameless device are left out.
        QCOMPARE(rowTitles(picker()), (QStringList{QStringLiteral("Thermal58"), QStringLiteral("POS-80")}));
        auto *toggle = picker()->findChild<QPushButton *>(QStringLiteral("pickerShowAll"));
        // The number counts all bonded devices, including the two printers already listed.
        QCOMPARE(toggle->text(), QStringLiteral("Show all devices (4)"));
        // Nothing is saved yet, so there is nothing to clear and the button is not created.
        QVERIFY(!picker()->findChild<QPushButton *>(QStringLiteral("pickerClear")));

        QTest::mouseClick(toggle, Qt::LeftButton);
        // The printers stay on top although the headset comes first in the bonded list. The others
        // follow in channel order, and a device without a name gets a substitute title.
        QTRY_COMPARE(rowTitles(picker()), (QStringList{QStringLiteral("Thermal58"), QStringLiteral("POS-80"),
                                                       QStringLiteral("Headset"), QStringLiteral("Unknown Device")}));
        // The same button now leads back, and its number counts the printers alone: 2 of the 4
        // devices.
        QCOMPARE(toggle->text(), QStringLiteral("Show printers only (2)"));

        QTest::mouseClick(picker()->findChild<QPushButton *>(QStringLiteral("pickerCancel")), Qt::LeftButton);
        QTRY_VERIFY(picked->finished);
        QCOMPARE(picked->value, std::optional(false));
        QVERIFY(!BluetoothPrintService::hasDefaultPrinter());
        QVERIFY(f.bluetooth->calls.isEmpty());
    }

    void pickerWithoutPrintersOffersAllDevices()
    {
        f.bluetooth->bonded = {bondedDevice("Headset", kHeadset), bondedDevice(nullptr, kNoName)};
        auto picked = startTask(BluetoothPrintService::showPrinterPickerDialog(f.navigator));
        QTRY_VERIFY(picker());
        // Neither device looks like a printer, and the picker does not fall back to the full list
        // by itself.
        QVERIFY(rowTitles(picker()).isEmpty());
        QWidget *empty = picker()->findChild<QWidget *>(QStringLiteral("pickerEmpty"));
        QVERIFY(empty);
        QStringList lines;
        for (QLabel *label : empty->findChildren<QLabel *>()) {
            // Labels without text are skipped, so one that holds just a picture does not disturb
            // the comparison.
            if (!label->text().isEmpty())
                lines.append(label->text());
        }
        QCOMPARE(lines, (QStringList{QStringLiteral("No printer devices found."),
                                     QStringLiteral("Try \"Show all devices\" below.")}));
        QCOMPARE(picker()->findChild<QPushButton *>(QStringLiteral("pickerShowAll"))->text(),
                 QStringLiteral("Show all devices (2)"));
        // Closing the dialog from outside counts as a cancelled pick: the task still finishes,
        // with false.
        f.host->closeTop();
        QTRY_VERIFY(picked->finished);
        QCOMPARE(picked->value, std::optional(false));
    }

    // The chosen device is saved and connected, whether or not it answers.
    void choosingADevice_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::addColumn<QString>("notice");
        QTest::newRow("connects") << true << QStringLiteral("Connected to Thermal58 ✓");
        QTest::newRow("does not answer")
            << false
            << QStringLiteral("Could not connect to Thermal58 | Printer may be off or out of range. Will retry when printing.");
    }

    void choosingADevice()
    {
        QFETCH(bool, answers);
        QFETCH(QString, notice);
        f.bluetooth->bonded = {bondedDevice("Headset", kHeadset), bondedDevice("Thermal58", kThermal)};
        if (!answers)
            f.bluetooth->unreachable = {QString::fromLatin1(kThermal)};
        auto picked = startTask(BluetoothPrintService::showPrinterPickerDialog(f.navigator));
        QTRY_VERIFY(picker());
        // The number in the name is the position in the bonded list, not among the visible rows.
        // Thermal58 is the only printer listed, yet it is pickerDevice_1 because the headset holds
        // 0.
        QTest::mouseClick(picker()->findChild<QPushButton *>(QStringLiteral("pickerDevice_1")), Qt::LeftButton);
        QTRY_VERIFY(picked->finished);
        // True means that a printer was chosen and saved, not that it is connected. Both rows
        // expect it; whether the device answered shows up in isConnected() and in the notice.
        QCOMPARE(picked->value, std::optional(true));
        QCOMPARE(BluetoothPrintService::getSavedPrinterName(), std::optional(QStringLiteral("Thermal58")));
        QCOMPARE(jsonString(*BluetoothPrintService::getSavedPrinter(), "address"), QString::fromLatin1(kThermal));
        // One attempt in both rows: after a failure the picker does not try again.
        QCOMPARE(f.bluetooth->calls, QStringList{QStringLiteral("connect ") + kThermal});
        QCOMPARE(BluetoothPrintService::isConnected(), answers);
        QCOMPARE(f.notices(), QStringList{notice});
        QCOMPARE(f.noticeIconColor(0), noticeColor(answers ? NoticeKind::Success
                                                                                  : NoticeKind::Warning));
    }

    // The saved printer is marked; "Clear" forgets it and chooses nothing.
    void clearForgetsTheSavedPrinter()
    {
        f.bluetooth->bonded = {bondedDevice("Thermal58", kThermal), bondedDevice("POS-80", kPos)};
        // Saved before the picker opens, so that it can mark the row and offer the "Clear" button.
        BluetoothPrintService::savePrinter(bondedDevice("POS-80", kPos));
        auto picked = startTask(BluetoothPrintService::showPrinterPickerDialog(f.navigator));
        QTRY_VERIFY(picker());
        QVERIFY(!picker()->findChild<PrintChoiceRow *>(QStringLiteral("pickerDevice_0"))->isMarked());
        QVERIFY(picker()->findChild<PrintChoiceRow *>(QStringLiteral("pickerDevice_1"))->isMarked());
        QTest::mouseClick(picker()->findChild<QPushButton *>(QStringLiteral("pickerClear")), Qt::LeftButton);
        QTRY_VERIFY(picked->finished);
        // The result is the same false as for a cancelled pick; the difference lies in the saved
        // record, which is gone.
        QCOMPARE(picked->value, std::optional(false));
        QVERIFY(!BluetoothPrintService::hasDefaultPrinter());
        QVERIFY(f.bluetooth->calls.isEmpty());
    }

    // The view that opened the picker is gone before the choice: nothing is shown on it.
    void noNoticeOnceTheCallerIsGone()
    {
        f.bluetooth->bonded = {bondedDevice("Thermal58", kThermal)};
        // A view of its own, which can be deleted while the navigator and the window that hold the
        // picker live on.
        auto *caller = new QWidget(f.navigator);
        auto picked = startTask(BluetoothPrintService::showPrinterPickerDialog(caller));
        QTRY_VERIFY(picker());
        // The service is still waiting for the choice at this point and must not use the caller
        // afterwards.
        delete caller;
        QTest::mouseClick(picker()->findChild<QPushButton *>(QStringLiteral("pickerDevice_0")), Qt::LeftButton);
        QTRY_VERIFY(picked->finished);
        // Losing the caller costs only the notice. The choice is still saved and reported as true.
        QCOMPARE(picked->value, std::optional(true));
        QVERIFY(BluetoothPrintService::hasDefaultPrinter());
        QVERIFY(f.notices().isEmpty());
    }

    // ---- this computer, through Qt Bluetooth ----

    // Without an adapter every answer is a plain no, at once.
    void withoutAnAdapterEverythingSaysNo()
    {
        // Removes the fake, so that channel() gives the one for this computer.
        BluetoothPrintService::setChannel(nullptr);
        // isAvailable() is an optional, and comparing it with true lets both "no" and "no answer"
        // go on with the test.
        if (BluetoothPrintService::channel()->isAvailable() == true)
            QSKIP("This computer has a Bluetooth adapter");
        LogCapture log({QStringLiteral("console")});
        QElapsedTimer clock;
        // The clock covers all the steps below together. Each awaited task has its own limit of
        // 5000 ms, but the check at the end holds their sum under that figure.
        clock.start();
        QVERIFY(!BluetoothPrintService::isBluetoothAvailable());
        QVERIFY(!BluetoothPrintService::isConnected());
        const Outcome<QList<BluetoothDevice>> devices = awaitTask(BluetoothPrintService::getPairedDevices(), 5000);
        QVERIFY(devices.ok());
        QVERIFY(devices.value->isEmpty());

        QCOMPARE(awaitTask(BluetoothPrintService::connectToDevice(bondedDevice("Thermal58", kThermal)), 5000).value,
                 std::optional(false));
        // A single line: asking for availability and listing the devices left nothing in the log,
        // so a missing adapter is not reported as an error until a connection is tried.
        QCOMPARE(log.lines(), QStringList{QStringLiteral("Error connecting to Bluetooth device: No Bluetooth adapter on this computer")});

        // With a record in place, the next refusal is not simply the "nothing saved" case.
        BluetoothPrintService::savePrinter(bondedDevice("Thermal58", kThermal));
        QCOMPARE(awaitTask(BluetoothPrintService::connectToSavedPrinter(), 5000).value, std::optional(false));
        QCOMPARE(awaitTask(BluetoothPrintService::showPrinterPickerDialog(f.navigator), 5000).value, std::optional(false));
        QCOMPARE(f.notices(), QStringList{QStringLiteral("Bluetooth Unavailable | This device does not support Bluetooth.")});
        // The print settings show no Bluetooth printer.
        InvoicePrintService::saveConnectionType(QStringLiteral("bluetooth"));
        PrintSettingsModel settings;
        settings.load();
        // A printer was saved above and the connection type is Bluetooth, yet its name is not
        // shown without an adapter.
        QCOMPARE(settings.printerText(), QStringLiteral("Not set"));
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    }

    // ---- the top-right notification ----

    void notificationShowsTitleAndOnlyANonEmptyDetail()
    {
        // An empty detail must not create a label, or notices() would return the title followed by
        // " | ".
        showNotice(f.navigator, NoticeKind::Success, Icons::checkCircle,
                                      QStringLiteral("Order Placed Successfully!"), QString());
        showNotice(f.navigator, NoticeKind::Information, Icons::ruler,
                                      QStringLiteral("Receipt size updated"), QStringLiteral("A4 Size"));
        QCOMPARE(f.notices(), (QStringList{QStringLiteral("Order Placed Successfully!"),
                                           QStringLiteral("Receipt size updated | A4 Size")}));
        // Both at the top right corner.
        for (QWidget *card : f.host->notifications())
            QCOMPARE(card->geometry().right(), f.window->width() - 1 - 16);
        // No view, no card.
        showNotice(nullptr, NoticeKind::Failure, Icons::error,
                                      QStringLiteral("Print failed"));
        // Still the two cards from above: without a view there is no overlay host to find, and the
        // call does nothing.
        QCOMPARE(f.host->notifications().size(), 2);
    }

    // Each card leaves on its own time, and outlives the dialog that showed it.
    void notificationsLeaveOnTheirOwnTime()
    {
        auto *dialogBody = new QWidget;
        // The dialog is only a place to show notices from; its task is kept to know when it has
        // closed.
        auto dialog = startTask(f.host->showDialog(dialogBody));
        // The first card gets the longer time, 600 ms against 150 ms, so the cards must leave in
        // the opposite order to the one in which they came.
        showNotice(dialogBody, NoticeKind::Warning, Icons::reportProblem,
                                      QStringLiteral("first"), QString(), std::chrono::milliseconds(600));
        showNotice(dialogBody, NoticeKind::Warning, Icons::reportProblem,
                                      QStringLiteral("second"), QString(), std::chrono::milliseconds(150));
        f.host->closeTop();
        QTRY_VERIFY(dialog->finished);
        // Read right after the dialog has closed, while the shorter time is still running, to show
        // that closing did not take the cards along.
        QCOMPARE(f.notices(), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
        // The second card goes first, which would fail if the cards shared one timer or left in
        // the order they were shown.
        QTRY_COMPARE(f.notices(), QStringList{QStringLiteral("first")});
        QTRY_VERIFY(f.notices().isEmpty());
    }
};

// Q_OBJECT in a .cpp file needs the matching .moc include, which has to follow the class and
// therefore closes the file.
DORMEK_TEST_MAIN(TestBluetoothPrintService)
} // namespace test_bluetooth_print_service

#include "test_bluetooth_print_service.moc"
