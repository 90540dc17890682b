/*
 * Builds the store's QR page: a banner with the count and the register button above a scrolling
 * body that holds the sticker card and the list of linked codes. The model made in the constructor
 * holds the page's state. Clicks spawn its coroutines, its changed signal runs updateView, and
 * updateView copies the state into the labels, the picture, the save button and the record list.
 * The linked codes are painted rather than built from widgets: the grid settles the cell size, and
 * the delegate draws the card and reports where its Verify control lies. placeCards moves the two
 * sections between stacked and side by side by the width of the scroll area.
 */
#include "settings/my_store_qr_screen.h"
#include "core/loadable.h"
#include "ui/kit/badge_look.h"
#include "ui/kit/state_panel.h"
#include "core/spawn.h"
#include "settings/fitted_card_view.h"
#include "settings/qr_manual_entry_dialog.h"
#include "settings/qr_uuid.h"
#include "settings/qr_verify_dialog.h"
#include "settings/store_qr_model.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/cached_network_image.h"
#include "ui/kit/card_grid_view.h"
#include "ui/theme/icons.h"
#include "ui/kit/banner.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/record_list_model.h"
#include "ui/scan_code.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/kit/spinner.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/write_button.h"
#include "ui/kit/round_button.h"
#include "ui/kit/control_look.h"
#include "ui/kit/box_look.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
constexpr int kPanelRadius = 24;
constexpr int kPageMargin = 20;
constexpr int kCardGap = 16;
constexpr int kListGap = 12;
constexpr double kCardAspect = 2.2;   // a card's width to its height in the two-column grid
constexpr int kColumnCardHeight = 132;
// Used for the sticker's panel and again for the image inside it, so the card does not shrink
// below this while the picture is loading or missing.
constexpr int kStickerMinHeight = 200;

QFont boldFont(AppTheme::TextStyle style)
{
    QFont font = AppTheme::textStyle(style);
    font.setBold(true);
    return font;
}

QFont monospaceFont(int pixelSize)
{
    QFont font(QStringLiteral("monospace"));
    // A platform may have no family called "monospace"; the hint makes Qt fall back to a
    // fixed-width font in that case.
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(pixelSize);
    return font;
}

// The white panel with curved top corners that the body stands on.
class BodyPanel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The shape reaches 24 below the widget, so its lower curves are cut off and the bottom
        // edge stays square. In a widget 400 tall the shape is 424 tall and the curve starts just
        // at 400.
        shape.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, kPanelRadius), kPanelRadius, kPanelRadius);
        p.fillPath(shape, Ground::surface());
    }
};
} // namespace

// ---- the linked codes ----

class LinkedQrListModel : public RecordListModel
{
public:
    using RecordListModel::RecordListModel;

protected:
    QString displayText(const Json &entry) const override { return StoreQrModel::qrIdText(entry); }
    // The cards are painted and have no child labels for a screen reader to find, so the whole
    // card is put into one sentence here.
    QString accessibleText(const Json &entry) const override
    {
        // The three texts go into one arg() call, which fills the places in a single pass; a "%1"
        // inside an identifier is therefore not taken for a place to fill.
        return QStringLiteral("QR %1, %2, %3")
            .arg(StoreQrModel::qrIdText(entry), StoreQrModel::linkedDateText(entry),
                 StoreQrModel::isActive(entry) ? QStringLiteral("Active") : QStringLiteral("Inactive"));
    }
};

// One card per linked code: the date and the status pill, the code and "Verify".
class LinkedQrDelegate : public CardDelegate
{
public:
    // The value comes back as the action of controlTriggered, where buildLinkedQRsList compares
    // it.
    enum Action { Verify = 1 };
    using CardDelegate::CardDelegate;

    // Both the drawing and the reported control use this function, so moving the button here moves
    // both. A card with right 300 and bottom 132 gives a button at 194, 86 of 92 by 34, leaving 14
    // free on the right and 12 below.
    static QRectF verifyRect(const QRectF &card) { return QRectF(card.right() - 14 - 92, card.bottom() - 12 - 34, 92, 34); }

    QList<CardControl> controls(const QRect &card, const QModelIndex &index) const override
    {
        const Json *entry = RecordListModel::recordAt(index);
        // The flag passed as the control's last field is false for a row without an identifier;
        // paint makes the same test to draw the button faint, and the two must agree.
        const bool known = entry && StoreQrModel::qrIdOf(*entry).has_value();
        return {CardControl{Verify, QStringLiteral("Verify"), verifyRect(QRectF(card)), 0, known}};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const Json *entry = RecordListModel::recordAt(index);
        if (!entry)
            return;
        const bool active = StoreQrModel::isActive(*entry);
        const bool known = StoreQrModel::qrIdOf(*entry).has_value();
        // One tone serves the glyph, the pill's outline and text, and the unfocused border, so
        // they change together with the status.
        const Kit::Tone tone = active ? Kit::Tone(Kit::Role::positive) : Kit::Words::muted;
        const qreal ratio = painter->device()->devicePixelRatioF();
        // The focus border is 2 wide and centred on the card's outline, so 1 pixel of it lies
        // outside. Without this inset the cell's edge would cut it off.
        const QRectF card = QRectF(option.rect).adjusted(1, 1, -1, -1);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(card, 14, 14);
        painter->fillPath(shape, Ground::surface());

        // The faint glyph in the lower right corner.
        painter->save();
        // The glyph hangs over the corner by a fifth of its size, and the clip trims it to the
        // rounded card. In a 132 high cell the card is 130, 0.9 of that is 117, so the glyph is
        // held to 96 and about 19 pixels fall outside. The inner save and restore end the clip
        // here; otherwise it would also cut the outer half of the border drawn last.
        painter->setClipPath(shape);
        const int glyph = int(std::min(card.height() * 0.9, 96.0));
        painter->drawPixmap(QPointF(card.right() - glyph * 0.8, card.bottom() - glyph * 0.8),
                            icon(Icons::qrCode, glyph, tone.faded(22).color(), ratio));
        painter->restore();

        // The date and the status pill.
        const double pad = 14;
        QFont small = AppTheme::textStyle(AppTheme::TextStyle::BodySmall);
        painter->drawPixmap(QPointF(card.left() + pad, card.top() + pad + 1), icon(Icons::calendar, 16, Ink::muted(), ratio));
        QFont pillFont = boldFont(AppTheme::TextStyle::LabelSmall);
        const QString status = active ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE");
        // The 36 covers the 26 before the text, where the icon sits, and the 8 after it, with 2 to
        // spare. Changing the insets of the status text below means changing this sum too.
        const double pillWidth = QFontMetricsF(pillFont).horizontalAdvance(status) + 36;
        const QRectF pill(card.right() - pad - pillWidth, card.top() + pad - 2, pillWidth, 22);
        painter->setFont(small);
        painter->setPen(Ink::muted());
        // The text starts 22 after the padding to clear the calendar icon, and the 30 taken off
        // the width makes it end 8 before the pill. The pill is therefore measured first, and a
        // long date is elided instead of running under it.
        const QRectF date(card.left() + pad + 22, card.top() + pad - 2, pill.left() - card.left() - pad - 30, 22);
        painter->drawText(date, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetricsF(small).elidedText(StoreQrModel::linkedDateText(*entry), Qt::ElideRight, date.width()));
        painter->setPen(QPen(tone.faded(90).color(), 1));
        painter->setBrush((active ? Kit::Tone(Kit::Role::positive, Kit::Shade::fill) : Kit::Fill::quiet).color());
        painter->drawRoundedRect(pill, 11, 11);
        painter->drawPixmap(QPointF(pill.left() + 8, pill.center().y() - 7),
                            icon(active ? Icons::checkCircle : Icons::crossedCircle, 14, tone.color(), ratio));
        painter->setFont(pillFont);
        painter->setPen(tone.color());
        painter->drawText(pill.adjusted(26, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, status);

        // The code and "Verify".
        const QRectF verify = verifyRect(card);
        QFont caption = boldFont(AppTheme::TextStyle::LabelSmall);
        painter->setFont(caption);
        painter->setPen(Ink::faint());
        // Leaves 10 between the text and the button; the identifier is elided to this width.
        const double textWidth = verify.left() - card.left() - pad - 10;
        painter->drawText(QRectF(card.left() + pad, verify.top() - 4, textWidth, 16), Qt::AlignLeft | Qt::AlignVCenter,
                          QStringLiteral("QR IDENTIFIER"));
        const QFont mono = monospaceFont(13);
        painter->setFont(mono);
        painter->setPen(Ink::title());
        painter->drawText(QRectF(card.left() + pad, verify.top() + 14, textWidth, 22), Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetricsF(mono).elidedText(StoreQrModel::qrIdText(*entry), Qt::ElideRight, textWidth));

        const Kit::Tone action = known ? Kit::Tone(Kit::Role::info) : Kit::Words::faint;
        painter->setPen(QPen(action.faded(80).color(), 1));
        painter->setBrush((known ? Kit::Tone(Kit::Role::accent, Kit::Shade::fill) : Kit::Fill::quiet).color());
        painter->drawRoundedRect(verify, 10, 10);
        QFont button = boldFont(AppTheme::TextStyle::LabelLarge);
        painter->setFont(button);
        painter->setPen(action.color());
        painter->drawPixmap(QPointF(verify.left() + 12, verify.center().y() - 9), icon(Icons::shieldTick, 18, action.color(), ratio));
        painter->drawText(verify.adjusted(36, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Verify"));

        // The border in the status colour; the primary colour around the card that has the keyboard.
        const bool focused = (option.state & QStyle::State_HasFocus) != 0;
        // The brush still holds the button's fill; without clearing it drawPath would paint over
        // the whole finished card. The border comes last so that no fill covers its inner half.
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen((focused ? Kit::Tone(Kit::Role::accent) : tone.faded(150)).color(), focused ? 2 : 1.5));
        painter->drawPath(shape);
        painter->restore();
    }
};

// The cards, as tall as they are: the page around them scrolls.
class LinkedQrGrid : public FittedCardView
{
public:
    explicit LinkedQrGrid(QWidget *parent) : FittedCardView(parent)
    {
        setObjectName(QStringLiteral("linkedQrList"));
        setAccessibleName(QStringLiteral("Linked QR UUIDs"));
    }

    void setTwoColumns(bool two)
    {
        // placeCards may pass the value already set, and a new layout is needed just when it
        // differs. The view cannot notice a change of m_two by itself, so both the items and the
        // scroll geometry are asked for again below.
        if (m_two == two)
            return;
        m_two = two;
        doItemsLayout();
        updateGeometries();
    }

protected:
    Layout cardLayout(int width) const override
    {
        Layout layout;
        layout.spacingX = kListGap;
        layout.spacingY = kListGap;
        layout.bottom = 2;
        if (m_two) {
            layout.columns = 2;
            // The gap is taken off before halving: a width of 612 gives two cells of 300, each
            // about 136 high at the 2.2 aspect. The lower bound keeps a width below the gap from
            // giving a negative cell.
            layout.cellWidth = std::max(0.0, (width - kListGap) / 2.0);
            layout.cellHeight = layout.cellWidth / kCardAspect;
        } else {
            layout.cellWidth = width;
            layout.cellHeight = kColumnCardHeight;
        }
        return layout;
    }
    // The card as a whole has no action of its own; what it offers is its Verify control.
    bool isCardActivatable(const QModelIndex &) const override { return false; }

private:
    bool m_two = false;
};

// ---- the screen ----

MyStoreQrScreen::MyStoreQrScreen(QString storeId, QString storeName, QWidget *parent)
    : Screen(parent), m_storeId(std::move(storeId)), m_storeName(std::move(storeName)),
      m_model(new StoreQrModel(m_storeId, this))
{
    setObjectName(QStringLiteral("MyStoreQrScreen"));
    setTitle(QStringLiteral("Store QR Assets"));
    // Qt paints a style sheet background on a QWidget subclass when this attribute is set.
    setAttribute(Qt::WA_StyledBackground);
    Kit::ground(this, Kit::Panel::band, Kit::Role::accent);
    // Must exist before buildBody, which hands it to the grid. The StoreQrModel is made earlier
    // still, in the initializer list, because both the banner and the body read from it while they
    // are built.
    m_records = new LinkedQrListModel(this);
    setHeader(buildExpandedBanner());
    setContent(buildBody());

    // Connected after the header and the body are built, since updateView uses their widgets
    // without testing them for null.
    connect(m_model, &StoreQrModel::changed, this, &MyStoreQrScreen::updateView);
    connect(m_model, &StoreQrModel::message, this,
            [this](const QString &text, SnackKind kind) { showSnackMessage(this, text, kind); });
    connect(m_model, &StoreQrModel::maybeSaved, this, [this](const QString &text) { showMaybeSaved(this, text); });
    // Started first, so the page opens on its one spinner rather than on empty cards.
    spawn(m_model->load());
    // The widgets get their first state here without waiting for a signal: the count, the picture
    // page and the save button have been given none by the build methods.
    updateView();
}

// Defined here and not in the header, where LinkedQrGrid is merely declared: converting it to its
// base class needs the full definition.
CardGridView *MyStoreQrScreen::linkedList() const { return m_grid; }

QWidget *MyStoreQrScreen::buildExpandedBanner()
{
    // The banner's pale blue ground with a large, faint scanner emblem at its top right.
    const Kit::BannerWash::Mark mark{.icon = Icons::qrCodeScanner, .fromRight = 95, .top = 45, .role = Kit::Role::info};
    auto *banner = new Kit::BannerWash(mark, this);
    banner->setObjectName(QStringLiteral("qrBanner"));
    banner->setFixedHeight(112);
    auto *row = new QHBoxLayout(banner);
    row->setContentsMargins(kPageMargin, 12, kPageMargin, 18);
    row->setSpacing(14);

    auto *back = new Kit::BackButton(Kit::Stand::banner, banner);
    connect(back, &QToolButton::clicked, this, [this] { AppBar::leavePage(this); });
    row->addWidget(back);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    auto *title = new QLabel(QStringLiteral("Store QR Assets"), banner);
    title->setObjectName(QStringLiteral("qrTitle"));
    title->setFont(boldFont(AppTheme::TextStyle::HeadlineSmall));
    Kit::words(title, Kit::Words::title);
    titles->addWidget(title);
    // Left without text here; updateView fills it and hides it until the list is known.
    m_countTag = new QLabel(banner);
    m_countTag->setObjectName(QStringLiteral("qrCountTag"));
    m_countTag->setFont(boldFont(AppTheme::TextStyle::LabelSmall));
    m_countTag->setContentsMargins(2, 0, 2, 0);
    Kit::asBadge(m_countTag, Kit::Role::info, Kit::BadgeGround::outlined);
    titles->addWidget(m_countTag, 0, Qt::AlignLeft);
    row->addLayout(titles, 1);

    // The trailing underscore is needed because register is a reserved word in C++.
    auto *register_ = new QVBoxLayout;
    register_->setSpacing(4);
    auto *label = new QLabel(QStringLiteral("REGISTER"), banner);
    label->setFont(boldFont(AppTheme::TextStyle::LabelSmall));
    label->setAlignment(Qt::AlignHCenter);
    Kit::words(label, Kit::Role::info);
    register_->addWidget(label, 0, Qt::AlignHCenter);
    QToolButton *add = Kit::roundButton(Kit::RoundKind::add, Kit::Stand::banner, QStringLiteral("Register a QR sticker"),
                                        QStringLiteral("registerQrButton"), banner, Kit::Role::info);
    // openScanRegister is a coroutine that waits for the scanner, so the click starts it and
    // returns at once.
    connect(add, &QToolButton::clicked, this, [this] { spawn(openScanRegister()); });
    bindWriteButton(m_model->registerWrite(), add);
    register_->addWidget(add, 0, Qt::AlignHCenter);
    row->addLayout(register_);
    return banner;
}

QWidget *MyStoreQrScreen::buildBody()
{
    // Until the sticker or the list has something to show, the screen's state panel shows one spinner
    // on the page's panel in place of the cards.
    auto *loadingPanel = new BodyPanel(this);
    auto *loadingLayout = new QVBoxLayout(loadingPanel);
    auto *spinner = new Spinner(36, Kit::Tone(Kit::Role::info).color(), loadingPanel);
    spinner->setObjectName(QStringLiteral("qrSpinner"));
    loadingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    statePanel()->setLoadingView(loadingPanel);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("qrScroll"));
    // The panel takes the width of the area, so the cards follow the window instead of keeping
    // their own width.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *panel = new BodyPanel(m_scroll);
    panel->setObjectName(QStringLiteral("qrPanel"));
    // The panel paints its own rounded ground: the area and the panel's box stay clear.
    Kit::bare(m_scroll);
    Kit::bare(panel);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(kPageMargin, kPageMargin + 4, kPageMargin, kPageMargin);
    m_cards = new QGridLayout;
    m_cards->setHorizontalSpacing(kCardGap);
    m_cards->setVerticalSpacing(kCardGap);
    // Both sections are made once and kept as members; placeCards moves these same widgets between
    // the two arrangements, so their state survives a switch.
    m_stickerCard = buildStickerCard(panel);
    m_linkedSection = buildLinkedQRsList(panel);
    column->addLayout(m_cards);
    // Takes up the spare height when the cards are shorter than the page, which keeps them at the
    // top.
    column->addStretch(1);
    m_scroll->setWidget(panel);
    // The screen's own resizeEvent can run before its inner layouts have given the scroll area its
    // new width. Watching the viewport lets placeCards look again once the area has really
    // changed.
    m_scroll->viewport()->installEventFilter(this);
    // Pulling down runs the model's whole load, while the "Refresh Links" button asks for the list
    // alone.
    PullToRefresh::install(m_scroll, [] { return true; }, [this] { spawn(m_model->load()); });
    // The grid layout is still empty, so the count test in placeCards lets this first call through
    // even though m_sideBySide may already match the width.
    placeCards();
    return m_scroll;
}

QWidget *MyStoreQrScreen::buildStickerCard(QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("stickerCard"));
    Kit::asCard(card);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(12);

    auto *headBox = new QFrame(card);
    Kit::asSheet(headBox, Kit::Role::accent);
    auto *headRow = new QHBoxLayout(headBox);
    headRow->setContentsMargins(0, 0, 0, 0);
    auto *head = new QLabel(QStringLiteral("ACTIVE STORE STICKER"), headBox);
    head->setObjectName(QStringLiteral("stickerHeader"));
    head->setFont(boldFont(AppTheme::TextStyle::LabelMedium));
    head->setAlignment(Qt::AlignCenter);
    head->setMinimumHeight(40);
    Kit::words(head, Kit::Role::info);
    headRow->addWidget(head);
    column->addWidget(headBox);

    // The sticker's loading and its failure with Retry ("stickerSpinner", "stickerError", "stickerRetry")
    // around the picture, or "Sticker not available" when the store has none.
    auto *stickerPanel = new StatePanel(card, QStringLiteral("sticker"));
    stickerPanel->setMinimumHeight(kStickerMinHeight);
    m_picture = new QStackedWidget(stickerPanel);
    m_picture->setObjectName(QStringLiteral("stickerPicture"));
    auto *missing = new QWidget(m_picture);
    missing->setObjectName(QStringLiteral("stickerMissing"));
    auto *missingLayout = new QVBoxLayout(missing);
    missingLayout->addStretch(1);
    missingLayout->addWidget(iconLabel(Icons::qrCode, 64, Ink::faint(), missing), 0, Qt::AlignHCenter);
    auto *missingText = new QLabel(QStringLiteral("Sticker not available"), missing);
    missingText->setObjectName(QStringLiteral("stickerMissingText"));
    Kit::words(missingText, Kit::Words::muted);
    missingLayout->addWidget(missingText, 0, Qt::AlignHCenter);
    missingLayout->addStretch(1);
    // The order of the pages matters: updateView picks them by number, 0 for the missing sticker
    // and 1 for the holder, and adds the image to the layout of page 1.
    m_picture->addWidget(missing);
    auto *holder = new QWidget(m_picture);
    holder->setObjectName(QStringLiteral("stickerHolder"));
    auto *holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(16, 0, 16, 0);
    m_picture->addWidget(holder);
    stickerPanel->setContent(m_picture);
    // The panel takes loading and failure from the model's sticker state, so updateView deals just
    // with the picture or its absence inside it.
    stickerPanel->follow(m_model->stickerState());
    column->addWidget(stickerPanel, 1);

    // The text here is a start value; updateView sets the text, the icon and the enabled state
    // again at each change.
    m_save = new QPushButton(QStringLiteral("Save Sticker"), card);
    m_save->setObjectName(QStringLiteral("saveStickerButton"));
    m_save->setCursor(Qt::PointingHandCursor);
    m_save->setMinimumHeight(44);
    Kit::asButton(m_save, Kit::ButtonKind::primary, Kit::Role::info);
    connect(m_save, &QPushButton::clicked, this, [this] { spawn(m_model->downloadSticker()); });
    auto *saveRow = new QHBoxLayout;
    saveRow->setContentsMargins(16, 0, 16, 0);
    saveRow->addWidget(m_save);
    column->addLayout(saveRow);
    return card;
}

QWidget *MyStoreQrScreen::buildLinkedQRsList(QWidget *parent)
{
    auto *section = new QWidget(parent);
    section->setObjectName(QStringLiteral("linkedSection"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *head = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("LINKED QR UUIDS"), section);
    title->setObjectName(QStringLiteral("linkedHeader"));
    title->setFont(boldFont(AppTheme::TextStyle::LabelLarge));
    Kit::words(title, Kit::Words::muted);
    head->addWidget(title, 1);
    auto *refresh = new QToolButton(section);
    refresh->setObjectName(QStringLiteral("refreshLinksButton"));
    refresh->setIcon(QIcon(svgIconPixmap(Icons::refresh, 22, Kit::Tone(Kit::Role::info).color())));
    refresh->setToolTip(QStringLiteral("Refresh Links"));
    refresh->setAccessibleName(QStringLiteral("Refresh Links"));
    refresh->setAutoRaise(true);
    refresh->setCursor(Qt::PointingHandCursor);
    connect(refresh, &QToolButton::clicked, this, [this] { spawn(m_model->fetchQrList()); });
    head->addWidget(refresh);
    column->addLayout(head);

    // The list's loading and its failure with Retry ("linksSpinner", "linksError", "linksRetry")
    // around the codes, or "No tags linked".
    auto *linksPanel = new StatePanel(section, QStringLiteral("links"));
    auto *listBody = new QWidget(linksPanel);
    auto *listColumn = new QVBoxLayout(listBody);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(12);
    // This block and the grid share one column; updateView shows one or the other, or neither
    // while the list is unknown.
    m_noLinks = new QWidget(listBody);
    m_noLinks->setObjectName(QStringLiteral("noLinks"));
    auto *empty = new QVBoxLayout(m_noLinks);
    empty->setContentsMargins(0, 32, 0, 32);
    empty->setSpacing(8);
    empty->addWidget(iconLabel(Icons::linkOff, 48, Ink::faint(), m_noLinks), 0, Qt::AlignHCenter);
    auto *emptyTitle = new QLabel(QStringLiteral("No tags linked"), m_noLinks);
    emptyTitle->setObjectName(QStringLiteral("noLinksTitle"));
    emptyTitle->setFont(boldFont(AppTheme::TextStyle::TitleMedium));
    Kit::words(emptyTitle, Kit::Words::title);
    empty->addWidget(emptyTitle, 0, Qt::AlignHCenter);
    auto *emptyText = new QLabel(QStringLiteral("Tap the + ADD icon above to register."), m_noLinks);
    Kit::words(emptyText, Kit::Words::muted);
    empty->addWidget(emptyText, 0, Qt::AlignHCenter);
    listColumn->addWidget(m_noLinks);
    m_grid = new LinkedQrGrid(listBody);
    m_grid->setModel(m_records);
    // A view does not own its delegate, so the grid is passed as the parent to have it deleted
    // along with the grid.
    m_grid->setItemDelegate(new LinkedQrDelegate(m_grid));
    connect(m_grid, &CardGridView::controlTriggered, this, [this](const QModelIndex &index, int action) {
        // The record is looked up at the moment of the click, and an index that no longer has one
        // is ignored.
        const Json *entry = RecordListModel::recordAt(index);
        if (action != LinkedQrDelegate::Verify || !entry)
            return;
        // A code without an identifier has nothing to ask about.
        if (const std::optional<QString> id = StoreQrModel::qrIdOf(*entry))
            spawn(showVerifyDialog(*id));
    });
    listColumn->addWidget(m_grid);
    linksPanel->setContent(listBody);
    linksPanel->follow(m_model->listState());
    column->addWidget(linksPanel);
    return section;
}

void MyStoreQrScreen::placeCards()
{
    // A resize can arrive while the page is still being built, before buildBody has made these.
    if (!m_scroll || !m_cards)
        return;
    // The area's own width, not its viewport's: a vertical scroll bar that comes and goes with the
    // layout would otherwise switch it back and forth.
    const int width = m_scroll->width();
    // Exactly 800 still stacks the cards; 801 puts them side by side.
    const bool sideBySide = width > kSideBySideAbove;
    // Resizes come often, so nothing is moved unless the arrangement changes. The count of 2 tells
    // a finished placement from the first call.
    if (sideBySide == m_sideBySide && m_cards->count() == 2)
        return;
    m_sideBySide = sideBySide;
    // Both leave their old cells before they are added again, so neither is held by the layout
    // twice. On the first call they are not in it yet, and removing them does nothing.
    m_cards->removeWidget(m_stickerCard);
    m_cards->removeWidget(m_linkedSection);
    if (sideBySide) {
        // Aligned to the top so that the shorter card keeps its own height instead of stretching
        // to match the taller one.
        m_cards->addWidget(m_stickerCard, 0, 0, Qt::AlignTop);
        m_cards->addWidget(m_linkedSection, 0, 1, Qt::AlignTop);
        // Spare width is shared 4 to 6: with 1000 for the two columns, about 400 goes to the
        // sticker and 600 to the list.
        m_cards->setColumnStretch(0, 4);
        m_cards->setColumnStretch(1, 6);
    } else {
        m_cards->addWidget(m_stickerCard, 0, 0);
        m_cards->addWidget(m_linkedSection, 1, 0);
        m_cards->setColumnStretch(0, 1);
        // Stretch factors stay with the layout after its widgets move. Left at 6, the now empty
        // second column would go on taking a share of the width.
        m_cards->setColumnStretch(1, 0);
    }
    m_grid->setTwoColumns(sideBySide);
}

void MyStoreQrScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    placeCards();
}

bool MyStoreQrScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The resize is observed and not consumed: the event goes on to the base class, whose answer
    // is returned.
    if (m_scroll && watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        placeCards();
    return Screen::eventFilter(watched, event);
}

void MyStoreQrScreen::updateView()
{
    const auto &linked = m_model->linkedQrs();
    // Until a list is read the count is not known: no "0 STICKERS" for a list that failed.
    m_countTag->setText(QStringLiteral("%1 STICKERS").arg(linked.size()));
    m_countTag->setVisible(m_model->isListKnown());
    if (m_model->showsSpinnerOnly()) {
        loadState()->setLoading(true);
    } else {
        loadState()->setLoading(false);
        // Content is announced just while the load state has none, so later changes do not
        // announce it again.
        if (!loadState()->hasContent())
            loadState()->showContent({});
    }

    const std::optional<QString> &url = m_model->stickerUrl();
    if (!url) {
        // An image made earlier is kept on the hidden page, and is used again if the same address
        // returns.
        m_picture->setCurrentIndex(0);
    } else {
        // This method runs on changes that have nothing to do with the sticker too, so the image
        // is rebuilt only when its address differs. Deleting the old widget also takes it out of
        // the holder's layout, and on the first pass the pointer is null, which delete accepts.
        if (!m_image || m_image->imageUrl() != *url) {
            delete m_image;
            m_image = new CustomCachedNetworkImage(*url, std::nullopt, std::nullopt, 12, Qt::KeepAspectRatio);
            m_image->setObjectName(QStringLiteral("stickerImage"));
            m_image->setMinimumHeight(kStickerMinHeight);
            // The image was made without a parent; adding it to this layout makes the holder its
            // owner.
            m_picture->widget(1)->layout()->addWidget(m_image);
        }
        m_picture->setCurrentIndex(1);
    }
    m_save->setEnabled(m_model->canSaveSticker());
    if (m_model->isDownloading()) {
        m_save->setText(QStringLiteral("Downloading..."));
        // A QIcon made from a pixmap stands still, so the button shows one frame of the spinner.
        m_save->setIcon(QIcon(Spinner::pixmap(18, Ink::faint(), 0)));
    } else {
        m_save->setText(QStringLiteral("Save Sticker"));
        m_save->setIcon(QIcon(svgIconPixmap(Icons::download, 18, Ground::surface())));
    }

    // Replacing the records is skipped when they are equal, so a change of the sticker or the
    // download leaves the cards alone.
    if (m_records->records() != linked)
        m_records->replaceRecords(linked);
    // There are three cases: an unknown list hides both widgets, a known empty one shows this
    // notice, and one with entries shows the grid.
    m_noLinks->setVisible(m_model->isListKnown() && linked.empty());
    m_grid->setVisible(!linked.empty());
}

ScanOptions MyStoreQrScreen::scanOptions()
{
    // The function is static and its lambdas capture nothing, so the options hold no pointer to a
    // screen that might be closed during the scan.
    ScanOptions options;
    options.title = QStringLiteral("Scan QR Sticker");
    options.accept = [](const QString &text) { return extractUuid(text); };
    options.framed = true;
    options.hint = QStringLiteral("Point the camera at the QR sticker UUID barcode");
    options.otherWayLabel = QStringLiteral("Type QR ID Manually");
    options.otherWay = [](QWidget *page) { return QrManualEntryDialog::open(page); };
    return options;
}

QCoro::Task<> MyStoreQrScreen::openScanRegister()
{
    // The screen may be destroyed while the scanner is open. The coroutine would then resume with
    // a dangling this, so the guard is tested before m_model is touched. An empty result ends the
    // flow without registering anything.
    QPointer<MyStoreQrScreen> self(this);
    const std::optional<QString> uuid = co_await scanCode(navigator(), scanOptions());
    if (!self || !uuid)
        co_return;
    // No member is used after this wait, so the guard needs no second test.
    co_await m_model->registerQr(*uuid);
}

// The identifier is taken by value: the coroutine keeps its own copy, whatever happens to the
// list's records while the dialog is open.
QCoro::Task<> MyStoreQrScreen::showVerifyDialog(QString qrId)
{
    co_await QrVerifyDialog::open(this, std::move(qrId), m_storeId);
}
