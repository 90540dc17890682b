/*
 * Drives the GST reports screen in a shown window against a fake back-end, and calls the
 * GstReports helpers directly where no window is needed. One back-end serves the whole class, so
 * init() resets it and puts a recorder in place of the URL opener before a test runs, and
 * cleanup() takes down what the test left open. A screen test scripts the back-end's answer, calls
 * open(), clicks an output button and then polls, because the answer arrives through the event
 * loop. Results are read from the request sent, the snack bar, the dialog or the recorded
 * addresses.
 */
#include "core/api_service.h"
#include "core/format.h"
#include "core/json.h"
#include "gst/gst_reports.h"
#include "gst/gst_reports_screen.h"
#include "platform/url_launcher.h"
#include "support/fake_backend.h"
#include "support/pixels.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/theme/tones.h"
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace test_gst_reports {

namespace {
const QString kPath = QStringLiteral("/gst-report/");
// The text must be well formed, since the parsed result is unwrapped without a check.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

// Matches the button's exact text and gives nullptr when none has it. The callers use the result
// at once, so a label in a data row must be spelled as on the screen.
QPushButton *outputButton(GstReportsScreen *screen, const QString &label)
{
    for (QPushButton *button : screen->outputButtons())
        if (button->text() == label)
            return button;
    return nullptr;
}

// The top-level keys are not in alphabetical order, so the raw preview can show that the order
// received is kept. 18.00 is there to show that a real number with no fraction still gets one
// decimal in its text, "18.0".
const char *kViewAnswer = R"({"status": 200, "message": "ok", "report": {"report_name": "GSTR-3B Return",
    "period": {"from": "2025-04-01", "to": "2025-04-30", "financial_year": "2025-26"},
    "hsn_summary": {"totals": {"total_taxable_value": 1250.5, "total_tax": 18.00}}}, "file": null})";
} // namespace

// Q_OBJECT in a source file needs that file's own moc output, which is why the .moc is included at
// the very end.
class TestGstReports : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;
    ScreenFixture f;
    // A QPointer turns null by itself when the screen is destroyed, so it does not dangle from one
    // test to the next.
    QPointer<GstReportsScreen> screen;
    // Addresses passed to the opener during the current test, in order.
    QList<QUrl> opened;

    // Brings the screen up on top of a placeholder page, signed in. A failed QTRY_VERIFY in here
    // returns from this helper only, and the calling test goes on.
    void open(QSize size = QSize(1280, 800))
    {
        // The token has to be set before a request goes out: buttonsSendTheirType expects it back
        // as "Bearer access-1".
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
        f.openWindow(size);
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Menu"), QStringLiteral("Menu"), {}));
        screen = new GstReportsScreen(QStringLiteral("store-1"));
        (void)f.navigator->push(screen);
        QTRY_VERIFY(screen->isVisible());
    }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        // When this fails, Qt Test runs none of the test functions, so they can use the pointer
        // without checking it.
        QVERIFY(backend);
    }
    void init()
    {
        resetForNextTest(*backend);
        opened.clear();
        // The recorder reports success for whatever it is given. A "Could not launch file URL"
        // message therefore cannot come from it: the address was turned down before reaching the
        // opener.
        UrlLauncher::setOpenerForTests([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }
    void cleanup()
    {
        // Drops the recorder, which holds a pointer to this object.
        UrlLauncher::setOpenerForTests({});
        // Tests such as reportView() never open the window, so there may be no host to tidy.
        if (f.host) {
            f.host->clearSnackBars();
            // The "View" tests end with their dialog still open, and it has to go before the
            // window does.
            while (f.host->modalCount() > 0)
                f.host->closeTop();
        }
        f.closeWindow();
    }

    // Opening sends nothing; GSTR-1 and the last 30 days are chosen.
    void opensWithDefaults()
    {
        open();
        // The absence of a request cannot be polled for, so the event loop runs for a moment to
        // let one show up if opening sent it.
        QTest::qWait(50);
        QVERIFY(backend->requests().isEmpty());
        QCOMPARE(screen->selectedReport(), QStringLiteral("GSTR1"));
        QCOMPARE(screen->endDate(), QDate::currentDate());
        QCOMPARE(screen->startDate(), QDate::currentDate().addDays(-30));
        QCOMPARE(screen->reportCards().size(), 9);
        QCOMPARE(GstReports::catalogue().at(3).title, QStringLiteral("GSTR-3B"));
        QCOMPARE(GstReports::catalogue().at(8).color, QStringLiteral("795548"));
        // The end lies before the start on purpose: the screen takes the period as given, neither
        // swapping nor refusing it.
        screen->setPeriod(QDate(2025, 4, 10), QDate(2025, 3, 1));
        QCOMPARE(screen->startButton()->text(), QStringLiteral("Start Date\n10 Apr 2025"));
        QCOMPARE(screen->endButton()->text(), QStringLiteral("End Date\n01 Mar 2025"));
    }

    // The chosen card is ringed in its own colour, as its catalogue entry gives it; a tap moves the ring.
    void chosenCardIsRingedInItsColour()
    {
        open();
        // Reads one pixel on the card's top edge, halfway across and so clear of the corners.
        const auto ring = [this](int card) {
            QPushButton *shown = screen->reportCards().at(card);
            return pixelAt(shown, QPoint(shown->width() / 2, 0));
        };
        // The catalogue holds colours as bare hex digits such as 795548, and QColor needs the
        // leading '#' to read them.
        const auto colourOf = [](int card) { return QColor(QLatin1Char('#') + GstReports::catalogue().at(card).color); };
        QTRY_VERIFY(screen->reportCards().at(3)->isVisible());
        QVERIFY2(colourNear(ring(0), colourOf(0), 8), qPrintable(ring(0).name()));
        // A card that is not chosen has the ordinary edge colour, which is what card 0 must fall
        // back to after the tap below.
        QVERIFY(colourNear(ring(3), Edge::line(), 8));
        screen->reportCards().at(3)->click();
        QCOMPARE(screen->selectedReport(), GstReports::catalogue().at(3).id);
        QVERIFY2(colourNear(ring(3), colourOf(3), 8), qPrintable(ring(3).name()));
        QVERIFY(colourNear(ring(0), Edge::line(), 8));
    }

    // Each button sends its file type for the chosen report and period, the period unchecked.
    void buttonsSendTheirType_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("fileType");
        // "View" asks for the same file type as "PDF"; the two differ in what is done with the
        // answer.
        QTest::newRow("View") << "View" << "pdf";
        QTest::newRow("PDF") << "PDF" << "pdf";
        QTest::newRow("Excel") << "Excel" << "xlsx";
        QTest::newRow("CSV") << "CSV" << "csv";
        QTest::newRow("JSON") << "JSON" << "json";
    }
    void buttonsSendTheirType()
    {
        QFETCH(QString, button);
        QFETCH(QString, fileType);
        // The request is held unanswered, so the state during generation stays put long enough to
        // be checked.
        backend->hold("POST", kPath);
        open();
        screen->reportCards().at(3)->click();
        QCOMPARE(screen->selectedReport(), QStringLiteral("GSTR3B"));
        screen->setPeriod(QDate(2025, 4, 10), QDate(2025, 3, 1));
        outputButton(screen, button)->click();
        QTRY_COMPARE(backend->heldCount("POST", kPath), 1);
        QVERIFY(screen->isGenerating());
        // The pressed button is hidden while its request runs; answers() checks that it comes
        // back.
        QVERIFY(!outputButton(screen, button)->isVisible());
        const RecordedRequest request = backend->requestsTo("POST", kPath).first();
        // The comparison is byte for byte, so key order and date format count as well as values.
        // For the Excel row the body ends in "file_type":"xlsx"}.
        QCOMPARE(request.body, QByteArray(R"({"store_id":"store-1","store_access":true,"report_type":"GSTR3B",)"
                                          R"("start_date":"2025-04-10","end_date":"2025-03-01","file_type":")")
                                   + fileType.toLatin1() + QByteArray(R"("})"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer access-1"));
        backend->clearScript();
    }

    // What each answer leads to.
    void answers_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<FakeResponse>("answer");
        // Empty when the row expects an address to be opened, in which case no snack bar may show
        // at all.
        QTest::addColumn<QString>("snack");   // a prefix
        QTest::addColumn<QString>("opens");
        QTest::newRow("file address")
            << "CSV" << FakeResponse::json(200, J("{\"status\": 200, \"file\": {\"file_url\": \"https://x.test/r.csv\"}}"))
            << "" << "https://x.test/r.csv";
        // The status that counts is the one inside the body; the HTTP status is 200 here too.
        QTest::newRow("created counts as success")
            << "PDF" << FakeResponse::json(200, J("{\"status\": 201, \"file\": {\"file_url\": \"http://x.test/r.pdf\"}}"))
            << "" << "http://x.test/r.pdf";
        QTest::newRow("address under response")
            << "JSON"
            << FakeResponse::json(200, J("{\"status\": 200, \"file\": {\"file_url\": {\"response\": \"https://x.test/r.json\"}}}"))
            << "" << "https://x.test/r.json";
        QTest::newRow("refused") << "Excel" << FakeResponse::envelope(400, nullptr, QStringLiteral("Period is locked"))
                                 << "Error: Failed to generate GST report: Period is locked" << "";
        // The address alone would be usable, but without a status the answer counts as unreadable
        // and nothing is opened.
        QTest::newRow("no status") << "Excel" << FakeResponse::json(200, J("{\"file\": {\"file_url\": \"https://x.test/a\"}}"))
                                   << "Error: Failed to generate GST report: The answer could not be read." << "";
        QTest::newRow("a list for a map") << "View" << FakeResponse::json(200, J(R"([{"status": 200}])"))
                                          << "Error: Failed to generate GST report: The answer could not be read." << "";
        QTest::newRow("no file") << "CSV" << FakeResponse::json(200, J(R"({"status": 200, "report": {}})"))
                                 << "No file generated" << "";
        QTest::newRow("file without address") << "CSV" << FakeResponse::json(200, J(R"({"status": 200, "file": {}})"))
                                              << "No file generated" << "";
        // A value that is present but not an address gives a different message from a missing one,
        // which reads "No file generated".
        QTest::newRow("number") << "CSV" << FakeResponse::json(200, J(R"({"status": 200, "file": {"file_url": 42}})"))
                                << "Could not launch file URL" << "";
        // This row and the next show that an address with a file or javascript scheme is not
        // passed on to the opener.
        QTest::newRow("local file")
            << "CSV" << FakeResponse::json(200, J("{\"status\": 200, \"file\": {\"file_url\": \"file:///etc/passwd\"}}"))
            << "Could not launch file URL" << "";
        QTest::newRow("script")
            << "CSV" << FakeResponse::json(200, J("{\"status\": 200, \"file\": {\"file_url\": \"javascript:alert(1)\"}}"))
            << "Could not launch file URL" << "";
        QTest::newRow("HTTP 500") << "PDF" << FakeResponse::json(500, Json::object())
                                  << "Error: Failed to generate GST report: The server refused (HTTP 500)." << "";
    }
    void answers()
    {
        QFETCH(QString, button);
        QFETCH(FakeResponse, answer);
        QFETCH(QString, snack);
        QFETCH(QString, opens);
        backend->on("POST", kPath, answer);
        open();
        outputButton(screen, button)->click();
        QTRY_VERIFY(!screen->isGenerating());
        if (opens.isEmpty()) {
            QTRY_VERIFY(snackText(f.host).startsWith(snack));
            QVERIFY(opened.isEmpty());
            // A failure offers the same generation again; what the back-end answered does not.
            const bool failed = snack.startsWith(QStringLiteral("Error: ")) ||
                                snack == QStringLiteral("The answer could not be read.");
            // The snack bar has a button only when it offers an action, so finding one at all
            // tells whether Retry is there.
            auto *retry = f.host->currentSnackBar()->findChild<QPushButton *>();
            QCOMPARE(retry != nullptr, failed);
            if (retry) {
                QCOMPARE(retry->text(), QStringLiteral("Retry"));
                retry->click();
                // Two requests in total: the first click and the retry.
                QTRY_COMPARE(backend->countOf("POST", kPath), 2);
                // Waits for the second answer too, so that no request is still running when
                // cleanup() closes the window.
                QTRY_VERIFY(!screen->isGenerating());
            }
        } else {
            // Comparing the whole list also proves that the address was opened exactly once.
            QTRY_COMPARE(opened, QList<QUrl>{QUrl(opens)});
            QCOMPARE(snackText(f.host), QString());
        }
        QVERIFY(outputButton(screen, button)->isVisible());
        // No row leads to a dialog, not even the "View" one, whose answer is a list.
        QCOMPARE(f.host->modalCount(), 0);
    }

    // "View" shows the period, the HSN totals in their text form and the whole answer, keys in order.
    void viewShowsTheSummary()
    {
        backend->on("POST", kPath, FakeResponse::json(200, J(kViewAnswer)));
        open();
        outputButton(screen, QStringLiteral("View"))->click();
        QTRY_COMPARE(f.host->modalCount(), 1);
        QWidget *dialog = f.window->findChild<QWidget *>(QStringLiteral("gstReportDialog"));
        QVERIFY(dialog);
        // "View" requests a pdf but shows the answer in a dialog and opens no address.
        QVERIFY(opened.isEmpty());
        QStringList texts;
        for (QLabel *label : dialog->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY(texts.contains(QStringLiteral("GSTR-3B Return")));
        QVERIFY(texts.contains(QStringLiteral("Period: 2025-04-01 to 2025-04-30")));
        QVERIFY(texts.contains(QStringLiteral("FY: 2025-26")));
        QVERIFY(texts.contains(QStringLiteral("Summary (HSN/SAC):")));
        QVERIFY(texts.contains(QStringLiteral("1250.5")));
        QVERIFY(texts.contains(QStringLiteral("18.0")));
        QVERIFY(texts.contains(QStringLiteral("Raw Data Preview:")));
        // The preview writes maps without quotes and null as a word. This one is under 500
        // characters, so it is not cut.
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("rawPreview"))->text(),
                 QStringLiteral("{status: 200, message: ok, report: {report_name: GSTR-3B Return, period: {from: 2025-04-01, "
                                "to: 2025-04-30, financial_year: 2025-26}, hsn_summary: {totals: {total_taxable_value: "
                                "1250.5, total_tax: 18.0}}}, file: null}"));
    }

    // The view's title, period, figures and raw preview show the back-end's text as the characters it
    // holds, never as markup.
    void viewShowsBackEndTextPlain()
    {
        // The values mix tags with an entity, so reading them as markup would change both what is
        // shown and how it looks.
        backend->on("POST", kPath, FakeResponse::json(200, J(R"({"status": 200, "report": {"report_name": "<i>hello</i> &amp; bye",
            "period": {"from": "<b>x</b>&amp;", "to": "b", "financial_year": "c"},
            "hsn_summary": {"totals": {"total_taxable_value": "<b>x</b>&amp;", "total_tax": 1}}}})")));
        open();
        outputButton(screen, QStringLiteral("View"))->click();
        QTRY_COMPARE(f.host->modalCount(), 1);
        QWidget *dialog = f.window->findChild<QWidget *>(QStringLiteral("gstReportDialog"));
        QVERIFY(dialog);
        for (const QString &text : {QStringLiteral("<i>hello</i> &amp; bye"), QStringLiteral("Period: <b>x</b>&amp; to b"),
                                    QStringLiteral("<b>x</b>&amp;")}) {
            QLabel *shown = nullptr;
            for (QLabel *label : dialog->findChildren<QLabel *>())
                if (label->text() == text && label->isVisible())
                    shown = label;
            QVERIFY2(shown, qPrintable(text));
            // QLabel::text() returns the string it was given whatever the format, so the match
            // above would pass for rich text as well. The format check is what proves that the
            // tags are shown as characters.
            QCOMPARE(shown->textFormat(), Qt::PlainText);
        }
        auto *raw = dialog->findChild<QLabel *>(QStringLiteral("rawPreview"));
        QVERIFY(raw->text().contains(QStringLiteral("<i>hello</i> &amp; bye")));
        QCOMPARE(raw->textFormat(), Qt::PlainText);
    }

    void reportView_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("hasPeriod");
        QTest::addColumn<int>("summaryRows");
        // Without a report the title falls back to "GST Report", and the period and summary are
        // left out.
        QTest::newRow("no report") << QByteArray(R"({"status": 200})") << "GST Report" << false << 0;
        QTest::newRow("summary without totals")
            << QByteArray(R"({"status": 200, "report": {"report_name": "HSN", "hsn_summary": {"rows": []}}})") << "HSN"
            << false << 0;
        // The two rows are the taxable value and the tax from the totals.
        QTest::newRow("everything") << QByteArray(kViewAnswer) << "GSTR-3B Return" << true << 2;
    }
    void reportView()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, title);
        QFETCH(bool, hasPeriod);
        QFETCH(int, summaryRows);
        const GstReports::ReportView view = GstReports::reportView(parseJson(answer).value());
        QCOMPARE(view.title, title);
        QCOMPARE(view.hasPeriod, hasPeriod);
        QCOMPARE(view.summary.size(), summaryRows);
    }

    // 500 characters are shown whole; one more is cut to 500 and "...".
    void previewIsCutAfter500()
    {
        const Json exact = Json::object({{"k", std::string(495, 'x')}});   // "{k: " + 495 + "}"
        QCOMPARE(jsonText(exact).size(), 500);
        QCOMPARE(GstReports::rawPreview(exact), jsonText(exact));
        // One more character makes the text 501 long, so the preview is its first 500 plus three
        // dots, 503 in all.
        const Json longer = Json::object({{"k", std::string(496, 'x')}});
        QCOMPARE(GstReports::rawPreview(longer), jsonText(longer).left(500) + QStringLiteral("..."));
    }

    // Two cards a row up to 900, four above.
    void gridColumns()
    {
        QCOMPARE(GstReports::gridColumns(900), 2);
        QCOMPARE(GstReports::gridColumns(901), 4);
        open(QSize(1280, 800));
        QTRY_COMPARE(screen->gridColumnCount(), 4);
        // Resizing the open window shows that the columns are worked out again, not just once on
        // opening.
        f.window->resize(700, 800);
        QTRY_COMPARE(screen->gridColumnCount(), 2);
    }
};

DORMEK_TEST_MAIN(TestGstReports)

} // namespace test_gst_reports

#include "test_gst_reports.moc"
