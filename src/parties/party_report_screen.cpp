/*
 * Shows one party's report: contact, outstanding and tax cards above two tabs, the ledger and the
 * aging. The constructor builds the widgets once, draws the opener's record and then refreshes;
 * fetch() asks through a copy of the report and apply() stores the answer and redraws. Search,
 * type, sort and direction change m_report and end in showLedger(), which reloads the shared model
 * and sizes the lines. updateLayout() moves the same widgets between a wide and a narrow
 * arrangement, while the ledger tiles follow the width of their own panel. Several stacks are
 * switched by page number, so the order in which pages are added matters.
 */
#include "parties/party_report_screen.h"
#include "core/api_exception.h"
#include "parties/ledger_table_model.h"
#include "parties/party_card_delegate.h"
#include "parties/party_colors.h"
#include "parties/party_fields.h"
#include "ui/kit/panel.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/navigation/navigator.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/table_columns.h"
#include "ui/kit/widgets.h"
#include "ui/kit/round_button.h"
#include "ui/kit/tone.h"
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <variant>

using namespace PartyFields;

namespace {
// The ledger table's type column as a badge; the other cells as the style draws them.
class LedgerRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem cell = option;
        // Without the focus state the style draws no focus frame around a single cell.
        cell.state &= ~QStyle::State_HasFocus;
        // Moves the content 8 in from the left and 4 from the right, for plain cells and badges
        // alike.
        cell.rect.adjust(8, 0, -4, 0);
        if (index.column() != LedgerTableModel::Type) {
            QStyledItemDelegate::paint(painter, cell, index);
            return;
        }
        const QString text = index.data().toString();
        const QColor color = index.data(LedgerTableModel::BadgeColor).value<QColor>();
        // The painter is shared with the cells drawn next, so font, pen and brush are put back by
        // restore().
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
        font.setWeight(QFont::Bold);
        painter->setFont(font);
        const QFontMetrics metrics(font);
        const int height = metrics.height() + 6;
        // The badge is as wide as its text plus 16 but stays within the cell, and is centred on
        // the cell's height. Text 40 wide in a cell of 100 gives a badge of 56 with 48 left for
        // the words; in a narrow cell the words end in an ellipsis.
        const QRect badge(cell.rect.left(), cell.rect.center().y() - height / 2,
                          std::min(cell.rect.width(), metrics.horizontalAdvance(text) + 16), height);
        painter->setPen(Qt::NoPen);
        // The fill is the text's own colour made mostly transparent, so the words stay readable on
        // it.
        painter->setBrush(AppTheme::withAlpha(color, 36));
        painter->drawRoundedRect(badge, height / 2.0, height / 2.0);
        painter->setPen(color);
        painter->drawText(badge, Qt::AlignCenter, metrics.elidedText(text, Qt::ElideRight, badge.width() - 8));
        painter->restore();
    }
};

QLabel *boldLabel(const QString &text, AppTheme::TextStyle style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = AppTheme::textStyle(style);
    font.setWeight(QFont::Bold);
    label->setFont(font);
    return label;
}

// A named outlined card with its caption; `body` goes under it.
QFrame *profileCard(const QString &objectName, const QString &caption, QStringView icon, Kit::Tone tone,
                    QWidget *body, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(objectName);
    Kit::outline(card, Kit::Panel::panel);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(iconLabel(icon, 18, tone.color(), card));
    auto *label = boldLabel(caption, AppTheme::TextStyle::LabelSmall, card);
    setTextRole(label, TextRole::Muted);
    top->addWidget(label, 1);
    layout->addLayout(top);
    // The body arrives as the child of another widget; from here the card owns it and deletes it.
    body->setParent(card);
    layout->addWidget(body);
    // Takes up the spare height, so caption and body stay at the top when a taller neighbour
    // stretches the card.
    layout->addStretch(1);
    return card;
}

// For the labels that read rich text: a party's "A & B <x>" has to appear as written and not be
// taken for markup.
QString escaped(const QString &text) { return text.toHtmlEscaped(); }

// An aging bucket's words and the wash of its card: a role's, or a hue's where no role fits (the
// oldest on a deeper red than the one before).
struct AgingLook
{
    Kit::Tone text;
    // Two unrelated types can give the wash, so the constructor unpacks this with std::visit and
    // lets overloading choose the matching outline call.
    std::variant<Kit::Role, Hue::Name> wash;
};
// The number is the position in PartyReport::agingBuckets(): 0 is the total and 1 to 6 run from
// the newest debts to the oldest. A bucket inserted there shifts the colours of those after it.
// The last two share their text tone and differ in the wash.
AgingLook agingLook(int bucket)
{
    switch (bucket) {
    case 0:
        return {Kit::Tone(Kit::Role::info), Kit::Role::info};
    case 1:
        return {Kit::Tone(Kit::Role::positive), Kit::Role::positive};
    case 2:
        return {Kit::Tone(Kit::Role::warning), Kit::Role::warning};
    case 3:
        return {Kit::Tone(Hue::orangeWarm), Hue::orangeWarm};
    case 4:
        return {Kit::Tone(Hue::orangeDeep), Hue::orangeDeep};
    case 5:
        return {Kit::Tone(Kit::Role::negative), Kit::Role::negative};
    default:
        return {Kit::Tone(Kit::Role::negative), Hue::rose};
    }
}
} // namespace

PartyReportScreen::PartyReportScreen(PartyReport::Side side, QString storeId, Json party, QDateTime now, QWidget *parent)
    : Screen(parent), m_report(side, std::move(storeId), std::move(party), now), m_opened(now)
{
    // Started together with m_opened, so that fetch() can work out the current day as the opening
    // time plus the time elapsed.
    m_sinceOpened.start();
    setFailureSubject({.prefix = QStringLiteral("Failed to load report: ")});
    setTitle(m_report.title());
    setHeader(buildHeader());

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("reportScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent; setWidget() below hands it to the scroll area, which then owns it.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("reportPage"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 12, 16, 24);
    layout->setSpacing(14);

    // The profile: contact, outstanding and tax cards.
    auto *profile = new QWidget(page);
    m_profileGrid = new QGridLayout(profile);
    m_profileGrid->setContentsMargins(0, 0, 0, 0);
    m_profileGrid->setSpacing(10);
    // The three value labels start as children of the profile widget; profileCard() moves them
    // into their cards. The cards enter the grid later, in updateLayout().
    m_contactText = new QLabel(profile);
    m_contactText->setObjectName(QStringLiteral("contactText"));
    m_contactText->setTextFormat(Qt::RichText);
    m_contactText->setWordWrap(true);
    m_outstandingValue = boldLabel(QString(), AppTheme::TextStyle::HeadlineSmall, profile);
    m_outstandingValue->setObjectName(QStringLiteral("outstandingValue"));
    m_taxText = new QLabel(profile);
    m_taxText->setObjectName(QStringLiteral("taxText"));
    m_taxText->setTextFormat(Qt::RichText);
    m_taxText->setWordWrap(true);
    m_contactCard = profileCard(QStringLiteral("contactCard"), QStringLiteral("CONTACT INFO"), Icons::phone,
                                Kit::Tone(Hue::teal), m_contactText, profile);
    m_outstandingCard = profileCard(QStringLiteral("outstandingCard"), QStringLiteral("TOTAL OUTSTANDING"), Icons::wallet,
                                    Kit::Tone(Kit::Role::accent), m_outstandingValue, profile);
    m_taxCard = profileCard(QStringLiteral("taxCard"), QStringLiteral("TAX INFO"), Icons::receipt,
                            Kit::Tone(Hue::violet), m_taxText, profile);
    layout->addWidget(profile);

    m_tabs = new QTabBar(page);
    m_tabs->setObjectName(QStringLiteral("reportTabs"));
    m_tabs->addTab(QStringLiteral("Ledger Report"));
    m_tabs->addTab(QStringLiteral("Aging Report"));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    layout->addWidget(m_tabs);

    // The pages have to be added in the order of the tabs, ledger then aging, because the tab's
    // index is passed straight on as the page's index.
    m_tabPages = new QStackedWidget(page);
    m_tabPages->addWidget(buildLedger(m_tabPages));
    auto *agingPage = new QWidget(m_tabPages);
    auto *agingLayout = new QVBoxLayout(agingPage);
    agingLayout->setContentsMargins(0, 0, 0, 0);
    // Page 0 holds the cards and page 1 the text for no aging; showAging() chooses by these
    // numbers.
    m_agingPlace = new QStackedWidget(agingPage);
    auto *agingCards = new QWidget(m_agingPlace);
    m_agingGrid = new QGridLayout(agingCards);
    m_agingGrid->setContentsMargins(0, 0, 0, 0);
    m_agingGrid->setSpacing(12);
    const auto &buckets = PartyReport::agingBuckets();
    // One card for each bucket, appended in bucket order, so that m_agingValues[i] belongs to
    // bucket i. The cards are not placed in the grid here; updateLayout() does that.
    for (int i = 0; i < buckets.size(); ++i) {
        const AgingLook look = agingLook(i);
        auto *card = new QFrame(agingCards);
        card->setObjectName(QStringLiteral("agingCard%1").arg(i));
        std::visit([card](auto wash) { Kit::outline(card, Kit::Panel::panel, wash); }, look.wash);
        auto *cardLayout = new QVBoxLayout(card);
        cardLayout->setContentsMargins(16, 14, 16, 14);
        auto *label = boldLabel(buckets[i].label, AppTheme::TextStyle::LabelMedium, card);
        Kit::words(label, look.text);
        auto *value = boldLabel(QString(), AppTheme::TextStyle::TitleLarge, card);
        value->setObjectName(QStringLiteral("agingValue%1").arg(i));
        Kit::words(value, look.text);
        cardLayout->addWidget(label);
        cardLayout->addWidget(value);
        card->setMinimumHeight(84);
        m_agingCards << card;
        m_agingValues << value;
    }
    m_agingPlace->addWidget(agingCards);
    auto *noAging = roleLabel(m_report.noAgingText(), TextRole::Muted, m_agingPlace);
    noAging->setObjectName(QStringLiteral("noAgingText"));
    noAging->setAlignment(Qt::AlignCenter);
    m_agingPlace->addWidget(noAging);
    agingLayout->addWidget(m_agingPlace);
    agingLayout->addStretch(1);
    m_tabPages->addWidget(agingPage);
    layout->addWidget(m_tabPages);
    layout->addStretch(1);
    connect(m_tabs, &QTabBar::currentChanged, m_tabPages, &QStackedWidget::setCurrentIndex);

    scroll->setWidget(page);
    setContent(scroll);
    PullToRefresh::install(scroll, [this]() { return !isLoading(); }, [this]() { refresh(); });

    // Draws what is known before any answer: the profile comes from the opener's record, while
    // ledger and aging show their "no data" texts until a record is applied.
    showProfile();
    showLedger();
    showAging();
    // Has to follow the building of the widgets: this first call is what puts the profile cards,
    // the filters and the aging cards into their grids.
    updateLayout();
    refresh();
}

PartyReportScreen::~PartyReportScreen() = default;

QWidget *PartyReportScreen::buildHeader()
{
    const bool customer = m_report.side() == PartyReport::Side::Customer;
    auto *header = new QFrame(this);
    header->setObjectName(QStringLiteral("reportHeader"));
    Kit::outline(header, Kit::Panel::band, Kit::Fill::page);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(12, 10, 16, 10);
    row->setSpacing(10);
    auto *back = new Kit::BackButton(Kit::Stand::page, header);
    // Takes out this screen's own route by identity. Without a navigator the button does nothing.
    connect(back, &QToolButton::clicked, this, [this]() {
        if (Navigator *nav = navigator())
            nav->removeRouteOf(this);
    });
    row->addWidget(back);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto *title = boldLabel(QString(), AppTheme::TextStyle::TitleLarge, header);
    title->setObjectName(QStringLiteral("reportTitle"));
    // An explicit minimum replaces the label's own, which would be the full text width, so a long
    // name cannot force the window wide.
    title->setMinimumWidth(40);
    // Cut at a fixed 600 pixels, not at the label's real width; the tooltip keeps the full name.
    title->setText(title->fontMetrics().elidedText(m_report.title(), Qt::ElideRight, 600));
    title->setToolTip(m_report.title());
    titles->addWidget(title);
    auto *kind = boldLabel(customer ? QStringLiteral("CUSTOMER REPORT") : QStringLiteral("SUPPLIER REPORT"),
                           AppTheme::TextStyle::LabelSmall, header);
    setTextRole(kind, TextRole::Muted);
    titles->addWidget(kind);
    row->addLayout(titles, 1);
    QLabel *decoration = iconLabel(customer ? Icons::person : Icons::storefront, 40,
                                   Kit::Tone(Kit::Role::accent).faded(40).color(), header);
    row->addWidget(decoration);
    return header;
}

// Builds the ledger tab as a stack: page 0 has filters, tiles and lines, page 1 the text for no
// ledger. It fills the members that showLedger(), updateLayout() and arrangeTiles() rely on, so it
// has to run before them.
QWidget *PartyReportScreen::buildLedger(QWidget *parent)
{
    const bool customer = m_report.side() == PartyReport::Side::Customer;
    m_ledgerPlace = new QStackedWidget(parent);
    auto *body = new QWidget(m_ledgerPlace);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto *filters = new QWidget(body);
    filters->setObjectName(QStringLiteral("ledgerFilters"));
    m_filterGrid = new QGridLayout(filters);
    m_filterGrid->setContentsMargins(0, 0, 0, 0);
    m_filterGrid->setSpacing(10);
    m_search = new QLineEdit(filters);
    m_search->setObjectName(QStringLiteral("ledgerSearch"));
    m_search->setMinimumHeight(40);
    m_search->addAction(QIcon(svgIconPixmap(Icons::search, 18, Ink::hint(), 2.0)),
                        QLineEdit::LeadingPosition);
    // This signal also fires when the text is set from code, which setSearch() allows for.
    connect(m_search, &QLineEdit::textChanged, this, &PartyReportScreen::setSearch);
    m_typeBox = new QComboBox(filters);
    m_typeBox->setObjectName(QStringLiteral("voucherTypeBox"));
    m_typeBox->setAccessibleName(QStringLiteral("Voucher type"));
    m_typeBox->addItems(m_report.voucherTypes());
    m_typeBox->setMinimumHeight(40);
    // textActivated comes from a user's choice alone, so setVoucherType() can correct the box
    // without being called again. The sort box works the same way.
    connect(m_typeBox, &QComboBox::textActivated, this, &PartyReportScreen::setVoucherType);
    m_sortBox = new QComboBox(filters);
    m_sortBox->setObjectName(QStringLiteral("ledgerSortBox"));
    m_sortBox->setAccessibleName(QStringLiteral("Sort"));
    m_sortBox->addItems(m_report.sortOptions());
    m_sortBox->setMinimumHeight(40);
    connect(m_sortBox, &QComboBox::textActivated, this, &PartyReportScreen::setSortBy);
    // Customers have no such button, as their sort options already name the direction. Code shared
    // by both sides has to test m_direction first.
    if (!customer) {
        m_direction = new QToolButton(filters);
        m_direction->setObjectName(QStringLiteral("directionButton"));
        m_direction->setFixedSize(48, 48);
        m_direction->setIconSize(QSize(22, 22));
        connect(m_direction, &QToolButton::clicked, this, &PartyReportScreen::flipDirection);
    }

    m_tilesPanel = new QWidget(body);
    m_tilesPanel->setObjectName(QStringLiteral("ledgerTiles"));
    m_tilesGrid = new QGridLayout(m_tilesPanel);
    m_tilesGrid->setContentsMargins(0, 0, 0, 0);
    m_tilesGrid->setSpacing(10);
    // The order is fixed by index: showLedger() writes opening, debit, credit and closing into
    // values 0 to 3, and arrangeTiles() places the tiles by the same numbers.
    const std::pair<QString, Kit::Tone> tiles[] = {{QStringLiteral("Opening Balance"), Kit::Words::text},
                                                   {QStringLiteral("Total Debit"), PartyColors::credit()},
                                                   {QStringLiteral("Total Credit"), PartyColors::debit()},
                                                   {QStringLiteral("Closing Balance"), Kit::Words::text}};
    for (int i = 0; i < 4; ++i) {
        auto *tile = new QFrame(m_tilesPanel);
        tile->setObjectName(QStringLiteral("ledgerTile%1").arg(i));
        // The two movements' tiles are washed in their amounts' colours.
        if (i == 1)
            Kit::outline(tile, Kit::Panel::tile, Kit::Role::negative);
        else if (i == 2)
            Kit::outline(tile, Kit::Panel::tile, Kit::Role::positive);
        else
            Kit::outline(tile, Kit::Panel::tile);
        auto *tileLayout = new QVBoxLayout(tile);
        tileLayout->setContentsMargins(12, 10, 12, 10);
        auto *label = roleLabel(tiles[i].first, TextRole::Muted, tile);
        auto *value = boldLabel(QString(), AppTheme::TextStyle::TitleMedium, tile);
        value->setObjectName(QStringLiteral("tileValue%1").arg(i));
        Kit::words(value, tiles[i].second);
        tileLayout->addWidget(label);
        tileLayout->addWidget(value);
        m_tiles << tile;
        m_tileValues << value;
    }
    // Installed after the four tiles exist, because arrangeTiles() indexes them directly. The
    // filter listens to the panel itself, since its width and not the window's decides the
    // arrangement.
    m_tilesPanel->installEventFilter(this);

    // Keeps a pointer to m_report, so the report has to stay this one member; an answer changes it
    // in place. Table and cards read the same model and so show the same lines.
    m_ledgerModel = new LedgerTableModel(&m_report, this);
    // The page numbers are used in showLedger(): 0 the table, 1 the cards, 2 the "No transactions"
    // text, 3 a blank page.
    m_linesPlace = new QStackedWidget(body);
    m_table = new QTableView(m_linesPlace);
    m_table->setObjectName(QStringLiteral("ledgerTable"));
    m_table->setModel(m_ledgerModel);
    m_table->setItemDelegate(new LedgerRowDelegate(m_table));
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows, not cells: Tab leaves the table for the next control.
    m_table->setTabKeyNavigation(false);
    m_table->setShowGrid(false);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    // showLedger() multiplies this row height by the number of lines to get the table's height.
    m_table->verticalHeader()->setDefaultSectionSize(44);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->horizontalHeader()->setHighlightSections(false);
    // Neither scroll bar is needed: the columns share the width, and showLedger() makes the table
    // as tall as its rows. The page around it does the scrolling.
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Date, Voucher, Type, Debit, Credit, Balance at 1.5 : 2 : 1 : 1.5 : 1.5 : 1.5.
    keepColumnShares(m_table, {3, 4, 2, 3, 3, 3});
    // Kept: the header's cells are a sub-control (::section) no look reaches.
    m_table->setStyleSheet(QStringLiteral("QTableView { background: %1; border: 1px solid %2; border-radius: 12px; }"
                                          "QHeaderView::section { background: %3; color: %4; border: none;"
                                          " padding: 10px 8px; font-weight: 700; }")
                               .arg(AppTheme::css(Ground::surface()), AppTheme::css(Edge::divider()),
                                    AppTheme::css(Ground::quiet()), AppTheme::css(Ink::muted())));
    m_linesPlace->addWidget(m_table);
    m_cards = new QListView(m_linesPlace);
    m_cards->setObjectName(QStringLiteral("ledgerCards"));
    m_cards->setModel(m_ledgerModel);
    m_cards->setItemDelegate(new PartyCardDelegate(m_cards));
    m_cards->setSelectionMode(QAbstractItemView::NoSelection);
    m_cards->setFrameShape(QFrame::NoFrame);
    m_cards->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_cards->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Heights may differ from card to card, so the view must not take the first one for the rest;
    // showLedger() adds them up one by one.
    m_cards->setUniformItemSizes(false);
    m_linesPlace->addWidget(m_cards);
    m_noLines = roleLabel(QStringLiteral("No transactions"), TextRole::Muted, m_linesPlace);
    m_noLines->setObjectName(QStringLiteral("noTransactions"));
    m_noLines->setAlignment(Qt::AlignCenter);
    m_linesPlace->addWidget(m_noLines);
    m_linesPlace->addWidget(new QWidget(m_linesPlace));   // narrow and no line: nothing

    // Customers see the figures above the filters, suppliers the filters first.
    if (customer) {
        layout->addWidget(m_tilesPanel);
        layout->addWidget(filters);
    } else {
        layout->addWidget(filters);
        layout->addWidget(m_tilesPanel);
    }
    layout->addWidget(m_linesPlace);
    m_skippedLines = unreadEntriesNote(QStringLiteral("ledgerSkipped"), body);
    layout->addWidget(m_skippedLines);
    // Few lines leave room below them, not between the tiles and filters.
    layout->addStretch(1);
    // Must be added before the "no ledger" text, as showLedger() selects the body as page 0.
    m_ledgerPlace->addWidget(body);
    auto *noLedger = roleLabel(QStringLiteral("No ledger data found"), TextRole::Muted, m_ledgerPlace);
    noLedger->setObjectName(QStringLiteral("noLedgerText"));
    noLedger->setAlignment(Qt::AlignCenter);
    m_ledgerPlace->addWidget(noLedger);
    return m_ledgerPlace;
}

QCoro::Task<Json> PartyReportScreen::fetch()
{
    // A copy asks: the screen may be gone when the answer comes.
    const PartyReport asking = m_report;
    // The aging is as of the day of each load: a report left open past midnight asks for the new day.
    const QDate today = m_today.isValid() ? m_today : m_opened.addMSecs(m_sinceOpened.elapsed()).date();
    // The copy lives in the coroutine's own frame until the answer is back, so nothing after the
    // wait may read the screen's members. The day is settled before the wait: opened at 23:50 and
    // refreshed 20 minutes later, the request carries the next date. A valid m_today takes
    // precedence over that sum.
    co_return co_await asking.fetch(today);
}

// Order matters: the report copies the record before it is moved on to the base class. A null
// record leaves the report as it was, and the three redraws then show the earlier data again.
void PartyReportScreen::apply(Json record)
{
    m_report.take(record);
    Screen::apply(std::move(record));
    showProfile();
    showLedger();
    showAging();
}

void PartyReportScreen::showProfile()
{
    const bool customer = m_report.side() == PartyReport::Side::Customer;
    // A reference into m_report, to the loaded record or else the opener's; it must not be held
    // across a take().
    const Json &party = m_report.profile();
    // Suppliers see the side of the balance, Cr or Dr, behind the amount; customers see the amount
    // alone.
    m_outstandingValue->setText(customer ? PartyReport::money(party, "total_outstanding")
                                         : PartyReport::signedBalance(party, "total_outstanding"));
    QStringList contact;
    if (has(party, "phone_number"))
        contact << QStringLiteral("<b>%1</b>").arg(escaped(text(party, "phone_number")));
    if (has(party, "email"))
        contact << escaped(text(party, "email"));
    if (has(party, "city") || has(party, "state")) {
        // Empty parts are dropped before joining, so a lone state reads "Kerala" and not ",
        // Kerala".
        QStringList place;
        for (const char *key : {"city", "state"})
            if (!text(party, key).isEmpty())
                place << text(party, key);
        contact << escaped(place.join(QStringLiteral(", ")));
    }
    // Reached when the record has no phone number, email, city or state.
    if (contact.isEmpty())
        contact << QStringLiteral("N/A");
    m_contactText->setText(contact.join(QStringLiteral("<br>")));
    QString tax = QStringLiteral("<span>GSTIN</span><br><b>%1</b>").arg(escaped(textOr(party, "gstin", QStringLiteral("N/A"))));
    // The state code is a line for customers; a supplier's card ends with the GSTIN.
    if (customer && has(party, "state_code"))
        tax += QStringLiteral("<br><span>State Code</span><br><b>%1</b>").arg(escaped(text(party, "state_code")));
    m_taxText->setText(tax);
}

// Redraws the whole ledger tab from m_report. Filters, direction, a new answer and a change of
// layout all come through here, so it has to work at any time after buildLedger().
void PartyReportScreen::showLedger()
{
    // Without a ledger the filters and tiles are hidden as well, since they sit on page 0. The
    // rest is skipped and gets drawn when a later answer brings a ledger.
    if (!m_report.hasLedger()) {
        m_ledgerPlace->setCurrentIndex(1);
        return;
    }
    m_ledgerPlace->setCurrentIndex(0);
    const Json &ledger = m_report.ledger();
    const bool customer = m_report.side() == PartyReport::Side::Customer;
    // The four figures come from the ledger record itself, so searching or filtering the lines
    // does not change them. For suppliers the two balances carry Cr or Dr; the two totals do not.
    m_tileValues[0]->setText(customer ? PartyReport::money(ledger, "opening_balance")
                                      : PartyReport::signedBalance(ledger, "opening_balance"));
    m_tileValues[1]->setText(PartyReport::money(ledger, "total_debit"));
    m_tileValues[2]->setText(PartyReport::money(ledger, "total_credit"));
    m_tileValues[3]->setText(customer ? PartyReport::money(ledger, "closing_balance")
                                      : PartyReport::signedBalance(ledger, "closing_balance"));
    // Before rowCount(), or the height would be worked out from the lines of the previous filter.
    m_ledgerModel->refresh();
    showUnreadEntries(m_skippedLines, m_report.skippedLines());
    const int rows = m_ledgerModel->rowCount();
    const bool wide = isWide();
    // The lines stand at their whole height: the page scrolls as one.
    int height = wide ? 60 : 0;
    if (rows == 0) {
        // With no lines, the wide layout shows the text in a strip 60 high, while the narrow one
        // shows the blank page at height 0.
        m_linesPlace->setCurrentIndex(wide ? 2 : 3);
    } else if (wide) {
        m_linesPlace->setCurrentIndex(0);
        // Header plus rows plus 4 spare: a header of 40 and ten rows of 44 give 40 + 440 + 4 =
        // 484.
        height = m_table->horizontalHeader()->sizeHint().height() + rows * m_table->verticalHeader()->defaultSectionSize() + 4;
        m_table->setFixedHeight(height);
    } else {
        m_linesPlace->setCurrentIndex(1);
        // The same spare 4, then the height of each card: three cards of 80 give 244.
        height = 4;
        for (int row = 0; row < rows; ++row)
            height += m_cards->sizeHintForRow(row);
        m_cards->setFixedHeight(height);
    }
    // The stack is fixed too, because its own size hint takes in the hidden pages and would leave
    // a gap below a shorter one.
    m_linesPlace->setFixedHeight(height);
    if (m_direction) {
        // The icon points down for descending; half a turn makes it point up for ascending.
        QPixmap arrow = svgIconPixmap(Icons::arrowDownward, 22, Kit::Tone(Kit::Role::accent).color(), 2.0);
        if (m_report.isAscending())
            arrow = arrow.transformed(QTransform().rotate(180));
        m_direction->setIcon(QIcon(arrow));
        m_direction->setAccessibleName(m_report.isAscending() ? QStringLiteral("Ascending") : QStringLiteral("Descending"));
    }
}

// Fills the cards by bucket index, which matches the order in which the constructor made them. An
// amount missing from the report reads as zero rupees.
void PartyReportScreen::showAging()
{
    if (!m_report.hasAging()) {
        m_agingPlace->setCurrentIndex(1);
        return;
    }
    m_agingPlace->setCurrentIndex(0);
    const auto &buckets = PartyReport::agingBuckets();
    for (int i = 0; i < buckets.size(); ++i)
        m_agingValues[i]->setText(PartyReport::money(m_report.aging(), buckets[i].key));
}

void PartyReportScreen::setSearch(const QString &query)
{
    m_report.setSearch(query);
    // Serves calls from code as well as typing. Setting a different text makes the field call this
    // method again, now with equal text, so it goes no deeper; without the test, typing would
    // write the field's own text back.
    if (m_search->text() != query)
        m_search->setText(query);
    showLedger();
}

void PartyReportScreen::setVoucherType(const QString &type)
{
    m_report.setVoucherType(type);
    // Shows what the report accepted, not what was asked: an unknown type puts the box back on
    // "All Voucher Types".
    m_typeBox->setCurrentText(m_report.voucherType());
    showLedger();
}

void PartyReportScreen::setSortBy(const QString &option)
{
    m_report.setSortBy(option);
    // Read back from the report for the same reason: an option the side does not offer shows as
    // "Sort by Date".
    m_sortBox->setCurrentText(m_report.sortBy());
    showLedger();
}

// Reached from the supplier's direction button; the new direction applies to the date and the
// amount order alike.
void PartyReportScreen::flipDirection()
{
    m_report.setAscending(!m_report.isAscending());
    showLedger();
}

// Rearranges profile, filters and aging cards for the wide or narrow form. The widgets are moved,
// never rebuilt, so typed text and choices survive.
void PartyReportScreen::updateLayout()
{
    const bool wide = isWide();
    const bool customer = m_report.side() == PartyReport::Side::Customer;
    // Runs on every resize but goes on only when the form flips. m_layout has to start as neither
    // 0 nor 1, or the first call could return with the grids still empty.
    if (m_layout == int(wide))
        return;
    m_layout = int(wide);
    m_search->setPlaceholderText(wide || !customer ? QStringLiteral("Search transactions...")
                                                   : QStringLiteral("Search By Voucher No..."));

    // Taking a widget out of the grid neither deletes nor unparents it; it frees the cell so the
    // widget can be placed anew.
    for (QWidget *card : {m_contactCard, m_outstandingCard, m_taxCard})
        m_profileGrid->removeWidget(card);
    // A grid remembers column stretch after its widgets are gone. Left alone, the third column of
    // the wide form would keep claiming space in the narrow one.
    for (int column = 0; column < 7; ++column)
        m_profileGrid->setColumnStretch(column, 0);
    if (wide) {
        m_profileGrid->addWidget(m_contactCard, 0, 0);
        m_profileGrid->addWidget(m_outstandingCard, 0, 1);
        m_profileGrid->addWidget(m_taxCard, 0, 2);
        // Shares of 2 : 3 : 2: of 700 pixels, spacing aside, the outstanding card in the middle
        // gets 300.
        m_profileGrid->setColumnStretch(0, 2);
        m_profileGrid->setColumnStretch(1, 3);
        m_profileGrid->setColumnStretch(2, 2);
    } else if (customer) {
        // The outstanding amount spans the top, with contact and tax side by side below it.
        m_profileGrid->addWidget(m_outstandingCard, 0, 0, 1, 2);
        m_profileGrid->addWidget(m_contactCard, 1, 0);
        m_profileGrid->addWidget(m_taxCard, 1, 1);
        m_profileGrid->setColumnStretch(0, 1);
        m_profileGrid->setColumnStretch(1, 1);
    } else {
        // Suppliers get the three cards stacked in one column, in the same order.
        m_profileGrid->addWidget(m_outstandingCard, 0, 0);
        m_profileGrid->addWidget(m_contactCard, 1, 0);
        m_profileGrid->addWidget(m_taxCard, 2, 0);
        m_profileGrid->setColumnStretch(0, 1);
    }

    // Listed afresh so that the direction button joins in only where it exists.
    QList<QWidget *> filters{m_search, m_typeBox, m_sortBox};
    if (m_direction)
        filters << m_direction;
    for (QWidget *widget : filters)
        m_filterGrid->removeWidget(widget);
    for (int column = 0; column < 7; ++column)
        m_filterGrid->setColumnStretch(column, 0);
    if (wide) {
        m_filterGrid->addWidget(m_search, 0, 0);
        m_filterGrid->addWidget(m_typeBox, 0, 1);
        m_filterGrid->addWidget(m_sortBox, 0, 2);
        if (m_direction)
            m_filterGrid->addWidget(m_direction, 0, 3);
        // Search, type and sort share the width 3 : 2 : 2. The direction column keeps no stretch
        // and stays at the button's fixed size.
        m_filterGrid->setColumnStretch(0, 3);
        m_filterGrid->setColumnStretch(1, 2);
        m_filterGrid->setColumnStretch(2, 2);
    } else if (customer) {
        m_filterGrid->addWidget(m_search, 0, 0, 1, 2);
        m_filterGrid->addWidget(m_typeBox, 1, 0);
        m_filterGrid->addWidget(m_sortBox, 1, 1);
        m_filterGrid->setColumnStretch(0, 1);
        m_filterGrid->setColumnStretch(1, 1);
    } else {
        // Three rows for suppliers: search, type, then sort with the direction button beside it.
        // The button can be used untested here, as this branch is the supplier's.
        m_filterGrid->addWidget(m_search, 0, 0, 1, 2);
        m_filterGrid->addWidget(m_typeBox, 1, 0, 1, 2);
        m_filterGrid->addWidget(m_sortBox, 2, 0);
        m_filterGrid->addWidget(m_direction, 2, 1);
        m_filterGrid->setColumnStretch(0, 1);
    }

    m_agingGrid->setColumnStretch(0, 0);
    for (QWidget *card : m_agingCards)
        m_agingGrid->removeWidget(card);
    for (int column = 0; column < 3; ++column)
        m_agingGrid->setColumnStretch(column, wide ? 1 : 0);
    // Wide fills rows of three, so card 5 lands in row 1, column 2 and card 6 alone in row 2;
    // narrow puts card i in row i of a single column.
    for (int i = 0; i < m_agingCards.size(); ++i)
        m_agingGrid->addWidget(m_agingCards[i], wide ? i / 3 : i, wide ? i % 3 : 0);
    // The loop above has set the stretch of column 0 to zero for the narrow form, so it is given
    // back here.
    if (!wide)
        m_agingGrid->setColumnStretch(0, 1);
    // The form also decides between table and cards and their height, so the lines are drawn
    // again.
    showLedger();
}

// Places the four tiles in one row or two by two. It has its own remembered state, apart from
// updateLayout(), because the panel's width can cross its limit at another moment than the
// screen's.
void PartyReportScreen::arrangeTiles()
{
    const bool oneRow = m_tilesPanel->width() > kTilesOneRowAbove;
    // Skips the work while the arrangement stays the same, which also keeps the resize events of
    // the panel from moving the tiles again and again.
    if (m_tilesLayout == int(oneRow))
        return;
    m_tilesLayout = int(oneRow);
    for (QWidget *tile : m_tiles)
        m_tilesGrid->removeWidget(tile);
    for (int column = 0; column < 4; ++column)
        m_tilesGrid->setColumnStretch(column, 0);
    if (oneRow) {
        for (int i = 0; i < 4; ++i) {
            m_tilesGrid->addWidget(m_tiles[i], 0, i);
            m_tilesGrid->setColumnStretch(i, 1);
        }
    } else {
        // Two by two pairs the balances on top, opening and closing, and the movements below,
        // debit and credit; hence the order 0, 3, 1, 2.
        m_tilesGrid->addWidget(m_tiles[0], 0, 0);
        m_tilesGrid->addWidget(m_tiles[3], 0, 1);
        m_tilesGrid->addWidget(m_tiles[1], 1, 0);
        m_tilesGrid->addWidget(m_tiles[2], 1, 1);
        m_tilesGrid->setColumnStretch(0, 1);
        m_tilesGrid->setColumnStretch(1, 1);
    }
}

bool PartyReportScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Show is heard besides Resize, so the arrangement is also checked when the panel appears. The
    // event is not consumed; the base class still decides its outcome.
    if (watched == m_tilesPanel && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        arrangeTiles();
    return Screen::eventFilter(watched, event);
}

void PartyReportScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    // After the base class has handled the event; this returns at once unless the form flips.
    updateLayout();
}

// The two subclasses fix the side and give the screen its object name; the behaviour that differs
// between them is chosen by the report's side in the code above.
CustomerDetailsScreen::CustomerDetailsScreen(QString storeId, Json party, QDateTime now, QWidget *parent)
    : PartyReportScreen(PartyReport::Side::Customer, std::move(storeId), std::move(party), now, parent)
{
    setObjectName(QStringLiteral("CustomerDetailsScreen"));
}

// `now` goes to the base class, where it sets both the ledger window and the clock for the aging
// day.
SupplierReportScreen::SupplierReportScreen(QString storeId, Json party, QDateTime now, QWidget *parent)
    : PartyReportScreen(PartyReport::Side::Supplier, std::move(storeId), std::move(party), now, parent)
{
    setObjectName(QStringLiteral("SupplierReportScreen"));
}
