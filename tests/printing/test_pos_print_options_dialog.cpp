/*
 * Drives the POS print options dialog and the system printer picker inside a fixture window, and
 * checks what the user sees, what is saved and what the print engines are asked. Before each test
 * the dialog's two engines and its printer picker are swapped for fakes, which write into one
 * shared log and a counter. A test usually saves settings first, opens the dialog as a coroutine
 * task, clicks widgets by object name and then waits while the event loop brings the result. The
 * log is compared as a whole list, so a second, unwanted print call fails a test just as a wrong
 * one does.
 */
#include "printing/bluetooth_fixture.h"
#include "printing/shown_widgets.h"
#include "printing/invoice_print_service.h"
#include "printing/pos_print_options_dialog.h"
#include "platform/system_printing.h"
#include "printing/print_choice_row.h"
#include "printing/print_settings_service.h"
#include "printing/receipt_layout_config.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include "ui/translated_text.h"
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

namespace test_pos_print_options_dialog {

namespace {
// Shared by the bonded device and the list of unreachable addresses, so that both mean the same
// printer.
const char *kThermal = "11:22:33:44:55:01";

// The installed printers the system printer picker lists.
class ListedPrinters : public SystemPrinting
{
public:
    // Filled by the test before the picker opens. listPrinters() returns a copy, so the list stays
    // intact if it is asked for again.
    QList<SystemPrinter> printers;
    QCoro::Task<QList<SystemPrinter>> listPrinters() override { co_return printers; }
    // Both print calls answer false and never run the paint callback; the picker tests need only
    // the list above.
    QCoro::Task<bool> printDirect(SystemPrinter, QPageLayout, QString, PaintDocument) override { co_return false; }
    QCoro::Task<bool> printWithDialog(QWidget *, QPageLayout, QString, PaintDocument) override { co_return false; }
};
} // namespace

// Qt Test calls init() and cleanup() around every data row, not once per function, so a row cannot
// build on what the row before it left in these members.
class TestPosPrintOptionsDialog : public QObject
{
    Q_OBJECT
    BluetoothFixture f;
    // The page the dialog and the picker are opened from. It is pushed on the navigator in init()
    // and never deleted here; cleanup() only drops the pointer after the fixture is torn down.
    QWidget *page = nullptr;
    // What the engines were asked: "pdf|quick|76.2".
    QStringList printed;
    // The fake engines read this through a pointer when a print runs, so a test can set it to
    // false after init() has already installed them.
    bool engineAnswer = true;
    int pickerOpened = 0;

    // A closed dialog can stay a child of the window until it is deleted, so only a visible one
    // counts. Null means none is open, which is how the tests check that it has closed.
    PosPrintOptionsDialog *dialog() const
    {
        for (PosPrintOptionsDialog *d : f.window->findChildren<PosPrintOptionsDialog *>()) {
            if (d->isVisible())
                return d;
        }
        return nullptr;
    }
    // Most lookups are for buttons, hence the default type. The result is null when no such widget
    // is on show, and several tests rely on that to prove that something is absent.
    template<typename T = QAbstractButton>
    T *find(const QString &name) const
    {
        return shownChild<T>(f.window, name);
    }
    void click(const QString &name) { clickShown(f.window, name); }
    std::shared_ptr<const Outcome<void>> openForOrder(const QString &id = QStringLiteral("a1b2c3d4e5f6"))
    {
        auto out = startTask(PosPrintOptionsDialog::openForOrder(page, id));
        // QTRY_VERIFY contains a plain "return;", which does not compile in a function that
        // returns a value, so it is wrapped in a lambda returning void. Waiting here lets the
        // callers use dialog() straight away.
        [&]() { QTRY_VERIFY(dialog()); }();
        return out;
    }
    // Builds a fake engine that ignores the order id, logs its own name, the print type and the
    // width, and gives the current answer. QString::number drops trailing zeros, so a width of
    // 210.0 is logged as "210" and 76.2 as "76.2". Log and answer are held by pointer and must
    // outlive the engine.
    static PosPrintOptionsDialog::PrintEngine engine(QStringList *log, bool *answer, const char *name)
    {
        return [log, answer, name](QString, QString type, double width) -> QCoro::Task<bool> {
            log->append(QStringLiteral("%1|%2|%3").arg(QLatin1String(name), type, QString::number(width)));
            co_return *answer;
        };
    }

private Q_SLOTS:
    void init()
    {
        // Has to come first: the navigator used just below belongs to the fixture.
        f.setUp();
        page = new QWidget;
        (void)f.navigator->push(page);
        printed.clear();
        engineAnswer = true;
        pickerOpened = 0;
        // The thermal engine goes first and the PDF engine second. Both have the same type, so
        // swapping them would still compile and show only as a wrong name in the log.
        PosPrintOptionsDialog::setEngines(engine(&printed, &engineAnswer, "thermal"), engine(&printed, &engineAnswer, "pdf"));
        // Answers false, as when the user picks no printer. noPrinterAsksToSetUp() counts on the
        // print going ahead even so.
        PosPrintOptionsDialog::setSystemPrinterPicker([this](QWidget *) -> QCoro::Task<bool> {
            ++pickerOpened;
            co_return false;
        });
    }
    void cleanup()
    {
        // The hooks are static and would outlive the test, while the fakes point into this object.
        // Empty functions replace them before anything is torn down.
        PosPrintOptionsDialog::setEngines({}, {});
        PosPrintOptionsDialog::setSystemPrinterPicker({});
        f.tearDown();
        page = nullptr;
    }

    // ---- what it loads ----

    void loading_data()
    {
        QTest::addColumn<QString>("connection");   // empty: none saved
        QTest::addColumn<bool>("bluetoothOn");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("btName");       // empty: no Bluetooth printer saved
        QTest::addColumn<QString>("systemName");   // empty: no system printer saved
        QTest::addColumn<QString>("shownType");    // empty: none
        QTest::addColumn<QString>("shownPrinter"); // empty: none
        QTest::newRow("nothing saved") << "" << true << false << "" << "" << "" << "";
        QTest::newRow("wifi with printer") << "wifi" << true << false << "" << "Office Laser" << "wifi" << "Office Laser";
        QTest::newRow("wired without printer") << "wired" << true << false << "" << "" << "wired" << "";
        // In the Bluetooth rows a system printer, "Office", may be saved as well; its name must
        // not turn up on the card.
        QTest::newRow("bluetooth connected") << "bluetooth" << true << true << "Thermal58" << "Office" << "bluetooth" << "Thermal58";
        QTest::newRow("bluetooth out of reach") << "bluetooth" << true << false << "Thermal58" << "" << "bluetooth"
                                                << "Thermal58 (Disconnected)";
        QTest::newRow("bluetooth, none saved") << "bluetooth" << true << false << "" << "Office" << "bluetooth" << "";
        // With the adapter off, a saved Bluetooth choice counts as no connection at all: the type
        // is empty and the card reads "Not set", though both a Bluetooth and a system printer are
        // saved.
        QTest::newRow("bluetooth off") << "bluetooth" << false << false << "Thermal58" << "Office" << "" << "";
    }
    void loading()
    {
        QFETCH(QString, connection);
        QFETCH(bool, bluetoothOn);
        QFETCH(bool, connected);
        QFETCH(QString, btName);
        QFETCH(QString, systemName);
        QFETCH(QString, shownType);
        QFETCH(QString, shownPrinter);
        // An empty column saves nothing, so "nothing saved" tests a setting that is truly absent
        // and not one holding an empty string.
        if (!connection.isEmpty())
            InvoicePrintService::saveConnectionType(connection);
        if (!systemName.isEmpty())
            InvoicePrintService::saveDefaultPrinter(systemName, QStringLiteral("ipp://host/x"));
        f.bluetooth->available = bluetoothOn;
        f.bluetooth->on = bluetoothOn;
        if (!btName.isEmpty()) {
            // The temporary byte array lives until the end of this statement, so the pointer is
            // good for the length of the call only.
            const BluetoothDevice device = bondedDevice(btName.toUtf8().constData(), kThermal);
            f.bluetooth->bonded = {device};
            BluetoothPrintService::savePrinter(device);
            // A task that gave no value counts as a failed connection, so the "connected" row
            // cannot go on without one.
            if (connected)
                QVERIFY(awaitTask(BluetoothPrintService::connectToDevice(device)).value.value_or(false));
        }
        openForOrder();
        PosPrintOptionsDialog *d = dialog();
        // A missing value becomes a null QString, which compares equal to the empty text in the
        // data column.
        QCOMPARE(d->connectionType().value_or(QString()), shownType);
        QCOMPARE(d->printerName().value_or(QString()), shownPrinter);
        auto *card = find<PrintChoiceRow>(QStringLiteral("connectionCard"));
        // Without a type the card's accessible name falls back to "Printer"; with one it has to
        // contain that type's label.
        QVERIFY(card->accessibleName().contains(shownType.isEmpty() ? QStringLiteral("Printer")
                                                                    : InvoicePrintService::getConnectionTypeLabel(shownType)));
        QCOMPARE(card->label(), shownPrinter.isEmpty() ? QStringLiteral("Not set") : shownPrinter);
    }

    void sizeTexts_data()
    {
        QTest::addColumn<double>("paper");   // 0: none saved
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("printedWidth");
        // With no size saved the cards say "Not set", yet the engine is still given a width, 76.2.
        QTest::newRow("none saved") << 0.0 << "Not set" << "76.2";
        QTest::newRow("2 inch") << 50.8 << "2 Inch (50.8mm)" << "50.8";
        QTest::newRow("A4") << 210.0 << "A4 Size" << "210";
    }
    void sizeTexts()
    {
        QFETCH(double, paper);
        QFETCH(QString, label);
        QFETCH(QString, printedWidth);
        // A saved connection keeps the question about setting up a printer away, and "wifi" sends
        // the job to the PDF engine expected below.
        InvoicePrintService::saveConnectionType(QStringLiteral("wifi"));
        if (paper > 0)
            InvoicePrintService::saveDefaultPaperSize(paper);
        openForOrder();
        QVERIFY(find<PrintChoiceRow>(QStringLiteral("sizeCard"))->accessibleName().contains(label));
        // The tiles repeat the size in brackets, so the A4 row expects "2 Tickets + 1 Invoice (A4
        // Size)" here and "Kitchen ticket (A4 Size)" below.
        QVERIFY(find<PrintChoiceRow>(QStringLiteral("quickPrintTile"))->accessibleName().contains(
            QStringLiteral("2 Tickets + 1 Invoice (") + label + QStringLiteral(")")));
        QVERIFY(find<PrintChoiceRow>(QStringLiteral("printTicketTile"))->accessibleName().contains(
            QStringLiteral("Kitchen ticket (") + label + QStringLiteral(")")));
        click(QStringLiteral("printInvoiceTile"));
        QTRY_COMPARE(printed, QStringList{QStringLiteral("pdf|invoice|") + printedWidth});
    }

    void chipAndButtons_data()
    {
        QTest::addColumn<QString>("orderId");
        QTest::addColumn<QString>("chip");
        // The chip shows at most the first eight characters of the id: "a1b2c3d4e5f6" becomes
        // "a1b2c3d4", while "ab12" stays whole. An empty id gives no text.
        QTest::newRow("long id") << "a1b2c3d4e5f6" << "Order #a1b2c3d4";
        QTest::newRow("short id") << "ab12" << "Order #ab12";
        QTest::newRow("empty id") << "" << "";
    }
    void chipAndButtons()
    {
        QFETCH(QString, orderId);
        QFETCH(QString, chip);
        QCOMPARE(PosPrintOptionsDialog::orderChipText(orderId), chip);
        openForOrder(orderId);
        auto *shown = find<TranslatedText>(QStringLiteral("orderChip"));
        // For an empty id the chip may be absent altogether, so null is read as empty text.
        QCOMPARE(shown ? shown->text() : QString(), chip);
        // From an order: close icon and "Close Options", no "View Order Details".
        QVERIFY(find<QToolButton>(QStringLiteral("printOptionsCloseIcon")));
        QVERIFY(find(QStringLiteral("closeOptionsButton")));
        QVERIFY(!find(QStringLiteral("viewOrderDetailsTile")));
        click(QStringLiteral("closeOptionsButton"));
        QTRY_VERIFY(!dialog());
    }

    void afterSale()
    {
        int viewed = 0;
        int started = 0;
        // Closing is left to the actions: this one only counts and the dialog has to stay open,
        // while the next one calls close() itself, after which the task must finish.
        const PosPrintOptionsDialog::Action onView = [&viewed](PosPrintOptionsDialog *) { ++viewed; };
        const PosPrintOptionsDialog::Action onNew = [&started](PosPrintOptionsDialog *d) {
            ++started;
            d->close();
        };
        auto out = startTask(PosPrintOptionsDialog::openAfterSale(page, QStringLiteral("ord-1"), onView, onNew));
        QTRY_VERIFY(dialog());
        QCOMPARE(find<QLabel>(QStringLiteral("printOptionsTitle"))->text(), QStringLiteral("Order Placed Successfully!"));
        // Tall enough for its content in a roomy window; every tile can be reached.
        QTRY_VERIFY(dialog()->height() > 500);
        QVERIFY(!find<QToolButton>(QStringLiteral("printOptionsCloseIcon")));
        // A tap outside does not close it; the view action runs and leaves it open.
        QTest::mouseClick(f.window, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(dialog());
        click(QStringLiteral("viewOrderDetailsTile"));
        // Compared without waiting, so the action must have run by the time click() returns.
        QCOMPARE(viewed, 1);
        QVERIFY(dialog());
        click(QStringLiteral("startNewOrderButton"));
        QCOMPARE(started, 1);
        QTRY_VERIFY(out->finished);
    }

    // ---- fitting the window ----

    // After a sale on a laptop screen and on lower windows: everything, "Start New Order" last,
    // is on show without a scroll bar.
    void fitsWithoutScrolling_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("740 high") << QSize(1280, 740);
        QTest::newRow("690 high") << QSize(1280, 690);
        QTest::newRow("590 high") << QSize(1280, 590);
    }
    void fitsWithoutScrolling()
    {
        QFETCH(QSize, window);
        // Resized before the dialog opens, so this covers the first layout;
        // tightensAsTheWindowGetsLower() covers resizing while it is open.
        f.window->resize(window);
        const PosPrintOptionsDialog::Action close = [](PosPrintOptionsDialog *d) { d->close(); };
        auto out = startTask(PosPrintOptionsDialog::openAfterSale(page, QStringLiteral("ord-1"), close, close));
        QTRY_VERIFY(dialog());
        auto *scroll = dialog()->findChild<QScrollArea *>(QStringLiteral("printOptionsScroll"));
        QAbstractButton *start = find(QStringLiteral("startNewOrderButton"));
        QVERIFY(start);
        // A lambda, so that every retry below measures the button afresh while the layout settles.
        // It gives the button's rectangle in viewport coordinates: one at y 400 and 48 high ends
        // at 448, and so is not fully on show in a view 440 high.
        const auto shown = [&]() { return QRect(start->mapTo(scroll->viewport(), QPoint(0, 0)), start->size()); };
        QTRY_VERIFY2(scroll->viewport()->rect().contains(shown()) && !scroll->verticalScrollBar()->isVisible(),
                     qPrintable(QStringLiteral("button at %1, %2 high, in a view %3 high")
                                    .arg(shown().y()).arg(shown().height()).arg(scroll->viewport()->height())));
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        // The button could fit the viewport while the dialog itself sticks out of the window, so
        // the dialog's own rectangle is checked too.
        QVERIFY(f.window->rect().contains(QRect(dialog()->mapTo(f.window, QPoint(0, 0)), dialog()->size())));
        click(QStringLiteral("startNewOrderButton"));
        QTRY_VERIFY(out->finished);
    }

    // Lower windows get a tighter dialog, step by step, as the window is made lower while it is open.
    void tightensAsTheWindowGetsLower()
    {
        f.window->resize(1280, 800);
        const PosPrintOptionsDialog::Action close = [](PosPrintOptionsDialog *d) { d->close(); };
        auto out = startTask(PosPrintOptionsDialog::openAfterSale(page, QStringLiteral("ord-1"), close, close));
        QTRY_VERIFY(dialog());
        // The size hint is what the content asks for, so a drop means the layout itself got
        // tighter and not merely that the window squeezed the dialog.
        int previous = dialog()->sizeHint().height();
        // Each height has to give a strictly smaller hint than the one before, so 740, 690 and 590
        // must all differ from each other and from 800.
        for (const int height : {740, 690, 590}) {
            f.window->resize(1280, height);
            QTRY_VERIFY2(dialog()->sizeHint().height() < previous, qPrintable(QString::number(height)));
            previous = dialog()->sizeHint().height();
        }
        // And roomy again in a high window.
        f.window->resize(1280, 800);
        // Here previous holds the hint at 590. The dialog only has to grow past that, not return
        // to exactly its first size.
        QTRY_VERIFY(dialog()->sizeHint().height() > previous);
        click(QStringLiteral("startNewOrderButton"));
        QTRY_VERIFY(out->finished);
    }

    // ---- printing ----

    void printRoads_data()
    {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QString>("call");
        // The connection picks the engine (PDF for wifi and wired, thermal for bluetooth) and the
        // tile picks the print type. The width is 76.2 in each row because no paper size is saved.
        QTest::newRow("wifi quick") << "wifi" << "quickPrintTile" << "pdf|quick|76.2";
        // A wired connection with no system printer saved still prints; the missing printer must
        // not stop the job.
        QTest::newRow("wired ticket, no system printer") << "wired" << "printTicketTile" << "pdf|ticket|76.2";
        QTest::newRow("bluetooth invoice") << "bluetooth" << "printInvoiceTile" << "thermal|invoice|76.2";
    }
    void printRoads()
    {
        QFETCH(QString, connection);
        QFETCH(QString, tile);
        QFETCH(QString, call);
        InvoicePrintService::saveConnectionType(connection);
        // Saved for the wifi and wired rows as well, which shows that a known Bluetooth printer
        // does not draw their jobs away from the PDF engine.
        const BluetoothDevice device = bondedDevice("Thermal58", kThermal);
        f.bluetooth->bonded = {device};
        BluetoothPrintService::savePrinter(device);
        openForOrder();
        click(tile);
        QTRY_COMPARE(printed, QStringList{call});
        // The engine logs its call before it answers, so the log can be complete while the dialog
        // is still busy with the print.
        QTRY_VERIFY(!dialog()->isProcessing());
        QVERIFY(f.notices().first().startsWith(QStringLiteral("Printing ")));
        // A print never closes the dialog.
        QVERIFY(dialog());
    }

    void failedPrintSaysSo_data()
    {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("notice");
        QTest::newRow("pdf") << "wifi" << "Print failed | Could not generate POS invoice";
        QTest::newRow("thermal") << "bluetooth" << "Failed to print | Check if printer is on and in range";
    }
    void failedPrintSaysSo()
    {
        QFETCH(QString, connection);
        QFETCH(QString, notice);
        // Takes effect although the engines are already installed, since they read the answer only
        // when called.
        engineAnswer = false;
        InvoicePrintService::saveConnectionType(connection);
        const BluetoothDevice device = bondedDevice("Thermal58", kThermal);
        f.bluetooth->bonded = {device};
        BluetoothPrintService::savePrinter(device);
        openForOrder();
        click(QStringLiteral("quickPrintTile"));
        // Searched for among all notices, because a successful start has already put up a
        // "Printing ..." notice before the failure is known.
        QTRY_VERIFY(f.notices().contains(notice));
        QVERIFY(dialog());
    }

    void noPrinterAsksToSetUp()
    {
        // Nothing is saved at this point, so the first tap has to ask for a printer instead of
        // printing.
        openForOrder();
        click(QStringLiteral("quickPrintTile"));
        QTRY_VERIFY(find(QStringLiteral("setupPrinterConfirm")));
        // Declining prints nothing, silently.
        click(QStringLiteral("setupPrinterCancel"));
        // Nothing is printed, now or a moment later.
        spinEventLoop(50);
        // A retrying check would pass at once on an empty log, so the event loop runs for a while
        // first to give a stray print time to appear.
        QVERIFY(printed.isEmpty());
        // Setting up WiFi saves it, opens the system printer picker and the print goes ahead.
        click(QStringLiteral("quickPrintTile"));
        QTRY_VERIFY(find(QStringLiteral("setupPrinterConfirm")));
        click(QStringLiteral("setupPrinterConfirm"));
        QTRY_VERIFY(find(QStringLiteral("connectionChoice_wifi")));
        click(QStringLiteral("connectionChoice_wifi"));
        // The fake picker answered false, so choosing WiFi alone is enough for the print the user
        // first asked for to go ahead.
        QTRY_COMPARE(printed, QStringList{QStringLiteral("pdf|quick|76.2")});
        QCOMPARE(pickerOpened, 1);
        QCOMPARE(InvoicePrintService::getSavedConnectionType(), std::optional<QString>(QStringLiteral("wifi")));
    }

    // ---- the printer warnings' rate limit ----

    void warningSpacing_data()
    {
        QTest::addColumn<int>("lastMsAgo");   // -1: none shown yet
        QTest::addColumn<bool>("allowed");
        QTest::newRow("none yet") << -1 << true;
        QTest::newRow("just now") << 0 << false;
        QTest::newRow("5 s") << 5000 << false;
        QTest::newRow("5.9 s") << 5900 << false;
        // The limit is six seconds and includes the boundary: 5900 ms after the last warning a new
        // one is held back, at exactly 6000 ms it is allowed.
        QTest::newRow("6 s") << 6000 << true;
        QTest::newRow("a minute") << 60000 << true;
    }
    void warningSpacing()
    {
        QFETCH(int, lastMsAgo);
        QFETCH(bool, allowed);
        // One fixed time serves both arguments, so the gap is exactly the row's value however
        // slowly the test runs.
        const QDateTime now = QDateTime::currentDateTime();
        // A negative value stands for "none shown yet" and becomes an empty optional; 0 is a real
        // gap of no time and must be refused.
        const std::optional<QDateTime> last = lastMsAgo < 0 ? std::nullopt : std::optional(now.addMSecs(-lastMsAgo));
        QCOMPARE(PosPrintOptionsDialog::warningAllowed(last, now), allowed);
    }

    void twoAttemptsShowOneWarning_data()
    {
        QTest::addColumn<bool>("bluetoothOn");
        QTest::addColumn<QString>("warning");
        QTest::newRow("out of reach") << true << "Printer not reachable | Make sure your printer is on and in range.";
        QTest::newRow("bluetooth off") << false << "Bluetooth is OFF | Please turn on Bluetooth and try again.";
    }
    void twoAttemptsShowOneWarning()
    {
        QFETCH(bool, bluetoothOn);
        QFETCH(QString, warning);
        InvoicePrintService::saveConnectionType(QStringLiteral("bluetooth"));
        const BluetoothDevice device = bondedDevice("Thermal58", kThermal);
        f.bluetooth->bonded = {device};
        f.bluetooth->unreachable = {QString::fromLatin1(kThermal)};   // the printer does not answer
        BluetoothPrintService::savePrinter(device);
        openForOrder();
        // Loaded while the adapter was on; then it goes off (or the printer stays out of reach).
        f.bluetooth->available = bluetoothOn;
        // Switched only after the dialog has loaded. Had the adapter been off at opening, the
        // saved Bluetooth type would not have been taken up, as the "bluetooth off" row of
        // loading() shows, and the tap would not test this warning.
        f.bluetooth->on = bluetoothOn;
        click(QStringLiteral("quickPrintTile"));
        // Waiting for the first warning before tapping again makes the second tap a separate
        // attempt, close enough in time to fall under the limit checked in warningSpacing().
        QTRY_COMPARE(f.notices().count(warning), 1);
        click(QStringLiteral("quickPrintTile"));
        // No second warning follows the second tap.
        spinEventLoop(100);
        QCOMPARE(f.notices().count(warning), 1);
        QVERIFY(printed.isEmpty());
    }

    // ---- pickers and the layout editor ----

    void paperSizePicker()
    {
        InvoicePrintService::saveConnectionType(QStringLiteral("wifi"));
        openForOrder();
        click(QStringLiteral("sizeCard"));
        QTRY_VERIFY(find(QStringLiteral("receiptSize_0")));
        click(QStringLiteral("receiptSize_0"));
        QTRY_COMPARE(InvoicePrintService::getSavedPaperSize(), std::optional<double>(50.8));
        // The one tap also reaches the layout settings: the "kot" layout must now be 32 characters
        // wide, to go with the 50.8 mm paper.
        QCOMPARE(ReceiptLayoutConfig::load(QStringLiteral("kot")).paperWidthChars, 32);
        QTRY_VERIFY(f.notices().contains(QStringLiteral("Receipt size updated | 2 Inch (50.8mm)")));
        // The dialog that is already open has to take up the new size without being reopened.
        QCOMPARE(dialog()->paperSize(), std::optional<double>(50.8));
    }

    // ---- the system printer picker ----

    void systemPrinterPicker_data()
    {
        QTest::addColumn<QString>("saved");   // empty: none saved
        QTest::addColumn<int>("marked");      // -1: no row marked
        QTest::addColumn<bool>("clearShown");
        QTest::newRow("saved printer installed") << "Kitchen" << 1 << true;
        // A saved printer that is no longer installed marks no row, but it can still be cleared.
        QTest::newRow("saved printer gone") << "Gone" << -1 << true;
        QTest::newRow("none saved") << "" << -1 << false;
    }
    void systemPrinterPicker()
    {
        QFETCH(QString, saved);
        QFETCH(int, marked);
        QFETCH(bool, clearShown);
        auto printing = std::make_shared<ListedPrinters>();
        // The last field marks the system's default printer, so row 0 must say "System Default"
        // below. That is separate from the saved printer, which decides the marked row.
        printing->printers = {{QStringLiteral("Counter"), QStringLiteral("ipp://host/printers/counter"), true},
                              {QStringLiteral("Kitchen"), QStringLiteral("ipp://host/printers/kitchen"), false}};
        // Set through a static call, so it would stay in force for later tests; the last line of
        // this test puts it back to null.
        SystemPrinting::setInstance(printing);
        // The URL saved here belongs to neither listed printer, so the "Kitchen" row can be marked
        // only if printers are matched by name.
        if (!saved.isEmpty())
            InvoicePrintService::saveDefaultPrinter(saved, QStringLiteral("ipp://old"));
        // Asks the service directly and not through the dialog, so the real picker opens and the
        // fake from init() plays no part.
        auto out = startTask(InvoicePrintService::showPrinterPickerDialog(page));
        QTRY_VERIFY(find<QWidget>(QStringLiteral("systemPrinterPicker")));
        QCOMPARE(find<QLabel>(QStringLiteral("systemPickerTitle"))->text(), QStringLiteral("Select Printer"));
        for (int i = 0; i < 2; ++i)
            QCOMPARE(find<PrintChoiceRow>(QStringLiteral("systemPrinter_%1").arg(i))->isMarked(), i == marked);
        QVERIFY(find<PrintChoiceRow>(QStringLiteral("systemPrinter_0"))->accessibleName().contains(QStringLiteral("System Default")));
        QCOMPARE(find(QStringLiteral("systemPickerClear")) != nullptr, clearShown);
        QCOMPARE(find(QStringLiteral("systemPickerClose"))->text(), QStringLiteral("Cancel"));
        click(QStringLiteral("systemPrinter_1"));
        QTRY_VERIFY(out->finished);
        QCOMPARE(out->value, std::optional<bool>(true));
        QCOMPARE(InvoicePrintService::getSavedPrinter()->dump(),
                 std::string("{\"name\":\"Kitchen\",\"url\":\"ipp://host/printers/kitchen\"}"));
        QTRY_VERIFY(f.host->currentSnackBar());
        bool said = false;
        // The snack bar can hold several labels, so it is enough that one of them has exactly this
        // text.
        for (QLabel *label : f.host->currentSnackBar()->findChildren<QLabel *>())
            said = said || label->text() == QStringLiteral("Default printer set to: Kitchen");
        QVERIFY(said);
        SystemPrinting::setInstance(nullptr);
    }

    void systemPrinterPickerEndsWithout_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("button");
        QTest::newRow("no printer installed: OK") << false << "systemPickerClose";
        QTest::newRow("cancel") << true << "systemPickerClose";
        // Clearing gives the same answer as cancelling, false, since no printer was chosen; only
        // the saved setting tells the two apart.
        QTest::newRow("clear") << true << "systemPickerClear";
    }
    void systemPrinterPickerEndsWithout()
    {
        QFETCH(bool, installed);
        QFETCH(QString, button);
        auto printing = std::make_shared<ListedPrinters>();
        if (installed)
            printing->printers = {{QStringLiteral("Counter"), QStringLiteral("ipp://host/printers/counter"), true}};
        SystemPrinting::setInstance(printing);
        // Saved in every row, so the end of the test can tell whether closing the picker kept the
        // printer or removed it.
        InvoicePrintService::saveDefaultPrinter(QStringLiteral("Counter"), QStringLiteral("ipp://host/printers/counter"));
        auto out = startTask(InvoicePrintService::showPrinterPickerDialog(page));
        QTRY_VERIFY(find<QWidget>(QStringLiteral("systemPrinterPicker")));
        if (!installed) {
            QCOMPARE(find<QLabel>(QStringLiteral("systemPickerTitle"))->text(), QStringLiteral("No Printers Found"));
            QCOMPARE(find(QStringLiteral("systemPickerClose"))->text(), QStringLiteral("OK"));
            // With no printer installed at all, clearing is not offered even though one is saved.
            QVERIFY(!find(QStringLiteral("systemPickerClear")));
            QVERIFY(find<QLabel>(QStringLiteral("systemPickerGuide"))->text().startsWith(
                QStringLiteral("No printers are installed on this computer.\n\nTo add a printer:")));
        }
        click(button);
        QTRY_VERIFY(out->finished);
        QCOMPARE(out->value, std::optional<bool>(false));
        // The saved printer is gone only after "systemPickerClear"; both rows that use
        // "systemPickerClose" must leave it alone.
        QCOMPARE(InvoicePrintService::getSavedPrinterName().has_value(), button != QLatin1String("systemPickerClear"));
        SystemPrinting::setInstance(nullptr);
    }

    void customizeLayoutKeepsTheDialog()
    {
        // Registers a plain widget under the editor's screen name, so the test can recognise the
        // opened page by its object name without needing the editor itself.
        ScreenRegistry::instance().registerScreen(QString::fromLatin1(ScreenNames::ReceiptKotEditor), QStringLiteral("Print Layouts"),
                                                  [](const ScreenArgs &) {
                                                      auto *w = new QWidget;
                                                      w->setObjectName(QStringLiteral("editorStandIn"));
                                                      return w;
                                                  });
        openForOrder();
        // A QPointer turns null if the dialog is deleted while the editor is open, so the last
        // check then fails cleanly instead of using a dangling pointer. It also proves that the
        // very same dialog is back, not a new one.
        QPointer<PosPrintOptionsDialog> d = dialog();
        click(QStringLiteral("customizeLayoutTile"));
        QTRY_COMPARE(f.navigator->currentPage()->objectName(), QStringLiteral("editorStandIn"));
        f.navigator->pop();
        QTRY_VERIFY(d && d->isVisible());
    }
};

DORMEK_TEST_MAIN(TestPosPrintOptionsDialog)
} // namespace test_pos_print_options_dialog

#include "test_pos_print_options_dialog.moc"
