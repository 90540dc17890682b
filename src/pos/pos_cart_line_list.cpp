/*
 * Shows the cart's lines as a one-column list of cards, in a compact panel form or a larger sheet
 * form. The model joins the available and unavailable lines into one run of rows, the text helpers
 * turn a line's JSON into strings, and the delegate draws each card and says where its buttons
 * lie. A triggered button comes back through the list as actionRequested with the line's JSON.
 * Each setLines() resets the model, and the list uses the signals around that reset to keep the
 * current line and its focused button.
 */
#include "pos/pos_cart_line_list.h"
#include "core/format.h"
#include "ui/theme/icons.h"
#include "ui/theme/app_theme.h"
#include "ui/picture_cache.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QPainter>
#include <QPainterPath>
#include <cmath>

// ---- texts ----

namespace PosCartLineText {

namespace {
// Returns a reference into the line itself, or to a static empty object when there are no pricing
// details, so callers can look keys up without a check. The result must not outlive the line
// passed in.
const Json &pricing(const Json &line)
{
    static const Json empty = Json::object();
    if (!line.is_object())
        return empty;
    const auto it = line.find("pricing_details");
    return it != line.end() && it->is_object() ? *it : empty;
}

// A key that is there but null counts as absent, which lets callers fall through to their next
// choice.
bool present(const Json &object, const char *key)
{
    return object.is_object() && object.contains(key) && !object[key].is_null();
}
} // namespace

QString quantity(const Json &line)
{
    // The enquired quantity wins; with {"enquired_quantity": null, "quantity": 3} the loop moves
    // on to "quantity".
    for (const char *key : {"enquired_quantity", "quantity"})
        if (present(line, key))
            return jsonText(line[key]);
    return QStringLiteral("0");
}

QString variant(const Json &line)
{
    // Each level is checked to be an object before it is read, so a line without variant data ends
    // in an empty text instead of an exception.
    const Json info = line.is_object() ? line.value("variant_info", Json()) : Json();
    const Json attributes = info.is_object() ? info.value("attributes", Json()) : Json();
    if (!attributes.is_array())
        return {};
    QStringList pairs;
    // Attributes Size = M and Colour = Red give "Size: M • Colour: Red"; an empty array gives an
    // empty text, and paint() then leaves the row out.
    for (const Json &attribute : attributes)
        pairs << jsonString(attribute, "name") + QStringLiteral(": ") + jsonString(attribute, "value");
    return pairs.join(QStringLiteral(" • "));
}

QString price(const Json &line) { return Format::rupees(jsonDouble(pricing(line), "item_total", 0)); }

bool discounted(const Json &line) { return jsonDouble(pricing(line), "discount_percent", 0) > 0; }

QString struckPrice(const Json &line)
{
    const Json &p = pricing(line);
    // The original sale price is struck when the line has one, otherwise the selling amount; a
    // null original counts as missing.
    const char *key = present(p, "original_sale_price_excl_tax") ? "original_sale_price_excl_tax"
                                                                  : "selling_amount_excluding_tax";
    return Format::rupees(jsonDouble(p, key, 0));
}

QString discountBadge(const Json &line)
{
    // The percent is shown without decimals, so 10 reads "-10%".
    return QStringLiteral("-") + Format::fixed(jsonDouble(pricing(line), "discount_percent", 0), 0) +
           QLatin1Char('%');
}

QString imageUrl(const Json &line)
{
    // The keys are tried in this order and the first that isn't empty wins; an empty result makes
    // paintPicture() draw the placeholder icon.
    for (const char *key : {"product_image", "image", "img_url"}) {
        const QString url = jsonString(line, key);
        if (!url.isEmpty())
            return url;
    }
    return {};
}

} // namespace PosCartLineText

// ---- model ----

void PosCartLineModel::setLines(const Json &available, const Json &unavailable)
{
    // The lines change only between the two reset calls: keepCurrent() runs on the first and still
    // needs the old lines, restoreCurrent() runs on the second and needs the new ones.
    beginResetModel();
    // Anything but an array becomes an empty one, so the row arithmetic can rely on size() and
    // indexing.
    m_available = available.is_array() ? available : Json::array();
    m_unavailable = unavailable.is_array() ? unavailable : Json::array();
    endResetModel();
}

// Available lines come first, unavailable ones after them. The reference points into the model and
// holds only until the next setLines().
const Json &PosCartLineModel::lineAt(int row) const
{
    static const Json none;
    if (row < 0)
        return none;
    if (row < availableCount())
        return m_available[size_t(row)];
    const size_t rest = size_t(row - availableCount());
    return rest < m_unavailable.size() ? m_unavailable[rest] : none;
}

int PosCartLineModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows exist only under the invalid root index, so no line has children.
    return parent.isValid() ? 0 : int(m_available.size() + m_unavailable.size());
}

QVariant PosCartLineModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Json &line = lineAt(index.row());
    // The accessible text equals the display text, and the unavailable state is spelled out
    // because the card otherwise shows it by colour and badge.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        QString text = jsonString(line, "product_name") + QStringLiteral("  (") + PosCartLineText::quantity(line) +
                       QStringLiteral(") ") + PosCartLineText::price(line);
        if (isUnavailable(index.row()))
            text += QStringLiteral(" Unavailable");
        return text;
    }
    if (role == UnavailableRole)
        return isUnavailable(index.row());
    return {};
}

// ---- delegate ----

namespace {

// Sizes are in logical pixels and are shared by the height, the button rectangles and the
// painting, so a change here moves all three.
constexpr double kPad = 10;
constexpr double kButton = 26;
constexpr double kButtonGap = 4;
constexpr double kQuantityWidth = 30;
constexpr double kRadius = 10;

using Action = PosCartLineDelegate::Action;

// The theme's style gives the family; size and weight are replaced, with fractions of a pixel cut
// off.
QFont font(AppTheme::TextStyle style, double pixels, QFont::Weight weight = QFont::Normal)
{
    QFont f = AppTheme::textStyle(style);
    f.setPixelSize(int(pixels));
    f.setWeight(weight);
    return f;
}

constexpr Kit::Tone kUnavailable(Kit::Role::negative, Kit::Shade::deep);

} // namespace

PosCartLineDelegate::PosCartLineDelegate(Form form, QAbstractItemView *view)
    : CardDelegate(view),
      m_form(form),
      m_thumb(form == Form::Panel ? 56 : 76),
      m_pictures(std::make_unique<PictureCache>(view->viewport()))
{
}

// Defined where PictureCache is a complete type, as the unique_ptr needs one to delete it.
PosCartLineDelegate::~PosCartLineDelegate() = default;

int PosCartLineDelegate::entryHeight() const
{
    // The taller of picture and content decides, plus padding above and below: 20 + 74 = 94 for
    // the panel, 20 + 112 = 132 for the sheet. The height never depends on the line, so the list
    // can use it for its layout and scroll step.
    const double content = m_form == Form::Panel ? 74 : 112;
    return int(2 * kPad + qMax<double>(m_thumb, content));
}

QSize PosCartLineDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return QSize(option.rect.width(), entryHeight());
}

// Describes the buttons of one entry. Each carries its Action as an int, which the list casts back
// when the control is triggered, and its rectangle from actionRect(), which paint() uses as well.
QList<CardControl> PosCartLineDelegate::controls(const QRect &entry, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const PosCartLineModel *>(index.model());
    if (!model)
        return {};
    const bool unavailable = model->isUnavailable(index.row());
    const auto control = [&](Action action, const char *name, int key = 0) {
        // Only plus is disabled on an unavailable line; it can still be reduced, edited,
        // discounted or removed.
        return CardControl{int(action), QString::fromLatin1(name), actionRect(entry, action), key,
                           action != Action::Plus || !unavailable};
    };
    const CardControl minus = control(Action::Minus, "Decrease quantity", Qt::Key_Minus);
    const CardControl plus = control(Action::Plus, "Increase quantity", Qt::Key_Plus);
    const QList<CardControl> buttons{control(Action::Discount, "Discount"), control(Action::Edit, "Edit"),
                                     control(Action::Delete, "Remove")};
    // In the order they read: the panel's buttons stand over its stepper, the sheet's stepper left of them.
    if (m_form == Form::Panel)
        return buttons + QList<CardControl>{minus, plus};
    return QList<CardControl>{minus, plus} + buttons;
}

// The one source of button positions for both controls() and paint(), so what is drawn and what
// reacts stay together.
QRectF PosCartLineDelegate::actionRect(const QRect &entry, Action action) const
{
    const QRectF box = QRectF(entry).adjusted(kPad, kPad, -kPad, -kPad);
    // The stepper: minus, the quantity, plus.
    const double stepperWidth = 2 * kButton + kQuantityWidth;
    // Three buttons and two gaps take 3 * 26 + 2 * 4 = 86 px; the stepper above takes 2 * 26 + 30
    // = 82 px.
    const double buttonsWidth = 3 * kButton + 2 * kButtonGap;
    QPointF stepper;
    QPointF buttons;
    if (m_form == Form::Panel) {
        // For a panel entry 300 wide and 94 high at the origin, the buttons start at x 204, y 10
        // and the stepper at x 208, y 58; both end at x 290.
        buttons = QPointF(box.right() - buttonsWidth, box.top());
        stepper = QPointF(box.right() - stepperWidth, box.bottom() - kButton);
    } else {
        // The sheet's stepper starts where the text does, 12 px right of the picture, and shares
        // the bottom row with the buttons. The two groups stay apart from an entry width of 276 px
        // up.
        const double left = box.left() + m_thumb + 12;
        stepper = QPointF(left, box.bottom() - kButton);
        buttons = QPointF(box.right() - buttonsWidth, box.bottom() - kButton);
    }
    switch (action) {
    case Action::Minus:
        return QRectF(stepper, QSizeF(kButton, kButton));
    case Action::Plus:
        return QRectF(stepper + QPointF(kButton + kQuantityWidth, 0), QSizeF(kButton, kButton));
    case Action::Discount:
        return QRectF(buttons, QSizeF(kButton, kButton));
    case Action::Edit:
        return QRectF(buttons + QPointF(kButton + kButtonGap, 0), QSizeF(kButton, kButton));
    case Action::Delete:
        return QRectF(buttons + QPointF(2 * (kButton + kButtonGap), 0), QSizeF(kButton, kButton));
    }
    return {};
}

void PosCartLineDelegate::paintPicture(QPainter *painter, const QRectF &area, const QString &url) const
{
    // The cover is asked for in device pixels and drawn into the logical area, so a 56 px picture
    // at ratio 2 is fetched as 112 by 112 and stays sharp.
    const qreal ratio = painter->device()->devicePixelRatioF();
    const double iconSize = area.width() * 0.45;
    const QRectF iconBox(area.center().x() - iconSize / 2, area.center().y() - iconSize / 2, iconSize, iconSize);
    QPainterPath clip;
    clip.addRoundedRect(area, 8, 8);
    painter->save();
    painter->setClipPath(clip);
    painter->fillRect(area, Edge::divider());
    // Starting as Failed sends an empty url to the icon branch without asking the cache. That
    // branch then tells no picture from a broken one, and any other status leaves just the plain
    // background.
    PictureCache::Status status = PictureCache::Status::Failed;
    const QPixmap cover = url.isEmpty() ? QPixmap() : m_pictures->cover(url, (area.size() * ratio).toSize(), &status);
    if (!url.isEmpty() && status == PictureCache::Status::Ready)
        painter->drawPixmap(area, cover, QRectF(QPointF(0, 0), QSizeF(cover.size())));
    else if (status == PictureCache::Status::Failed)
        paintSvgIcon(*painter, iconBox, url.isEmpty() ? Icons::image : Icons::brokenImage,
                     Ink::text());
    painter->restore();
}

void PosCartLineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const PosCartLineModel *>(index.model());
    if (!model)
        return;
    const Json &line = model->lineAt(index.row());
    const bool unavailable = model->isUnavailable(index.row());
    const Kit::Tone accent(Kit::Role::accent);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side keeps the one-pixel border crisp and inside the entry.
    const QRectF card = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath cardPath;
    cardPath.addRoundedRect(card, kRadius, kRadius);
    painter->fillPath(cardPath, unavailable ? kUnavailable.faded(12).color() : Ground::surface());
    // The current line of a list the keyboard is in.
    if (option.state.testFlag(QStyle::State_HasFocus))
        painter->setPen(QPen(accent.color(), 2));
    else
        painter->setPen(QPen(unavailable ? kUnavailable.faded(110).color() : Edge::divider(), 1));
    painter->drawPath(cardPath);

    const QRectF box = card.adjusted(kPad, kPad, -kPad, -kPad);
    paintPicture(painter, QRectF(box.left(), box.top(), m_thumb, m_thumb), PosCartLineText::imageUrl(line));

    const double textLeft = box.left() + m_thumb + 12;
    const double buttonsWidth = 3 * kButton + 2 * kButtonGap;
    // The panel's buttons sit at the top right beside the name, so its text stops 6 px short of
    // them; the sheet's are at the bottom and leave the full width.
    const double textRight = m_form == Form::Panel ? box.right() - buttonsWidth - 6 : box.right();
    const double textWidth = qMax(20.0, textRight - textLeft);
    double y = box.top();

    // Name and quantity, at most two lines; "Unavailable" after it.
    const QFont nameFont = font(AppTheme::TextStyle::TitleSmall, m_form == Form::Panel ? 13 : 15, QFont::DemiBold);
    const QFontMetricsF nameMetrics(nameFont);
    const QString name = jsonString(line, "product_name");
    const QString quantity = QStringLiteral("  (") + PosCartLineText::quantity(line) + QLatin1Char(')');
    // Room for the badge is taken off the name's width before wrapping, so the two can stand side
    // by side.
    const double badgeWidth = unavailable ? 76 : 0;
    const double nameWidth = textWidth - badgeWidth;
    // Eliding works on a single line, so two lines' width is allowed, less 24 px for what word
    // wrap leaves unused at the end of the first. A name width of 119 gives 214.
    const QString elided = nameMetrics.elidedText(name + quantity, Qt::ElideRight, 2 * nameWidth - 24);
    const QRectF nameBox(textLeft, y, nameWidth, 2 * nameMetrics.lineSpacing());
    // Measures what the wrapped text really takes up; the badge's place and the next row's
    // position both follow from it.
    const QRectF used =
        nameMetrics.boundingRect(nameBox, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, elided);
    painter->setFont(nameFont);
    painter->setPen(unavailable ? kUnavailable.color() : Ink::text());
    painter->drawText(nameBox, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, elided);
    if (unavailable) {
        const QFont badgeFont = font(AppTheme::TextStyle::LabelSmall, 10, QFont::DemiBold);
        // The badge follows the text closely but starts no further right than the end of the
        // name's width, where its reserved room begins.
        const QRectF badge(qMin(used.right() + 6, textLeft + nameWidth), y + 1,
                           QFontMetricsF(badgeFont).horizontalAdvance(QStringLiteral("Unavailable")) + 10, 16);
        QPainterPath badgePath;
        badgePath.addRoundedRect(badge, 4, 4);
        painter->fillPath(badgePath, kUnavailable.faded(30).color());
        painter->setFont(badgeFont);
        painter->setPen(kUnavailable.color());
        painter->drawText(badge, Qt::AlignCenter, QStringLiteral("Unavailable"));
    }
    // A one-line name moves the following rows up; a two-line name pushes them down.
    y += qMax(nameMetrics.lineSpacing(), used.height()) + 2;

    const QString variant = PosCartLineText::variant(line);
    if (!variant.isEmpty()) {
        const QFont variantFont = font(AppTheme::TextStyle::BodySmall, 11);
        painter->setFont(variantFont);
        painter->setPen(Ink::muted());
        painter->drawText(QRectF(textLeft, y, textWidth, 16), Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetricsF(variantFont).elidedText(variant, Qt::ElideRight, textWidth));
        y += 16;
    }

    // Price, and a discount's struck price (and badge on the sheet).
    const QFont priceFont = font(AppTheme::TextStyle::TitleSmall, m_form == Form::Panel ? 13 : 15, QFont::Bold);
    const QString price = PosCartLineText::price(line);
    painter->setFont(priceFont);
    painter->setPen(accent.color());
    const double priceWidth = QFontMetricsF(priceFont).horizontalAdvance(price);
    painter->drawText(QRectF(textLeft, y, priceWidth + 2, 20), Qt::AlignLeft | Qt::AlignVCenter, price);
    if (PosCartLineText::discounted(line)) {
        QFont struckFont = font(AppTheme::TextStyle::BodySmall, 11);
        struckFont.setStrikeOut(true);
        const QString struck = PosCartLineText::struckPrice(line);
        const double struckWidth = QFontMetricsF(struckFont).horizontalAdvance(struck);
        painter->setFont(struckFont);
        painter->setPen(Ink::hint());
        // Struck price and badge are placed from measured widths, so longer amounts push them
        // right.
        const double x = textLeft + priceWidth + 6;
        painter->drawText(QRectF(x, y, struckWidth + 2, 20), Qt::AlignLeft | Qt::AlignVCenter, struck);
        if (m_form == Form::Sheet) {
            const QFont badgeFont = font(AppTheme::TextStyle::LabelSmall, 10, QFont::Bold);
            const QString text = PosCartLineText::discountBadge(line);
            const QRectF badge(x + struckWidth + 8, y + 2, QFontMetricsF(badgeFont).horizontalAdvance(text) + 10, 16);
            QPainterPath badgePath;
            badgePath.addRoundedRect(badge, 4, 4);
            painter->fillPath(badgePath, accent.faded(30).color());
            painter->setFont(badgeFont);
            painter->setPen(accent.color());
            painter->drawText(badge, Qt::AlignCenter, text);
        }
    }

    // Buttons: discount (tinted when a discount is on), edit, delete; the stepper.
    const QRect entry = option.rect;
    const auto button = [&](Action action, QStringView icon, const QColor &color, const QColor &fill) {
        const QRectF r = actionRect(entry, action);
        QPainterPath path;
        path.addRoundedRect(r, 6, 6);
        painter->fillPath(path, fill);
        // The 5 px inset leaves a 16 px icon in the 26 px button.
        paintSvgIcon(*painter, r.adjusted(5, 5, -5, -5), icon, color);
    };
    const bool hasDiscount = PosCartLineText::discounted(line);
    button(Action::Discount, Icons::tag, hasDiscount ? accent.color() : Ink::muted(),
           hasDiscount ? accent.faded(30).color() : Ground::quiet());
    button(Action::Edit, Icons::edit, Ink::muted(), Ground::quiet());
    const Kit::Tone negative(Kit::Role::negative);
    button(Action::Delete, Icons::deleteBin, negative.color(), negative.faded(20).color());

    const QColor minusColor = Ink::text();
    // The dimmed plus matches its disabled state in controls(); change both together.
    const QColor plusColor = unavailable ? Ink::hint() : accent.color();
    button(Action::Minus, Icons::remove, minusColor, Ground::quiet());
    button(Action::Plus, Icons::add, plusColor, unavailable ? Edge::divider() : accent.faded(24).color());
    const QRectF minus = actionRect(entry, Action::Minus);
    painter->setFont(font(AppTheme::TextStyle::TitleSmall, 13, QFont::Bold));
    painter->setPen(Ink::text());
    // The quantity fills the 30 px gap that actionRect() leaves between minus and plus.
    painter->drawText(QRectF(minus.right(), minus.top(), kQuantityWidth, kButton), Qt::AlignCenter,
                      PosCartLineText::quantity(line));
    painter->restore();
}

// ---- list ----

PosCartLineList::PosCartLineList(PosCartLineDelegate::Form form, QWidget *parent)
    : CardGridView(parent),
      m_model(new PosCartLineModel(this)),
      m_delegate(new PosCartLineDelegate(form, this)),
      // 8 px between the panel's entries, 16 px between the sheet's; half that round them.
      m_spacing(form == PosCartLineDelegate::Form::Panel ? 4 : 8)
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    setFocusPolicy(Qt::TabFocus);
    // The lines' buttons never showed a hand.
    setHandCursor(false);
    setScrollStep(m_delegate->entryHeight() + m_spacing);
    viewport()->setAutoFillBackground(false);
    // The int is the Action that controls() stored in the CardControl, and the row is resolved to
    // its line's JSON here, so receivers need no row numbers.
    connect(this, &CardGridView::controlTriggered, this, [this](const QModelIndex &index, int action) {
        Q_EMIT actionRequested(m_model->lineAt(index.row()), PosCartLineDelegate::Action(action));
    });
    // These connections must come after setModel(): slots run in the order they were connected,
    // and the view's own reset handling, which clears the current index, has to finish before
    // restoreCurrent() sets it again.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &PosCartLineList::keepCurrent);
    connect(m_model, &QAbstractItemModel::modelReset, this, &PosCartLineList::restoreCurrent);
}

CardGridView::Layout PosCartLineList::cardLayout(int width) const
{
    const double s = m_spacing;
    // A panel 300 px wide gets cards of 300 - 2 * 4 = 292 px; the lower bound keeps a very narrow
    // view from giving a negative width.
    return {1, qMax(0.0, width - 2 * s), double(m_delegate->entryHeight()), 0, 2 * s, s, s, s};
}

void PosCartLineList::trigger(int row, PosCartLineDelegate::Action action)
{
    // A row outside the model is ignored, so a number kept from before a reset can't reach a
    // missing line.
    if (row >= 0 && row < m_model->rowCount())
        triggerControl(m_model->index(row), int(action));
}

// Identifies a line across resets, when its row may change. The cart line's own id is preferred;
// without it combination 12 of product 7 gives "12/7", and product 7 alone "/7". An empty key
// means the line can't be recognised again.
QString PosCartLineList::lineKey(const Json &line)
{
    const QString id = jsonString(line, "product_in_cart_id");
    if (!id.isEmpty())
        return id;
    const QString combination = jsonString(line, "product_combination_id");
    const QString product = jsonString(line, "product_id");
    return combination.isEmpty() && product.isEmpty() ? QString() : combination + QLatin1Char('/') + product;
}

void PosCartLineList::keepCurrent()
{
    const QModelIndex current = currentIndex();
    // Cleared first, so that a reset without a current line leaves nothing behind from an earlier
    // one.
    m_kept.reset();
    if (current.isValid())
        m_kept = Kept{lineKey(m_model->lineAt(current.row())), current.row(), focusedControl()};
}

void PosCartLineList::restoreCurrent()
{
    // Taking the value out empties m_kept, so each kept position is used at most once, even when
    // the new cart is empty.
    const std::optional<Kept> kept = std::exchange(m_kept, std::nullopt);
    const int rows = m_model->rowCount();
    if (!kept || rows == 0)
        return;
    // The fallback when the line is gone is the same row, limited to the last one: row 4 in a cart
    // now 3 lines long becomes row 2.
    int row = qMin(kept->row, rows - 1);
    // The search covers both groups, so a line that has just become unavailable is still found. An
    // empty key skips the loop, since it would match any other line without ids.
    for (int r = 0; !kept->key.isEmpty() && r < rows; ++r) {
        if (lineKey(m_model->lineAt(r)) == kept->key) {
            row = r;
            break;
        }
    }
    // Where the list stands stays as the person left it.
    const bool scrolls = hasAutoScroll();
    // With auto scroll on, setting the current index would scroll the view to it; the former
    // setting is put back right after.
    setAutoScroll(false);
    setCurrentIndex(m_model->index(row));
    setAutoScroll(scrolls);
    // Comes last because the focused button belongs to the line that has just been made current.
    setFocusedControl(kept->action);
}
