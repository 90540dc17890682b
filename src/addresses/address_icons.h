/*
 * Gives the address screens one set of names for their icon shapes, as compile-time views of SVG
 * path text. Some names forward to shapes defined in IconPaths and StoreIcons, so a change there
 * shows here as well; the others hold their own path. The views own no memory and point at
 * literals that last for the whole run.
 */
#pragma once
#include "ui/store_icons.h"
#include "ui/svg_icon.h"
#include <QStringView>

// Path data (24 by 24 grid) of the icons the location picker, the address sheet and the
// saved addresses draw.
namespace AddressIcons {
inline constexpr QStringView arrowBack = IconPaths::arrowBack;
inline constexpr QStringView search = StoreIcons::search;
inline constexpr QStringView close = StoreIcons::close;
inline constexpr QStringView place = StoreIcons::locationPin;
inline constexpr QStringView expandMore = StoreIcons::expandMore;
inline constexpr QStringView home = StoreIcons::home;
inline constexpr QStringView people = StoreIcons::people;
// Capital commands use absolute coordinates and small ones offsets from the current point. After
// "z" that point is the subpath's start, so "m8.94 3" moves from (12, 8) to (20.94, 11); changing
// the first "M" would shift the outer ring too.
inline constexpr QStringView myLocation = u"M12 8c-2.21 0-4 1.79-4 4s1.79 4 4 4 4-1.79 4-4-1.79-4-4-4zm8.94 3c-.46-4.17-3.77-7.48-7.94-7.94V1h-2v2.06C6.83 3.52 3.52 6.83 3.06 11H1v2h2.06c.46 4.17 3.77 7.48 7.94 7.94V23h2v-2.06c4.17-.46 7.48-3.77 7.94-7.94H23v-2h-2.06zM12 19c-3.87 0-7-3.13-7-7s3.13-7 7-7 7 3.13 7 7-3.13 7-7 7z";
inline constexpr QStringView northWest = u"M5 15h2V8.41L18.59 20 20 18.59 8.41 7H15V5H5z";
inline constexpr QStringView work = u"M20 6h-4V4c0-1.11-.89-2-2-2h-4c-1.11 0-2 .89-2 2v2H4c-1.11 0-1.99.89-1.99 2L2 19c0 1.11.89 2 2 2h16c1.11 0 2-.89 2-2V8c0-1.11-.89-2-2-2zm-6 0h-4V4h4v2z";
inline constexpr QStringView business = u"M12 7V3H2v18h20V7H12zM6 19H4v-2h2v2zm0-4H4v-2h2v2zm0-4H4V9h2v2zm0-4H4V5h2v2zm4 12H8v-2h2v2zm0-4H8v-2h2v2zm0-4H8V9h2v2zm0-4H8V5h2v2zm10 12h-8v-2h2v-2h-2v-2h2v-2h-2V9h8v10zm-2-8h-2v2h2v-2zm0 4h-2v2h2v-2z";
// Traced from (19, 13), the outline is a plus two units thick, reaching from 5 to 19 both ways and
// so centred on (12, 12).
inline constexpr QStringView add = u"M19 13h-6v6h-2v-6H5v-2h6V5h2v6h6v2z";
inline constexpr QStringView chevronRight = u"M10 6L8.59 7.41 13.17 12l-4.58 4.59L10 18l6-6z";
inline constexpr QStringView moreVert = u"M12 8c1.1 0 2-.9 2-2s-.9-2-2-2-2 .9-2 2 .9 2 2 2zm0 2c-1.1 0-2 .9-2 2s.9 2 2 2 2-.9 2-2-.9-2-2-2zm0 6c-1.1 0-2 .9-2 2s.9 2 2 2 2-.9 2-2-.9-2-2-2z";
inline constexpr QStringView map = u"M20.5 3l-.16.03L15 5.1 9 3 3.36 4.9c-.21.07-.36.25-.36.48V20.5c0 .28.22.5.5.5l.16-.03L9 18.9l6 2.1 5.64-1.9c.21-.07.36-.25.36-.48V3.5c0-.28-.22-.5-.5-.5zM15 19l-6-2.11V5l6 2.11V19z";
inline constexpr QStringView phone = u"M6.62 10.79c1.44 2.83 3.76 5.14 6.59 6.59l2.2-2.2c.27-.27.67-.36 1.02-.24 1.12.37 2.33.57 3.57.57.55 0 1 .45 1 1V20c0 .55-.45 1-1 1-9.39 0-17-7.61-17-17 0-.55.45-1 1-1h3.5c.55 0 1 .45 1 1 0 1.25.2 2.45.57 3.57.11.35.03.74-.25 1.02l-2.2 2.2z";
inline constexpr QStringView flightTakeoff = u"M2.5 19h19v2h-19v-2zm19.57-9.36c-.21-.8-1.04-1.28-1.84-1.06L14.92 10l-6.9-6.43-1.93.51 4.14 7.17-4.97 1.33-1.97-1.54-1.45.39 2.59 4.49s7.12-1.9 16.57-4.43c.81-.23 1.28-1.05 1.07-1.85z";
inline constexpr QStringView edit = u"M3 17.25V21h3.75L17.81 9.94l-3.75-3.75L3 17.25zM20.71 7.04c.39-.39.39-1.02 0-1.41l-2.34-2.34c-.39-.39-1.02-.39-1.41 0l-1.83 1.83 3.75 3.75 1.83-1.83z";
// Plain "delete" is a C++ keyword and cannot be a name.
inline constexpr QStringView deleteBin = u"M6 19c0 1.1.9 2 2 2h8c1.1 0 2-.9 2-2V7H6v12zM19 4h-3.5l-1-1h-5l-1 1H5v2h14V4z";
} // namespace AddressIcons
