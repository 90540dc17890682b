/*
 * Holds the outlines of the order screens' icons as SVG path strings, ready for code that draws a
 * path. About half of the names alias constants from the shared icon headers, so those screens
 * stay in step with a shape that is changed there; the rest carry their own path text. Everything
 * is a compile-time view of static text, so nothing is allocated, and a view can be copied and
 * kept for as long as the program runs.
 */
#pragma once
#include "printing/print_icons.h"
#include "ui/store_icons.h"
#include <QStringView>

// Path data (24 by 24 grid) of the icons the order screens draw.
namespace OrderIcons {
// Three bars, at heights 6 to 8, 11 to 13 and 16 to 18. Each closing z returns to the start of its
// bar, and the next relative m counts from there, so moving the first bar moves the starts of the
// other two.
inline constexpr QStringView menu = u"M3 18h18v-2H3v2zm0-5h18v-2H3v2zm0-7v2h18V6H3z";
// An alias copies only the pointer and length, not the path text.
inline constexpr QStringView search = StoreIcons::search;
inline constexpr QStringView close = StoreIcons::close;
inline constexpr QStringView calendar = StoreIcons::calendar;
inline constexpr QStringView refresh = u"M17.65 6.35C16.2 4.9 14.21 4 12 4c-4.42 0-7.99 3.58-7.99 8s3.57 8 7.99 8c3.73 0 6.84-2.55 7.73-6h-2.08c-.82 2.33-3.04 4-5.65 4-3.31 0-6-2.69-6-6s2.69-6 6-6c1.66 0 3.14.69 4.22 1.78L13 11h7V4l-2.35 2.35z";
inline constexpr QStringView receipt = StoreIcons::receiptLong;
inline constexpr QStringView error = IconPaths::error;
inline constexpr QStringView person = StoreIcons::person;
inline constexpr QStringView box = u"M20 3H4c-1.1 0-2 .9-2 2v3.01c0 .72.43 1.34 1 1.69V20c0 1.1 1.1 2 2 2h14c.9 0 2-.9 2-2V9.7c.57-.35 1-.97 1-1.69V5c0-1.1-.9-2-2-2zm-5 12H9v-2h6v2zm5-7H4V5h16v3z";
inline constexpr QStringView arrowBack = IconPaths::arrowBack;
inline constexpr QStringView chat = u"M20 2H4c-1.1 0-1.99.9-1.99 2L2 22l4-4h14c1.1 0 2-.9 2-2V4c0-1.1-.9-2-2-2z";
inline constexpr QStringView print = PrintIcons::print;
inline constexpr QStringView copy = u"M16 1H4c-1.1 0-2 .9-2 2v14h2V3h12V1zm3 4H8c-1.1 0-2 .9-2 2v14c0 1.1.9 2 2 2h11c1.1 0 2-.9 2-2V7c0-1.1-.9-2-2-2zm0 16H8V7h11v14z";
inline constexpr QStringView download = IconPaths::download;
inline constexpr QStringView edit = u"M3 17.25V21h3.75L17.81 9.94l-3.75-3.75L3 17.25zM20.71 7.04c.39-.39.39-1.02 0-1.41l-2.34-2.34a.9959.9959 0 00-1.41 0l-1.83 1.83 3.75 3.75 1.83-1.83z";
inline constexpr QStringView expandMore = StoreIcons::expandMore;
inline constexpr QStringView expandLess = StoreIcons::expandLess;
inline constexpr QStringView phone = u"M6.62 10.79c1.44 2.83 3.76 5.14 6.59 6.59l2.2-2.2c.27-.27.67-.36 1.02-.24 1.12.37 2.33.57 3.57.57.55 0 1 .45 1 1V20c0 .55-.45 1-1 1-9.39 0-17-7.61-17-17 0-.55.45-1 1-1h3.5c.55 0 1 .45 1 1 0 1.25.2 2.45.57 3.57.11.35.03.74-.25 1.02l-2.2 2.2z";
inline constexpr QStringView storefront = StoreIcons::storefront;
// The local name differs from the shared one: this draws the shape that StoreIcons calls truck.
inline constexpr QStringView scooter = StoreIcons::truck;
inline constexpr QStringView ticket = StoreIcons::ticket;
inline constexpr QStringView bag = StoreIcons::shoppingBag;
inline constexpr QStringView pin = StoreIcons::locationPin;
inline constexpr QStringView card = StoreIcons::paymentCard;
// Not the same constant as tickedCircle below, which has its own path; changing one leaves the
// other as it is.
inline constexpr QStringView checkCircle = PrintIcons::checkCircle;
inline constexpr QStringView table = StoreIcons::tableRestaurant;
inline constexpr QStringView bell = u"M2 17h20v2H2zm11.84-9.21c.1-.24.16-.51.16-.79 0-1.1-.9-2-2-2s-2 .9-2 2c0 .28.06.55.16.79C6.25 8.6 3.27 11.93 3 16h18c-.27-4.07-3.25-7.4-7.16-8.21z";
inline constexpr QStringView people = StoreIcons::people;
inline constexpr QStringView note = u"M19 3H4.99C3.89 3 3 3.9 3 5l.01 14c0 1.1.89 2 1.99 2h10l6-6V5c0-1.1-.9-2-2-2zM7 8h10v2H7V8zm5 6H7v-2h5v2zm2 5.5V14h5.5L14 19.5z";
// The steps are relative: the dot starts at 11,7, m0 4 puts the stem at 11,11, and m1-9 puts the
// circle at 12,2.
inline constexpr QStringView info = u"M11 7h2v2h-2zm0 4h2v6h-2zm1-9C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm0 18c-4.41 0-8-3.59-8-8s3.59-8 8-8 8 3.59 8 8-3.59 8-8 8z";
// The outer circle, of radius 10, runs anticlockwise and the inner one, of radius 8, clockwise.
// The opposite directions keep the middle hollow under the nonzero fill rule, so reversing one of
// them would fill the disc.
inline constexpr QStringView tickedCircle = u"M16.59 7.58L10 14.17l-3.59-3.58L5 12l5 5 8-8zM12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm0 18c-4.42 0-8-3.58-8-8s3.58-8 8-8 8 3.58 8 8-3.58 8-8 8z";
inline constexpr QStringView kitchenPot = u"M2 9h20v2H2zm2 3h16v1c0 3.31-2.69 6-6 6h-4c-3.31 0-6-2.69-6-6v-1zm4-8h2v4H8zm6 0h2v4h-2z";
inline constexpr QStringView wallet = StoreIcons::wallet;
inline constexpr QStringView doubleTick = u"M18 7l-1.41-1.41-6.34 6.34 1.41 1.41L18 7zm4.24-1.41L11.66 16.17 7.48 12l-1.41 1.41L11.66 19l12-12-1.42-1.41zM.41 13.41L6 19l1.41-1.41L1.83 12 .41 13.41z";
inline constexpr QStringView crossedCircle = u"M14.59 8L12 10.59 9.41 8 8 9.41 10.59 12 8 14.59 9.41 16 12 13.41 14.59 16 16 14.59 13.41 12 16 9.41 14.59 8zM12 2C6.47 2 2 6.47 2 12s4.47 10 10 10 10-4.47 10-10S17.53 2 12 2zm0 18c-4.41 0-8-3.59-8-8s3.59-8 8-8 8 3.59 8 8-3.59 8-8 8z";
// The tip of the arrow lies at 2,12, where the two 6 by 6 diagonals meet.
inline constexpr QStringView returnArrow = u"M19 7v4H5.83l3.58-3.59L8 6l-6 6 6 6 1.41-1.41L5.83 13H21V7z";
inline constexpr QStringView timeline = u"M23 8c0 1.1-.9 2-2 2-.18 0-.35-.02-.51-.07l-3.56 3.55c.05.16.07.34.07.52 0 1.1-.9 2-2 2s-2-.9-2-2c0-.18.02-.36.07-.52l-2.55-2.55c-.16.05-.34.07-.52.07s-.36-.02-.52-.07l-4.55 4.56c.05.16.07.33.07.51 0 1.1-.9 2-2 2s-2-.9-2-2 .9-2 2-2c.18 0 .35.02.51.07l4.56-4.55C8.02 9.36 8 9.18 8 9c0-1.1.9-2 2-2s2 .9 2 2c0 .18-.02.36-.07.52l2.55 2.55c.16-.05.34-.07.52-.07s.36.02.52.07l3.55-3.56C19.02 8.35 19 8.18 19 8c0-1.1.9-2 2-2s2 .9 2 2z";
} // namespace OrderIcons
