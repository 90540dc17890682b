/*
 * Turns the records of a stock summary into card texts and paints them. textsOf() is the one place
 * where a record becomes text; both the delegate's paint() and the model's accessibleText() use
 * it, so what is drawn and what is read aloud agree. Figures pass through StockFormat::fmt(). The
 * card is laid out from fixed offsets that depend on kCardHeight, so the height and the offsets
 * must change together.
 */
#include "stock/stock_summary_items.h"
#include "stock/stock_format.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/tones.h"
#include "ui/kit/tone.h"
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

using StockFormat::valueOf;

namespace {
// A figure's text through the summary's amount format; "0.00" when missing.
QString figure(const Json &record, const char *key)
{
    const Json &value = valueOf(record, key);
    return value.is_null() ? QStringLiteral("0.00") : StockFormat::fmt(jsonText(value));
}

QFont styled(AppTheme::TextStyle style, QFont::Weight weight = QFont::Normal)
{
    QFont font = AppTheme::textStyle(style);
    font.setWeight(weight);
    return font;
}
} // namespace

StockSummaryItemModel::Texts StockSummaryItemModel::textsOf(const Json &item)
{
    const Json &movementValue = valueOf(item, "movement");
    // A movement that is missing or of another shape becomes an empty map, so both of its figures
    // read "0.00" and the card still shows.
    const Json movement = movementValue.is_object() ? movementValue : Json::object();
    Texts texts;
    texts.name = jsonString(item, "product_name");
    texts.purchased = QStringLiteral("+ ") + figure(movement, "purchased") + QStringLiteral(" In");
    texts.sold = QStringLiteral("- ") + figure(movement, "sold") + QStringLiteral(" Out");
    texts.avgRate = figure(item, "avg_rate");
    texts.quantity = figure(item, "quantity") + QLatin1Char(' ') + jsonString(item, "unit");
    texts.value = figure(item, "total_value");
    return texts;
}

QString StockSummaryItemModel::displayText(const Json &record) const { return jsonString(record, "product_name"); }

QString StockSummaryItemModel::accessibleText(const Json &record) const
{
    // The captions are added here because the bare figures would mean little when read in a row.
    const Texts t = textsOf(record);
    return QStringList{t.name, t.purchased, t.sold, QStringLiteral("Avg Rate ") + t.avgRate,
                       QStringLiteral("Closing Qty ") + t.quantity, QStringLiteral("Total Value ") + t.value}
        .join(QStringLiteral(", "));
}

QSize StockSummaryItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The gap belongs to the row: 112 for the card plus 10 makes 122, and paint() takes the 10 off
    // the bottom again. The height does not depend on the index, which the list's uniform item
    // sizes need.
    return QSize(option.rect.width(), kCardHeight + kGap);
}

void StockSummaryItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    const Json *record = RecordListModel::recordAt(index);
    if (!record)
        return;
    const StockSummaryItemModel::Texts t = StockSummaryItemModel::textsOf(*record);
    const QRect card = option.rect.adjusted(0, 0, 0, -kGap);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Moving the edge in by half a pixel centres a one-pixel pen on whole pixels; otherwise
    // antialiasing would smear the border over two.
    shape.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    painter->fillPath(shape, Ground::surface());
    painter->setPen(QPen(option.state & QStyle::State_HasFocus ? Kit::Tone(Kit::Role::accent).color() : Edge::line(),
                         option.state & QStyle::State_HasFocus ? 2 : 1));
    painter->drawPath(shape);

    const QRect inner = card.adjusted(14, 10, -14, -10);
    // The name gets 40 pixels more than half, the movement 40 less: a card 356 wide has 328
    // inside, so 204 for the name and 124 for the movement.
    const int half = inner.width() / 2;
    painter->setFont(styled(AppTheme::TextStyle::TitleSmall, QFont::Bold));
    painter->setPen(Ink::title());
    // The font is set first because fontMetrics() measures with the painter's current font, and
    // the elided text must fit in that font.
    painter->drawText(QRect(inner.left(), inner.top(), half + 40, 22), Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(t.name, Qt::ElideRight, half + 40));
    painter->setFont(styled(AppTheme::TextStyle::LabelMedium, QFont::DemiBold));
    painter->setPen(Kit::Tone(Kit::Role::positive).color());
    painter->drawText(QRect(inner.right() - half + 40, inner.top(), half - 40, 18), Qt::AlignRight | Qt::AlignVCenter,
                      t.purchased);
    painter->setPen(Ink::muted());
    painter->drawText(QRect(inner.right() - half + 40, inner.top() + 18, half - 40, 18),
                      Qt::AlignRight | Qt::AlignVCenter, t.sold);
    // The two movement lines take 18 each, 36 in all, so 42 leaves 6 pixels of air above the
    // divider.
    const int dividerY = inner.top() + 42;
    painter->fillRect(QRect(inner.left(), dividerY, inner.width(), 1), Edge::line());

    // 2 : 3 : 3.
    const int unit = inner.width() / 8;
    const QRect rate(inner.left(), dividerY + 8, unit * 2, inner.bottom() - dividerY - 8);
    const QRect quantity(rate.right() + 1, rate.top(), unit * 3, rate.height());
    const QRect value(quantity.right() + 1, rate.top(), inner.right() - quantity.right(), rate.height());
    // Draws a caption with its figure below. The figure ends 18 + 22 = 40 pixels down, just inside
    // the 41 that a card of height 112 leaves here.
    const auto labelled = [&](const QRect &box, const QString &label, const QString &text, Qt::Alignment align,
                              bool strong) {
        painter->setFont(styled(AppTheme::TextStyle::LabelSmall));
        painter->setPen(Ink::muted());
        painter->drawText(QRect(box.left(), box.top(), box.width(), 16), align | Qt::AlignVCenter, label);
        painter->setFont(styled(AppTheme::TextStyle::BodyMedium, strong ? QFont::Bold : QFont::DemiBold));
        painter->setPen(Ink::title());
        painter->drawText(QRect(box.left(), box.top() + 18, box.width(), 22), align | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(text, Qt::ElideRight, box.width()));
    };
    labelled(rate, QStringLiteral("Avg Rate"), t.avgRate, Qt::AlignLeft, false);
    labelled(quantity, QStringLiteral("Closing Qty"), t.quantity, Qt::AlignHCenter, false);
    labelled(value, QStringLiteral("Total Value"), t.value, Qt::AlignRight, true);
    // Pairs with save() above, so the pen, font and render hint do not leak into the next row.
    painter->restore();
}
