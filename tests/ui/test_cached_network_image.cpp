/*
 * Loads pictures from a local back-end into the image widget and follows its state from loading to
 * loaded or failed. Answers that hang or are held keep a load open long enough to look at it. The
 * striped test picture shows by its colours which part of it reached the screen. The disk cache
 * outlives a single widget, so it is emptied before each test; otherwise the counts of requests
 * would depend on the tests run earlier.
 */
#include "core/preferences.h"
#include "core/secure_storage.h"
#include "support/fake_backend.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/kit/cached_network_image.h"
#include <QAbstractNetworkCache>
#include <QBuffer>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QtTest>

namespace test_cached_network_image {

using namespace std::chrono_literals;
using State = CustomCachedNetworkImage::State;

class TestCachedNetworkImage : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;

    // 40 by 20: green outer quarters, then red and blue halves of the middle.
    static QByteArray bandsPng()
    {
        QImage image(40, 20, QImage::Format_RGB32);
        QPainter painter(&image);
        // Green covers everything first and the two bands are painted over it. Columns 0 to 9 and
        // 30 to 39 stay green, 10 to 19 become red and 20 to 29 blue.
        painter.fillRect(0, 0, 40, 20, Qt::green);
        painter.fillRect(10, 0, 10, 20, Qt::red);
        painter.fillRect(20, 0, 10, 20, Qt::blue);
        // Painting has to end before the image is saved.
        painter.end();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return png;
    }

    static FakeResponse png() { return FakeResponse::text(200, bandsPng(), "image/png"); }

    static bool isMostly(QColor pixel, Qt::GlobalColor expected)
    {
        const QColor e(expected);
        // Each channel may differ by up to 39, so small changes from scaling or drawing don't
        // matter, while red, green and blue stay well apart.
        return std::abs(pixel.red() - e.red()) < 40 && std::abs(pixel.green() - e.green()) < 40
               && std::abs(pixel.blue() - e.blue()) < 40;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode moves Qt's standard folders to places for tests. It is set before the first
        // use of the image network in init, so the user's own cache isn't the one cleared there.
        QStandardPaths::setTestModeEnabled(true);
        Preferences::useInMemoryStore();
        SecureStorage::useMemoryOnly();
        // No case waits for the time-out; a short one failed held or slow loads on a loaded machine.
        CustomCachedNetworkImage::setDurationsForTests(0ms, 0ms, 20000ms);
    }

    void init()
    {
        backend = new FakeBackend(this);
        QVERIFY(backend->start());
        CustomCachedNetworkImage::network()->cache()->clear();
    }

    void cleanup()
    {
        delete backend;
        backend = nullptr;
    }

    void loadingShowsAMovingShimmer()
    {
        // This answer never comes, so the widget stays in its loading state for as long as the
        // test looks.
        backend->on("GET", "/p.png", FakeResponse::hang());
        CustomCachedNetworkImage image(backend->rootUrl() + "/p.png", 60, 60);
        image.show();
        QCOMPARE(image.state(), State::loading);
        QCOMPARE(image.size(), QSize(60, 60));
        const double first = image.shimmerValue();
        // The shimmer is caught moving by waiting for any value other than the first; its range is
        // checked just after.
        QTRY_VERIFY(image.shimmerValue() != first);
        QVERIFY(image.shimmerValue() >= -2.0 && image.shimmerValue() <= 2.0);
        QCOMPARE(image.state(), State::loading);
        QVERIFY(!image.grab().isNull());
    }

    void pictureFillsTheBoxCropped()
    {
        backend->on("GET", "/p.png", png());
        // The answer is held until release() below. Otherwise the picture could arrive before the
        // loading state is checked.
        backend->hold("GET", "/p.png");
        CustomCachedNetworkImage image(backend->rootUrl() + "/p.png", 20, 20);
        image.show();
        // Waiting for the held request shows that the widget really asked for the picture and is
        // not merely yet to begin.
        QTRY_COMPARE(backend->heldCount("GET", "/p.png"), 1);
        QCOMPARE(image.state(), State::loading);
        QVERIFY(backend->release("GET", "/p.png"));
        QTRY_COMPARE(image.state(), State::loaded);
        // The picture is 40 by 20 and the box 20 by 20, so the height fits unscaled and 10 columns
        // are cut from each side. Column 1 of the box is column 11 of the picture, red, and column
        // 12 is column 22, blue.
        const QImage shown = image.grab().toImage();
        // Cover: the middle 20 by 20 of the picture; the green sides are cut off.
        QVERIFY(isMostly(shown.pixelColor(1, 10), Qt::red));
        QVERIFY(isMostly(shown.pixelColor(8, 10), Qt::red));
        QVERIFY(isMostly(shown.pixelColor(12, 10), Qt::blue));
        QVERIFY(isMostly(shown.pixelColor(18, 10), Qt::blue));
        const auto requests = backend->requestsTo("GET", "/p.png");
        QCOMPARE(requests.size(), 1);
        // The picture is fetched without the sign-in header, so a token isn't sent along to
        // wherever a picture's address points.
        QVERIFY(!requests[0].hasHeader("authorization"));
    }

    void failureShowsTheBrokenPictureBox_data()
    {
        QTest::addColumn<QString>("address");    // %1: the back-end's root
        QTest::addColumn<bool>("reachesNetwork");
        QTest::newRow("not found") << "%1/p.png" << true;
        QTest::newRow("not a picture") << "%1/text" << true;
        // For this row and those after it the widget must fail without sending the back-end any
        // request.
        QTest::newRow("local file") << "file:///etc/hosts" << false;
        QTest::newRow("other scheme") << "ftp://127.0.0.1/p.png" << false;
        QTest::newRow("not an address") << "product picture" << false;
        QTest::newRow("empty") << "" << false;
    }

    void failureShowsTheBrokenPictureBox()
    {
        QFETCH(QString, address);
        QFETCH(bool, reachesNetwork);
        backend->on("GET", "/p.png", FakeResponse::text(404, "missing"));
        // The header claims a PNG while the body is text, so the failure has to come from reading
        // the contents.
        backend->on("GET", "/text", FakeResponse::text(200, "<html>not a picture</html>", "image/png"));
        // Only addresses with the marker get the root filled in; arg() on a text without one gives
        // a warning.
        const QString url = address.contains(QLatin1String("%1")) ? address.arg(backend->rootUrl()) : address;
        CustomCachedNetworkImage image(url, 40, 40);
        image.show();
        QTRY_COMPARE(image.state(), State::failed);
        // The two sides are opposites: an empty list of requests is expected just when the address
        // should not reach the network.
        QCOMPARE(backend->requests().isEmpty(), !reachesNetwork);
        QVERIFY(!image.grab().isNull());
    }

    void pictureComesFromTheDiskCacheTheSecondTime()
    {
        FakeResponse cacheable = png();
        // This header lets the cache keep the answer for an hour and use it without asking the
        // server again.
        cacheable.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("max-age=3600")));
        backend->on("GET", "/p.png", cacheable);
        const QString url = backend->rootUrl() + "/p.png";
        {
            // The first widget is gone before the second is made, so the picture can't be handed
            // on by a living widget. Neither is ever shown: loading begins without that.
            CustomCachedNetworkImage first(url, 20, 20);
            QTRY_COMPARE(first.state(), State::loaded);
        }
        CustomCachedNetworkImage second(url, 20, 20);
        QTRY_COMPARE(second.state(), State::loaded);
        // Two loads but one request: the second picture came from the cache.
        QCOMPARE(backend->countOf("GET", "/p.png"), 1);
    }

    void absentSizeFollowsTheLayout()
    {
        backend->on("GET", "/p.png", png());
        QWidget frame;
        auto *layout = new QVBoxLayout(&frame);
        // Without margins the image can take the whole 120 by 80 of the frame, which is the size
        // compared below.
        layout->setContentsMargins(0, 0, 0, 0);
        auto *image = new CustomCachedNetworkImage(backend->rootUrl() + "/p.png");
        layout->addWidget(image);
        frame.resize(120, 80);
        frame.show();
        QTRY_COMPARE(image->state(), State::loaded);
        // The layout may give the widget its final size after the picture has loaded, so the size
        // is waited for as well.
        QTRY_COMPARE(image->size(), QSize(120, 80));
    }

    void unlimitedWidthLeavesTheWidthToTheLayout()
    {
        // The height comes before the width. An infinite width can't be turned into a whole number
        // of pixels, so it must end as no limit, Qt's largest widget width, while the height is
        // fixed at 50.
        CustomCachedNetworkImage image(QString(), 50, std::numeric_limits<double>::infinity());
        QCOMPARE(image.minimumHeight(), 50);
        QCOMPARE(image.maximumHeight(), 50);
        QCOMPARE(image.maximumWidth(), QWIDGETSIZE_MAX);
    }
};

DORMEK_TEST_MAIN(TestCachedNetworkImage)
} // namespace test_cached_network_image

#include "test_cached_network_image.moc"
