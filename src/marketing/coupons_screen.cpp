/*
 * Fetches a store's coupons page by page, drops entries that are no coupons and shows the rest as
 * painted ticket cards. The search text goes into the loader's query, couponPage() turns that
 * query into a request, and the model keeps the records as JSON, which are parsed into a Coupon
 * each time a card is painted, read out or acted on. Painting and control placement share one
 * geometry function. Copy and edit come back from the grid as a row and an action number, and a
 * sheet that reports a save leads to a refresh.
 */
#include "marketing/coupons_screen.h"
#include "core/api_call.h"
#include "core/api_exception.h"
#include "core/failure_words.h"
#include "core/format.h"
#include "core/page_loader.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "marketing/coupon_sheets.h"
#include "marketing/marketing_api.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/kit/banner.h"
#include "ui/kit/tone.h"
#include "ui/picture_cache.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/kit/widgets.h"
#include "ui/theme/tones.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>
#include <QToolButton>
#include <cmath>

namespace {
// Widths and heights here are logical pixels; the text column starts kStripWidth + kPad = 144 from
// the card's left edge.
constexpr int kStripWidth = 130;
constexpr int kPad = 14;
constexpr int kButtonHeight = 32;

// A coupon is one with its id and its code, both texts.
bool isCoupon(const Json &record)
{
    if (!record.is_object())
        return false;
    const auto id = record.find("id");
    const auto code = record.find("coupon_code");
    // The order of the tests matters: an end iterator must not be dereferenced, and get_ref throws
    // when the value is not a string.
    return id != record.end() && id->is_string() && !id->get_ref<const std::string &>().empty() &&
           code != record.end() && code->is_string() && !code->get_ref<const std::string &>().empty();
}

// The arguments are taken by value because the coroutine outlives the call that started it.
// Dropped records are counted in `skipped`, and `hasNext` is carried over from the answer, so a
// page that loses all its records does not pass for the last one.
QCoro::Task<Page> couponPage(int page, QString storeId, QString code)
{
    // Without a code the filter is an empty object, not a "coupon_code" with empty text.
    Json query = code.isEmpty() ? Json::object() : Json::object({{"coupon_code", toStd(code)}});
    Page listed = co_await CouponsApi::couponsPage(page, std::move(query), storeId);
    Page result{Json::array(), listed.hasNext};
    for (Json &record : listed.records) {
        if (isCoupon(record))
            result.records.push_back(std::move(record));
        else
            ++result.skipped;
    }
    co_return result;
}

QString expiresText(const Coupon &coupon) { return Format::englishDate(coupon.expiry().date(), QStringLiteral("dd MMM")); }

// The card's parts, for a card standing at `card`.
struct CardGeometry
{
    QRectF strip, code, copy, badge, description, chips, details, edit;
    double dividerY = 0;
};

// Places the upper parts from the top down and the lower ones from the bottom up. For a card at 0
// that is 230 high: code 14 to 38, badge 44 to 68, description 74 to 94, chips 98 to 120, divider
// 134, figures 140 to 176, button 184 to 216. A taller upper part has only the 14 between chips
// and divider to grow into.
CardGeometry geometryOf(const QRectF &card, const QFontMetricsF &codeMetrics, const Coupon &coupon)
{
    CardGeometry g;
    g.strip = QRectF(card.left(), card.top(), kStripWidth, card.height());
    const double left = card.left() + kStripWidth + kPad;
    const double width = card.right() - kPad - left;
    double y = card.top() + kPad;
    const double copySize = 20;
    // Keeps 28 free for the gap of 8 and the icon of 20, so a long code is shortened instead of
    // pushing the icon out of the column. The extra 2 keeps a code that fits from being elided by
    // rounding.
    const double codeWidth = std::min(codeMetrics.horizontalAdvance(coupon.couponCode) + 2, width - copySize - 8);
    // On a very narrow card the width would turn negative; it stops at zero.
    g.code = QRectF(left, y, std::max(codeWidth, 0.0), 24);
    // The copy icon's target is larger than the icon, for the pointer's sake.
    g.copy = QRectF(g.code.right() + 2, y - 4, copySize + 12, 32);
    y += 30;
    g.badge = QRectF(left, y, width, 24);
    y += 30;
    // Without a description its rectangle stays empty, which paint() tests, and the chips move up
    // by 24.
    if (!coupon.description.isEmpty()) {
        g.description = QRectF(left, y, width, 20);
        y += 24;
    }
    g.chips = QRectF(left, y, width, 22);
    g.edit = QRectF(left, card.bottom() - kPad - kButtonHeight, width, kButtonHeight);
    g.details = QRectF(left, g.edit.top() - 44, width, 36);
    g.dividerY = g.details.top() - 6;
    return g;
}

QFont codeFont()
{
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
    font.setBold(true);
    return font;
}

// A rounded chip of `text` in `tone`; answers its width.
double paintChip(QPainter *painter, const QPointF &at, double height, const QString &text, Kit::Tone tone, bool filled)
{
    // The text gets 8 of padding on each side. The painter's font, pen and brush are left changed,
    // so callers set their own before they draw again.
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    font.setBold(true);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text) + 16;
    const QRectF rect(at, QSizeF(width, height));
    painter->setPen(Qt::NoPen);
    painter->setBrush((filled ? tone : tone.faded(30)).color());
    painter->drawRoundedRect(rect, height / 2, height / 2);
    painter->setFont(font);
    painter->setPen(filled ? Ground::surface() : tone.color());
    painter->drawText(rect, Qt::AlignCenter, text);
    return width;
}
} // namespace

// ---- model ----

QString CouponListModel::displayText(const Json &record) const { return Coupon::fromJson(record).couponCode; }

// Reads out what the card shows by text and colour. An expired coupon is called "Expired" here, in
// place of the time left, because the card itself tells it only by red and by the absent time
// chip.
QString CouponListModel::accessibleText(const Json &record) const
{
    const Coupon coupon = Coupon::fromJson(record);
    const QDateTime now = QDateTime::currentDateTime();
    QStringList parts{coupon.couponCode, coupon.discountText()};
    if (!coupon.description.isEmpty())
        parts.append(coupon.description);
    parts.append(coupon.isExpiredAt(now) ? QStringLiteral("Expired") : Coupon::timeLeftText(now, coupon.expiry()));
    if (coupon.isUniversal)
        parts.append(QStringLiteral("Universal"));
    parts.append(QStringLiteral("Min Order ") + Coupon::rupeesText(coupon.minimumAmount));
    parts.append(QStringLiteral("Max Disc. ") + Coupon::rupeesText(coupon.maximumDiscountAmountLimit));
    parts.append(QStringLiteral("Expires ") + expiresText(coupon));
    return parts.join(QStringLiteral(", "));
}

// ---- grid ----

CouponGridView::CouponGridView(QWidget *parent) : CardGridView(parent)
{
    setObjectName(QStringLiteral("couponGrid"));
    setScrollStep(40);
    setFrameShape(QFrame::NoFrame);
    viewport()->setBackgroundRole(QPalette::Window);
}

// Width 1200 leaves room for 1168, which gives 3 columns of about 379. Width 1000 leaves 968: 3
// columns would be 312 each, below 340, so it becomes 2, held at 400, with a left margin of (1000
// - 816) / 2 = 92.
CardGridView::Layout CouponGridView::layoutForWidth(int width)
{
    Layout layout;
    layout.columns = 1;
    layout.cellHeight = kCardHeight;
    layout.spacingX = kSpacing;
    layout.spacingY = kSpacing;
    layout.left = kSpacing;
    layout.top = kSpacing;
    layout.bottom = kSpacing;
    // A list narrower than its two margins gets a width of zero, not a negative one.
    const double room = std::max(0, width - 2 * kSpacing);
    if (width <= kGridAbove) {
        layout.cellWidth = room;
        return layout;
    }
    // The fewest columns that keep each within the widest; one fewer, at the widest and centred, when
    // they would come out too narrow for a card's three figures.
    int columns = std::max(1, int(std::ceil((room + kSpacing) / (kMaxColumnWidth + kSpacing))));
    double cell = (room - (columns - 1) * kSpacing) / columns;
    if (cell < kMinColumnWidth && columns > 1) {
        --columns;
        cell = (room - (columns - 1) * kSpacing) / columns;
    }
    // This takes effect only after a column was dropped; rounding the count up already keeps the
    // others within the maximum.
    cell = std::min<double>(cell, kMaxColumnWidth);
    layout.columns = columns;
    layout.cellWidth = cell;
    layout.left = (width - (columns * cell + (columns - 1) * kSpacing)) / 2;
    return layout;
}

// ---- card ----

CouponCardDelegate::CouponCardDelegate(CouponGridView *view)
    : CardDelegate(view), m_pictures(std::make_unique<PictureCache>(view->viewport()))
{
}

// Defined here because the header only forward-declares PictureCache, and unique_ptr needs the
// complete type to delete it.
CouponCardDelegate::~CouponCardDelegate() = default;

// The rectangles come from the same geometryOf() that paint() uses, so a change of layout there
// moves the drawn icon and button together with their targets. An index without a record has no
// controls.
QList<CardControl> CouponCardDelegate::controls(const QRect &card, const QModelIndex &index) const
{
    const Json *record = RecordListModel::recordAt(index);
    if (!record)
        return {};
    const Coupon coupon = Coupon::fromJson(*record);
    const CardGeometry g = geometryOf(card, QFontMetricsF(codeFont()), coupon);
    return {CardControl{Copy, QStringLiteral("Copy code"), g.copy, 0, true},
            CardControl{Edit, QStringLiteral("Edit Coupon"), g.edit, 0, true}};
}

void CouponCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Json *record = RecordListModel::recordAt(index);
    if (!record)
        return;
    const Coupon coupon = Coupon::fromJson(*record);
    // One reading of the clock serves the whole card, so the time chip, the colour of the date and
    // the border agree even when the coupon expires during the paint.
    const QDateTime now = QDateTime::currentDateTime();
    const bool expired = coupon.isExpiredAt(now);
    const qreal ratio = painter->device()->devicePixelRatioF();
    // Half a pixel inward puts the centre of a 1 wide border line on pixel centres, which keeps
    // its straight edges sharp and inside the cell.
    const QRectF card = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    const QFont code = codeFont();
    const CardGeometry g = geometryOf(card, QFontMetricsF(code), coupon);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(card, 16, 16);
    painter->fillPath(shape, Ground::surface());

    // The picture strip, or a blue panel with a ticket when there is none.
    painter->save();
    // The clip rounds the strip's outer corners. It is undone by the inner restore(); left in
    // place it would cut off the outer half of the border drawn last.
    painter->setClipPath(shape);
    PictureCache::Status status = PictureCache::Status::Failed;
    QPixmap picture;
    // The picture is asked for in device pixels and then marked with the ratio: at ratio 2 a strip
    // of 130 by 229 asks for 260 by 458 and is still drawn at 130 by 229.
    if (!coupon.imgUrl.isEmpty())
        picture = m_pictures->cover(coupon.imgUrl, (g.strip.size() * ratio).toSize(), &status);
    // A coupon without an address and a picture that the cache does not hand over both end in the
    // panel below.
    if (!picture.isNull()) {
        picture.setDevicePixelRatio(ratio);
        painter->drawPixmap(g.strip.topLeft(), picture);
        painter->fillRect(g.strip, AppTheme::withAlpha(Ground::scrim(), 50));
    } else {
        painter->fillRect(g.strip, Kit::Tone(Kit::Role::info).color());
        const int size = 44;
        painter->drawPixmap(QPointF(g.strip.center().x() - size / 2.0, g.strip.center().y() - size / 2.0),
                            icon(Icons::ticket, size, Ground::surface(), ratio));
    }
    painter->restore();

    // The code and its copy icon.
    painter->setFont(code);
    painter->setPen(Ink::title());
    painter->drawText(g.code, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetricsF(code).elidedText(coupon.couponCode, Qt::ElideRight, g.code.width()));
    // The offset of 6 centres the icon of 20 in its target of 32.
    painter->drawPixmap(QPointF(g.copy.left() + 6, g.copy.top() + 6), icon(Icons::copy, 20, Ink::muted(), ratio));

    // The discount badge.
    paintChip(painter, g.badge.topLeft(), g.badge.height(), coupon.discountText(),
              Kit::Tone(Kit::Role::positive, Kit::Shade::bright), true);

    if (!g.description.isEmpty()) {
        QFont font = AppTheme::textStyle(AppTheme::TextStyle::BodySmall);
        painter->setFont(font);
        painter->setPen(Ink::muted());
        painter->drawText(g.description, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetricsF(font).elidedText(coupon.description, Qt::ElideRight, g.description.width()));
    }

    // `x` moves past the time chip and a gap of 6; on an expired coupon there is no such chip and
    // "Universal" starts at the left edge.
    double x = g.chips.left();
    if (!expired)
        x += paintChip(painter, QPointF(x, g.chips.top()), g.chips.height(), Coupon::timeLeftText(now, coupon.expiry()),
                       Kit::Tone(Kit::Role::warning, Kit::Shade::bright), false) + 6;
    if (coupon.isUniversal)
        paintChip(painter, QPointF(x, g.chips.top()), g.chips.height(), QStringLiteral("Universal"),
                  Kit::Tone(Kit::Role::info), false);

    painter->setPen(QPen(Edge::line(), 1));
    painter->drawLine(QPointF(g.details.left(), g.dividerY), QPointF(g.details.right(), g.dividerY));
    // `labels` and `values` are matched by position, and the loop below takes index 2 for the
    // expiry when it picks the red pen. A new order must change all three.
    const QStringList labels{QStringLiteral("Min Order"), QStringLiteral("Max Disc."), QStringLiteral("Expires")};
    const QStringList values{Coupon::rupeesText(coupon.minimumAmount),
                             Coupon::rupeesText(coupon.maximumDiscountAmountLimit), expiresText(coupon)};
    QFont labelFont = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    QFont valueFont = AppTheme::textStyle(AppTheme::TextStyle::LabelLarge);
    valueFont.setBold(true);
    // On a card 340 wide the figures share 181, about 60 each, less 4 that separate neighbours.
    // Longer values are elided.
    const double cell = g.details.width() / 3;
    for (int i = 0; i < 3; ++i) {
        const QRectF top(g.details.left() + i * cell, g.details.top(), cell - 4, 16);
        const QRectF bottom(top.left(), top.bottom() + 2, top.width(), 18);
        painter->setFont(labelFont);
        painter->setPen(Ink::hint());
        painter->drawText(top, Qt::AlignLeft | Qt::AlignVCenter, labels[i]);
        painter->setFont(valueFont);
        painter->setPen(i == 2 && expired ? Kit::Tone(Kit::Role::negative, Kit::Shade::bright).color() : Ink::title());
        painter->drawText(bottom, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetricsF(valueFont).elidedText(values[i], Qt::ElideRight, bottom.width()));
    }

    // "Edit Coupon".
    painter->setPen(Qt::NoPen);
    painter->setBrush(Kit::Tone(Kit::Role::accent, Kit::Shade::fill).color());
    painter->drawRoundedRect(g.edit, 10, 10);
    QFont buttonFont = AppTheme::textStyle(AppTheme::TextStyle::LabelLarge);
    buttonFont.setBold(true);
    painter->setFont(buttonFont);
    const QColor editInk = Kit::Tone(Kit::Role::info).color();
    painter->setPen(editInk);
    const QString editText = QStringLiteral("Edit Coupon");
    const double textWidth = QFontMetricsF(buttonFont).horizontalAdvance(editText);
    // Icon and text are centred as one group: 18 for the icon and 6 for the gap make the 24.
    const double start = g.edit.center().x() - (textWidth + 24) / 2;
    painter->drawPixmap(QPointF(start, g.edit.center().y() - 9), icon(Icons::edit, 18, editInk, ratio));
    painter->drawText(QRectF(start + 24, g.edit.top(), textWidth + 4, g.edit.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      editText);

    // The border: red when expired, the primary colour around the card that has the keyboard.
    const bool focused = (option.state & QStyle::State_HasFocus) != 0;
    // Expiry outranks focus, so an expired card keeps its red border when it has the keyboard.
    Kit::Tone border = expired ? Kit::Tone(Kit::Role::negative, Kit::Shade::bright) : Kit::Tone(Kit::Line::line);
    if (focused && !expired)
        border = Kit::Tone(Kit::Role::accent);
    // The brush still holds the button's fill; without this the border's rectangle would be filled
    // and cover the whole card.
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(border.color(), expired || focused ? 2 : 1));
    painter->drawRoundedRect(card, 16, 16);
    painter->restore();
}

// ---- screen ----

CouponsScreen::CouponsScreen(QString storeId, QWidget *parent) : ListShell(parent), m_storeId(std::move(storeId))
{
    setObjectName(QStringLiteral("CouponsScreen"));
    setTitle(QStringLiteral("Coupons"));
    setFailureSubject({.prefix = QStringLiteral("Error fetching coupons: ")});
    m_model = new CouponListModel(this);
    // The store id is captured by value, so a fetch does not reach back into the screen. "code" is
    // the key that takeSearch() writes.
    m_loader = new PageLoader([storeId = m_storeId](int page, const Json &query) {
        return couponPage(page, storeId, jsonString(query, "code"));
    }, this);
    m_model->follow(m_loader);

    Kit::Banner *banner =
        addBanner(QStringLiteral("couponsBanner"),
                  tag(QStringLiteral("MANAGEMENT"), QStringLiteral("managementTag"), Kit::Tone(Kit::Role::info).color()));
    banner->addBack(this);
    // Return asks the typed code.
    addSearch({.placeholder = QStringLiteral("Search coupons..."), .accessibleName = QStringLiteral("Search coupons")});
    m_refreshButton = addRefresh();
    m_newButton = banner->addAction(QStringLiteral("NEW"), Icons::add, QStringLiteral("newCouponButton"));
    Kit::setActionHighlighted(m_newButton, Icons::add, true);
    m_newButton->setAccessibleName(QStringLiteral("New coupon"));
    // A signal handler cannot await, so the sheet's coroutine is started on its own.
    connect(m_newButton, &QToolButton::clicked, this, [this]() { spawn(openCreate()); });
    m_skippedNote = unreadEntriesNote(QStringLiteral("skippedCoupons"), headerLayout()->parentWidget());
    auto *noteRow = new QHBoxLayout;
    noteRow->setContentsMargins(16, 8, 16, 0);
    noteRow->addWidget(m_skippedNote);
    headerLayout()->addLayout(noteRow);

    bodyLayout()->setContentsMargins(0, 0, 0, 0);
    bodyLayout()->setSpacing(0);
    m_grid = new CouponGridView(body());
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(new CouponCardDelegate(m_grid));
    // The action numbers are those the delegate gave its controls; the row is checked again by the
    // methods called.
    connect(m_grid, &CardGridView::controlTriggered, this, [this](const QModelIndex &index, int action) {
        if (action == CouponCardDelegate::Copy)
            copyCode(index.row());
        else if (action == CouponCardDelegate::Edit)
            spawn(openEdit(index.row()));
    });
    addList(m_grid, EmptyState{.title = QStringLiteral("No Coupons Found"),
                               .text = QString(),
                               .icon = Icons::tag,
                               .objectName = QStringLiteral("noCouponsState")});
    followPages(m_loader, {m_grid}, [this]() { return m_model->rowCount() > 0; }, kLoadAhead);

    // Entries that were no coupons are left out; the list says how many.
    const auto showSkipped = [this] { showUnreadEntries(m_skippedNote, m_loader->skipped()); };
    // The note is brought up to date after the first page and after each later one, since any page
    // can hold entries that were left out.
    connect(m_loader, &PageLoader::firstPageLoaded, this, showSkipped);
    connect(m_loader, &PageLoader::pageLoaded, this, showSkipped);
    // Only a first page decides whether the empty state is shown.
    connect(m_loader, &PageLoader::firstPageLoaded, this, [this] { setEmpty(m_model->rowCount() == 0); });
    // Typing changes only the query and calls no refresh(); searchChanged() does that.
    connect(searchField(), &QLineEdit::textChanged, this, &CouponsScreen::takeSearch);
    // The query has to be set before the first refresh(), and takeSearch() reads the search field,
    // so both come after addSearch().
    takeSearch();
    refresh();
}

CouponsScreen::~CouponsScreen() = default;

// With the search row closed the code is empty even if the field still holds text, and
// couponPage() then asks for the unfiltered list. Spaces around the code are cut off.
void CouponsScreen::takeSearch()
{
    m_loader->setQuery(Json{{"code", toStd(isSearchOpen() ? searchField()->text().trimmed() : QString())}});
}

void CouponsScreen::searchToggled(bool) { takeSearch(); }

void CouponsScreen::searchChanged(const QString &)
{
    takeSearch();
    refresh();
}

// Words the failure of a further page differently from the subject set in the constructor, so the
// owner can tell that it was loading more that failed.
QString CouponsScreen::pageFailureText(std::exception_ptr error) const
{
    return ownerText(error, {.prefix = QStringLiteral("Error loading more coupons: ")});
}

// Rows outside the model are ignored, which includes the -1 of an invalid index.
void CouponsScreen::copyCode(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QString code = m_model->coupon(row).couponCode;
    QGuiApplication::clipboard()->setText(code);
    showSnackMessage(this, QStringLiteral("Copied: ") + code, SnackKind::Plain, kCopiedDuration);
}

QCoro::Task<> CouponsScreen::openCreate()
{
    // The screen can be destroyed while the sheet is open. The guarded pointer then turns null,
    // and it is tested before refresh() touches any member.
    QPointer<CouponsScreen> self(this);
    const bool created = co_await CreateCouponBottomSheet::open(this, m_storeId);
    if (self && created)
        refresh();
}

QCoro::Task<> CouponsScreen::openEdit(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        co_return;
    QPointer<CouponsScreen> self(this);
    // The sheet gets its own Coupon, parsed before the wait, so a reload that changes the rows
    // meanwhile does not change what is being edited. `row` is not used again afterwards.
    const bool saved = co_await EditCouponBottomSheet::open(this, m_model->coupon(row));
    if (self && saved)
        refresh();
}
