/*
 * Paints payout accounts as cards in one column and adds a badge for the current year to a combo
 * box. The list model parses records into typed accounts as rows arrive, and the card view and its
 * delegate read that cache by row number. detailRows() decides which lines a card has; the height,
 * the painting and the spoken text all go through it, so they agree. heightFor() and paint() add
 * up the same distances separately, so a change of spacing has to be made in both.
 */
#include "settings/payout_list_view.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace {
// Card measures in logical pixels: the inset at the card's edges, the side of the emblem (also the
// head's height), the side of the edit button, then a detail row's height and the gap between two
// rows.
constexpr int kPad = 16;
constexpr int kHead = 44;
constexpr int kEdit = 34;
constexpr int kRow = 22;
constexpr int kRowGap = 8;
constexpr int kBadgeHeight = 24;

// One line of a card's details; with badge set the value is painted as a pill instead of plain
// text.
struct DetailRow
{
    QString label;
    QString value;
    bool badge = false;
};

// A cash account has one row, any other account four. A missing IFSC code still takes a row, shown
// as "-", so the card's height does not depend on it.
QList<DetailRow> detailRows(const StoreBankDetails &account)
{
    QList<DetailRow> rows{{QStringLiteral("Account Number"), account.accountNumberOrUpiId}};
    if (!account.isCash()) {
        rows.append({QStringLiteral("IFSC Code"), account.ifscCode.value_or(QStringLiteral("-"))});
        rows.append({QStringLiteral("Account Holder"), account.accountHolderName});
        rows.append({QStringLiteral("Holder Type"), account.accountHolderType.toUpper(), true});
    }
    return rows;
}

QFont boldFont(AppTheme::TextStyle style)
{
    QFont font = AppTheme::textStyle(style);
    font.setBold(true);
    return font;
}

// A small rounded badge of `text` whose right or left end stands at `x`; answers its rectangle.
QRectF paintPill(QPainter *painter, double x, double centreY, bool fromRight, const QString &text, Kit::Tone ink,
                 Kit::Tone fill, QStringView icon, qreal ratio)
{
    const QFont font = boldFont(AppTheme::TextStyle::LabelSmall);
    const double iconRoom = icon.isEmpty() ? 0 : 18;
    // 8 pixels of padding at both ends, plus 18 for an icon: a text 40 wide makes a pill of 56
    // without an icon and 74 with one.
    const double width = QFontMetricsF(font).horizontalAdvance(text) + 16 + iconRoom;
    const QRectF pill(fromRight ? x - width : x, centreY - kBadgeHeight / 2.0, width, kBadgeHeight);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill.color());
    painter->drawRoundedRect(pill, 8, 8);
    // The icon is 14 square, so 7 up from the centre line centres it. It ends 21 from the pill's
    // left edge and the text area starts at 26.
    if (!icon.isEmpty())
        painter->drawPixmap(QPointF(pill.left() + 7, pill.center().y() - 7), svgIconPixmap(icon, 14, ink.color(), ratio));
    painter->setFont(font);
    painter->setPen(ink.color());
    painter->drawText(pill.adjusted(8 + iconRoom, 0, -8, 0), Qt::AlignCenter, text);
    return pill;
}
} // namespace

// ---- the model ----

PayoutListModel::PayoutListModel(QObject *parent) : RecordListModel(parent)
{
    // A reset renumbers the rows, so the cache is rebuilt from nothing. With an empty model the
    // last row is -1 and the loop in readAccounts() does not run. These connections are made in
    // the constructor, ahead of those of a view attached later, so the cache is filled before that
    // view's slots ask for it.
    connect(this, &QAbstractItemModel::modelReset, this, [this] {
        m_accounts.clear();
        readAccounts(0, rowCount() - 1);
    });
    connect(this, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { readAccounts(first, last); });
    connect(this, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &from, const QModelIndex &to) {
        for (int row = from.row(); row <= to.row(); ++row)
            m_accounts[row] = StoreBankDetails::fromJson(record(row));
    });
}

void PayoutListModel::readAccounts(int first, int last)
{
    // Inserting in ascending order keeps cache position and row number equal: new rows 2 and 3
    // push the old account 2 to position 4.
    for (int row = first; row <= last; ++row)
        m_accounts.insert(row, StoreBankDetails::fromJson(record(row)));
}

QString PayoutListModel::titleOf(const StoreBankDetails &account)
{
    // Only a missing bank name is replaced; one stored as an empty string stays empty.
    return account.bankName.value_or(account.isCash() ? QStringLiteral("CASH") : QStringLiteral("Bank Account"));
}

QString PayoutListModel::subtitleOf(const StoreBankDetails &account)
{
    return account.isCash() ? QStringLiteral("Cash Account") : account.accountTypeChoices.toUpper();
}

QString PayoutListModel::displayText(const Json &record) const { return titleOf(StoreBankDetails::fromJson(record)); }

QString PayoutListModel::accessibleText(const Json &record) const
{
    // Parsed afresh, because the caller hands over a record without its row number. A default cash
    // account numbered 12 and without a bank name reads "CASH, Cash Account, Account Number 12,
    // Default Account".
    const StoreBankDetails account = StoreBankDetails::fromJson(record);
    QStringList parts{titleOf(account), subtitleOf(account)};
    for (const DetailRow &row : detailRows(account))
        parts.append(row.label + QLatin1Char(' ') + row.value);
    if (account.isDefault)
        parts.append(QStringLiteral("Default Account"));
    return parts.join(QStringLiteral(", "));
}

QVariant PayoutListModel::data(const QModelIndex &index, int role) const
{
    // Card roles are answered from the cache without parsing the record again. The range test
    // relies on TitleRole being the first and DefaultRole the last value of the enum, so a new
    // role belongs between them and needs a case in accountData().
    if (index.isValid() && index.row() < m_accounts.size() && role >= TitleRole && role <= DefaultRole)
        return accountData(m_accounts[index.row()], role);
    return RecordListModel::data(index, role);
}

QVariant PayoutListModel::recordData(const Json &record, int role) const
{
    // The same range as in data(), and the same accountData() behind it, so a role has one meaning
    // whether it is asked by row or by record.
    if (role < TitleRole || role > DefaultRole)
        return {};
    return accountData(StoreBankDetails::fromJson(record), role);
}

QVariant PayoutListModel::accountData(const StoreBankDetails &account, int role) const
{
    const bool cash = account.isCash();
    switch (role) {
    case TitleRole:
        return titleOf(account);
    case SubtitleRole:
        return subtitleOf(account);
    case CashRole:
        return cash;
    case NumberRole:
        return account.accountNumberOrUpiId;
    case IfscRole:
        // Empty for cash, in step with detailRows(), which gives a cash account no such row.
        return cash ? QString() : account.ifscCode.value_or(QStringLiteral("-"));
    case HolderRole:
        return cash ? QString() : account.accountHolderName;
    case HolderTypeRole:
        return cash ? QString() : account.accountHolderType.toUpper();
    case DefaultRole:
        return account.isDefault;
    default:
        return {};
    }
}

// ---- the view ----

PayoutCardView::PayoutCardView(QWidget *parent) : FittedCardView(parent) {}

// A cash card is 16 + 44 + 25 + 22 + 16 = 123 high. Four rows take 4 * 22 + 3 * 8 = 112 instead of
// 22, which makes 213. The default badge adds 12 + 24 = 36, so a default bank card is 249.
int PayoutCardView::heightFor(const StoreBankDetails &account)
{
    const int rows = int(detailRows(account).size());
    return kPad + kHead + 12 + 1 + 12 + rows * kRow + (rows - 1) * kRowGap + (account.isDefault ? 12 + kBadgeHeight : 0) +
           kPad;
}

CardGridView::Layout PayoutCardView::cardLayout(int width) const
{
    // One column as wide as the view, with a negative width taken as 0. The cards differ in
    // height, so the layout is marked as varying and cardHeight() supplies the height of a row.
    return {.columns = 1, .cellWidth = double(std::max(0, width)), .spacingY = double(kGap), .bottom = 2, .varying = true};
}

int PayoutCardView::cardHeight(int row, int) const
{
    const auto *accounts = qobject_cast<const PayoutListModel *>(model());
    // Another kind of model, or a row past the end, gets height 0 instead of reading outside the
    // cache.
    return accounts && row < accounts->rowCount() ? heightFor(accounts->account(row)) : 0;
}

// ---- the card ----

QRectF PayoutCardDelegate::editRect(const QRectF &card)
{
    // The button's left edge is 50 from the card's right, and its top is 16 + 5 = 21 down, which
    // centres it in the head. paint() and controls() both take the rectangle from here, so the
    // drawn button and the active area stay together.
    return QRectF(card.right() - kPad - kEdit, card.top() + kPad + (kHead - kEdit) / 2.0, kEdit, kEdit);
}

QList<CardControl> PayoutCardDelegate::controls(const QRect &card, const QModelIndex &index) const
{
    // The account's title is part of the control's name, so the edit buttons of different cards
    // can be told apart when read out.
    return {CardControl{Edit, QStringLiteral("Edit ") + index.data(PayoutListModel::TitleRole).toString(),
                        editRect(QRectF(card)), 0, true}};
}

void PayoutCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *accounts = qobject_cast<const PayoutListModel *>(index.model());
    if (!accounts || index.row() >= accounts->rowCount())
        return;
    const StoreBankDetails &account = accounts->account(index.row());
    const bool cash = account.isCash();
    const qreal ratio = painter->device()->devicePixelRatioF();
    // Half a pixel inwards on each side puts the one-pixel outline on pixel centres and keeps it
    // inside the item's rectangle.
    const QRectF card = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    // The view paints its items with a shared painter; the pen, brush, font and render hint set
    // below must not reach the next card.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(card, 14, 14);
    painter->fillPath(shape, Ground::surface());

    // The head: the emblem, the title over the subtitle, the edit button.
    const Kit::Tone accent = cash ? Kit::Tone(Kit::Role::warning) : Kit::Tone(Hue::indigo);
    const QRectF emblem(card.left() + kPad, card.top() + kPad, kHead, kHead);
    painter->setPen(Qt::NoPen);
    painter->setBrush(Kit::Tone(cash ? Kit::Role::warning : Kit::Role::accent, Kit::Shade::fill).color());
    painter->drawRoundedRect(emblem, 10, 10);
    painter->drawPixmap(QPointF(emblem.center().x() - 11, emblem.center().y() - 11),
                        icon(cash ? Icons::wallet : Icons::bank, 22, accent.color(), ratio));
    const QRectF edit = editRect(card);
    const double textLeft = emblem.right() + 12;
    // What remains between emblem and edit button. On a card from 0 to 300 the text starts at 72
    // and the button at 250, which leaves 250 - 8 - 72 = 170. A very narrow card gives 0 rather
    // than a negative width.
    const double textWidth = std::max(0.0, edit.left() - 8 - textLeft);
    const QFont titleFont = boldFont(AppTheme::TextStyle::BodyLarge);
    painter->setFont(titleFont);
    painter->setPen(Ink::title());
    // The title takes the upper 24 pixels and the subtitle the lower 20, together the 44 of the
    // head.
    painter->drawText(QRectF(textLeft, emblem.top(), textWidth, 24), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetricsF(titleFont).elidedText(PayoutListModel::titleOf(account), Qt::ElideRight, textWidth));
    const QFont small = AppTheme::textStyle(AppTheme::TextStyle::BodySmall);
    painter->setFont(small);
    painter->setPen(Ink::muted());
    painter->drawText(QRectF(textLeft, emblem.top() + 24, textWidth, 20), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetricsF(small).elidedText(PayoutListModel::subtitleOf(account), Qt::ElideRight, textWidth));
    const bool current = option.state.testFlag(QStyle::State_HasFocus);
    const auto *grid = qobject_cast<const CardGridView *>(parent());
    // The grid is found through the delegate's parent, so the delegate has to be created with its
    // view as parent; otherwise the edit button shows no focus ring.
    const bool editFocused = current && grid && grid->focusedControl() == Edit;
    // The hover state belongs to the whole card, so the grey disc appears wherever the pointer is
    // over it.
    if (option.state.testFlag(QStyle::State_MouseOver)) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(Ground::quiet());
        painter->drawEllipse(edit);
    }
    painter->drawPixmap(QPointF(edit.center().x() - 9, edit.center().y() - 9), icon(Icons::edit, 18, Ink::muted(), ratio));
    if (editFocused) {
        painter->setPen(QPen(Kit::Tone(Kit::Role::info).color(), 2));
        painter->setBrush(Qt::NoBrush);
        // Drawn one pixel inwards, so the two-pixel ring does not reach outside the button's
        // circle.
        painter->drawEllipse(edit.adjusted(1, 1, -1, -1));
    }

    // The divider and the detail rows: the label at the left in grey, the value at the right.
    double y = emblem.bottom() + 12;
    painter->setPen(QPen(Edge::line(), 1));
    painter->drawLine(QPointF(card.left() + kPad, y + 0.5), QPointF(card.right() - kPad, y + 0.5));
    // Past the divider and the space below it; with the 12 above, this is the 12 + 1 + 12 that
    // heightFor() counts.
    y += 1 + 12;
    const QFont body = AppTheme::textStyle(AppTheme::TextStyle::BodyMedium);
    const QFontMetricsF bodyMetrics(body);
    for (const DetailRow &row : detailRows(account)) {
        const QRectF line(card.left() + kPad, y, card.width() - 2 * kPad, kRow);
        // Set again for each row, because a badge row leaves the painter with the pill's smaller
        // bold font.
        painter->setFont(body);
        painter->setPen(Ink::muted());
        const double labelWidth = bodyMetrics.horizontalAdvance(row.label) + 2;
        painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter, row.label);
        if (row.badge) {
            paintPill(painter, line.right(), line.center().y(), true, row.value, Kit::Role::info, Kit::Tone(Kit::Role::accent, Kit::Shade::fill), {}, ratio);
        } else {
            painter->setFont(body);
            painter->setPen(Ink::title());
            // The value may use what the label leaves, less a gap: a line of 268 with a label 100
            // wide gives 268 - 102 - 16 = 150.
            const double room = std::max(0.0, line.width() - labelWidth - 16);
            // Cut in the middle, so both the beginning and the end of a long account number stay
            // readable.
            painter->drawText(line, Qt::AlignRight | Qt::AlignVCenter,
                              bodyMetrics.elidedText(row.value, Qt::ElideMiddle, room));
        }
        y += kRow + kRowGap;
    }
    // After the loop y stands one row gap below the last row. Taking the gap off, then adding 12
    // and half the badge's height, gives the badge's centre line and matches the 36 that
    // heightFor() adds.
    if (account.isDefault)
        paintPill(painter, card.left() + kPad, y - kRowGap + 12 + kBadgeHeight / 2.0, false,
                  QStringLiteral("Default Account"), Kit::Role::positive, Kit::Tone(Kit::Role::positive, Kit::Shade::fill), Icons::checkCircle, ratio);

    // The outline goes last, over the fill. The accent colour marks the card as current only while
    // its edit button is not the focused part, so one focus mark shows at a time.
    painter->setBrush(Qt::NoBrush);
    painter->setPen(current && !editFocused ? QPen(Kit::Tone(Kit::Role::accent).color(), 2) : QPen(Edge::line(), 1));
    painter->drawPath(shape);
    painter->restore();
}

// ---- the year filter ----

namespace {
// An entry of the list: its name at the left, the badge at the right for the current year.
class YearItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The normal entry is painted first and the badge over it; the other way round the entry's
        // background would cover the badge.
        QStyledItemDelegate::paint(painter, option, index);
        if (!index.data(YearFilterBox::CurrentYearRole).toBool())
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        YearFilterBox::paintBadge(painter, QRectF(option.rect).adjusted(8, 0, -10, 0));
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // badgeRect() is asked for its width alone, so an area of zero width will do. The extra 24
        // covers the 10 kept free at the right and leaves 14 between name and badge.
        if (index.data(YearFilterBox::CurrentYearRole).toBool())
            size.rwidth() += int(YearFilterBox::badgeRect(QRectF(0, 0, 0, size.height())).width()) + 24;
        return size;
    }
};
} // namespace

YearFilterBox::YearFilterBox(QWidget *parent) : QComboBox(parent)
{
    prepareDropdown(this);
    // The popup's view is the delegate's parent and so deletes it.
    setItemDelegate(new YearItemDelegate(view()));
}

QRectF YearFilterBox::badgeRect(const QRectF &area)
{
    // 8 pixels either side of the text; paintBadge() and sizeHint() both depend on this width.
    const double width = QFontMetricsF(boldFont(AppTheme::TextStyle::LabelSmall)).horizontalAdvance(QLatin1String(kBadge)) + 16;
    return QRectF(area.right() - width, area.center().y() - 10, width, 20);
}

void YearFilterBox::paintBadge(QPainter *painter, const QRectF &area)
{
    const QRectF badge = badgeRect(area);
    painter->setPen(Qt::NoPen);
    painter->setBrush(Kit::Tone(Kit::Role::positive, Kit::Shade::fill).color());
    painter->drawRoundedRect(badge, 10, 10);
    painter->setFont(boldFont(AppTheme::TextStyle::LabelSmall));
    painter->setPen(Kit::Tone(Kit::Role::positive).color());
    painter->drawText(badge, Qt::AlignCenter, QLatin1String(kBadge));
}

void YearFilterBox::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    // Index -1 means that nothing is chosen, and the field then shows no badge.
    if (currentIndex() < 0 || !currentData(CurrentYearRole).toBool())
        return;
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style is asked for the text field's part, so the badge stays clear of the arrow. The
    // second painter is opened after the base has finished its own, since a widget takes one
    // painter at a time.
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBadge(&painter, QRectF(field).adjusted(0, 0, -6, 0));
}
