/*
 * Asks the desktop platform for one position and looks at the outcome as soon as the task has
 * started. The platform gets its source from a factory lambda, which returns either null or a
 * SilentPositionSource set up by the test. Two counters tell how often the factory ran and how
 * often the source was asked. With nothing usable the task has to be over already; with a usable
 * source it stays open until the test emits a position itself.
 */
#include "platform/geolocation.h"
#include "support/silent_position_source.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include <QtTest>

namespace test_geolocation {

class TestGeolocation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Without anything that can position, the fix fails at once instead of waiting out its time
    // limit, in the words the wait ends with; a source that may answer is asked.
    void noPositionSourceFailsAtOnce_data()
    {
        QTest::addColumn<bool>("noSource");
        QTest::addColumn<int>("methods");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("words");
        // The methods and error of this row go unused, since the factory returns null before
        // reading them.
        QTest::newRow("no source at all") << true << 0 << int(QGeoPositionInfoSource::NoError)
                                          << "No position source on this device";
        QTest::newRow("a source without any method")
            << false << int(QGeoPositionInfoSource::NoPositioningMethods) << int(QGeoPositionInfoSource::NoError)
            << "No position within the time limit";
        // Differs from the row above only in the error, so the error alone picks the words.
        QTest::newRow("a source refused access")
            << false << int(QGeoPositionInfoSource::NoPositioningMethods) << int(QGeoPositionInfoSource::AccessError)
            << "Location access is not allowed on this device";
    }

    void noPositionSourceFailsAtOnce()
    {
        QFETCH(bool, noSource);
        QFETCH(int, methods);
        QFETCH(int, error);
        QFETCH(QString, words);
        int made = 0;
        int requests = 0;
        // The lambda writes to locals by reference, so they are declared before the platform and
        // outlive it.
        auto platform = Geolocation::desktopPlatform([&]() -> QGeoPositionInfoSource * {
            ++made;
            if (noSource)
                return nullptr;
            auto *source = new SilentPositionSource(&requests);
            source->methods = QGeoPositionInfoSource::PositioningMethods(methods);
            source->lastError = QGeoPositionInfoSource::Error(error);
            return source;
        });
        LocationSettings settings;
        // Long enough that a task which really waited would still be unfinished at the check
        // below.
        settings.timeLimit = std::chrono::milliseconds(5000);
        // Finished before the event loop ran: nothing was waited for.
        const auto outcome = startTask(platform->getCurrentPosition(settings));
        QVERIFY(outcome->finished);
        QCOMPARE(made, 1);
        // Holds for the rows with a source too: it is made and looked at, but no position is
        // requested.
        QCOMPARE(requests, 0);
        QVERIFY(outcome->error);
        try {
            // An exception_ptr can't be read directly, so it is thrown again to reach its type and
            // text; a null one must not be rethrown, hence the check before.
            std::rethrow_exception(outcome->error);
        } catch (const LocationUnavailable &unavailable) {
            QCOMPARE(QString::fromUtf8(unavailable.what()), words);   // shown to the user as it stands
        } catch (...) {
            QFAIL("not a LocationUnavailable");
        }
    }

    // A source that can position is asked, and the fix waits for it.
    void sourceWithMethodsIsAsked()
    {
        // Keeps hold of the source the factory hands over, so the test can emit its signal later;
        // null until the factory has run.
        SilentPositionSource *made = nullptr;
        int requests = 0;
        auto platform = Geolocation::desktopPlatform([&]() -> QGeoPositionInfoSource * {
            made = new SilentPositionSource(&requests);
            made->methods = QGeoPositionInfoSource::AllPositioningMethods;
            return made;
        });
        LocationSettings settings;
        settings.timeLimit = std::chrono::milliseconds(5000);
        const auto outcome = startTask(platform->getCurrentPosition(settings));
        QVERIFY(!outcome->finished);
        QVERIFY(made);
        QCOMPARE(requests, 1);
        QGeoPositionInfo info(QGeoCoordinate(18.5, 73.75), QDateTime::currentDateTimeUtc());
        Q_EMIT made->positionUpdated(info);
        // Keeps the event loop running while it waits, so the answer may arrive through a later
        // event. Running out of time would also finish the task, which is why ok() is checked
        // next.
        QTRY_VERIFY(outcome->finished);
        QVERIFY(outcome->ok());
        QCOMPARE(outcome->value->latitude, 18.5);
        QCOMPARE(outcome->value->longitude, 73.75);
    }
};

DORMEK_TEST_MAIN(TestGeolocation)
} // namespace test_geolocation

#include "test_geolocation.moc"
