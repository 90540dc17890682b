/*
 * Gives the counter's drawing code its icon outlines under one namespace, as compile-time
 * constants holding SVG path data. Six are views taken over from StoreIcons and IconPaths, so a
 * change there shows here too; the others are spelled out in place. Each view points at text with
 * static storage, so nothing is allocated or freed and a view may be kept as long as the program
 * runs.
 */
#pragma once
#include "ui/store_icons.h"
#include "ui/svg_icon.h"
#include <QStringView>

// Path data (24 by 24 grid, for paintSvgIcon / svgIconPixmap) of the icons the counter draws.
namespace PosIcons {
inline constexpr QStringView inventory = StoreIcons::inventory;
inline constexpr QStringView storefront = StoreIcons::storefront;
inline constexpr QStringView search = IconPaths::search;
inline constexpr QStringView close = StoreIcons::close;
inline constexpr QStringView error = StoreIcons::error;
inline constexpr QStringView person = StoreIcons::person;
// Starts at (19,13). Capital letters give absolute positions and small ones offsets, so h-6 leads
// to (13,13), v6 to (13,19) and H5 to x = 5. The two bars are 2 units thick and cross at (12,12).
inline constexpr QStringView add = u"M19 13h-6v6h-2v-6H5v-2h6V5h2v6h6v2z";
// The same horizontal bar as in add, x 5 to 19 and y 11 to 13, so the two signs line up side by
// side.
inline constexpr QStringView remove = u"M19 13H5v-2h14v2z";
inline constexpr QStringView arrowDownward = u"M20 12l-1.41-1.41L13 16.17V4h-2v12.17l-5.58-5.59L4 12l8 8 8-8z";
inline constexpr QStringView menu = u"M3 18h18v-2H3v2zm0-5h18v-2H3v2zm0-7v2h18V6H3z";
inline constexpr QStringView qrCodeScanner = u"M9.5 6.5v3h-3v-3h3M11 5H5v6h6V5zm-1.5 9.5v3h-3v-3h3M11 13H5v6h6v-6zm6.5-6.5v3h-3v-3h3M19 5h-6v6h6V5zm-6 8h1.5v1.5H13V13zm1.5 1.5H16V16h-1.5v-1.5zM16 13h1.5v1.5H16V13zm-3 3h1.5v1.5H13V16zm1.5 1.5H16V19h-1.5v-1.5zM16 16h1.5v1.5H16V16zm1.5-1.5H19V16h-1.5v-1.5zm0 3H19V19h-1.5v-1.5zM22 7h-2V4h-3V2h5v5zm0 15v-5h-2v3h-3v2h5zM2 22h5v-2H4v-3H2v5zM2 2v5h2V4h3V2H2z";
inline constexpr QStringView shoppingCart = u"M7 18c-1.1 0-1.99.9-1.99 2S5.9 22 7 22s2-.9 2-2-.9-2-2-2zM1 2v2h2l3.6 7.59-1.35 2.45c-.16.28-.25.61-.25.96 0 1.1.9 2 2 2h12v-2H7.42c-.14 0-.25-.11-.25-.25l.03-.12.9-1.63h7.45c.75 0 1.41-.41 1.75-1.03l3.58-6.49c.08-.14.12-.31.12-.48 0-.55-.45-1-1-1H5.21l-.94-2H1zm16 16c-1.1 0-1.99.9-1.99 2s.89 2 1.99 2 2-.9 2-2-.9-2-2-2z";
// After z the pen is back at the subpath's start, so m2 2 after the square at (3,3) begins the
// inner one at (5,5). The inner squares run the opposite way round, which leaves them open as
// holes.
inline constexpr QStringView layout = u"M3 3h8v8H3zm2 2v4h4V5zm8-2h8v8h-8zm2 2v4h4V5zM3 13h8v8H3zm2 2v4h4v-4zm13-2h-2v3h-3v2h3v3h2v-3h3v-2h-3z";
inline constexpr QStringView sync = u"M12 4V1L8 5l4 4V6c3.31 0 6 2.69 6 6 0 1.01-.25 1.97-.7 2.8l1.46 1.46C19.54 15.03 20 13.57 20 12c0-4.42-3.58-8-8-8zm0 14c-3.31 0-6-2.69-6-6 0-1.01.25-1.97.7-2.8L5.24 7.74C4.46 8.97 4 10.43 4 12c0 4.42 3.58 8 8 8v3l4-4-4-4v3z";
inline constexpr QStringView print = u"M19 8H5c-1.66 0-3 1.34-3 3v6h4v4h12v-4h4v-6c0-1.66-1.34-3-3-3zm-3 11H8v-5h8v5zm3-7c-.55 0-1-.45-1-1s.45-1 1-1 1 .45 1 1-.45 1-1 1zm-1-9H6v4h12V3z";
inline constexpr QStringView workflow = u"M22 11V3h-7v3H9V3H2v8h7V8h2v10h4v3h7v-8h-7v3h-2V8h2v3z";
inline constexpr QStringView tools = u"M22.7 19l-9.1-9.1c.9-2.3.4-5-1.5-6.9-2-2-5-2.4-7.4-1.3L9 6 6 9 1.6 4.7C.4 7.1.9 10.1 2.9 12.1c1.9 1.9 4.6 2.4 6.9 1.5l9.1 9.1c.4.4 1 .4 1.4 0l2.3-2.3c.5-.4.5-1.1.1-1.4z";
inline constexpr QStringView personAdd = u"M15 12c2.21 0 4-1.79 4-4s-1.79-4-4-4-4 1.79-4 4 1.79 4 4 4zm-9-2V7H4v3H1v2h3v3h2v-3h3v-2H6zm9 4c-2.67 0-8 1.34-8 4v2h16v-2c0-2.66-5.33-4-8-4z";
inline constexpr QStringView refresh = u"M17.65 6.35C16.2 4.9 14.21 4 12 4c-4.42 0-7.99 3.58-7.99 8s3.57 8 7.99 8c3.73 0 6.84-2.55 7.73-6h-2.08c-.82 2.33-3.04 4-5.65 4-3.31 0-6-2.69-6-6s2.69-6 6-6c1.66 0 3.14.69 4.22 1.78L13 11h7V4l-2.35 2.35z";
inline constexpr QStringView errorOutline = u"M11 15h2v2h-2zm0-8h2v6h-2zm.99-5C6.47 2 2 6.48 2 12s4.47 10 9.99 10C17.52 22 22 17.52 22 12S17.52 2 11.99 2zM12 20c-4.42 0-8-3.58-8-8s3.58-8 8-8 8 3.58 8 8-3.58 8-8 8z";
} // namespace PosIcons
