/*
 * Checks the PDF bill from its page make-up to its hand-over to a printer. The first tests build
 * documents from fixed payloads at a fixed time and read them back with the poppler tools, as
 * text, page sizes or pictures. The later ones go through the printing service, with a fake
 * backend for print data and logo, and FakePrinting in place of the system's printing.
 * FakePrinting notes which road was taken and paints the pages into a PDF of its own, so the
 * handed-over document can be read like the others. init() installs a new fake before each test,
 * and cleanup() takes it out again.
 */
#include "core/preferences.h"
#include "platform/code_scanner.h"
#include "platform/system_printing.h"
#include "printing/invoice_print_service.h"
#include "printing/pdf_bill_document.h"
#include "printing/pdf_tools.h"
#include "printing/print_data.h"
#include "printing/print_fixtures.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QtTest>

namespace test_pdf_bill_engine {

namespace {
// Fixed, so that the date on the pages is known: ticketText() looks for "2026-03-05 14:07".
const QDateTime kNow(QDate(2026, 3, 5), QTime(14, 7));

// A refused build gives an empty array. The default logo is a null image, which stands for no
// logo.
QByteArray render(const QString &type, const Json &payload, double width, const QImage &logo = {})
{
    const std::optional<PdfBillDocument> doc = PdfBillDocument::build(type, payload, width, logo, kNow);
    return doc ? doc->toPdf() : QByteArray();
}

// Replaces the products and leaves the rest of the order as it is. The totals are not worked out
// anew, so the bill still says 309.25 with 60 or 120 products. Names are numbered from 1, which
// lets a test look for the last one, such as "Masala Dosa 120".
Json productsPayload(int count, const std::string &namePrefix = "Masala Dosa")
{
    Json payload = orderPayload();
    Json products = Json::array();
    for (int i = 0; i < count; ++i) {
        products.push_back(Json{{"product_name", namePrefix + " " + std::to_string(i + 1)},
                                {"quantity", 1 + i % 3},
                                {"pricing_details", {{"selling_amount_including_tax", 100 + i}}}});
    }
    payload["products"] = std::move(products);
    return payload;
}

// The printing service's stand-in: installed printers, and what each road answers and was given.
class FakePrinting : public SystemPrinting
{
public:
    QList<SystemPrinter> printers;
    // The three switches are set by a test before it prints. As they stand, the list works and
    // both roads report success.
    bool listFails = false;
    bool directAnswer = true;
    bool dialogAnswer = true;
    QStringList calls;        // "direct:<name>" or "dialog"
    QList<QPageLayout> formats;
    QByteArray lastDocument;  // the pages as they were handed over, as a PDF

    QCoro::Task<QList<SystemPrinter>> listPrinters() override
    {
        // Thrown inside a coroutine, so the error reaches the caller where it awaits the task, not
        // where it calls the function.
        if (listFails)
            throw std::runtime_error("the printing service is not running");
        co_return printers;
    }
    QCoro::Task<bool> printDirect(SystemPrinter printer, QPageLayout format, QString, PaintDocument paint) override
    {
        calls << QStringLiteral("direct:") + printer.name;
        // Recorded before the answer is given, so a refused job leaves its trace too; the "job
        // refused" row relies on that.
        record(format, paint);
        co_return directAnswer;
    }
    QCoro::Task<bool> printWithDialog(QWidget *, QPageLayout format, QString, PaintDocument paint) override
    {
        calls << QStringLiteral("dialog");
        record(format, paint);
        co_return dialogAnswer;
    }

private:
    // Keeps the format as it was handed over, margins included, and then paints the pages at once,
    // while the paint function is still valid. The writer is declared after the buffer and so is
    // destroyed first, with the buffer still open for its last bytes.
    void record(const QPageLayout &format, const PaintDocument &paint)
    {
        formats << format;
        QBuffer buffer(&lastDocument);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // At 72 dots per inch one device unit is one point, the unit in which the page sizes are
        // checked.
        writer.setResolution(72);
        QPageLayout full = format;
        // Without margins the painter's origin is the corner of the page, so the drawing is not
        // shifted by them. The copy keeps the recorded format unchanged.
        full.setMargins(QMarginsF());
        writer.setPageLayout(full);
        paint(&writer);
    }
};
} // namespace

class TestPdfBillEngine : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;
    std::shared_ptr<FakePrinting> printing;

private Q_SLOTS:
    void initTestCase()
    {
        // A skip here skips the whole class, since the pages are read back with these tools.
        if (!PdfTools::available())
            QSKIP("poppler-utils (pdftotext, pdftoppm) are not installed");
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }

    void init()
    {
        resetForNextTest(*backend);
        printing = std::make_shared<FakePrinting>();
        SystemPrinting::setInstance(printing);
        // Short enough that the "stalls" row, where the logo never arrives, ends well within its
        // 2.5 seconds.
        InvoicePrintService::setLogoTimeout(std::chrono::milliseconds(400));
    }

    void cleanup()
    {
        // Instance and timeout are static and outlive the test object's init(), so they are put
        // back after each test.
        SystemPrinting::setInstance(nullptr);
        InvoicePrintService::setLogoTimeout(InvoicePrintService::kLogoTimeout);
    }

    // ---- page make-up ----

    void paperClasses_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("products");
        QTest::addColumn<double>("pageWidthPt");
        QTest::addColumn<double>("pageHeightPt");
        QTest::addColumn<double>("contentMargin");
        // Points per millimetre: 25.4 mm are 72 points, so a 70 mm page is about 198.43 points
        // wide.
        const double mm = 72.0 / 25.4;
        // The first two rows stand on either side of a limit: 50.8 mm gives a 46 mm page, 50.9 mm
        // already the 70 mm one. Roll heights follow 120 mm plus 10 mm for each product, so 2
        // products give 140, 5 give 170 and none gives 120. A4 keeps its height whatever the
        // number of products.
        QTest::newRow("2 inch") << 50.8 << 2 << 46 * mm << 140 * mm << 4.0;
        QTest::newRow("just over 2 inch") << 50.9 << 2 << 70 * mm << 140 * mm << 6.0;
        QTest::newRow("3 inch, 5 products") << 76.2 << 5 << 70 * mm << 170 * mm << 6.0;
        QTest::newRow("80 mm, no products") << 80.0 << 0 << 70 * mm << 120 * mm << 6.0;
        QTest::newRow("A4") << 210.0 << 5 << 595.28 << 841.89 << 20.0;
    }
    void paperClasses()
    {
        QFETCH(double, width);
        QFETCH(int, products);
        QFETCH(double, pageWidthPt);
        QFETCH(double, pageHeightPt);
        QFETCH(double, contentMargin);
        // Tickets are short: their roll page is the classic length.
        const Json payload = productsPayload(products);
        const std::optional<PdfBillDocument> doc = PdfBillDocument::build(QStringLiteral("ticket"), payload, width, {}, kNow);
        QVERIFY(doc);
        QCOMPARE(doc->paper().contentMargin, contentMargin);
        // The expected A4 figures are rounded to two decimals, hence the small tolerance.
        QVERIFY(std::abs(doc->pageSizePt().width() - pageWidthPt) < 0.01);
        QVERIFY2(std::abs(doc->pageSizePt().height() - pageHeightPt) < 0.01,
                 qPrintable(QString::number(doc->pageSizePt().height())));
        // The written document carries the same size (PDF boxes hold whole points).
        const QList<QSizeF> sizes = PdfTools::pageSizes(doc->toPdf());
        QCOMPARE(sizes.size(), 1);
        QVERIFY(std::abs(sizes[0].width() - pageWidthPt) <= 1.0);
        QVERIFY(std::abs(sizes[0].height() - pageHeightPt) <= 1.0);
    }

    void tallContentMakesATallerRoll()
    {
        // The bill with its QR code does not fit the classic 120 mm of an order without products.
        const Json payload = productsPayload(0);
        const std::optional<PdfBillDocument> doc = PdfBillDocument::build(QStringLiteral("quick"), payload, 76.2, {}, kNow);
        // 120 mm are about 340.16 points.
        QVERIFY(doc->pageSizePt().height() > 120 * 72 / 25.4);
        // Every page of the document has the one format.
        const QList<QSizeF> sizes = PdfTools::pageSizes(doc->toPdf());
        // Two tickets and the bill. The bill is the tall one, and the first ticket must have the
        // same size as it. The bill's last line has to be on page 3, so it was not cut off at the
        // foot.
        QCOMPARE(sizes.size(), 3);
        QCOMPARE(sizes[0], sizes[2]);
        QVERIFY(PdfTools::text(doc->toPdf(), 3).contains(QStringLiteral("Thank you for your visit!")));
    }

    void formatMargins()
    {
        const QPageLayout narrow = PdfBillDocument::build(QStringLiteral("ticket"), orderPayload(), 50.8, {}, kNow)->pageLayout();
        // QMarginsF takes left, top, right, bottom, so the narrow roll has 2 mm on the right and 3
        // mm on the other sides. These belong to the printer's page layout and are separate from
        // paper().contentMargin, which paperClasses() checks.
        QCOMPARE(narrow.margins(QPageLayout::Millimeter), QMarginsF(3, 3, 2, 3));
        const QPageLayout a4 = PdfBillDocument::build(QStringLiteral("ticket"), orderPayload(), 210, {}, kNow)->pageLayout();
        QCOMPARE(a4.pageSize().id(), QPageSize::A4);
        QCOMPARE(a4.margins(QPageLayout::Millimeter), QMarginsF(20, 20, 20, 20));
    }

    void printTypes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("pageHeads");   // the first line of each page
        QTest::newRow("quick") << "quick" << QStringList{"KITCHEN TICKET", "KITCHEN TICKET", "Dosa Corner"};
        QTest::newRow("ticket") << "ticket" << QStringList{"KITCHEN TICKET"};
        QTest::newRow("invoice") << "invoice" << QStringList{"Dosa Corner"};
    }
    void printTypes()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, pageHeads);
        const QByteArray pdf = render(type, orderPayload(), 76.2);
        // Compared before the loop, which by itself would not notice an extra page at the end.
        QCOMPARE(PdfTools::pageSizes(pdf).size(), pageHeads.size());
        // Pages count from 1. The text is trimmed first, so that blank lines at the top do not
        // pass for the heading.
        for (int i = 0; i < pageHeads.size(); ++i)
            QCOMPARE(PdfTools::text(pdf, i + 1).trimmed().section(QLatin1Char('\n'), 0, 0).trimmed(), pageHeads[i]);
    }

    void unknownPrintTypeMakesNoDocument()
    {
        // A print type that is not known gives no document and a message in the out parameter. The
        // Bluetooth print logs the same words for the same type.
        QString error;
        QVERIFY(!PdfBillDocument::build(QStringLiteral("receipt"), orderPayload(), 76.2, {}, kNow, &error));
        QCOMPARE(error, QStringLiteral("Unknown print type: receipt"));
    }

    // ---- what the pages say ----

    void ticketText()
    {
        const QString text = PdfTools::text(render(QStringLiteral("ticket"), orderPayload(), 76.2));
        for (const QString &line : {QStringLiteral("KITCHEN TICKET"), QStringLiteral("Store: Dosa Corner"),
                                    QStringLiteral("Order ID: ORD-55"), QStringLiteral("Customer: Asha"),
                                    QStringLiteral("Date: 2026-03-05 14:07"), QStringLiteral("ITEMS:"),
                                    QStringLiteral("2x Masala Dosa"), QStringLiteral("1x Filter Coffee")})
            QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral(" missing from:\n") + text));
        // A ticket prints no amounts.
        QVERIFY(!text.contains(QStringLiteral("309.25")));
        // Together with the check on the amount, this keeps the total off the ticket in both
        // forms, as figure and as label.
        QVERIFY(!text.contains(QStringLiteral("GRAND TOTAL")));
    }

    void invoiceText()
    {
        const QString text = PdfTools::text(render(QStringLiteral("invoice"), orderPayload(), 76.2));
        // contains() accepts a part of a longer text, so "240.0" is also met by "240.00". The two
        // item amounts, 240 and 45, add up to the subtotal of 285.
        for (const QString &line : {QStringLiteral("Dosa Corner"), QStringLiteral("12 MG Road, Bengaluru"),
                                    QStringLiteral("Ph: 9876543210"), QStringLiteral("GSTIN: 29ABCDE1234F1Z5"),
                                    QStringLiteral("Bill No: B-101"), QStringLiteral("Token No: 7"),
                                    QStringLiteral("Customer: Asha"), QStringLiteral("Phone: 9123456780"),
                                    QStringLiteral("Masala Dosa"), QStringLiteral("240.0"), QStringLiteral("45.00"),
                                    QStringLiteral("Subtotal"), QStringLiteral("285.0"), QStringLiteral("Packing"),
                                    QStringLiteral("GRAND TOTAL"), QStringLiteral("309.25"),
                                    QStringLiteral("Thank you for your visit!")})
            QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral(" missing from:\n") + text));
        // The order ID belongs on the ticket, where ticketText() expects it; the bill carries its
        // bill and token numbers instead.
        QVERIFY(!text.contains(QStringLiteral("ORD-55")));
    }

    void customerLines_data()
    {
        QTest::addColumn<QString>("name");   // "-": no user_info at all
        QTest::addColumn<QString>("onInvoice");
        QTest::addColumn<bool>("onTicket");
        // The invoice always has a customer line: "Guest" when no user is given, otherwise the
        // name as it stands, even "unnamed user". The ticket leaves the line out in both of those
        // cases and prints it just for a real name.
        QTest::newRow("none") << "-" << "Customer: Guest" << false;
        QTest::newRow("unnamed user") << "unnamed user" << "Customer: unnamed user" << false;
        QTest::newRow("named") << "Ravi" << "Customer: Ravi" << true;
    }
    void customerLines()
    {
        QFETCH(QString, name);
        QFETCH(QString, onInvoice);
        QFETCH(bool, onTicket);
        Json payload = orderPayload();
        if (name == QLatin1String("-"))
            payload.erase("user_info");
        else
            payload["user_info"]["name"] = toStd(name);
        QVERIFY(PdfTools::text(render(QStringLiteral("invoice"), payload, 76.2)).contains(onInvoice));
        // Looks for the label, not the name, so a line with a placeholder or an empty name would
        // be noticed too.
        QCOMPARE(PdfTools::text(render(QStringLiteral("ticket"), payload, 76.2)).contains(QStringLiteral("Customer:")), onTicket);
    }

    void wrongShapeMakesNoDocument()
    {
        Json payload = orderPayload();
        // A number where text is expected. The build must refuse the whole document and name the
        // field, rather than print a bill with a gap.
        payload["products"][0]["product_name"] = 42;
        QString error;
        QVERIFY(!PdfBillDocument::build(QStringLiteral("invoice"), payload, 76.2, {}, kNow, &error));
        QVERIFY(error.contains(QStringLiteral("product_name")));
    }

    // ---- no bill content is lost ----

    void longRollBillKeepsItsTotals()
    {
        // 60 products whose names wrap onto several lines: more than the classic roll length.
        const Json payload = productsPayload(60, "Paneer Butter Masala with Garlic Butter Naan and Raita");
        const std::optional<PdfBillDocument> doc = PdfBillDocument::build(QStringLiteral("invoice"), payload, 50.8, {}, kNow);
        QVERIFY(doc);
        // A roll is cut to length, so the bill stays on one page however long it gets.
        QCOMPARE(doc->pageCount(), 1);
        // The classic length would be 60 × 10 + 120 = 720 mm, about 2041 points. The wrapped names
        // need more, so the page must have grown past it.
        QVERIFY(doc->pageSizePt().height() > (60 * 10 + 120) * 72 / 25.4);
        const QString text = PdfTools::text(doc->toPdf());
        QVERIFY(text.contains(QStringLiteral("GRAND TOTAL")));
        QVERIFY(text.contains(QStringLiteral("309.25")));
        QVERIFY(text.contains(QStringLiteral("Thank you for your visit!")));
        // The name is broken over several lines on this narrow paper, so the test looks for the
        // end of the last product's name.
        QVERIFY(text.contains(QStringLiteral("Raita 60")));
    }

    void longA4BillContinuesOnFurtherPages()
    {
        const Json payload = productsPayload(120);
        const QByteArray pdf = render(QStringLiteral("invoice"), payload, 210);
        const int pages = int(PdfTools::pageSizes(pdf).size());
        // The number of pages is left open. What counts is that there is more than one, that the
        // first has the store's name and the last has the totals.
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
        QVERIFY(PdfTools::text(pdf, 1).contains(QStringLiteral("Dosa Corner")));
        const QString last = PdfTools::text(pdf, pages);
        QVERIFY(last.contains(QStringLiteral("GRAND TOTAL")));
        QVERIFY(last.contains(QStringLiteral("309.25")));
        // Searched in the text of all pages, since the last product need not be on the page with
        // the totals.
        QVERIFY(PdfTools::text(pdf).contains(QStringLiteral("Masala Dosa 120")));
    }

    // ---- the QR code ----

    void qrCodeDecodesToItsUrl_data()
    {
        QTest::addColumn<double>("width");
        QTest::newRow("narrow") << 50.8;
        QTest::newRow("medium") << 76.2;
        QTest::newRow("A4") << 210.0;
    }
    void qrCodeDecodesToItsUrl()
    {
        QFETCH(double, width);
        Json payload = orderPayload();
        // With "?", "=" and a decimal point in the address, the test shows that the code holds the
        // text exactly as given, without escaping.
        payload["qr_code_url"] = "https://pay.example/q/ORD-55?amount=309.25";
        // Drawn at 300 dots per inch, so that the code is also readable for the decoder on the
        // narrow paper.
        const QImage page = PdfTools::page(render(QStringLiteral("invoice"), payload, width), 1, 300);
        QVERIFY(!page.isNull());
        const CodeDetection found = CodeDecoder::decode(page);
        // Exactly one code, so a second code on the page would fail the test.
        QCOMPARE(found.codes.size(), 1);
        QCOMPARE(found.codes[0].rawValue.value_or(QString()), QStringLiteral("https://pay.example/q/ORD-55?amount=309.25"));
    }

    void emptyQrUrlLeavesTheCodeOut()
    {
        Json payload = orderPayload();
        payload["qr_code_url"] = "";
        // The counter-check: the decoder does find a code on the ordinary bill at the same width
        // and resolution, so finding none on the other page means that it was left out.
        const QByteArray withCode = render(QStringLiteral("invoice"), orderPayload(), 76.2);
        const QByteArray without = render(QStringLiteral("invoice"), payload, 76.2);
        QVERIFY(CodeDecoder::decode(PdfTools::page(without, 1, 300)).codes.isEmpty());
        QVERIFY(!CodeDecoder::decode(PdfTools::page(withCode, 1, 300)).codes.isEmpty());
    }

    // ---- the logo ----

    void logoIsFetchedAndDrawn()
    {
        backend->on("GET", QStringLiteral("/logo.png"), FakeResponse::text(200, solidPng(Qt::red, QSize(64, 64)), "image/png"));
        Json payload = orderPayload();
        // The backend's address is known only at run time, so the logo's URL is put together here.
        payload["store_logo_img_url"] = toStd(backend->rootUrl() + QStringLiteral("/logo.png"));
        // Goes through the service and not through render(), because fetching the logo is the
        // service's part; the document is merely given the finished picture.
        const QByteArray pdf = awaitTask(InvoicePrintService::generatePdfBytes(payload, QStringLiteral("invoice"), 76.2)).value.value();
        QCOMPARE(backend->countOf("GET", QStringLiteral("/logo.png")), 1);
        // A red square at the top of the page.
        const QImage page = PdfTools::page(pdf, 1, 72);
        bool red = false;
        // At 72 dots per inch a pixel is a point, so the search covers the top 80 points, about 28
        // mm. It stops at the first red pixel.
        for (int y = 0; y < 80 && !red; ++y) {
            for (int x = 0; x < page.width() && !red; ++x)
            {
                const QColor c = page.pixelColor(x, y);
                // Not pure red, so that pixels blended by scaling or smoothing still count.
                red = c.red() > 200 && c.green() < 60 && c.blue() < 60;
            }
        }
        QVERIFY(red);
    }

    void logoFailureOrStallPrintsWithoutIt_data()
    {
        QTest::addColumn<QString>("how");
        // Four ways to get no logo: an error status, an answer that is no image, no answer at all,
        // and an address that is not http. The bill must come out in each case.
        QTest::newRow("not found") << "404";
        QTest::newRow("not a picture") << "text";
        QTest::newRow("stalls") << "hang";
        QTest::newRow("not http") << "file";
    }
    void logoFailureOrStallPrintsWithoutIt()
    {
        QFETCH(QString, how);
        // The last branch serves both "hang" and "file". In the "file" row the payload points
        // elsewhere, so the hanging answer is not asked for.
        if (how == QLatin1String("404"))
            backend->on("GET", QStringLiteral("/logo.png"), FakeResponse::text(404, "missing"));
        else if (how == QLatin1String("text"))
            backend->on("GET", QStringLiteral("/logo.png"), FakeResponse::text(200, "not a picture"));
        else
            backend->on("GET", QStringLiteral("/logo.png"), FakeResponse::hang());
        Json payload = orderPayload();
        payload["store_logo_img_url"] = how == QLatin1String("file") ? std::string("file:///etc/hostname")
                                                                     : toStd(backend->rootUrl() + QStringLiteral("/logo.png"));
        QElapsedTimer clock;
        clock.start();
        // Three limits work together: the service gives up on the logo after 400 ms, the whole
        // bill must be ready within 2500 ms, and the wait ends at 5000 ms, so a slow bill is
        // reported with its time.
        const Outcome<QByteArray> out = awaitTask(InvoicePrintService::generatePdfBytes(payload, QStringLiteral("invoice"), 76.2), 5000);
        QVERIFY(out.finished);
        QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(PdfTools::text(*out.value).contains(QStringLiteral("GRAND TOTAL")));
        // A picture in a PDF is marked with this entry. The ordinary order carries a QR code as
        // well, so the check also relies on the code being drawn as shapes; drawn as a picture, it
        // would fail this test.
        QVERIFY(!out.value->contains("/Subtype /Image"));
    }

    void ticketAloneFetchesNoLogo()
    {
        Json payload = orderPayload();
        // The payload does name a logo, so a count of 0 shows that the print type decides: a
        // ticket has no place for one and must not wait for it.
        payload["store_logo_img_url"] = toStd(backend->rootUrl() + QStringLiteral("/logo.png"));
        const Outcome<QByteArray> out = awaitTask(InvoicePrintService::generatePdfBytes(payload, QStringLiteral("ticket"), 76.2));
        QVERIFY(!out.value->isEmpty());
        QCOMPARE(backend->countOf("GET", QStringLiteral("/logo.png")), 0);
    }

    // ---- direct print or the dialog ----

    void printRoad_data()
    {
        QTest::addColumn<QString>("saved");          // name|url, empty: none saved
        QTest::addColumn<bool>("listFails");
        QTest::addColumn<bool>("directAnswer");
        QTest::addColumn<bool>("dialogAnswer");
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("answer");
        // The rows follow the choice in order: an installed printer with the saved address, then
        // one with the saved name, then the dialog. "Kitchen" saved with Counter's address
        // therefore prints on Counter.
        QTest::newRow("none saved: dialog") << "" << false << true << true << "dialog" << true;
        QTest::newRow("none saved, dialog cancelled") << "" << false << true << false << "dialog" << false;
        QTest::newRow("saved, found by address") << "Counter|ipp://host/printers/counter" << false << true << true
                                                 << "direct:Counter" << true;
        QTest::newRow("address changed, found by name") << "Kitchen|ipp://old/kitchen" << false << true << true
                                                        << "direct:Kitchen" << true;
        QTest::newRow("address wins over name") << "Kitchen|ipp://host/printers/counter" << false << true << true
                                                << "direct:Counter" << true;
        // A refused job is the final answer: the dialog would say yes here, but it must not be
        // opened.
        QTest::newRow("saved, job refused") << "Counter|ipp://host/printers/counter" << false << false << true
                                            << "direct:Counter" << false;
        QTest::newRow("saved, no longer installed") << "Gone|ipp://gone" << false << true << true << "dialog" << true;
        // A list that cannot be read is treated like a printer that is gone: the user gets the
        // dialog and the print still succeeds.
        QTest::newRow("service cannot list") << "Counter|ipp://host/printers/counter" << true << true << true << "dialog" << true;
    }
    void printRoad()
    {
        QFETCH(QString, saved);
        QFETCH(bool, listFails);
        QFETCH(bool, directAnswer);
        QFETCH(bool, dialogAnswer);
        QFETCH(QString, call);
        QFETCH(bool, answer);
        printing->printers = {{QStringLiteral("Counter"), QStringLiteral("ipp://host/printers/counter"), true},
                              {QStringLiteral("Kitchen"), QStringLiteral("ipp://host/printers/kitchen"), false}};
        printing->listFails = listFails;
        printing->directAnswer = directAnswer;
        printing->dialogAnswer = dialogAnswer;
        // Splits at the first bar: the name before it, the address after it. An empty entry saves
        // nothing, which is the "none saved" case.
        if (!saved.isEmpty())
            InvoicePrintService::saveDefaultPrinter(saved.section(QLatin1Char('|'), 0, 0), saved.section(QLatin1Char('|'), 1));
        const Outcome<bool> out = awaitTask(InvoicePrintService::generateAndPrintPdf(orderPayload(), QStringLiteral("quick"), 76.2));
        QCOMPARE(out.value, std::optional<bool>(answer));
        // The whole list is compared, so one road is taken once, and a second attempt would show.
        QCOMPARE(printing->calls, QStringList{call});
        // The document handed over is the order's, laid out on the roll format.
        QCOMPARE(printing->formats[0].pageSize().size(QPageSize::Millimeter).width(), 70.0);
        // A quick print is three pages, with the bill last, so the total is looked for on page 3.
        QCOMPARE(PdfTools::pageSizes(printing->lastDocument).size(), 3);
        QVERIFY(PdfTools::text(printing->lastDocument, 3).contains(QStringLiteral("309.25")));
    }

    void printPosInvoiceAsksForThePrintData()
    {
        backend->on("POST", QString::fromLatin1(PrintData::kPath), FakeResponse::json(200, Json{{"data", orderPayload()}}));
        const Outcome<bool> out = awaitTask(InvoicePrintService::printPosInvoice(QStringLiteral("ord-9"), QStringLiteral("invoice"), 80.0));
        QCOMPARE(out.value, std::optional<bool>(true));
        const QList<RecordedRequest> sent = backend->requestsTo("POST", QString::fromLatin1(PrintData::kPath));
        QCOMPARE(sent.size(), 1);
        // The width keeps its decimal, 80.0, because the body is compared as bytes.
        QCOMPARE(sent[0].body, QByteArray(R"({"order_id":"ord-9","width_in_mm":80.0})"));
        // No printer is saved in this test, so the print goes to the dialog.
        QCOMPARE(printing->calls, QStringList{QStringLiteral("dialog")});
    }

    void printPosInvoiceFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("type");
        // The bodies are given as raw text, so that they reach the service exactly as written. The
        // rows fail at different points: the request itself, an answer without "data", a field of
        // the wrong kind, and a print type for which no document can be built.
        QTest::newRow("refused") << 500 << QByteArray(R"({"message":"down"})") << "invoice";
        QTest::newRow("no payload") << 200 << QByteArray(R"({"status":200,"response":{}})") << "invoice";
        QTest::newRow("product name not text") << 200
                                               << QByteArray(R"({"data":{"products":[{"product_name":7}]}})") << "invoice";
        QTest::newRow("unknown print type") << 200 << QByteArray(R"({"data":{}})") << "receipt";
    }
    void printPosInvoiceFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, type);
        backend->on("POST", QString::fromLatin1(PrintData::kPath), FakeResponse::text(status, body, "application/json"));
        const Outcome<bool> out = awaitTask(InvoicePrintService::printPosInvoice(QStringLiteral("ord-9"), type, 76.2));
        QCOMPARE(out.value, std::optional<bool>(false));
        // The failure comes before the hand-over: no printer gets a job and no dialog opens.
        QVERIFY(printing->calls.isEmpty());
    }
};

DORMEK_TEST_MAIN(TestPdfBillEngine)
} // namespace test_pdf_bill_engine

#include "test_pdf_bill_engine.moc"
