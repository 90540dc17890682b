/*
 * Paints the voucher cards and builds the screen around a DayBookState. Clicks start coroutines on
 * the state, the state emits changed, and sync() copies what it holds into the widgets, so the
 * handlers here leave the widgets alone. The list reads its records from m_model, and
 * VoucherCardDelegate measures and paints them with DayBookState's static formatters. sync()
 * dereferences widgets made by the build methods, so the constructor finishes the page before it
 * connects, syncs and starts the first load.
 */
#include "books/day_book_screen.h"
#include "books/book_widgets.h"
#include "books/day_book_look.h"
#include "books/voucher_detail_sheet.h"
#include "core/format.h"
#include "core/readable_records.h"
#include "core/spawn.h"
#include "ui/kit/badge_look.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/card_list.h"
#include "ui/overlays/date_picker_overlay.h"
#include "ui/theme/icons.h"
#include "ui/overlays/overlay_host.h"
#include "ui/navigation/screen_names.h"
#include "ui/kit/state_panel.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include "ui/kit/control_look.h"
#include "ui/kit/box_look.h"
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

// ---- the card ----

QSize VoucherCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The height is worked out from the record alone, without fonts, and must stay in step with
    // the lines paint() draws. A voucher with a party but no narration takes 68 + 18 + 10 = 96 px;
    // with both it takes 114.
    const Json *voucher = RecordListModel::recordAt(index);
    // 68 holds the chip row and the date line, which paint() draws for any record it finds.
    int height = 68;
    // The same emptiness tests as in paint(): if one side changed alone, a card would clip its
    // last line or leave a blank one. 18 is the height of a text line there.
    if (voucher && !DayBookState::partyName(*voucher).isEmpty())
        height += 18;
    if (voucher && !DayBookState::narration(*voucher).isEmpty())
        height += 18;
    // The gap is part of the item's height; paint() takes it off again, half above the card and
    // half below.
    return QSize(option.rect.width(), height + kGap);
}

void VoucherCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // An index without a record paints nothing. This return comes before save(), so save() and
    // restore() stay paired.
    const Json *record = RecordListModel::recordAt(index);
    if (!record)
        return;
    const Json &voucher = *record;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The card is inset 16 px at the sides and 5 px above and below, so neighbouring cards stand
    // 10 px apart. An item 432 wide gives a card 400 wide.
    const QRect rect = option.rect.adjusted(16, kGap / 2, -16, -kGap / 2);
    const bool hover = option.state & QStyle::State_MouseOver;
    const bool focus = option.state & QStyle::State_HasFocus;
    QPainterPath shape;
    // The half-pixel inset puts the middle of a 1 px outline on pixel centres, which keeps it
    // crisp under antialiasing and inside the card.
    shape.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter->fillPath(shape, Ground::surface());
    // Focus wins over hover, and its 2 px line keeps the keyboard position visible while the mouse
    // rests on the same card.
    painter->setPen(QPen(focus ? Kit::Tone(Kit::Role::info).color() : (hover ? Edge::field() : Edge::divider()), focus ? 2 : 1));
    painter->drawPath(shape);

    // value() copies the type, or gives null where the key is missing; typeColour() and
    // typeLabel() both accept null.
    const Json type = voucher.value("voucher_type", Json());
    const Kit::Tone colour = DayBookState::typeColour(type);
    const QString label = DayBookState::typeLabel(type);
    // Kept before the painter's font is changed, so that each delta below counts from the view's
    // font and the steps do not add up.
    const QFont base = painter->font();

    // The type's square.
    const QRect square(rect.left() + 12, rect.top() + 12, 40, 40);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour.faded(30).color());
    painter->drawRoundedRect(square, 10, 10);
    painter->setFont(DayBookLook::sized(base, 0, true));
    painter->setPen(colour.color());
    painter->drawText(square, Qt::AlignCenter, DayBookState::abbreviation(label));

    // The amounts at the right.
    const int rightWidth = 130;
    // QRect::right() is the last pixel inside, not the edge after it. For a card from x = 16 to
    // 415 this box starts at 415 - 130 - 12 = 273.
    const QRect right(rect.right() - rightWidth - 12, rect.top() + 12, rightWidth, 20);
    painter->setFont(DayBookLook::sized(base, 1, true));
    // A zero total is painted faint, so that vouchers with an amount stand out.
    painter->setPen(DayBookState::totalIsZero(voucher) ? Ink::faint() : Ink::text());
    painter->drawText(right, Qt::AlignRight | Qt::AlignVCenter, DayBookState::cardTotal(voucher));
    if (const QString gst = DayBookState::cardGst(voucher); !gst.isEmpty()) {
        painter->setFont(DayBookLook::sized(base, -1, false));
        painter->setPen(Ink::muted());
        // The GST line reuses the total's box moved down by its own height of 20, so both end at
        // the same right edge.
        painter->drawText(right.translated(0, 20), Qt::AlignRight | Qt::AlignVCenter, gst);
    }

    // The middle: type chip, number, cancelled badge; then date, party, narration.
    const int left = square.right() + 12;
    // What is left between the square and the amounts, less 8 px. With the card from 16 to 415,
    // the square ends at 67, left is 79 and the width is 273 - 8 - 79 = 186.
    const int middleWidth = right.left() - 8 - left;
    int y = rect.top() + 10;
    painter->setFont(DayBookLook::sized(base, -1.5, true));
    // The chip is as wide as its label, so the number's place is reckoned from the rectangle that
    // drawChip() answers.
    const QRect chip = DayBookLook::drawChip(painter, QPoint(left, y), label, colour, colour.faded(26));
    painter->setFont(DayBookLook::sized(base, 0, true));
    // drawChip() leaves its own pen and brush on the painter, so the pen has to be set again
    // before the number is drawn.
    painter->setPen(Ink::text());
    // Taken after the bold font is set; metrics of the chip's smaller font would cut the number in
    // the wrong place.
    const QFontMetrics numberMetrics(painter->font());
    // 100 px are held back for the gap and the badge, cancelled or not. With the middle ending at
    // 265 and the chip at 140, the number gets 265 - 140 - 100 = 25 px. A long type label can make
    // this negative, hence the floor of 0.
    const QString number = numberMetrics.elidedText(DayBookState::numberText(voucher), Qt::ElideRight,
                                                    qMax(0, left + middleWidth - chip.right() - 100));
    // The box fits the elided number, not the room it was allowed, so that the cancelled badge can
    // follow right after the text.
    const QRect numberBox(chip.right() + 8, y, numberMetrics.horizontalAdvance(number) + 2, chip.height());
    painter->drawText(numberBox, Qt::AlignLeft | Qt::AlignVCenter, number);
    if (DayBookState::isCancelled(voucher)) {
        painter->setFont(DayBookLook::sized(base, -2, true));
        DayBookLook::drawChip(painter, QPoint(numberBox.right() + 8, y + 1), QStringLiteral("CANCELLED"), Kit::Role::negative,
                              Kit::Tone(Kit::Role::negative, Kit::Shade::fill));
    }
    // The lower lines start from the chip's real bottom, since its height depends on the font.
    y = chip.bottom() + 4;
    painter->setFont(DayBookLook::sized(base, -1, false));
    painter->setPen(Ink::muted());
    painter->drawText(QRect(left, y, middleWidth, 18), Qt::AlignLeft | Qt::AlignVCenter,
                      DayBookState::formatDate(voucher.value("date", Json())));
    y += 18;
    // Metrics of the font just set, shared by the party and narration lines; neither changes the
    // font, so both are elided to the width they are drawn in.
    const QFontMetrics small(painter->font());
    if (const QString party = DayBookState::partyName(voucher); !party.isEmpty()) {
        painter->setPen(Ink::body());
        painter->drawText(QRect(left, y, middleWidth, 18), Qt::AlignLeft | Qt::AlignVCenter,
                          small.elidedText(party, Qt::ElideRight, middleWidth));
        // y moves on only when a party was drawn, so a narration without a party takes the party's
        // place, as sizeHint() reckons.
        y += 18;
    }
    if (const QString narration = DayBookState::narration(voucher); !narration.isEmpty()) {
        painter->setPen(Ink::hint());
        painter->drawText(QRect(left, y, middleWidth, 18), Qt::AlignLeft | Qt::AlignVCenter,
                          small.elidedText(narration, Qt::ElideRight, middleWidth));
    }
    // Gives the view its painter back with the font, pen, brush and antialiasing it had before
    // this card.
    painter->restore();
}

// ---- the screen ----

DayBookScreen::DayBookScreen(QString storeId, DayBookState::Clock clock, QWidget *parent)
    : Screen(parent), m_state(new DayBookState(std::move(storeId), std::move(clock), this)),
      m_model(new VoucherListModel(this))
{
    setObjectName(ScreenNames::DayBook);
    setTitle(QStringLiteral("Day Book"));
    // Builds m_chip, m_refresh and m_refreshRing, which sync() needs later on.
    QWidget *bar = buildHeader();

    // Under the bar, the filters, the banner and the figures stay while the vouchers load or failed.
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildFilters());

    // The banner of a failed reload over the page kept; closing it leaves the page as it was.
    m_banner = new QFrame(page);
    m_banner->setObjectName(QStringLiteral("dayBookBanner"));
    Kit::asCard(m_banner, Kit::Panel::panel, Kit::Role::negative);
    auto *bannerRow = new QHBoxLayout(m_banner);
    bannerRow->setContentsMargins(12, 8, 6, 8);
    bannerRow->addWidget(iconLabel(Icons::errorOutline, 20, Kit::Tone(Kit::Role::negative).color(), m_banner), 0, Qt::AlignTop);
    m_bannerText = new QLabel(m_banner);
    m_bannerText->setObjectName(QStringLiteral("dayBookBannerText"));
    // The error text is shown literally, so that a message holding angle brackets is not read as
    // rich text.
    m_bannerText->setTextFormat(Qt::PlainText);
    m_bannerText->setWordWrap(true);
    Kit::words(m_bannerText, Kit::Role::negative);
    bannerRow->addWidget(m_bannerText, 1);
    auto *closeBanner = new QToolButton(m_banner);
    closeBanner->setObjectName(QStringLiteral("dayBookBannerClose"));
    closeBanner->setAccessibleName(QStringLiteral("Close"));
    closeBanner->setToolTip(QStringLiteral("Close"));
    closeBanner->setAutoRaise(true);
    closeBanner->setIcon(QIcon(svgIconPixmap(Icons::close, 18, Kit::Tone(Kit::Role::negative).color())));
    // The button does not hide the banner itself: the state notes the closing and emits changed,
    // and sync() hides it. That way a later sync() does not bring it back.
    connect(closeBanner, &QToolButton::clicked, this, [this] { m_state->closeBanner(); });
    bannerRow->addWidget(closeBanner, 0, Qt::AlignTop);
    auto *bannerPlace = new QVBoxLayout;
    bannerPlace->setContentsMargins(16, 8, 16, 0);
    bannerPlace->addWidget(m_banner);
    column->addLayout(bannerPlace);

    column->addWidget(buildSummary());
    setHeader(page);
    setHeader(bar);

    // The page's load, the state's: "dayBookSpinner", "dayBookFailure" with "dayBookRetry", the empty
    // state, or the list.
    StatePanel *body = statePanel();
    body->setNames(QStringLiteral("dayBook"));
    body->setObjectName(QStringLiteral("dayBookBody"));
    body->setFailureTitle(QStringLiteral("Failed to load Day Book"));
    // A failure over the page kept is said by the banner, which can be closed.
    body->setShowsStaleStrip(false);
    body->setEmptyState({.title = QStringLiteral("No Vouchers Found"),
                           .text = QStringLiteral("Try adjusting the date range or filters."),
                           .icon = Icons::book,
                           .actionLabel = QStringLiteral("Refresh"),
                           .action = [this] { spawn(m_state->refresh()); },
                           .objectName = QStringLiteral("dayBookEmpty"),
                           .actionObjectName = QStringLiteral("dayBookEmptyRefresh")});
    m_list = new QListView(body);
    m_list->setObjectName(QStringLiteral("dayBookVouchers"));
    m_list->setModel(m_model);
    // A view does not own its delegate, so the list is given as parent to have it deleted along
    // with the list.
    m_list->setItemDelegate(new VoucherCardDelegate(m_list));
    setUpCardList(m_list, Ground::page());
    m_list->verticalScrollBar()->setSingleStep(20);
    m_list->viewport()->setCursor(Qt::PointingHandCursor);
    m_list->setAccessibleName(QStringLiteral("Vouchers"));
    // The pointer leads into the model's records, which a reload may replace while the sheet is
    // open. openVoucher() takes the voucher by value, so its coroutine works on a copy of its own.
    const auto open = [this](const QModelIndex &index) {
        if (const Json *voucher = RecordListModel::recordAt(index))
            spawn(openVoucher(*voucher));
    };
    onRowOpened(m_list, open);
    setContent(m_list);
    follow(m_state->loadState());

    auto *foot = new QWidget(this);
    auto *footColumn = new QVBoxLayout(foot);
    footColumn->setContentsMargins(0, 0, 0, 0);
    footColumn->setSpacing(0);
    m_skipped = roleLabel(QString(), TextRole::Muted, foot);
    m_skipped->setObjectName(QStringLiteral("dayBookSkipped"));
    m_skipped->setAlignment(Qt::AlignCenter);
    // Hidden until sync() finds a loaded page with skipped records.
    m_skipped->hide();
    footColumn->addWidget(m_skipped);
    footColumn->addWidget(buildPager());
    setFooter(foot);

    // Connected before the first refresh, so that the change announced at the start of loading
    // already reaches the widgets.
    connect(m_state, &DayBookState::changed, this, &DayBookScreen::sync);
    // Fills the labels, combos and pager from the state's starting values, before any answer has
    // come.
    sync();
    // Has to come last. A QCoro task runs at once up to its first suspension, and load() emits
    // changed before that, so sync() runs inside this call and needs every widget in place.
    spawn(m_state->refresh());
}

// Puts a title column of its own into the app bar and adds the refresh action. The chip has no
// text here; sync() writes it.
QWidget *DayBookScreen::buildHeader()
{
    auto *bar = new AppBar(QString(), AppBar::Tone::Surface, this);
    bar->setBackButton(this);
    // The title with the count chip under it.
    auto *titles = new QWidget(bar);
    auto *column = new QVBoxLayout(titles);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *title = new QLabel(QStringLiteral("Day Book"), titles);
    title->setObjectName(QStringLiteral("dayBookTitle"));
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::TitleLarge);
    font.setBold(true);
    title->setFont(font);
    column->addWidget(title);
    m_chip = new QLabel(titles);
    m_chip->setObjectName(QStringLiteral("dayBookChip"));
    QFont chipFont = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    chipFont.setBold(true);
    m_chip->setFont(chipFont);
    Kit::asBadge(m_chip, Kit::Role::info, Kit::BadgeGround::fill);
    column->addWidget(m_chip, 0, Qt::AlignLeft);
    // replaceWidget() takes the bar's own label out of the layout but leaves it a child of its
    // parent, so it must be hidden or it would still be painted.
    bar->titleLabel()->hide();
    // The new column takes over the label's exact slot, which keeps its place among the bar's
    // other items.
    bar->titleLabel()->parentWidget()->layout()->replaceWidget(bar->titleLabel(), titles);
    m_refresh = bar->addAction(Icons::refresh, QStringLiteral("Refresh"), QStringLiteral("dayBookRefresh"), [this] {
        // The button stays enabled during a load, so a press in that time is dropped here instead
        // of starting a second request.
        if (!m_state->isLoading())
            spawn(m_state->refresh());
    });
    m_refreshRing = new RefreshRing(m_refresh, Kit::Role::info);
    return bar;
}

// Builds the period and type combos and the row for a custom range. The combos carry the state's
// keys as item data, so labels can be reworded without touching the logic.
QWidget *DayBookScreen::buildFilters()
{
    auto *box = new QWidget(this);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(16, 12, 16, 4);
    column->setSpacing(8);
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    m_periods = new QComboBox(box);
    m_periods->setObjectName(QStringLiteral("dayBookPeriod"));
    m_periods->setAccessibleName(QStringLiteral("Period"));
    for (const DayBookState::Period &period : DayBookState::periods())
        m_periods->addItem(period.label, period.key);
    // Looks the state's key up in the item data, so the order of the periods table does not
    // matter.
    m_periods->setCurrentIndex(m_periods->findData(m_state->periodKey()));
    // activated fires for the user's choice and not for setCurrentIndex(). sync() sets the index
    // on each change, and with currentIndexChanged that could start a load from within sync().
    connect(m_periods, &QComboBox::activated, this,
            [this](int index) { spawn(m_state->choosePeriod(m_periods->itemData(index).toString())); });
    row->addWidget(m_periods, 3);
    m_types = new QComboBox(box);
    m_types->setObjectName(QStringLiteral("dayBookType"));
    m_types->setAccessibleName(QStringLiteral("Voucher type"));
    for (const DayBookState::VoucherType &type : DayBookState::voucherTypes())
        m_types->addItem(type.label, type.value);
    connect(m_types, &QComboBox::activated, this,
            [this](int index) { spawn(m_state->chooseType(m_types->itemData(index).toString())); });
    row->addWidget(m_types, 2);
    column->addLayout(row);

    // The whole row is one widget, so that sync() can show it for the custom period and hide it
    // for the others.
    m_customRow = new QWidget(box);
    auto *custom = new QHBoxLayout(m_customRow);
    custom->setContentsMargins(0, 0, 0, 0);
    custom->setSpacing(10);
    // Capturing by reference is fine because dateChip is called only within this method; what
    // outlives it is the click handler below.
    const auto dateChip = [&](const QString &name, bool start) {
        auto *chip = new QPushButton(m_customRow);
        chip->setObjectName(name);
        setStyleProperty(chip, "variant", QStringLiteral("chip"));
        chip->setIcon(QIcon(svgIconPixmap(Icons::calendar, 18, Kit::Tone(Kit::Role::info).color())));
        chip->setCursor(Qt::PointingHandCursor);
        // start is captured by value, since the click comes long after this method has returned.
        connect(chip, &QPushButton::clicked, this, [this, start] { spawn(pickDate(start)); });
        custom->addWidget(chip, 1);
        return chip;
    };
    // Made without text: sync() writes the dates into both chips.
    m_startChip = dateChip(QStringLiteral("dayBookStart"), true);
    m_endChip = dateChip(QStringLiteral("dayBookEnd"), false);
    auto *apply = new QPushButton(QStringLiteral("Apply"), m_customRow);
    apply->setObjectName(QStringLiteral("dayBookApply"));
    apply->setCursor(Qt::PointingHandCursor);
    // Picking a date stores it without loading, so that both ends can be set first. This button
    // then asks for the range, starting from page 1.
    connect(apply, &QPushButton::clicked, this, [this] { spawn(m_state->refresh()); });
    custom->addWidget(apply);
    column->addWidget(m_customRow);
    return box;
}

// Builds three equal cards from a table and collects their figure labels. The amounts are written
// by sync(), which also hides the row while there is nothing to sum.
QWidget *DayBookScreen::buildSummary()
{
    m_summary = new QWidget(this);
    m_summary->setObjectName(QStringLiteral("dayBookSummary"));
    auto *row = new QHBoxLayout(m_summary);
    row->setContentsMargins(16, 8, 16, 4);
    row->setSpacing(10);
    // The order is binding: sync() writes taxable, tax and grand total into m_figures by index 0,
    // 1 and 2.
    const QList<QPair<QString, Kit::Tone>> cards{
        {QStringLiteral("TOTAL TAXABLE"), Kit::Role::info},
        {QStringLiteral("TOTAL TAX"), Kit::Role::warning},
        {QStringLiteral("GRAND TOTAL"), Kit::Tone(Kit::Role::positive, Kit::Shade::deep)}};
    for (qsizetype i = 0; i < cards.size(); ++i) {
        // Object names are numbered from 0, so the grand total's card is "dayBookSummaryCard2".
        // Its ground is a faded form of the colour used for its words.
        QFrame *card = DayBookLook::panel(QStringLiteral("dayBookSummaryCard%1").arg(i), m_summary,
                                          cards[i].second.faded(18));
        auto *inner = new QVBoxLayout(card);
        inner->setContentsMargins(12, 8, 12, 8);
        inner->setSpacing(2);
        auto *name = DayBookLook::caption(cards[i].first, card);
        Kit::words(name, cards[i].second);
        inner->addWidget(name);
        auto *figure = new QLabel(card);
        figure->setObjectName(QStringLiteral("dayBookFigure%1").arg(i));
        QFont font = AppTheme::textStyle(AppTheme::TextStyle::TitleSmall);
        font.setBold(true);
        figure->setFont(font);
        Kit::words(figure, cards[i].second);
        inner->addWidget(figure);
        // Appended in card order, which is what ties an index in sync() to its card.
        m_figures << figure;
        row->addWidget(card, 1);
    }
    return m_summary;
}

// Builds the footer bar with the page text and two arrows. The arrows get their icons in sync(),
// because the colour depends on whether there is a page to go to.
QWidget *DayBookScreen::buildPager()
{
    m_pager = new QWidget(this);
    m_pager->setObjectName(QStringLiteral("dayBookPager"));
    setStyleProperty(m_pager, "role", QStringLiteral("bottomBar"));
    auto *row = new QHBoxLayout(m_pager);
    row->setContentsMargins(16, 8, 16, 8);
    m_pagerText = new QLabel(m_pager);
    m_pagerText->setObjectName(QStringLiteral("dayBookPagerText"));
    row->addWidget(m_pagerText, 1);
    const auto arrow = [&](const QString &name, QStringView icon, const QString &accessible) {
        auto *button = new QPushButton(m_pager);
        button->setObjectName(name);
        button->setAccessibleName(accessible);
        button->setToolTip(accessible);
        button->setFixedSize(40, 36);
        button->setCursor(Qt::PointingHandCursor);
        // The icon's name is kept on the button so that sync() can draw it afresh in either colour
        // without knowing which arrow it has.
        button->setProperty("pagerIcon", icon.toString());
        row->addWidget(button);
        return button;
    };
    m_prev = arrow(QStringLiteral("dayBookPrevious"), Icons::chevronLeft, QStringLiteral("Previous page"));
    m_next = arrow(QStringLiteral("dayBookNext"), Icons::chevronRight, QStringLiteral("Next page"));
    // No test is needed here or for the next button: the state's methods do nothing without such a
    // page or during a load.
    connect(m_prev, &QPushButton::clicked, this, [this] { spawn(m_state->previousPage()); });
    connect(m_next, &QPushButton::clicked, this, [this] { spawn(m_state->nextPage()); });
    return m_pager;
}

// Brings every widget in line with the state, whatever changed. It runs on each changed signal,
// several times in one load, so it must stay repeatable and must not call state methods that emit
// changed.
void DayBookScreen::sync()
{
    const bool loading = m_state->isLoading();
    m_chip->setText(m_state->chipText());
    m_refreshRing->setBusy(loading);
    // Set from the state, not trusted to the combo, so that a period or type changed in code shows
    // up too. findData() gives -1 for an unknown key, which leaves the combo blank.
    m_periods->setCurrentIndex(m_periods->findData(m_state->periodKey()));
    m_types->setCurrentIndex(m_types->findData(m_state->voucherType()));
    m_customRow->setVisible(m_state->periodKey() == QStringLiteral("custom"));
    const QString pattern = QStringLiteral("dd/MM/yyyy");
    m_startChip->setText(QStringLiteral("Start Date  ") + Format::englishDate(m_state->startDate(), pattern));
    // The accessible name follows the visible text, so that a screen reader reads the date now
    // chosen.
    m_startChip->setAccessibleName(m_startChip->text());
    m_endChip->setText(QStringLiteral("End Date  ") + Format::englishDate(m_state->endDate(), pattern));
    m_endChip->setAccessibleName(m_endChip->text());

    m_banner->setVisible(m_state->showsBanner());
    m_bannerText->setText(m_state->errorText());

    m_summary->setVisible(m_state->showsSummary());
    // The indexes follow the card order in buildSummary().
    m_figures[0]->setText(DayBookState::summaryAmount(m_state->overallTaxable()));
    m_figures[1]->setText(DayBookState::summaryAmount(m_state->overallTax()));
    m_figures[2]->setText(DayBookState::summaryAmount(m_state->overallGrandTotal()));

    // Compared by content first, so that a change such as closing the banner or picking a date
    // leaves the list's model alone.
    if (m_model->records() != m_state->vouchers())
        m_model->replaceRecords(m_state->vouchers());
    m_skipped->setText(skippedText(m_state->skipped()));
    // The note needs a loaded page as well as a count, so it does not stand under a spinner or a
    // failure.
    m_skipped->setVisible(m_state->loadState()->hasContent() && m_state->skipped() > 0);

    m_pager->setVisible(m_state->showsPager());
    m_pagerText->setText(m_state->pagerText());
    for (QPushButton *button : {m_prev, m_next}) {
        // On the first of three pages the previous arrow is off and the next one on. The same flag
        // picks the icon's colour, as the pixmap is drawn in one fixed colour.
        const bool on = button == m_prev ? m_state->hasPrev() : m_state->hasNext();
        button->setEnabled(on);
        button->setIcon(QIcon(svgIconPixmap(button->property("pagerIcon").toString(), 20,
                                            on ? Kit::Tone(Kit::Role::info).color() : Edge::field())));
        Kit::asButton(button, Kit::ButtonKind::icon, Kit::Role::info);
    }
}

// The voucher is a value parameter, so it lives in the coroutine's frame until the sheet closes,
// even if the list is reloaded in the meantime.
QCoro::Task<> DayBookScreen::openVoucher(Json voucher)
{
    auto *sheet = new VoucherDetailSheet(voucher);
    // The sheet takes at most 92% of the height and 720 px of width.
    auto shown = OverlayHost::of(this)->showBottomSheet(
        sheet, {.maxHeightFraction = 0.92, .maxWidth = 720, .objectName = QStringLiteral("voucherSheetCard")});
    co_await std::move(shown);
}

// Asks for one end of the custom range and stores it in the state; the vouchers are not loaded
// until Apply is pressed.
QCoro::Task<> DayBookScreen::pickDate(bool start)
{
    // The screen can be destroyed while the picker is open. A QPointer turns null then, where a
    // plain this would dangle.
    QPointer<DayBookScreen> self(this);
    const QDate initial = start ? m_state->startDate() : m_state->endDate();
    // The leading :: is needed, as this member would otherwise hide the free function of the same
    // name. The picker is given 1 January 2020 and 1 January 2101 as its limits.
    auto picking = ::pickDate(this, initial, QDate(2020, 1, 1), QDate(2101, 1, 1),
                              start ? QStringLiteral("Start Date") : QStringLiteral("End Date"));
    const std::optional<QDate> chosen = co_await std::move(picking);
    // self is tested before m_state is touched, since the state dies with the screen. An empty
    // answer means no date was chosen, and the old one stays.
    if (!self || !chosen)
        co_return;
    if (start)
        m_state->setStartDate(*chosen);
    else
        m_state->setEndDate(*chosen);
}
