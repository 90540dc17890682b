#pragma once
#include "ui/store_icons.h"
#include "ui/svg_icon.h"
#include <QStringView>

// Material-style 24x24 path data of the table screen's icons.
namespace TableIcons {
inline constexpr QStringView tableRestaurant = StoreIcons::tableRestaurant;
inline constexpr QStringView people = StoreIcons::people;
inline constexpr QStringView settings = StoreIcons::settings;
inline constexpr QStringView error = IconPaths::error;
inline constexpr QStringView add = u"M19 13h-6v6h-2v-6H5v-2h6V5h2v6h6v2z";
} // namespace TableIcons
