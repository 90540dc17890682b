#include "app/screen_catalog.h"
#include "core/api_service.h"
#include "core/json.h"
#include "core/write_once.h"
#include "settings/my_store_qr_screen.h"
#include "settings/qr_uuid.h"
#include "settings/settings_api.h"
#include "settings/store_qr_model.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/kit/cached_network_image.h"
#include "ui/kit/card_grid_view.h"
#include "ui/kit/state_panel.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/navigation/screen_registry.h"
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace test_store_qr {

namespace {
const QString kSticker = QStringLiteral("/generate-qr-code-sticker/");
const QString kLink = QStringLiteral("/link-qr-to-store/");
const QString kMedia = QStringLiteral("/media/sticker.png");

Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

FakeResponse linked(const Json &list) { return FakeResponse::json(200, Json{{"status", 200}, {"list", list}}); }

const Json kTwo = J(R"([{"qr_id": "aaaaaaaa-1111-2222-3333-444444444444", "is_active": true, "timestamp": 1741176000},
                        {"qr_id": "bbbbbbbb-1111-2222-3333-444444444444", "is_active": false}])");
} // namespace

class TestStoreQr : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;
    ScreenFixture f;
    QPointer<MyStoreQrScreen> screen;
    QTemporaryDir temp;

    QString stickerUrl() const { return backend->rootUrl() + kMedia; }
    FakeResponse sticker() const
    {
        return FakeResponse::json(200, Json{{"status", 200}, {"url", toStd(stickerUrl())}});
    }
    template<typename T = QWidget>
    T *find(const QString &name) const { return screen->findChild<T *>(name); }
    int rows() const { return screen->linkedList()->model()->rowCount(); }
    // Whether the screen's own state panel (the one around the page's scroll) shows its loading page.
    bool pageSpinnerShown() const
    {
        for (QWidget *w = find<QScrollArea>(QStringLiteral("qrScroll")); w; w = w->parentWidget())
            if (auto *panel = qobject_cast<StatePanel *>(w))
                return panel->findChild<QWidget *>(QStringLiteral("loadingPanel"), Qt::FindDirectChildrenOnly)->isVisible();
        return false;
    }
    QString tag() const { return find<QLabel>(QStringLiteral("qrCountTag"))->text(); }
    void open(QSize size = QSize(1366, 768))
    {
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
        f.openWindow(size);
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Menu"), QStringLiteral("Menu"), {}));
        screen = new MyStoreQrScreen(QStringLiteral("store-1"), QStringLiteral("Demo Cafe"));
        (void)f.navigator->push(screen);
    }
    void openLoaded(const Json &list, QSize size = QSize(1366, 768))
    {
        backend->on("POST", kSticker, sticker());
        backend->on("POST", kLink, linked(list));
        open(size);
        QTRY_VERIFY(!screen->model()->isLoading());
    }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
        QVERIFY(temp.isValid());
        // The sticker is saved in the system's temporary folder: this test's own.
        qputenv("TMPDIR", temp.path().toUtf8());
    }
    void init()
    {
        resetForNextTest(*backend);
        registerAppScreens(ScreenRegistry::instance());
        backend->on("GET", kMedia, FakeResponse::text(200, solidPng(Qt::darkBlue, QSize(60, 60)), "image/png"));
    }
    void cleanup()
    {
        if (f.host)
            f.host->clearSnackBars();
        f.closeWindow();
        QFile::remove(StoreQrModel::stickerFilePath());
    }

    void extractUuid_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("uuid");   // empty: none
        QTest::newRow("uppercase whole kept") << "ABCDEF01-2345-6789-ABCD-EF0123456789"
                                              << "ABCDEF01-2345-6789-ABCD-EF0123456789";
        QTest::newRow("surrounding blanks") << "  \tabcdef01-2345-6789-abcd-ef0123456789 \n"
                                            << "abcdef01-2345-6789-abcd-ef0123456789";
        QTest::newRow("query beats path")
            << "https://qr.dormek.in/s/11111111-2222-3333-4444-555555555555?id=ABCDEF01-2345-6789-ABCD-EF0123456789"
            << "abcdef01-2345-6789-abcd-ef0123456789";
        QTest::newRow("first query key wins")
            << "https://qr.dormek.in/?b=ABCDEF01-2345-6789-ABCD-EF0123456789&a=11111111-2222-3333-4444-555555555555"
            << "abcdef01-2345-6789-abcd-ef0123456789";
        QTest::newRow("encoded query value") << "https://qr.dormek.in/?id=%20ABCDEF01-2345-6789-ABCD-EF0123456789%20"
                                             << "abcdef01-2345-6789-abcd-ef0123456789";
        QTest::newRow("path segment") << "https://qr.dormek.in/sticker/ABCDEF01-2345-6789-ABCD-EF0123456789/view"
                                      << "abcdef01-2345-6789-abcd-ef0123456789";
        QTest::newRow("inside a sentence") << "Sticker ABCDEF01-2345-6789-ABCD-EF0123456789 of batch 7"
                                           << "abcdef01-2345-6789-abcd-ef0123456789";
        QTest::newRow("32 hex digits") << "abcdef0123456789abcdef0123456789" << "";
        QTest::newRow("nothing") << "   " << "";
    }
    void extractUuid()
    {
        QFETCH(QString, text);
        QFETCH(QString, uuid);
        QCOMPARE(::extractUuid(text).value_or(QString()), uuid);
    }

    void bodies()
    {
        QCOMPARE(jsonBytes(SettingsApi::stickerBody(QStringLiteral("s1"))), QByteArray(R"({"store_id":"s1"})"));
        QCOMPARE(jsonBytes(SettingsApi::linkedQrListBody(QStringLiteral("s1"))),
                 QByteArray(R"({"store_id":"s1","list":true})"));
        QCOMPARE(jsonBytes(SettingsApi::registerQrBody(QStringLiteral("s1"), QStringLiteral("q1"))),
                 QByteArray(R"({"store_id":"s1","qr_id":"q1","list":true})"));
        QCOMPARE(jsonBytes(SettingsApi::verifyQrBody(QStringLiteral("q1"))), QByteArray(R"({"qr_id":"q1"})"));
    }

    // What a linked entry shows: its code, whether it is active and its date.
    void entryReadings_data()
    {
        QTest::addColumn<Json>("entry");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("date");
        QTest::newRow("whole") << J(R"({"qr_id": "q-1", "is_active": true, "timestamp": 1741176000})") << "q-1" << true
                               << "Linked on 05 Mar 2025";
        QTest::newRow("fraction of a second") << J(R"({"qr_id": 7, "timestamp": 1741176000.9})") << "7" << false
                                              << "Linked on 05 Mar 2025";
        QTest::newRow("absent") << J(R"({})") << "—" << false << "—";
        QTest::newRow("text date") << J(R"({"is_active": "true", "timestamp": "2025-03-05"})") << "—" << false << "—";
        QTest::newRow("out of range") << J(R"({"qr_id": null, "timestamp": 1e15})") << "—" << false << "—";
    }
    void entryReadings()
    {
        QFETCH(Json, entry);
        QFETCH(QString, id);
        QFETCH(bool, active);
        QFETCH(QString, date);
        QCOMPARE(StoreQrModel::qrIdText(entry), id);
        QCOMPARE(StoreQrModel::isActive(entry), active);
        QCOMPARE(StoreQrModel::linkedDateText(entry), date);
    }

    // Both requests of a full load go out at once, with the bearer; only their ends end the load.
    void fullLoadAsksBothTogether()
    {
        backend->hold("POST", kSticker);
        backend->hold("POST", kLink);
        backend->on("POST", kSticker, sticker());
        backend->on("POST", kLink, linked(kTwo));
        open();
        QTRY_COMPARE(backend->heldCount("POST", kSticker), 1);
        QTRY_COMPARE(backend->heldCount("POST", kLink), 1);
        QVERIFY(pageSpinnerShown());   // one spinner
        const RecordedRequest list = backend->requestsTo("POST", kLink).first();
        QCOMPARE(jsonBytes(list.json()), QByteArray(R"({"store_id":"store-1","list":true})"));
        QCOMPARE(list.header("authorization"), QByteArray("Bearer access-1"));
        QCOMPARE(jsonBytes(backend->requestsTo("POST", kSticker).first().json()), QByteArray(R"({"store_id":"store-1"})"));

        backend->release("POST", kLink);
        QTRY_COMPARE(rows(), 2);
        QVERIFY(!pageSpinnerShown());
        QVERIFY(screen->model()->isLoading());
        QCOMPARE(tag(), QStringLiteral("2 STICKERS"));
        backend->release("POST", kSticker);
        QTRY_VERIFY(!screen->model()->isLoading());
        QCOMPARE(screen->model()->stickerUrl().value_or(QString()), stickerUrl());
        QTRY_VERIFY(find<CustomCachedNetworkImage>(QStringLiteral("stickerImage")));
        QVERIFY(find<QPushButton>(QStringLiteral("saveStickerButton"))->isEnabled());
    }

    // A refused list leaves the shown one, with a message; so does a "list" that is no list: an answer
    // that cannot be read is no empty list.
    void listReplacedOnlyOnSuccess()
    {
        openLoaded(kTwo);
        QCOMPARE(rows(), 2);
        backend->on("POST", kLink, FakeResponse::json(200, Json{{"status", 500}, {"message", "Store is closed"}}));
        QTest::mouseClick(find<QToolButton>(QStringLiteral("refreshLinksButton")), Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Could not load the linked QR codes: Store is closed"));
        QCOMPARE(rows(), 2);
        QCOMPARE(backend->countOf("POST", kSticker), 1);   // the refresh icon asks for the list alone

        backend->on("POST", kLink, FakeResponse::json(200, Json{{"status", 200}, {"list", "none"}}));
        f.host->clearSnackBars();
        QTest::mouseClick(find<QToolButton>(QStringLiteral("refreshLinksButton")), Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Could not load the linked QR codes: The answer could not be read."));
        QCOMPARE(rows(), 2);
        QCOMPARE(tag(), QStringLiteral("2 STICKERS"));
        QVERIFY(!find(QStringLiteral("noLinks"))->isVisible());
        QVERIFY(screen->linkedList()->isVisible());

        // An empty list that is one shows as none linked.
        backend->on("POST", kLink, linked(Json::array()));
        QTest::mouseClick(find<QToolButton>(QStringLiteral("refreshLinksButton")), Qt::LeftButton);
        QTRY_COMPARE(rows(), 0);
        QCOMPARE(tag(), QStringLiteral("0 STICKERS"));
        QTRY_VERIFY(find(QStringLiteral("noLinks"))->isVisible());
        QVERIFY(!screen->linkedList()->isVisible());
    }

    // Of two list requests, the answer of the later one stays, whichever arrives last.
    void latestListAnswerWins()
    {
        openLoaded(kTwo);
        backend->hold("POST", kLink);
        backend->on("POST", kLink, linked(Json::array({kTwo[0], kTwo[1], kTwo[0]})));
        const auto older = startTask(screen->model()->fetchQrList());
        QTRY_COMPARE(backend->heldCount("POST", kLink), 1);
        backend->on("POST", kLink, linked(Json::array({kTwo[1]})));
        QTest::mouseClick(find<QToolButton>(QStringLiteral("refreshLinksButton")), Qt::LeftButton);
        QTRY_COMPARE(backend->heldCount("POST", kLink), 2);
        backend->release("POST", kLink, FakeBackend::Which::Newest);
        QTRY_COMPARE(rows(), 1);
        backend->release("POST", kLink);
        QTRY_VERIFY(older->finished);
        QCOMPARE(rows(), 1);
    }

    // A failed sticker request keeps the picture of before, and it can still be saved.
    void stickerFailureKeepsEarlierImage()
    {
        openLoaded(kTwo);
        backend->on("POST", kSticker, FakeResponse::json(200, Json{{"status", 400}, {"message", "No sticker"}}));
        backend->on("POST", kLink, linked(kTwo));
        spawnAndWait(screen->model()->load());
        QCOMPARE(snackText(f.host), QStringLiteral("Could not load the store sticker: No sticker"));
        QCOMPARE(screen->model()->stickerUrl().value_or(QString()), stickerUrl());
        QVERIFY(find<CustomCachedNetworkImage>(QStringLiteral("stickerImage")));
        QVERIFY(find<QPushButton>(QStringLiteral("saveStickerButton"))->isEnabled());
    }

    void sideBySideAbove800_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("800") << 800;
        QTest::newRow("801") << 801;
    }
    void sideBySideAbove800()
    {
        QFETCH(int, width);
        openLoaded(kTwo, QSize(width, 1400));
        auto *scroll = find<QWidget>(QStringLiteral("qrScroll"));
        QTRY_COMPARE(scroll->width(), width);
        const bool wide = width > 800;
        QTRY_COMPARE(screen->isSideBySide(), wide);
        QCOMPARE(screen->linkedList()->currentLayout().columns, wide ? 2 : 1);
        const QRect sticker = find(QStringLiteral("stickerCard"))->geometry();
        const QRect list = find(QStringLiteral("linkedSection"))->geometry();
        QCOMPARE(sticker.top() == list.top(), wide);
        if (wide)
            QVERIFY(list.width() > sticker.width());
        else
            QVERIFY(list.top() > sticker.bottom());
    }

    // Saving writes the picture over the earlier file; an error page or a page that is no picture
    // leaves the file as it was.
    void saveSticker()
    {
        openLoaded(kTwo);
        QTRY_COMPARE(find<CustomCachedNetworkImage>(QStringLiteral("stickerImage"))->state(),
                     CustomCachedNetworkImage::State::loaded);
        auto *save = find<QPushButton>(QStringLiteral("saveStickerButton"));
        const QString path = temp.path() + QStringLiteral("/store_qr_sticker.png");
        QCOMPARE(StoreQrModel::stickerFilePath(), path);

        const QByteArray first = solidPng(Qt::red);
        backend->on("GET", kMedia, FakeResponse::text(200, first, "application/octet-stream"));
        backend->hold("GET", kMedia);
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_COMPARE(backend->heldCount("GET", kMedia), 1);
        QCOMPARE(save->text(), QStringLiteral("Downloading..."));
        QVERIFY(!save->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);   // no second save while one runs
        backend->release("GET", kMedia);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Sticker saved to ") + path);
        QCOMPARE(save->text(), QStringLiteral("Save Sticker"));
        QCOMPARE(backend->heldCount("GET", kMedia), 0);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), first);
        file.close();

        const QByteArray second = solidPng(Qt::green);
        backend->clearScript();
        backend->on("GET", kMedia, FakeResponse::text(200, second, "image/png"));
        f.host->clearSnackBars();
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Sticker saved to ") + path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), second);
        file.close();

        const QList<QPair<FakeResponse, QString>> failures{
            {FakeResponse::text(404, "<html>Not found</html>", "text/html"), QStringLiteral("Download failed: HTTP 404")},
            {FakeResponse::text(200, "<html>Sign in</html>", "text/html"), QStringLiteral("Download failed: not an image")},
        };
        for (const auto &[answer, text] : failures) {
            backend->on("GET", kMedia, answer);
            f.host->clearSnackBars();
            QTest::mouseClick(save, Qt::LeftButton);
            QTRY_COMPARE(snackText(f.host), text);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), second);
            file.close();
        }
        QTRY_VERIFY(save->isEnabled());
    }

    // The sticker's address may send the download on, to another http(s) address; it is followed
    // there, and never to a local file or from https down to http.
    void stickerDownloadFollowsRedirects_data()
    {
        QTest::addColumn<QByteArray>("location");   // where /media/moved sends the download
        QTest::addColumn<QString>("snack");         // empty: saved
        QTest::newRow("moved on the same server") << QByteArray("/media/sticker.png") << QString();
        QTest::newRow("moved twice") << QByteArray("/media/moved-again") << QString();
        QTest::newRow("to a local file") << QByteArray("file:///etc/hostname") << QStringLiteral("Download failed: ");
    }
    void stickerDownloadFollowsRedirects()
    {
        QFETCH(QByteArray, location);
        QFETCH(QString, snack);
        const QString moved = backend->rootUrl() + QStringLiteral("/media/moved");
        backend->on("POST", kSticker, FakeResponse::json(200, Json{{"status", 200}, {"url", toStd(moved)}}));
        backend->on("POST", kLink, linked(kTwo));
        FakeResponse redirect = FakeResponse::text(302, "", "text/plain");
        redirect.headers.append({"Location", location});
        backend->on("GET", QStringLiteral("/media/moved"), redirect);
        FakeResponse again = FakeResponse::text(301, "", "text/plain");
        again.headers.append({"Location", kMedia.toUtf8()});
        backend->on("GET", QStringLiteral("/media/moved-again"), again);
        const QByteArray picture = solidPng(Qt::magenta);
        backend->on("GET", kMedia, FakeResponse::text(200, picture, "image/png"));
        open();
        QTRY_VERIFY(!screen->model()->isLoading());
        auto *save = find<QPushButton>(QStringLiteral("saveStickerButton"));
        QTRY_VERIFY(save->isEnabled());
        // The shown sticker asks the same address: only the download's own requests are counted.
        QTRY_VERIFY(find<CustomCachedNetworkImage>(QStringLiteral("stickerImage"))->state() !=
                    CustomCachedNetworkImage::State::loading);
        f.host->clearSnackBars();
        backend->clearRequests();
        QTest::mouseClick(save, Qt::LeftButton);
        QFile file(StoreQrModel::stickerFilePath());
        if (snack.isEmpty()) {
            QTRY_COMPARE(snackText(f.host), QStringLiteral("Sticker saved to ") + StoreQrModel::stickerFilePath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), picture);
            QVERIFY(backend->countOf("GET", kMedia) >= 1);
        } else {
            QTRY_VERIFY2(snackText(f.host).startsWith(snack), qPrintable(snackText(f.host)));
            QVERIFY(!file.exists());
            QCOMPARE(backend->countOf("GET", kMedia), 0);
        }
        QCOMPARE(backend->countOf("GET", QStringLiteral("/media/moved")), 1);
    }

    // A registration's answer: its list replaces the shown one, and the owner reads how it went. One
    // without an answer in time may have linked the code: the list is read again and REGISTER is not
    // offered again.
    void registerAnswers_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<int>("rowsAfter");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("offeredAgain");
        const Json three = Json::array({kTwo[0], kTwo[1], J(R"({"qr_id": "cccccccc-1111-2222-3333-444444444444"})")});
        QTest::newRow("with list") << linked(three) << 3 << "QR registered successfully" << true;
        QTest::newRow("without list") << FakeResponse::json(200, Json{{"status", 200}}) << 2
                                      << "QR registered successfully" << true;
        QTest::newRow("refused with words")
            << FakeResponse::json(200, Json{{"status", 400}, {"response", "QR already linked"}}) << 2
            << "QR already linked" << true;
        QTest::newRow("refused without words") << FakeResponse::json(200, Json{{"status", 409}}) << 2
                                               << "Failed to register QR." << true;
        QTest::newRow("failed request") << FakeResponse::json(500, Json{{"detail", "boom"}}) << 2
                                        << "The server refused (HTTP 500)." << true;
        QTest::newRow("no answer in time") << FakeResponse::hang() << 2
                                           << maybeSavedText(QStringLiteral("QR registration"), FailureKind::Timeout) << false;
    }
    void registerAnswers()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(int, rowsAfter);
        QFETCH(QString, message);
        QFETCH(bool, offeredAgain);
        openLoaded(kTwo);
        if (answer.noAnswer)
            ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
        // The list is read at the same address: only the registration names a code.
        backend->onHandler("POST", kLink, [answer](const RecordedRequest &r) {
            return r.json().contains("qr_id") ? answer : linked(kTwo);
        });
        spawnAndWait(screen->model()->registerQr(QStringLiteral("cccccccc-1111-2222-3333-444444444444")));
        QCOMPARE(jsonBytes(backend->requestsTo("POST", kLink)[1].json()),
                 QByteArray(R"({"store_id":"store-1","qr_id":"cccccccc-1111-2222-3333-444444444444","list":true})"));
        QCOMPARE(rows(), rowsAfter);
        QVERIFY2(snackText(f.host).startsWith(message), qPrintable(snackText(f.host)));
        QCOMPARE(backend->countOf("POST", kLink), offeredAgain ? 2 : 3);
        QCOMPARE(find<QToolButton>(QStringLiteral("registerQrButton"))->isEnabled(), offeredAgain);
    }

private:
    void spawnAndWait(QCoro::Task<> task) { awaitTask(std::move(task)); }
};

DORMEK_TEST_MAIN(TestStoreQr)
} // namespace test_store_qr

#include "test_store_qr.moc"
