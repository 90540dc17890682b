/*
 * Shows one year's opening balances on a page that scrolls as a whole: three total cards, a
 * balanced badge, and either a table of records or a card saying there are none. The constructor
 * builds the page and starts the first load; fetch() asks for the current store and year, and
 * apply() turns the answer into table lines, totals and badge. Picking another year changes the id
 * and label and loads again, while the old figures stay under their own heading until the new ones
 * arrive. The parsing helpers treat a missing field and a null alike, so a partial answer still
 * gives a full page.
 */
#include "books/opening_balances_screen.h"
#include "books/year_end_answer.h"
#include "books/book_widgets.h"
#include "books/books_api.h"
#include "core/failure_words.h"
#include "core/financial_year.h"
#include "core/format.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/overlays/overlay_host.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/navigation/screen_names.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/table_columns.h"
#include "ui/kit/widgets.h"
#include "ui/kit/badge.h"
#include "ui/kit/tone.h"
#include "ui/kit/control_look.h"
#include "ui/kit/box_look.h"
#include "ui/kit/badge_look.h"
#include "ui/theme/tones.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Stands for a missing name, type or amount in a table row; the total cards use the longer em dash
// instead.
const QString kEnDash = QStringLiteral("\u2013");

// Looks a key up without throwing or inserting: a missing key, or a record that is not an object,
// gives a reference to one shared null. Otherwise the reference points into the record and is good
// only while that record lives unchanged.
const Json &field(const Json &record, const char *key)
{
    static const Json none;
    return record.is_object() && record.contains(key) ? record[key] : none;
}

// Null counts as absent, so {"name": null, "account_name": "Cash"} gives "Cash". A value that is
// present but blank still wins over the second key.
QString firstText(const Json &record, const char *first, const char *second)
{
    for (const char *key : {first, second})
        if (const Json &value = field(record, key); !value.is_null())
            return jsonText(value);
    return kEnDash;
}
} // namespace

// Drops the sign because the column already tells the side: -250 is shown as the grouped form of
// 250. A value that cannot be read as an amount keeps its own text rather than turning into zero.
QString OpeningBook::unsigned_(const Json &value)
{
    const std::optional<double> amount = Format::readAmount(value);
    return amount ? Format::grouped(std::abs(*amount)) : jsonText(value);
}

// Turns one record into display texts. Debit and credit stay unset when the record gives nothing
// for them, which the model later tells apart from a zero. For example {"type": "dr", "amount":
// -500} keeps the type text "dr", fills debit with 500 unsigned and leaves credit unset.
OpeningBook::Line OpeningBook::line(const Json &record)
{
    Line line;
    line.entity = firstText(record, "name", "account_name");
    line.type = firstText(record, "type", "balance_type");
    const Json &sideValue = field(record, "balance_entry_type");
    // The entry type decides the side, with the row's type text as fallback. Upper-casing lets
    // "dr" match "DR". If neither is given the side is a dash, matches nothing, and a lone amount
    // lands in neither column.
    const QString side = (sideValue.is_null() ? line.type : jsonText(sideValue)).toUpper();
    const Json &debit = field(record, "debit");
    const Json &credit = field(record, "credit");
    const Json &amount = field(record, "amount");
    // An explicit debit wins over the general amount, even when it is zero, since only null counts
    // as absent. The credit test below is separate, so a record carrying both figures fills both
    // columns.
    if (!debit.is_null())
        line.debit = unsigned_(debit);
    else if (side == QStringLiteral("DR") && !amount.is_null())
        line.debit = unsigned_(amount);
    if (!credit.is_null())
        line.credit = unsigned_(credit);
    else if (side == QStringLiteral("CR") && !amount.is_null())
        line.credit = unsigned_(amount);
    return line;
}

OpeningBook::Summary OpeningBook::summary(const Json &summaryMap)
{
    // A figure the answer lacks is shown as missing, never as a zero.
    const auto figure = [&](const char *key) {
        const Json &value = field(summaryMap, key);
        return value.is_null() ? QStringLiteral("\u2014") : unsigned_(value);
    };
    // The order follows the fields of Summary: debit, credit, gap, balanced. A missing or null
    // flag does not equal true, so the year then reads as unbalanced.
    return {figure("total_debit"), figure("total_credit"), figure("gap"), field(summaryMap, "is_balanced") == Json(true)};
}

// ---- the table ----

void OpeningBalancesModel::setRecords(const Json &records)
{
    // The lines may change only between the begin and end calls, because attached views drop their
    // old indexes and row counts on the reset. Anything but an array leaves the table empty.
    beginResetModel();
    m_lines.clear();
    if (records.is_array())
        for (const Json &record : records)
            m_lines << OpeningBook::line(record);
    endResetModel();
}

// Qt asks for children of cells too; a flat table must answer 0 for a valid parent.
int OpeningBalancesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

int OpeningBalancesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant OpeningBalancesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const OpeningBook::Line &line = m_lines.at(index.row());
    const int column = index.column();
    // For the entity and type columns this refers to the credit, which means nothing there. Those
    // columns must be dealt with, or excluded, before the amount is used below.
    const std::optional<QString> &amount = column == DebitColumn ? line.debit : line.credit;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        if (column == EntityColumn)
            return line.entity;
        if (column == TypeColumn)
            return line.type;
        // An unset amount shows a dash, while a real zero keeps its figure.
        return amount.value_or(kEnDash);
    case Qt::ForegroundRole:
        if (column == EntityColumn)
            return Ink::text();
        if (column == TypeColumn)
            return Ink::muted();
        // The dash of an unset amount takes a faint border colour, so that it does not read as a
        // debit or credit figure.
        if (!amount)
            return Edge::field();
        return (column == DebitColumn ? Kit::Tone(AppTheme::Role::positive, Kit::Shade::deep)
                                      : Kit::Tone(AppTheme::Role::negative))
            .color();
    case Qt::FontRole:
        // This test, like those for alignment, relies on the two amount columns coming last in the
        // column enum.
        if (column >= DebitColumn && amount) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::TextAlignmentRole:
        return column >= DebitColumn ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant OpeningBalancesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        // The titles are picked by column number, so their order must match the column enum.
        static const char *titles[] = {"ENTITY", "TYPE", "DEBIT", "CREDIT"};
        return section >= 0 && section < ColumnCount ? QString::fromLatin1(titles[section]) : QVariant();
    }
    // Headings are aligned as the cells under them are: amounts to the right, texts to the left.
    if (role == Qt::TextAlignmentRole)
        return section >= DebitColumn ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

// ---- the screen ----

OpeningBalancesScreen::OpeningBalancesScreen(QString storeId, Json financialYears, QString financialYearId,
                                             QString label, QWidget *parent)
    : Screen(parent), m_storeId(std::move(storeId)), m_yearId(std::move(financialYearId)), m_yearLabel(std::move(label)),
      m_model(new OpeningBalancesModel(this))
{
    setObjectName(ScreenNames::OpeningBalances);
    setTitle(QStringLiteral("Opening Balances"));
    // The rows keep the order received; pickYear() later uses a position in this list as the
    // dialog's answer.
    if (financialYears.is_array())
        for (const Json &row : financialYears)
            m_years << row;

    AppBar *bar = BookWidgets::titleBar(this, QStringLiteral("Opening Balances"), QStringLiteral(" "));
    // The lookup goes by object name and gives null when there is no such label, which is why
    // showYear() tests the pointer.
    m_subtitle = bar->findChild<QLabel *>(QStringLiteral("appBarSubtitle"));
    bar->addAction(Icons::refresh, QStringLiteral("Refresh"), QStringLiteral("openingRefresh"), [this] { refresh(); });
    QToolButton *year = bar->addAction(Icons::calendar, QStringLiteral("Choose financial year"),
                                       QStringLiteral("openingYearButton"), [this] { spawn(pickYear()); });
    year->setToolTip(QStringLiteral("Choose financial year"));
    setHeader(bar);
    statePanel()->setFailureTitle(QStringLiteral("Failed to load opening balances"));

    auto *body = new QWidget(this);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, 14, 20, 20);
    column->setSpacing(12);
    auto *headingRow = new QHBoxLayout;
    m_heading = new QLabel(body);
    m_heading->setObjectName(QStringLiteral("openingHeading"));
    // The year label comes from data, so plain text keeps any markup characters in it from being
    // interpreted.
    m_heading->setTextFormat(Qt::PlainText);
    m_heading->setFont(BookWidgets::resized(AppTheme::textStyle(AppTheme::TextStyle::TitleMedium), 2, true));
    headingRow->addWidget(m_heading, 1);
    m_badge = new QLabel(body);
    m_badge->setObjectName(QStringLiteral("openingBadge"));
    m_badge->setFont(BookWidgets::resized(m_badge->font(), -1, true));
    headingRow->addWidget(m_badge);
    column->addLayout(headingRow);

    auto *cards = new QHBoxLayout;
    cards->setSpacing(10);
    // The order debit, credit, gap must match the figures array in apply(), which fills the cards
    // by the same index.
    const struct
    {
        const char *caption;
        Kit::Tone accent;
        AppTheme::Role tone;
    } looks[] = {{"TOTAL DEBIT", Kit::Tone(AppTheme::Role::positive, Kit::Shade::deep), AppTheme::Role::positive},
                 {"TOTAL CREDIT", Kit::Tone(AppTheme::Role::negative), AppTheme::Role::negative},
                 {"GAP", Kit::Words::muted, AppTheme::Role::neutral}};
    for (int i = 0; i < 3; ++i) {
        auto *card = new QFrame(body);
        card->setObjectName(QStringLiteral("openingCard%1").arg(i));
        Kit::asToneBox(card, looks[i].tone);
        auto *inside = new QVBoxLayout(card);
        inside->setContentsMargins(14, 10, 14, 12);
        QLabel *caption = BookWidgets::caption(QString::fromLatin1(looks[i].caption), card);
        Kit::words(caption, looks[i].accent.faded(178));
        inside->addWidget(caption);
        // A figure shrinks to fit its card rather than being cut.
        m_totals[i] = new FittedLabel(card);
        m_totals[i]->setObjectName(QStringLiteral("openingTotal%1").arg(i));
        m_totals[i]->setFont(BookWidgets::resized(AppTheme::textStyle(AppTheme::TextStyle::TitleMedium), 2, true));
        // With its width hint ignored, a long figure cannot widen its card, and the three cards
        // keep equal widths through their equal stretch.
        m_totals[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        Kit::words(m_totals[i], looks[i].accent);
        inside->addWidget(m_totals[i]);
        cards->addWidget(card, 1);
    }
    column->addLayout(cards);

    m_table = new QTableView(body);
    m_table->setObjectName(QStringLiteral("openingTable"));
    m_table->setModel(m_model);
    // Though hidden, the vertical header still sets the row height, and apply() reads it back to
    // work out the table's height.
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setFont(BookWidgets::resized(AppTheme::textStyle(AppTheme::TextStyle::LabelSmall), 0, true));
    // Kept: the heading's cells are sub-controls (::section), which a look cannot reach.
    m_table->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: %1; color: %2; border: none; border-bottom: 1px solid %3; "
                       "padding: 8px 6px; }")
            .arg(AppTheme::css(Ground::page()), AppTheme::css(Ink::faint()), AppTheme::css(Edge::line())));
    m_table->setShowGrid(false);
    m_table->setAlternatingRowColors(false);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->verticalHeader()->setDefaultSectionSize(40);
    m_table->setAccessibleName(QStringLiteral("Opening balance records"));
    // The records are part of the page's one scroll: the table is as tall as its rows.
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // One number per column, in the order entity, type, debit, credit.
    keepColumnShares(m_table, {5, 3, 2, 2});
    column->addWidget(m_table);

    m_emptyCard = new QFrame(body);
    m_emptyCard->setObjectName(QStringLiteral("openingEmpty"));
    Kit::asCard(m_emptyCard, Kit::Panel::panel);
    auto *empty = new QVBoxLayout(m_emptyCard);
    empty->setContentsMargins(20, 24, 20, 24);
    empty->addWidget(iconLabel(Icons::wallet, 36, Ink::faint(), m_emptyCard), 0, Qt::AlignHCenter);
    auto *emptyTitle = new QLabel(QStringLiteral("No opening balance records"), m_emptyCard);
    emptyTitle->setFont(BookWidgets::resized(emptyTitle->font(), 1, true));
    emptyTitle->setAlignment(Qt::AlignCenter);
    empty->addWidget(emptyTitle);
    auto *emptyText =
        roleLabel(QStringLiteral("Opening balances have not been set for this financial year."), TextRole::Muted, m_emptyCard);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyText->setWordWrap(true);
    empty->addWidget(emptyText);
    column->addWidget(m_emptyCard);
    // Spare height goes below the content, so a short table or the empty card stays at the top.
    column->addStretch(1);
    // Hidden until apply() has seen an answer, since before that nothing is known about whether
    // records exist.
    m_emptyCard->hide();
    // One scrolling page that can always be pulled, with records or without.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("openingScroll"));
    // The body follows the width of the viewport, which is needed because there is no sideways
    // scroll bar to reach anything wider.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(body);
    contentLayout()->addWidget(scroll);
    PullToRefresh::install(scroll, [this] { return !isLoading(); }, [this] { refresh(); });
    // The label is set before refresh() so that the load state can name the year asked for if this
    // first load fails.
    setLoadLabel(m_yearLabel);
    showYear();
    refresh();
}

QString OpeningBalancesScreen::shownYear() const
{
    // Until figures show, the heading names the year asked for.
    return hasData() ? loadState()->shownLabel() : m_yearLabel;
}

// Writes the same year into subtitle and heading so the two cannot differ. An empty label hides
// the subtitle rather than leaving a blank line.
void OpeningBalancesScreen::showYear()
{
    const QString shown = shownYear();
    if (m_subtitle) {
        m_subtitle->setText(shown);
        m_subtitle->setVisible(!shown.isEmpty());
    }
    m_heading->setText(headingText());
}

QString OpeningBalancesScreen::headingText() const
{
    return QStringLiteral("Opening Balances (") + shownYear() + QStringLiteral(")");
}

// Uses the year id held when the request starts, so chooseYear() has to store the new id before it
// calls refresh().
QCoro::Task<Json> OpeningBalancesScreen::fetch()
{
    co_return co_await BooksApi::openingBalances(m_storeId, m_yearId);
}

// With 2023-24 on show and a failed load of 2024-25, the message names 2024-25, because the
// heading above still says 2023-24. When nothing is shown yet, or the same year was reloaded, the
// ordinary text is enough.
QString OpeningBalancesScreen::errorTextFor(std::exception_ptr error) const
{
    // The figures of the year shown stay under their own heading; the failure names the year it was.
    if (loadState()->hasContent() && loadState()->shownLabel() != loadState()->askedLabel())
        return ownerText(error, {.prefix = QStringLiteral("The opening balances of %1 could not be loaded: ")
                                               .arg(loadState()->askedLabel())});
    return Screen::errorTextFor(error);
}

void OpeningBalancesScreen::apply(Json data)
{
    // The year's figures were read: a year-end write whose result was unknown is settled by them.
    YearEndUnknown::settleYear(m_storeId, m_yearId);
    // The model takes its lines from the answer here, and the summary is read next; both must
    // happen before the answer is moved into setData() at the end.
    m_model->setRecords(field(data, "records"));
    const OpeningBook::Summary summary = OpeningBook::summary(field(data, "summary"));
    const QString figures[] = {summary.totalDebit, summary.totalCredit, summary.gap};
    // The tooltip repeats the figure because the label may have shrunk it to fit the card.
    for (int i = 0; i < 3; ++i) {
        m_totals[i]->setText(figures[i]);
        m_totals[i]->setToolTip(figures[i]);
    }
    m_badge->setText(summary.balanced ? QStringLiteral("\u2713 Balanced") : QStringLiteral("\u26A0 Unbalanced"));
    // The accessible name leaves out the symbol, so a screen reader gets just the word.
    m_badge->setAccessibleName(summary.balanced ? QStringLiteral("Balanced") : QStringLiteral("Unbalanced"));
    Kit::asBadge(m_badge, summary.balanced ? AppTheme::Role::positive : AppTheme::Role::negative, Kit::BadgeGround::toned);
    const bool empty = m_model->rowCount() == 0;
    // Needs the new row count, so it comes after setRecords(). With a heading 30 high, a frame of
    // 1 and 5 rows of 40, the height is 30 + 2 + 200 = 232, and the table has nothing left to
    // scroll by itself.
    m_table->setFixedHeight(m_table->horizontalHeader()->sizeHint().height() + 2 * m_table->frameWidth() +
                            m_model->rowCount() * m_table->verticalHeader()->defaultSectionSize());
    // Exactly one of the table and the empty card is visible after a load.
    m_table->setVisible(!empty);
    m_emptyCard->setVisible(empty);
    // Only the latest load is applied: the state now names its year as the one shown.
    setData(std::move(data));
    // Has to follow setData(): shownYear() reads the load state, which before that call still
    // names the earlier year or has no data.
    showYear();
}

// Switches to another year and loads it. Picking the current year again does nothing; the app
// bar's refresh is there for reloading.
void OpeningBalancesScreen::chooseYear(const Json &row)
{
    const QString id = FinancialYearRow::id(row);
    if (id == m_yearId)
        return;
    m_yearId = id;
    const QString label = FinancialYearRow::label(row);
    // A row without a label is named by its id, as in the dialog's tiles.
    m_yearLabel = label.isEmpty() ? id : label;
    // The heading keeps naming the year whose figures show until the new year's arrive.
    setLoadLabel(m_yearLabel);
    refresh();
}

// Shows the years as a column of tiles and waits for the dialog to close. A tile closes it with
// its position in m_years, Cancel closes it with no value, and a valid position is handed to
// chooseYear().
QCoro::Task<> OpeningBalancesScreen::pickYear()
{
    QPointer<OverlayHost> host = OverlayHost::of(this);
    if (!host)
        co_return;
    auto *dialog = new QWidget;
    dialog->setObjectName(QStringLiteral("openingYearDialog"));
    dialog->setMinimumWidth(360);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(20, 18, 20, 14);
    column->setSpacing(6);
    auto *title = new QLabel(QStringLiteral("Select Financial Year"), dialog);
    title->setFont(BookWidgets::resized(AppTheme::textStyle(AppTheme::TextStyle::TitleMedium), 0, true));
    column->addWidget(title);
    QPushButton *first = nullptr;
    for (int i = 0; i < m_years.size(); ++i) {
        const Json &row = m_years.at(i);
        const QString id = FinancialYearRow::id(row);
        const QString label = FinancialYearRow::label(row);
        const bool selected = id == m_yearId;
        auto *tile = new QPushButton(dialog);
        tile->setObjectName(QStringLiteral("openingYearRow"));
        tile->setAutoDefault(true);
        tile->setAccessibleName(label.isEmpty() ? id : label);
        tile->setCursor(Qt::PointingHandCursor);
        Kit::asCardButton(tile, selected);
        auto *inside = new QHBoxLayout(tile);
        inside->setContentsMargins(12, 10, 12, 10);
        auto *name = new QLabel(label.isEmpty() ? id : label, tile);
        name->setTextFormat(Qt::PlainText);
        name->setFont(BookWidgets::resized(name->font(), 0, selected));
        if (selected)
            Kit::words(name, AppTheme::Role::info);
        inside->addWidget(name, 1);
        if (FinancialYearRow::isActive(row))
            inside->addWidget(new Kit::Badge(QStringLiteral("Active"), Kit::Role::positive, tile));
        if (selected)
            inside->addWidget(iconLabel(Icons::check, 18, Kit::Tone(AppTheme::Role::info).color(), tile));
        // The labels and icons lie on top of the button, so they must let the mouse through for a
        // click on them to reach the tile. This runs after they have been added, as it covers just
        // the children present now.
        for (QWidget *child : tile->findChildren<QWidget *>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A push button takes its size from its own text, which is empty here, so the height its
        // inner layout needs is set by hand.
        tile->setMinimumHeight(inside->sizeHint().height());
        // The position is captured by value, so each tile keeps its own number after the loop
        // moves on.
        connect(tile, &QPushButton::clicked, dialog, [dialog, i] { OverlayHost::close(dialog, i); });
        column->addWidget(tile);
        // Ends on the selected tile, or on the first one if none is selected. With the second of
        // three selected, it is set at 0, replaced at 1 and left alone at 2.
        if (!first || selected)
            first = tile;
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("openingYearCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    connect(cancel, &QPushButton::clicked, dialog, [dialog] { OverlayHost::close(dialog); });
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    dialog->setFocusPolicy(Qt::TabFocus);
    // Keyboard focus given to the dialog goes to the current year's tile; with no years to list,
    // Cancel takes it.
    dialog->setFocusProxy(first ? first : cancel);
    // The screen may be destroyed while the dialog is open, so after the wait this pointer is
    // tested before any member is touched.
    QPointer<OpeningBalancesScreen> self(this);
    const std::optional<QVariant> chosen = co_await host->showDialog(dialog);
    if (!self || !chosen || !chosen->isValid())
        co_return;
    const int index = chosen->toInt();
    // The bounds test keeps a position outside the list from reaching at(), which requires a valid
    // one.
    if (index >= 0 && index < m_years.size())
        chooseYear(m_years.at(index));
}
