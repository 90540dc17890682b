#pragma once
#include <QColor>
#include <Qt>
#include <QString>

class QWidget;

// A widget asks here for its look by the palette's colours; the sheet that says it is written only here,
// so areas never write one. What a look cannot say (states such as :hover, gradients, sub-controls) is
// the rare sheet an area keeps.
namespace Look {

// Words: their ink, and their size (px) and weight where they differ from the widget's font.
struct Text
{
    QColor ink;       // invalid: the inherited ink
    int px = 0;       // 0: the font's size
    int weight = 0;   // 0: the font's weight (400 plain, 600 semi-bold, 700 bold)
    int letterSpacing = 0;   // px between letters (small capitals' headings)
};
void text(QWidget *widget, const Text &text);
void text(QWidget *widget, const QColor &ink, int px = 0, int weight = 0);

// A box: its fill, corners and border, its padding, and the words in it. The look is the widget's own
// (whatever its object name, then or later): boxes and words inside it keep theirs.
struct Box
{
    QColor fill;            // invalid: no fill of its own
    int radius = 0;
    QColor border;          // invalid: no border
    int borderWidth = 1;
    QString padding;        // such as "4px 10px"; empty: the style's
    Text words;             // the ink and font of the text the box itself shows (a label's)
    QColor hoverFill;       // the fill under the pointer (buttons); invalid: unchanged
    QColor focusBorder;     // the border while it has the keyboard (fields); invalid: unchanged
    QColor gradientEnd;     // a fill running from `fill` to this; invalid: a plain fill
    Qt::Orientations gradientRun = Qt::Horizontal | Qt::Vertical;   // both: corner to corner
    bool textLeft = false;  // a button's words at its left, as in a list of rows
    int focusBorderWidth = 0;   // 0: borderWidth
    // The theme's box stays, with its states (a text button's hover): only a fill or border colour given
    // here recolours it, and a ruled edge replaces its border.
    bool themeGround = false;
    bool dashed = false;        // the border dashed (a drop zone's); the keyboard's focus draws it solid

    // Only some edges ruled (a header's lower line): the border on these alone, with square corners
    // unless a radius is given. Empty: all four.
    Qt::Edges borderEdges = {};
    // Only one side's corners rounded (a sheet's top): Qt::TopEdge or Qt::BottomEdge. Empty: all four.
    Qt::Edges roundedEdge = {};

    // States of a button or chip; an invalid colour leaves that part as it is.
    QColor hoverBorder;
    QColor hoverInk;
    QColor pressedFill;
    QColor checkedFill;
    QColor checkedBorder;
    QColor checkedInk;
    QColor disabledFill;
    QColor disabledInk;
    QColor disabledBorder;

    // The keyboard's place: a fill as well as the border (a row in a list), the border's width and the
    // padding while it shows (a thicker ring that keeps the words still).
    QColor focusFill;
    bool focusLikeHover = false;    // the hover's fill, border and width also say the keyboard's place
    QString focusPadding;
    int hoverBorderWidth = 0;       // 0: unchanged
    int checkedBorderWidth = 0;     // 0: unchanged
    int checkedWeight = 0;          // the words' weight once chosen; 0: unchanged

    // Square corners also where the theme rounds the widget's kind (a push button made a list row).
    bool square = false;
};
void box(QWidget *widget, const Box &box);

// The sheets the two write, for a caller that must add a state the look cannot say.
QString textSheet(const Text &text);
QString boxSheet(QWidget *widget, const Box &box);

} // namespace Look
