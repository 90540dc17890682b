#pragma once
#include "ui/navigator.h"

// The fourteen named routes of the frame. Each builds its screen through the
// screen registry with fixed constructor values; none reads route arguments.
QMap<QString, RouteBuilder> appRoutes();
