/*
 * Registers a store through the client's own registration call, then reads the store list back to
 * see what the demo back-end made of it. Each test gets a back-end of its own from init and gives
 * it up in cleanup. The counts are measured against demoStores(), one more after a success and the
 * same after a refusal. Both tests send the same form with a different phone number, so the number
 * alone decides between them.
 */
#include "core/api_service.h"
#include "support/api_service_door.h"
#include "support/write_pass.h"
#include "store_registration/store_registration_api.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "tools/demo_session.h"
#include "ui/kit/cached_network_image.h"
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

// The demo store registers a store from the wizard's form and lists it, logo and all.

namespace test_demo_registration {

class TestDemoRegistration : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;
    QTemporaryDir dir;

    // The phone is the one field a caller chooses. The email stays empty in both tests, and the
    // first still registers, so an empty email is no ground for refusal.
    static FormFields form(const QString &phone)
    {
        return {{"store_category_id", "cat-grocery"}, {"store_name", "Dosa Corner"}, {"legal_name", "Dosa Corner LLP"},
                {"phone_number", phone},             {"email", ""},                 {"address_line_1", "Shop 12"},
                {"area", "Indiranagar"},             {"city", "Bengaluru"},         {"state", "Karnataka"},
                {"pin", "560038"}};
    }

    static QCoro::Task<Json> stores()
    {
        // The last argument sends the call as the signed-in user, which the store list requires.
        const ApiResult result = co_await ApiServiceForTests::post(QStringLiteral("/user-stores/"), Json::object(), true);
        co_return result.data->at("response");
    }

private Q_SLOTS:
    void init()
    {
        backend = startDemoSession(this);
        QVERIFY(backend);
    }

    void cleanup()
    {
        // The pointer is cleared after the delete so that nothing reaches the old back-end before
        // the next init sets a new one.
        delete backend;
        backend = nullptr;
    }

    void registersAndListsTheStore()
    {
        auto categories = awaitTask(StoreRegistrationApi::getStoreCategories());
        QVERIFY2(categories.ok(), qPrintable(categories.errorText()));
        QVERIFY(categories.value->size() >= 4);

        // A plain red 8 by 8 picture can be known again by both its size and its colour when it is
        // served back.
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString logo = dir.filePath(QStringLiteral("logo.png"));
        QVERIFY(picture.save(logo));
        auto registered = awaitTask(StoreRegistrationApi::registerStore(testPass(), form(QStringLiteral("9876543210")),
                                                                        {{"store_logo_img_url", logo}}));
        QVERIFY2(registered.ok(), qPrintable(registered.errorText()));
        // ok() says that the call was answered, and created that the store was accepted. A refusal
        // is also ok(), with created false.
        QVERIFY(registered.value->created);

        auto listed = awaitTask(stores());
        QVERIFY(listed.ok());
        // This is a reference into the listed answer, so that answer must stay alive while the
        // fields are compared. The new store is expected at the end of the list.
        const Json &added = listed.value->back();
        QCOMPARE(listed.value->size(), demoStores().size() + 1);
        QCOMPARE(added.at("name"), Json("Dosa Corner"));
        // The form sent the id "cat-grocery"; the list answers with the category's name.
        QCOMPARE(added.at("store_category_name"), Json("Grocery & Supermarket"));
        QCOMPARE(added.at("area"), Json("Indiranagar"));
        // The logo kept in memory comes back as the store's picture.
        auto served = awaitTask(CustomCachedNetworkImage::fetchImage(jsonString(added, "store_logo_img_url")));
        QVERIFY(served.ok());
        QCOMPARE(served.value->size(), QSize(8, 8));
        QCOMPARE(served.value->pixelColor(2, 2), QColor(Qt::red));
    }

    void refusesAWrongPhone()
    {
        auto refused = awaitTask(StoreRegistrationApi::registerStore(testPass(), form(QStringLiteral("12345")), {}));
        QVERIFY(refused.ok());
        QVERIFY(!refused.value->created);
        QCOMPARE(refused.value->reason, QStringLiteral("Enter a valid 10-digit phone number"));
        // The refusal must leave nothing behind, so the list is read again and still has just the
        // demo's stores.
        auto listed = awaitTask(stores());
        QCOMPARE(listed.value->size(), demoStores().size());
    }
};

DORMEK_TEST_MAIN(TestDemoRegistration)
} // namespace test_demo_registration

#include "test_demo_registration.moc"
