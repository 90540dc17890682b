#pragma once
#include "printing/receipt_layout_config.h"
#include <QList>
#include <QString>

// What the editor's live preview draws for one layout: a strip of paper as wide as the layout's
// characters per line, the enabled sections in order filled with sample data, the break lines
// between them and the auto-cut mark.
class LayoutPreviewModel
{
public:
    LayoutPreviewModel() = delete;

    enum class Style { Normal, Bold, Title };
    enum class Kind {
        Text,        // one line of text
        Row,         // a label at the left, an amount at the right
        TableRow,    // three columns 5 : 2 : 3 (the items table)
        Gap,         // empty space of `height` times the base size
        Logo,        // an image placeholder
        QrCode,      // a square of `side` pixels
        BreakLine,   // the break character repeated
    };
    struct Item
    {
        Kind kind = Kind::Text;
        QString text;
        QString right;   // Row: the amount; TableRow: the amount column
        QString middle;  // TableRow: the quantity column
        Style style = Style::Normal;
        Qt::Alignment alignment = Qt::AlignLeft;
        double height = 0;   // Gap: in base sizes
        int side = 0;        // QrCode
        QString sectionId;
    };

    static QString breakLineChar(const QString &style);
    static int containerWidth(int paperWidthChars);
    static double baseFontSize(int globalFontSize);
    static double titleFontSize(int globalFontSize);
    // "Receipt" or "KOT" (drawn after a page icon), then the size badge and the width badge.
    static QString typeBadge(const QString &type);
    static QString sizeBadge(int globalFontSize);
    static QString widthBadge(int paperWidthChars);
    // Empty when auto-cut is off.
    static QString autoCutText(const ReceiptLayoutConfig &layout);

    // The items of the paper below its first row, top to bottom.
    static QList<Item> items(const ReceiptLayoutConfig &layout);
    static QList<Item> sectionItems(const ReceiptSection &section, const ReceiptLayoutConfig &layout);
};
