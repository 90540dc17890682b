/*
 * Paints one ledger line from the texts its model gives by role, either as a table row or as a
 * card. m_wide decides both the height in sizeHint and the branch in paint, so after a switch the
 * view has to lay its rows out again. paint saves and restores the painter around everything,
 * which lets paintRow, paintCard and the badges change pen, brush and font. columns() gives the
 * shares for the row's widths, and paintRow picks each cell's content by the column's position in
 * that list.
 */
#include "gst/gst_ledger_line_delegate.h"
#include "gst/gst_ledger_line_model.h"
#include "gst/gst_ledger_parts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/tones.h"
#include "ui/kit/tone.h"
#include <QPainter>
#include <QPainterPath>

namespace {
// A purchase's lines in blue, a sale's in green.
Kit::Tone typeTone(bool purchase)
{
    // The model's flag is true only for exactly "PURCHASE", so credit and debit notes are drawn in
    // green too.
    return purchase ? Kit::Tone(Kit::Role::info, Kit::Shade::light) : Kit::Tone(Kit::Role::positive, Kit::Shade::dark);
}
} // namespace

const QList<QPair<QString, int>> &GstLedgerLineDelegate::columns()
{
    // The shares add up to 16. paintRow switches on the position, so a column moved, added or
    // removed here needs the same change in its cases.
    static const QList<QPair<QString, int>> list{
        {QStringLiteral("Date"), 2},    {QStringLiteral("Voucher"), 2}, {QStringLiteral("Party"), 3},
        {QStringLiteral("Item/HSN"), 2}, {QStringLiteral("Taxable"), 2}, {QStringLiteral("CGST"), 1},
        {QStringLiteral("SGST"), 1},    {QStringLiteral("IGST"), 1},    {QStringLiteral("Total"), 2}};
    return list;
}

QSize GstLedgerLineDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // A card takes 196 + 12 = 208 pixels; the last 12 are the gap that paint leaves blank below
    // it.
    return QSize(option.rect.width(), m_wide ? kRowHeight : kCardHeight + kCardGap);
}

void GstLedgerLineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_wide)
        paintRow(painter, option.rect, index);
    else
        paintCard(painter, option.rect.adjusted(0, 0, 0, -kCardGap), index);
    // Drawn last so that it lies over the content. The one pixel inset keeps the 2 pixel stroke
    // inside the item, and on a card the ring also stops above the gap. The brush has to be
    // cleared, since the badge or the tax box left a fill that would cover the text.
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(Kit::Tone(Kit::Role::accent).color(), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(option.rect.adjusted(1, 1, -1, m_wide ? -1 : -kCardGap - 1)), 8, 8);
    }
    painter->restore();
}



void GstLedgerLineDelegate::paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    const auto text = [&](int role) { return index.data(role).toString(); };
    // Kept because line and drawBadge change the painter's font; sizes are worked out from this
    // one, so the changes do not add up from cell to cell.
    const QFont base = painter->font();
    painter->fillRect(rect, Ground::surface());
    painter->setPen(Edge::divider());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());

    int total = 0;
    for (const auto &column : columns())
        total += column.second;
    const QRect inner = rect.adjusted(12, 6, -12, -6);
    int x = inner.left();
    const QList<QPair<QString, int>> &cols = columns();
    for (int c = 0; c < cols.size(); ++c) {
        // The last column takes what is left, so it absorbs the rounding of the divisions. For a
        // row 824 wide starting at 0, inner is 800 wide from 12: shares 1, 2 and 3 give 50, 100
        // and 150, the first eight columns reach x = 712, and the total gets 811 - 712 = 99.
        const int width = c == cols.size() - 1 ? inner.right() - x : inner.width() * cols[c].second / total;
        const QRect cell(x, inner.top(), width - 6, inner.height());
        const QRect top(cell.left(), cell.top(), cell.width(), cell.height() / 2);
        const QRect bottom(cell.left(), cell.top() + cell.height() / 2, cell.width(), cell.height() / 2);
        const auto line = [&](const QRect &where, const QString &value, const QColor &colour, double delta, bool bold,
                              Qt::Alignment align) {
            // The font is set first because the text is cut with the painter's own metrics;
            // measured with base, a bold text could overrun its cell.
            painter->setFont(GstParts::fontWith(base, delta, bold));
            painter->setPen(colour);
            painter->drawText(where, align | Qt::AlignVCenter,
                              QFontMetrics(painter->font()).elidedText(value, Qt::ElideRight, where.width()));
        };
        switch (c) {
        case 0:
            line(top, text(GstLedgerLineModel::DayMonthRole), Ink::text(), 0, true, Qt::AlignLeft);
            line(bottom, text(GstLedgerLineModel::YearRole), Ink::hint(), -1.5, false, Qt::AlignLeft);
            break;
        case 1: {
            line(top, text(GstLedgerLineModel::VoucherNumberRole), Ink::text(), 0, false, Qt::AlignLeft);
            const bool purchase = index.data(GstLedgerLineModel::IsPurchaseRole).toBool();
            const QColor colour = typeTone(purchase).color();
            GstParts::drawBadge(painter, bottom.topLeft(), text(GstLedgerLineModel::VoucherTypeRole), colour, GstParts::tint(colour, 36));
            break;
        }
        case 2: {
            painter->setFont(base);
            painter->setPen(Ink::text());
            // Word wrap can give the name two lines, so it is elided to about two cell widths: a
            // 144 pixel cell allows 280. The 8 pixels taken off leave some room for what is lost
            // where the line breaks.
            painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                              QFontMetrics(base).elidedText(text(GstLedgerLineModel::PartyRole), Qt::ElideRight,
                                                            cell.width() * 2 - 8));
            break;
        }
        case 3: {
            const QString item = text(GstLedgerLineModel::ItemRole);
            const QString hsn = text(GstLedgerLineModel::HsnRole);
            // When only one of the two is there, it is centred in the full cell height instead of
            // keeping its half; with neither the cell stays blank.
            if (!item.isEmpty())
                line(hsn.isEmpty() ? cell : top, item, Ink::text(), 0, false, Qt::AlignLeft);
            if (!hsn.isEmpty())
                line(item.isEmpty() ? cell : bottom, hsn, Ink::hint(), -1.5, false, Qt::AlignLeft);
            break;
        }
        case 4:
            line(cell, text(GstLedgerLineModel::TaxableRole), Ink::text(), 0, false, Qt::AlignRight);
            break;
        case 5:
        case 6:
        case 7: {
            const int role = c == 5 ? GstLedgerLineModel::CgstRole
                             : c == 6 ? GstLedgerLineModel::SgstRole
                                      : GstLedgerLineModel::IgstRole;
            line(cell, text(role), Ink::muted(), -1, false, Qt::AlignRight);
            break;
        }
        default:
            line(cell, text(GstLedgerLineModel::TotalRole), Kit::Tone(Kit::Role::info, Kit::Shade::light).color(), 0, true,
                 Qt::AlignRight);
            break;
        }
        x += width;
    }
    painter->setFont(base);
}

// Lays the card out by fixed offsets from rect.top(), made for a height of 196: the strip down to
// 40, the party at 48, the item at 68, the rule at 92, the figures from 98 and the tax box from
// 142 to 186. Moving one block means moving those below it, and kCardHeight with them.
void GstLedgerLineDelegate::paintCard(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    const auto text = [&](int role) { return index.data(role).toString(); };
    const QFont base = painter->font();
    const bool purchase = index.data(GstLedgerLineModel::IsPurchaseRole).toBool();
    const QColor typeColour = typeTone(purchase).color();
    // Half a pixel in, the one pixel outline falls on whole pixels instead of being spread over
    // two by the antialiasing.
    const QRectF card = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);

    QPainterPath shape;
    shape.addRoundedRect(card, 12, 12);
    painter->fillPath(shape, Ground::surface());
    painter->save();
    // The clip rounds the strip's top corners. The inner save and restore take it away again
    // before the outline is drawn, which it would cut to its inner half.
    painter->setClipPath(shape);
    painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), 40), GstParts::tint(typeColour, 24));
    painter->restore();
    painter->setPen(Edge::divider());
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(shape);

    // Header strip: the type badge, the voucher number and at the right the date.
    QRect badge;
    // The type's colour is the fill here and the text colour in the table. The drawn rectangle
    // comes back in badge, as its width depends on the text and the header starts after it.
    GstParts::drawBadge(painter, QPoint(rect.left() + 12, rect.top() + 10), text(GstLedgerLineModel::VoucherTypeRole),
              Ground::surface(), typeColour, &badge);
    painter->setFont(GstParts::fontWith(base, 0, true));
    painter->setPen(Ink::text());
    // A wider badge shortens the number: a 400 pixel card with an 80 pixel badge leaves 400 - 80 -
    // 110 = 210 pixels.
    const QRect header(badge.right() + 8, rect.top(), rect.width() - badge.width() - 110, 40);
    painter->drawText(header, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(painter->font()).elidedText(text(GstLedgerLineModel::VoucherNumberRole),
                                                               Qt::ElideRight, header.width()));
    painter->setFont(base);
    painter->setPen(Ink::muted());
    painter->drawText(QRect(rect.right() - 92, rect.top(), 80, 40), Qt::AlignRight | Qt::AlignVCenter,
                      text(GstLedgerLineModel::DayMonthRole));

    // The party and the item.
    const QRect body = rect.adjusted(12, 48, -12, 0);
    painter->setFont(GstParts::fontWith(base, 0, true));
    painter->setPen(Ink::text());
    painter->drawText(QRect(body.left(), body.top(), body.width(), 20), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(painter->font()).elidedText(text(GstLedgerLineModel::PartyRole), Qt::ElideRight,
                                                               body.width()));
    painter->setFont(base);
    painter->setPen(Ink::muted());
    painter->drawText(QRect(body.left(), body.top() + 20, body.width(), 18), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(base).elidedText(text(GstLedgerLineModel::ItemRole), Qt::ElideRight, body.width()));
    painter->setPen(Edge::divider());
    painter->drawLine(body.left(), body.top() + 44, body.right(), body.top() + 44);

    // Taxable at the left, the line total at the right.
    const int figures = body.top() + 50;
    painter->setFont(GstParts::fontWith(base, -1.5, false));
    painter->setPen(Ink::hint());
    painter->drawText(QRect(body.left(), figures, body.width() / 2, 16), Qt::AlignLeft, QStringLiteral("Taxable"));
    painter->drawText(QRect(body.center().x(), figures, body.width() / 2, 16), Qt::AlignRight, QStringLiteral("Total Amt"));
    painter->setFont(base);
    painter->setPen(Ink::text());
    painter->drawText(QRect(body.left(), figures + 16, body.width() / 2, 20), Qt::AlignLeft,
                      text(GstLedgerLineModel::TaxableRole));
    painter->setFont(GstParts::fontWith(base, 0, true));
    painter->setPen(Kit::Tone(Kit::Role::info, Kit::Shade::light).color());
    painter->drawText(QRect(body.center().x(), figures + 16, body.width() / 2, 20), Qt::AlignRight,
                      text(GstLedgerLineModel::TotalRole));

    // The three taxes in a light box.
    const QRect box(body.left(), figures + 44, body.width(), 44);
    painter->setPen(Qt::NoPen);
    painter->setBrush(Ground::quiet());
    painter->drawRoundedRect(box, 8, 8);
    const QString labels[3] = {QStringLiteral("CGST"), QStringLiteral("SGST"), QStringLiteral("IGST")};
    const int roles[3] = {GstLedgerLineModel::CgstRole, GstLedgerLineModel::SgstRole, GstLedgerLineModel::IgstRole};
    for (int i = 0; i < 3; ++i) {
        // Multiplying before dividing keeps the rounding loss from growing with i: in a box 377
        // wide the columns start 0, 125 and 251 pixels from its left. Each is 36 high, the label
        // in the upper 18 and the amount in the lower 18.
        const QRect column(box.left() + i * box.width() / 3, box.top() + 4, box.width() / 3, box.height() - 8);
        painter->setFont(GstParts::fontWith(base, -1.5, false));
        painter->setPen(Ink::hint());
        painter->drawText(column.adjusted(0, 0, 0, -column.height() / 2), Qt::AlignCenter, labels[i]);
        painter->setFont(base);
        painter->setPen(Ink::text());
        painter->drawText(column.adjusted(0, column.height() / 2, 0, 0), Qt::AlignCenter, text(roles[i]));
    }
    painter->setFont(base);
}
