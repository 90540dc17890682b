#include "ui/navigation/drawer_service.h"
#include <QWidget>

namespace DrawerService {

namespace {
Opener &registered()
{
    static Opener opener;
    return opener;
}
} // namespace

void setOpener(Opener opener) { registered() = std::move(opener); }

bool hasOpener() { return static_cast<bool>(registered()); }

bool open(QWidget *host, const QString &storeId, const QString &storeName)
{
    if (!host || !registered())
        return false;
    // A copy: the menu may register another opener while it opens.
    const Opener opener = registered();
    opener(host, storeId, storeName);
    return true;
}

} // namespace DrawerService
