// The plugin dormek-positioning: one position fix from Qt Positioning, loaded when the first
// position is asked for.
#include "platform/positioning_module.h"
#include <QGeoPositionInfoSource>
#include <QTimer>
#include <QtPlugin>
#include <qcoro/qcorosignal.h>

namespace {
// A source may answer a little after its own time limit; past this it counts as silent.
constexpr std::chrono::milliseconds kSourceGrace{500};
} // namespace

class PositioningPlugin : public QObject, public PositioningModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID DORMEK_POSITIONING_MODULE_IID)
    Q_INTERFACES(PositioningModule)

public:
    QCoro::Task<DevicePosition> currentPosition(LocationSettings settings, Geolocation::SourceMaker makeSource) override
    {
        std::unique_ptr<QGeoPositionInfoSource> source(makeSource ? makeSource()
                                                                  : QGeoPositionInfoSource::createDefaultSource(nullptr));
        if (!source)
            throw LocationUnavailable("No position source on this device");
        // A source that can position by no method never answers: the time limit is a bound, not a
        // wait, so the fix fails at once, in the words the wait would have ended with.
        if (source->supportedPositioningMethods() == QGeoPositionInfoSource::NoPositioningMethods) {
            if (source->error() == QGeoPositionInfoSource::AccessError)
                throw LocationUnavailable("Location access is not allowed on this device");
            throw LocationUnavailable("No position within the time limit");
        }
        source->setPreferredPositioningMethods(settings.accuracy == LocationAccuracy::high
                                                   ? QGeoPositionInfoSource::SatellitePositioningMethods
                                                   : QGeoPositionInfoSource::AllPositioningMethods);
        // One timer ends the wait: the source's answer or error restarts it at zero, else its
        // bound runs out. Whatever the source does, the wait is over by then.
        QTimer done;
        done.setSingleShot(true);
        std::optional<QGeoPositionInfo> fix;
        std::optional<QGeoPositionInfoSource::Error> error;
        QObject::connect(source.get(), &QGeoPositionInfoSource::positionUpdated, &done,
                         [&](const QGeoPositionInfo &info) {
                             fix = info;
                             done.start(0);
                         });
        QObject::connect(source.get(), &QGeoPositionInfoSource::errorOccurred, &done,
                         [&](QGeoPositionInfoSource::Error e) {
                             error = e;
                             done.start(0);
                         });
        done.start(settings.timeLimit + kSourceGrace);
        source->requestUpdate(int(settings.timeLimit.count()));
        co_await qCoro(&done, &QTimer::timeout);
        source->disconnect(&done);
        if (!fix || !fix->isValid() || !fix->coordinate().isValid()) {
            // A source that times out says so as an error; the counter shows this text to the user.
            if (error && *error == QGeoPositionInfoSource::AccessError)
                throw LocationUnavailable("Location access is not allowed on this device");
            if (error && *error != QGeoPositionInfoSource::UpdateTimeoutError && *error != QGeoPositionInfoSource::NoError)
                throw LocationUnavailable("The position source is not working");
            throw LocationUnavailable("No position within the time limit");
        }
        DevicePosition position;
        position.latitude = fix->coordinate().latitude();
        position.longitude = fix->coordinate().longitude();
        if (fix->hasAttribute(QGeoPositionInfo::HorizontalAccuracy))
            position.accuracy = fix->attribute(QGeoPositionInfo::HorizontalAccuracy);
        co_return position;
    }
};

#include "positioning_plugin.moc"
