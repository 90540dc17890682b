/*
 * Shows one account's ledger for a financial year: balances at the top, then a table of entries.
 * The constructor builds the page once and hides it; fetch() asks for the account and its entries
 * together, and apply() fills the same widgets again on each load. AccountLedgerModel turns
 * entries into cell texts and colours, and LedgerVoucherDelegate draws the voucher cell from the
 * model's extra roles. The table does not scroll by itself: apply() sets its height from the
 * number of entries, and eventFilter() shares out its width.
 */
#include "books/account_ledger_screen.h"
#include "books/book_widgets.h"
#include "books/books_api.h"
#include "core/format.h"
#include "ui/kit/panel.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/kit/tone.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/theme/tones.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QApplication>
#include <QPainter>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

namespace LedgerLook {
// grow is passed to the resizing of the title font: the account name uses 2, the amounts 0. fitted
// picks a FittedLabel in place of a plain QLabel.
QLabel *figure(const QString &name, QWidget *parent, qreal grow = 0, bool fitted = false)
{
    auto *label = fitted ? new FittedLabel(parent) : new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(BookWidgets::resized(AppTheme::textStyle(AppTheme::TextStyle::TitleMedium), grow, true));
    return label;
}

QFrame *card(const QString &name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    Kit::outline(frame, Kit::Panel::panel);
    return frame;
}

// Gives a reference in both cases, so a caller can keep the result without a copy: a missing key,
// or a record that is no map, answers with one shared null that lives as long as the program. A
// found value lives as long as the record, so do not pass a temporary.
const Json &field(const Json &record, const char *key)
{
    static const Json none;
    return record.is_object() && record.contains(key) ? record[key] : none;
}
} // namespace LedgerLook

// ---- the table ----

AccountLedgerModel::AccountLedgerModel(QObject *parent) : QAbstractTableModel(parent) {}

void AccountLedgerModel::setEntries(Json entries)
{
    // The reset must enclose the change, so that attached views drop the indexes they hold and ask
    // for the row count again.
    beginResetModel();
    // Anything but a list becomes an empty list. Without this a map would be counted by its keys
    // in rowCount() and then wrongly indexed by row in data().
    m_entries = entries.is_array() ? std::move(entries) : Json::array();
    endResetModel();
}

int AccountLedgerModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children. columnCount()
    // follows the same rule.
    return parent.isValid() ? 0 : int(m_entries.size());
}

int AccountLedgerModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString AccountLedgerModel::dateText(const QString &date)
{
    if (date.isEmpty())
        return QStringLiteral("\u2013");
    const QDate parsed = Format::parseIsoDate(date);
    // A date that cannot be parsed is shown as it came instead of being lost: "2024-04-01" becomes
    // "01 Apr 2024", while "April" stays "April". An empty one was already answered with a dash.
    return parsed.isValid() ? Format::englishDate(parsed, QStringLiteral("dd MMM yyyy")) : date;
}

QPair<Kit::Tone, Kit::Tone> AccountLedgerModel::voucherColours(const QString &type)
{
    using Kit::Shade;
    // The first tone of the pair is for the text and the second for the chip behind it. Case does
    // not matter, so "Sales" and "SALES" share a colour, and a type not listed here gets the muted
    // pair at the end.
    const QString upper = type.toUpper();
    if (upper == QStringLiteral("SALES"))
        return {Kit::Tone(Kit::Role::positive, Shade::deep), Kit::Tone(Kit::Role::positive, Shade::fill)};
    if (upper == QStringLiteral("CN"))
        return {Kit::Tone(Kit::Role::negative), Kit::Tone(Kit::Role::negative, Shade::fill)};
    if (upper == QStringLiteral("PURCHASE"))
        return {Kit::Tone(Hue::violet), Kit::Tone(Hue::violetFill)};
    if (upper == QStringLiteral("RECEIPT"))
        return {Kit::Tone(Kit::Role::info), Kit::Tone(Kit::Role::accent, Shade::fill)};
    if (upper == QStringLiteral("PAYMENT"))
        return {Kit::Tone(Hue::orange), Kit::Tone(Hue::orangeFill)};
    return {Kit::Words::muted, Kit::Tone(Hue::slateFill)};
}

QVariant AccountLedgerModel::data(const QModelIndex &index, int role) const
{
    // Besides invalid indexes this stops a row past the end, which would index m_entries out of
    // range. An unknown column needs no such test, as the switch below answers it with an empty
    // value.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Json &entry = m_entries[size_t(index.row())];
    const int column = index.column();
    // A zero amount becomes an empty cell, so an entry with a debit of 500 and a credit of 0 shows
    // a figure on the debit side alone.
    const auto amountCell = [&](const char *key) {
        const Json &value = LedgerLook::field(entry, key);
        return Format::isZeroAmount(value) ? QString() : Format::signedGroupedText(value);
    };
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case DateColumn:
            return dateText(BookWidgets::text(entry, "date"));
        case VoucherColumn:
            return BookWidgets::text(entry, "voucher_number");
        case DebitColumn:
            return amountCell("debit");
        case CreditColumn:
            return amountCell("credit");
        case RunningColumn:
            return BookWidgets::balanceText(entry, "running_balance", "running_balance_type");
        default:
            return {};
        }
    case Qt::AccessibleTextRole:
        // The delegate paints number, type and narration into this one cell, so a screen reader
        // must get all three: for example "S-12, SALES, Cash sale". Type and narration are left
        // out when empty.
        if (column == VoucherColumn) {
            QStringList parts{BookWidgets::text(entry, "voucher_number")};
            if (const QString type = BookWidgets::text(entry, "voucher_type"); !type.isEmpty())
                parts << type.toUpper();
            if (const QString narration = BookWidgets::text(entry, "narration"); !narration.isEmpty())
                parts << narration;
            return parts.join(QStringLiteral(", "));
        }
        // The other columns are read out exactly as they are shown.
        return data(index, Qt::DisplayRole);
    case Qt::ForegroundRole:
        if (column == DebitColumn)
            return Kit::Tone(Kit::Role::positive, Kit::Shade::deep).color();
        if (column == CreditColumn)
            return Kit::Tone(Kit::Role::negative).color();
        if (column == RunningColumn)
            return BookWidgets::balanceColour(entry, "running_balance_type").color();
        return Ink::text();
    case Qt::TextAlignmentRole:
        // The comparison relies on the three amount columns being numbered after the date and the
        // voucher; a new text column has to go before DebitColumn. The flags are cast to int to
        // travel in the QVariant.
        return column >= DebitColumn ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    // This role and the next serve LedgerVoucherDelegate, which has no access to the entry itself.
    // The type is put in capitals here, so the chip shows and measures the same text.
    case VoucherTypeRole:
        return BookWidgets::text(entry, "voucher_type").toUpper();
    case NarrationRole:
        return BookWidgets::text(entry, "narration");
    default:
        return {};
    }
}

QVariant AccountLedgerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    // Indexed by column number, so the order must follow the model's column constants. The size
    // check below keeps an unexpected section from reading past the end.
    static const QStringList titles{QStringLiteral("DATE"), QStringLiteral("VOUCHER"), QStringLiteral("DEBIT"),
                                    QStringLiteral("CREDIT"), QStringLiteral("RUNNING")};
    if (role == Qt::DisplayRole && section >= 0 && section < titles.size())
        return titles[section];
    if (role == Qt::TextAlignmentRole)
        return section == RunningColumn ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

void LedgerVoucherDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The cell's own background and line, as the other cells draw them.
    QStyleOptionViewItem cell = option;
    // Works on a copy because the option arrives const. The text must be cleared after this call,
    // which fills it from the model; otherwise the style would draw the voucher number underneath
    // the lines painted below.
    initStyleOption(&cell, index);
    cell.text.clear();
    const QWidget *view = option.widget;
    (view ? view->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &cell, painter, view);
    // The view uses the same painter for other cells, so the font, pen, brush and antialiasing set
    // below must be undone by the restore() at the end.
    painter->save();
    // Leaves 6 px at the sides and 4 px above and below: a cell of 200 x 60 gives 188 x 52 for the
    // three lines.
    const QRect rect = option.rect.adjusted(6, 4, -6, -4);
    const QFont base = option.font;
    QFont bold = base;
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(Ink::text());
    const QFontMetrics boldMetrics(bold);
    painter->drawText(QRect(rect.left(), rect.top(), rect.width(), boldMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      boldMetrics.elidedText(index.data().toString(), Qt::ElideRight, rect.width()));
    // y is the top of the next line and moves on only past what was really drawn. With no voucher
    // type the narration takes the chip's place.
    int y = rect.top() + boldMetrics.height() + 2;
    if (const QString type = index.data(AccountLedgerModel::VoucherTypeRole).toString(); !type.isEmpty()) {
        const QFont small = BookWidgets::resized(base, -2, true);
        painter->setFont(small);
        const QFontMetrics metrics(small);
        const auto [colour, fill] = AccountLedgerModel::voucherColours(type);
        // The chip is 10 px wider than its text, which is centred, so 5 px stay free on each side.
        // The width must be measured with the small font that was just set, not with the cell's
        // own.
        const QRect chip(rect.left(), y, metrics.horizontalAdvance(type) + 10, metrics.height() + 2);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill.color());
        painter->drawRoundedRect(chip, 4, 4);
        painter->setPen(colour.color());
        painter->drawText(chip, Qt::AlignCenter, type);
        // QRect::bottom() is the last row inside the rectangle, so adding 2 leaves one free pixel:
        // a chip at y = 22 with a height of 15 ends at 36, and the narration starts at 38.
        y = chip.bottom() + 2;
    }
    if (const QString narration = index.data(AccountLedgerModel::NarrationRole).toString(); !narration.isEmpty()) {
        const QFont small = BookWidgets::resized(base, -1, false);
        painter->setFont(small);
        painter->setPen(Ink::muted());
        const QFontMetrics metrics(small);
        painter->drawText(QRect(rect.left(), y, rect.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          metrics.elidedText(narration, Qt::ElideRight, rect.width()));
    }
    painter->restore();
}

// ---- the screen ----

AccountLedgerScreen::AccountLedgerScreen(QString storeId, QString financialYearId, QString accountId,
                                         QString accountName, QWidget *parent)
    : Screen(parent), m_storeId(std::move(storeId)), m_financialYearId(std::move(financialYearId)),
      m_accountId(std::move(accountId)), m_accountName(std::move(accountName)), m_model(new AccountLedgerModel(this))
{
    setObjectName(QStringLiteral("AccountLedgerScreen"));
    setTitle(m_accountName);
    AppBar *bar = BookWidgets::titleBar(this, m_accountName, QString());
    bar->addAction(Icons::refresh, QStringLiteral("Refresh"), QStringLiteral("ledgerRefresh"), [this] { refresh(); });
    setHeader(bar);
    statePanel()->setFailureTitle(QStringLiteral("Failed to load account data"));

    // This page stays for the life of the screen. What a load changes is held in members, so
    // apply() sets texts and visibility and builds nothing new.
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("ledgerContent"));
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(20, 16, 20, 12);
    column->setSpacing(10);

    // The header band.
    auto *header = new QHBoxLayout;
    auto *names = new QVBoxLayout;
    m_name = LedgerLook::figure(QStringLiteral("ledgerName"), m_content, 2);
    m_name->setMinimumWidth(0);
    // A long account name must not widen the page or push the closing balance aside; the label
    // takes the room the stretch gives it.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    names->addWidget(m_name);
    m_about = roleLabel(QString(), TextRole::Muted, m_content);
    m_about->setObjectName(QStringLiteral("ledgerAbout"));
    m_about->setTextFormat(Qt::PlainText);
    names->addWidget(m_about);
    header->addLayout(names, 1);
    auto *closing = new QVBoxLayout;
    closing->addWidget(BookWidgets::caption(QStringLiteral("CLOSING BALANCE"), m_content), 0, Qt::AlignRight);
    m_closing = LedgerLook::figure(QStringLiteral("ledgerClosing"), m_content);
    closing->addWidget(m_closing, 0, Qt::AlignRight);
    header->addLayout(closing);
    column->addLayout(header);

    // The opening balance and the year's movement.
    auto *cards = new QHBoxLayout;
    cards->setSpacing(12);
    QFrame *openingCard = LedgerLook::card(QStringLiteral("openingCard"), m_content);
    auto *openingColumn = new QVBoxLayout(openingCard);
    openingColumn->setContentsMargins(14, 10, 14, 10);
    openingColumn->addWidget(BookWidgets::caption(QStringLiteral("OPENING BALANCE"), openingCard));
    m_opening = LedgerLook::figure(QStringLiteral("ledgerOpening"), openingCard);
    openingColumn->addWidget(m_opening);
    cards->addWidget(openingCard, 1);
    QFrame *movementCard = LedgerLook::card(QStringLiteral("movementCard"), m_content);
    auto *movementColumn = new QVBoxLayout(movementCard);
    movementColumn->setContentsMargins(14, 10, 14, 10);
    movementColumn->addWidget(BookWidgets::caption(QStringLiteral("PERIOD MOVEMENT"), movementCard));
    auto *sides = new QHBoxLayout;
    // Builds the debit half first, then the credit half; the last line of the loop stores each
    // label in its member for apply().
    for (const bool debit : {true, false}) {
        auto *side = new QVBoxLayout;
        side->addWidget(roleLabel(debit ? QStringLiteral("DEBIT") : QStringLiteral("CREDIT"), TextRole::Hint,
                                  movementCard));
        // Each figure shrinks to fit its half of the card rather than being cut.
        QLabel *value = LedgerLook::figure(debit ? QStringLiteral("ledgerDebit") : QStringLiteral("ledgerCredit"),
                                           movementCard, 0, true);
        // Lets the two equal stretches alone set the width. If the label asked for its text's
        // width, a long figure would take room from the other half instead of shrinking.
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        Kit::words(value, debit ? Kit::Tone(Kit::Role::positive, Kit::Shade::deep) : Kit::Tone(Kit::Role::negative));
        side->addWidget(value);
        sides->addLayout(side, 1);
        (debit ? m_debit : m_credit) = value;
    }
    movementColumn->addLayout(sides);
    cards->addWidget(movementCard, 1);
    column->addLayout(cards);
    column->addWidget(BookWidgets::caption(QStringLiteral("ACCOUNT LEDGER"), m_content));

    // The entries.
    m_table = new QTableView(m_content);
    m_table->setObjectName(QStringLiteral("ledgerTable"));
    m_table->setModel(m_model);
    // A view does not take ownership of a column delegate, so the table is also given as its
    // parent to have it deleted with the table.
    m_table->setItemDelegateForColumn(AccountLedgerModel::VoucherColumn, new LedgerVoucherDelegate(m_table));
    m_table->verticalHeader()->hide();
    // The same height for every row. apply() multiplies it by the number of entries, so rows of
    // varying height would break the table's size; the voucher cell's three lines must fit into it
    // as well.
    m_table->verticalHeader()->setDefaultSectionSize(60);
    m_table->setShowGrid(false);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The entries are part of the page's one scroll: the table is as tall as its rows.
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setAccessibleName(QStringLiteral("Ledger entries"));
    // Kept: the rule under each row is the items' own (::item), which a look cannot reach.
    m_table->setStyleSheet(QStringLiteral("QTableView { border: 1px solid %1; border-radius: 12px; background: %2; }"
                                          "QTableView::item { border-bottom: 1px solid %1; padding: 0 6px; }")
                               .arg(AppTheme::css(Edge::divider()), AppTheme::css(Ground::surface())));
    QHeaderView *heading = m_table->horizontalHeader();
    // The sections cannot be dragged by hand; their widths are set in eventFilter(). The last one
    // is stretched and takes what the others leave.
    heading->setSectionResizeMode(QHeaderView::Fixed);
    heading->setStretchLastSection(true);
    // Watches the viewport and not the table, because the columns share the viewport's width. The
    // filter reads m_table, so it may be installed only once that is set.
    m_table->viewport()->installEventFilter(this);
    heading->setHighlightSections(false);
    heading->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(m_table);

    // Takes the table's place when there are no entries; apply() shows one of the two.
    m_emptyCard = LedgerLook::card(QStringLiteral("ledgerEmptyCard"), m_content);
    auto *emptyColumn = new QVBoxLayout(m_emptyCard);
    emptyColumn->setContentsMargins(20, 24, 20, 24);
    emptyColumn->addWidget(iconLabel(Icons::receiptLong, 36, Edge::field(), m_emptyCard), 0, Qt::AlignHCenter);
    auto *emptyTitle = new QLabel(QStringLiteral("No transactions yet"), m_emptyCard);
    emptyTitle->setAlignment(Qt::AlignCenter);
    QFont bold = emptyTitle->font();
    bold.setBold(true);
    emptyTitle->setFont(bold);
    emptyColumn->addWidget(emptyTitle);
    auto *emptyText = roleLabel(QStringLiteral("No ledger entries found for this account."), TextRole::Muted, m_emptyCard);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyText);
    column->addWidget(m_emptyCard);

    m_limitLine = roleLabel(QString(), TextRole::Muted, m_content);
    m_limitLine->setObjectName(QStringLiteral("ledgerLimit"));
    column->addWidget(m_limitLine);
    column->addStretch(1);
    // One scrolling page that can always be pulled, also when it is shorter than the window.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ledgerScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(m_content);
    contentLayout()->addWidget(scroll);
    PullToRefresh::install(scroll, [this] { return !isLoading(); }, [this] { refresh(); });
    // Nothing is filled in yet, so the empty figures and the "No transactions yet" card stay out
    // of sight until apply() has an answer.
    m_content->hide();
    refresh();
}

QCoro::Task<Json> AccountLedgerScreen::fetch()
{
    // Both are asked at once; the screen waits for both.
    auto detailCall = BooksApi::accountDetail(m_storeId, m_financialYearId, m_accountId);
    auto ledgerCall = BooksApi::accountLedger(m_storeId, m_financialYearId, m_accountId);
    Json detail;
    BooksApi::Ledger ledger;
    // Slot 0 belongs to the detail and slot 1 to the ledger; a null slot means that request
    // succeeded. The order gives the detail precedence in the loop below.
    std::exception_ptr failures[2];
    // Each wait has its own try, so a failed detail does not leave the ledger unawaited. The
    // errors are stored and judged later, since co_await is not allowed inside a catch block.
    try {
        detail = co_await std::move(detailCall);
    } catch (...) {
        failures[0] = std::current_exception();
    }
    try {
        ledger = co_await std::move(ledgerCall);
    } catch (...) {
        failures[1] = std::current_exception();
    }
    // A failed request outweighs a refusal; among refusals the detail's words come first, and only
    // an answer that failed gives the words.
    std::optional<QString> words;
    std::optional<ApiRefusal> first;
    // Two refusals are merged into one. If the detail is refused without words and the ledger with
    // "Year is closed", first is the detail's refusal and words is "Year is closed", so the
    // detail's refusal is thrown with the ledger's words.
    for (std::exception_ptr failure : failures) {
        if (!failure)
            continue;
        try {
            std::rethrow_exception(failure);
        } catch (const ApiRefusal &refusal) {
            if (!first)
                first = refusal;
            if (!words && refusal.worded())
                words = refusal.message();
        } catch (...) {
            // Anything but a refusal leaves the loop at once. This also holds when slot 0 was a
            // refusal: it has merely been noted in first, so a failed ledger request in slot 1
            // still wins.
            throw;
        }
    }
    if (first)
        throw first->reworded(words.value_or(QStringLiteral("Failed to load account data")), words.has_value());
    // A missing count is passed on as null, which apply() tells from a number.
    co_return Json::object({{"detail", detail}, {"ledger", ledger.ledger},
                            {"count", ledger.count ? Json(*ledger.count) : Json()}});
}

bool AccountLedgerScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The columns keep their shares (3 : 4 : 2 : 2 : 3) of the table's width.
    if (watched == m_table->viewport() && event->type() == QEvent::Resize) {
        static constexpr int kShares[] = {3, 4, 2, 2, 3};
        const int width = m_table->viewport()->width();
        // Stops before the last column, which stretches. Division rounds down, so that column also
        // gets the leftover pixels: a width of 1000 gives 214, 285, 142 and 142, and 217 remain.
        // The 14 is the sum of the shares and must change with them.
        for (int column = 0; column < AccountLedgerModel::ColumnCount - 1; ++column)
            m_table->setColumnWidth(column, width * kShares[column] / 14);
    }
    // The resize is watched and not consumed, so the table still handles it itself.
    return Screen::eventFilter(watched, event);
}

void AccountLedgerScreen::apply(Json data)
{
    const Json &detail = data["detail"];
    const Json &ledger = data["ledger"];
    // Both halves are needed. If one is no map, the page is hidden and the table emptied, so that
    // no figures from an earlier load stay behind.
    const bool whole = detail.is_object() && ledger.is_object();
    m_content->setVisible(whole);
    if (!whole) {
        m_model->setEntries(Json::array());
        // detail and ledger point into data, so nothing may read them after this move; the return
        // makes sure of that.
        setData(std::move(data));
        return;
    }
    // The name passed by the opener stands in when the answer has none. An empty text in the
    // answer counts as a name.
    m_name->setText(detail.contains("name") && !detail["name"].is_null() ? BookWidgets::text(detail, "name")
                                                                         : m_accountName);
    QStringList about;
    for (const char *key : {"group_name", "nature"})
        if (const QString text = BookWidgets::text(detail, key); !text.isEmpty())
            about << text;
    m_about->setText(about.join(QStringLiteral("  \u2022  ")));
    // Hidden when there is neither group nor nature, so that no blank line is left under the name.
    m_about->setVisible(!about.isEmpty());
    m_closing->setText(BookWidgets::balanceText(detail, "closing_balance", "closing_balance_type"));
    Kit::words(m_closing, BookWidgets::balanceColour(detail, "closing_balance_type"));
    m_opening->setText(BookWidgets::balanceText(detail, "opening_balance", "opening_balance_type"));
    // A zero opening balance gets the positive colour whatever its type says; other amounts follow
    // the type.
    Kit::words(m_opening, Format::isZeroAmount(LedgerLook::field(detail, "opening_balance"))
                              ? Kit::Tone(Kit::Role::positive, Kit::Shade::deep)
                              : BookWidgets::balanceColour(detail, "opening_balance_type"));
    m_debit->setText(BookWidgets::movementText(QStringLiteral("+"), LedgerLook::field(detail, "period_debit")));
    m_credit->setText(
        BookWidgets::movementText(QString(Format::kMinusSign), LedgerLook::field(detail, "period_credit")));

    const Json transactions = ledger.value("transactions", Json::array());
    // value() covers a missing key but returns null when the key holds null, so the type is
    // checked as well. From here on entries is a list and its size is the number of rows.
    const Json entries = transactions.is_array() ? transactions : Json::array();
    m_model->setEntries(entries);
    // With both scroll bars off, a table that is too short would cut off its last rows. The height
    // is the heading, the frame at top and bottom, and the rows: a heading of 30, a frame of 1 and
    // three entries give 30 + 2 + 180 = 212.
    m_table->setFixedHeight(m_table->horizontalHeader()->sizeHint().height() + 2 * m_table->frameWidth() +
                            int(entries.size()) * m_table->verticalHeader()->defaultSectionSize());
    m_table->setVisible(!entries.empty());
    m_emptyCard->setVisible(entries.empty());
    // At the limit the last running balance need not be the closing balance: say so.
    QString limit;
    if (entries.size() >= size_t(BooksApi::kLedgerLimit)) {
        limit = QStringLiteral("Showing the first %1 entries").arg(BooksApi::kLedgerLimit);
        const Json &count = data["count"];
        // The total is added when the answer brought a whole number; otherwise the line ends after
        // "entries". Below the limit the text stays empty and the line is hidden.
        if (count.is_number_integer())
            limit += QStringLiteral(" of %1").arg(count.get<qint64>());
    }
    m_limitLine->setText(limit);
    m_limitLine->setVisible(!limit.isEmpty());
    // Must stay last: detail, ledger and count are references into data.
    setData(std::move(data));
}
