#pragma once
#include "core/json.h"
#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QPagedPaintDevice;
class QPainter;

// The make-up of the PDF pages for one paper class: page width, margins and every size, in points
// unless the name says millimetres.
struct PdfPaperFormat
{
    enum class PaperClass { Narrow, Medium, A4 };

    PaperClass paperClass = PaperClass::Medium;
    double pageWidthMm = 70;
    QMarginsF formatMarginsMm;   // left, top, right, bottom; travel with the format only
    double contentMargin = 6;

    double storeName = 14;
    double line = 7.5;
    double grandTotal = 11;
    double thanks = 11;
    double logoBox = 50;
    double qrBox = 80;
    double qrSpace = 5;
    double nameShare = 3;
    double amountShare = 2;
    double quantityWidth = 30;
    double ticketTitle = 12;
    double ticketHeading = 9;
    double ticketItem = 13;
    double ticketItemsSpace = 5;
    double rowPad = 2;

    // Narrow up to 50.8 mm, A4 from 210 mm, medium between.
    static PaperClass classify(double widthInMm);
    static PdfPaperFormat forWidth(double widthInMm);
    bool isRoll() const { return paperClass != PaperClass::A4; }

    static constexpr double kPointsPerMm = 72.0 / 25.4;
    static constexpr double kA4WidthPt = 595.28;
    static constexpr double kA4HeightPt = 841.89;
};

// The bill and kitchen tickets of one order as PDF pages: "quick" (two tickets, then the bill),
// "ticket" or "invoice". A roll page is as tall as its content (at least 10 mm per product plus
// 120 mm); on A4 a print-out that does not fit continues on further pages.
class PdfBillDocument
{
public:
    // Lays the pages out. nullopt, with the reason in error, for an unknown print type or print data
    // of the wrong shape (a product name that is not text, say). A null logo prints no logo.
    static std::optional<PdfBillDocument> build(const QString &printType, const Json &payload, double widthInMm,
                                                const QImage &logo, const QDateTime &now, QString *error = nullptr);

    const PdfPaperFormat &paper() const { return m_paper; }
    // The page format handed to the printing service with the document (its margins included).
    QPageLayout pageLayout() const;
    QSizeF pageSizePt() const { return m_pageSize; }
    int pageCount() const { return int(m_pages.size()); }

    // Paints every page onto the device (its page size is set from pageLayout()). Text is laid out
    // in points: a device at 72 dots per inch shows it exactly as measured.
    bool paint(QPagedPaintDevice *device) const;
    // The finished PDF.
    QByteArray toPdf() const;

    // One laid-out piece of a page: its height and how it is drawn at a given top.
    struct Block
    {
        double height = 0;
        std::function<void(QPainter &painter, double top)> draw;
    };

private:
    PdfPaperFormat m_paper;
    QSizeF m_pageSize;
    QList<QList<std::shared_ptr<const Block>>> m_pages;
};
