/*
 * Looks up the hook holder in a screen's values; a missing key gives null.
 */
#include "ui/navigation/desktop_action_controller.h"
#include <QVariantMap>

DesktopActionController *DesktopActionController::fromArgs(const QVariantMap &extra)
{
    return qobject_cast<DesktopActionController *>(extra.value(QLatin1String(kArgName)).value<QObject *>());
}
