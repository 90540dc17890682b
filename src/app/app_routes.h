#pragma once
#include "ui/navigation/navigator.h"
#include <QList>

// One named route of the frame and the registered screen it builds.
struct AppRoute
{
    QString route;
    QString screenName;
};

// The fourteen named routes of the frame. Each builds its screen through the
// screen registry with fixed constructor values; only "/suppliers" reads its
// pusher's arguments: a map whose "storeId" (a text) names the store.
QMap<QString, RouteBuilder> appRoutes();
// The same routes as names: what each one opens.
QList<AppRoute> appRouteScreens();
