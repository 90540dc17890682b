/*
 * Draws a strip of paper for one receipt layout and lets its width slide when the layout's
 * characters per line change. setLayoutConfig stores the layout, settles or animates m_paperWidth,
 * and asks for a new size and a repaint; each step of the animation writes m_paperWidth and asks
 * for the same two things. sizeHint and paintEvent both run paint, the first without a painter to
 * measure and the second with one to draw, so size and content come from the same arithmetic. The
 * items are rebuilt from m_layout through LayoutPreviewModel on each pass.
 */
#include "printing/layout_preview.h"
#include "printing/layout_preview_model.h"
#include "ui/theme/icons.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include "ui/kit/tone.h"
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {
constexpr double kSideMargin = 14;
constexpr double kTopMargin = 20;
constexpr double kBreakGap = 4;

// Sizes are whole pixels, so a base size of 11.5 becomes 12 and 13.5 becomes 14. Measuring and
// drawing both take their fonts from here, which keeps the two in step.
QFont monoFont(double size, bool bold)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(qRound(size));
    font.setBold(bold);
    return font;
}
} // namespace

LayoutPreview::LayoutPreview(QWidget *parent) : QWidget(parent), m_widthAnimation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("layoutPreview"));
    m_widthAnimation->setDuration(kWidthAnimationMs);
    m_widthAnimation->setEasingCurve(QEasingCurve::InOutCubic);
    // sizeHint depends on m_paperWidth, so a step of the slide must call updateGeometry as well as
    // update; a repaint alone would leave the parent layout with the old size.
    connect(m_widthAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_paperWidth = value.toDouble();
        updateGeometry();
        update();
    });
    // The fixed vertical policy makes a parent layout give the widget exactly the height sizeHint
    // measured.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int LayoutPreview::targetPaperWidth() const
{
    return LayoutPreviewModel::containerWidth(m_layout.paperWidthChars);
}

void LayoutPreview::setLayoutConfig(const ReceiptLayoutConfig &layout)
{
    m_layout = layout;
    const int target = targetPaperWidth();
    // The first layout takes its width at once, so the preview does not open with a slide from the
    // default of 320.
    if (!m_hasLayout) {
        m_hasLayout = true;
        m_paperWidth = target;
    } else if (std::abs(m_paperWidth - target) > 0.5
               && (m_widthAnimation->state() != QAbstractAnimation::Running || m_widthAnimation->endValue().toInt() != target)) {
        m_widthAnimation->stop();
        // Starting from the width shown now lets a change in mid-slide carry on without a jump.
        // From 32 to 42 characters the slide runs from 240 to 290 pixels.
        m_widthAnimation->setStartValue(m_paperWidth);
        m_widthAnimation->setEndValue(double(target));
        m_widthAnimation->start();
    }
    setAccessibleName(shownTexts().join(QLatin1Char('\n')));
    updateGeometry();
    update();
}

// Walks the same items as paint, so a new kind that carries text needs a case here too. A Row
// becomes one text such as "Subtotal ₹850"; gaps, the logo, the QR code and break lines add
// nothing.
QStringList LayoutPreview::shownTexts() const
{
    QStringList texts{LayoutPreviewModel::typeBadge(m_layout.type), LayoutPreviewModel::sizeBadge(m_layout.globalFontSize),
                      LayoutPreviewModel::widthBadge(m_layout.paperWidthChars)};
    for (const LayoutPreviewModel::Item &item : LayoutPreviewModel::items(m_layout)) {
        switch (item.kind) {
        case LayoutPreviewModel::Kind::Text:
            texts << item.text;
            break;
        case LayoutPreviewModel::Kind::Row:
            texts << item.text + QLatin1Char(' ') + item.right;
            break;
        case LayoutPreviewModel::Kind::TableRow:
            texts << item.text + QLatin1Char(' ') + item.middle + QLatin1Char(' ') + item.right;
            break;
        default:
            break;
        }
    }
    if (const QString cut = LayoutPreviewModel::autoCutText(m_layout); !cut.isEmpty())
        texts << cut;
    return texts;
}

QSize LayoutPreview::sizeHint() const
{
    // The width gets 12 pixels on either side of the paper, so 290 gives 314. paint answers the y
    // of the paper's lower edge, with its offset of 12 from the top already counted. Rounding up
    // keeps fractions from being cut off.
    return QSize(int(std::ceil(m_paperWidth)) + 24, int(std::ceil(paint(nullptr))) + 24);
}

void LayoutPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(&painter);
}

namespace {

// The first row: the type, size and width badges centred in `row`; the type badge leads with a page icon.
void paintBadgeRow(QPainter *p, const QStringList &badges, const QFont &badgeFont, const QRectF &row)
{
    p->setFont(badgeFont);
    // The type badge leads with a page icon as tall as its text.
    const double typeIcon = QFontMetricsF(badgeFont).height();
    QList<double> widths;
    double total = 0;
    for (int i = 0; i < badges.size(); ++i) {
        // The 12 is 6 pixels of padding on each side of the text. The first badge also holds the
        // icon and a gap of 3 pixels after it.
        widths << QFontMetricsF(badgeFont).horizontalAdvance(badges[i]) + 12 + (i == 0 ? typeIcon + 3 : 0);
        total += widths.last() + 4;
    }
    double x = row.left() + (row.width() - total) / 2;
    for (int i = 0; i < badges.size(); ++i) {
        QRectF box(x, row.top(), widths[i], row.height());
        p->setPen(Qt::NoPen);
        p->setBrush(i == 0 ? Ground::hover() : Kit::Tone(Kit::Role::accent, Kit::Shade::fill).color());
        p->drawRoundedRect(box, 4, 4);
        if (i == 0) {
            paintSvgIcon(*p, QRectF(box.left() + 6, box.center().y() - typeIcon / 2, typeIcon, typeIcon), Icons::document,
                         Ink::muted());
            // Moving the left edge past the icon centres the text in what remains and leaves the 3
            // pixel gap. The step to the next badge uses widths[i], as the box is narrower by now.
            box.setLeft(box.left() + typeIcon + 3);
        }
        p->setPen(i == 0 ? Ink::muted() : Kit::Tone(Kit::Role::accent).color());
        p->drawText(box, Qt::AlignCenter, badges[i]);
        x += widths[i] + 4;
    }
}

} // namespace

// Runs in two passes: the first gives each item a top and a height, the second draws at those
// places. The widget's own width only moves the paper sideways and does not enter the height, so
// sizeHint can call this before the widget has its final size.
double LayoutPreview::paint(QPainter *p) const
{
    const double base = LayoutPreviewModel::baseFontSize(m_layout.globalFontSize);
    const double title = LayoutPreviewModel::titleFontSize(m_layout.globalFontSize);
    // The paper is centred, but its left edge stays at 12 or more, so in a narrow widget the
    // overrun is at the right.
    const double paperLeft = std::max(12.0, (width() - m_paperWidth) / 2);
    const double inner = m_paperWidth - 2 * kSideMargin;
    const double left = paperLeft + kSideMargin;

    // Measure first (the paper is drawn behind the content), then draw.
    double y = 12 + kTopMargin;
    const QFont badgeFont = monoFont(base * 0.9, true);
    const double badgeHeight = QFontMetricsF(badgeFont).height() + 6;
    const double firstRowTop = y;
    y += badgeHeight + 12;

    // This list must live until the drawing ends and must not change, because each Placed holds a
    // pointer into it.
    const QList<LayoutPreviewModel::Item> items = LayoutPreviewModel::items(m_layout);
    struct Placed
    {
        const LayoutPreviewModel::Item *item;
        double top;
        double height;
    };
    QList<Placed> placed;
    for (const LayoutPreviewModel::Item &item : items) {
        double h = 0;
        switch (item.kind) {
        case LayoutPreviewModel::Kind::Gap:
            // A gap of 0.4 at a base size of 10 is 4 pixels.
            h = item.height * base;
            break;
        case LayoutPreviewModel::Kind::Logo:
        case LayoutPreviewModel::Kind::QrCode:
            h = item.kind == LayoutPreviewModel::Kind::Logo ? 32 : item.side;
            break;
        case LayoutPreviewModel::Kind::BreakLine:
            h = QFontMetricsF(monoFont(base, false)).height() + 2 * kBreakGap;
            break;
        default: {
            // The drawing loop chooses size and weight by the same rule. Change both together, or
            // the text will no longer fit the height measured for it.
            const QFont font = monoFont(item.style == LayoutPreviewModel::Style::Title ? title : base,
                                        item.style != LayoutPreviewModel::Style::Normal);
            h = QFontMetricsF(font).height();
        }
        }
        placed.append({&item, y, h});
        y += h;
    }
    const QString cut = LayoutPreviewModel::autoCutText(m_layout);
    double cutTop = 0;
    if (!cut.isEmpty()) {
        y += 8;
        cutTop = y;
        y += badgeHeight + 4;
    }
    const double paperBottom = y + kTopMargin;
    if (!p)
        return paperBottom;

    // The paper.
    const QRectF paper(paperLeft, 12, m_paperWidth, paperBottom - 12);
    p->setPen(Qt::NoPen);
    // The shadow is the paper's shape moved down by 2 pixels; the page drawn over it leaves only
    // the lower rim in view.
    p->setBrush(AppTheme::withAlpha(Ground::scrim(), 25));
    p->drawRoundedRect(paper.translated(0, 2), 4, 4);
    p->setBrush(Ground::page());
    p->setPen(QPen(Edge::field(), 1));
    p->drawRoundedRect(paper, 4, 4);

    // First row: type, size and width badges, centred.
    const QStringList badges{LayoutPreviewModel::typeBadge(m_layout.type), LayoutPreviewModel::sizeBadge(m_layout.globalFontSize),
                             LayoutPreviewModel::widthBadge(m_layout.paperWidthChars)};
    paintBadgeRow(p, badges, badgeFont, QRectF(paperLeft, firstRowTop, m_paperWidth, badgeHeight));

    const QColor normalColor = Ink::muted();
    const QColor strongColor = Ink::text();
    p->save();
    // Break lines are far longer than the paper is wide and rely on this clip. It stays 1 pixel
    // inside so that the border is not painted over, and restore lifts it before the cut mark is
    // drawn.
    p->setClipRect(paper.adjusted(1, 1, -1, -1));
    for (const Placed &place : placed) {
        const LayoutPreviewModel::Item &item = *place.item;
        const QRectF box(left, place.top, inner, place.height);
        const bool strong = item.style != LayoutPreviewModel::Style::Normal;
        p->setFont(monoFont(item.style == LayoutPreviewModel::Style::Title ? title : base, strong));
        p->setPen(strong ? strongColor : normalColor);
        switch (item.kind) {
        case LayoutPreviewModel::Kind::Text:
            p->drawText(box, int(item.alignment | Qt::AlignVCenter), item.text);
            break;
        case LayoutPreviewModel::Kind::Row:
            p->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, item.text);
            p->drawText(box, Qt::AlignRight | Qt::AlignVCenter, item.right);
            break;
        case LayoutPreviewModel::Kind::TableRow: {
            // A paper of 320 leaves 292 inside the margins, so the columns are 146, 58.4 and 87.6
            // pixels wide.
            const double unit = inner / 10;
            p->drawText(QRectF(left, place.top, unit * 5, place.height), Qt::AlignLeft | Qt::AlignVCenter, item.text);
            p->drawText(QRectF(left + unit * 5, place.top, unit * 2, place.height), Qt::AlignCenter, item.middle);
            p->drawText(QRectF(left + unit * 7, place.top, unit * 3, place.height), Qt::AlignRight | Qt::AlignVCenter, item.right);
            break;
        }
        case LayoutPreviewModel::Kind::Logo:
            paintSvgIcon(*p, QRectF(left + (inner - 32) / 2, place.top, 32, 32), Icons::image, Ink::hint());
            break;
        case LayoutPreviewModel::Kind::QrCode: {
            const QRectF square(left + (inner - item.side) / 2, place.top, item.side, item.side);
            p->setPen(QPen(Edge::field(), 1));
            p->setBrush(Qt::NoBrush);
            p->drawRoundedRect(square, 4, 4);
            // A square of 60 gets an icon of 39, centred.
            const double icon = item.side * 0.65;
            paintSvgIcon(*p, QRectF(square.center().x() - icon / 2, square.center().y() - icon / 2, icon, icon),
                         Icons::qrCode, strongColor);
            break;
        }
        case LayoutPreviewModel::Kind::BreakLine: {
            QFont font = monoFont(base, false);
            font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
            p->setFont(font);
            p->setPen(Ink::hint());
            // Uses the full paper width, not the inner one, so that the line runs from edge to
            // edge, and takes off the kBreakGap that was added above and below when measuring.
            p->drawText(QRectF(paperLeft, place.top + kBreakGap, m_paperWidth, place.height - 2 * kBreakGap),
                        Qt::AlignHCenter | Qt::AlignVCenter, item.text);
            break;
        }
        case LayoutPreviewModel::Kind::Gap:
            break;
        }
    }
    p->restore();

    if (!cut.isEmpty()) {
        p->setFont(badgeFont);
        // Of the 32 extra pixels, 20 hold the icon (6 of padding and 14 of icon) and 12 are the
        // text's own padding, 6 on each side.
        const double w = QFontMetricsF(badgeFont).horizontalAdvance(cut) + 32;
        const QRectF chip(paperLeft + (m_paperWidth - w) / 2, cutTop, w, badgeHeight);
        p->setPen(Qt::NoPen);
        const Kit::Tone cutInk(Kit::Role::negative, Kit::Shade::light);
        p->setBrush(cutInk.faded(30).color());
        p->drawRoundedRect(chip, 6, 6);
        paintSvgIcon(*p, QRectF(chip.left() + 6, chip.top() + (badgeHeight - 14) / 2, 14, 14), Icons::scissors,
                     cutInk.color());
        p->setPen(cutInk.color());
        p->drawText(chip.adjusted(20, 0, 0, 0), Qt::AlignCenter, cut);
    }
    return paperBottom;
}
