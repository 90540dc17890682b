/*
 * Follows a print job from its payload to the bytes in a device file. ThermalReceiptEngine::print
 * renders the job and hands the bytes to a FilePrinterChannel, which here points at a file in a
 * temporary directory or at /dev/full. The tests then read that file back, either raw or through
 * decodeEscPos, and compare it with what the paper should show. QtTest uses one object for the
 * whole run, so the directory is shared and the file names keep the tests apart.
 */
#include "core/preferences.h"
#include "platform/printer_channel.h"
#include "printing/escpos_decoder.h"
#include "printing/invoice_print_service.h"
#include "printing/print_fixtures.h"
#include "printing/print_settings_service.h"
#include "printing/thermal_receipt_engine.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include <QtTest>

namespace test_printer_channel {

namespace {
// A file that cannot be opened gives the same empty array as an empty file, so compare the result
// with real content; absence needs QFile::exists.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Waits for the print task to end and folds two failures into one false: an outcome with an error,
// and a good outcome whose value is false. The ok() test must come first because it guards the
// dereference.
bool printTo(PrinterChannel &channel, const QString &printType, const Json &payload)
{
    const Outcome<bool> out = awaitTask(ThermalReceiptEngine::print(channel, printType, payload));
    return out.ok() && *out.value;
}

// 32 characters is the line width that the 50.8 paper size gives in billEndToEnd.
QString rule(char c = '-')
{
    return QString(32, QLatin1Char(c));
}
} // namespace

class TestPrinterChannel : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private Q_SLOTS:
    // Runs before each test function and each data row, so layouts and settings saved by a test go
    // to the in-memory store.
    void init() { Preferences::useInMemoryStore(); }

    // Every byte value arrives as is; a second write follows the first.
    void writesExactBytes()
    {
        // The 256 values include NUL, line feed and carriage return, so a write that stops at NUL
        // or translates line ends would fail the comparison.
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        FilePrinterChannel channel(path("exact.bin"));
        QVERIFY(awaitTask(channel.write(all)).value.value_or(false));
        QVERIFY(awaitTask(channel.write(QByteArray("\x1b\x40\n", 3))).value.value_or(false));
        QCOMPARE(fileBytes(channel.path()), all + QByteArray("\x1b\x40\n", 3));
        QVERIFY(channel.errorString().isEmpty());
    }

    void cannotOpen()
    {
        // The parent directories do not exist either, so the open itself fails, before a byte is
        // written.
        const QString missing = path("no/such/dir/lp0");
        FilePrinterChannel channel(missing);
        QVERIFY(!channel.writeAll("x"));
        QVERIFY(channel.errorString().startsWith(QStringLiteral("Cannot open ") + missing));
        QVERIFY(!QFile::exists(missing));
    }

    // A device that takes no bytes (a full disk, a printer gone) is a failed write, not a print.
    void deviceRefusesBytes()
    {
        // On Linux /dev/full opens normally and then fails each write with "no space left", which
        // gets past the open and tests the write path. Other systems may lack it, hence the skip.
        if (!QFile::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full here");
        FilePrinterChannel channel(QStringLiteral("/dev/full"));
        QVERIFY(!channel.writeAll(QByteArray(100, 'x')));
        QVERIFY2(channel.errorString().contains(QLatin1String("after 0 of 100 bytes")), qPrintable(channel.errorString()));
    }

    // Stored layouts, the paper width setting, rendering and the device file together: the bill
    // read back off the file, printer commands stripped.
    void billEndToEnd()
    {
        ReceiptLayoutConfig bill = ReceiptLayoutConfig::load(QStringLiteral("receipt"));
        bill.autoCutEnabled = true;
        bill.autoCutFeedLines = 2;
        bill.breakLineStyle = QStringLiteral("solid");
        bill.save();
        // The rendered width comes from this setting: the layout's own characters per line are
        // left alone, yet the lines below are 32 wide.
        InvoicePrintService::saveDefaultPaperSize(50.8);

        FilePrinterChannel channel(path("lp-bill"));
        // The clock may move on while the bill prints, so the date is taken on both sides and
        // either text is accepted.
        const QString before = ThermalReceiptEngine::dateText(QDateTime::currentDateTime());
        QVERIFY(printTo(channel, QStringLiteral("invoice"), orderPayload()));
        const QString after = ThermalReceiptEngine::dateText(QDateTime::currentDateTime());

        const QByteArray bytes = fileBytes(channel.path());
        QVERIFY(bytes.startsWith(QByteArray("\x1b\x40", 2)));
        // Five line feeds, three closing ones and two from autoCutFeedLines, then the four-byte
        // ESC/POS cut command GS V B with a feed argument of 2: nine bytes in all.
        QVERIFY(bytes.endsWith(QByteArray("\n\n\n\n\n\x1d\x56\x42\x02", 9)));
        const EscPosDecoded decoded = decodeEscPos(bytes);
        QVERIFY2(decoded.ok(), qPrintable(decoded.error));
        QStringList lines = decoded.lines;
        // Guards the lines[7] accesses below, which would be out of range on a shorter bill.
        QVERIFY(lines.size() > 7);
        QVERIFY2(lines[7] == "Date: " + before || lines[7] == "Date: " + after, qPrintable(lines[7]));
        // The date is checked by now; a fixed text in its place lets the whole bill be compared in
        // one go.
        lines[7] = QStringLiteral("Date: <now>");
        // The amounts add up: 240 + 45 = 285, 5% of that is 14.25, and with 10 for packing the
        // total is 309.25.
        const QStringList expected{
            "Dosa Corner",
            "12 MG Road, Bengaluru",
            "Ph: 9876543210",
            "GSTIN: 29ABCDE1234F1Z5",
            rule('_'),
            "Bill No: B-101",
            "Token No: 7",
            "Date: <now>",
            rule('_'),
            "Customer: Asha",
            "Phone: 9123456780",
            rule('_'),
            "Item                 Qty     Amt",
            " ",
            "Masala Dosa            2   240.0",
            " ",
            "Filter Coffee          1   45.00",
            rule('_'),
            "Subtotal                   285.0",
            "GST 5%                     14.25",
            "Packing                       10",
            rule('_'),
            "GRAND TOTAL               309.25",
            rule('_'),
            "",
            "[QR https://pay.example/q/55]",
            "",
            "Thank you for your visit!",
            "", "", "",   // closing feeds
            "", "",       // feed before the cut
        };
        QCOMPARE(lines, expected);
    }

    // A quick print is two tickets, then the bill; the stored copy counts change nothing.
    void quickPrintThroughChannel()
    {
        // Values that differ from the expected two tickets and one bill: if they were used, there
        // would be three tickets and no bill.
        PrintSettingsService::setCopiesKitchen(3);
        PrintSettingsService::setCopiesReceipt(0);
        FilePrinterChannel channel(path("lp-quick"));
        QVERIFY(printTo(channel, QStringLiteral("quick"), orderPayload()));

        const EscPosDecoded decoded = decodeEscPos(fileBytes(channel.path()));
        QVERIFY2(decoded.ok(), qPrintable(decoded.error));
        QStringList firstLines;
        // Each printed document starts with an INIT token, so the token after it is the document's
        // first line. The i + 1 bound keeps an INIT at the very end from reading past the list.
        for (qsizetype i = 0; i + 1 < decoded.tokens.size(); ++i) {
            if (decoded.tokens[i] == QLatin1String("INIT"))
                firstLines << decoded.tokens[i + 1];
        }
        QCOMPARE(firstLines, (QStringList{"C01|KITCHEN TICKET", "C01|KITCHEN TICKET", "C01|Dosa Corner"}));
    }

    // Nothing reaches the printer when the job cannot be printed, and a refused write is a failure.
    void failuresAnswerFalse_data()
    {
        QTest::addColumn<QString>("printType");
        QTest::addColumn<bool>("badPayload");
        QTest::addColumn<bool>("refusingDevice");
        QTest::addColumn<QString>("logged");
        // The rows fail at three different stages: choosing the print type, reading the payload,
        // and writing to the device.
        QTest::newRow("unknown print type") << "receipt" << false << false
                                            << "Error Bluetooth printing: Unknown print type: receipt";
        QTest::newRow("print data of the wrong shape") << "quick" << true << false
                                                       << "Error Bluetooth printing: \"name\" is not a text";
        QTest::newRow("device refuses the bytes") << "ticket" << false << true << "Error Bluetooth printing: Writing to";
    }

    void failuresAnswerFalse()
    {
        QFETCH(QString, printType);
        QFETCH(bool, badPayload);
        QFETCH(bool, refusingDevice);
        QFETCH(QString, logged);
        if (refusingDevice && !QFile::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full here");

        Json payload = orderPayload();
        if (badPayload)
            payload["store_info"]["name"] = 42;
        // The rows can share the name lp-failed because the ones that use it must leave no file
        // behind.
        const QString target = refusingDevice ? QStringLiteral("/dev/full") : path("lp-failed");
        FilePrinterChannel channel(target);
        // Must exist before the print starts, or the error line would be missed.
        LogCapture log({QStringLiteral("console")});
        QVERIFY(!printTo(channel, printType, payload));
        const QStringList errors = log.lines().filter(QStringLiteral("Error"));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(logged), qPrintable(errors.first()));
        // /dev/full exists whatever the print does, so only the ordinary target can show that
        // nothing was written.
        if (!refusingDevice)
            QVERIFY(!QFile::exists(target));
    }
};

DORMEK_TEST_GUILESS_MAIN(TestPrinterChannel)
} // namespace test_printer_channel

#include "test_printer_channel.moc"
