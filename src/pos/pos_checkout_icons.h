/*
 * Holds icon outlines as SVG path strings, compile-time views of literals that live as long as the
 * program, so they can be passed around without copying; they carry no colour or size, which
 * whoever draws them supplies.
 */
#pragma once
#include <QStringView>

// Path data (24 by 24 grid) of the icons the cart sheet, the checkout panel and the order options draw.
namespace PosCheckoutIcons {
inline constexpr QStringView tag = u"M21.41 11.58l-9-9C12.05 2.22 11.55 2 11 2H4c-1.1 0-2 .9-2 2v7c0 .55.22 1.05.59 1.42l9 9c.36.36.86.58 1.41.58.55 0 1.05-.22 1.41-.59l7-7c.37-.36.59-.86.59-1.41 0-.55-.23-1.06-.59-1.42zM5.5 7C4.67 7 4 6.33 4 5.5S4.67 4 5.5 4 7 4.67 7 5.5 6.33 7 5.5 7z";
inline constexpr QStringView edit = u"M3 17.25V21h3.75L17.81 9.94l-3.75-3.75L3 17.25zM20.71 7.04c.39-.39.39-1.02 0-1.41l-2.34-2.34c-.39-.39-1.02-.39-1.41 0l-1.83 1.83 3.75 3.75 1.83-1.83z";
inline constexpr QStringView tune = u"M3 17v2h6v-2H3zM3 5v2h10V5H3zm10 16v-2h8v-2h-8v-2h-2v6h2zM7 9v2H3v2h4v2h2V9H7zm14 4v-2H11v2h10zm-6-4h2V7h4V5h-4V3h-2v6z";
inline constexpr QStringView roomService = u"M2 17h20v2H2zm11.84-9.21c.1-.24.16-.51.16-.79 0-1.1-.9-2-2-2s-2 .9-2 2c0 .28.06.55.16.79C6.25 8.6 3.27 11.93 3 16h18c-.27-4.07-3.25-7.4-7.16-8.21z";
inline constexpr QStringView bin = u"M6 19c0 1.1.9 2 2 2h8c1.1 0 2-.9 2-2V7H6v12zM19 4h-3.5l-1-1h-5l-1 1H5v2h14V4z";
// A triangle from (7,10) down to (12,15) and up to (17,10): it fills only the middle of the grid,
// so it looks smaller than the others at equal size.
inline constexpr QStringView arrowDropDown = u"M7 10l5 5 5-5z";
} // namespace PosCheckoutIcons
