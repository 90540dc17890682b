#pragma once
#include "ui/navigation/navigator.h"
#include <QHash>
#include <QString>

class PerformanceService;

// Turns every page change into a navigation trace of the performance service
// (log name "NavigationPerformance").
class NavigationPerformanceObserver : public NavigatorObserver
{
public:
    explicit NavigationPerformanceObserver(PerformanceService &service);

    void didPush(Route *route, Route *previousRoute) override;
    void didPop(Route *route, Route *previousRoute) override;
    void didRemove(Route *route, Route *previousRoute) override;
    void didReplace(Route *newRoute, Route *oldRoute) override;

    static QString routeName(const Route &route);
    static QString cleanRouteName(const QString &name);
    // The trace name last given to each route still tracked, by route id.
    const QHash<quint64, QString> &routeTraces() const { return m_routeTraces; }

private:
    void trackRouteNavigation(const Route &route, const Route *previousRoute, const QString &operation);
    void cleanupRouteTrace(const Route &route);

    PerformanceService &m_service;
    QHash<quint64, QString> m_routeTraces;
};
