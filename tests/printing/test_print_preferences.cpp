/*
 * Checks how print settings are kept in the preferences and read back: defaults, storage keys,
 * unreadable values and the labels made from them. Tests write through a service and read the raw
 * preference, or store a raw value and read it through the service, so both sides of each key are
 * held in place. Saving a paper width is followed further, into the two stored receipt layouts. No
 * server or window is needed.
 */
#include "core/preferences.h"
#include "printing/invoice_print_service.h"
#include "printing/print_settings_service.h"
#include "printing/receipt_layout_config.h"
#include "support/test_main.h"
#include <QtTest>

namespace test_print_preferences {

class TestPrintPreferences : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and each data row. freshStore depends on it leaving a store without
    // keys.
    void init() { Preferences::useInMemoryStore(); }

    void freshStore()
    {
        // The mode and the copy counts have defaults, while the saved printer, connection and
        // paper size report that nothing is stored.
        QCOMPARE(PrintSettingsService::getAutoPrintMode(), QStringLiteral("ask"));
        QCOMPARE(PrintSettingsService::getCopiesKitchen(), 1);
        QCOMPARE(PrintSettingsService::getCopiesReceipt(), 1);
        QCOMPARE(InvoicePrintService::getSavedPaperSize(), std::nullopt);
        QCOMPARE(InvoicePrintService::getSavedConnectionType(), std::nullopt);
        QCOMPARE(InvoicePrintService::getSavedPrinter(), std::nullopt);
        QCOMPARE(InvoicePrintService::getSavedPrinterName(), std::nullopt);
        QVERIFY(InvoicePrintService::isDesktop());
        // Comes after the getters on purpose: reading a default must not write it to the store.
        QVERIFY(Preferences::keys().isEmpty());
    }

    // Each value goes under its own key, unchanged, and reads back from there.
    void valuesKeepTheirKeys()
    {
        // A mode that the settings dialog has no chip for is stored and returned as it is, without
        // a check.
        PrintSettingsService::setAutoPrintMode(QStringLiteral("sometimes"));
        // Zero copies is a real setting and must not be taken for "unset", which would read back
        // as 1.
        PrintSettingsService::setCopiesKitchen(0);
        PrintSettingsService::setCopiesReceipt(5);
        PrintSettingsService::setPaperSize(80.0);
        InvoicePrintService::saveConnectionType(QStringLiteral("wifi"));

        QCOMPARE(Preferences::value("pos_auto_print_mode"), QVariant(QStringLiteral("sometimes")));
        QCOMPARE(Preferences::value("pos_print_copies_kitchen").toLongLong(), 0);
        QCOMPARE(Preferences::value("pos_print_copies_receipt").toLongLong(), 5);
        QCOMPARE(Preferences::value("pos_print_paper_size"), QVariant(80.0));
        QCOMPARE(Preferences::value("pos_printer_connection_type"), QVariant(QStringLiteral("wifi")));
        QCOMPARE(PrintSettingsService::getAutoPrintMode(), QStringLiteral("sometimes"));
        QCOMPARE(PrintSettingsService::getCopiesKitchen(), 0);
        QCOMPARE(PrintSettingsService::getCopiesReceipt(), 5);
        QCOMPARE(InvoicePrintService::getSavedConnectionType(), std::optional<QString>(QStringLiteral("wifi")));
        // The counter's own record of the width is not the printer's paper width.
        QCOMPARE(InvoicePrintService::getSavedPaperSize(), std::nullopt);
    }

    void unreadableCountsReadOne()
    {
        // A text that is no number falls back to the default count of 1.
        Preferences::setString("pos_print_copies_kitchen", QStringLiteral("two"));
        // 1LL << 40 is 1099511627776, too large for a 32-bit int. Its low 32 bits are all zero, so
        // plain truncation would give 0 copies; the getter must answer 1.
        Preferences::setInt("pos_print_copies_receipt", 1LL << 40);
        QCOMPARE(PrintSettingsService::getCopiesKitchen(), 1);
        QCOMPARE(PrintSettingsService::getCopiesReceipt(), 1);
    }

    void paperSizes()
    {
        const QList<PaperSize> &sizes = InvoicePrintService::paperSizes();
        // The order matters as well as the content: the dialog's tests pick tile 0 for 2 inch and
        // tile 2 for A4.
        QCOMPARE(sizes.size(), 3);
        QCOMPARE(sizes[0].label, QStringLiteral("2 Inch (50.8mm)"));
        QCOMPARE(sizes[0].widthInMm, 50.8);
        QCOMPARE(sizes[1].label, QStringLiteral("3 Inch (76.2mm)"));
        QCOMPARE(sizes[1].widthInMm, 76.2);
        QCOMPARE(sizes[2].label, QStringLiteral("A4 Size"));
        QCOMPARE(sizes[2].widthInMm, 210.0);
    }

    void paperSizeLabels_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("label");
        QTest::newRow("2 inch") << 50.8 << "2 Inch (50.8mm)";
        QTest::newRow("3 inch") << 76.2 << "3 Inch (76.2mm)";
        QTest::newRow("A4") << 210.0 << "A4 Size";
        // A width outside the list is written as its number followed by "mm", and 80.0 does not
        // shrink to "80".
        QTest::newRow("whole width keeps its point") << 80.0 << "80.0mm";
        QTest::newRow("shortest decimal") << 57.5 << "57.5mm";
        // Differs from 50.8 by 0.00001, which is enough to miss the listed label, and the digits
        // are shown without rounding.
        QTest::newRow("near a listed size is not it") << 50.80001 << "50.80001mm";
    }

    void paperSizeLabels()
    {
        QFETCH(double, width);
        QFETCH(QString, label);
        QCOMPARE(InvoicePrintService::getPaperSizeLabel(width), label);
    }

    // Saving a width sets both stored layouts to 32 or 48 characters and leaves the rest of them alone.
    void savingPaperWidthSetsLayouts_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("chars");
        // The limit belongs to the narrow side: 50.8 gives 32 characters, while 50.81 in a later
        // row already gives 48.
        QTest::newRow("2 inch") << 50.8 << 32;
        QTest::newRow("narrower") << 40.0 << 32;
        QTest::newRow("just wider") << 50.81 << 48;
        QTest::newRow("3 inch") << 76.2 << 48;
        QTest::newRow("A4") << 210.0 << 48;
    }

    void savingPaperWidthSetsLayouts()
    {
        QFETCH(double, width);
        QFETCH(int, chars);

        // This layout is stored with three departures from its defaults. Its width of 42 is
        // neither 32 nor 48, so every row has to see it replaced.
        ReceiptLayoutConfig kot(QStringLiteral("kot"));
        kot.paperWidthChars = 42;
        kot.globalFontSize = 2;
        kot.sections.removeFirst();
        kot.save();

        InvoicePrintService::saveDefaultPaperSize(width);

        QCOMPARE(InvoicePrintService::getSavedPaperSize(), std::optional<double>(width));
        // The receipt layout was not stored by this test, yet it must come back with the new width
        // too.
        const ReceiptLayoutConfig bill = ReceiptLayoutConfig::load(QStringLiteral("receipt"));
        const ReceiptLayoutConfig ticket = ReceiptLayoutConfig::load(QStringLiteral("kot"));
        QCOMPARE(bill.paperWidthChars, chars);
        QCOMPARE(ticket.paperWidthChars, chars);
        // The local layout becomes the expected one by changing its width alone. Comparing the
        // whole JSON then proves that the font size of 2 and the removed section survived.
        kot.paperWidthChars = chars;
        QCOMPARE(jsonBytes(ticket.toJson()), jsonBytes(kot.toJson()));
        // Nothing but the width may differ from a newly made receipt layout.
        ReceiptLayoutConfig defaults(QStringLiteral("receipt"));
        defaults.paperWidthChars = chars;
        QCOMPARE(jsonBytes(bill.toJson()), jsonBytes(defaults.toJson()));
    }

    void savedPrinterRecord()
    {
        // The quotes in the name show that it is escaped inside the stored JSON, and the
        // comparison below also fixes the key order and the lack of spaces.
        InvoicePrintService::saveDefaultPrinter(QStringLiteral("Kitchen \"TM-T82\""), QStringLiteral("ipp://10.0.0.9/printers/k"));
        QCOMPARE(Preferences::getString("default_pos_printer"),
                 QStringLiteral("{\"name\":\"Kitchen \\\"TM-T82\\\"\",\"url\":\"ipp://10.0.0.9/printers/k\"}"));
        QCOMPARE(InvoicePrintService::getSavedPrinterName(), std::optional<QString>(QStringLiteral("Kitchen \"TM-T82\"")));
        QCOMPARE(InvoicePrintService::getSavedPrinter().value()["url"], Json("ipp://10.0.0.9/printers/k"));

        InvoicePrintService::clearDefaultPrinter();
        // Clearing removes the key itself and does not leave an empty text behind.
        QVERIFY(!Preferences::contains("default_pos_printer"));
        QCOMPARE(InvoicePrintService::getSavedPrinterName(), std::nullopt);
    }

    // Text that is not a JSON object is no saved printer; a record without a name has none.
    void unreadablePrinterRecords_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("isRecord");
        QTest::addColumn<QString>("name");   // empty: none
        QTest::newRow("not JSON") << "{name: Epson" << false << "";
        QTest::newRow("a list") << "[\"Epson\"]" << false << "";
        // Valid JSON, but not an object, so it is refused like broken text.
        QTest::newRow("a text") << "\"Epson\"" << false << "";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("no name") << "{\"url\":\"x\"}" << true << "";
        // A null name is the same as none, and the record still counts as a saved printer.
        QTest::newRow("null name") << "{\"name\":null,\"address\":\"AA:BB\",\"type\":1}" << true << "";
        // A name that is a number is turned into text, here "5".
        QTest::newRow("number name") << "{\"name\":5}" << true << "5";
    }

    void unreadablePrinterRecords()
    {
        QFETCH(QString, stored);
        QFETCH(bool, isRecord);
        QFETCH(QString, name);
        Preferences::setString("default_pos_printer", stored);
        QCOMPARE(InvoicePrintService::getSavedPrinter().has_value(), isRecord);
        // An empty column stands for no name at all.
        QCOMPARE(InvoicePrintService::getSavedPrinterName(),
                 name.isEmpty() ? std::nullopt : std::optional<QString>(name));
        // Reading must leave even unreadable text in the store as it was.
        QCOMPARE(Preferences::getString("default_pos_printer"), stored);
    }

    void connectionTypeLabels_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("label");
        QTest::newRow("bluetooth") << "bluetooth" << "Bluetooth";
        QTest::newRow("wifi") << "wifi" << "WiFi / Network";
        QTest::newRow("wired") << "wired" << "Wired (USB)";
        // The label of "wired" mentions USB, but "usb" itself is not a known type.
        QTest::newRow("other") << "usb" << "Unknown";
        // Types are matched with their exact case.
        QTest::newRow("case differs") << "Bluetooth" << "Unknown";
    }

    void connectionTypeLabels()
    {
        QFETCH(QString, type);
        QFETCH(QString, label);
        QCOMPARE(InvoicePrintService::getConnectionTypeLabel(type), label);
        // An unset type is "Unknown" at this level; it is the dialog's model that shows "Not set"
        // instead.
        QCOMPARE(InvoicePrintService::getConnectionTypeLabel(std::nullopt), QStringLiteral("Unknown"));
    }
};

DORMEK_TEST_GUILESS_MAIN(TestPrintPreferences)
} // namespace test_print_preferences

#include "test_print_preferences.moc"
