#pragma once
#include <QString>
#include <functional>

class QWidget;

// Opens the store's side menu from any screen. The area that owns the menu
// registers how to open it at start-up, so a register or list screen offers
// the menu without including that area.
namespace DrawerService {

using Opener = std::function<void(QWidget *host, const QString &storeId, const QString &storeName)>;

// Replaces any earlier opener; an empty one clears it.
void setOpener(Opener opener);
bool hasOpener();

// Opens the registered menu over `host`. Answers false, and does nothing,
// when no menu is registered or there is no host.
bool open(QWidget *host, const QString &storeId, const QString &storeName);

} // namespace DrawerService
