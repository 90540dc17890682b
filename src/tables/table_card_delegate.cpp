#include "tables/table_card_delegate.h"
#include "ui/theme/icons.h"
#include "tables/table_rules.h"
#include "ui/theme/app_theme.h"
#include "ui/record_list_model.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kPad = 16;
constexpr int kSettingsSize = 28;
} // namespace

QRect TableCardDelegate::cardRect(const QRect &cell)
{
    return cell.adjusted(kGap / 2, kGap / 2, -kGap / 2, -kGap / 2);
}

QRect TableCardDelegate::settingsRect(const QRect &cell)
{
    const QRect card = cardRect(cell);
    return QRect(card.right() - kPad - kSettingsSize + 1, card.top() + kPad - 4, kSettingsSize, kSettingsSize);
}

void TableCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Json *record = RecordListModel::recordAt(index);
    if (!record)
        return;
    const TableRules::Status status = TableRules::statusOf(*record);
    const Kit::Tone tone = TableRules::statusColor(status);
    const QRect card = cardRect(option.rect);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), Corner::large, Corner::large);
    painter->fillPath(shape, Ground::surface());
    painter->setClipPath(shape);
    // The faint table in the corner.
    const int art = int(card.width() * 0.55);
    paintSvgIcon(*painter, QRectF(card.right() - art * 0.7, card.bottom() - art * 0.7, art, art),
                 Icons::tableRestaurant, tone.faded(28).color());
    painter->setClipping(false);
    // The card the keyboard is on (the grid takes the focus only from the keyboard).
    if (option.state & QStyle::State_HasFocus)
        painter->setPen(QPen(Kit::Tone(Kit::Role::accent).color(), 2));
    else
        painter->setPen(QPen(tone.faded(51).color(), option.state & QStyle::State_MouseOver ? 2 : 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(shape);

    // Status badge.
    QFont badgeFont = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    badgeFont.setBold(true);
    const QString word = TableRules::statusWord(status).toUpper();
    const QFontMetrics bfm(badgeFont);
    const QRect badge(card.left() + kPad, card.top() + kPad - 2, bfm.horizontalAdvance(word) + 26, bfm.height() + 8);
    painter->setPen(Qt::NoPen);
    painter->setBrush(tone.faded(38).color());
    painter->drawRoundedRect(badge, Corner::small, Corner::small);
    painter->setBrush(tone.color());
    painter->drawEllipse(QPointF(badge.left() + 10, badge.center().y() + 0.5), 3, 3);
    painter->setFont(badgeFont);
    painter->setPen(tone.color());
    painter->drawText(badge.adjusted(18, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, word);

    // Settings button.
    const QRect gear = settingsRect(option.rect);
    painter->setPen(Qt::NoPen);
    painter->setBrush(Ground::quiet());
    painter->drawEllipse(gear);
    paintSvgIcon(*painter, QRectF(gear).adjusted(5, 5, -5, -5), Icons::settings, Ink::muted());

    // "TABLE" and the number.
    const int textLeft = card.left() + kPad;
    const int textWidth = card.width() - 2 * kPad;
    int y = badge.bottom() + 14;
    QFont small = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    painter->setFont(small);
    painter->setPen(Ink::muted());
    const QFontMetrics sfm(small);
    painter->drawText(QRect(textLeft, y, textWidth, sfm.height()), Qt::AlignLeft, QStringLiteral("TABLE"));
    y += sfm.height() + 2;
    QFont big = AppTheme::textStyle(AppTheme::TextStyle::HeadlineMedium);
    big.setWeight(QFont::Black);
    painter->setFont(big);
    painter->setPen(Ink::text());
    const QFontMetrics nfm(big);
    painter->drawText(QRect(textLeft, y, textWidth, nfm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      nfm.elidedText(TableRules::numberText(*record), Qt::ElideRight, textWidth));

    // Seats and section along the bottom.
    QFont body = AppTheme::textStyle(AppTheme::TextStyle::BodyMedium);
    body.setBold(true);
    const QFontMetrics bodyFm(body);
    const int rowH = bodyFm.height() + 8;
    const int bottomY = card.bottom() - kPad - rowH + 1;
    paintSvgIcon(*painter, QRectF(textLeft, bottomY + (rowH - 18) / 2.0, 18, 18), Icons::people, Ink::muted());
    painter->setFont(body);
    painter->setPen(Ink::text());
    const QString seats = TableRules::seatsText(*record);
    painter->drawText(QRect(textLeft + 24, bottomY, textWidth / 2, rowH), Qt::AlignVCenter | Qt::AlignLeft, seats);
    QFont chipFont = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    chipFont.setBold(true);
    const QFontMetrics cfm(chipFont);
    const int seatsRight = textLeft + 24 + bodyFm.horizontalAdvance(seats) + 8;
    const int chipMax = std::max(24, card.right() - kPad - seatsRight);
    const QString section = cfm.elidedText(TableRules::sectionText(*record), Qt::ElideRight, chipMax - 16);
    const int chipW = cfm.horizontalAdvance(section) + 16;
    const QRect chip(card.right() - kPad - chipW + 1, bottomY + (rowH - cfm.height() - 6) / 2, chipW, cfm.height() + 6);
    painter->setPen(Qt::NoPen);
    painter->setBrush(Ground::quiet());
    painter->drawRoundedRect(chip, Corner::small, Corner::small);
    painter->setFont(chipFont);
    painter->setPen(Ink::muted());
    painter->drawText(chip, Qt::AlignCenter, section);
    painter->restore();
}

QList<CardControl> TableCardDelegate::controls(const QRect &cell, const QModelIndex &index) const
{
    if (!RecordListModel::recordAt(index))
        return {};
    // The pixels a click hit before: a QRect holds its right and bottom edge, a QRectF one more.
    return {{int(Action::Edit), QStringLiteral("Edit"), QRectF(settingsRect(cell)).adjusted(0, 0, -0.5, -0.5)}};
}
