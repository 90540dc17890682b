/*
 * Turns the outstanding report's JSON into ready texts and tones, and paints each party as a card
 * from them. Both the delegate's painting and the model's accessible text go through partyCard(),
 * so what is read aloud matches what is drawn. partyCard() in turn uses aging() and amount(), and
 * leaves colours as tones until outstandingColor() resolves them while painting. paint() and
 * sizeHint() share one vertical layout: a step changed in one has to be changed in the other.
 */
#include "statements/outstanding_parties.h"
#include "core/format.h"
#include "core/readable_records.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/tones.h"
#include "ui/kit/tone.h"
#include <QPainter>
#include <iterator>

namespace {
// Gives a reference into the map itself, so it is good only as long as the map lives. An absent
// key, an explicit null and a map that is no map all look the same to the caller: null.
const Json &outstandingMember(const Json &map, const char *key)
{
    // Static because a reference to it is returned; a local would be gone by then.
    static const Json none;
    if (!map.is_object())
        return none;
    const auto it = map.find(key);
    return it == map.end() ? none : *it;
}

// Null becomes an empty string, so callers choose their own fallback with isEmpty().
QString outstandingText(const Json &map, const char *key)
{
    const Json &value = outstandingMember(map, key);
    return value.is_null() ? QString() : jsonText(value);
}

// Free space above and below the card inside its row; paint() and sizeHint() both count on it.
constexpr int kPartyCardMargin = 6;
// Left and right only: the card's top and bottom insets are written out in paint().
constexpr int kPartyCardPadding = 14;
} // namespace

QString Outstanding::amount(const Json &value) { return Format::signedGroupedText(value); }

bool Outstanding::isNonZero(const Json &value)
{
    // A text that is no number counts as zero here, although amount() still shows it as it came.
    const std::optional<double> number = Format::readAmount(value);
    return number && *number != 0.0;
}

// The cells come in the table's order, which is also their order on screen. A missing bucket still
// gets its cell, so there are six whatever the map holds.
QList<Outstanding::AgingCell> Outstanding::aging(const Json &agingMap)
{
    // The labels hold an en dash, which is why they are read with fromUtf8 below.
    const struct
    {
        const char *label;
        const char *key;
    } buckets[] = {{"0\u201330", "0_30"},       {"31\u201360", "31_60"},     {"61\u201390", "61_90"},
                   {"91\u2013120", "91_120"},  {"121\u2013180", "121_180"}, {"180+", "above_180"}};
    QList<AgingCell> cells;
    for (const auto &bucket : buckets) {
        const Json &value = outstandingMember(agingMap, bucket.key);
        const bool nonZero = isNonZero(value);
        AgingCell cell{.label = QString::fromUtf8(bucket.label), .amount = amount(value)};
        // The last bucket is recognised by its address, so the loop has to bind by reference; a
        // copy would never match. With 500 in "0_30" and 0 elsewhere, the first amount is Ink, the
        // next four are Zero, and the last is Loss under a Light label.
        if (&bucket == &buckets[std::size(buckets) - 1]) {
            // The oldest bucket's amount is always red; its label only when there is something in it.
            cell.amountTone = Tone::Loss;
            cell.labelTone = nonZero ? Tone::Loss : Tone::Light;
        } else {
            cell.amountTone = nonZero ? Tone::Ink : Tone::Zero;
        }
        cells.append(cell);
    }
    return cells;
}

// Worked out afresh from the record on each call and kept nowhere, so a replaced record needs no
// clearing of old cards.
Outstanding::PartyCard Outstanding::partyCard(const Json &party)
{
    PartyCard card;
    card.name = outstandingText(party, "name");
    const QString gstin = outstandingText(party, "gstin");
    card.gstinLine = QStringLiteral("GSTIN: ") + (gstin.isEmpty() ? QStringLiteral("\u2014") : gstin);
    // Without a date the line stays empty, which tells paint() and accessibleText() to leave it
    // out.
    const QString oldest = outstandingText(party, "oldest_invoice_date");
    if (!oldest.isEmpty())
        card.oldestLine = QStringLiteral("Oldest Invoice: ") + oldest;
    const Json &balance = outstandingMember(party, "closing_balance");
    card.balance = amount(balance);
    const std::optional<double> number = Format::readAmount(balance);
    // The missing number is tested first, since the comparisons after it read the value. 1500
    // gives Loss, -1500 gives Gain, and 0 or a text that is no number gives Zero.
    card.balanceTone = !number || *number == 0.0 ? Tone::Zero : *number > 0 ? Tone::Loss : Tone::Gain;
    const Json &breached = outstandingMember(party, "credit_breached");
    // Only a JSON true counts: a 1 or the text "true" leaves the badge off.
    card.breached = breached.is_boolean() && breached.get<bool>();
    card.aging = aging(outstandingMember(party, "aging"));
    return card;
}

// Passed to the screen as its report check, so it runs before any figure is shown.
void Outstanding::requireReport(const Json &report) { requireMembers(report, {"as_of"}, {"summary"}, {"parties"}, "report"); }

QString OutstandingPartyModel::displayText(const Json &record) const { return outstandingText(record, "name"); }

// The breach and the oldest invoice are spoken only when the card shows them; the name, GSTIN,
// balance and all buckets have a fixed order around them.
QString OutstandingPartyModel::accessibleText(const Json &record) const
{
    const Outstanding::PartyCard card = Outstanding::partyCard(record);
    QStringList parts{card.name, card.gstinLine, card.balance};
    if (card.breached)
        parts << QStringLiteral("CREDIT BREACHED");
    if (!card.oldestLine.isEmpty())
        parts << card.oldestLine;
    for (const Outstanding::AgingCell &cell : card.aging)
        parts << cell.label + QStringLiteral(" ") + cell.amount;
    return parts.join(QStringLiteral(", "));
}

Kit::Tone outstandingColor(Outstanding::Tone tone)
{
    // There is no default case, so a compiler can warn when a new tone is not handled; the return
    // after the switch covers a value outside the enum.
    switch (tone) {
    case Outstanding::Tone::Ink:
        return Kit::Words::title;
    case Outstanding::Tone::Zero:
        return Kit::Words::faint;
    case Outstanding::Tone::Light:
        return Kit::Line::outline;
    case Outstanding::Tone::Loss:
        return Kit::Tone(Kit::Role::negative);
    case Outstanding::Tone::Gain:
        return Kit::Tone(Kit::Role::positive, Kit::Shade::deep);
    }
    return Kit::Words::title;
}

// Splits the box into equal columns, label above amount. It changes the painter's font and pen and
// does not put them back, which is left to the caller.
void paintAgingRow(QPainter *painter, const QRectF &box, const QList<Outstanding::AgingCell> &cells)
{
    QFont label = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    label.setWeight(QFont::DemiBold);
    QFont value = AppTheme::textStyle(AppTheme::TextStyle::BodySmall);
    value.setWeight(QFont::DemiBold);
    const QFontMetrics labelMetrics(label);
    const QFontMetrics valueMetrics(value);
    // At least 1, so an empty list does not divide by zero. A box 600 wide with six cells gives
    // columns of 100.
    const qreal width = box.width() / std::max<qsizetype>(cells.size(), 1);
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const QRectF column(box.left() + i * width, box.top(), width, box.height());
        painter->setFont(label);
        painter->setPen(outstandingColor(cells[i].labelTone).color());
        painter->drawText(QRectF(column.left(), column.top(), column.width(), labelMetrics.height()), Qt::AlignCenter,
                          cells[i].label);
        painter->setFont(value);
        painter->setPen(outstandingColor(cells[i].amountTone).color());
        // Drawn and elided to the same width, 2 pixels in from each side: a column of 100 leaves
        // 96, so a long amount cannot run into its neighbour.
        painter->drawText(QRectF(column.left() + 2, column.top() + labelMetrics.height() + 2, column.width() - 4,
                                 valueMetrics.height()),
                          Qt::AlignCenter, valueMetrics.elidedText(cells[i].amount, Qt::ElideRight, int(column.width() - 4)));
    }
}

void OutstandingPartyDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Json *record = RecordListModel::recordAt(index);
    if (!record)
        return;
    const Outstanding::PartyCard party = Outstanding::partyCard(*record);
    // Saved only after the early return, so each save meets the restore at the end; the view uses
    // the same painter for other rows.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The half pixels centre the 1-pixel edge on the pixel grid, which keeps it sharp. A row of
    // 400 by 150 at the origin gives a card from 0.5 to 391.5 across and from 6.5 to 143.5 down.
    const QRectF card = QRectF(option.rect).adjusted(0.5, kPartyCardMargin + 0.5, -8.5, -kPartyCardMargin - 0.5);
    const bool focused = option.state & QStyle::State_HasFocus;
    // Focus wins over the breach edge; a focused card in breach still has its badge.
    painter->setPen(QPen(focused          ? Kit::Tone(Kit::Role::accent).color()
                         : party.breached ? Kit::Tone(Kit::Role::negative, Kit::Shade::edge).color()
                                          : Edge::line(),
                         focused ? 2 : 1));
    painter->setBrush(Ground::surface());
    painter->drawRoundedRect(card, 12, 12);
    const QRectF inner = card.adjusted(kPartyCardPadding, 12, -kPartyCardPadding, -10);

    // Right: the balance and the breach badge.
    QFont amountFont = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
    amountFont.setWeight(QFont::Bold);
    const QFontMetrics amountMetrics(amountFont);
    // The balance takes at most half the inner width and is elided beyond that, so the name keeps
    // some room.
    const qreal amountWidth = std::min<qreal>(amountMetrics.horizontalAdvance(party.balance) + 2, inner.width() / 2);
    painter->setFont(amountFont);
    painter->setPen(outstandingColor(party.balanceTone).color());
    painter->drawText(QRectF(inner.right() - amountWidth, inner.top(), amountWidth, amountMetrics.height()),
                      Qt::AlignRight | Qt::AlignVCenter,
                      amountMetrics.elidedText(party.balance, Qt::ElideRight, int(amountWidth)));
    qreal rightColumn = amountWidth;
    if (party.breached) {
        QFont badgeFont = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
        badgeFont.setWeight(QFont::Bold);
        const QFontMetrics badgeMetrics(badgeFont);
        const QString badge = QStringLiteral("CREDIT BREACHED");
        const qreal badgeWidth = badgeMetrics.horizontalAdvance(badge) + 12;
        const QRectF box(inner.right() - badgeWidth, inner.top() + amountMetrics.height() + 4, badgeWidth,
                         badgeMetrics.height() + 4);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Kit::Tone(Kit::Role::negative, Kit::Shade::fill).color());
        painter->drawRoundedRect(box, 4, 4);
        painter->setFont(badgeFont);
        painter->setPen(Kit::Tone(Kit::Role::negative).color());
        painter->drawText(box, Qt::AlignCenter, badge);
        // The wider of balance and badge counts, so the texts at the left stay clear of both.
        rightColumn = std::max(rightColumn, badgeWidth);
    }

    // Left: name, GSTIN, oldest invoice.
    const qreal textWidth = inner.width() - rightColumn - 16;
    QFont nameFont = AppTheme::textStyle(AppTheme::TextStyle::TitleSmall);
    nameFont.setWeight(QFont::Bold);
    const QFontMetrics nameMetrics(nameFont);
    painter->setFont(nameFont);
    painter->setPen(Ink::title());
    qreal y = inner.top();
    painter->drawText(QRectF(inner.left(), y, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      nameMetrics.elidedText(party.name, Qt::ElideRight, int(textWidth)));
    y += nameMetrics.height() + 2;
    const QFont small = AppTheme::textStyle(AppTheme::TextStyle::BodySmall);
    const QFontMetrics smallMetrics(small);
    painter->setFont(small);
    painter->setPen(Ink::muted());
    painter->drawText(QRectF(inner.left(), y, textWidth, smallMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      smallMetrics.elidedText(party.gstinLine, Qt::ElideRight, int(textWidth)));
    y += smallMetrics.height() + 2;
    if (!party.oldestLine.isEmpty()) {
        painter->setPen(Hue::of(Hue::orange));
        painter->drawText(QRectF(inner.left(), y, textWidth, smallMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          smallMetrics.elidedText(party.oldestLine, Qt::ElideRight, int(textWidth)));
    }
    // Moves on even when no oldest line was drawn, which keeps the divider and buckets at the same
    // height in each card.
    y += smallMetrics.height() + 8;

    painter->setPen(QPen(Edge::line(), 1));
    painter->drawLine(QPointF(inner.left(), y + 0.5), QPointF(inner.right(), y + 0.5));
    paintAgingRow(painter, QRectF(inner.left(), y + 8, inner.width(), inner.bottom() - y - 8), party.aging);
    painter->restore();
}

QSize OutstandingPartyDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // Every card has room for the oldest-invoice line, so all are as tall as one another.
    static const int height = [] {
        const int name = QFontMetrics(AppTheme::textStyle(AppTheme::TextStyle::TitleSmall)).height();
        const int small = QFontMetrics(AppTheme::textStyle(AppTheme::TextStyle::BodySmall)).height();
        const int label = QFontMetrics(AppTheme::textStyle(AppTheme::TextStyle::LabelSmall)).height();
        // Follows paint() from top to bottom, then adds the margins and 2 pixels for the edge.
        // Font heights of 20 for the name, 16 for small and 14 for the label give 142.
        return 12 + name + 2 + 2 * (small + 2) + 6 + 8 + label + 2 + small + 12 + 2 * kPartyCardMargin + 2;
    }();
    return {option.rect.width(), height};
}
