/*
 * Shows the trial balance of one store and year as a table under a header that stays in place.
 * fetch() asks for the answer and apply() gives it to the model, which keeps the JSON and reads
 * each cell from it on demand. The delegate paints the cells from the model's roles, and the badge
 * above tells whether the answer calls the books balanced. Header cells and table columns are
 * built from the same width constants, and that is what keeps them lined up.
 */
#include "books/ob_trial_balance_screen.h"
#include "books/book_widgets.h"
#include "books/books_api.h"
#include "core/api_call.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/navigation/screen_names.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/badge.h"
#include "ui/kit/tone.h"
#include "ui/kit/box_look.h"
#include "ui/kit/panel.h"
#include "ui/theme/tones.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString kDash = QStringLiteral("\u2014");
constexpr int kAccountWidth = 210;
constexpr int kAmountWidth = 112;
constexpr int kRowHeight = 44;

// The two hues of this table that no palette role names yet.
const QColor kPale{0xAE, 0xC6, 0xCF};
const QColor kHeaderFill{0xF1, 0xF5, 0xF9};


// Answers a reference, never a copy: a missing key, or a record that is no object, gives the
// static null, so callers need only test is_null(). The reference lives as long as the record, so
// do not pass a temporary record and keep the result.
const Json &field(const Json &record, const char *key)
{
    static const Json none;
    return record.is_object() && record.contains(key) ? record[key] : none;
}

// The first key with a value that is not null wins: {"name": "Cash"} gives "Cash". An empty string
// counts as a value and ends the search; with none of the keys the name is empty.
QString accountName(const Json &account)
{
    for (const char *key : {"account_name", "name", "account"})
        if (const Json &value = field(account, key); !value.is_null())
            return jsonText(value);
    return {};
}
} // namespace

// ---- the model ----

int TrialBalanceModel::columnWidth(int column)
{
    if (column == AccountColumn)
        return kAccountWidth;
    // The first column of each group carries the group's 1-wide line at its left.
    return kAmountWidth + ((column % 2) == 1 ? 1 : 0);
}

// With the account column and three pairs of amounts this is 210 + 3 × (113 + 112) = 885.
int TrialBalanceModel::tableWidth()
{
    int width = 0;
    for (int column = 0; column < ColumnCount; ++column)
        width += columnWidth(column);
    return width;
}

namespace {
// This array and the object below live as long as the program, so the model's two pointers have
// something to point at even without an answer and need no null test.
const Json &noAccounts()
{
    static const Json none = Json::array();
    return none;
}

const Json &noTotals()
{
    static const Json none = Json::object();
    return none;
}
} // namespace

TrialBalanceModel::TrialBalanceModel(QObject *parent)
    : QAbstractTableModel(parent), m_accounts(&noAccounts()), m_totals(&noTotals())
{
}

// Copies the answer; a caller that can give up its own uses the shared pointer below.
void TrialBalanceModel::setAnswer(const Json &response)
{
    setAnswer(std::make_shared<const Json>(response));
}

// m_accounts and m_totals point into the JSON that m_answer holds. Replacing m_answer can free the
// old one, so both pointers must be set again before anything reads them. The reset around it
// makes views drop their old indexes.
void TrialBalanceModel::setAnswer(std::shared_ptr<const Json> response)
{
    beginResetModel();
    m_answer = std::move(response);
    // Both sides of the choice are const references, so no temporary is made and the address
    // stored below stays valid while m_answer is held.
    const Json &accounts = m_answer ? field(*m_answer, "accounts") : noAccounts();
    m_accounts = accounts.is_array() ? &accounts : &noAccounts();
    const Json &totals = m_answer ? field(*m_answer, "totals") : noTotals();
    m_totals = totals.is_object() ? &totals : &noTotals();
    endResetModel();
}

bool TrialBalanceModel::isBalanced() const
{
    // Only a real true counts: a missing flag, a null or the text "true" all mean not balanced.
    return field(*m_totals, "is_balanced") == Json(true);
}

const char *TrialBalanceModel::amountKey(int column)
{
    // The position is the column number, for example column 3 reads "period_debit", so the array
    // must change together with the columns. The first entry is blank because the account column
    // has no amount.
    static const char *keys[] = {"", "opening_balance_dr", "opening_balance_cr", "period_debit",
                                 "period_credit", "closing_balance_dr", "closing_balance_cr"};
    return column > 0 && column < ColumnCount ? keys[column] : "";
}

QString TrialBalanceModel::amountText(const Json &record, const char *key)
{
    const Json &value = field(record, key);
    // An account that lacks an amount shows "0.00", unlike a total, where a gap shows as a dash.
    return value.is_null() ? QStringLiteral("0.00") : jsonText(value);
}

QString TrialBalanceModel::totalText(const Json &totals, const char *key)
{
    // A total the answer lacks is not a zero total.
    const Json &value = field(totals, key);
    return value.is_null() ? kDash : jsonText(value);
}

// Compares the shown text, not a number: "0.00", "0" and the dash are pale, "12.50" is not.
bool TrialBalanceModel::isPale(const QString &text)
{
    return text == QStringLiteral("0.00") || text == QStringLiteral("0") || text == kDash;
}

int TrialBalanceModel::rowCount(const QModelIndex &parent) const
{
    // The accounts, or one placeholder when there are none, plus the total: 5 accounts give 6 rows
    // and 0 accounts give 2. A valid parent has no rows, as a table has no children.
    return parent.isValid() ? 0 : std::max<int>(1, int(m_accounts->size())) + 1;
}

int TrialBalanceModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// Works in three steps: the kind of the row, then the text of the cell, then the form of it that
// the role asks for. Roles that do not depend on the text are answered on the way.
QVariant TrialBalanceModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    const int column = index.column();
    // The last row is tested first: without accounts, row 0 is the placeholder and row 1 still has
    // to be the total.
    const RowKind kind = row == rowCount() - 1 ? TotalRow : (m_accounts->empty() ? EmptyRow : AccountRow);
    if (role == KindRole)
        return int(kind);
    if (role == ShadedRole)
        return kind == TotalRow || (kind == AccountRow && row % 2 == 0);
    QString text;
    switch (kind) {
    case AccountRow: {
        const Json &account = (*m_accounts)[size_t(row)];
        if (column == AccountColumn) {
            // Returned early because it is not the cell's main text: group "Bank" with nature
            // "Asset" gives "Bank (Asset)". Other rows and columns fall through to the empty
            // default.
            if (role == SecondLineRole)
                return jsonString(account, "group") + QStringLiteral(" (") + jsonString(account, "nature") +
                       QStringLiteral(")");
            text = accountName(account);
        } else {
            text = amountText(account, amountKey(column));
        }
        break;
    }
    case EmptyRow:
        text = column == AccountColumn ? QStringLiteral("\u2014 No accounts \u2014") : kDash;
        break;
    case TotalRow:
        text = column == AccountColumn ? QStringLiteral("Grand Total") : totalText(*m_totals, amountKey(column));
        break;
    }
    switch (role) {
    case Qt::DisplayRole:
        return text;
    case Qt::AccessibleTextRole:
        // Joins both painted lines for assistive tools, such as "Cash, Bank (Asset)". The inner
        // call ends at once, since SecondLineRole returns before this switch.
        if (column == AccountColumn && kind == AccountRow)
            return text + QStringLiteral(", ") + data(index, SecondLineRole).toString();
        return text;
    case PaleRole:
        return column != AccountColumn && (kind == EmptyRow || isPale(text));
    case Qt::ForegroundRole:
        // The same test as PaleRole. The delegate goes by PaleRole for amounts, so change both
        // together or the two roles disagree.
        return column != AccountColumn && (kind == EmptyRow || isPale(text)) ? kPale : Ink::title();
    default:
        return {};
    }
}

// ---- painting ----

void TrialBalanceDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto kind = TrialBalanceModel::RowKind(index.data(TrialBalanceModel::KindRole).toInt());
    const int column = index.column();
    QRect box = option.rect;
    painter->save();
    painter->fillRect(box, index.data(TrialBalanceModel::ShadedRole).toBool() ? Ground::page() : Ground::surface());
    // Odd columns open a group: their first pixel is the dividing line, and the box shrinks by it,
    // so amounts are centred in 112 in both columns of the pair. This is the extra 1 that
    // columnWidth() adds.
    if (column % 2 == 1) {
        painter->fillRect(QRect(box.left(), box.top(), 1, box.height()), Edge::line());
        box.setLeft(box.left() + 1);
    }
    painter->fillRect(QRect(box.left(), box.bottom(), box.width(), 1),
                      kind == TrialBalanceModel::TotalRow ? Ground::page() : Ground::quiet());
    // Uses option.rect and not the shrunken box, so the line above the total runs unbroken across
    // the group lines.
    if (kind == TrialBalanceModel::TotalRow)
        painter->fillRect(QRect(option.rect.left(), option.rect.top(), option.rect.width(), 1), Edge::field());
    QFont font = option.font;
    const QString text = index.data(Qt::DisplayRole).toString();
    if (column == TrialBalanceModel::AccountColumn) {
        const QRect inner = box.adjusted(12, 0, -8, 0);
        font.setBold(kind != TrialBalanceModel::EmptyRow);
        font.setItalic(kind == TrialBalanceModel::EmptyRow);
        painter->setFont(font);
        painter->setPen(kind == TrialBalanceModel::EmptyRow ? kPale : Ink::title());
        const QFontMetrics metrics(font);
        if (kind == TrialBalanceModel::AccountRow) {
            const QString second = index.data(TrialBalanceModel::SecondLineRole).toString();
            // Centres the two lines as one block: in a row 44 high with a text height of 16, top
            // is (44 - 32) / 2 = 6, and the second line starts at 22.
            const int top = inner.top() + (inner.height() - 2 * metrics.height()) / 2;
            painter->drawText(QRect(inner.left(), top, inner.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                              metrics.elidedText(text, Qt::ElideRight, inner.width()));
            QFont small = option.font;
            // A font is sized in points or in pixels and reports -1 for the other, so only the
            // size in use shrinks: 10 points become 8.5, or 13 pixels become 11.
            small.setPointSizeF(small.pointSizeF() > 0 ? small.pointSizeF() - 1.5 : small.pointSizeF());
            if (small.pixelSize() > 0)
                small.setPixelSize(small.pixelSize() - 2);
            painter->setFont(small);
            painter->setPen(Ink::faint());
            const QFontMetrics smallMetrics(small);
            painter->drawText(QRect(inner.left(), top + metrics.height(), inner.width(), smallMetrics.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, smallMetrics.elidedText(second, Qt::ElideRight, inner.width()));
        } else {
            painter->drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(text, Qt::ElideRight, inner.width()));
        }
        painter->restore();
        return;
    }
    const bool total = kind == TrialBalanceModel::TotalRow;
    const bool pale = index.data(TrialBalanceModel::PaleRole).toBool();
    // Three weights by importance: bold for totals, semi-bold for amounts, normal for the pale
    // zeros and dashes.
    font.setWeight(total ? QFont::Bold : (pale ? QFont::Normal : QFont::DemiBold));
    painter->setFont(font);
    painter->setPen(total ? Ink::title() : (pale ? kPale : Ink::title()));
    const QFontMetrics metrics(font);
    const QRect inner = box.adjusted(4, 0, -4, 0);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, inner.width());
    painter->drawText(inner, Qt::AlignCenter, shown);
    if (total) {
        // The double underline of a grand total.
        const int width = metrics.horizontalAdvance(shown);
        const int left = inner.center().x() - width / 2;
        const int base = inner.center().y() + metrics.height() / 2 + 1;
        painter->setPen(QPen(Ink::faint(), 1.5));
        painter->drawLine(QPointF(left, base), QPointF(left + width, base));
        painter->drawLine(QPointF(left, base + 3), QPointF(left + width, base + 3));
    }
    painter->restore();
}

QSize TrialBalanceDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    return {TrialBalanceModel::columnWidth(index.column()), kRowHeight};
}

// ---- the table ----

TrialBalanceTable::TrialBalanceTable(TrialBalanceModel *model, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("trialBalanceCard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);

    // The header: "LEDGER ACCOUNT", then each group's title over its "DR" and "CR".
    auto *headerRow = new QWidget;
    headerRow->setObjectName(QStringLiteral("trialBalanceHeader"));
    // A plain QWidget does not fill its ground with the palette's Window colour unless this is
    // set.
    headerRow->setAutoFillBackground(true);
    QPalette palette = headerRow->palette();
    palette.setColor(QPalette::Window, kHeaderFill);
    headerRow->setPalette(palette);
    auto *cells = new QHBoxLayout(headerRow);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setSpacing(0);
    QFont small = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    small.setBold(true);
    const auto caption = [&](const QString &text, Qt::Alignment align, QWidget *parent) {
        auto *label = new QLabel(text, parent);
        label->setFont(small);
        label->setAlignment(align | Qt::AlignVCenter);
        Kit::words(label, Kit::Words::muted);
        return label;
    };
    auto *account = caption(QStringLiteral("LEDGER ACCOUNT"), Qt::AlignLeft, headerRow);
    account->setContentsMargins(12, 0, 0, 0);
    account->setFixedWidth(kAccountWidth);
    cells->addWidget(account);
    const QStringList groups{QStringLiteral("OPENING BALANCE (DR | CR)"), QStringLiteral("TRANSACTIONS (DR | CR)"),
                             QStringLiteral("CLOSING BALANCE (DR | CR)")};
    for (const QString &title : groups) {
        auto *line = new QFrame(headerRow);
        line->setFixedWidth(1);
        Kit::ground(line, Kit::Panel::band, Kit::Line::line);
        cells->addWidget(line);
        auto *group = new QWidget(headerRow);
        group->setFixedWidth(2 * kAmountWidth);
        auto *stack = new QVBoxLayout(group);
        stack->setContentsMargins(0, 6, 0, 6);
        stack->setSpacing(4);
        stack->addWidget(caption(title, Qt::AlignHCenter, group));
        stack->addWidget(dividerLine(group));
        auto *sides = new QHBoxLayout;
        sides->setSpacing(0);
        sides->addWidget(caption(QStringLiteral("DR"), Qt::AlignHCenter, group), 1);
        sides->addWidget(caption(QStringLiteral("CR"), Qt::AlignHCenter, group), 1);
        stack->addLayout(sides);
        cells->addWidget(group);
    }
    // Fixed at the full table width, so that a narrow window scrolls the header instead of
    // squeezing its cells.
    headerRow->setFixedWidth(TrialBalanceModel::tableWidth());
    // The header sits in a scroll area of its own, without bars: it stays put when the rows scroll
    // down and is moved sideways by the table's bar.
    m_header = new QScrollArea(this);
    m_header->setFrameShape(QFrame::NoFrame);
    m_header->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_header->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_header->setWidget(headerRow);
    // Taken once the cells are in place, as the size hint comes from them.
    m_header->setFixedHeight(headerRow->sizeHint().height());
    m_header->setFocusPolicy(Qt::NoFocus);
    column->addWidget(m_header);
    column->addWidget(dividerLine(this));

    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("trialBalanceTable"));
    m_view->setModel(model);
    // The view does not take ownership of a delegate, so it is made the delegate's parent.
    m_view->setItemDelegate(new TrialBalanceDelegate(m_view));
    m_view->horizontalHeader()->hide();
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // Fixed sections cannot be dragged or adapted to their contents, either of which would pull
    // the columns away from the header.
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int i = 0; i < TrialBalanceModel::ColumnCount; ++i)
        m_view->setColumnWidth(i, TrialBalanceModel::columnWidth(i));
    m_view->setShowGrid(false);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Per pixel, so that the bar's value is a pixel offset the header can take over as it is;
    // scrolling per item would count columns instead.
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setFocusPolicy(Qt::StrongFocus);
    m_view->setAccessibleName(QStringLiteral("Trial balance"));
    column->addWidget(m_view, 1);
    // The link goes one way: the table leads and the header follows.
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, m_header->horizontalScrollBar(),
            &QScrollBar::setValue);
    Kit::asCard(this);
    // Lets a QWidget subclass draw a background that comes from a style sheet.
    setAttribute(Qt::WA_StyledBackground);
}

// ---- the screen ----

OBTrialBalanceScreen::OBTrialBalanceScreen(QString storeId, QString financialYearId, QString label, QWidget *parent)
    : Screen(parent), m_storeId(std::move(storeId)), m_financialYearId(std::move(financialYearId)),
      m_model(new TrialBalanceModel(this))
{
    setObjectName(QStringLiteral("OBTrialBalanceScreen"));
    setTitle(QStringLiteral("Trial Balance"));

    // Title bar, year line and divider are stacked in one widget, because the screen is given a
    // single header.
    auto *banner = new QWidget(this);
    banner->setObjectName(QStringLiteral("trialBalanceBanner"));
    auto *bannerColumn = new QVBoxLayout(banner);
    bannerColumn->setContentsMargins(0, 0, 0, 0);
    bannerColumn->setSpacing(0);
    AppBar *bar = BookWidgets::titleBar(this, QStringLiteral("TRIAL BALANCE"), QString());
    QFont heavy = AppTheme::textStyle(AppTheme::TextStyle::TitleLarge);
    heavy.setWeight(QFont::Black);
    heavy.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    bar->titleLabel()->setFont(heavy);
    bar->addAction(Icons::refresh, QStringLiteral("Refresh"), QStringLiteral("trialBalanceRefresh"), [this] { refresh(); });
    bannerColumn->addWidget(bar);
    auto *under = new QHBoxLayout;
    under->setContentsMargins(20, 0, 20, 10);
    under->setSpacing(10);
    under->addWidget(roleLabel(QStringLiteral("Financial Year Arithmetic Accuracy Check"), TextRole::Muted, banner));
    auto *chip = new Kit::Badge(label.isEmpty() ? QStringLiteral("Current FY") : label, Kit::Role::info, banner);
    chip->setObjectName(QStringLiteral("trialBalanceYearChip"));
    under->addWidget(chip);
    under->addStretch();
    bannerColumn->addLayout(under);
    bannerColumn->addWidget(dividerLine(banner));
    setHeader(banner);
    statePanel()->setFailureTitle(QStringLiteral("Failed to load Trial Balance"));

    auto *body = new QWidget(this);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(12);
    m_badge = new QLabel(body);
    m_badge->setObjectName(QStringLiteral("balancedBadge"));
    m_badge->setTextFormat(Qt::PlainText);
    QFont bold = m_badge->font();
    bold.setBold(true);
    m_badge->setFont(bold);
    column->addWidget(m_badge);
    m_table = new TrialBalanceTable(m_model, body);
    // The table takes all the height the badge leaves and scrolls its rows inside it.
    column->addWidget(m_table, 1);
    contentLayout()->addWidget(body);
    // The page can be pulled in every state: loading, failed and showing the table alike.
    PullToRefresh::installOnPage(this, [] { return true; }, [this] { refresh(); });
    // Comes last because apply() writes to the badge and the model, so both must exist before an
    // answer can arrive.
    refresh();
}

QString OBTrialBalanceScreen::badgeText() const
{
    return m_badge->text();
}

// Catches nothing: a failed request raises through to whoever awaits this.
QCoro::Task<Json> OBTrialBalanceScreen::fetch()
{
    co_return co_await BooksApi::trialBalance(m_storeId, m_financialYearId);
}

void OBTrialBalanceScreen::apply(Json data)
{
    // The model keeps the answer itself; the screen holds no second copy of it.
    m_model->setAnswer(std::make_shared<const Json>(std::move(data)));
    // Read after setAnswer(), because isBalanced() looks at the totals the model now holds. An
    // answer without totals shows the "NOT balanced" words.
    const bool balanced = m_model->isBalanced();
    m_badge->setText(balanced ? QStringLiteral("Books are balanced \u2713")
                              : QStringLiteral("Books are NOT balanced \u2014 Please review."));
    Kit::asNote(m_badge, balanced ? AppTheme::Role::positive : AppTheme::Role::negative);
    // The model holds the answer; the screen keeps no second copy of it.
    Screen::apply(Json());
}
