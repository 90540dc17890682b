/*
 * Tests the scanner page with a scripted code source in place of a camera, and the real decoder
 * with generated images. A test opens the page above another one, sends detections through the
 * source and compares the collected texts and the navigator's depth: 2 while the page is open, 1
 * once it has closed. The page is reached directly, through the named route, and with options that
 * filter codes or offer another way in. The signals arrive during the call, so answers can be
 * checked right after a detection is sent.
 */
#include "platform/code_scanner.h"
#include "scanner/qr_scanner_screen.h"
#include "core/spawn.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "ui/theme/app_theme.h"
#include "ui/navigation/navigator.h"
#include "ui/scan_code.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include "ui/theme/tones.h"
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

namespace test_qr_scanner {

namespace {

// A source scripted by the test: available or not, started or not.
class FakeCodeSource : public CodeFrameSource
{
public:
    // Availability is fixed for the source's lifetime, and it decides the text the page gets from
    // unavailableText().
    explicit FakeCodeSource(bool available) : m_available(available) {}
    bool isAvailable() const override { return m_available; }
    QString unavailableText() const override { return m_available ? QString() : QStringLiteral("No camera here."); }
    QWidget *createView(QWidget *parent) override { return new QWidget(parent); }
    void start() override { started = true; }
    void stop() override { started = false; }
    // Plays the camera's part: the page's handler runs before this returns.
    void send(const CodeDetection &detection) { Q_EMIT detected(detection); }
    bool started = false;

private:
    bool m_available;
};

// A nullopt stands for a code that was seen but has no readable text, which is different from an
// empty list, where no code was seen.
CodeDetection detection(std::initializer_list<std::optional<QString>> values)
{
    CodeDetection out;
    for (const auto &value : values)
        out.codes.append(ScannedCode{value});
    return out;
}

QImage encode(ZXing::BarcodeFormat format, const std::wstring &text, int width, int height)
{
    ZXing::MultiFormatWriter writer(format);
    // Leaves an empty border around the code, which barcodes need to be told from their
    // surroundings.
    writer.setMargin(10);
    const ZXing::BitMatrix matrix = writer.encode(text, width, height);
    // The image takes its size from the matrix, since the writer may return another size than the
    // one asked for. A set bit is a dark module.
    QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < matrix.width(); ++x)
            image.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return image;
}

} // namespace

class TestQrScanner : public QObject
{
    Q_OBJECT
    ScreenFixture m_fixture;
    // Collects what the page's scanned signal passes; init() empties it for each test and each
    // data row.
    QStringList m_scanned;
    QPointer<QRScannerScreen> m_page;
    // The source handed to the current page. Unlike m_page it does not become null when its object
    // is gone, so it may be read only while the page lives.
    FakeCodeSource *m_source = nullptr;

    void openPage(bool available)
    {
        m_fixture.openWindow(QSize(600, 800));
        m_fixture.navigator->push(new QWidget);   // the counter
        m_source = new FakeCodeSource(available);
        m_page = new QRScannerScreen(m_source);
        // Connected before the page is pushed, so that no answer can be missed.
        connect(m_page, &QRScannerScreen::scanned, this, [this](const QString &code) { m_scanned << code; });
        (void)m_fixture.navigator->push(m_page);
        m_fixture.showWindow();
    }

private Q_SLOTS:
    void init() { m_scanned.clear(); }
    void cleanup() { m_fixture.closeWindow(); }

    void firstCodeWithATextPassesOnceAndCloses()
    {
        openPage(true);
        QVERIFY(m_source->started);
        // The code without text is skipped, the first one with a text is passed on and "second" is
        // dropped. The detection after it comes too late: the page has already answered.
        m_source->send(detection({std::nullopt, QStringLiteral("8901234567890"), QStringLiteral("second")}));
        m_source->send(detection({QStringLiteral("late")}));
        QCOMPARE(m_scanned, QStringList{QStringLiteral("8901234567890")});
        QTRY_COMPARE(m_fixture.navigator->depth(), 1);
        // The order of the checks matters: when the page is gone, the expression ends at m_page
        // and the source is not touched.
        QVERIFY(!m_source || !m_page || !m_source->started);
    }

    void codesWithoutTextKeepThePageOpen()
    {
        openPage(true);
        m_source->send(detection({std::nullopt, std::nullopt}));
        // A detection without any code must leave the page as it is, just like one whose codes
        // have no text.
        m_source->send(CodeDetection{});
        QVERIFY(m_scanned.isEmpty());
        QCOMPARE(m_fixture.navigator->depth(), 2);
    }

    void backPassesNothing()
    {
        openPage(true);
        m_fixture.navigator->pop();
        QVERIFY(m_scanned.isEmpty());
        QCOMPARE(m_fixture.navigator->depth(), 1);
    }

    // Any area opens the scanner by name and gets the text as the route's answer; Back answers none.
    void theNamedRouteAnswersTheScannedText()
    {
        m_fixture.openWindow(QSize(600, 800));
        (void)m_fixture.navigator->push(new QWidget);
        m_fixture.showWindow();
        ScreenRegistry::instance().registerScreen(ScreenNames::QrScanner, QStringLiteral("Scan QR Code"),
                                                  [this](const ScreenArgs &) {
                                                      // Keeps hold of the source made for the route,
                                                      // because the test does not create this page itself
                                                      // and has no other way to send to it.
                                                      m_source = new FakeCodeSource(true);
                                                      return new QRScannerScreen(m_source);
                                                  });
        for (const bool scan : {true, false}) {
            // Two levels: the outer one tells whether scanCode() has returned, the inner one what
            // it answered. Going back gives an outer value holding nullopt, which a single
            // optional could not tell from a task still running.
            std::optional<std::optional<QString>> answer;
            // The lambda captures nothing and takes its pointers as parameters, which are kept in
            // the coroutine's frame; captures would be lost with the temporary lambda. `answer`
            // has to outlive the task, hence the wait for it below.
            spawn([](Navigator *navigator, auto *out) -> QCoro::Task<> {
                *out = co_await scanCode(navigator);
            }(m_fixture.navigator, &answer));
            // The factory has run by the time the page is current, so m_source is this round's
            // source.
            QTRY_VERIFY(qobject_cast<QRScannerScreen *>(m_fixture.navigator->currentPage()));
            if (scan)
                m_source->send(detection({QStringLiteral("PROD-42")}));
            else
                m_fixture.navigator->pop();
            QTRY_VERIFY(answer.has_value());
            QCOMPARE(*answer, scan ? std::optional<QString>(QStringLiteral("PROD-42")) : std::nullopt);
            QCOMPARE(m_fixture.navigator->depth(), 1);
        }
    }

    // The options' rule decides which code answers; the framed page shows its hint and a moving scan line.
    void optionsDecideTheAnswerAndFrameTheView()
    {
        m_fixture.openWindow(QSize(600, 800));
        (void)m_fixture.navigator->push(new QWidget);
        m_source = new FakeCodeSource(true);
        ScanOptions options;
        options.title = QStringLiteral("Scan Ticket");
        // Refuses a text with nullopt and otherwise gives the answer, which may differ from what
        // was scanned: "T-77" becomes "77".
        options.accept = [](const QString &text) -> std::optional<QString> {
            if (!text.startsWith(QLatin1String("T-")))
                return std::nullopt;
            return text.mid(2);
        };
        options.framed = true;
        options.hint = QStringLiteral("Hold the ticket still");
        m_page = new QRScannerScreen(m_source, options);
        connect(m_page, &QRScannerScreen::scanned, this, [this](const QString &code) { m_scanned << code; });
        (void)m_fixture.navigator->push(m_page);
        m_fixture.showWindow();
        QCOMPARE(m_page->title(), QStringLiteral("Scan Ticket"));
        QCOMPARE(m_page->findChild<QLabel *>(QStringLiteral("scannerHint"))->text(), QStringLiteral("Hold the ticket still"));
        QVERIFY(m_page->findChild<QWidget *>(QStringLiteral("scannerOverlay"))->isVisible());
        // The line has to leave its start for this to hold, which shows that the animation runs.
        QTRY_VERIFY(m_page->scanLine() > 0.05);
        // A refused code neither answers nor closes the page, so the next detection still counts.
        // In that one "PROD-2" is passed over and "T-77" answers.
        m_source->send(detection({QStringLiteral("PROD-1")}));
        QVERIFY(m_scanned.isEmpty());
        m_source->send(detection({QStringLiteral("PROD-2"), QStringLiteral("T-77")}));
        QCOMPARE(m_scanned, QStringList{QStringLiteral("77")});
        QTRY_COMPARE(m_fixture.navigator->depth(), 1);
    }

    // The typed way in answers like a scan; the plain scanner has neither a frame nor a typed way.
    void theTypedWayAnswersLikeAScan()
    {
        openPage(true);
        QVERIFY(!m_page->findChild<QWidget *>(QStringLiteral("scannerOverlay")));
        QVERIFY(!m_page->findChild<QWidget *>(QStringLiteral("scannerOtherWayButton")));
        QCOMPARE(m_page->title(), QStringLiteral("Scan QR Code"));
        // The fixture holds one window, so the plain page's window is closed before the second
        // page gets its own.
        m_fixture.closeWindow();

        m_fixture.openWindow(QSize(600, 800));
        (void)m_fixture.navigator->push(new QWidget);
        m_source = new FakeCodeSource(true);
        ScanOptions options;
        options.otherWayLabel = QStringLiteral("Type it");
        options.otherWay = [](QWidget *) -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("typed"); };
        m_page = new QRScannerScreen(m_source, options);
        connect(m_page, &QRScannerScreen::scanned, this, [this](const QString &code) { m_scanned << code; });
        (void)m_fixture.navigator->push(m_page);
        m_fixture.showWindow();
        auto *button = m_page->findChild<QPushButton *>(QStringLiteral("scannerOtherWayButton"));
        QCOMPARE(button->text(), QStringLiteral("Type it"));
        // The typed text takes the same path as a scanned one: it comes out of the scanned signal
        // and closes the page.
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(m_scanned, QStringList{QStringLiteral("typed")});
        QTRY_COMPARE(m_fixture.navigator->depth(), 1);
    }

    void withoutACameraThePageSaysSo()
    {
        openPage(false);
        QCOMPARE(m_page->unavailableText(), QStringLiteral("No camera here."));
        auto *label = m_page->findChild<QLabel *>(QStringLiteral("scannerUnavailableText"));
        QVERIFY(label && label->isVisible());
        // Without a camera the page must not start the source.
        QVERIFY(!m_source->started);

        // Readable under the application's style sheet: light text on the dark backdrop.
        qApp->setStyleSheet(AppTheme::styleSheet());
        // The style sheet belongs to the whole application, so it is set just for this picture and
        // removed before any check can end the test.
        const QImage shot = m_page->grab().toImage();
        qApp->setStyleSheet(QString());
        // Gives the label's rectangle in page coordinates. A label at (20, 30) in a parent at (0,
        // 100) maps to (20, 130); the difference to its position, (0, 100), moves the geometry
        // there.
        const QRect text = label->geometry().translated(label->mapTo(m_page, QPoint()) - label->pos());
        // Smoothed letter edges mix text and backdrop colours, so only the lightest pixel shows
        // the text's full colour. The corner pixel, clear of the letters, shows the backdrop.
        int lightest = 0;
        for (int y = text.top(); y <= text.bottom(); ++y)
            for (int x = text.left(); x <= text.right(); ++x)
                lightest = qMax(lightest, qGray(shot.pixel(x, y)));
        QCOMPARE(shot.pixelColor(text.left() + 1, text.top() + 1), Ground::scrim());
        QCOMPARE(lightest, qGray(Ground::surface().rgb()));
    }

    void theCameraSourceWithoutACameraHasAPlainMessage()
    {
        CameraCodeSource camera;
        // The checks below hold only without a camera, so the test is skipped where one is found.
        if (camera.isAvailable())
            QSKIP("this machine has a camera");
        QVERIFY(!camera.unavailableText().isEmpty());
        QVERIFY(!camera.createView(nullptr));
    }

    void zxingReadsGeneratedCodes_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("qr") << int(ZXing::BarcodeFormat::QRCode) << "PROD-42 Masala Chai" << 240 << 240;
        // The last digit is the check digit: 28 from the odd places plus 3 × 34 from the even ones
        // makes 130, a multiple of ten, so it is 0. A changed digit needs a new check digit.
        QTest::newRow("ean-13") << int(ZXing::BarcodeFormat::EAN13) << "8901234567890" << 300 << 120;
        QTest::newRow("code-128") << int(ZXing::BarcodeFormat::Code128) << "SKU-0007" << 320 << 100;
    }

    void zxingReadsGeneratedCodes()
    {
        QFETCH(int, format);
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, height);
        const QImage image = encode(ZXing::BarcodeFormat(format), text.toStdWString(), width, height);
        // The writer's grey picture is turned into a 32-bit colour one before it is decoded.
        const CodeDetection found = CodeDecoder::decode(image.convertToFormat(QImage::Format_RGB32));
        QCOMPARE(found.codes.size(), 1);
        // A code without text becomes an empty string here, which fails the comparison instead of
        // reading an empty optional.
        QCOMPARE(found.codes[0].rawValue.value_or(QString()), text);

        // Through the page: a decoded frame becomes the search text.
        openPage(true);
        m_source->send(found);
        QCOMPARE(m_scanned, QStringList{text});
    }

    void aBlankFrameHoldsNoCode()
    {
        QImage blank(200, 200, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QVERIFY(CodeDecoder::decode(blank).codes.isEmpty());
        // A null image is accepted as well and holds no code, like the white one.
        QVERIFY(CodeDecoder::decode(QImage()).codes.isEmpty());
    }
};

DORMEK_TEST_MAIN(TestQrScanner)
} // namespace test_qr_scanner

#include "test_qr_scanner.moc"
