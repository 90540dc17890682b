/*
 * Tests the print settings model by itself, then the dialog as a user works it: finding shown
 * widgets by name, clicking them and comparing row texts, stored preferences and the number of
 * open modals. Before each test the fixture is set up, a counter page is pushed and the system
 * printer picker is replaced by a counting one. Opening a dialog starts a task that goes on in the
 * event loop, so the tests wait for loading, pickers and closing before they check results. Checks
 * without a wait show that something happens at once.
 */
#include "printing/bluetooth_fixture.h"
#include "support/test_main.h"
#include "ui/overlays/notice.h"
#include "printing/invoice_print_service.h"
#include "printing/print_choice_row.h"
#include "ui/theme/icons.h"
#include "printing/print_settings_dialog.h"
#include "printing/print_settings_model.h"
#include "printing/print_settings_service.h"
#include "printing/receipt_layout_config.h"
#include "support/test_helpers.h"
#include "ui/theme/app_theme.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include "ui/kit/state_panel.h"
#include "ui/theme/tones.h"
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include "ui/private/tones_of.h"

namespace test_print_settings_dialog {

namespace {
// Used both for the saved printer and for the connected device, so that the model can take them
// for the same one.
const char *kThermal = "11:22:33:44:55:01";

// Loads the layout again on each call, so a check sees what is stored after the dialog's change.
int layoutWidth(const char *type) { return ReceiptLayoutConfig::load(QString::fromLatin1(type)).paperWidthChars; }
} // namespace

class TestPrintSettingsDialog : public QObject
{
    Q_OBJECT
    BluetoothFixture f;
    // The page the dialogs are opened over. It is pushed on the fixture's navigator and not
    // deleted here; cleanup only forgets the pointer after the fixture is torn down.
    QWidget *counter = nullptr;
    // The system printer picker's stand-in: counts its openings and, when told, saves a printer.
    int pickerOpened = 0;
    // Read at each opening of the picker, so a test can set it any time after init.
    bool pickerChooses = false;

    // May still hold a closed dialog that awaits deletion, so a test that expects fewer waits for
    // the count to fall.
    QList<PrintSettingsDialog *> dialogs() const { return f.window->findChildren<PrintSettingsDialog *>(); }
    // Null when there is no dialog, which lets loaded() be polled early.
    PrintSettingsDialog *dialog() const { return dialogs().isEmpty() ? nullptr : dialogs().first(); }
    // The shown widget of that name (a closed dialog's may linger until it is deleted).
    template<typename T = QPushButton>
    T *find(const QString &name) const
    {
        // Several widgets can share a name, for instance when two dialogs are open, so the hidden
        // ones are passed over. A null result serves the waiting checks, but the row helpers and
        // click() use the widget directly and need it to be shown by then.
        for (T *w : f.window->findChildren<T *>(name)) {
            if (w->isVisible())
                return w;
        }
        return nullptr;
    }
    QString rowText(const QString &row) const { return find<PrintChoiceRow>(row)->label(); }
    QColor rowIconColor(const QString &row) const
    {
        // The colour is read from a property of the icon's label, so no pixels need comparing.
        return find<PrintChoiceRow>(row)->iconLabel()->property("iconColor").value<QColor>();
    }

    // Opens the dialog over the counter; the test waits for loaded().
    std::shared_ptr<const Outcome<void>> openDialog() { return startTask(PrintSettingsDialog::open(counter)); }
    // False as long as no dialog exists, too, so it can be waited on straight after openDialog().
    bool loaded() const { return dialog() && !dialog()->model()->isLoading(); }

    // Looks for the common button class, so the same helper reaches chips, steppers and choice
    // rows. A disabled button ignores the click, which the stepper test makes use of.
    void click(const QString &name) { QTest::mouseClick(find<QAbstractButton>(name), Qt::LeftButton); }

private Q_SLOTS:
    void init()
    {
        // Has to come first, as the navigator used below belongs to the fixture.
        f.setUp();
        counter = new QWidget;
        counter->setObjectName(QStringLiteral("counter"));
        (void)f.navigator->push(counter);
        pickerOpened = 0;
        pickerChooses = false;
        // Set before a dialog is opened. The replacement never suspends, so by the time it returns
        // to its caller the opening is counted and the printer, if wanted, is saved.
        PrintSettingsDialog::setSystemPrinterPicker([this](QWidget *) -> QCoro::Task<bool> {
            ++pickerOpened;
            if (pickerChooses)
                InvoicePrintService::saveDefaultPrinter(QStringLiteral("Office Laser"), QStringLiteral("ipp://office/laser"));
            // The answer tells whether a printer was chosen; false plays the part of a dismissed
            // picker.
            co_return pickerChooses;
        });
    }

    void cleanup()
    {
        // Drops the replacement, which holds a pointer to this test object, before the fixture
        // goes.
        PrintSettingsDialog::setSystemPrinterPicker({});
        f.tearDown();
        counter = nullptr;
    }

    // ---- the model ----

    void freshModel()
    {
        PrintSettingsModel model;
        // A new model counts as loading until load() is called, and load() finishes within the
        // call, so no wait is needed.
        QVERIFY(model.isLoading());
        model.load();
        QVERIFY(!model.isLoading());
        QCOMPARE(model.connectionText(), QStringLiteral("Not set"));
        QCOMPARE(model.connectionIcon(), Icons::ethernetSettings);
        QCOMPARE(model.printerText(), QStringLiteral("Not set"));
        QCOMPARE(model.paperSizeText(), QStringLiteral("Not set"));
        QCOMPARE(model.autoPrintMode(), QStringLiteral("ask"));
        QCOMPARE(model.copies(PrintSettingsModel::Copies::Kitchen), 1);
        QCOMPARE(model.copies(PrintSettingsModel::Copies::Receipt), 1);
        // Without a stored connection the Printer row leads to the set-up offer and not to the
        // picker.
        QCOMPARE(model.printerRowAction(), PrintSettingsModel::PrinterRowAction::SetUpPrinter);
    }

    void shownValues_data()
    {
        QTest::addColumn<QString>("connection");     // empty: none stored
        QTest::addColumn<bool>("adapter");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("bluetoothName");  // empty: no Bluetooth printer saved
        QTest::addColumn<double>("paper");           // 0: none stored
        QTest::addColumn<QString>("connectionText");
        QTest::addColumn<QString>("printerText");
        QTest::addColumn<QString>("paperText");
        // A Bluetooth printer is saved as well, but for any type other than Bluetooth the system
        // printer is the one shown.
        QTest::newRow("wifi, system printer") << "wifi" << true << false << "Thermal58" << 76.2 << "WiFi / Network"
                                              << "Office Laser" << "3 Inch (76.2mm)";
        QTest::newRow("wired, other width") << "wired" << true << false << "" << 80.0 << "Wired (USB)" << "Office Laser"
                                            << "80.0mm";
        // A type without a label of its own still shows the system printer.
        QTest::newRow("unknown type") << "serial" << true << false << "" << 210.0 << "Unknown" << "Office Laser"
                                      << "A4 Size";
        QTest::newRow("bluetooth, connected") << "bluetooth" << true << true << "Thermal58" << 50.8 << "Bluetooth"
                                              << "Thermal58" << "2 Inch (50.8mm)";
        // The saved name stays visible and only gains a suffix while the device is not connected.
        QTest::newRow("bluetooth, not connected") << "bluetooth" << true << false << "Thermal58" << 0.0 << "Bluetooth"
                                                  << "Thermal58 (Disconnected)" << "Not set";
        QTest::newRow("bluetooth, none saved") << "bluetooth" << true << false << "" << 0.0 << "Bluetooth" << "Not set"
                                               << "Not set";
        // Without an adapter the saved Bluetooth printer is not shown at all, not even as
        // disconnected.
        QTest::newRow("bluetooth, no adapter") << "bluetooth" << false << false << "Thermal58" << 0.0 << "Bluetooth"
                                               << "Not set" << "Not set";
    }

    void shownValues()
    {
        QFETCH(QString, connection);
        QFETCH(bool, adapter);
        QFETCH(bool, connected);
        QFETCH(QString, bluetoothName);
        QFETCH(double, paper);
        QFETCH(QString, connectionText);
        QFETCH(QString, printerText);
        QFETCH(QString, paperText);
        // Saved for every row, so the Bluetooth rows that expect "Not set" prove that the system
        // printer does not stand in for a missing one.
        InvoicePrintService::saveDefaultPrinter(QStringLiteral("Office Laser"), QStringLiteral("ipp://office/laser"));
        if (!connection.isEmpty())
            InvoicePrintService::saveConnectionType(connection);
        if (!bluetoothName.isEmpty())
            BluetoothPrintService::savePrinter(bondedDevice(bluetoothName.toUtf8().constData(), kThermal));
        if (paper > 0)
            InvoicePrintService::saveDefaultPaperSize(paper);
        // Set before connecting and before the model loads, since the printer text depends on it.
        f.bluetooth->available = adapter;
        // The fallback to false makes this fail both when the task gives no value and when it
        // answers that the connection failed.
        if (connected)
            QVERIFY(awaitTask(BluetoothPrintService::connectToDevice(bondedDevice("Thermal58", kThermal))).value.value_or(false));

        PrintSettingsModel model;
        model.load();
        QCOMPARE(model.connectionText(), connectionText);
        QCOMPARE(model.printerText(), printerText);
        QCOMPARE(model.paperSizeText(), paperText);
        // Every stored type opens the system printer picker from the Printer row.
        QCOMPARE(model.printerRowAction(), PrintSettingsModel::PrinterRowAction::PickSystemPrinter);
    }

    // ---- the dialog ----

    // Loading shows only the ring; then the stored values, with their colours.
    void opensLoadingThenShowsTheStoredValues()
    {
        // Everything is stored before opening, because the dialog takes its values when it loads.
        // Each value differs from its default, so a dialog showing defaults would be noticed.
        PrintSettingsService::setAutoPrintMode(QStringLiteral("never"));
        PrintSettingsService::setCopiesReceipt(3);
        InvoicePrintService::saveDefaultPaperSize(76.2);
        auto closed = startTask(PrintSettingsDialog::open(counter));
        // Checked without a wait: the dialog exists as soon as the task is started, and its panel
        // is still in the loading state.
        QVERIFY(dialog());
        auto *panel = dialog()->findChild<StatePanel *>();
        auto *loading = dialog()->findChild<QWidget *>(QStringLiteral("printSettingsLoading"));
        auto *content = dialog()->findChild<QWidget *>(QStringLiteral("printSettingsContent"));
        QCOMPARE(panel->showing(), StatePanel::Showing::Loading);
        // isVisibleTo asks about visibility relative to the panel, so the answer does not hang on
        // the state of the window around it.
        QVERIFY(loading->isVisibleTo(panel) && !content->isVisibleTo(panel));
        // The ring shows in a dialog as large as the settings: it does not grow when they come.
        const QSize loadingSize = dialog()->size();
        QTRY_COMPARE(panel->showing(), StatePanel::Showing::Content);
        QVERIFY(content->isVisibleTo(panel) && !loading->isVisibleTo(panel));
        // Gives pending layout work time to finish before sizes are measured.
        spinEventLoop(20);
        QCOMPARE(dialog()->width(), loadingSize.width());
        // The height may shrink when the settings come, but it must not grow; the width has to
        // stay equal.
        QVERIFY(dialog()->height() <= loadingSize.height());
        // Guards against the content being squeezed below what it needs in order to fit the kept
        // size.
        QVERIFY(content->height() >= content->minimumSizeHint().height());

        QCOMPARE(find<QLabel>(QStringLiteral("printSettingsTitle"))->text(), QStringLiteral("Print Settings"));
        QCOMPARE(rowText(QStringLiteral("connectionRow")), QStringLiteral("Not set"));
        QCOMPARE(rowText(QStringLiteral("printerRow")), QStringLiteral("Not set"));
        QCOMPARE(rowText(QStringLiteral("paperSizeRow")), QStringLiteral("3 Inch (76.2mm)"));
        // Unset rows for connection and printer carry the negative colour, whereas the stored
        // paper size uses the accent and not the positive one.
        QCOMPARE(rowIconColor(QStringLiteral("connectionRow")), Tones::negative().light);
        QCOMPARE(rowIconColor(QStringLiteral("printerRow")), Tones::negative().light);
        QCOMPARE(rowIconColor(QStringLiteral("paperSizeRow")), Tones::accent().ink);
        QVERIFY(find(QStringLiteral("autoPrint_never"))->isChecked());
        QVERIFY(!find(QStringLiteral("autoPrint_ask"))->isChecked());
        QCOMPARE(find<QLabel>(QStringLiteral("kitchenCopiesCount"))->text(), QStringLiteral("1"));
        QCOMPARE(find<QLabel>(QStringLiteral("receiptCopiesCount"))->text(), QStringLiteral("3"));

        // A tap outside closes it; nothing was changed.
        f.host->closeTop();
        // Waits for the task behind open() to end, not just for the widget to vanish.
        QTRY_VERIFY(closed->finished);
        QCOMPARE(PrintSettingsService::getAutoPrintMode(), QStringLiteral("never"));
    }

    // Every chip and step is stored at once; the counts stay between 0 and 5.
    void chipsAndSteppersStoreAtOnce()
    {
        openDialog();
        QTRY_VERIFY(loaded());
        click(QStringLiteral("autoPrint_always"));
        // No wait here or after the other clicks: the store must be up to date when the click
        // returns.
        QCOMPARE(Preferences::getString(QStringLiteral("pos_auto_print_mode")), QStringLiteral("always"));
        QVERIFY(find(QStringLiteral("autoPrint_always"))->isChecked());
        QVERIFY(!find(QStringLiteral("autoPrint_ask"))->isChecked());

        // The count starts at its default of 1, so a single step reaches the lower limit of 0 and
        // the button switches off.
        click(QStringLiteral("kitchenCopiesMinus"));
        QCOMPARE(PrintSettingsService::getCopiesKitchen(), 0);
        QVERIFY(!find<QToolButton>(QStringLiteral("kitchenCopiesMinus"))->isEnabled());
        // Five steps from 0 land exactly on the upper limit of 5.
        for (int i = 0; i < 5; ++i)
            click(QStringLiteral("kitchenCopiesPlus"));
        QCOMPARE(PrintSettingsService::getCopiesKitchen(), 5);
        QCOMPARE(find<QLabel>(QStringLiteral("kitchenCopiesCount"))->text(), QStringLiteral("5"));
        QVERIFY(!find<QToolButton>(QStringLiteral("kitchenCopiesPlus"))->isEnabled());
        // One click beyond the limit meets a disabled button, so the stored count stays 5.
        click(QStringLiteral("kitchenCopiesPlus"));
        QCOMPARE(PrintSettingsService::getCopiesKitchen(), 5);

        // Goes from the default 1 to 2, untouched by the steps made on the kitchen count.
        click(QStringLiteral("receiptCopiesPlus"));
        QCOMPARE(PrintSettingsService::getCopiesReceipt(), 2);
        QCOMPARE(Preferences::getInt(QStringLiteral("pos_print_copies_receipt")), 2);
    }

    // The connection is stored, then a printer is picked (for Bluetooth after the desktop note).
    void choosingTheConnection_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("noteButton");   // empty: no note expected
        QTest::addColumn<int>("pickerOpenings");
        QTest::addColumn<QString>("shown");
        QTest::newRow("wifi") << "wifi" << "" << 1 << "WiFi / Network";
        QTest::newRow("wired") << "wired" << "" << 1 << "Wired (USB)";
        QTest::newRow("bluetooth, select printer") << "bluetooth" << "bluetoothNoteSelect" << 1 << "Bluetooth";
        // Putting the printer off keeps Bluetooth as the stored connection but opens no picker.
        QTest::newRow("bluetooth, later") << "bluetooth" << "bluetoothNoteLater" << 0 << "Bluetooth";
    }

    void choosingTheConnection()
    {
        QFETCH(QString, option);
        QFETCH(QString, noteButton);
        QFETCH(int, pickerOpenings);
        QFETCH(QString, shown);
        openDialog();
        QTRY_VERIFY(loaded());
        click(QStringLiteral("connectionRow"));
        QTRY_VERIFY(find<QWidget>(QStringLiteral("connectionPicker")));
        QCOMPARE(find<PrintChoiceRow>(QStringLiteral("connectionOption_bluetooth"))->label(), QStringLiteral("Bluetooth"));
        click(QStringLiteral("connectionOption_") + option);
        // Checked before the note is answered, so the choice is stored whatever button is pressed
        // there.
        QTRY_COMPARE(InvoicePrintService::getSavedConnectionType(), std::optional(option));
        if (!noteButton.isEmpty()) {
            QTRY_VERIFY(find(noteButton));
            QCOMPARE(find<QLabel>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Bluetooth on Desktop"));
            QVERIFY(find<QLabel>(QStringLiteral("dialogMessage"))->text().endsWith(
                QStringLiteral("Once added, tap \"Select Printer\" below to pick it.")));
            click(noteButton);
        }
        // The picker replacement reports no printer here, yet the row must still show the new
        // connection.
        QTRY_COMPARE(rowText(QStringLiteral("connectionRow")), shown);
        QCOMPARE(pickerOpened, pickerOpenings);
        // One modal is left, the settings dialog itself: the connection picker and the note are
        // both gone.
        QCOMPARE(f.host->modalCount(), 1);
        QCOMPARE(rowIconColor(QStringLiteral("connectionRow")), Tones::positive().light);
    }

    void aDismissedConnectionPickerChangesNothing()
    {
        // Stored before opening so that the picker has an option to mark.
        InvoicePrintService::saveConnectionType(QStringLiteral("wired"));
        openDialog();
        QTRY_VERIFY(loaded());
        click(QStringLiteral("connectionRow"));
        QTRY_VERIFY(find<QWidget>(QStringLiteral("connectionPicker")));
        QVERIFY(find<PrintChoiceRow>(QStringLiteral("connectionOption_wired"))->isMarked());
        QVERIFY(!find<PrintChoiceRow>(QStringLiteral("connectionOption_wifi"))->isMarked());
        // Closes the connection picker, which lies on top; the settings dialog below it stays,
        // hence the count of 1.
        f.host->closeTop();
        QTRY_COMPARE(f.host->modalCount(), 1);
        QCOMPARE(InvoicePrintService::getSavedConnectionType(), std::optional(QStringLiteral("wired")));
        // Backing out must not lead on to the printer picker, as choosing an option would.
        QCOMPARE(pickerOpened, 0);
    }

    // With a connection set, the Printer row opens the system printer picker and shows its choice.
    void printerRowPicksASystemPrinter()
    {
        // The replacement picker saves "Office Laser" as the system printer, which is not the one
        // shown for this connection.
        InvoicePrintService::saveConnectionType(QStringLiteral("bluetooth"));
        pickerChooses = true;
        openDialog();
        QTRY_VERIFY(loaded());
        click(QStringLiteral("printerRow"));
        QTRY_COMPARE(pickerOpened, 1);
        // For Bluetooth the row shows the Bluetooth printer, which is not saved yet.
        QTRY_COMPARE(rowText(QStringLiteral("printerRow")), QStringLiteral("Not set"));
        // Changed in the store while the dialog is open. After the next pick the row shows "Office
        // Laser", so the values are read again once the picker has closed.
        InvoicePrintService::saveConnectionType(QStringLiteral("wifi"));
        click(QStringLiteral("printerRow"));
        QTRY_COMPARE(rowText(QStringLiteral("printerRow")), QStringLiteral("Office Laser"));
        QCOMPARE(rowIconColor(QStringLiteral("printerRow")), Tones::positive().light);
    }

    // Without a connection it offers to set the printer up, in a second dialog over the first.
    void printerRowWithoutConnectionOffersSetUp()
    {
        openDialog();
        QTRY_VERIFY(loaded());
        click(QStringLiteral("printerRow"));
        QTRY_VERIFY(find(QStringLiteral("setupPrinterCancel")));
        QCOMPARE(find<QLabel>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Setup Printer"));
        // Cancelling returns to the one dialog and opens no second.
        click(QStringLiteral("setupPrinterCancel"));
        QTRY_COMPARE(f.host->modalCount(), 1);
        QCOMPARE(dialogs().size(), 1);

        click(QStringLiteral("printerRow"));
        QTRY_VERIFY(find(QStringLiteral("setupPrinterConfirm")));
        click(QStringLiteral("setupPrinterConfirm"));
        // After confirming, the offer itself is gone, so the two modals counted below are the two
        // settings dialogs.
        QTRY_COMPARE(dialogs().size(), 2);
        QTRY_COMPARE(f.host->modalCount(), 2);
        // Kept so that the test can tell, after closing the upper dialog, that the survivor is the
        // original and not a new one.
        PrintSettingsDialog *first = dialogs().first();
        f.host->closeTop();
        QTRY_COMPARE(f.host->modalCount(), 1);
        // Waited for separately, because a closed dialog can remain among the window's children
        // after the host has stopped counting it.
        QTRY_COMPARE(dialogs().size(), 1);
        QCOMPARE(dialogs().first(), first);
        // Asks this dialog directly instead of searching the whole window, so that the row is
        // certain to be its own.
        QCOMPARE(first->findChild<PrintChoiceRow *>(QStringLiteral("printerRow"))->label(), QStringLiteral("Not set"));
        QCOMPARE(pickerOpened, 0);
    }

    // A chosen paper size sets both layouts' line width, is announced and shown.
    void choosingThePaperSize_data()
    {
        // The tile number is the position in InvoicePrintService::paperSizes(). Position 1 is left
        // out because it is stored beforehand, so each row makes a real change.
        QTest::addColumn<int>("tile");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("chars");
        QTest::newRow("2 inch") << 0 << 50.8 << 32;
        QTest::newRow("A4") << 2 << 210.0 << 48;
    }

    void choosingThePaperSize()
    {
        QFETCH(int, tile);
        QFETCH(double, width);
        QFETCH(int, chars);
        // This also puts both layouts at 48 characters. The 2 inch row must therefore bring them
        // down to 32, while the A4 row leaves them at 48.
        InvoicePrintService::saveDefaultPaperSize(76.2);
        openDialog();
        QTRY_VERIFY(loaded());
        click(QStringLiteral("paperSizeRow"));
        QTRY_VERIFY(find<QWidget>(QStringLiteral("paperSizePicker")));
        QVERIFY(find<PrintChoiceRow>(QStringLiteral("paperSize_1"))->isMarked());
        QCOMPARE(find<PrintChoiceRow>(QStringLiteral("paperSize_2"))->label(), QStringLiteral("A4 Size"));
        click(QStringLiteral("paperSize_%1").arg(tile));
        const QString label = InvoicePrintService::getPaperSizeLabel(width);
        QTRY_COMPARE(rowText(QStringLiteral("paperSizeRow")), label);
        QCOMPARE(InvoicePrintService::getSavedPaperSize(), std::optional(width));
        // The width is kept in two separate records, and choosing a size in the dialog has to
        // update this one along with the printer's own.
        QCOMPARE(Preferences::getDouble(QStringLiteral("pos_print_paper_size")), width);
        QCOMPARE(layoutWidth(ReceiptLayoutConfig::kReceiptType), chars);
        QCOMPARE(layoutWidth(ReceiptLayoutConfig::kKotType), chars);
        // The whole list is compared, so exactly one notice may appear. Its title and the size
        // label are joined by " | ".
        QCOMPARE(f.notices(), QStringList{QStringLiteral("Receipt size updated | ") + label});
        QCOMPARE(f.noticeIconColor(0), noticeColor(NoticeKind::Information));
    }

    void aCancelledPaperSizeChangesNothing()
    {
        openDialog();
        QTRY_VERIFY(loaded());
        click(QStringLiteral("paperSizeRow"));
        QTRY_VERIFY(find(QStringLiteral("paperSizePickerCancel")));
        // With no size stored, none of the three tiles may look chosen, not even as a suggestion.
        for (int i = 0; i < 3; ++i)
            QVERIFY(!find<PrintChoiceRow>(QStringLiteral("paperSize_%1").arg(i))->isMarked());
        click(QStringLiteral("paperSizePickerCancel"));
        QTRY_COMPARE(f.host->modalCount(), 1);
        QCOMPARE(InvoicePrintService::getSavedPaperSize(), std::nullopt);
        // The announcement belongs to a change, so cancelling must stay silent.
        QVERIFY(f.notices().isEmpty());
    }

    // "Customize Layout" closes the dialog and opens the layout editor on the counter's navigator.
    void customizeLayoutOpensTheEditor()
    {
        // A plain widget is registered under the editor's screen name, so the test sees which page
        // is opened without needing the real editor.
        ScreenRegistry::instance().registerScreen(QString::fromLatin1(ScreenNames::ReceiptKotEditor),
                                                  QStringLiteral("Receipt & KOT Layout"), [](const ScreenArgs &) {
                                                      auto *editor = new QWidget;
                                                      editor->setObjectName(QStringLiteral("layoutEditor"));
                                                      return editor;
                                                  });
        auto closed = openDialog();
        QTRY_VERIFY(loaded());
        click(QStringLiteral("customizeLayoutButton"));
        // The dialog's task must end as part of opening the editor, otherwise it would still lie
        // over the new page.
        QTRY_VERIFY(closed->finished);
        QCOMPARE(f.host->modalCount(), 0);
        // The counter and the editor make two pages; the editor is pushed on top and the counter
        // stays beneath it.
        QCOMPARE(f.navigator->depth(), 2);
        QCOMPARE(f.navigator->currentPage()->objectName(), QStringLiteral("layoutEditor"));
    }
};

// Uses the full main and not the guiless one of the other two tests, since real widgets are shown
// and clicked.
DORMEK_TEST_MAIN(TestPrintSettingsDialog)
} // namespace test_print_settings_dialog

#include "test_print_settings_dialog.moc"
