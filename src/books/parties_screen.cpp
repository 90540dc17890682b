/*
 * Shows the parties of a store as a painted list and opens the detail of the row that is chosen.
 * The constructor builds the bar, the column headings and the list, then starts a load; fetch()
 * yields a JSON array and apply() puts it in the model. Model, delegate and openRow() each read
 * the raw record through PartyBook::row(), so the painted text, the spoken text and the question
 * whether a row opens rest on the same reading. The delegate's width constants also size the
 * headings.
 */
#include "books/parties_screen.h"
#include "books/account_ledger_screen.h"
#include "books/book_widgets.h"
#include "books/party_detail_screen.h"
#include "books/books_api.h"
#include "core/format.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/card_list.h"
#include "ui/theme/icons.h"
#include "ui/navigation/navigator.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/navigation/screen_names.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include "ui/kit/panel.h"
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

// ---- the list ----

Qt::ItemFlags PartyListModel::flags(const QModelIndex &index) const
{
    // An invalid index has row -1, so it has to leave before record() is asked.
    if (!index.isValid())
        return Qt::NoItemFlags;
    // A row without a party id opens nothing.
    return PartyBook::row(record(index.row())).partyId.isEmpty() ? Qt::ItemIsEnabled
                                                                 : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QString PartyListModel::displayText(const Json &record) const
{
    return PartyBook::row(record).name;
}

// Labels the GSTIN and the credit limit, as bare numbers would not tell which is which. A customer
// "Shop A" with neither field gives "Shop A, CUSTOMER, GSTIN –, credit limit 0.00". The account
// name is left out.
QString PartyListModel::accessibleText(const Json &record) const
{
    const PartyBook::Row row = PartyBook::row(record);
    return QStringList{row.name, row.kind, QStringLiteral("GSTIN ") + row.gstin,
                       QStringLiteral("credit limit ") + row.creditLimit}
        .join(QStringLiteral(", "));
}

// Paints the whole row itself: the three right-hand columns have fixed widths and the name takes
// the rest. initStyleOption() is not called, so a font or background role added to the model would
// have no effect here.
void PartyRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Json *record = RecordListModel::recordAt(index);
    if (!record)
        return;
    const PartyBook::Row row = PartyBook::row(*record);
    // The early return stands before save(), so save() and restore() stay paired.
    painter->save();
    // The same test as in flags(): a row that opens nothing gets neither the focus nor the hover
    // fill. Focus is asked first and wins when both hold.
    const bool open = !row.partyId.isEmpty();
    QColor fill = Ground::surface();
    if (open && (option.state & QStyle::State_HasFocus))
        fill = Kit::Tone(Kit::Role::accent, Kit::Shade::fill).color();
    else if (open && (option.state & QStyle::State_MouseOver))
        fill = Ground::hover();
    painter->fillRect(option.rect, fill);
    painter->fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1), Edge::line());
    QRect box = option.rect.adjusted(16, 0, -16, 0);
    // QRect::right() is left + width - 1, hence the + 1. In a row from 0 to 799 the box runs from
    // 16 to 783; credit starts at 654, gstin at 494 and type at 384, and the name gets 384 - 16 -
    // 8 = 360 pixels.
    QRect credit(box.right() - kCreditWidth + 1, box.top(), kCreditWidth, box.height());
    QRect gstin(credit.left() - kGstinWidth, box.top(), kGstinWidth, box.height());
    QRect type(gstin.left() - kTypeWidth, box.top(), kTypeWidth, box.height());
    QRect name(box.left(), box.top(), type.left() - box.left() - 8, box.height());

    QFont bold = option.font;
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    QFont small = BookWidgets::resized(option.font, -1.5, false);
    const QFontMetrics smallMetrics(small);
    painter->setPen(Ink::text());
    painter->setFont(bold);
    if (row.accountName.isEmpty()) {
        painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter, boldMetrics.elidedText(row.name, Qt::ElideRight, name.width()));
    } else {
        // Centres the two lines as one block: a row of 60 with lines of 18 and 14 leaves 28, so
        // the name starts 14 below the top.
        const int top = name.top() + (name.height() - boldMetrics.height() - smallMetrics.height()) / 2;
        painter->drawText(QRect(name.left(), top, name.width(), boldMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          boldMetrics.elidedText(row.name, Qt::ElideRight, name.width()));
        painter->setFont(small);
        painter->setPen(Ink::faint());
        painter->drawText(QRect(name.left(), top + boldMetrics.height(), name.width(), smallMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, smallMetrics.elidedText(row.accountName, Qt::ElideRight, name.width()));
    }
    // The kind badge, centred in its column.
    QFont badgeFont = BookWidgets::resized(option.font, -2, true);
    // Measured in the badge's own font; the additions leave 7 pixels at each side of the text and
    // 3 above and below.
    const QFontMetrics badgeMetrics(badgeFont);
    const QSize badgeSize(badgeMetrics.horizontalAdvance(row.kind) + 14, badgeMetrics.height() + 6);
    const QRect badge(type.center().x() - badgeSize.width() / 2, type.center().y() - badgeSize.height() / 2,
                      badgeSize.width(), badgeSize.height());
    painter->setRenderHint(QPainter::Antialiasing);
    // The fill has no outline. A pen must be set again before the text, because NoPen draws no
    // text either.
    painter->setPen(Qt::NoPen);
    painter->setBrush(Kit::Tone(row.customer ? Kit::Role::accent : Kit::Role::negative, Kit::Shade::fill).color());
    painter->drawRoundedRect(badge, 6, 6);
    painter->setFont(badgeFont);
    painter->setPen(Kit::Tone(row.customer ? Kit::Role::info : Kit::Role::negative).color());
    painter->drawText(badge, Qt::AlignCenter, row.kind);
    painter->setFont(option.font);
    painter->setPen(Ink::muted());
    painter->drawText(gstin, Qt::AlignCenter, QFontMetrics(option.font).elidedText(row.gstin, Qt::ElideRight, gstin.width()));
    painter->setFont(bold);
    painter->setPen(Ink::text());
    // Cut at the front when too wide, so the last digits stay at the right edge.
    painter->drawText(credit, Qt::AlignRight | Qt::AlignVCenter,
                      boldMetrics.elidedText(row.creditLimit, Qt::ElideLeft, credit.width()));
    painter->restore();
}

// Room for two lines even when the account name is missing, so the height depends on the font
// alone: a font height of 16 gives 54.
QSize PartyRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), QFontMetrics(option.font).height() * 2 + 22};
}

// The year id plays no part in the list; it is kept for the detail screen. The label goes to the
// title bar only.
PartiesScreen::PartiesScreen(QString storeId, QString financialYearId, QString label, QWidget *parent)
    : Screen(parent), m_storeId(std::move(storeId)), m_financialYearId(std::move(financialYearId)),
      m_model(new PartyListModel(this))
{
    setObjectName(ScreenNames::Parties);
    setTitle(QStringLiteral("Parties Master"));
    AppBar *bar = BookWidgets::titleBar(this, QStringLiteral("Parties Master"), label);
    bar->addAction(Icons::refresh, QStringLiteral("Refresh"), QStringLiteral("partiesRefresh"), [this] { refresh(); });
    setHeader(bar);
    statePanel()->setFailureTitle(QStringLiteral("Failed to load parties"));

    auto *place = new QWidget(this);
    auto *column = new QVBoxLayout(place);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *heading = new QWidget(place);
    heading->setObjectName(QStringLiteral("partiesHeading"));
    Kit::ground(heading, Kit::Panel::band, Kit::Fill::page);
    heading->setAttribute(Qt::WA_StyledBackground);
    auto *titles = new QHBoxLayout(heading);
    // The side margins of 16 and the zero spacing repeat the geometry in paint(); change both
    // together or the captions drift off their columns.
    titles->setContentsMargins(16, 10, 16, 10);
    titles->setSpacing(0);
    titles->addWidget(BookWidgets::caption(QStringLiteral("Party Name"), heading), 1);
    const auto fixed = [&](const QString &text, int width, Qt::Alignment align) {
        QLabel *title = BookWidgets::caption(text, heading);
        title->setFixedWidth(width);
        title->setAlignment(align | Qt::AlignVCenter);
        titles->addWidget(title);
    };
    fixed(QStringLiteral("Type"), PartyRowDelegate::kTypeWidth, Qt::AlignHCenter);
    fixed(QStringLiteral("GSTIN"), PartyRowDelegate::kGstinWidth, Qt::AlignHCenter);
    fixed(QStringLiteral("Credit Limit"), PartyRowDelegate::kCreditWidth, Qt::AlignRight);
    column->addWidget(heading);
    column->addWidget(dividerLine(place));
    m_view = new QListView(place);
    m_view->setObjectName(QStringLiteral("partiesList"));
    setUpCardList(m_view);
    m_view->setSpacing(0);
    // Holds only while sizeHint() gives each row the same height.
    m_view->setUniformItemSizes(true);
    m_view->setMouseTracking(true);
    // A view does not own its delegate or its model, so the delegate gets the view as parent and
    // the model has the screen.
    m_view->setItemDelegate(new PartyRowDelegate(m_view));
    m_view->setModel(m_model);
    m_view->setAccessibleName(QStringLiteral("Parties"));
    onRowOpened(m_view, [this](const QModelIndex &index) { openRow(index.row()); });
    PullToRefresh::install(m_view, [this] { return !isLoading(); }, [this] { refresh(); });
    column->addWidget(m_view, 1);
    contentLayout()->addWidget(withEmptyState(place, {.title = QStringLiteral("No parties found"),
                                                      .icon = Icons::people,
                                                      .objectName = QStringLiteral("partiesEmpty")}));
    // Last, once the list and its empty state are in place. A virtual call made during this
    // constructor reaches this class's fetch(), not that of a derived class.
    refresh();
}

// Starts from an array, so a store without parties yields an empty array and not null.
QCoro::Task<Json> PartiesScreen::fetch()
{
    const QList<Json> rows = co_await BooksApi::listParties(m_storeId);
    Json list = Json::array();
    for (const Json &row : rows)
        list.push_back(row);
    co_return list;
}

// The model is filled first because the empty state is read from its row count; the data is moved
// away last, after its final use.
void PartiesScreen::apply(Json data)
{
    m_model->replaceRecords(data);
    setEmpty(m_model->rowCount() == 0);
    setData(std::move(data));
}

// Callers may pass any number, so the range is checked before record(). The party id is tested
// here too, since flags() guards only the view. The name goes along for an answer that lacks one.
void PartiesScreen::openRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const PartyBook::Row party = PartyBook::row(m_model->record(row));
    if (party.partyId.isEmpty())
        return;
    if (Navigator *nav = navigator())
        (void)nav->push(new PartyDetailScreen(m_storeId, m_financialYearId, party.partyId, party.name));
}
