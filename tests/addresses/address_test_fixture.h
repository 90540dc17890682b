#pragma once
#include "platform/env_file.h"
#include "platform/geolocation.h"
#include "platform/map_view.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// One window, a fake back-end that also answers the map web service, a scripted position
// source and fake maps; each test starts from fresh services.
struct AddressTestFixture : ScreenFixture
{
    FakeBackend *backend = nullptr;
    std::shared_ptr<FakeGeolocationPlatform> geolocation;
    QTemporaryDir envDir;
    QList<QPointer<FakeMapView>> maps;

    bool startBackend(QObject *owner)
    {
        backend = startSharedBackend(owner);
        return backend != nullptr;
    }

    // Fresh services; the map web service is the fake back-end; no key unless a test loads one.
    void setUp()
    {
        resetForNextTest(*backend);
        EnvFile::clear();
        qputenv("DORMEK_MAPS_BASE_URL", backend->rootUrl().toUtf8());
        qputenv("DORMEK_MAP_TILE_URL", "");
        geolocation = std::make_shared<FakeGeolocationPlatform>();
        geolocation->status = LocationPermission::whileInUse;
        Geolocation::setPlatform(geolocation);
        maps.clear();
        GoogleMapsService::instance().resetForTests();
        GoogleMapsService::instance().setViewFactoryForTests([this](MapViewOptions options, QWidget *parent) {
            auto *map = new FakeMapView(std::move(options), parent);
            maps.append(map);
            return map;
        });
        // Every screen a test does not build itself stands in as a named page.
        for (const char *name : {ScreenNames::Login, ScreenNames::StoreSelection}) {
            const QString screen = QString::fromLatin1(name);
            ScreenRegistry::instance().registerScreen(screen, screen, [screen](const ScreenArgs &args) {
                return new PlaceholderScreen(screen, screen, args);
            });
        }
        openWindow(QSize(1000, 800));
        showWindow();
    }

    void tearDown()
    {
        closeWindow();
        GoogleMapsService::instance().resetForTests();
        Geolocation::setPlatform(nullptr);
        EnvFile::clear();
        qunsetenv("DORMEK_MAPS_BASE_URL");
        qunsetenv("DORMEK_MAP_TILE_URL");
    }

    void loadKey(const QByteArray &key = "test-key")
    {
        const QString path = envDir.filePath(QStringLiteral(".env"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("GOOGLE_MAPS_API_KEY=" + key + "\n");
        file.close();
        EnvFile::load(path);
    }

    QString topScreenName() const
    {
        auto *page = qobject_cast<PlaceholderScreen *>(navigator->currentPage());
        return page ? page->screenName() : navigator->currentPage()->objectName();
    }

    // The button of the open dialog or sheet with this object name.
    QPushButton *overlayButton(const QString &objectName) const
    {
        QWidget *content = host->topModalContent();
        return content ? content->findChild<QPushButton *>(objectName) : nullptr;
    }
};

// A reverse-geocoding answer of one result.
inline Json geocodeAnswer(const Json &components, const char *formatted = "")
{
    return Json{{"status", "OK"},
                {"results", Json::array({Json{{"address_components", components}, {"formatted_address", formatted}}})}};
}

inline Json addressPart(const char *name, const char *type)
{
    return Json{{"long_name", name}, {"types", Json::array({type})}};
}

// Connaught Place, Central Delhi, Delhi 110001.
inline Json delhiAnswer()
{
    return geocodeAnswer(Json::array({addressPart("Janpath", "route"), addressPart("Connaught Place", "sublocality"),
                                      addressPart("New Delhi", "locality"),
                                      addressPart("Central Delhi", "administrative_area_level_2"),
                                      addressPart("Delhi", "administrative_area_level_1"),
                                      addressPart("110001", "postal_code")}));
}
