#pragma once
#include <QGeoPositionInfoSource>

// A position source that answers nothing by itself: its methods and error are set by the test,
// and its requests are counted into a counter the test owns (the source dies with the fix).
class SilentPositionSource : public QGeoPositionInfoSource
{
public:
    PositioningMethods methods = NoPositioningMethods;
    Error lastError = NoError;

    explicit SilentPositionSource(int *requestCount) : QGeoPositionInfoSource(nullptr), m_requests(requestCount) {}
    QGeoPositionInfo lastKnownPosition(bool) const override { return {}; }
    PositioningMethods supportedPositioningMethods() const override { return methods; }
    int minimumUpdateInterval() const override { return 0; }
    Error error() const override { return lastError; }
    void startUpdates() override {}
    void stopUpdates() override {}
    void requestUpdate(int) override { ++*m_requests; }

private:
    int *m_requests;
};
