/*
 * Drives the purchase register, the "Add New Purchase" sheet, the invoice scanner and the supplier
 * step through real widgets against a fake back-end. Each test first stubs routes, then opens a
 * window and pushes a page, then clicks or scrolls, and last checks both what is shown and which
 * requests were recorded. Since loading and dialogs run as coroutines, results are awaited with
 * the QTRY macros, while the plain checks cover what must already hold at that moment. The
 * fixture, the back-end and the captured log are shared by all tests, so init() and cleanup()
 * bring them back to a known state around every test function and data row.
 */
#include "app/screen_catalog.h"
#include "core/api_service.h"
#include "core/spawn.h"
#include "core/store_lists_api.h"
#include "core/network_analyzer_service.h"
#include "platform/camera_capture.h"
#include "platform/file_picker.h"
#include "platform/geolocation.h"
#include "purchases/intelligence_upload_dialog.h"
#include "purchases/invoice_analysis.h"
#include "purchases/invoice_road_state.h"
#include "purchases/product_details_screen.h"
#include "purchases/purchase_details_screen.h"
#include "purchases/purchase_register.h"
#include "purchases/purchase_screen.h"
#include "purchases/supplier_details_screen.h"
#include "purchases/supplier_review.h"
#include "ui/kit/register_views.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/navigation/screen_registry.h"
#include <QAccessible>
#include <QDateEdit>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryFile>
#include <QToolButton>
#include <QtTest>

namespace test_purchase_intake_screens {

namespace {
using namespace std::chrono_literals;

const QString kEntries = QStringLiteral("/view-purchase-entry/");
const QString kUpload = QStringLiteral("/purchase-entry-intelligence/");
// The job number is part of the path, so an upload stub has to answer with job_id "job-7" for the
// polls to arrive at this route.
const QString kStatus = QStringLiteral("/purchase-entry-intelligence/status/job-7/");
const QString kSearch = QStringLiteral("/search-store/");
const QString kRegister = QStringLiteral("/store-registration-by-store/");

// The payment status depends on n alone, so counts can be worked out by hand: vouchers 0 to 7 hold
// four PAID (0, 2, 4, 6), two PARTIAL (1, 5) and two PENDING (3, 7). None is a credit purchase,
// which the "Credit" chip tests rely on. The total is 100 + n, so voucher 1 costs 101.
Json voucher(int n)
{
    static const char *const payments[] = {"PAID", "PARTIAL", "PAID", "PENDING"};
    return Json{{"voucher_number", "PUR-" + std::to_string(n)},
                {"date", "2026-03-01"},
                {"supplier", Json{{"name", "Sharma Traders"}}},
                {"grand_total", 100 + n},
                {"payment_info", Json{{"payment_status", payments[n % 4]}}},
                {"status", "VERIFIED"}};
}

// `perPage` vouchers at the body's offset, out of `total`.
FakeResponse entriesPage(const RecordedRequest &request, int total, int perPage = 200)
{
    // A request without an offset is answered as the first page.
    const int offset = request.json().value("offset", 0);
    Json rows = Json::array();
    // The end is cut at the total: with 450 vouchers, offset 400 gives the 50 rows 400 to 449. An
    // offset at or past the total gives an empty page and not an error.
    for (int n = offset; n < std::min(total, offset + perPage); ++n)
        rows.push_back(voucher(n));
    // "count" is the size of the whole register and "returned" that of this page, so a screen
    // holding 200 rows can still show 450 as its total.
    return FakeResponse::envelope(200, Json{{"vouchers", rows}, {"count", total}, {"returned", rows.size()}});
}

// A finished reading: its supplier and, when given, what it says of the supplier's existence.
Json reading(const Json &supplierExists = Json(), const char *gstin = "29ABCDE1234F1Z5")
{
    Json details{{"supplier_name", "Kaveri Foods"},
                 {"supplier_gst_in", gstin},
                 {"supplier_address_details", Json{{"supplier_city", "Chennai"}, {"supplier_state", "Tamil Nadu"},
                                                   {"supplier_locality", "Teynampet"}, {"supplier_pincode", "600018"}}}};
    // With the default argument the key is left out altogether, which is the reading of a supplier
    // not known to exist. Tests that want a lookup pass the text "True".
    if (!supplierExists.is_null())
        details["supplier_already_exists"] = supplierExists;
    return Json{{"job_status", "done"},
                {"response", Json{{"supplier_details", details}, {"invoice_id", "INV-9"}, {"invoice_date", "2026-04-01"},
                                  {"product_data", Json::array({Json{{"product_name", "Rice"}}})}}}};
}

struct Captured
{
    QStringList lines;
};
// The Qt message handler is a plain function without a context argument, so it reaches the test
// object's lines through this pointer. Null means that nothing is recorded.
Captured *g_captured = nullptr;
QtMessageHandler g_previous = nullptr;
// Records the text and passes the message on, so the test log still shows it.
void capture(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (g_captured)
        g_captured->lines << text;
    // Null until qInstallMessageHandler() has returned in initTestCase(), so a message arriving
    // before that is not passed on.
    if (g_previous)
        g_previous(type, context, text);
}
} // namespace

class TestPurchaseIntakeScreens : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    FakeBackend *backend = nullptr;
    // A QPointer, because the page can be destroyed while a test or a coroutine still refers to
    // it; it then reads as null instead of dangling.
    QPointer<PurchaseScreen> screen;
    QTemporaryFile invoice;
    Captured captured;

    // Pushes the register page into a window that is already shown at the wanted size, since the
    // size decides between table and cards. The page asks for its first page of vouchers by
    // itself, so the entries route must be stubbed before this is called.
    void open(QSize size = QSize(1280, 800))
    {
        f.openWindow(size);
        f.showWindow();
        screen = new PurchaseScreen(QStringLiteral("store-1"), QStringLiteral("Dosa Corner"));
        (void)f.navigator->push(screen);
    }

    // `perPage` changes only how many rows the back-end returns; the page still asks with its own
    // limit. With perPage 3 the answer to offset 200 holds vouchers 200 to 202.
    void openWith(int total, QSize size = QSize(1280, 800), int perPage = 200)
    {
        // The handler captures its numbers by value because it stays with the back-end after this
        // method has returned.
        backend->onHandler("POST", kEntries, [total, perPage](const RecordedRequest &r) { return entriesPage(r, total, perPage); });
        open(size);
        QTRY_VERIFY(!screen->isLoading());
    }

    // Lists the offsets of all page requests in the order they came, which shows at once how many
    // were sent, where each began and whether one was repeated.
    QList<int> offsets() const
    {
        QList<int> sent;
        // -1 stands for a request without an offset, so it can't be mistaken for a first page.
        for (const RecordedRequest &r : backend->requestsTo("POST", kEntries))
            sent << r.json().value("offset", -1);
        return sent;
    }

    QString valueOf(QWidget *root, const QString &name) const
    {
        auto *label = root->findChild<QLabel *>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }

    IntelligenceUploadDialog *scanner() const
    {
        // Gives null when no window is open, no modal is up or another kind of modal is on top, so
        // it can be polled until the scanner appears.
        return f.host ? qobject_cast<IntelligenceUploadDialog *>(f.host->topModalContent()) : nullptr;
    }

    // A scanner dialog over a bare page, its timers short, an invoice chosen.
    QPointer<IntelligenceUploadDialog> opened;

    // A failing QTRY check returns from this helper alone and not from the calling test. `opened`
    // is therefore set as the last step, and callers verify it before they use the dialog.
    void openScanner()
    {
        f.openWindow(QSize(1280, 800));
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Home"), QStringLiteral("Home"), {}));
        auto *dialog = new IntelligenceUploadDialog(QStringLiteral("store-1"));
        // Short times keep the tests quick, but their order matters: the 5000 ms limit leaves room
        // for many 30 ms polls, and the 50 ms pause on completion leaves a moment in which
        // "Analysis complete!" can be observed before the dialog closes.
        dialog->analysis()->setIntervals({.firstPolls = 30ms, .laterPolls = 60ms, .progressStep = 10ms, .limit = 5000ms,
                                          .completePause = 50ms, .positionLimit = 50ms});
        // A new object for each dialog, so a coroutine left over from an earlier test writes into
        // its own result and not into this one's.
        spawnResult = std::make_shared<std::optional<std::optional<QVariant>>>();
        // The task and the result are parameters and not captures: a coroutine keeps its
        // parameters in its frame, whereas the captures would die with the temporary lambda at the
        // end of this statement, before the dialog has closed.
        spawn([](QCoro::Task<std::optional<QVariant>> task,
                 std::shared_ptr<std::optional<std::optional<QVariant>>> out) -> QCoro::Task<> {
            *out = co_await task;
        }(f.host->showDialog(dialog, {.barrierDismissible = false}), spawnResult));
        QTRY_VERIFY(scanner());
        // The click goes to the file picker installed in init(), which answers with the path of
        // the temporary invoice, so no system dialog opens.
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("uploadZone")), Qt::LeftButton);
        QTRY_VERIFY(!dialog->selectedFile().isEmpty());
        opened = dialog;
    }

    // The outer optional is filled once the dialog has ended; the inner one is what it ended with
    // and is empty when it closed without a result. So has_value() on the outer one answers "is it
    // closed?", and the tests look at the inner one only after that.
    std::shared_ptr<std::optional<std::optional<QVariant>>> spawnResult;

    // Starts the scan road; the flag turns true when the road has ended.
    std::shared_ptr<bool> startRoad()
    {
        // Shared with the coroutine, so the flag stays valid even if the test fails and returns
        // while the road is still waiting.
        auto ended = std::make_shared<bool>(false);
        spawn([](QPointer<PurchaseScreen> s, std::shared_ptr<bool> flag) -> QCoro::Task<> {
            // If the page is already gone, the road counts as ended without having run.
            if (s)
                co_await s->handleAiPurchase();
            *flag = true;
        }(screen, ended));
        return ended;
    }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
        // QTemporaryFile has no file name until it is opened, and init() hands that name to the
        // picker.
        QVERIFY(invoice.open());
        invoice.write("%PDF-1.4 demo invoice");
        // The scanner reads the file by its path and not through this object, so the buffered
        // bytes must be on disk first.
        invoice.flush();
        // Set before the handler is installed, so that no message falls between the two steps
        // unrecorded.
        g_captured = &captured;
        g_previous = qInstallMessageHandler(capture);
    }
    void cleanupTestCase()
    {
        // The earlier handler goes back first; after that no message can reach capture(), and
        // dropping the pointer to the test object's lines is harmless.
        qInstallMessageHandler(g_previous);
        g_captured = nullptr;
    }
    void init()
    {
        resetForNextTest(*backend);
        registerAppScreens(ScreenRegistry::instance());
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
        AdaptiveNetworkAnalyzerService::instance().setProbeUrls({backend->baseUrl() + QStringLiteral("/probe")});
        // Every test gets an answer for the speed probe, so the analyser has no need of a real
        // network. sheetNetworkLine() holds this route back to keep the measurement open.
        backend->on("GET", QStringLiteral("/probe"), FakeResponse::text(200, QByteArray(2048, 'x')));
        auto location = std::make_shared<FakeGeolocationPlatform>();
        // With location services off there is no position, so uploads carry the fallback
        // coordinates that scannerDoneAtOnce() looks for.
        location->serviceEnabled = false;
        Geolocation::setPlatform(location);
        const QString path = invoice.fileName();
        // The path is captured by value, and the coroutine returns it at once without a dialog.
        // The suffix filters it is given are ignored.
        FilePicker::setPickerForTests([path](QStringList) -> QCoro::Task<std::optional<QString>> { co_return path; });
        // Cleared for each test, so a log line found later was written by that test.
        captured.lines.clear();
    }
    void cleanup()
    {
        // Null when a test has failed before opening its window, in which case there is nothing to
        // close.
        if (f.host) {
            f.host->clearSnackBars();
            // Modals can be stacked, so they are closed from the top until none is left. This
            // comes before the window goes, while the host can still end the dialogs that
            // coroutines are waiting for.
            while (f.host->modalCount() > 0)
                f.host->closeTop();
        }
        f.closeWindow();
        // The fakes are taken out again, so a camera that fails in one test or a location without
        // service does not carry over into the next.
        FilePicker::setPickerForTests({});
        CameraCapture::setCapturerForTests({});
        Geolocation::setPlatform({});
    }

    // ---- the register ----

    // Scrolling the table loads offsets 200 and 400; after 450 nothing more is asked.
    void scrollLoadsThreePages()
    {
        openWith(450);
        QCOMPARE(screen->purchaseRegister()->model()->rowCount(), 200);
        // The total comes from the back-end's count, which is why it says 450 while 200 rows are
        // loaded.
        QCOMPARE(valueOf(screen, "statTotalValue"), QStringLiteral("450"));
        QTableView *table = screen->views()->table();
        // Called again and again by QTRY_VERIFY, so each try scrolls to wherever the end is by
        // then. A single scroll could land on the old end before the new rows have been laid out.
        const auto scrolledTo = [this, table](int rows) {
            // The bar's end moves once the new rows are laid out: scroll again until they came.
            table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
            return screen->purchaseRegister()->model()->rowCount() >= rows;
        };
        QTRY_VERIFY(scrolledTo(400));
        QTRY_VERIFY(scrolledTo(450));
        QTRY_VERIFY(!screen->purchaseRegister()->loader()->isLoading());
        QCOMPARE(screen->purchaseRegister()->model()->rowCount(), 450);
        // Leaves the end and returns to it, which is the movement that loaded the pages before.
        // With all 450 rows loaded it must not add an offset such as 600 or 450.
        table->verticalScrollBar()->setValue(0);
        table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
        QCOMPARE(offsets(), (QList<int>{0, 200, 400}));
    }

    // Pages of a few vouchers follow one another until the cards fill the view.
    void fillsUntilScrollable()
    {
        // 500 pixels wide gives the cards, and three cards to a page are too few to fill the
        // height, so no scroll bar exists that a user could move to ask for more.
        openWith(1000, QSize(500, 800), 3);
        QListView *cards = screen->views()->cards();
        QTRY_VERIFY(cards->verticalScrollBar()->maximum() > 0);
        QTRY_VERIFY(!screen->purchaseRegister()->loader()->isLoading());
        const QList<int> sent = offsets();
        QVERIFY(sent.size() >= 2);
        // The offset advances by the 200 that were asked for and not by the 3 that were returned:
        // 0, 200, 400 and so on. How many pages are needed depends on the card height, so only the
        // pattern is checked.
        for (int i = 0; i < sent.size(); ++i)
            QCOMPARE(sent[i], i * 200);
        QVERIFY(screen->purchaseRegister()->model()->rowCount() < 1000);
    }

    // 600 pixels give cards and no REFRESH; 601 the table and REFRESH.
    void layoutByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("600") << 600 << false;
        QTest::newRow("601") << 601 << true;
    }
    void layoutByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        openWith(5, QSize(width, 700));
        // A resize takes effect through the event loop, so the width is awaited before anything
        // that depends on it is read.
        QTRY_COMPARE(screen->width(), width);
        QCOMPARE(screen->views()->isWide(), wide);
        auto *refresh = screen->findChild<QToolButton *>(QStringLiteral("refreshButton"));
        // isVisibleTo() asks whether the button would show if the page did, so the check doesn't
        // depend on the state of the window around it.
        QCOMPARE(refresh->isVisibleTo(screen), wide);
        QCOMPARE(valueOf(screen, "statTotalValue"), QStringLiteral("5"));
    }

    // A chip filters the loaded rows only: "Credit" with none shows the empty state without "Clear
    // Filter" and leaves the counts; no request is sent.
    void chipsFilterLoadedRows()
    {
        openWith(8);
        QCOMPARE(valueOf(screen, "statPaidValue"), QStringLiteral("4"));
        // No voucher made by voucher() is on credit, so this chip leaves no rows. All 8 vouchers
        // are already loaded, so there is no further page to look in either.
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("chipCredit")), Qt::LeftButton);
        QVERIFY(screen->showsEmptyState());
        QVERIFY(!screen->findChild<QPushButton *>(QStringLiteral("clearFilterButton"))->isVisibleTo(screen));
        // The counts describe the register and not the filter: still 4 paid and 2 partial among
        // the 8, although no row is shown.
        QCOMPARE(valueOf(screen, "statPaidValue"), QStringLiteral("4"));
        QCOMPARE(valueOf(screen, "statPartialValue"), QStringLiteral("2"));
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("chipPaid")), Qt::LeftButton);
        QCOMPARE(screen->purchaseRegister()->model()->rowCount(), 4);
        QVERIFY(!screen->showsEmptyState());
        QCOMPARE(offsets().size(), 1);
    }

    // Only the layout on screen is read by assistive technology: the other one's rows are not
    // reported as showing, and the shown one's are.
    void hiddenLayoutIsNotRead_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide: the cards are hidden") << 1280;
        QTest::newRow("narrow: the table is hidden") << 500;
    }
    void hiddenLayoutIsNotRead()
    {
        QFETCH(int, width);
        openWith(5, QSize(width, 700));
        QTRY_COMPARE(screen->width(), width);
        // Rows a screen reader would read as on screen, whatever the view itself says.
        const auto showingRows = [](QAbstractItemView *view) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(view);
            int showing = 0;
            for (int i = 0; iface && i < iface->childCount(); ++i) {
                QAccessibleInterface *child = iface->child(i);
                if (child && !child->state().invisible && !child->text(QAccessible::Name).isEmpty())
                    ++showing;
            }
            return showing;
        };
        QAbstractItemView *shown = screen->views()->currentView();
        // The casts are needed because a list view pointer and a table view pointer have no common
        // type for the conditional operator to choose.
        QAbstractItemView *hidden = shown == screen->views()->table()
                                        ? static_cast<QAbstractItemView *>(screen->views()->cards())
                                        : static_cast<QAbstractItemView *>(screen->views()->table());
        // At least 5 and not exactly 5: the table exposes a child for each cell and header, the
        // list one for each card.
        QVERIFY(showingRows(shown) >= 5);
        QCOMPARE(showingRows(hidden), 0);
    }

    // A chosen chip still pages: scrolled to its end it asks for the next page, and a chip that shows
    // none of what is loaded asks for the pages to come until it shows some or all are loaded.
    void chipPages_data()
    {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<bool>("scroll");
        QTest::addColumn<QList<int>>("sent");
        // Half of the first 200 vouchers are paid, so the filtered table holds 100 rows and can be
        // scrolled. Its end then asks for offset 200, and the test stops there.
        QTest::newRow("Paid, scrolled to the end") << "chipPaid" << true << QList<int>{0, 200};
        // The first page has no match, nor do the others, so the pages follow without any
        // scrolling until all 450 vouchers are loaded, the last request being offset 400.
        QTest::newRow("Credit, none loaded") << "chipCredit" << false << QList<int>{0, 200, 400};
    }
    void chipPages()
    {
        QFETCH(QString, chip);
        QFETCH(bool, scroll);
        QFETCH(QList<int>, sent);
        openWith(450);
        QTest::mouseClick(screen->findChild<QPushButton *>(chip), Qt::LeftButton);
        if (scroll) {
            QTableView *table = screen->views()->table();
            QTRY_VERIFY(table->verticalScrollBar()->maximum() > 0);
            // Scrolled to the end until the next page came, and no further.
            const auto scrolledTo = [this, table](size_t loaded) {
                // Loaded records are counted, not shown rows, since the chip hides half of them.
                // The count is checked before the bar is moved: scrolling once more after the
                // second page has come would ask for offset 400 and spoil the expected list.
                if (screen->purchaseRegister()->model()->allRecords().size() >= loaded)
                    return true;
                table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
                return false;
            };
            QTRY_VERIFY(scrolledTo(400));
        }
        QTRY_COMPARE(offsets(), sent);
        QTRY_VERIFY(!screen->purchaseRegister()->loader()->isLoading());
        // Compared a second time once the loader is idle, to catch a page requested right after
        // the expected ones.
        QCOMPARE(offsets(), sent);
    }

    // A refused page is a failure with the back-end's words; the rows and counts shown stay.
    void refusalKeepsRows()
    {
        openWith(5);
        // Takes the place of the handler set by openWith(), so the first page succeeded and the
        // reload is what gets refused.
        backend->on("POST", kEntries, FakeResponse::envelope(403, nullptr, QStringLiteral("No access to purchases")));
        screen->refresh();
        QTRY_VERIFY(!screen->errorText().isEmpty());
        QVERIFY(screen->errorText().contains(QStringLiteral("No access to purchases")));
        QCOMPARE(screen->purchaseRegister()->model()->rowCount(), 5);
        QCOMPARE(valueOf(screen, "statTotalValue"), QStringLiteral("5"));
        QVERIFY(!screen->showsEmptyState());
        // Told once, by the strip over the rows: no snack bar saying it again.
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("errorStrip"))->isVisible());
        QCOMPARE(snackText(f.host), QString());
    }

    // The vouchers on show own their period: a range whose reload fails leaves them under the failure, and
    // scrolling to their end asks their next page with their own filters. Retry asks the range again, and
    // every page after it carries the range.
    void failedRangeKeepsTheRowsAndTheirQuery()
    {
        // Switches the one handler between refusing and answering. It is shared because the
        // handler stays with the back-end after this function has ended.
        auto refuse = std::make_shared<bool>(false);
        backend->onHandler("POST", kEntries, [refuse](const RecordedRequest &r) {
            return *refuse ? FakeResponse::envelope(403, nullptr, QStringLiteral("No access to purchases"))
                           : entriesPage(r, 450);
        });
        open();
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(screen->purchaseRegister()->model()->rowCount(), 200);
        const Json range{{"start_date", "2026-01-05"}, {"end_date", "2026-01-20"}};

        *refuse = true;
        QVERIFY(screen->purchaseRegister()->setRange(DateRange{QDate(2026, 1, 5), QDate(2026, 1, 20)}));
        screen->refresh();
        // Stale means that the load failed while older rows are still on show, which differs from
        // a failure with nothing to display.
        QTRY_VERIFY(screen->loadState()->isStale());
        QCOMPARE(backend->requestsTo("POST", kEntries).last().json()["filters"], range);
        QCOMPARE(screen->purchaseRegister()->model()->rowCount(), 200);

        *refuse = false;
        QTableView *table = screen->views()->table();
        table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
        QTRY_COMPARE(screen->purchaseRegister()->model()->rowCount(), 400);
        // The three requests are the first load, the refused reload with the range, and the next
        // page of the rows still on show. The third carries offset 200 and empty filters; with the
        // range it would mix vouchers of two different queries in one table.
        QCOMPARE(offsets(), (QList<int>{0, 0, 200}));
        QCOMPARE(backend->requestsTo("POST", kEntries).last().json()["filters"], Json::object());

        clickWhenPlaced(visibleChild<QPushButton>(screen, QStringLiteral("retryButton")));
        QTRY_VERIFY(!screen->isLoading() && !screen->loadState()->hasFailed());
        QTRY_VERIFY(!screen->purchaseRegister()->loader()->isLoading());
        const QList<RecordedRequest> sent = backend->requestsTo("POST", kEntries);
        // Retry sends the fourth request. The table may be at its end after the reload and ask for
        // more pages, so the number is open, but each request from index 3 on must carry the
        // range.
        QVERIFY(sent.size() >= 4);
        QCOMPARE(sent[3].json()["offset"], 0);
        for (qsizetype i = 3; i < sent.size(); ++i)
            QCOMPARE(sent[i].json()["filters"], range);
    }

    // The date button picks a range by keyboard alone; Save sends it as the page's filters, a
    // cancelled picker sends nothing, and the button then clears the range.
    void dateButtonPicksAndClearsTheRange()
    {
        openWith(5);
        auto *dateButton = screen->findChild<QToolButton *>(QStringLiteral("dateButton"));
        QTest::mouseClick(dateButton, Qt::LeftButton);
        QTRY_VERIFY(f.host->topModalContent());
        // Escape is sent to the Cancel button and closes the picker from there. That this asked
        // nothing shows further down, where the saved range is only the second request.
        QTest::keyClick(f.host->topModalContent()->findChild<QPushButton *>(QStringLiteral("rangeCancel")), Qt::Key_Escape);
        QTRY_COMPARE(f.host->modalCount(), 0);

        QTest::mouseClick(dateButton, Qt::LeftButton);
        QTRY_VERIFY(f.host->topModalContent());
        QWidget *picker = f.host->topModalContent();
        auto *start = picker->findChild<QDateEdit *>(QStringLiteral("rangeStart"));
        auto *end = picker->findChild<QDateEdit *>(QStringLiteral("rangeEnd"));
        // The picker puts the focus on the start date itself, so a keyboard user can type at once;
        // Tab then leads to the end date and Return saves.
        QTRY_VERIFY(start->hasFocus());
        start->setDate(QDate(2026, 1, 5));
        QTest::keyClick(start, Qt::Key_Tab);
        QVERIFY(end->hasFocus());
        end->setDate(QDate(2026, 1, 20));
        QTest::keyClick(end, Qt::Key_Return);
        QTRY_COMPARE(offsets().size(), 2);
        // The caption is a label beside the button and not the button's own text, so it is found
        // through their common parent.
        QCOMPARE(dateButton->parentWidget()->findChild<QLabel *>()->text(), QStringLiteral("CLEAR"));
        QCOMPARE(f.host->modalCount(), 0);
        // The whole body is compared as text, which fixes the order of the keys as well as their
        // values and would also show an extra key.
        QCOMPARE(fromStd(backend->requestsTo("POST", kEntries).last().json().dump()),
                 QStringLiteral(R"({"store_id":"store-1","store_access":true,"filters":{"start_date":"2026-01-05",)"
                                R"("end_date":"2026-01-20"},"sort_by":"date","sort_order":"desc","limit":200,"offset":0})"));

        // With a range set, the same button clears it and reloads at once instead of opening the
        // picker, hence no modal afterwards.
        QTest::mouseClick(dateButton, Qt::LeftButton);
        QTRY_COMPARE(offsets().size(), 3);
        QCOMPARE(f.host->modalCount(), 0);
        // Without a range the filters are sent as an empty object and are not left out.
        QCOMPARE(fromStd(backend->requestsTo("POST", kEntries).last().json()["filters"].dump()), QStringLiteral("{}"));
        // The caption is "DATE" again, in its muted colour rather than the red of "CLEAR".
        auto *caption = dateButton->parentWidget()->findChild<QLabel *>();
        QCOMPARE(caption->text(), QStringLiteral("DATE"));
        QVERIFY(caption->styleSheet().isEmpty());
    }

    // A row opens its detail from the row alone.
    void rowOpensDetail()
    {
        openWith(3);
        const int asked = int(offsets().size());
        // Row 1 is voucher(1), so the detail has to show PUR-1 and 101. The voucher has no item
        // list, which is what "No items" stands for here.
        spawn(screen->openPurchase(1));
        QTRY_VERIFY(qobject_cast<PurchaseDetailsScreen *>(f.navigator->currentPage()));
        auto *detail = qobject_cast<PurchaseDetailsScreen *>(f.navigator->currentPage());
        QCOMPARE(valueOf(detail, "voucherValue"), QStringLiteral("PUR-1"));
        QCOMPARE(valueOf(detail, "grandTotalValue"), QStringLiteral("₹101"));
        QCOMPARE(valueOf(detail, "noItems"), QStringLiteral("No items"));
        f.navigator->pop();
        QTRY_COMPARE(f.navigator->currentPage(), static_cast<QWidget *>(screen.data()));
        // Coming back from a detail leaves the register as it was, unlike coming back from the
        // wizard, which reloads it.
        QCOMPARE(int(offsets().size()), asked);
    }

    // ---- the "Add New Purchase" sheet ----

    // "Checking network speed…" shows only while the analyser has no result; 0 Mbps is a result.
    void sheetNetworkLine()
    {
        backend->hold("GET", QStringLiteral("/probe"));   // the first measurement does not end by itself
        openWith(1);
        // Tests whether there is a value at all and not whether it is zero: nullopt means still
        // measuring, while 0.0 is a finished measurement.
        QVERIFY(!screen->networkMbps());
        spawn(screen->showAddPurchaseMenu());
        QTRY_VERIFY(f.host->topModalContent());
        QVERIFY(f.host->topModalContent()->findChild<QWidget *>(QStringLiteral("networkCheckLine")));
        // Sends a result by hand in place of the held probe. A default NetworkSpeedResult reads as
        // 0 Mbps, the value most easily confused with "no result".
        Q_EMIT AdaptiveNetworkAnalyzerService::instance().stream(NetworkSpeedResult{});
        QCOMPARE(screen->networkMbps(), std::optional<double>(0.0));
        // The line is decided when the sheet is built, so the sheet has to be closed and opened
        // again for the result to show.
        QVERIFY(f.host->topModalContent()->findChild<QWidget *>(QStringLiteral("networkCheckLine")));   // the open sheet stays
        f.host->closeTop();
        QTRY_COMPARE(f.host->modalCount(), 0);
        spawn(screen->showAddPurchaseMenu());
        QTRY_VERIFY(f.host->topModalContent());
        QVERIFY(!f.host->topModalContent()->findChild<QWidget *>(QStringLiteral("networkCheckLine")));
    }

    // "Manual Entry" opens the wizard; the register reloads its first page once the wizard is gone.
    void manualEntryReloads()
    {
        openWith(2);
        spawn(screen->showAddPurchaseMenu());
        QTRY_VERIFY(f.host->topModalContent());
        QTest::mouseClick(f.host->topModalContent()->findChild<QPushButton *>(QStringLiteral("manualEntryOption")), Qt::LeftButton);
        QTRY_VERIFY(f.navigator->currentPage() != screen.data());
        QCOMPARE(f.navigator->currentPage()->objectName(), QStringLiteral("addPurchaseOrderScreen"));
        // Opening the wizard must not reload yet. The second request may come only after pop(),
        // and it starts again at offset 0.
        QCOMPARE(offsets().size(), 1);
        f.navigator->pop();
        QTRY_COMPARE(offsets().size(), 2);
        QCOMPARE(offsets().last(), 0);
    }

    // ---- the scan road ----

    // A closed scanner logs "null" and ends the road.
    void roadDialogClosed()
    {
        openWith(2);
        const auto ended = startRoad();
        QTRY_VERIFY(scanner());
        QTest::mouseClick(scanner()->findChild<QToolButton *>(QStringLiteral("scannerCloseButton")), Qt::LeftButton);
        QTRY_VERIFY(*ended);
        // The log line is matched whole, so its wording is part of what this test holds fixed.
        QVERIFY(captured.lines.contains(QStringLiteral("[AI Purchase] dialog result: null")));
        QCOMPARE(f.navigator->currentPage(), static_cast<QWidget *>(screen.data()));
        // Nothing was added, so the register keeps its rows and the first load stays the only
        // request.
        QCOMPARE(offsets().size(), 1);
    }

    // The supplier step's answer decides: back (none) and "continue" as the text "true" end the road
    // without a reload; the line page closed reloads the first page once.
    void roadSupplierStep_data()
    {
        QTest::addColumn<int>("ending");   // 0 back, 1 "true" as text, 2 continue then the line page closed
        QTest::newRow("back") << 0;
        QTest::newRow("text true") << 1;
        QTest::newRow("line page closed") << 2;
    }
    void roadSupplierStep()
    {
        QFETCH(int, ending);
        openWith(2);
        const auto ended = startRoad();
        QTRY_VERIFY(scanner());
        // Closes the scanner with a ready reading, so the road goes on to the supplier step
        // without an upload or a poll.
        OverlayHost::close(scanner(), QVariant::fromValue(reading()));
        QTRY_VERIFY(qobject_cast<SupplierDetailsScreen *>(f.navigator->currentPage()));
        QWidget *supplier = f.navigator->currentPage();
        // A route removed without a result is what the back button gives. The other endings pass
        // an answer whose "continue" is the text "true" or the boolean true; only the boolean
        // leads on to the line page.
        if (ending == 0)
            f.navigator->removeRouteOf(supplier);
        else
            f.navigator->removeRouteOf(supplier, QVariant::fromValue(Json{{"continue", ending == 1 ? Json("true") : Json(true)},
                                                                           {"supplierStoreId", 501}}));
        if (ending == 2) {
            QTRY_VERIFY(qobject_cast<ProductDetailsScreen *>(f.navigator->currentPage()));
            auto *lines = qobject_cast<ProductDetailsScreen *>(f.navigator->currentPage());
            // The id went in as the number 501 and is kept as text, so ids from the back-end may
            // be of either kind. "Rice" is the one product in reading().
            QCOMPARE(lines->review()->supplierStoreId(), std::optional<QString>(QStringLiteral("501")));
            QCOMPARE(lines->review()->lineName(0), QStringLiteral("Rice"));
            f.navigator->pop();
        }
        QTRY_VERIFY(*ended);
        // Two requests when the line page was reached and closed, one for the other endings.
        // Because the road has already ended here, a reload would be the last thing it started.
        QTRY_COMPARE(offsets().size(), ending == 2 ? 2 : 1);
        QCOMPARE(f.navigator->currentPage(), static_cast<QWidget *>(screen.data()));
    }

    // ---- the scanner ----

    // An upload read at once closes the dialog with the reading, without "Analysis complete!"; the
    // invoice goes with latitude and longitude 0 when there is no position.
    void scannerDoneAtOnce()
    {
        // HTTP 200 with a response means the invoice was read during the upload, so there is no
        // job and no status route is stubbed.
        backend->on("POST", kUpload, FakeResponse::json(200, Json{{"status", 200}, {"response", reading()["response"]}}));
        openScanner();
        QVERIFY(opened);
        IntelligenceUploadDialog *dialog = opened;
        auto statuses = std::make_shared<QStringList>();
        // Each change is recorded as it happens, since the dialog may have closed before a polling
        // check could see a text that showed briefly.
        connect(dialog->analysis(), &InvoiceAnalysis::changed, this,
                [statuses, a = dialog->analysis()]() { *statuses << a->statusText(); });
        QTest::mouseClick(dialog->analyzeButton(), Qt::LeftButton);
        QTRY_VERIFY(spawnResult->has_value());
        QVERIFY(spawnResult->value().has_value());
        QVERIFY(!statuses->contains(QStringLiteral("Analysis complete!")));
        const Json result = spawnResult->value()->value<Json>();
        // The upload's answer holds no job_status, so "done" is added on the way. Whoever awaits
        // the dialog gets the same shape from this path as from a polled job.
        QCOMPARE(result.value("job_status", std::string()), std::string("done"));
        QCOMPARE(result["response"].value("invoice_id", std::string()), std::string("INV-9"));
        const QByteArray body = backend->requestsTo("POST", kUpload).first().body;
        // The body is multipart, with an empty line between the header of a part and its value.
        // The latitude is written as "0.0", with its decimal.
        QVERIFY(body.contains("name=\"lat\"\r\n\r\n0.0"));
    }

    // A job polled twice pending, then done: "Analysis complete!" at 100 % before the dialog closes.
    void scannerPolledDone()
    {
        backend->on("POST", kUpload, FakeResponse::json(202, Json{{"status", 202}, {"job_id", "job-7"}}));
        // One answer for each poll, in this order. "pending" and "processing" both mean keep
        // asking, and the third ends it, which is why exactly 3 status requests are expected.
        backend->onSequence("GET", kStatus,
                            {FakeResponse::json(200, Json{{"job_status", "pending"}}),
                             FakeResponse::json(200, Json{{"job_status", "processing"}}),
                             FakeResponse::json(200, reading())});
        openScanner();
        QVERIFY(opened);
        IntelligenceUploadDialog *dialog = opened;
        QTest::mouseClick(dialog->analyzeButton(), Qt::LeftButton);
        // The analysis view has to appear within the click itself, before any answer, so this is
        // not awaited.
        QVERIFY(dialog->showsAnalysis());
        QTRY_COMPARE(dialog->analysis()->statusText(), QStringLiteral("Analysis complete!"));
        QCOMPARE(dialog->analysis()->progress(), 100.0);
        // Holds during the 50 ms pause after completion: the text and the 100 % are on show, and
        // the dialog has not returned its result yet.
        QVERIFY(!spawnResult->has_value());
        QTRY_VERIFY(spawnResult->has_value());
        QCOMPARE(spawnResult->value()->value<Json>()["response"].value("invoice_id", std::string()), std::string("INV-9"));
        QCOMPARE(backend->countOf("GET", kStatus), 3);
    }

    // Every failed end shows its message and leaves the dialog open on the chosen file.
    void scannerFailures_data()
    {
        QTest::addColumn<int>("uploadHttp");
        QTest::addColumn<QByteArray>("upload");
        QTest::addColumn<QByteArray>("poll");
        QTest::addColumn<QString>("message");
        // An empty poll column marks a case that ends at the upload, so scannerFailures() stubs no
        // status route for it.
        QTest::newRow("no job id") << 202 << QByteArray(R"({"status": 202})") << QByteArray() << "Invalid job ID from server";
        // 201 is a success in HTTP terms but neither the finished 200 nor the accepted 202, so it
        // counts as a failure and its response text becomes the message.
        QTest::newRow("upload not accepted") << 201 << QByteArray(R"({"status": 201, "response": "Unreadable file"})")
                                             << QByteArray() << "Unreadable file";
        QTest::newRow("upload failed") << 500 << QByteArray(R"({})") << QByteArray()
                                       << "Analysis failed: Failed to upload purchase invoice: The server refused (HTTP 500).";
        QTest::newRow("job failed") << 202 << QByteArray(R"({"status": 202, "job_id": "job-7"})")
                                    << QByteArray(R"({"job_status": "failed", "error": "Blurry photo"})") << "Blurry photo";
        // When the job gives no error text a fixed sentence takes its place, so the user is not
        // shown an empty message.
        QTest::newRow("job failed, no words") << 202 << QByteArray(R"({"status": 202, "job_id": "job-7"})")
                                              << QByteArray(R"({"job_status": "failed"})")
                                              << "AI analysis failed. Please try again.";
        QTest::newRow("job expired") << 202 << QByteArray(R"({"status": 202, "job_id": "job-7"})")
                                     << QByteArray(R"({"job_status": "not_found"})")
                                     << "Job expired. Please re-upload the invoice.";
    }
    void scannerFailures()
    {
        QFETCH(int, uploadHttp);
        QFETCH(QByteArray, upload);
        QFETCH(QByteArray, poll);
        QFETCH(QString, message);
        backend->on("POST", kUpload, FakeResponse::json(uploadHttp, Json::parse(upload.toStdString())));
        if (!poll.isEmpty())
            backend->on("GET", kStatus, FakeResponse::json(200, Json::parse(poll.toStdString())));
        openScanner();
        QVERIFY(opened);
        IntelligenceUploadDialog *dialog = opened;
        QTest::mouseClick(dialog->analyzeButton(), Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), message);
        // Back on the file view with the progress at 0 and the button enabled, so the user can try
        // again without choosing the file anew; the empty result shows that the dialog did not
        // close.
        QVERIFY(!dialog->showsAnalysis());
        QCOMPARE(dialog->analysis()->progress(), 0.0);
        QVERIFY(dialog->analyzeButton()->isEnabled());
        QVERIFY(!spawnResult->has_value());
    }

    // The limit ends an analysis whose job never finishes; a poll answer that comes after it changes
    // nothing, and a new analysis starts from 0 with a limit of its own.
    void scannerLimitAndLateAnswer()
    {
        backend->on("POST", kUpload, FakeResponse::json(202, Json{{"status", 202}, {"job_id", "job-7"}}));
        // The held answer is a finished reading on purpose. If it were still accepted after the
        // limit it would close the dialog with a result, which the checks at the end would notice.
        backend->on("GET", kStatus, FakeResponse::json(200, reading()));
        backend->hold("GET", kStatus);
        openScanner();
        QVERIFY(opened);
        IntelligenceUploadDialog *dialog = opened;
        // Replaces the times set by openScanner() and must come before the click that starts the
        // analysis. 300 ms is enough for one poll to be sent and held, and short enough to wait
        // for.
        dialog->analysis()->setIntervals({.firstPolls = 10ms, .laterPolls = 10ms, .progressStep = 5ms, .limit = 300ms,
                                          .completePause = 10ms, .positionLimit = 10ms});
        QTest::mouseClick(dialog->analyzeButton(), Qt::LeftButton);
        // One poll is held and no second one joins it, although 10 ms intervals pass by the dozen:
        // the next poll waits for the answer to the last.
        QTRY_COMPARE(backend->heldCount("GET", kStatus), 1);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Analysis timed out. Please try again."));
        QVERIFY(!dialog->showsAnalysis());
        QVERIFY(dialog->analysis()->progress() <= InvoiceAnalysis::kProgressCeiling);
        backend->releaseAll("GET", kStatus);
        QTRY_COMPARE(backend->heldCount("GET", kStatus), 0);
        // A later round trip: the released answer has reached the client by its end.
        backend->on("GET", QStringLiteral("/purchase-entry-intelligence/status/job-8/"), FakeResponse::json(200, Json::object()));
        QVERIFY(awaitTask(UploadsApi::pollPurchaseIntelligenceStatus(QStringLiteral("job-8"))).ok());
        QVERIFY(!spawnResult->has_value());
        QVERIFY(!dialog->analysis()->isAnalyzing());
        QCOMPARE(dialog->analysis()->progress(), 0.0);
    }

    // The camera's photo becomes the chosen file; a failing camera says so and keeps the file.
    void scannerPhoto()
    {
        openScanner();
        QVERIFY(opened);
        IntelligenceUploadDialog *dialog = opened;
        const QString picked = dialog->selectedFile();
        CameraCapture::setCapturerForTests([](int quality) -> QCoro::Task<std::optional<QString>> {
            // Any quality other than 85 gives no photo and no error, so the snack bar below would
            // not appear and the test would fail.
            if (quality != 85)
                co_return std::nullopt;
            throw CameraCaptureError("No camera was found on this computer");
        });
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("takePhotoButton")), Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Error accessing camera: No camera was found on this computer"));
        QCOMPARE(dialog->selectedFile(), picked);
        CameraCapture::setCapturerForTests([](int) -> QCoro::Task<std::optional<QString>> {
            // The path uses backslashes, which fileNameOf() has to split on whatever the
            // platform's own separator is, so that only the file name is shown.
            co_return QStringLiteral("C:\\\\Users\\\\asha\\\\invoice-photo.jpg");
        });
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("takePhotoButton")), Qt::LeftButton);
        QTRY_VERIFY(dialog->selectedFile().endsWith(QStringLiteral("invoice-photo.jpg")));
        QCOMPARE(IntelligenceUploadDialog::fileNameOf(dialog->selectedFile()), QStringLiteral("invoice-photo.jpg"));
    }

    // ---- the supplier step ----

    // A reading that says the supplier exists looks it up: the first store with the same GSTIN (any
    // case) is the supplier; "Continue to Products" closes with its id.
    void supplierFoundByLookup()
    {
        backend->on("POST", kSearch,
                    FakeResponse::envelope(200, Json::array({Json{{"id", 400}, {"gst_in", "OTHER"}},
                                                             Json{{"id", 401}, {"gst_in", "29abcde1234f1z5"}}})));
        f.openWindow(QSize(1280, 800));
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Home"), QStringLiteral("Home"), {}));
        auto *page = new SupplierDetailsScreen(reading(Json("True")), QStringLiteral("store-1"));
        auto result = std::make_shared<std::optional<QVariant>>();
        // Separate from the result because a page left without an answer ends with an empty one,
        // which would look the same as a page still open.
        auto done = std::make_shared<bool>(false);
        spawn([](RouteResult route, std::shared_ptr<std::optional<QVariant>> out, std::shared_ptr<bool> ended) -> QCoro::Task<> {
            *out = co_await route;
            *ended = true;
        }(f.navigator->push(page), result, done));
        QTRY_COMPARE(valueOf(page, "statusTitle"), QStringLiteral("Supplier Found"));
        QVERIFY(page->showsTwoColumns());
        QCOMPARE(page->actionButton()->text(), QStringLiteral("Continue to Products"));
        // The search is made with the GSTIN as it was read, not with the supplier's name.
        QCOMPARE(fromStd(backend->requestsTo("POST", kSearch).first().json().dump()), QStringLiteral(R"({"query":"29ABCDE1234F1Z5"})"));
        QTest::mouseClick(page->actionButton(), Qt::LeftButton);
        QTRY_VERIFY(*done);
        // The store's numeric id leaves as the text "401", and "continue" as a real boolean, the
        // kind that the scan road needs to go on.
        QCOMPARE(fromStd(result->value().value<Json>().dump()), QStringLiteral(R"({"continue":true,"supplierStoreId":"401"})"));
    }

    // A lookup that is refused or never answered is no "New Supplier": the card says it failed (with
    // Retry) or is still checking, and registering is not offered meanwhile. Retry after a refusal looks up
    // again and finds the supplier.
    void supplierLookupRefusedOrUnanswered_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::newRow("refused") << true;
        QTest::newRow("never answered") << false;
    }
    void supplierLookupRefusedOrUnanswered()
    {
        QFETCH(bool, answers);
        if (answers)
            backend->on("POST", kSearch, FakeResponse::envelope(403, Json(), "Search is down"));
        else
            backend->hold("POST", kSearch);
        f.openWindow(QSize(1280, 800));
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Home"), QStringLiteral("Home"), {}));
        auto *page = new SupplierDetailsScreen(reading(Json("True")), QStringLiteral("store-1"));
        (void)f.navigator->push(page);
        QTRY_COMPARE(backend->countOf("POST", kSearch), 1);
        // Looks at the widget's visibility within the page, as a label can exist and hold text
        // while it is hidden. A widget that was not created counts as not visible.
        const auto visible = [page](const char *name) {
            auto *widget = page->findChild<QWidget *>(QLatin1String(name));
            return widget && widget->isVisibleTo(page);
        };
        if (answers) {
            QTRY_VERIFY(visible("supplierLookupRetry"));
            QCOMPARE(valueOf(page, "supplierLookupError"), QStringLiteral("Failed to search store: Search is down"));
            QVERIFY(!visible("statusTitle"));
        } else {
            // In this case the point is that nothing changes, which can't be polled for, so some
            // time is given in which a wrong "New Supplier" or Retry could appear.
            QTest::qWait(100);
            QVERIFY(visible("statusSpinner"));
            QVERIFY(!visible("supplierLookupRetry"));
            QVERIFY(!visible("statusTitle"));
        }
        QVERIFY(!page->actionButton()->isEnabled());
        // Without an answer there is no Retry to press, so the rest applies to the refused case
        // alone.
        if (!answers)
            return;
        // Replaces the refusal before Retry is clicked, so the second lookup gets the matching
        // store.
        backend->on("POST", kSearch, FakeResponse::envelope(200, Json::array({Json{{"id", 401}, {"gst_in", "29ABCDE1234F1Z5"}}})));
        clickWhenPlaced(page->findChild<QPushButton *>(QStringLiteral("supplierLookupRetry")));
        QTRY_COMPARE(valueOf(page, "statusTitle"), QStringLiteral("Supplier Found"));
        // valueOf() reads hidden labels as well, so the text alone would not prove that the title
        // is on show.
        QVERIFY(visible("statusTitle"));
        QVERIFY(page->actionButton()->isEnabled());
        QCOMPARE(page->actionButton()->text(), QStringLiteral("Continue to Products"));
    }

    // A registration that answers without an id: "Supplier Found", the button turns to "Continue to
    // Products", which looks the store up again rather than registering twice.
    void supplierRegisteredWithoutId()
    {
        backend->on("POST", kRegister, FakeResponse::json(201, Json{{"status", 201}, {"message", "Store registered"}}));
        // An empty list is a successful search that found nothing, so the id stays unknown after
        // the second click.
        backend->on("POST", kSearch, FakeResponse::envelope(200, Json::array()));
        f.openWindow(QSize(700, 800));
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Home"), QStringLiteral("Home"), {}));
        auto *page = new SupplierDetailsScreen(reading(), QStringLiteral("store-1"));
        (void)f.navigator->push(page);
        // The reading says nothing of an existing supplier, so no lookup is made and the title is
        // right as soon as the page is pushed.
        QCOMPARE(valueOf(page, "statusTitle"), QStringLiteral("New Supplier"));
        QVERIFY(!page->showsTwoColumns());
        // The doubled ampersand is how Qt writes a single "&" in a button's text; one alone would
        // mark a keyboard shortcut.
        QCOMPARE(page->actionButton()->text(), QStringLiteral("Create Supplier && Continue"));
        QTest::mouseClick(page->actionButton(), Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Supplier created successfully!"));
        QCOMPARE(valueOf(page, "statusTitle"), QStringLiteral("Supplier Found"));
        QCOMPARE(page->actionButton()->text(), QStringLiteral("Continue to Products"));
        // Removes the success message, so the text awaited next belongs to the second click.
        f.host->clearSnackBars();
        QTest::mouseClick(page->actionButton(), Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Supplier store ID not found. Please wait or try again."));
        // One registration for two clicks, and one search, made by the second click. The page
        // stays open because it has no id to continue with.
        QCOMPARE(backend->countOf("POST", kRegister), 1);
        QCOMPARE(backend->countOf("POST", kSearch), 1);
        QCOMPARE(f.navigator->currentPage(), static_cast<QWidget *>(page));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the code moc generates for it is included after
// the class, and outside the namespace because moc writes qualified names.
DORMEK_TEST_MAIN(TestPurchaseIntakeScreens)
} // namespace test_purchase_intake_screens

#include "test_purchase_intake_screens.moc"
