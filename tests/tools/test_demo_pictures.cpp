#include "core/remote_config_service.h"
#include "support/api_service_door.h"
#include "support/fake_backend.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "tools/demo_session.h"
#include "ui/kit/cached_network_image.h"
#include <QImage>
#include <QSet>
#include <QtTest>

// Every picture the demo store names is one it serves, drawn by itself: the onboarding pages, the
// store list's card and the products of the counter and the catalogue.

namespace test_demo_pictures {

namespace {
// The records of every page of a list the demo pages ("page" from 1, "has_next" under "pagination").
QCoro::Task<Json> allPages(QString path, Json body)
{
    Json records = Json::array();
    for (int page = 1;; ++page) {
        body["page"] = page;
        const ApiResult result = co_await ApiServiceForTests::post(path, body, true);
        if (!result.data || !result.data->is_object())
            co_return records;
        for (const Json &record : result.data->value("response", Json::array()))
            records.push_back(record);
        const Json paging = result.data->value("pagination", Json::object());
        if (!paging.is_object() || !paging.value("has_next", false))
            co_return records;
    }
}
} // namespace

class TestDemoPictures : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;

    // The picture at `url` comes back as an image.
    static void servedAsImage(const QString &url)
    {
        QVERIFY2(url.startsWith(QLatin1String("http")), qPrintable(QStringLiteral("no picture named: '%1'").arg(url)));
        auto image = awaitTask(CustomCachedNetworkImage::fetchImage(url));
        QVERIFY2(image.ok(), qPrintable(url));
        QVERIFY2(!image.value->isNull(), qPrintable(QStringLiteral("not an image: ") + url));
        QVERIFY(image.value->width() >= 64 && image.value->height() >= 64);
    }

private Q_SLOTS:
    void init()
    {
        backend = startDemoSession(this);
        QVERIFY(backend);
        // As scripts/run.sh has it: the demo back-end is the application's web site.
        qputenv("DORMEK_WEBSITE_URL", backend->rootUrl().toUtf8());
    }

    void cleanup()
    {
        qunsetenv("DORMEK_WEBSITE_URL");
        delete backend;
        backend = nullptr;
    }

    void onboardingPages()
    {
        const QStringList urls{FirebaseRemoteConfigService::getOnboardingImg1Url(),
                               FirebaseRemoteConfigService::getOnboardingImg2Url(),
                               FirebaseRemoteConfigService::getOnboardingImg3Url()};
        for (const QString &url : urls) {
            QVERIFY2(url.startsWith(backend->rootUrl()), qPrintable(url));
            servedAsImage(url);
        }
        QVERIFY(urls[0] != urls[1] && urls[1] != urls[2]);
    }

    void storeCards()
    {
        auto stores = awaitTask(allPages(QStringLiteral("/user-stores/"), Json::object()));
        QVERIFY(stores.ok() && !stores.value->empty());
        for (const Json &store : *stores.value)
            servedAsImage(jsonString(store, "store_logo_img_url"));
    }

    void productsOfTheCounterAndTheCatalogue_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Json>("body");
        QTest::newRow("counter") << "/product/" << Json{{"store_id", "st-1"}, {"page_size", 500}};
        QTest::newRow("catalogue") << "/show-my-store-products-combinations/" << Json{{"store_id", "st-1"}, {"store_access", true}};
    }
    void productsOfTheCounterAndTheCatalogue()
    {
        QFETCH(QString, path);
        QFETCH(Json, body);
        auto products = awaitTask(allPages(path, body));
        QVERIFY(products.ok());
        QVERIFY(products.value->size() >= 20);
        QSet<QString> urls;
        for (const Json &product : *products.value)
            urls.insert(jsonString(product, "img_url"));
        // A tile of each product's own: its name is on it.
        QCOMPARE(urls.size(), qsizetype(products.value->size()));
        for (const QString &url : std::as_const(urls))
            servedAsImage(url);
    }
};

DORMEK_TEST_MAIN(TestDemoPictures)
} // namespace test_demo_pictures

#include "test_demo_pictures.moc"
