/*
 * Checks PictureCache against a local FakeBackend, from the first request for a picture to the
 * scaled crop it hands back. A first cover() returns a null pixmap with a Loading status; the
 * picture arrives on the event loop, so the tests poll cover() until the status settles. Requests
 * are counted at the back-end, which shows when an answer came from memory instead. The network
 * cache is shared by the whole process, so init() empties it and starts a fresh back-end for each
 * test.
 */
#include "core/preferences.h"
#include "core/secure_storage.h"
#include "support/fake_backend.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/kit/cached_network_image.h"
#include "ui/picture_cache.h"
#include <QAbstractNetworkCache>
#include <QBuffer>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QStandardPaths>
#include <QtTest>

namespace test_picture_cache {

using namespace std::chrono_literals;
using Status = PictureCache::Status;

namespace {
// 40 by 20: red left half, blue right half.
QByteArray halvesPng()
{
    QImage image(40, 20, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 20, 20, Qt::red);
    painter.fillRect(20, 0, 20, 20, Qt::blue);
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Counts the paints a widget gets.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    // Returning false lets the paint go on to the widget, so counting doesn't change what is
    // drawn.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
} // namespace

class TestPictureCache : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        // Redirects the standard locations to test folders, which keeps the user's own cache and
        // settings out of the run.
        QStandardPaths::setTestModeEnabled(true);
        Preferences::useInMemoryStore();
        SecureStorage::useMemoryOnly();
        CustomCachedNetworkImage::setDurationsForTests(0ms, 0ms, 2000ms);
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

    void fetchedOnceThenCoversTheSizeAsked()
    {
        backend->on("GET", "/p.png", FakeResponse::text(200, halvesPng(), "image/png"));
        QWidget viewport;
        viewport.resize(50, 50);
        viewport.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewport));
        PaintCounter counter;
        viewport.installEventFilter(&counter);
        PictureCache cache(&viewport);
        const QString url = backend->rootUrl() + QStringLiteral("/p.png");

        Status status = Status::Ready;
        // status starts as Ready, so the Loading seen below must have been written by this call.
        QVERIFY(cache.cover(url, QSize(10, 10), &status).isNull());
        QCOMPARE(status, Status::Loading);
        (void)cache.cover(url, QSize(10, 10), &status);
        // Taken before the event loop runs in the retry below, so a repaint caused by the arrival
        // counts as new.
        const int paintsBefore = counter.paints;
        QTRY_VERIFY(!cache.cover(url, QSize(10, 10), &status).isNull());
        QCOMPARE(status, Status::Ready);
        // Asked while loading, fetched once; its arrival repaints the viewport.
        QCOMPARE(backend->countOf("GET", "/p.png"), 1);
        QTRY_VERIFY(counter.paints > paintsBefore);

        // A square cover takes the middle of the picture: red left, blue right.
        const QImage square = cache.cover(url, QSize(10, 10)).toImage();
        // Scaled to height 10, the 40 by 20 picture is 20 by 10, and its middle ten columns are 5
        // to 14. The colours meet at column 10, which is column 5 of the result, so 1 is red and 8
        // is blue.
        QCOMPARE(square.size(), QSize(10, 10));
        QCOMPARE(square.pixelColor(1, 5), QColor(Qt::red));
        QCOMPARE(square.pixelColor(8, 5), QColor(Qt::blue));
        // A wider one keeps the whole width.
        const QImage wide = cache.cover(url, QSize(40, 10)).toImage();
        QCOMPARE(wide.size(), QSize(40, 10));
        QCOMPARE(wide.pixelColor(2, 5), QColor(Qt::red));
        QCOMPARE(wide.pixelColor(37, 5), QColor(Qt::blue));
        // Grey by luminance.
        const QImage grey = cache.cover(url, QSize(10, 10), nullptr, PictureCache::Look::Grey).toImage();
        // Pure red weighs 0.2126 of 255, about 54, and pure blue 0.0722, about 18. The weights of
        // qGray() would give 87 and 39 instead.
        QCOMPARE(grey.pixelColor(1, 5), QColor(54, 54, 54));
        QCOMPARE(grey.pixelColor(8, 5), QColor(18, 18, 18));
        // The square, wide and grey versions all come from the one fetched picture.
        QCOMPARE(backend->countOf("GET", "/p.png"), 1);
    }

    void aPictureThatCannotBeShownIsNotAskedAgain_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("requests");
        // The number is the total of requests the back-end may see; the ftp address must fail
        // without reaching it, hence 0.
        QTest::newRow("not found") << "%1/p.png" << 1;
        QTest::newRow("not a picture") << "%1/text" << 1;
        QTest::newRow("other scheme") << "ftp://127.0.0.1/p.png" << 0;
    }

    void aPictureThatCannotBeShownIsNotAskedAgain()
    {
        QFETCH(QString, address);
        QFETCH(int, requests);
        backend->on("GET", "/p.png", FakeResponse::text(404, "missing"));
        // Status and content type both claim a picture, so only decoding the body can reveal the
        // failure.
        backend->on("GET", "/text", FakeResponse::text(200, "<html>not a picture</html>", "image/png"));
        const QString url = address.contains(QLatin1String("%1")) ? address.arg(backend->rootUrl()) : address;
        QWidget viewport;
        PictureCache cache(&viewport);
        Status status = Status::Ready;
        (void)cache.cover(url, QSize(10, 10), &status);
        // The comma expression calls cover() again on each poll to refresh status, then tests it.
        QTRY_VERIFY((void(cache.cover(url, QSize(10, 10), &status)), status == Status::Failed));
        // Asked again a moment later, it still does not go to the network.
        spinEventLoop(20);
        (void)cache.cover(url, QSize(10, 10), &status);
        QCOMPARE(status, Status::Failed);
        QCOMPARE(int(backend->requests().size()), requests);
    }

    void anAnswerAfterTheCacheWentIsDropped()
    {
        backend->on("GET", "/p.png", FakeResponse::text(200, halvesPng(), "image/png"));
        // Holds the answer back, so that it can only arrive once the cache and its viewport are
        // deleted.
        backend->hold("GET", "/p.png");
        auto *viewport = new QWidget;
        auto *cache = new PictureCache(viewport);
        (void)cache->cover(backend->rootUrl() + QStringLiteral("/p.png"), QSize(10, 10));
        delete cache;
        delete viewport;
        QTRY_COMPARE(backend->heldCount("GET", "/p.png"), 1);
        // Set up before the release, so the answer can't slip past uncounted.
        AnswersTaken taken(QStringLiteral("/p.png"), CustomCachedNetworkImage::network());
        QVERIFY(backend->release("GET", "/p.png"));
        // Waits until the late answer was taken; only then has the code that receives it run
        // without its cache.
        QTRY_COMPARE(taken.count(), 1);
    }
};

DORMEK_TEST_MAIN(TestPictureCache)
} // namespace test_picture_cache

#include "test_picture_cache.moc"
