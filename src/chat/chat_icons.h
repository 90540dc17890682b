/*
 * Holds icon outlines as compile-time views over UTF-16 literals, which last as long as the
 * program, so callers may keep a view without copying it; inline lets several sources include the
 * names without clashing definitions.
 */
#pragma once
#include <QStringView>

// Material-style 24x24 path data of the chat's icons.
namespace ChatIcons {
inline constexpr QStringView send = u"M2.01 21L23 12 2.01 3 2 10l15 2-15 2z";
inline constexpr QStringView reportProblem = u"M1 21h22L12 2 1 21zm12-3h-2v-2h2v2zm0-4h-2v-4h2v4z";
inline constexpr QStringView cloudOff =
    u"M19.35 10.04C18.67 6.59 15.64 4 12 4c-1.48 0-2.85.43-4.01 1.17l1.46 1.46C10.21 6.23 11.08 6 12 6c3.04 0 5.5 "
    u"2.46 5.5 5.5v.5H19c1.66 0 3 1.34 3 3 0 1.13-.64 2.11-1.56 2.62l1.45 1.45C23.16 18.16 24 16.68 24 15c0-2.64-2.05-"
    u"4.78-4.65-4.96zM3 5.27l2.75 2.74C2.56 8.15 0 10.77 0 14c0 3.31 2.69 6 6 6h11.73l2 2L21 20.73 4.27 4 3 5.27zM7.73 "
    u"10l8 8H6c-2.21 0-4-1.79-4-4s1.79-4 4-4h1.73z";
} // namespace ChatIcons
