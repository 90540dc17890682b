/*
 * Puts icon path strings under one namespace: some names are aliases of views from StoreIcons and
 * AddressIcons, the rest hold their path text here. All are inline constexpr, so several sources
 * can include the header and still share one definition of each, with no set-up at run time.
 */
#pragma once
#include "addresses/address_icons.h"
#include "ui/store_icons.h"
#include "ui/svg_icon.h"
#include <QStringView>

// Path data (24 by 24 grid) of the icons the store registration draws.
namespace CreateStoreIcons {
// An alias copies the view and not the text, so a path redrawn in StoreIcons or AddressIcons
// changes here with the next build.
inline constexpr QStringView store = StoreIcons::store;
inline constexpr QStringView search = StoreIcons::search;
inline constexpr QStringView error = StoreIcons::error;
inline constexpr QStringView arrowForward = StoreIcons::arrowForward;
inline constexpr QStringView phone = AddressIcons::phone;
// The u prefix is required, since a QStringView reads UTF-16; it points at the literal, which
// lives as long as the program.
inline constexpr QStringView addPhoto = u"M3 4V1h2v3h3v2H5v3H3V6H0V4h3zm3 6V7h3V4h7l1.83 2H21c1.1 0 2 .9 2 2v12c0 1.1-.9 2-2 2H5c-1.1 0-2-.9-2-2V10h3zm7 9c2.76 0 5-2.24 5-5s-2.24-5-5-5-5 2.24-5 5 2.24 5 5 5zm-3.2-5c0 1.77 1.43 3.2 3.2 3.2s3.2-1.43 3.2-3.2-1.43-3.2-3.2-3.2-3.2 1.43-3.2 3.2z";
inline constexpr QStringView badge = u"M20 7h-5V4c0-1.1-.9-2-2-2h-2c-1.1 0-2 .9-2 2v3H4c-1.1 0-2 .9-2 2v11c0 1.1.9 2 2 2h16c1.1 0 2-.9 2-2V9c0-1.1-.9-2-2-2zM9 12c.83 0 1.5.67 1.5 1.5S9.83 15 9 15s-1.5-.67-1.5-1.5S8.17 12 9 12zm3 6H6v-.75c0-1 2-1.5 3-1.5s3 .5 3 1.5V18zm1-9h-2V4h2v5zm5 7.5h-4V15h4v1.5zm0-3h-4V12h4v1.5z";
inline constexpr QStringView email = u"M20 4H4c-1.1 0-1.99.9-1.99 2L2 18c0 1.1.9 2 2 2h16c1.1 0 2-.9 2-2V6c0-1.1-.9-2-2-2zm0 4l-8 5-8-5V6l8 5 8-5v2z";
inline constexpr QStringView lightbulb = u"M9 21c0 .55.45 1 1 1h4c.55 0 1-.45 1-1v-1H9v1zm3-19C8.14 2 5 5.14 5 9c0 2.38 1.19 4.47 3 5.74V17c0 .55.45 1 1 1h6c.55 0 1-.45 1-1v-2.26c1.81-1.27 3-3.36 3-5.74 0-3.86-3.14-7-7-7z";
inline constexpr QStringView searchOff = u"M15.5 14h-.79l-.28-.27C15.41 12.59 16 11.11 16 9.5 16 5.91 13.09 3 9.5 3 6.08 3 3.28 5.64 3.03 9h2.02C5.3 6.75 7.18 5 9.5 5 11.99 5 14 7.01 14 9.5S11.99 14 9.5 14c-.17 0-.33-.03-.5-.05v2.02c.17.02.33.03.5.03 1.61 0 3.09-.59 4.23-1.57l.27.28v.79l5 4.99L20.49 19l-4.99-5zM6.47 10.82L4 13.29l-2.47-2.47-.71.71L3.29 14 .82 16.47l.71.71L4 14.71l2.47 2.47.71-.71L4.71 14l2.47-2.47z";
} // namespace CreateStoreIcons
