/*
 * Draws a saved address as a card and reports where its controls can be clicked. One routine,
 * geometry(), turns a record, a position and a width into rectangles; painting, the click areas
 * and the row height in the list view all read them, so a change of layout starts there. Whether a
 * card is open is asked of the function given to the constructor at every use, and the delegate
 * stores nothing else of its own. Free helpers wrap, measure and draw the text, and choose which
 * address text a card shows.
 */
#include "addresses/saved_address_card_delegate.h"
#include "ui/theme/icons.h"
#include "addresses/saved_address_list_model.h"
#include "ui/theme/app_theme.h"
#include "ui/record_list_model.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QPainter>
#include <QTextLayout>

namespace {
constexpr int kIconBox = 40;
constexpr int kAddressIcon = 18;
// Inner padding of the full-address and details boxes. geometry() adds it to their heights and
// paint() takes it off again, so both must use this value.
constexpr int kBoxPadding = 12;
constexpr int kLabelHeight = 16;
constexpr int kDetailValueHeight = 20;
constexpr int kDetailRowGap = 8;

QFont font(AppTheme::TextStyle style, bool bold = false)
{
    // A copy, so making it bold leaves the theme's own style untouched.
    QFont f = AppTheme::textStyle(style);
    if (bold)
        f.setBold(true);
    return f;
}

// The text wrapped to `width`: every line, or at most `maxLines` with the last one elided.
QStringList wrapLines(const QFont &f, const QString &text, int width, int maxLines)
{
    // Empty text or a width of 0 or less gives no lines. A maxLines of 0 means no limit, which is
    // what open cards pass.
    QStringList lines;
    if (text.isEmpty() || width <= 0)
        return lines;
    QTextLayout layout(text, f);
    // Where each line starts in `text`. The trimmed lines no longer tell this, and the elision
    // below needs it.
    QList<int> starts;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Setting the width is what breaks the line, so it has to come before textStart() and
        // textLength() are read. Once the text is used up createLine() returns an invalid line,
        // which ends the loop.
        line.setLineWidth(width);
        starts << line.textStart();
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    if (maxLines > 0 && lines.size() > maxLines) {
        lines = lines.mid(0, maxLines);
        // The last kept line is rebuilt from its start to the end of the whole text. With maxLines
        // 2 and five wrapped lines, the second becomes lines two to five run together and cut with
        // an ellipsis at `width`. Eliding the wrapped line by itself would show no ellipsis,
        // because it already fits. simplified() turns line breaks in that rest into spaces.
        lines.last() = QFontMetrics(f).elidedText(text.mid(starts.at(maxLines - 1)).simplified(), Qt::ElideRight, width);
    }
    return lines;
}

// Uses the same line spacing as drawLines(), so a box measured here holds the lines drawn there.
int linesHeight(const QFont &f, int lineCount) { return lineCount * QFontMetrics(f).lineSpacing(); }

// Takes the left, top and width from `box` but not its height: every line given is drawn, so the
// caller must have limited them.
void drawLines(QPainter &p, const QFont &f, const QColor &color, const QRect &box, const QStringList &lines)
{
    p.setFont(f);
    p.setPen(color);
    const int spacing = QFontMetrics(f).lineSpacing();
    for (int i = 0; i < lines.size(); ++i)
        p.drawText(QRect(box.left(), box.top() + i * spacing, box.width(), spacing), Qt::AlignLeft | Qt::AlignVCenter, lines.at(i));
}

// A record with neither first line, area nor locality falls back to the full address, for example
// just its city and state.
QString addressLine(const Json &record)
{
    const QString shortText = SavedAddressListModel::shortAddress(record);
    return shortText.isEmpty() ? SavedAddressListModel::fullAddress(record) : shortText;
}

// The box would repeat the text above it when the record has nothing beyond the short address, so
// it is left out then, as it is when the full address is empty.
bool showsFullBox(const Json &record)
{
    const QString full = SavedAddressListModel::fullAddress(record);
    return !full.isEmpty() && full != SavedAddressListModel::shortAddress(record);
}
} // namespace

SavedAddressCardDelegate::SavedAddressCardDelegate(ExpandedTest isExpanded, QObject *parent)
    : CardDelegate(parent), m_isExpanded(std::move(isExpanded))
{
}

// Without a test function every card counts as collapsed.
bool SavedAddressCardDelegate::expanded(const Json &record) const
{
    return m_isExpanded && m_isExpanded(SavedAddressListModel::id(record));
}

// Builds up to three rows of one or two cells. geometry() counts these rows for the height and
// paint() draws them, so both must call this with the same record.
QList<QList<QPair<QString, QString>>> SavedAddressCardDelegate::detailRows(const Json &record)
{
    QList<QList<QPair<QString, QString>>> rows;
    // Empty values are skipped and the rest move left: with a district but no locality, "District"
    // takes the first cell. A pair with both values empty adds no row.
    const auto addRow = [&](const char *label1, const char *key1, const char *label2, const char *key2) {
        QList<QPair<QString, QString>> row;
        for (const auto &[label, key] : {std::pair{label1, key1}, std::pair{label2, key2}})
            if (const QString value = jsonString(record, key); !value.isEmpty())
                row.append({QLatin1String(label), value});
        if (!row.isEmpty())
            rows.append(row);
    };
    addRow("Locality", "locality", "District", "district");
    addRow("City", "city", "State", "state");
    const qint64 pin = SavedAddressListModel::pincode(record);
    // A pincode joins other details but does not open the box by itself; it still shows in the
    // full address.
    if (pin > 0 && !rows.isEmpty())
        rows.append({{QStringLiteral("Pincode"), QString::number(pin)}});
    return rows;
}

// Works downwards with `y` as the top of the next part, each shown part adding its height and gap.
// Parts that are not shown keep their default empty rectangle, which paint() and controls() test.
SavedAddressCardDelegate::Geometry SavedAddressCardDelegate::geometry(const Json &record, int left, int top, int width) const
{
    Geometry g;
    const bool open = expanded(record);
    const int x = left + kPadding;
    const int innerWidth = std::max(0, width - 2 * kPadding);
    // The header is placed from both ends. For a card at left 0 and 360 wide, right is 344, the
    // arrow starts at 320, the options button at 280 and the text at 68, leaving the name 280 - 8
    // - 68 = 204 pixels.
    const int right = left + width - kPadding;
    int y = top + kPadding;

    g.icon = QRect(x, y + 2, kIconBox, kIconBox);
    g.arrow = QRect(right - 24, y + 10, 24, 24);
    g.more = QRect(g.arrow.left() - 8 - 32, y + 6, 32, 32);
    const int textLeft = x + kIconBox + 12;
    g.name = QRect(textLeft, y + 2, std::max(0, g.more.left() - 8 - textLeft), 20);
    if (!jsonString(record, "attendee_name").isEmpty())
        g.attendee = QRect(textLeft, y + 24, g.name.width(), 18);
    y += kHeaderHeight + 10;

    const QFont body = font(AppTheme::TextStyle::BodyMedium);
    const int addressWidth = innerWidth - kAddressIcon - 8;
    // The same text, font and line limit as in paint(); if they differed, the address would
    // overlap what follows or leave a gap.
    const int addressLines = int(wrapLines(body, addressLine(record), addressWidth, open ? 0 : kCollapsedLines).size());
    g.addressIcon = QRect(x, y + 1, kAddressIcon, kAddressIcon);
    // At least as high as the pin icon, so a record with no address text still gets a row of 18.
    g.address = QRect(x + kAddressIcon + 8, y, addressWidth, std::max(kAddressIcon, linesHeight(body, addressLines)));
    y += g.address.height();

    if (open) {
        y += 12;
        if (showsFullBox(record)) {
            const QFont small = font(AppTheme::TextStyle::BodySmall);
            const int textWidth = innerWidth - 2 * kBoxPadding - kAddressIcon - 8;
            const int lines = int(wrapLines(small, SavedAddressListModel::fullAddress(record), textWidth, 0).size());
            g.fullBox = QRect(x, y, innerWidth, kBoxPadding * 2 + kLabelHeight + 4 + linesHeight(small, lines));
            y += g.fullBox.height() + 10;
        }
        if (SavedAddressListModel::phoneNumber(record) > 0) {
            g.phone = QRect(x, y, innerWidth, 22);
            y += g.phone.height() + 10;
        }
        const int rows = int(detailRows(record).size());
        if (rows > 0) {
            // Gaps stand between rows, not after the last. Three rows take 24 + 3 * 36 + 2 * 8 =
            // 148.
            g.details = QRect(x, y, innerWidth,
                              kBoxPadding * 2 + rows * (kLabelHeight + kDetailValueHeight) + (rows - 1) * kDetailRowGap);
            y += g.details.height() + 12;
        }
        g.selectButton = QRect(x, y, innerWidth, kButtonHeight);
        y += kButtonHeight;
    }
    y += kPadding;
    // From the card's top, both paddings included. A collapsed card with an address 18 high is 16
    // + 54 + 18 + 16 = 104.
    g.height = y - top;
    g.card = QRect(left, top, width, g.height);
    return g;
}

SavedAddressCardDelegate::Geometry SavedAddressCardDelegate::cardGeometry(const Json &record, const QRect &card) const
{
    return geometry(record, card.left(), card.top(), card.width());
}

QList<CardControl> SavedAddressCardDelegate::controls(const QRect &card, const QModelIndex &index) const
{
    const Json *record = RecordListModel::recordAt(index);
    if (!record)
        return {};
    const Geometry g = cardGeometry(*record, card);
    // The pixels a click hit before: a QRect holds its right and bottom edge, a QRectF one more.
    const auto area = [](const QRect &rect) { return QRectF(rect).adjusted(0, 0, -0.5, -0.5); };
    // The options area grows by 4 on each side, from 32 to 40. The arrow stands 8 away, so the two
    // areas stay apart.
    QList<CardControl> list{
        {int(Action::Options), QStringLiteral("More options"), area(g.more.adjusted(-4, -4, 4, 4)), Qt::Key_Menu},
        {int(Action::Toggle), expanded(*record) ? QStringLiteral("Collapse") : QStringLiteral("Expand"), area(g.arrow)}};
    // Empty while collapsed, so a closed card offers no select control.
    if (!g.selectButton.isEmpty())
        list.append({int(Action::Select), QStringLiteral("Select This Address"), area(g.selectButton)});
    return list;
}

void SavedAddressCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Json *record = RecordListModel::recordAt(index);
    if (!record)
        return;
    const bool open = expanded(*record);
    const Geometry g = cardGeometry(*record, option.rect);
    QPainter &p = *painter;
    // The view's painter is shared with the other cards; the matching restore() at the end undoes
    // pens, fonts and hints.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    p.setPen(QPen(option.state & QStyle::State_HasFocus ? Kit::Tone(Kit::Role::accent).color() : Edge::divider(), 1));
    p.setBrush(Ground::surface());
    // Moved in by half a pixel so the one-pixel frame lies inside the card instead of straddling
    // its edge.
    p.drawRoundedRect(QRectF(g.card).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);

    // Header.
    const SavedAddressListModel::Kind kind = SavedAddressListModel::kind(*record);
    const Kit::Tone tint = SavedAddressListModel::kindColor(kind);
    p.setPen(Qt::NoPen);
    p.setBrush(tint.faded(28).color());
    p.drawRoundedRect(g.icon, 10, 10);
    paintSvgIcon(p, QRectF(g.icon).adjusted(9, 9, -9, -9), SavedAddressListModel::kindIcon(kind), tint.color());
    p.setFont(font(AppTheme::TextStyle::TitleSmall, true));
    p.setPen(tint.color());
    // Capitals are wider than small letters, so the name is raised before it is elided.
    // fontMetrics() reads the painter's current font, hence setFont() first.
    p.drawText(g.name, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(SavedAddressListModel::name(*record).toUpper(), Qt::ElideRight, g.name.width()));
    if (!g.attendee.isEmpty()) {
        p.setFont(font(AppTheme::TextStyle::BodySmall));
        p.setPen(Ink::muted());
        p.drawText(g.attendee, Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(jsonString(*record, "attendee_name"), Qt::ElideRight, g.attendee.width()));
    }
    paintSvgIcon(p, QRectF(g.more).adjusted(6, 6, -6, -6), Icons::moreVert, Ink::muted());
    p.save();
    // The origin moves to the arrow's centre so that the half turn for an open card keeps it in
    // place. QRectF gives the exact centre, where QRect would round it.
    p.translate(QRectF(g.arrow).center());
    if (open)
        p.rotate(180);
    paintSvgIcon(p, QRectF(-12, -12, 24, 24), Icons::expandMore, Ink::muted());
    p.restore();

    // Address.
    const QFont body = font(AppTheme::TextStyle::BodyMedium);
    paintSvgIcon(p, g.addressIcon, Icons::locationPin, Ink::muted());
    drawLines(p, body, Ink::text(), g.address,
              wrapLines(body, addressLine(*record), g.address.width(), open ? 0 : kCollapsedLines));

    if (open) {
        const QFont small = font(AppTheme::TextStyle::BodySmall);
        const QFont label = font(AppTheme::TextStyle::LabelSmall);
        if (!g.fullBox.isEmpty()) {
            p.setPen(Qt::NoPen);
            p.setBrush(Ground::quiet());
            p.drawRoundedRect(g.fullBox, 10, 10);
            const QRect inner = g.fullBox.adjusted(kBoxPadding, kBoxPadding, -kBoxPadding, -kBoxPadding);
            paintSvgIcon(p, QRect(inner.left(), inner.top(), kAddressIcon, kAddressIcon), Icons::map, Ink::muted());
            const int textLeft = inner.left() + kAddressIcon + 8;
            p.setFont(label);
            p.setPen(Ink::muted());
            p.drawText(QRect(textLeft, inner.top(), inner.right() - textLeft, kLabelHeight), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("FULL ADDRESS"));
            const QRect text(textLeft, inner.top() + kLabelHeight + 4, inner.right() - textLeft, inner.height());
            drawLines(p, small, Ink::text(), text,
                      wrapLines(small, SavedAddressListModel::fullAddress(*record), text.width(), 0));
        }
        if (!g.phone.isEmpty()) {
            paintSvgIcon(p, QRect(g.phone.left(), g.phone.top() + 2, kAddressIcon, kAddressIcon), Icons::phone,
                         Ink::muted());
            p.setFont(body);
            p.setPen(Ink::text());
            p.drawText(g.phone.adjusted(kAddressIcon + 8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("+91 ") + QString::number(SavedAddressListModel::phoneNumber(*record)));
        }
        if (!g.details.isEmpty()) {
            p.setPen(Qt::NoPen);
            p.setBrush(Ground::quiet());
            p.drawRoundedRect(g.details, 10, 10);
            const QRect inner = g.details.adjusted(kBoxPadding, kBoxPadding, -kBoxPadding, -kBoxPadding);
            int y = inner.top();
            for (const auto &row : detailRows(*record)) {
                // Two equal cells, each 8 narrower than its half. An inner width of 304 gives
                // cells at 0 and 152, each 144 wide.
                const int cell = inner.width() / 2;
                for (int i = 0; i < row.size(); ++i) {
                    const QRect box(inner.left() + i * cell, y, cell - 8, kLabelHeight + kDetailValueHeight);
                    p.setFont(label);
                    p.setPen(Ink::muted());
                    p.drawText(QRect(box.left(), box.top(), box.width(), kLabelHeight), Qt::AlignLeft | Qt::AlignVCenter,
                               row.at(i).first.toUpper());
                    p.setFont(body);
                    p.setPen(Ink::text());
                    p.drawText(QRect(box.left(), box.top() + kLabelHeight, box.width(), kDetailValueHeight),
                               Qt::AlignLeft | Qt::AlignVCenter,
                               p.fontMetrics().elidedText(row.at(i).second, Qt::ElideRight, box.width()));
                }
                y += kLabelHeight + kDetailValueHeight + kDetailRowGap;
            }
        }
        p.setPen(Qt::NoPen);
        p.setBrush(Kit::Tone(Kit::Role::accent).color());
        p.drawRoundedRect(g.selectButton, 10, 10);
        p.setFont(font(AppTheme::TextStyle::LabelLarge, true));
        const QString text = QStringLiteral("Select This Address");
        const int textWidth = p.fontMetrics().horizontalAdvance(text);
        // Centres icon and text as one block: 26 is the 18-pixel icon and a gap of 8. With a
        // centre at 180 and a text 150 wide, the icon starts at 92 and the text at 118.
        const int start = g.selectButton.center().x() - (textWidth + 26) / 2;
        paintSvgIcon(p, QRect(start, g.selectButton.center().y() - 9, 18, 18), Icons::myLocation, Ground::surface());
        p.setPen(Ground::surface());
        p.drawText(QRect(start + 26, g.selectButton.top(), textWidth + 2, g.selectButton.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    p.restore();
}
