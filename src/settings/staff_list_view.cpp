/*
 * Paints staff records in two shapes, a table row or a card, and holds the geometry that painting
 * and clicking share. setWide() picks the shape; StaffDelegate asks the view which one is in force
 * and draws it. The action button is no widget of its own: controls() reports the same rectangle
 * in which paintMore() draws the icon, so the two have to stay together. The model finds a
 * member's row by id and puts a record into words.
 */
#include "settings/staff_list_view.h"
#include "settings/staff_roster.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

namespace {
constexpr int kCardTop = 76;       // avatar, name and role
constexpr int kCardStrip = 44;     // divider and contact strip
constexpr int kMoreSize = 36;
constexpr int kPad = 16;

// The button's square, measured from the whole cell. In a table row from x 0 and 400 wide, right()
// is 399, so the square starts at 347. On a card it lies 4 pixels further right and 20 below the
// top, centred in the upper 76 pixels, so a contact strip underneath does not move it.
QRect moreRect(const QRect &cell, bool wide)
{
    if (wide)
        return QRect(cell.right() - kPad - kMoreSize, cell.center().y() - kMoreSize / 2, kMoreSize, kMoreSize);
    return QRect(cell.right() - kPad - kMoreSize + 4, cell.top() + (kCardTop - kMoreSize) / 2, kMoreSize, kMoreSize);
}

void paintAvatar(QPainter &p, const QRect &box, const QString &initial)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Kit::Tone(Kit::Role::accent).faded(30).color());
    p.drawEllipse(box);
    QFont font = p.font();
    font.setBold(true);
    // By integer division this gives 12 pixels in the 32 pixel circle of a row and 17 in the 44
    // pixel circle of a card.
    font.setPixelSize(box.height() * 2 / 5);
    p.setFont(font);
    p.setPen(Kit::Tone(Kit::Role::accent).color());
    p.drawText(box, Qt::AlignCenter, initial);
}

class StaffDelegate : public CardDelegate
{
public:
    explicit StaffDelegate(StaffListView *view) : CardDelegate(view), m_view(view) {}

    QList<CardControl> controls(const QRect &card, const QModelIndex &index) const override
    {
        const Json *member = RecordListModel::recordAt(index);
        const QString name = member ? StaffRoster::firstName(*member) : QString();
        return {CardControl{.action = StaffListView::MoreAction,
                            .name = QStringLiteral("Actions for %1").arg(name.isEmpty() ? QStringLiteral("this user") : name),
                            .rect = QRectF(moreRect(card, m_view->isWide()))}};
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const Json *member = RecordListModel::recordAt(index);
        if (!member)
            return;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        if (m_view->isWide())
            paintRow(*p, option, *member);
        else
            paintCard(*p, option, *member);
        paintMore(*p, option);
        p->restore();
    }

private:
    void paintMore(QPainter &p, const QStyleOptionViewItem &option) const
    {
        const QRect more = moreRect(option.rect, m_view->isWide());
        p.drawPixmap(more.center() - QPoint(10, 10),
                     icon(Icons::moreVert, 20, Ink::muted(), p.device()->devicePixelRatioF()));
    }

    void paintRow(QPainter &p, const QStyleOptionViewItem &option, const Json &member) const
    {
        const QRect r = option.rect;
        if (option.state & QStyle::State_MouseOver)
            p.fillRect(r, Kit::Tone(Kit::Role::accent, Kit::Shade::fill).color());
        p.setPen(Edge::divider());
        p.drawLine(r.bottomLeft(), r.bottomRight());
        const QList<QRect> cells = StaffListView::columnRects(r);
        const QRect avatar(cells[0].left(), r.center().y() - 16, 32, 32);
        paintAvatar(p, avatar, StaffRoster::initial(member));
        // paintAvatar() leaves its own bold font and pen on the painter, so both are set again
        // before the texts.
        p.setFont(option.font);
        p.setPen(Ink::text());
        const auto cellText = [&](const QRect &cell, const QString &text) {
            const QRect room = cell.adjusted(0, 0, -8, 0);
            p.drawText(room, Qt::AlignVCenter | Qt::AlignLeft, option.fontMetrics.elidedText(text, Qt::ElideRight, room.width()));
        };
        cellText(cells[0].adjusted(44, 0, 0, 0), StaffRoster::firstName(member));
        cellText(cells[1], StaffRoster::roleShown(member));
        p.setPen(Ink::muted());
        cellText(cells[2], StaffRoster::phone(member));
    }

    void paintCard(QPainter &p, const QStyleOptionViewItem &option, const Json &member) const
    {
        // The cell is kCardGap taller than the card, and that band at the bottom is the space
        // between cards: a cell of 132 leaves a card of 120.
        const QRect card = option.rect.adjusted(0, 0, 0, -StaffListView::kCardGap);
        QPainterPath shape;
        // Half a pixel inwards puts the one pixel outline on pixel centres, so it is drawn sharp
        // and stays inside the card.
        shape.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        p.setPen(QPen(option.state & QStyle::State_HasFocus ? Kit::Tone(Kit::Role::accent).color() : Edge::field(), 1));
        p.setBrush(option.state & QStyle::State_MouseOver ? Ground::page() : Ground::surface());
        p.drawPath(shape);
        const QRect avatar(card.left() + kPad, card.top() + (kCardTop - 44) / 2, 44, 44);
        paintAvatar(p, avatar, StaffRoster::initial(member));
        const int textLeft = avatar.right() + 14;
        // What is left between the avatar and the button, with 8 pixels to spare. On a card from x
        // 16 and 300 wide, right() is 315, the text starts at 89 and gets 166.
        const int textWidth = card.right() - kPad - kMoreSize - 8 - textLeft;
        QFont nameFont = option.font;
        nameFont.setBold(true);
        nameFont.setPointSizeF(nameFont.pointSizeF() * 1.1);
        p.setFont(nameFont);
        p.setPen(Ink::text());
        const QFontMetrics nameMetrics(nameFont);
        p.drawText(QRect(textLeft, card.top() + 14, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   nameMetrics.elidedText(StaffRoster::firstName(member), Qt::ElideRight, textWidth));
        p.setFont(option.font);
        p.setPen(Ink::muted());
        p.drawText(QRect(textLeft, card.top() + 16 + nameMetrics.height(), textWidth, option.fontMetrics.height() + 4),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   option.fontMetrics.elidedText(StaffRoster::roleShown(member), Qt::ElideRight, textWidth));
        // cardHeight() makes the same test, so the strip is drawn where its height was allowed
        // for. Changing one without the other would paint outside the cell or leave a blank band.
        if (!StaffRoster::hasContactStrip(member))
            return;
        p.setPen(Edge::divider());
        p.drawLine(card.left() + kPad, card.top() + kCardTop, card.right() - kPad, card.top() + kCardTop);
        const QString phone = StaffRoster::phone(member);
        // A strip without a phone keeps its divider and its height.
        if (phone.isEmpty())
            return;
        const QRect strip(card.left() + kPad, card.top() + kCardTop, card.width() - 2 * kPad, kCardStrip);
        p.drawPixmap(strip.left(), strip.center().y() - 8,
                     icon(Icons::phone, 16, Ink::muted(), p.device()->devicePixelRatioF()));
        p.setPen(Ink::text());
        p.drawText(strip.adjusted(24, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, phone);
    }

    StaffListView *m_view;
};
} // namespace

// Looks from the top and returns the first match. Records that are not objects or have no id are
// passed over before the value is read.
int StaffListModel::rowOf(const Json &staffId) const
{
    for (int row = 0; row < rowCount(); ++row) {
        const Json &member = record(row);
        if (member.is_object() && member.contains("id") && member["id"] == staffId)
            return row;
    }
    return -1;
}

QString StaffListModel::displayText(const Json &record) const
{
    QStringList parts{StaffRoster::firstName(record), StaffRoster::roleShown(record)};
    const QString phone = StaffRoster::phone(record);
    if (!phone.isEmpty())
        parts.append(phone);
    return parts.join(QStringLiteral(", "));
}

StaffListView::StaffListView(QWidget *parent) : CardGridView(parent)
{
    setItemDelegate(new StaffDelegate(this));
    // Tab reaches the list, but a mouse click does not move the focus into it.
    setFocusPolicy(Qt::TabFocus);
    viewport()->setAutoFillBackground(false);
    setScrollStep(kRowHeight);
}

void StaffListView::setWide(bool wide)
{
    if (m_wide == wide)
        return;
    m_wide = wide;
    // The cell sizes and the button's place depend on m_wide, so the cells are laid out again
    // before the repaint. The early return above spares this work when a resize does not change
    // the shape.
    doItemsLayout();
    viewport()->update();
}

QList<QRect> StaffListView::columnRects(const QRect &row)
{
    // The shares are 40, 25 and 25 per cent, and the last cell takes the remainder, so rounding
    // loses no pixel. A row 333 wide has 301 usable: 120, 75, 75 and 31.
    const int usable = row.width() - 2 * kPad;
    const int name = usable * 40 / 100;
    const int role = usable * 25 / 100;
    const int contact = usable * 25 / 100;
    const int left = row.left() + kPad;
    return {QRect(left, row.top(), name, row.height()), QRect(left + name, row.top(), role, row.height()),
            QRect(left + name + role, row.top(), contact, row.height()),
            QRect(left + name + role + contact, row.top(), usable - name - role - contact, row.height())};
}

int StaffListView::rowWidth() const { return int(cardLayout(viewport()->width()).cellWidth); }

CardGridView::Layout StaffListView::cardLayout(int width) const
{
    // The scroll bar's width is set aside whether or not it is showing. The floor of 60 keeps the
    // widths positive in a tiny view: a card then still gets 28.
    const int usable = std::max(60, width - verticalScrollBar()->sizeHint().width() - 1);
    if (m_wide)
        return {.columns = 1, .cellWidth = double(usable), .cellHeight = double(kRowHeight)};
    return {.columns = 1, .cellWidth = double(usable - 2 * kPad), .left = double(kPad), .top = double(kPad),
            .bottom = double(kPad), .varying = true};
}

// With a contact strip this is 76 + 44 + 12 = 132, without one 88. A row with no record counts as
// having no strip.
int StaffListView::cardHeight(int row, int) const
{
    const Json *member = model() ? RecordListModel::recordAt(model()->index(row, 0)) : nullptr;
    const bool strip = member && StaffRoster::hasContactStrip(*member);
    return kCardTop + (strip ? kCardStrip : 0) + kCardGap;
}
