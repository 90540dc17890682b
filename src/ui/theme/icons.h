/*
 * Holds icon shapes as SVG path strings that callers pass to the painting helpers. Each constant
 * is a view on a string literal, so it needs no allocation and stays valid for the whole run.
 * Capital commands take grid coordinates, small ones offsets; z returns to the start of its
 * subpath and a following m counts from there, so moving one subpath can shift those after it.
 * Adjacent literals join with nothing between them, so a break may fall inside a number. Many
 * holes are inner subpaths traced against the direction of the shape around them.
 */
#pragma once
#include "ui/theme/svg_icon.h"
#include <QStringView>

// Path data (24 by 24 grid, for paintSvgIcon / svgIconPixmap / iconLabel) of every icon the
// application draws. One registry, so an icon is added once and every area draws the same one.
namespace Icons {
// The landscape is a hole in the frame, running over (8.5, 13.5), (11, 16.51), (14.5, 12), (19,
// 18) and (5, 18). The space that opens the second literal keeps 14.5 and 12 apart.
inline constexpr QStringView image =
    u"M21 19V5c0-1.1-.9-2-2-2H5c-1.1 0-2 .9-2 2v14c0 1.1.9 2 2 2h14c1.1 0 2-.9 2-2zM8.5 13.5l2.5 3.01L14.5"
    u" 12l4.5 6H5l3.5-4.5z";
// Two separate pieces whose facing zigzag edges lie 2.84 units apart: at x 18 the upper one ends
// at y 8.58 and the lower one starts at 11.42.
inline constexpr QStringView brokenImage =
    u"M21 5v6.59l-3-3.01-4 4.01-4-4-4 4-3-3.01V5c0-1.1.9-2 2-2h14c1.1 0 2 .9 2 2zm-3 6.42l3 3.01V19c0 1.1-"
    u".9 2-2 2H5c-1.1 0-2-.9-2-2v-6.58l3 2.99 4-4 4 4 4-3.99z";
// Three nested layers: the phone body, the screen cut from it at x 7 to 17 and y 5 to 19, and a
// solid arrow inside that hole. The space ending the first literal stops 17 and 19 from joining
// into 1719.
inline constexpr QStringView systemUpdate =
    u"M17 1.01L7 1c-1.1 0-1.99.9-1.99 2v18c0 1.1.89 2 1.99 2h10c1.1 0 2-.9 2-2V3c0-1.1-.9-1.99-2-1.99zM17 "
    u"19H7V5h10v14zm-1-6h-3V8h-2v5H8l4 4 4-4z";
// The first break splits 18.32 after its point; a space added there would make two numbers and
// upset the coordinates that follow.
inline constexpr QStringView update =
    u"M21 10.12h-6.78l2.74-2.82c-2.73-2.7-7.15-2.8-9.88-.1-2.73 2.71-2.73 7.08 0 9.79s7.15 2.71 9.88 0C18."
    u"32 15.65 19 14.08 19 12.1h2c0 1.98-.88 4.55-2.64 6.29-3.51 3.48-9.21 3.48-12.72 0-3.5-3.47-3.53-9.11"
    u"-.02-12.58s9.14-3.47 12.65 0L21 3v7.12zM12.5 8v4.25l3.5 2.08-.72 1.21L11 13V8h1.5z";
// The arrow ends at y 16 and the tray starts at 18, so the gap equals the tray's thickness of 2.
inline constexpr QStringView download = u"M19 9h-4V3H9v6H5l7 7 7-7zM5 18v2h14v-2H5z";
inline constexpr QStringView arrowForward = u"M12 4l-1.41 1.41L16.17 11H4v2h12.17l-5.58 5.59L12 20l8-8z";
inline constexpr QStringView arrowBack = u"M20 11H7.83l5.59-5.59L12 4l-8 8 8 8 1.41-1.41L7.83 13H20v-2z";
// Each m counts from the subpath before: (12, 2) plus (1, 15) puts the dot at y 15 to 17, and 4 up
// from (13, 17) the bar fills y 7 to 13.
inline constexpr QStringView error =
    u"M12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm1 15h-2v-2h2v2zm0-4h-2V7h2v6z";
// The door at x 14 to 18 is a notch in the body's outline, open at the bottom, while the window at
// x 6 to 12 is a hole. The logo paints this icon too, so a change here alters the logo.
inline constexpr QStringView store = u"M20 4H4v2h16V4zm1 10v-2l-1-5H4l-1 5v2h1v6h10v-6h4v6h2v-6h1zm-9 4H6v-4h6v4z";
// The lens has an outer radius of 6.5 and a hole of radius 4.5 around (9.5, 9.5), which leaves a
// rim of 2 units.
inline constexpr QStringView search =
    u"M15.5 14h-.79l-.28-.27C15.41 12.59 16 11.11 16 9.5 16 5.91 13.09 3 9.5 3S3 5.91 3 9.5 5.91 16 9.5 16"
    u"c1.61 0 3.09-.59 4.23-1.57l.27.28v.79l5 4.99L20.49 19l-4.99-5zm-6 0C7.01 14 5 11.99 5 9.5S7.01 5 9.5"
    u" 5 14 7.01 14 9.5 11.99 14 9.5 14z";
// The page is a hole from y 8 to 21, so the solid band above it, from y 3 to 8, reads as the
// header.
inline constexpr QStringView calendar =
    u"M20 3h-1V1h-2v2H7V1H5v2H4c-1.1 0-2 .9-2 2v16c0 1.1.9 2 2 2h16c1.1 0 2-.9 2-2V5c0-1.1-.9-2-2-2zm0 18H"
    u"4V8h16v13z";
// The text lines come before the paper yet still cut through it, since they run clockwise and the
// paper anticlockwise. The torn edges step 1.5 units, so 12 steps fill the width of 18.
inline constexpr QStringView receipt =
    u"M18 17H6v-2h12v2zm0-4H6v-2h12v2zm0-4H6V7h12v2zM3 22l1.5-1.5L6 22l1.5-1.5L9 22l1.5-1.5L12 22l1.5-1.5L"
    u"15 22l1.5-1.5L18 22l1.5-1.5L21 22V2l-1.5 1.5L18 2l-1.5 1.5L15 2l-1.5 1.5L12 2l-1.5 1.5L9 2 7.5 3.5 6"
    u" 2 4.5 3.5 3 2v20z";
// The subpaths chain: one hub starts at (6, 18.5), the cab window at (19.5, 9.5) by offset from
// it, and the other hub at (18, 18.5) by offset from the window. Moving the window's start would
// pull the second hub along.
inline constexpr QStringView truck =
    u"M20 8h-3V4H3c-1.1 0-2 .9-2 2v11h2c0 1.66 1.34 3 3 3s3-1.34 3-3h6c0 1.66 1.34 3 3 3s3-1.34 3-3h2v-5l-"
    u"3-4zM6 18.5c-.83 0-1.5-.67-1.5-1.5s.67-1.5 1.5-1.5 1.5.67 1.5 1.5-.67 1.5-1.5 1.5zm13.5-9l1.96 2.5H1"
    u"7V9.5h2.5zm-1.5 9c-.83 0-1.5-.67-1.5-1.5s.67-1.5 1.5-1.5 1.5.67 1.5 1.5-.67 1.5-1.5 1.5z";
// Both bars are one outline, symmetric about (12, 12), with the inner corners at 10.59 and 13.41.
inline constexpr QStringView close =
    u"M19 6.41L17.59 5 12 10.59 6.41 5 5 6.41 10.59 12 5 17.59 6.41 19 12 13.41 17.59 19 19 17.59 13.41 12"
    u"z";
// The tip is at (12, 22), not on the grid's bottom edge, so code that places the pin on a spot has
// to line up that point: with the grid drawn at 48 pixels it lies 44 down.
inline constexpr QStringView locationPin =
    u"M12 2C8.13 2 5 5.13 5 9c0 5.25 7 13 7 13s7-7.75 7-13c0-3.87-3.13-7-7-7zm0 9.5c-1.38 0-2.5-1.12-2.5-2"
    u".5s1.12-2.5 2.5-2.5 2.5 1.12 2.5 2.5-1.12 2.5-2.5 2.5z";
// Covers y 8.59 to 16, and expandLess y 8 to 15.41, so the two are equally tall and can replace
// each other in a toggle without a change of size.
inline constexpr QStringView expandMore = u"M16.59 8.59L12 13.17 7.41 8.59 6 10l6 6 6-6z";
// The door is a notch in the single outline, x 10 to 14, so the house needs no hole.
inline constexpr QStringView home = u"M10 20v-6h4v6h5v-8h3L12 3 2 12h3v8z";
// The left body ends at x 15 and the right one starts at 17 along the bottom; that gap keeps two
// shapes of one colour apart.
inline constexpr QStringView people =
    u"M16 11c1.66 0 2.99-1.34 2.99-3S17.66 5 16 5c-1.66 0-3 1.34-3 3s1.34 3 3 3zm-8 0c1.66 0 2.99-1.34 2.9"
    u"9-3S9.66 5 8 5C6.34 5 5 6.34 5 8s1.34 3 3 3zm0 2c-2.33 0-7 1.17-7 3.5V19h14v-2.5c0-2.33-4.67-3.5-7-3"
    u".5zm8 0c-.29 0-.62.02-.97.05 1.16.84 1.97 1.97 1.97 3.45V19h6v-2.5c0-2.33-4.67-3.5-7-3.5z";
// A dot of radius 4 stands free inside a hole of radius 7. The four ticks belong to the ring's own
// outline, so they cannot be moved separately.
inline constexpr QStringView myLocation =
    u"M12 8c-2.21 0-4 1.79-4 4s1.79 4 4 4 4-1.79 4-4-1.79-4-4-4zm8.94 3c-.46-4.17-3.77-7.48-7.94-7.94V1h-2"
    u"v2.06C6.83 3.52 3.52 6.83 3.06 11H1v2h2.06c.46 4.17 3.77 7.48 7.94 7.94V23h2v-2.06c4.17-.46 7.48-3.7"
    u"7 7.94-7.94H23v-2h-2.06zM12 19c-3.87 0-7-3.13-7-7s3.13-7 7-7 7 3.13 7 7-3.13 7-7 7z";
inline constexpr QStringView northWest = u"M5 15h2V8.41L18.59 20 20 18.59 8.41 7H15V5H5z";
inline constexpr QStringView work =
    u"M20 6h-4V4c0-1.11-.89-2-2-2h-4c-1.11 0-2 .89-2 2v2H4c-1.11 0-1.99.89-1.99 2L2 19c0 1.11.89 2 2 2h16c"
    u"1.11 0 2-.89 2-2V8c0-1.11-.89-2-2-2zm-6 0h-4V4h4v2z";
// Each m0-4 lifts the next window by 4 units, so the lower edges of the left column lie at y 19,
// 15, 11 and 7.
inline constexpr QStringView business =
    u"M12 7V3H2v18h20V7H12zM6 19H4v-2h2v2zm0-4H4v-2h2v2zm0-4H4V9h2v2zm0-4H4V5h2v2zm4 12H8v-2h2v2zm0-4H8v-2"
    u"h2v2zm0-4H8V9h2v2zm0-4H8V5h2v2zm10 12h-8v-2h2v-2h-2v-2h2v-2h-2V9h8v10zm-2-8h-2v2h2v-2zm0 4h-2v2h2v-2"
    u"z";
// The horizontal bar is the same rectangle as remove, x 5 to 19 and y 11 to 13, so a plus and a
// minus button line up.
inline constexpr QStringView add = u"M19 13h-6v6h-2v-6H5v-2h6V5h2v6h6v2z";
// Mirrors chevronLeft about x 12: this one covers x 8.59 to 16, the other 8 to 15.41. Each
// therefore sits about 0.3 units off centre, toward where it points.
inline constexpr QStringView chevronRight = u"M10 6L8.59 7.41 13.17 12l-4.58 4.59L10 18l6-6z";
// Each dot has radius 2, and the offsets of 2 and 6 from the previous dot's start give centres at
// y 6, 12 and 18.
inline constexpr QStringView moreVert =
    u"M12 8c1.1 0 2-.9 2-2s-.9-2-2-2-2 .9-2 2 .9 2 2 2zm0 2c-1.1 0-2 .9-2 2s.9 2 2 2 2-.9 2-2-.9-2-2-2zm0 "
    u"6c-1.1 0-2 .9-2 2s.9 2 2 2 2-.9 2-2-.9-2-2-2z";
// The middle panel is a hole from x 9 to 15 whose top and bottom edges both fall by 2.11, which
// makes it read as a fold.
inline constexpr QStringView map =
    u"M20.5 3l-.16.03L15 5.1 9 3 3.36 4.9c-.21.07-.36.25-.36.48V20.5c0 .28.22.5.5.5l.16-.03L9 18.9l6 2.1 5"
    u".64-1.9c.21-.07.36-.25.36-.48V3.5c0-.28-.22-.5-.5-.5zM15 19l-6-2.11V5l6 2.11V19z";
inline constexpr QStringView phone =
    u"M6.62 10.79c1.44 2.83 3.76 5.14 6.59 6.59l2.2-2.2c.27-.27.67-.36 1.02-.24 1.12.37 2.33.57 3.57.57.55"
    u" 0 1 .45 1 1V20c0 .55-.45 1-1 1-9.39 0-17-7.61-17-17 0-.55.45-1 1-1h3.5c.55 0 1 .45 1 1 0 1.25.2 2.4"
    u"5.57 3.57.11.35.03.74-.25 1.02l-2.2 2.2z";
// The plane starts by offset from the runway's corner (2.5, 19) but also uses the fixed point
// (14.92, 10), so moving the runway's start would distort the plane.
inline constexpr QStringView flightTakeoff =
    u"M2.5 19h19v2h-19v-2zm19.57-9.36c-.21-.8-1.04-1.28-1.84-1.06L14.92 10l-6.9-6.43-1.93.51 4.14 7.17-4.9"
    u"7 1.33-1.97-1.54-1.45.39 2.59 4.49s7.12-1.9 16.57-4.43c.81-.23 1.28-1.05 1.07-1.85z";
inline constexpr QStringView edit =
    u"M3 17.25V21h3.75L17.81 9.94l-3.75-3.75L3 17.25zM20.71 7.04c.39-.39.39-1.02 0-1.41l-2.34-2.34c-.39-.3"
    u"9-1.02-.39-1.41 0l-1.83 1.83 3.75 3.75 1.83-1.83z";
// The lid ends at y 6 and the bin starts at 7; without that gap the two would merge into one
// block.
inline constexpr QStringView deleteBin = u"M6 19c0 1.1.9 2 2 2h8c1.1 0 2-.9 2-2V7H6v12zM19 4h-3.5l-1-1h-5l-1 1H5v2h14V4z";
inline constexpr QStringView chevronLeft = u"M15.41 7.41L14 6l-6 6 6 6 1.41-1.41L10.83 12z";
// The triangle fills y 10 to 15, so its box is centred half a unit below the middle of the grid.
inline constexpr QStringView dropDown = u"M7 10l5 5 5-5z";
// Fills the same box as starBorder, x 2 to 22 and y 2 to 21, so a row that mixes full and empty
// stars keeps even spacing.
inline constexpr QStringView star = u"M12 17.27L18.18 21l-1.64-7.03L22 9.24l-7.19-.61L12 2 9.19 8.63 2 9.24l5.46 4.73L5.82 21z";
// The second subpath, from (12, 15.4) up to (12, 6.1), hollows the star; without it the icon would
// look like the solid one.
inline constexpr QStringView starBorder =
    u"M22 9.24l-7.19-.62L12 2 9.19 8.63 2 9.24l5.46 4.73L5.82 21 12 17.27 18.18 21l-1.63-7.03L22 9.24zM12 15.4l-3.76 2.27 1-4.28-3.32-2.88 4.38-.38L12 6.1l1.71 4.04 4.38.38-3.32 2.88 1 4.28L12 15.4z";
inline constexpr QStringView tracking =
    u"M19.07 4.93l-1.41 1.41C19.1 7.79 20 9.79 20 12c0 4.42-3.58 8-8 8s-8-3.58-8-8c0-4.08 3.05-7.44 7-7.93"
    u"v2.02C8.16 6.57 6 9.03 6 12c0 3.31 2.69 6 6 6s6-2.69 6-6c0-1.66-.67-3.16-1.76-4.24l-1.41 1.41C15.55 "
    u"9.9 16 10.9 16 12c0 2.21-1.79 4-4 4s-4-1.79-4-4c0-1.86 1.28-3.41 3-3.86v2.14c-.6.35-1 .98-1 1.72 0 1"
    u".1.9 2 2 2s2-.9 2-2c0-.74-.4-1.38-1-1.72V2h-1C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10c0-2.76-"
    u"1.12-5.26-2.93-7.07z";
// The trolley starts at (1, 2), and the second wheel is set 16 right and 16 down from there, at
// (17, 18). The first wheel has its own fixed start at (7, 18).
inline constexpr QStringView cart =
    u"M7 18c-1.1 0-1.99.9-1.99 2S5.9 22 7 22s2-.9 2-2-.9-2-2-2zM1 2v2h2l3.6 7.59-1.35 2.45c-.16.28-.25.61-"
    u".25.96 0 1.1.9 2 2 2h12v-2H7.42c-.14 0-.25-.11-.25-.25l.03-.12.9-1.63h7.45c.75 0 1.41-.41 1.75-1.03l"
    u"3.58-6.49c.08-.14.12-.31.12-.48 0-.55-.45-1-1-1H5.21l-.94-2H1zm16 16c-1.1 0-1.99.9-1.99 2s.89 2 1.99"
    u" 2 2-.9 2-2-.9-2-2-2z";
// Differs from inventory only in the lid's cut-out, whose upper edge slopes by 0.02 units. A
// change to the box belongs in both if they are to stay alike.
inline constexpr QStringView inventoryBox =
    u"M20 2H4c-1 0-2 .9-2 2v3.01c0 .72.43 1.34 1 1.69V20c0 1.1 1.1 2 2 2h14c.9 0 2-.9 2-2V8.7c.57-.35 1-.9"
    u"7 1-1.69V4c0-1.1-1-2-2-2zm-5 12H9v-2h6v2zm5-7H4V4l16-.02V7z";
// The straps at x 8 to 10 and 14 to 16 have no subpath: the upper edge of the hole dips around
// them, down to y 11, and leaves them solid.
inline constexpr QStringView bagOutline =
    u"M18 6h-2c0-2.21-1.79-4-4-4S8 3.79 8 6H6c-1.1 0-1.99.9-1.99 2L4 20c0 1.1.9 2 2 2h12c1.1 0 2-.9 2-2V8c"
    u"0-1.1-.9-2-2-2zm-6-2c1.1 0 2 .9 2 2h-4c0-1.1.9-2 2-2zm6 16H6V8h2v2c0 .55.45 1 1 1s1-.45 1-1V8h4v2c0 "
    u".55.45 1 1 1s1-.45 1-1V8h2v12z";
// A calculator: body with a display and a keypad cut out.
inline constexpr QStringView calculator =
    u"M6 2h12c1.1 0 2 .9 2 2v16c0 1.1-.9 2-2 2H6c-1.1 0-2-.9-2-2V4c0-1.1.9-2 2-2zM7 5v4h10V5zM7 11v2.5h2.5"
    u"V11zM10.75 11v2.5h2.5V11zM14.5 11v2.5H17V11zM7 15v2.5h2.5V15zM10.75 15v2.5h2.5V15zM14.5 15v5H17v-5zM"
    u"7 18.5V20h6.25v-1.5z";
// A code scanner: four corner brackets and a scan line.
inline constexpr QStringView scanner = u"M3 3h6v2H5v4H3zM15 3h6v6h-2V5h-4zM3 15h2v4h4v2H3zM19 15h2v6h-6v-2h4zM3 11h18v2H3z";
// A point-of-sale terminal: screen, keypad body and a receipt slot.
inline constexpr QStringView terminal =
    u"M5 2h14v7H5zM7 4v3h10V4zM3 11h18v11H3zM6 13v2h2v-2zM11 13v2h2v-2zM16 13v2h2v-2zM6 17v2h2v-2zM11 17v2"
    u"h2v-2zM16 17v2h2v-2z";
// A rocket.
inline constexpr QStringView rocket =
    u"M12 2c3 2.5 4.5 6 4.5 10l2.5 3v4l-3.5-1.5h-7L5 19v-4l2.5-3C7.5 8 9 4.5 12 2zm0 6.5c-.83 0-1.5.67-1.5"
    u" 1.5s.67 1.5 1.5 1.5 1.5-.67 1.5-1.5-.67-1.5-1.5-1.5zM10 19h4l-2 3z";
// A clothes hanger.
inline constexpr QStringView hanger =
    u"M12 3c1.66 0 3 1.34 3 3 0 1.3-.84 2.4-2 2.82v.9l8.4 6.3c.77.58.36 1.8-.6 1.8H3.2c-.96 0-1.37-1.22-.6"
    u"-1.8L11 9.72V8h1c.55 0 1-.45 1-1V6c0-.55-.45-1-1-1s-1 .45-1 1H9c0-1.66 1.34-3 3-3zm0 8.5L6.2 15.8h11"
    u".6z";
// The fold is a notch in the one outline: it runs from (2, 10) in to (17, 12) and back out to (2,
// 14).
inline constexpr QStringView send = u"M2.01 21L23 12 2.01 3 2 10l15 2-15 2z";
// The mark is cut out of the triangle, so it shows whatever lies behind the icon and not a second
// colour.
inline constexpr QStringView reportProblem = u"M1 21h22L12 2 1 21zm12-3h-2v-2h2v2zm0-4h-2v-4h2v4z";
// The slash is part of the cloud's lower piece, not laid over it. The upper piece is a separate
// subpath, and the space between them sets the slash off.
inline constexpr QStringView cloudOff =
    u"M19.35 10.04C18.67 6.59 15.64 4 12 4c-1.48 0-2.85.43-4.01 1.17l1.46 1.46C10.21 6.23 11.08 6 12 6c3.0"
    u"4 0 5.5 2.46 5.5 5.5v.5H19c1.66 0 3 1.34 3 3 0 1.13-.64 2.11-1.56 2.62l1.45 1.45C23.16 18.16 24 16.6"
    u"8 24 15c0-2.64-2.05-4.78-4.65-4.96zM3 5.27l2.75 2.74C2.56 8.15 0 10.77 0 14c0 3.31 2.69 6 6 6h11.73l"
    u"2 2L21 20.73 4.27 4 3 5.27zM7.73 10l8 8H6c-2.21 0-4-1.79-4-4s1.79-4 4-4h1.73z";
// The bars start at y 6, 11 and 16, each 2 thick with 3 between them.
inline constexpr QStringView menu = u"M3 18h18v-2H3v2zm0-5h18v-2H3v2zm0-7v2h18V6H3z";
// The closing step of -2.35 and 2.35 from (20, 4) lands back on the start point, so a changed
// start would skew the arrowhead's edge.
inline constexpr QStringView refresh =
    u"M17.65 6.35C16.2 4.9 14.21 4 12 4c-4.42 0-7.99 3.58-7.99 8s3.57 8 7.99 8c3.73 0 6.84-2.55 7.73-6h-2."
    u"08c-.82 2.33-3.04 4-5.65 4-3.31 0-6-2.69-6-6s2.69-6 6-6c1.66 0 3.14.69 4.22 1.78L13 11h7V4l-2.35 2.3"
    u"5z";
inline constexpr QStringView receiptLong =
    u"M19.5 3.5L18 2l-1.5 1.5L15 2l-1.5 1.5L12 2l-1.5 1.5L9 2 7.5 3.5 6 2v14H3v3c0 1.66 1.34 3 3 3h12c1.66"
    u" 0 3-1.34 3-3V2l-1.5 1.5zM15 20H6c-.55 0-1-.45-1-1v-1h10v2zm4-1c0 .55-.45 1-1 1s-1-.45-1-1v-3H8V5h11"
    u"v14zM9 7h6v2H9zm7 0h2v2h-2zm-7 3h6v2H9zm7 0h2v2h-2z";
inline constexpr QStringView person =
    u"M12 12c2.21 0 4-1.79 4-4s-1.79-4-4-4-4 1.79-4 4 1.79 4 4 4zm0 2c-2.67 0-8 1.34-8 4v2h16v-2c0-2.66-5."
    u"33-4-8-4z";
// Much like inventory, but the lid starts at y 3 instead of 2, so the icon is a unit shorter when
// the two stand side by side.
inline constexpr QStringView box =
    u"M20 3H4c-1.1 0-2 .9-2 2v3.01c0 .72.43 1.34 1 1.69V20c0 1.1 1.1 2 2 2h14c.9 0 2-.9 2-2V9.7c.57-.35 1-"
    u".97 1-1.69V5c0-1.1-.9-2-2-2zm-5 12H9v-2h6v2zm5-7H4V5h16v3z";
inline constexpr QStringView chat = u"M20 2H4c-1.1 0-1.99.9-1.99 2L2 22l4-4h14c1.1 0 2-.9 2-2V4c0-1.1-.9-2-2-2z";
inline constexpr QStringView print =
    u"M19 8H5c-1.66 0-3 1.34-3 3v6h4v4h12v-4h4v-6c0-1.66-1.34-3-3-3zm-3 11H8v-5h8v5zm3-7c-.55 0-1-.45-1-1s"
    u".45-1 1-1 1 .45 1 1-.45 1-1 1zm-1-9H6v4h12V3z";
// The back sheet is just an L-shaped strip for its left and top edges, so nothing of it shows
// through the hole in the front sheet.
inline constexpr QStringView copy =
    u"M16 1H4c-1.1 0-2 .9-2 2v14h2V3h12V1zm3 4H8c-1.1 0-2 .9-2 2v14c0 1.1.9 2 2 2h11c1.1 0 2-.9 2-2V7c0-1."
    u"1-.9-2-2-2zm0 16H8V7h11v14z";
inline constexpr QStringView expandLess = u"M12 8l-6 6 1.41 1.41L12 10.83l4.59 4.58L18 14z";
inline constexpr QStringView storefront =
    u"M21.9 8.89l-1.05-4.37c-.22-.9-1-1.52-1.91-1.52H5.05c-.9 0-1.69.63-1.9 1.52L2.1 8.89c-.24 1.02-.02 2."
    u"06.62 2.88.08.11.19.19.28.29V19c0 1.1.9 2 2 2h14c1.1 0 2-.9 2-2v-6.94c.09-.09.2-.18.28-.28.64-.82.87"
    u"-1.87.62-2.89zM19 19H5v-6.03c.08.01.15.03.23.03.87 0 1.66-.36 2.24-.95.6.6 1.4.95 2.31.95.87 0 1.65-"
    u".36 2.23-.93.59.57 1.39.93 2.29.93.84 0 1.64-.35 2.24-.95.58.59 1.37.95 2.24.95.08 0 .15-.02.23-.03V"
    u"19z";
// The side notches belong to the outline. The perforation is three holes, each 2 units high, set
// 4.5 apart from y 6.5, 11 and 15.5.
inline constexpr QStringView ticket =
    u"M22 10V6c0-1.11-.9-2-2-2H4c-1.1 0-1.99.89-1.99 2v4c1.1 0 1.99.9 1.99 2s-.89 2-2 2v4c0 1.1.9 2 2 2h16"
    u"c1.1 0 2-.9 2-2v-4c-1.1 0-2-.9-2-2s.9-2 2-2zm-9 7.5h-2v-2h2v2zm0-4.5h-2v-2h2v2zm0-4.5h-2v-2h2v2z";
// Has the outer shape of shoppingBagOutlined, so the two can be swapped in place; here the straps
// are slots cut out from y 8 to 11.
inline constexpr QStringView shoppingBag =
    u"M18 6h-2c0-2.21-1.79-4-4-4S8 3.79 8 6H6c-1.1 0-2 .9-2 2v12c0 1.1.9 2 2 2h12c1.1 0 2-.9 2-2V8c0-1.1-."
    u"9-2-2-2zm-8 4c0 .55-.45 1-1 1s-1-.45-1-1V8h2v2zm2-6c1.1 0 2 .9 2 2h-4c0-1.1.9-2 2-2zm4 6c0 .55-.45 1"
    u"-1 1s-1-.45-1-1V8h2v2z";
// The stripe has no subpath of its own: the holes at y 6 to 8 and 12 to 18 leave the band between
// them solid.
inline constexpr QStringView paymentCard =
    u"M20 4H4c-1.11 0-1.99.89-1.99 2L2 18c0 1.11.89 2 2 2h16c1.11 0 2-.89 2-2V6c0-1.11-.89-2-2-2zm0 14H4v-"
    u"6h16v6zm0-10H4V6h16v2z";
// The tick is cut out of a full disc, while tickedCircle has a solid tick inside a ring. Both
// circles have radius 10, so the two match in size.
inline constexpr QStringView checkCircle =
    u"M12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm-2 15l-5-5 1.41-1.41L10 14.17l7.5"
    u"9-7.59L19 8l-9 9z";
// In the arc a.996.996 0 00-.96-.73 the two flags are written without a gap: 00 means flag 0 and
// flag 0, and then comes -.96. Reading 00 as one number would shift every value after it.
inline constexpr QStringView tableRestaurant =
    u"M21.96 9.73l-1.43-5a.996.996 0 00-.96-.73H4.43c-.45 0-.84.3-.96.73l-1.43 5c-.18.64.3 1.27.96 1.27h2."
    u"2L4 20h2l.67-5h10.67l.66 5h2l-1.2-9H21c.66 0 1.14-.63.96-1.27zM6.93 13l.27-2h9.6l.27 2H6.93z";
// The shape is a domed cover with a knob above a flat plate, not a hanging bell. The gap from y 16
// to 17 keeps dome and plate apart.
inline constexpr QStringView bell =
    u"M2 17h20v2H2zm11.84-9.21c.1-.24.16-.51.16-.79 0-1.1-.9-2-2-2s-2 .9-2 2c0 .28.06.55.16.79C6.25 8.6 3."
    u"27 11.93 3 16h18c-.27-4.07-3.25-7.4-7.16-8.21z";
// The folded corner is a triangular hole at (14, 19.5), (14, 14) and (19.5, 14), just inside the
// slanted edge from (15, 21) to (21, 15), so a thin rim remains.
inline constexpr QStringView note =
    u"M19 3H4.99C3.89 3 3 3.9 3 5l.01 14c0 1.1.89 2 1.99 2h10l6-6V5c0-1.1-.9-2-2-2zM7 8h10v2H7V8zm5 6H7v-2"
    u"h5v2zm2 5.5V14h5.5L14 19.5z";
// Works as errorOutline turned over: the dot lies at y 7 to 9, above the bar at y 11 to 17, and
// both are solid within the ring.
inline constexpr QStringView info =
    u"M11 7h2v2h-2zm0 4h2v6h-2zm1-9C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm0 18c-4.4"
    u"1 0-8-3.59-8-8s3.59-8 8-8 8 3.59 8 8-3.59 8-8 8z";
inline constexpr QStringView tickedCircle =
    u"M16.59 7.58L10 14.17l-3.59-3.58L5 12l5 5 8-8zM12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17"
    u".52 2 12 2zm0 18c-4.42 0-8-3.58-8-8s3.58-8 8-8 8 3.58 8 8-3.58 8-8 8z";
// The first upright stroke counts from the pot body's start: (4, 12) plus (4, -8) gives (8, 4).
// The second follows 6 units to the right.
inline constexpr QStringView kitchenPot = u"M2 9h20v2H2zm2 3h16v1c0 3.31-2.69 6-6 6h-4c-3.31 0-6-2.69-6-6v-1zm4-8h2v4H8zm6 0h2v4h-2z";
// The pocket starts at x 12 while the body's inner edge is at x 10, and that gap makes the pocket
// stand out. The clasp is a hole of radius 1.5.
inline constexpr QStringView wallet =
    u"M21 18v1c0 1.1-.9 2-2 2H5c-1.11 0-2-.9-2-2V5c0-1.1.89-2 2-2h14c1.1 0 2 .9 2 2v1h-9c-1.11 0-2 .9-2 2v"
    u"8c0 1.1.89 2 2 2h9zm-9-2h10V8H12v8zm4-2.5c-.83 0-1.5-.67-1.5-1.5s.67-1.5 1.5-1.5 1.5.67 1.5 1.5-.67 "
    u"1.5-1.5 1.5z";
// The rear tick comes in two fragments, so that a gap shows where the ticks cross. The icon
// reaches from x 0.41 to 23.66, with almost no side margin.
inline constexpr QStringView doubleTick =
    u"M18 7l-1.41-1.41-6.34 6.34 1.41 1.41L18 7zm4.24-1.41L11.66 16.17 7.48 12l-1.41 1.41L11.66 19l12-12-1"
    u".42-1.41zM.41 13.41L6 19l1.41-1.41L1.83 12 .41 13.41z";
inline constexpr QStringView crossedCircle =
    u"M14.59 8L12 10.59 9.41 8 8 9.41 10.59 12 8 14.59 9.41 16 12 13.41 14.59 16 16 14.59 13.41 12 16 9.41"
    u" 14.59 8zM12 2C6.47 2 2 6.47 2 12s4.47 10 10 10 10-4.47 10-10S17.53 2 12 2zm0 18c-4.41 0-8-3.59-8-8s"
    u"3.59-8 8-8 8 3.59 8 8-3.59 8-8 8z";
inline constexpr QStringView returnArrow = u"M19 7v4H5.83l3.58-3.59L8 6l-6 6 6 6 1.41-1.41L5.83 13H21V7z";
// Nodes and links form one outline, so a node cannot be moved alone: the offsets after it have to
// be adjusted too.
inline constexpr QStringView timeline =
    u"M23 8c0 1.1-.9 2-2 2-.18 0-.35-.02-.51-.07l-3.56 3.55c.05.16.07.34.07.52 0 1.1-.9 2-2 2s-2-.9-2-2c0-"
    u".18.02-.36.07-.52l-2.55-2.55c-.16.05-.34.07-.52.07s-.36-.02-.52-.07l-4.55 4.56c.05.16.07.33.07.51 0 "
    u"1.1-.9 2-2 2s-2-.9-2-2 .9-2 2-2c.18 0 .35.02.51.07l4.56-4.55C8.02 9.36 8 9.18 8 9c0-1.1.9-2 2-2s2 .9"
    u" 2 2c0 .18-.02.36-.07.52l2.55 2.55c.16-.05.34-.07.52-.07s.36.02.52.07l3.55-3.56C19.02 8.35 19 8.18 1"
    u"9 8c0-1.1.9-2 2-2s2 .9 2 2z";
// The string hole is a circle of radius 1.5 around (5.5, 5.5) in fixed coordinates, so it stays
// put when the tag's outline is edited.
inline constexpr QStringView tag =
    u"M21.41 11.58l-9-9C12.05 2.22 11.55 2 11 2H4c-1.1 0-2 .9-2 2v7c0 .55.22 1.05.59 1.42l9 9c.36.36.86.58"
    u" 1.41.58.55 0 1.05-.22 1.41-.59l7-7c.37-.36.59-.86.59-1.41 0-.55-.23-1.06-.59-1.42zM5.5 7C4.67 7 4 6"
    u".33 4 5.5S4.67 4 5.5 4 7 4.67 7 5.5 6.33 7 5.5 7z";
// Each knob is joined to the bar on one side and stands 2 units clear of it on the other, which
// shows its position without a second colour.
inline constexpr QStringView tune =
    u"M3 17v2h6v-2H3zM3 5v2h10V5H3zm10 16v-2h8v-2h-8v-2h-2v6h2zM7 9v2H3v2h4v2h2V9H7zm14 4v-2H11v2h10zm-6-4"
    u"h2V7h4V5h-4V3h-2v6z";
inline constexpr QStringView inventory =
    u"M20 2H4c-1 0-2 .9-2 2v3.01c0 .72.43 1.34 1 1.69V20c0 1.1 1.1 2 2 2h14c.9 0 2-.9 2-2V8.7c.57-.35 1-.9"
    u"7 1-1.69V4c0-1.1-1-2-2-2zm-5 12H9v-2h6v2zm5-7H4V4h16v3z";
inline constexpr QStringView remove = u"M19 13H5v-2h14v2z";
// Half a turn of arrowUpward: the shaft meets the head at y 16.17 here and at 7.83 there, which
// add up to 24.
inline constexpr QStringView arrowDownward = u"M20 12l-1.41-1.41L13 16.17V4h-2v12.17l-5.58-5.59L4 12l8 8 8-8z";
inline constexpr QStringView arrowUpward = u"M4 12l1.41 1.41L11 7.83V20h2V7.83l5.58 5.59L20 12l-8-8-8 8z";
// The wheels are holes of radius 1.5 around (6.5, 14.5) and (17.5, 14.5), equally far from x 12.
inline constexpr QStringView car =
    u"M18.92 6.01C18.72 5.42 18.16 5 17.5 5h-11c-.66 0-1.21.42-1.42 1.01L3 12v8c0 .55.45 1 1 1h1c.55 0 1-.45 1-1v-1h12v1c0 "
    u".55.45 1 1 1h1c.55 0 1-.45 1-1v-8l-2.08-5.99zM6.5 16c-.83 0-1.5-.67-1.5-1.5S5.67 13 6.5 13s1.5.67 1.5 1.5S7.33 16 6.5 "
    u"16zm11 0c-.83 0-1.5-.67-1.5-1.5s.67-1.5 1.5-1.5 1.5.67 1.5 1.5-.67 1.5-1.5 1.5zM5 11l1.5-4.5h11L19 11H5z";
// The inner squares have no z, but v3, h-3, v-3 and h3 already lead back to their start, so they
// are complete when filled.
inline constexpr QStringView qrCodeScanner =
    u"M9.5 6.5v3h-3v-3h3M11 5H5v6h6V5zm-1.5 9.5v3h-3v-3h3M11 13H5v6h6v-6zm6.5-6.5v3h-3v-3h3M19 5h-6v6h6V5z"
    u"m-6 8h1.5v1.5H13V13zm1.5 1.5H16V16h-1.5v-1.5zM16 13h1.5v1.5H16V13zm-3 3h1.5v1.5H13V16zm1.5 1.5H16V19"
    u"h-1.5v-1.5zM16 16h1.5v1.5H16V16zm1.5-1.5H19V16h-1.5v-1.5zm0 3H19V19h-1.5v-1.5zM22 7h-2V4h-3V2h5v5zm0"
    u" 15v-5h-2v3h-3v2h5zM2 22h5v-2H4v-3H2v5zM2 2v5h2V4h3V2H2z";
// Three tiles and a plus fill 8-unit cells that start at 3 and 13. The tiles run right first and
// their inner squares down first, so the directions oppose and the squares become holes.
inline constexpr QStringView layout =
    u"M3 3h8v8H3zm2 2v4h4V5zm8-2h8v8h-8zm2 2v4h4V5zM3 13h8v8H3zm2 2v4h4v-4zm13-2h-2v3h-3v2h3v3h2v-3h3v-2h-"
    u"3z";
// One half has its head at the top pointing left, the other at the bottom pointing right, so
// together they turn anticlockwise. Flipping one alone would make the arrows clash.
inline constexpr QStringView sync =
    u"M12 4V1L8 5l4 4V6c3.31 0 6 2.69 6 6 0 1.01-.25 1.97-.7 2.8l1.46 1.46C19.54 15.03 20 13.57 20 12c0-4."
    u"42-3.58-8-8-8zm0 14c-3.31 0-6-2.69-6-6 0-1.01.25-1.97.7-2.8L5.24 7.74C4.46 8.97 4 10.43 4 12c0 4.42 "
    u"3.58 8 8 8v3l4-4-4-4v3z";
// Holds the same path as eye, so a change to this drawing has to be repeated there for the two to
// stay equal. The pupil is a solid disc of radius 3 inside a hole of radius 5.
inline constexpr QStringView visibility =
    u"M12 4.5C7 4.5 2.73 7.61 1 12c1.73 4.39 6 7.5 11 7.5s9.27-3.11 11-7.5c-1.73-4.39-6-7.5-11-7.5zM12 17c-2.76 0-5-2.24-5-5s2.24-5 5-5 5 2.24 5 5-2.24 5-5 5zm0-8c-1.66 0-3 1.34-3 3s1.34 3 3 3 3-1.34 3-3-1.34-3-3-3z";
// The three boxes and their connector are one outline without holes; the upright of the connector
// lies at x 11 to 13.
inline constexpr QStringView workflow = u"M22 11V3h-7v3H9V3H2v8h7V8h2v10h4v3h7v-8h-7v3h-2V8h2v3z";
inline constexpr QStringView tools =
    u"M22.7 19l-9.1-9.1c.9-2.3.4-5-1.5-6.9-2-2-5-2.4-7.4-1.3L9 6 6 9 1.6 4.7C.4 7.1.9 10.1 2.9 12.1c1.9 1."
    u"9 4.6 2.4 6.9 1.5l9.1 9.1c.4.4 1 .4 1.4 0l2.3-2.3c.5-.4.5-1.1.1-1.4z";
// The body is placed from the plus: (6, 10) plus (9, 4) gives (15, 14). A new start for the plus
// would drag the body along.
inline constexpr QStringView personAdd =
    u"M15 12c2.21 0 4-1.79 4-4s-1.79-4-4-4-4 1.79-4 4 1.79 4 4 4zm-9-2V7H4v3H1v2h3v3h2v-3h3v-2H6zm9 4c-2.6"
    u"7 0-8 1.34-8 4v2h16v-2c0-2.66-5.33-4-8-4z";
// The bar at y 7 to 13 and the dot at y 15 to 17 match those in error, so the outlined and solid
// variants line up.
inline constexpr QStringView errorOutline =
    u"M11 15h2v2h-2zm0-8h2v6h-2zm.99-5C6.47 2 2 6.48 2 12s4.47 10 9.99 10C17.52 22 22 17.52 22 12S17.52 2 "
    u"11.99 2zM12 20c-4.42 0-8-3.58-8-8s3.58-8 8-8 8 3.58 8 8-3.58 8-8 8z";
inline constexpr QStringView bluetooth =
    u"M17.71 7.71L12 2h-1v7.59L6.41 5 5 6.41 10.59 12 5 17.59 6.41 19 11 14.41V22h1l5.71-5.71-4.3-4.29 4.3"
    u"-4.29zM13 5.83l1.88 1.88L13 9.59V5.83zm1.88 10.46L13 18.17v-3.76l1.88 1.88z";
inline constexpr QStringView bluetoothDisabled =
    u"M13 5.83l1.88 1.88-1.6 1.6 1.41 1.41 3.02-3.02L12 2h-1v5.03l2 2v-3.2zM5.41 4L4 5.41 10.59 12 5 17.59"
    u" 6.41 19 11 14.41V22h1l4.29-4.29 2.3 2.29L20 18.59 5.41 4zM13 18.17v-3.76l1.88 1.88L13 18.17z";
// The stroke is about 2 units thick: its ends step 1.41 across and 1.41 down, and 1.41 squared
// twice is close to 4.
inline constexpr QStringView check = u"M9 16.17L4.83 12l-1.42 1.41L9 19 21 7l-1.41-1.41z";
// The slash reaches x 0 on the left and y 24 at the bottom, so the drawing has no margin on those
// sides of the grid.
inline constexpr QStringView printDisabled =
    u"M19.1 17H22v-6c0-1.7-1.3-3-3-3h-9l9.1 9zm-.1-7c.6 0 1 .4 1 1s-.4 1-1 1-1-.4-1-1 .4-1 1-1zm-1-3V3H6v1"
    u".1L9 7zM1.2 1.8L0 3l4.9 5C3.3 8.1 2 9.4 2 11v6h4v4h11.9l3 3 1.3-1.3-21-20.9zM8 19v-5h2.9l5 5H8z";
// The scale marks are not drawn: the hole's upper edge drops from y 8 to 12 at x 5, 9, 13 and 17,
// each time for 2 units, and leaves four solid ticks.
inline constexpr QStringView ruler =
    u"M21 6H3c-1.1 0-2 .9-2 2v8c0 1.1.9 2 2 2h18c1.1 0 2-.9 2-2V8c0-1.1-.9-2-2-2zm0 10H3V8h2v4h2V8h2v4h2V8"
    u"h2v4h2V8h2v4h2V8h2v8z";
inline constexpr QStringView eye =
    u"M12 4.5C7 4.5 2.73 7.61 1 12c1.73 4.39 6 7.5 11 7.5s9.27-3.11 11-7.5c-1.73-4.39-6-7.5-11-7.5zM12 17c"
    u"-2.76 0-5-2.24-5-5s2.24-5 5-5 5 2.24 5 5-2.24 5-5 5zm0-8c-1.66 0-3 1.34-3 3s1.34 3 3 3 3-1.34 3-3-1."
    u"34-3-3-3z";
// Spans x 1 to 23 like eye, so switching between the two does not shift the picture. The slash
// rises and runs by the same 17.73 units, which makes it exactly diagonal.
inline constexpr QStringView eyeOff =
    u"M12 7c2.76 0 5 2.24 5 5 0 .65-.13 1.26-.36 1.83l2.92 2.92c1.51-1.26 2.7-2.89 3.43-4.75-1.73-4.39-6-7"
    u".5-11-7.5-1.4 0-2.74.25-3.98.7l2.16 2.16C10.74 7.13 11.35 7 12 7zM2 4.27l2.28 2.28.46.46C3.08 8.3 1."
    u"78 10.02 1 12c1.73 4.39 6 7.5 11 7.5 1.55 0 3.03-.3 4.38-.84l.42.42L19.73 22 21 20.73 3.27 3 2 4.27z"
    u"M7.53 9.8l1.55 1.55c-.05.21-.08.43-.08.65 0 1.66 1.34 3 3 3 .22 0 .44-.03.65-.08l1.55 1.55c-.67.33-1"
    u".41.53-2.2.53-2.76 0-5-2.24-5-5 0-.79.2-1.53.53-2.2zm4.31-.78l3.15 3.15.02-.16c0-1.66-1.34-3-3-3l-.1"
    u"7.01z";
inline constexpr QStringView usb =
    u"M15 7v4h1v2h-3V5h2l-3-4-3 4h2v8H8v-2.07c.7-.37 1.2-1.08 1.2-1.93 0-1.21-.99-2.2-2.2-2.2-1.21 0-2.2.9"
    u"9-2.2 2.2 0 .85.5 1.56 1.2 1.93V13c0 1.11.89 2 2 2h3v3.05c-.71.37-1.2 1.1-1.2 1.95 0 1.22.99 2.2 2.2"
    u" 2.2 1.21 0 2.2-.98 2.2-2.2 0-.85-.49-1.58-1.2-1.95V15h3c1.11 0 2-.89 2-2v-2h1V7h-4z";
// The order is outer arc, bottom wedge, middle arc, with starts at (1, 9), (9, 17) and (5, 13),
// each an offset from the one before.
inline constexpr QStringView wifi =
    u"M1 9l2 2c4.97-4.97 13.03-4.97 18 0l2-2C16.93 2.93 7.08 2.93 1 9zm8 8l3 3 3-3c-1.65-1.66-4.34-1.66-6 "
    u"0zm-4-4l2 2c2.76-2.76 7.24-2.76 10 0l2-2C15.14 9.14 8.87 9.14 5 13z";
// The dots are listed left, right, middle: x 7 to 9, 15 to 17 and 11 to 13. Reordering them means
// recalculating their offsets.
inline constexpr QStringView ethernetSettings =
    u"M7.77 6.76L6.23 5.48.82 12l5.41 6.52 1.54-1.28L3.42 12l4.35-5.24zM7 13h2v-2H7v2zm10-2h-2v2h2v-2zm-6 "
    u"2h2v-2h-2v2zm6.77-7.52l-1.54 1.28L20.58 12l-4.35 5.24 1.54 1.28L23.18 12l-5.41-6.52z";
// The dial is centred on x 13, not 12, which makes room for the arrowhead that reaches out to x 1.
inline constexpr QStringView restore =
    u"M13 3c-4.97 0-9 4.03-9 9H1l3.89 3.89.07.14L9 12H6c0-3.87 3.13-7 7-7s7 3.13 7 7-3.13 7-7 7c-1.93 0-3."
    u"68-.79-4.94-2.06l-1.42 1.42C8.27 19.99 10.51 21 13 21c4.97 0 9-4.03 9-9s-4.03-9-9-9zm-1 5v5l4.28 2.5"
    u"4.72-1.21-3.5-2.08V8H12z";
// The left column is listed from the bottom up and the right one from the top down. The centres
// lie at x 9 and 15, y 6, 12 and 18.
inline constexpr QStringView dragHandle =
    u"M11 18c0 1.1-.9 2-2 2s-2-.9-2-2 .9-2 2-2 2 .9 2 2zm-2-8c-1.1 0-2 .9-2 2s.9 2 2 2 2-.9 2-2-.9-2-2-2zm"
    u"0-6c-1.1 0-2 .9-2 2s.9 2 2 2 2-.9 2-2-.9-2-2-2zm6 4c1.1 0 2-.9 2-2s-.9-2-2-2-2 .9-2 2 .9 2 2 2zm0 2c"
    u"-1.1 0-2 .9-2 2s.9 2 2 2 2-.9 2-2-.9-2-2-2zm0 6c-1.1 0-2 .9-2 2s.9 2 2 2 2-.9 2-2-.9-2-2-2z";
inline constexpr QStringView scissors =
    u"M9.64 7.64c.23-.5.36-1.05.36-1.64 0-2.21-1.79-4-4-4S2 3.79 2 6s1.79 4 4 4c.59 0 1.14-.13 1.64-.36L10"
    u" 12l-2.36 2.36C7.14 14.13 6.59 14 6 14c-2.21 0-4 1.79-4 4s1.79 4 4 4 4-1.79 4-4c0-.59-.13-1.14-.36-1"
    u".64L12 14l7 7h3v-1L9.64 7.64zM6 8c-1.1 0-2-.89-2-2s.9-2 2-2 2 .89 2 2-.9 2-2 2zm0 12c-1.1 0-2-.89-2-"
    u"2s.9-2 2-2 2 .89 2 2-.9 2-2 2zm6-7.5c-.28 0-.5-.22-.5-.5s.22-.5.5-.5.5.22.5.5-.22.5-.5.5zM19 3l-6 6 "
    u"2 2 7-7V3z";
// The fold is a triangular hole at (13, 9), (13, 3.5) and (18.5, 9), inside the cut corner of the
// page.
inline constexpr QStringView document =
    u"M14 2H6c-1.1 0-1.99.9-1.99 2L4 20c0 1.1.89 2 1.99 2H18c1.1 0 2-.9 2-2V8l-6-6zm2 16H8v-2h8v2zm0-4H8v-"
    u"2h8v2zm-3-5V3.5L18.5 9H13z";
// The plus reaches x 0 and the camera x 23, so the drawing touches the grid's left edge. The
// camera's outline is notched at the upper left to keep clear of the plus.
inline constexpr QStringView addPhoto =
    u"M3 4V1h2v3h3v2H5v3H3V6H0V4h3zm3 6V7h3V4h7l1.83 2H21c1.1 0 2 .9 2 2v12c0 1.1-.9 2-2 2H5c-1.1 0-2-.9-2"
    u"-2V10h3zm7 9c2.76 0 5-2.24 5-5s-2.24-5-5-5-5 2.24-5 5 2.24 5 5 5zm-3.2-5c0 1.77 1.43 3.2 3.2 3.2s3.2"
    u"-1.43 3.2-3.2-1.43-3.2-3.2-3.2-3.2 1.43-3.2 3.2z";
inline constexpr QStringView badge =
    u"M20 7h-5V4c0-1.1-.9-2-2-2h-2c-1.1 0-2 .9-2 2v3H4c-1.1 0-2 .9-2 2v11c0 1.1.9 2 2 2h16c1.1 0 2-.9 2-2V"
    u"9c0-1.1-.9-2-2-2zM9 12c.83 0 1.5.67 1.5 1.5S9.83 15 9 15s-1.5-.67-1.5-1.5S8.17 12 9 12zm3 6H6v-.75c0"
    u"-1 2-1.5 3-1.5s3 .5 3 1.5V18zm1-9h-2V4h2v5zm5 7.5h-4V15h4v1.5zm0-3h-4V12h4v1.5z";
// The flap is a V-shaped hole: its upper edge meets at (12, 11) and its lower edge at (12, 13).
inline constexpr QStringView email =
    u"M20 4H4c-1.1 0-1.99.9-1.99 2L2 18c0 1.1.9 2 2 2h16c1.1 0 2-.9 2-2V6c0-1.1-.9-2-2-2zm0 4l-8 5-8-5V6l8"
    u" 5 8-5v2z";
inline constexpr QStringView lightbulb =
    u"M9 21c0 .55.45 1 1 1h4c.55 0 1-.45 1-1v-1H9v1zm3-19C8.14 2 5 5.14 5 9c0 2.38 1.19 4.47 3 5.74V17c0 ."
    u"55.45 1 1 1h6c.55 0 1-.45 1-1v-2.26c1.81-1.27 3-3.36 3-5.74 0-3.86-3.14-7-7-7z";
// The lens stops at (3.03, 9) on the left and at x 9 along the bottom, which leaves room for the
// cross at x 0.82 to 7.18.
inline constexpr QStringView searchOff =
    u"M15.5 14h-.79l-.28-.27C15.41 12.59 16 11.11 16 9.5 16 5.91 13.09 3 9.5 3 6.08 3 3.28 5.64 3.03 9h2.0"
    u"2C5.3 6.75 7.18 5 9.5 5 11.99 5 14 7.01 14 9.5S11.99 14 9.5 14c-.17 0-.33-.03-.5-.05v2.02c.17.02.33."
    u"03.5.03 1.61 0 3.09-.59 4.23-1.57l.27.28v.79l5 4.99L20.49 19l-4.99-5zM6.47 10.82L4 13.29l-2.47-2.47-"
    u".71.71L3.29 14 .82 16.47l.71.71L4 14.71l2.47 2.47.71-.71L4.71 14l2.47-2.47z";
// The hub is a hole of radius 3.6 around (12, 12). The teeth are mostly chained offsets, so a
// changed value moves those after it until the fixed point (2.74, 8.87).
inline constexpr QStringView settings =
    u"M19.14 12.94c.04-.3.06-.61.06-.94 0-.32-.02-.64-.07-.94l2.03-1.58c.18-.14.23-.41.12-.61l-1.92-3.32c-"
    u".12-.22-.37-.29-.59-.22l-2.39.96c-.5-.38-1.03-.7-1.62-.94l-.36-2.54c-.04-.24-.24-.41-.48-.41h-3.84c-"
    u".24 0-.43.17-.47.41l-.36 2.54c-.59.24-1.13.57-1.62.94l-2.39-.96c-.22-.08-.47 0-.59.22L2.74 8.87c-.12"
    u".21-.08.47.12.61l2.03 1.58c-.05.3-.09.63-.09.94s.02.64.07.94l-2.03 1.58c-.18.14-.23.41-.12.61l1.92 3"
    u".32c.12.22.37.29.59.22l2.39-.96c.5.38 1.03.7 1.62.94l.36 2.54c.05.24.24.41.48.41h3.84c.24 0 .44-.17."
    u"47-.41l.36-2.54c.59-.24 1.13-.56 1.62-.94l2.39.96c.22.08.47 0 .59-.22l1.92-3.32c.12-.22.07-.47-.12-."
    u"61l-2.01-1.58zM12 15.6c-1.98 0-3.6-1.62-3.6-3.6s1.62-3.6 3.6-3.6 3.6 1.62 3.6 3.6-1.62 3.6-3.6 3.6z";
inline constexpr QStringView addStore =
    u"M15 17h2v-3h1v-2l-1-5H2l-1 5v2h1v6h9v-6h4v3zm-6 1H4v-4h5v4zM2 2h15v2H2zM20 18v-3h-2v3h-3v2h3v3h2v-3h"
    u"3v-2z";
// Both columns hold a tile of 10 and one of 6 units with a gap of 2, in opposite order, so each
// column fills 18 units and the lower edges align.
inline constexpr QStringView dashboard = u"M3 13h8V3H3v10zm0 8h8v-6H3v6zm10 0h8V11h-8v10zm0-18v6h8V3h-8z";
inline constexpr QStringView pointOfSale =
    u"M17 2H7c-1.1 0-2 .9-2 2v2c0 1.1.9 2 2 2h10c1.1 0 2-.9 2-2V4c0-1.1-.9-2-2-2zm0 4H7V4h10v2zm3 16H4c-1."
    u"1 0-2-.9-2-2v-1h20v1c0 1.1-.9 2-2 2zm-1.47-11.81A2 2 0 0016.7 9H7.3c-.79 0-1.51.47-1.83 1.19L2 18h20"
    u"l-3.47-7.81z";
// Repeats pointOfSale and adds one last subpath that hollows the body from y 11 to 16, so a change
// to the shared part belongs in both.
inline constexpr QStringView pointOfSaleOutlined =
    u"M17 2H7c-1.1 0-2 .9-2 2v2c0 1.1.9 2 2 2h10c1.1 0 2-.9 2-2V4c0-1.1-.9-2-2-2zm0 4H7V4h10v2zm3 16H4c-1."
    u"1 0-2-.9-2-2v-1h20v1c0 1.1-.9 2-2 2zm-1.47-11.81A2 2 0 0016.7 9H7.3c-.79 0-1.51.47-1.83 1.19L2 18h20"
    u"l-3.47-7.81zM5.07 16l2.23-5h9.4l2.23 5H5.07z";
inline constexpr QStringView shoppingBagOutlined =
    u"M18 6h-2c0-2.21-1.79-4-4-4S8 3.79 8 6H6c-1.1 0-2 .9-2 2v12c0 1.1.9 2 2 2h12c1.1 0 2-.9 2-2V8c0-1.1-."
    u"9-2-2-2zm-6-2c1.1 0 2 .9 2 2h-4c0-1.1.9-2 2-2zm6 16H6V8h2v2c0 .55.45 1 1 1s1-.45 1-1V8h4v2c0 .55.45 "
    u"1 1 1s1-.45 1-1V8h2v12z";
// The inner outline has no z but returns to its start: (7, 10.19) plus (5, -4.5) gives (12, 5.69).
// It runs against the outer one and so hollows the house.
inline constexpr QStringView homeOutlined = u"M12 5.69l5 4.5V18h-2v-6H9v6H7v-7.81l5-4.5M12 3L2 12h3v8h6v-6h2v6h6v-8h3L12 3z";
// The m0 9 follows an open subpath, so it counts from the end of the head's hole. That works
// because the curve ends where it began, at (12, 5.9), and gives (12, 14.9).
inline constexpr QStringView personOutline =
    u"M12 5.9c1.16 0 2.1.94 2.1 2.1s-.94 2.1-2.1 2.1S9.9 9.16 9.9 8s.94-2.1 2.1-2.1m0 9c2.97 0 6.1 1.46 6."
    u"1 2.1v1.1H5.9V17c0-.64 3.13-2.1 6.1-2.1M12 4C9.79 4 8 5.79 8 8s1.79 4 4 4 4-1.79 4-4-1.79-4-4-4zm0 9"
    u"c-2.67 0-8 1.34-8 4v3h16v-3c0-2.66-5.33-4-8-4z";
inline constexpr QStringView sparkle =
    u"M19 9l1.25-2.75L23 5l-2.75-1.25L19 1l-1.25 2.75L15 5l2.75 1.25L19 9zm-7.5.5L9 4 6.5 9.5 1 12l5.5 2.5"
    u"L9 20l2.5-5.5L17 12l-5.5-2.5zM19 15l-1.25 2.75L15 19l2.75 1.25L19 23l1.25-2.75L23 19l-2.75-1.25L19 1"
    u"5z";
// Adds to the shapes of sparkle a last subpath that hollows the big star around (9, 12); the two
// small stars stay solid.
inline constexpr QStringView sparkleOutlined =
    u"M19 9l1.25-2.75L23 5l-2.75-1.25L19 1l-1.25 2.75L15 5l2.75 1.25L19 9zm0 6l-1.25 2.75L15 19l2.75 1.25L"
    u"19 23l1.25-2.75L23 19l-2.75-1.25L19 15zm-7.5-5.5L9 4 6.5 9.5 1 12l5.5 2.5L9 20l2.5-5.5L17 12l-5.5-2."
    u"5zM9.99 12.99L9 15.17l-.99-2.18L5.83 12l2.18-.99L9 8.83l.99 2.18 2.18.99-2.18.99z";
// Spans 2 to 22, so with the grid drawn at 24 pixels the disc is 20 wide.
inline constexpr QStringView circle = u"M12 2C6.47 2 2 6.47 2 12s4.47 10 10 10 10-4.47 10-10S17.53 2 12 2z";
// A choice among several: a ring, and a ring around a dot once chosen.
inline constexpr QStringView radioUnchecked =
    u"M12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm0 18c-4.42 0-8-3.58-8-8s3.58-8 8-8 8 3.58 8 8-3.58 8-8 8z";
// From the inside out: a dot of radius 5, a hole of radius 8 and a disc of radius 10. This leaves
// a gap of 3 and a ring of 2, the ring radioUnchecked has, so choosing an entry just adds the dot.
inline constexpr QStringView radioChecked =
    u"M12 7c-2.76 0-5 2.24-5 5s2.24 5 5 5 5-2.24 5-5-2.24-5-5-5zm0-5C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 "
    u"12 2zm0 18c-4.42 0-8-3.58-8-8s3.58-8 8-8 8 3.58 8 8-3.58 8-8 8z";
// The doorway is open in the outline from x 7 to 17, so the three crates in it are solid squares
// and not holes.
inline constexpr QStringView warehouse = u"M22 21V7L12 3 2 7v14h5v-9h10v9h5zm-11-2H9v2h2v-2zm2-3h-2v2h2v-2zm2 3h-2v2h2v-2z";
// The bookmark is a hole from x 6 to 11; its lower edge rises to (8.5, 10.5) to form the ribbon's
// notch.
inline constexpr QStringView book =
    u"M18 2H6c-1.1 0-2 .9-2 2v16c0 1.1.9 2 2 2h12c1.1 0 2-.9 2-2V4c0-1.1-.9-2-2-2zM6 4h5v8l-2.5-1.5L6 12V4"
    u"z";
// The hole covers the right-hand page only, so the left-hand page stays solid.
inline constexpr QStringView openBook =
    u"M21 5c-1.11-.35-2.33-.5-3.5-.5-1.95 0-4.05.4-5.5 1.5-1.45-1.1-3.55-1.5-5.5-1.5S2.45 4.9 1 6v14.65c0 "
    u".25.25.5.5.5.1 0 .15-.05.25-.05C3.1 20.45 5.05 20 6.5 20c1.95 0 4.05.4 5.5 1.5 1.35-.85 3.8-1.5 5.5-"
    u"1.5 1.65 0 3.35.3 4.75 1.05.1.05.15.05.25.05.25 0 .5-.25.5-.5V6c-.6-.45-1.25-.75-2-1zm0 13.5c-1.1-.3"
    u"5-2.3-.5-3.5-.5-1.7 0-4.15.65-5.5 1.5V8c1.35-.85 3.8-1.5 5.5-1.5 1.2 0 2.4.15 3.5.5v11.5z";
// The bars share the base line y 19 and are 9.8, 14 and 6 units tall. Editing a height means
// moving the top and keeping that base.
inline constexpr QStringView barChart = u"M5 9.2h3V19H5zM10.6 5h2.8v14h-2.8zm5.6 8H19v6h-2.8z";
inline constexpr QStringView percent =
    u"M7.5 11C9.43 11 11 9.43 11 7.5S9.43 4 7.5 4 4 5.57 4 7.5 5.57 11 7.5 11zm0-5C8.33 6 9 6.67 9 7.5S8.3"
    u"3 9 7.5 9 6 8.33 6 7.5 6.67 6 7.5 6zM4 18.59L18.59 4 20 5.41 5.41 20zM16.5 13c-1.93 0-3.5 1.57-3.5 3"
    u".5s1.57 3.5 3.5 3.5 3.5-1.57 3.5-3.5-1.57-3.5-3.5-3.5zm0 5c-.83 0-1.5-.67-1.5-1.5s.67-1.5 1.5-1.5 1."
    u"5.67 1.5 1.5-.67 1.5-1.5 1.5z";
// The rupee sign (a fixed discount).
inline constexpr QStringView rupee =
    u"M13.66 7c-.56-1.18-1.76-2-3.16-2H6V3h12v2h-3.26c.48.58.84 1.26 1.05 2H18v2h-2.02c-.25 2.8-2.61 5-5.48 5h-"
    u".73l6.73 7h-2.77L7 14v-2h3.5c1.76 0 3.22-1.3 3.46-3H6V7h7.66z";
// The bars are holes. The middle one is in two parts, y 10 to 12 and 14 to 17, so a solid strip of
// 2 units crosses it.
inline constexpr QStringView analytics =
    u"M19 3H5c-1.1 0-2 .9-2 2v14c0 1.1.9 2 2 2h14c1.1 0 2-.9 2-2V5c0-1.1-.9-2-2-2zM9 17H7v-5h2v5zm4 0h-2v-"
    u"3h2v3zm0-5h-2v-2h2v2zm4 5h-2V7h2v10z";
// The corner squares run anticlockwise and their inner squares clockwise, which makes the inner
// ones holes. The loose modules are solid squares of 2 units.
inline constexpr QStringView qrCode =
    u"M3 11h8V3H3v8zm2-6h4v4H5V5zM3 21h8v-8H3v8zm2-6h4v4H5v-4zM13 3v8h8V3h-8zm6 6h-4V5h4v4zM19 19h2v2h-2zM"
    u"13 13h2v2h-2zM15 15h2v2h-2zM13 17h2v2h-2zM15 19h2v2h-2zM17 17h2v2h-2zM17 13h2v2h-2zM19 15h2v2h-2z";
inline constexpr QStringView manageAccounts =
    u"M10 12c2.21 0 4-1.79 4-4s-1.79-4-4-4-4 1.79-4 4 1.79 4 4 4zm.67 1.02C10.45 13.01 10.23 13 10 13c-2.4"
    u"2 0-4.68.67-6.61 1.82-.88.52-1.39 1.5-1.39 2.53V20h9.26c-.79-1.13-1.26-2.51-1.26-4 0-1.07.25-2.07.67"
    u"-2.98zM20.75 16c0-.22-.03-.42-.06-.63l1.14-1.01-1-1.73-1.45.49c-.32-.27-.68-.48-1.08-.63L18 11h-2l-."
    u"3 1.49c-.4.15-.76.36-1.08.63l-1.45-.49-1 1.73 1.14 1.01c-.03.21-.06.41-.06.63s.03.42.06.63l-1.14 1.0"
    u"1 1 1.73 1.45-.49c.32.27.68.48 1.08.63L16 21h2l.3-1.49c.4-.15.76-.36 1.08-.63l1.45.49 1-1.73-1.14-1."
    u"01c.03-.21.06-.41.06-.63zM17 18c-1.1 0-2-.9-2-2s.9-2 2-2 2 .9 2 2-.9 2-2 2z";
// The door frame is open on the right, and the arrow's shaft starts at x 8, within the frame, so
// it appears to pass through the opening.
inline constexpr QStringView logout =
    u"M17 7l-1.41 1.41L18.17 11H8v2h10.17l-2.58 2.58L17 17l5-5zM4 5h8V3H4c-1.1 0-2 .9-2 2v14c0 1.1.9 2 2 2"
    u"h8v-2H4V5z";
inline constexpr QStringView keyboard =
    u"M20 5H4c-1.1 0-1.99.9-1.99 2L2 17c0 1.1.9 2 2 2h16c1.1 0 2-.9 2-2V7c0-1.1-.9-2-2-2zm-9 3h2v2h-2V8zm0"
    u" 3h2v2h-2v-2zM8 8h2v2H8V8zm0 3h2v2H8v-2zm-1 2H5v-2h2v2zm0-3H5V8h2v2zm9 7H8v-2h8v2zm0-4h-2v-2h2v2zm0-"
    u"3h-2V8h2v2zm3 3h-2v-2h2v2zm0-3h-2V8h2v2z";
// Three quarters of a ring with radii 6 and 8 around (12, 13). The centre is one unit low to leave
// room for the arrowhead, which starts at y 1.
inline constexpr QStringView replay = u"M12 5V1L7 6l5 5V7c3.31 0 6 2.69 6 6s-2.69 6-6 6-6-2.69-6-6H4c0 4.42 3.58 8 8 8s8-3.58 8-8-3.58-8-8-8z";
// The half links have an outer radius of 5 and an inner one of 3.1, and the 1.9 left over is the
// v1.9 step that closes their ends.
inline constexpr QStringView link = u"M3.9 12c0-1.71 1.39-3.1 3.1-3.1h4V7H7c-2.76 0-5 2.24-5 5s2.24 5 5 5h4v-1.9H7c-1.71 0-3.1-1.39-3.1-3.1zM8 13h8v-2H8v2zm9-6h-4v1.9h4c1.71 0 3.1 1.39 3.1 3.1s-1.39 3.1-3.1 3.1h-4V17h4c2.76 0 5-2.24 5-5s-2.24-5-5-5z";
inline constexpr QStringView timer = u"M15 1H9v2h6V1zm-4 13h2V8h-2v6zm8.03-6.61l1.42-1.42c-.43-.51-.9-.99-1.41-1.41l-1.42 1.42C16.07 4.74 14.12 4 12 4c-4.97 0-9 4.03-9 9s4.02 9 9 9 9-4.03 9-9c0-2.12-.74-4.07-1.97-5.61zM12 20c-3.87 0-7-3.13-7-7s3.13-7 7-7 7 3.13 7 7-3.13 7-7 7z";
inline constexpr QStringView bug = u"M20 8h-2.81c-.45-.78-1.07-1.45-1.82-1.96L17 4.41 15.59 3l-2.17 2.17C12.96 5.06 12.49 5 12 5c-.49 0-.96.06-1.41.17L8.41 3 7 4.41l1.62 1.63C7.88 6.55 7.26 7.22 6.81 8H4v2h2.09c-.05.33-.09.66-.09 1v1H4v2h2v1c0 .34.04.67.09 1H4v2h2.81c1.04 1.79 2.97 3 5.19 3s4.15-1.21 5.19-3H20v-2h-2.09c.05-.33.09-.66.09-1v-1h2v-2h-2v-1c0-.34-.04-.67-.09-1H20V8zm-6 8h-4v-2h4v2zm0-4h-4v-2h4v2z";
inline constexpr QStringView callSplit = u"M14 4l2.29 2.29-2.88 2.88 1.42 1.42 2.88-2.88L20 10V4zm-4 0H4v6l2.29-2.29 4.71 4.7V20h2v-8.41l-5.29-5.3z";
inline constexpr QStringView addBox =
    u"M19 3H5c-1.11 0-2 .9-2 2v14c0 1.1.89 2 2 2h14c1.1 0 2-.9 2-2V5c0-1.1-.9-2-2-2zm-2 10h-4v4h-2v-4H7v-2h4V7h2v4h4v2z";
// The right eye is placed from the mouth's corner: (16, 17) plus (-1, -4) gives (15, 13), so
// moving the mouth's start moves that eye too.
inline constexpr QStringView robot =
    u"M20 9V7c0-1.1-.9-2-2-2h-3c0-1.66-1.34-3-3-3S9 3.34 9 5H6c-1.1 0-2 .9-2 2v2c-1.66 0-3 1.34-3 3s1.34 3 3 3v4"
    u"c0 1.1.9 2 2 2h12c1.1 0 2-.9 2-2v-4c1.66 0 3-1.34 3-3s-1.34-3-3-3zM7.5 11.5c0-.83.67-1.5 1.5-1.5s1.5.67 1.5 1.5"
    u"S9.83 13 9 13s-1.5-.67-1.5-1.5zM16 17H8v-2h8v2zm-1-4c-.83 0-1.5-.67-1.5-1.5S14.17 10 15 10s1.5.67 1.5 1.5"
    u"S15.83 13 15 13z";
// Uses the same rows as menu, with bars of 18, 12 and 6 units from top to bottom.
inline constexpr QStringView sort = u"M3 18h6v-2H3v2zM3 6v2h18V6H3zm0 7h12v-2H3v2z";
// Books and reports.
inline constexpr QStringView shieldTick =
    u"M12 1L3 5v6c0 5.55 3.84 10.74 9 12 5.16-1.26 9-6.45 9-12V5l-9-4zm-2 16l-4-4 1.41-1.41L10 14.17l6.59-6.59L18 9l-8 8z";
inline constexpr QStringView folderOpen =
    u"M20 6h-8l-2-2H4c-1.1 0-1.99.9-1.99 2L2 18c0 1.1.9 2 2 2h16c1.1 0 2-.9 2-2V8c0-1.1-.9-2-2-2zm0 12H4V8h16v10z";
// The bullets are centred at y 6, 12 and 18, and the bars at y 5 to 7, 11 to 13 and 17 to 19 are
// centred on them; a moved bar needs its bullet moved too.
inline constexpr QStringView listBulleted =
    u"M4 10.5c-.83 0-1.5.67-1.5 1.5s.67 1.5 1.5 1.5 1.5-.67 1.5-1.5-.67-1.5-1.5-1.5zm0-6c-.83 0-1.5.67-1.5 1.5S3.17 "
    u"7.5 4 7.5 5.5 6.83 5.5 6 4.83 4.5 4 4.5zm0 12c-.83 0-1.5.68-1.5 1.5s.68 1.5 1.5 1.5 1.5-.68 1.5-1.5-.67-1.5-1.5-1.5z"
    u"M7 19h14v-2H7v2zm0-6h14v-2H7v2zm0-8v2h14V5H7z";
// Spans x 2 to 21, so its axis is at 11.5: the roof's peak and the middle column sit half a unit
// left of the grid's centre.
inline constexpr QStringView bank =
    u"M4 10v7h3v-7H4zm6 0v7h3v-7h-3zM2 22h19v-3H2v3zm14-12v7h3v-7h-3zm-4.5-9L2 6v2h19V6l-9.5-5z";
inline constexpr QStringView trendingUp = u"M16 6l2.29 2.29-4.88 4.88-4-4L2 16.59 3.41 18l6-6 4 4 6.3-6.29L22 12V6z";
// The two arrows are half a turn apart about (12, 12): one tip is at (3, 15), the other at (21,
// 9).
inline constexpr QStringView swapHoriz = u"M6.99 11L3 15l3.99 4v-3H14v-2H6.99v-3zM21 9l-3.99-4v3H10v2h7.01v3L21 9z";
// The first triangle's tip ends at x 12.5 and the second starts at 13, so a gap of half a unit
// keeps them apart.
inline constexpr QStringView fastForward = u"M4 18l8.5-6L4 6v12zm9-12v12l8.5-6L13 6z";
// A cloud with an arrow up: uploading a file.
inline constexpr QStringView cloudUpload =
    u"M19.35 10.04C18.67 6.59 15.64 4 12 4 9.11 4 6.6 5.64 5.35 8.04 2.34 8.36 0 10.91 0 14c0 3.31 2.69 6 6 6h13"
    u"c2.76 0 5-2.24 5-5 0-2.64-2.05-4.78-4.65-4.96zM14 13v4h-4v-4H7l5-5 5 5h-3z";
// A closed padlock: something that cannot be changed here.
inline constexpr QStringView lock =
    u"M18 8h-1V6c0-2.76-2.24-5-5-5S7 3.24 7 6v2H6c-1.1 0-2 .9-2 2v10c0 1.1.9 2 2 2h12c1.1 0 2-.9 2-2V10c0-1.1-.9"
    u"-2-2-2zm-6 9c-1.1 0-2-.9-2-2s.9-2 2-2 2 .9 2 2-.9 2-2 2zm3.1-9H8.9V6c0-1.71 1.39-3.1 3.1-3.1 1.71 0 3.1 1.39 "
    u"3.1 3.1v2z";
// A spanner over a hammer: something still being built.
inline constexpr QStringView construction =
    u"M13.78 15.17l2.12-2.12 6.01 6.01-2.12 2.12zM17.5 10c1.93 0 3.5-1.57 3.5-3.5 0-.58-.16-1.12-.41-1.6l-2.7 2.7"
    u"-1.49-1.49 2.7-2.7c-.48-.25-1.02-.41-1.6-.41C15.57 3 14 4.57 14 6.5c0 .41.08.8.21 1.16l-1.85 1.85-1.78-1.78"
    u".71-.71-1.41-1.41L12 3.49c-1.17-1.17-3.07-1.17-4.24 0L4.22 7.03l1.41 1.41H2.81l-.71.71 3.54 3.54.71-.71V9.15"
    u"l1.41 1.41.71-.71 1.78 1.78-7.41 7.41 2.12 2.12L16.34 9.79c.36.13.75.21 1.16.21z";
inline constexpr QStringView flashOn = u"M7 2v11h3v9l7-12h-4l4-8z";
// The bolt keeps the extent of flashOn, x 7 to 17 and y 2 to 22, so switching between the two does
// not shift it.
inline constexpr QStringView flashOff =
    u"M3.27 3L2 4.27l5 5V13h3v9l3.58-6.14L17.73 20 19 18.73 3.27 3zM17 10h-4l4-8H7v2.18l8.46 8.46L17 10z";
// The control point at y -1.59 lies above the grid, but the curve it bends just reaches the top
// edge, so it is no sign of a misplaced shape.
inline constexpr QStringView cameraSwitch =
    u"M16 7h-1l-1-1h-4L9 7H8c-1.1 0-2 .9-2 2v6c0 1.1.9 2 2 2h8c1.1 0 2-.9 2-2V9c0-1.1-.9-2-2-2zm-4 7c-1.1 0-2-.9-2-2"
    u"s.9-2 2-2 2 .9 2 2-.9 2-2 2zM8.57.51l4.48 4.48V2.04c4.72.47 8.48 4.23 8.95 8.95h2C23.34 3.02 15.49-1.59 8.57.51z"
    u"m2.38 21.45c-4.72-.47-8.48-4.23-8.95-8.95H0c.66 7.97 8.51 12.58 15.43 10.48l-4.48-4.48v2.95z";
// The hole for the paper steps down around x 7 to 17, which leaves the clip solid from y 4 to 7.
inline constexpr QStringView contentPaste =
    u"M19 2h-4.18C14.4.84 13.3 0 12 0c-1.3 0-2.4.84-2.82 2H5c-1.1 0-2 .9-2 2v16c0 1.1.9 2 2 2h14c1.1 0 2-.9 2-2V4"
    u"c0-1.1-.9-2-2-2zm-7 0c.55 0 1 .45 1 1s-.45 1-1 1-1-.45-1-1 .45-1 1-1zm7 18H5V4h2v3h10V4h2v16z";
inline constexpr QStringView linkOff =
    u"M17 7h-4v1.9h4c1.71 0 3.1 1.39 3.1 3.1 0 1.43-.98 2.63-2.31 2.98l1.46 1.46C20.88 15.61 22 13.95 22 12c0-2.76"
    u"-2.24-5-5-5zm-1 4h-2.19l2 2H16zM2 4.27l3.11 3.11C3.29 8.12 2 9.91 2 12c0 2.76 2.24 5 5 5h4v-1.9H7c-1.71 0-3.1"
    u"-1.39-3.1-3.1 0-1.59 1.21-2.9 2.76-3.07L8.73 11H8v2h2.73L13 15.27V17h1.73l4.01 4L20 19.74 3.27 3 2 4.27z";
inline constexpr QStringView verified =
    u"M23 12l-2.44-2.79.34-3.69-3.61-.82-1.89-3.2L12 2.96 8.6 1.5 6.71 4.69 3.1 5.5l.34 3.7L1 12l2.44 2.79-.34 3.7"
    u" 3.61.82L8.6 22.5l3.4-1.47 3.4 1.46 1.89-3.19 3.61-.82-.34-3.69L23 12zm-12.91 4.72l-3.8-3.81 1.48-1.48 2.32"
    u" 2.33 5.85-5.87 1.48 1.48-7.33 7.35z";
// A video camera: recording a video.
inline constexpr QStringView videocam =
    u"M17 10.5V7c0-.55-.45-1-1-1H4c-.55 0-1 .45-1 1v10c0 .55.45 1 1 1h12c.55 0 1-.45 1-1v-3.5l4 4v-11l-4 4z";
// A face: a person's face recorded for recognition.
inline constexpr QStringView face =
    u"M9 11.75c-.69 0-1.25.56-1.25 1.25s.56 1.25 1.25 1.25 1.25-.56 1.25-1.25-.56-1.25-1.25-1.25zm6 0c-.69 0-1.25"
    u".56-1.25 1.25s.56 1.25 1.25 1.25 1.25-.56 1.25-1.25-.56-1.25-1.25-1.25zM12 2C6.48 2 2 6.48 2 12s4.48 10 10 "
    u"10 10-4.48 10-10S17.52 2 12 2zm0 18c-4.41 0-8-3.59-8-8 0-.29.02-.58.05-.86 2.36-1.05 4.23-2.98 5.21-5.37"
    u"C11.07 8.33 14.05 10 17.42 10c.78 0 1.53-.09 2.25-.26.21.71.33 1.47.33 2.26 0 4.41-3.59 8-8 8z";
} // namespace Icons
