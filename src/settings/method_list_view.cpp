/*
 * Lists records as cards, each with a logo or emblem, two lines of text, an edit button and a
 * switch. The model turns a record into roles, asking the settings model for the texts; the
 * delegate paints from those roles. The places of the button and the switch come from the same
 * static functions in controls() and paint(), so what is drawn and what responds stay together.
 * New records enter through show(), which keeps the rows where it can.
 */
#include "settings/method_list_view.h"
#include "core/web_url.h"
#include "settings/method_settings_model.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/picture_cache.h"
#include "ui/kit/toggle_switch.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QPainter>
#include <QPainterPath>

namespace {
// Sizes in logical pixels, shared by the rectangle functions below; changing one moves both the
// drawing and the controls.
constexpr int kPadX = 14;
constexpr int kEmblem = 44;
constexpr int kEdit = 34;
constexpr QSize kSwitch(52, 32);

QFont titleFont()
{
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::BodyLarge);
    font.setBold(true);
    return font;
}
} // namespace

// ---- the model ----

MethodListModel::MethodListModel(const MethodSettingsModel *state, QObject *parent)
    : RecordListModel(parent), m_state(state)
{
}

// Takes a fresh list. When the same ids come in the same order, just the changed records are set,
// so the rows survive; otherwise the whole list is replaced. From ids 1, 2, 3 to 1, 3 or to 2, 1,
// 3 it is replaced.
void MethodListModel::show(const QList<Json> &records)
{
    // Records without an id compare as null, so two of them at the same row count as the same
    // record.
    const auto sameRecord = [](const Json &a, const Json &b) {
        return a.value("id", Json()) == b.value("id", Json());
    };
    // The counts are compared first, which keeps record(row) in range in the loop; the loop stops
    // at the first row that differs.
    bool sameRows = rowCount() == records.size();
    for (qsizetype row = 0; sameRows && row < records.size(); ++row)
        sameRows = sameRecord(record(int(row)), records[row]);
    if (!sameRows) {
        Json all = Json::array();
        for (const Json &entry : records)
            all.push_back(entry);
        replaceRecords(std::move(all));
        return;
    }
    for (qsizetype row = 0; row < records.size(); ++row) {
        // Unchanged records are skipped, so an identical list sets nothing.
        if (record(int(row)) != records[row])
            setRecord(int(row), records[row]);
    }
}

// Returns the first row with this id, or -1 if there is none. A null id matches a record that has
// no id.
int MethodListModel::rowOf(const Json &id) const
{
    for (int row = 0; row < rowCount(); ++row)
        if (record(row).value("id", Json()) == id)
            return row;
    return -1;
}

// The texts are not stored here but asked of m_state on each call, so that object must outlive
// this model.
QString MethodListModel::displayText(const Json &record) const { return m_state->titleOf(record); }

QString MethodListModel::accessibleText(const Json &record) const
{
    // The arg call with three strings fills the places in one pass, so a title that itself
    // contains "%2" is left as it is.
    return QStringLiteral("%1, %2, %3")
        .arg(m_state->titleOf(record), m_state->subtitleOf(record),
             MethodSettingsModel::isOn(record) ? QStringLiteral("on") : QStringLiteral("off"));
}

QVariant MethodListModel::recordData(const Json &record, int role) const
{
    switch (role) {
    case TitleRole:
        return m_state->titleOf(record);
    case SubtitleRole:
        return m_state->subtitleOf(record);
    case OnRole:
        return MethodSettingsModel::isOn(record);
    case LogoUrlRole: {
        const QString url = jsonString(record, "img_url").trimmed();
        // An address that is not a web address comes out empty, and the delegate then draws the
        // emblem without asking for a picture.
        return isWebUrl(url) ? url : QString();
    }
    default:
        return {};
    }
}

// ---- the view ----

MethodCardView::MethodCardView(QWidget *parent) : FittedCardView(parent) {}

// One column as wide as the view, with cards of fixed height. A negative width, possible while a
// view is being laid out, counts as 0.
CardGridView::Layout MethodCardView::cardLayout(int width) const
{
    return {.columns = 1,
            .cellWidth = double(std::max(0, width)),
            .cellHeight = double(kCardHeight),
            .spacingY = double(kGap),
            .bottom = 2};
}

// ---- the card ----

MethodCardDelegate::MethodCardDelegate(QStringView icon, MethodCardView *view)
    : CardDelegate(view), m_icon(icon), m_logos(std::make_unique<PictureCache>(view->viewport()))
{
}

// Defined here, where PictureCache is a complete type, as the owning pointer needs that to delete
// it.
MethodCardDelegate::~MethodCardDelegate() = default;

QRectF MethodCardDelegate::emblemRect(const QRectF &card)
{
    return QRectF(card.left() + kPadX, card.center().y() - kEmblem / 2.0, kEmblem, kEmblem);
}

// Measured from the right edge: on a card from 0 to 400 the switch starts at 400 - 14 - 52 = 334.
QRectF MethodCardDelegate::switchRect(const QRectF &card)
{
    return QRectF(card.right() - kPadX - kSwitch.width(), card.center().y() - kSwitch.height() / 2.0, kSwitch.width(),
                  kSwitch.height());
}

// Placed from the switch, so it follows when the switch moves: with the switch at 334 it starts at
// 334 - 12 - 34 = 288.
QRectF MethodCardDelegate::editRect(const QRectF &card)
{
    const QRectF toggle = switchRect(card);
    return QRectF(toggle.left() - 12 - kEdit, card.center().y() - kEdit / 2.0, kEdit, kEdit);
}

// Describes the two controls of a card with their spoken names and places. paint() reads 0 as "no
// control", so neither id may be 0.
QList<CardControl> MethodCardDelegate::controls(const QRect &card, const QModelIndex &index) const
{
    const QString title = index.data(MethodListModel::TitleRole).toString();
    const bool on = index.data(MethodListModel::OnRole).toBool();
    return {CardControl{Edit, QStringLiteral("Edit ") + title, editRect(QRectF(card)), 0, true},
            CardControl{Switch, title + (on ? QStringLiteral(", on") : QStringLiteral(", off")), switchRect(QRectF(card)), 0,
                        true}};
}

void MethodCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool on = index.data(MethodListModel::OnRole).toBool();
    const Kit::Tone tone = on ? Kit::Tone(Kit::Role::info) : Kit::Words::muted;
    const qreal ratio = painter->device()->devicePixelRatioF();
    // Half a pixel in on each side, so a one pixel outline falls on whole pixels and stays inside
    // the card.
    const QRectF card = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(card, 14, 14);
    painter->fillPath(shape, Ground::surface());

    // The leading square: the provider's logo once it came, else the emblem on its tint.
    const QRectF emblem = emblemRect(card);
    const QString logoUrl = index.data(MethodListModel::LogoUrlRole).toString();
    // Asked for in device pixels: the 44 pixel square at a ratio of 2 needs an 88 pixel picture. A
    // null result means there is nothing to show yet, and the emblem is drawn.
    const QPixmap logo = logoUrl.isEmpty() ? QPixmap() : m_logos->cover(logoUrl, (emblem.size() * ratio).toSize());
    QPainterPath square;
    square.addRoundedRect(emblem, 10, 10);
    if (!logo.isNull()) {
        // The inner save and restore confine the rounded clip to the logo; otherwise the texts and
        // controls after it would be cut off.
        painter->save();
        painter->setClipPath(square);
        painter->drawPixmap(emblem, logo, QRectF(logo.rect()));
        painter->restore();
    } else {
        painter->fillPath(square, (on ? Kit::Tone(Kit::Role::accent, Kit::Shade::fill) : Kit::Fill::quiet).color());
        painter->drawPixmap(QPointF(emblem.center().x() - 11, emblem.center().y() - 11), icon(m_icon, 22, tone.color(), ratio));
    }

    // The title over the subtitle, between the square and the edit button.
    const QRectF edit = editRect(card);
    const double left = emblem.right() + 12;
    // What is left between the square and the edit button: 209 on a card 400 wide. On a very
    // narrow card it would be negative, so it stops at 0.
    const double width = std::max(0.0, edit.left() - 8 - left);
    const QFont title = titleFont();
    painter->setFont(title);
    painter->setPen(Ink::title());
    // The title takes the 22 pixels from 21 above the centre, and the subtitle the 20 pixels after
    // it, so the pair is centred in the card.
    const QRectF titleBox(left, card.center().y() - 21, width, 22);
    painter->drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetricsF(title).elidedText(index.data(MethodListModel::TitleRole).toString(), Qt::ElideRight, width));
    const QFont small = AppTheme::textStyle(AppTheme::TextStyle::BodySmall);
    painter->setFont(small);
    painter->setPen(tone.color());
    const QRectF subtitleBox(left, card.center().y() + 1, width, 20);
    painter->drawText(subtitleBox, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetricsF(small).elidedText(index.data(MethodListModel::SubtitleRole).toString(), Qt::ElideRight,
                                                      width));

    // The edit button and the switch; the one the keyboard is on gets a ring.
    const CardGridView *grid = qobject_cast<const CardGridView *>(parent());
    const bool current = option.state.testFlag(QStyle::State_HasFocus);
    // 0: no button of the card has the keyboard (a plain int: GCC's optimiser misreads an optional here).
    const int focusedAction = current && grid ? grid->focusedControl().value_or(0) : 0;
    // The disc appears when the pointer is anywhere over the card, not just over the button.
    if (option.state.testFlag(QStyle::State_MouseOver)) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(Ground::quiet());
        painter->drawEllipse(edit);
    }
    painter->drawPixmap(QPointF(edit.center().x() - 9, edit.center().y() - 9), icon(Icons::edit, 18, Ink::muted(), ratio));
    if (focusedAction == Edit) {
        painter->setPen(QPen(Kit::Tone(Kit::Role::info).color(), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(edit.adjusted(1, 1, -1, -1));
    }
    // The knob is drawn at one end or the other, 1.0 or 0.0, with no position between.
    ToggleSwitch::paintSwitch(painter, switchRect(card), on, on ? 1.0 : 0.0, focusedAction == Switch);

    // The outline: faint blue when on; the primary colour around the card that has the keyboard.
    painter->setBrush(Qt::NoBrush);
    // The card gets the ring when none of its controls has the keyboard, so just one ring shows at
    // a time.
    if (current && focusedAction == 0)
        painter->setPen(QPen(Kit::Tone(Kit::Role::accent).color(), 2));
    else
        painter->setPen(QPen((on ? Kit::Tone(Kit::Role::info).faded(70) : Kit::Line::line).color(), 1));
    // Drawn last with the path filled at the start, so the outline lies over the ground and
    // follows the same corners.
    painter->drawPath(shape);
    painter->restore();
}
