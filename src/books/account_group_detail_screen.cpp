/*
 * Shows one account group for one financial year as a scrolling page of cards. The constructor
 * builds the lasting frame (app bar, scroll area, pull-to-refresh) and starts a load; fetch() gets
 * the group and apply() turns the answer into widgets. apply() makes a new page widget and column
 * each time and keeps them in m_body and m_column, which the add... helpers fill, so those helpers
 * may run only after apply() has set both. Tapping a direct account pushes its ledger screen for
 * the same store and year.
 */
#include "books/account_group_detail_screen.h"
#include "books/account_group_look.h"
#include "books/books_api.h"
#include "core/api_call.h"
#include "books/account_ledger_screen.h"
#include "books/book_widgets.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/kit/widgets.h"
#include "ui/navigation/app_bar.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/screen_names.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/kit/tone.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

AccountGroupDetailScreen::AccountGroupDetailScreen(QString storeId, QString financialYearId, QString groupId,
                                                   QString groupName, QWidget *parent)
    : Screen(parent), m_storeId(std::move(storeId)), m_financialYearId(std::move(financialYearId)),
      m_groupId(std::move(groupId)), m_groupName(std::move(groupName))
{
    setObjectName(QStringLiteral("AccountGroupDetailScreen"));
    setTitle(m_groupName);
    AppBar *bar = BookWidgets::titleBar(this, m_groupName, QString());
    bar->addAction(Icons::refresh, QStringLiteral("Refresh"), QStringLiteral("groupRefresh"), [this] { refresh(); });
    setHeader(bar);
    statePanel()->setFailureTitle(QStringLiteral("Failed to load group details"));

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("groupDetailScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The first lambda answers false while a load is running, so that a pull does not start a
    // second one; the second does the same as the Refresh action in the bar.
    PullToRefresh::install(m_scroll, [this] { return !isLoading(); }, [this] { refresh(); });
    contentLayout()->addWidget(m_scroll);
    // Comes last because the load ends in apply(), which needs m_scroll. The ids it sends were
    // moved into the members, so the constructor's parameters are already empty here.
    refresh();
}

QCoro::Task<Json> AccountGroupDetailScreen::fetch()
{
    auto loading = BooksApi::groupDetail(m_storeId, m_financialYearId, m_groupId);
    co_return co_await std::move(loading);
}

void AccountGroupDetailScreen::apply(Json data)
{
    // A fresh page each time; the scroll area deletes the one it held.
    m_body = new QWidget(m_scroll);
    // The layout belongs to m_body and goes with it, so m_column is stale as soon as the next page
    // replaces this one. apply() sets both pointers together for that reason.
    m_column = new QVBoxLayout(m_body);
    m_column->setContentsMargins(20, 16, 20, 24);
    m_column->setSpacing(10);
    // The layout must be on the widget before it is handed over: QScrollArea does not show a
    // widget whose layout is added later. Rows added to the layout afterwards are fine.
    m_scroll->setWidget(m_body);
    // Passed without std::move because data is still read below.
    setData(data);
    // An answer that is no map leaves a blank page. Going on would raise, since value() may be
    // called on an object alone.
    if (!data.is_object())
        return;
    // Header: name, nature and parent, the closing balance at the right.
    addHeader(data);
    const Json subGroups = data.value("sub_groups", Json::array());
    const Json accounts = data.value("accounts", Json::array());
    // value() falls back to the empty list when the key is missing, but a key that holds null
    // comes back as null. The is_array() test covers that case and anything else that is no list,
    // so both count as "none".
    const bool hasSubGroups = subGroups.is_array() && !subGroups.empty();
    const bool hasAccounts = accounts.is_array() && !accounts.empty();
    if (hasSubGroups)
        addSubGroups(subGroups);
    if (hasAccounts)
        addAccounts(accounts);
    if (!hasSubGroups && !hasAccounts)
        addEmptyCard();
    // The page is stretched to the height of the viewport, so the spare room has to go below the
    // cards instead of between them.
    m_column->addStretch();
}

void AccountGroupDetailScreen::addHeader(const Json &data)
{
    auto *header = new QHBoxLayout;
    auto *names = new QVBoxLayout;
    // The name in the answer wins over the one the opener passed, which serves when the key is
    // missing or null. contains() must come first, because [] on a const object needs the key to
    // exist.
    const QString name = data.contains("name") && !data["name"].is_null() ? BookWidgets::text(data, "name")
                                                                            : m_groupName;
    auto *nameLabel = GroupLook::cell(name, m_body);
    nameLabel->setObjectName(QStringLiteral("groupName"));
    QFont large = AppTheme::textStyle(AppTheme::TextStyle::TitleLarge);
    large.setBold(true);
    nameLabel->setFont(large);
    names->addWidget(nameLabel);
    QStringList about;
    if (const QString nature = BookWidgets::text(data, "nature"); !nature.isEmpty())
        about << QStringLiteral("Nature: ") + nature;
    if (const QString parentName = BookWidgets::text(data, "parent_name"); !parentName.isEmpty())
        about << QStringLiteral("Parent: ") + parentName;
    // Empty parts are left out along with their separator: nature "Assets" and parent "Current
    // Assets" give "Nature: Assets  |  Parent: Current Assets", and without a parent just "Nature:
    // Assets".
    auto *aboutLabel = roleLabel(about.join(QStringLiteral("  |  ")), TextRole::Muted, m_body);
    aboutLabel->setObjectName(QStringLiteral("groupAbout"));
    // QLabel guesses the format by default, so a group name that holds markup would otherwise be
    // rendered as rich text.
    aboutLabel->setTextFormat(Qt::PlainText);
    names->addWidget(aboutLabel);
    header->addLayout(names, 1);
    auto *closing = new QVBoxLayout;
    closing->addWidget(BookWidgets::caption(QStringLiteral("CLOSING BALANCE"), m_body), 0, Qt::AlignRight);
    auto *closingValue = new QLabel(
        BookWidgets::balanceText(data, "group_closing_balance", "group_closing_balance_type"), m_body);
    closingValue->setObjectName(QStringLiteral("groupClosing"));
    QFont strong = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
    strong.setBold(true);
    closingValue->setFont(strong);
    Kit::words(closingValue, BookWidgets::balanceColour(data, "group_closing_balance_type"));
    closing->addWidget(closingValue, 0, Qt::AlignRight);
    header->addLayout(closing);
    m_column->addLayout(header);

}

void AccountGroupDetailScreen::addSubGroups(const Json &subGroups)
{
    m_column->addSpacing(6);
    m_column->addWidget(BookWidgets::caption(QStringLiteral("SUB GROUPS"), m_body));
    QFrame *card = GroupLook::card(QStringLiteral("subGroupsCard"), m_body);
    auto *rows = new QVBoxLayout(card);
    rows->setContentsMargins(0, 4, 0, 4);
    rows->setSpacing(0);
    for (size_t i = 0; i < subGroups.size(); ++i) {
        const Json &group = subGroups[i];
        auto *row = new QHBoxLayout;
        row->setContentsMargins(16, 10, 16, 10);
        row->addWidget(iconLabel(Icons::returnArrow, 16, Ink::muted(), card));
        row->addWidget(GroupLook::cell(BookWidgets::text(group, "name"), card), 1);
        // A row that is no map has no value() to call, so it is tested first and then counts as
        // null.
        const Json countValue = group.is_object() ? group.value("accounts_count", Json()) : Json();
        // A count that is no number (missing, null or a text) shows as 0, and a fraction is cut:
        // 3.0 gives 3, "3" as a text gives 0.
        const qint64 n = countValue.is_number() ? qint64(countValue.get<double>()) : 0;
        QLabel *chip = GroupLook::chipLabel(QString::number(n) + QStringLiteral(" accounts"), Kit::Tone(Kit::Role::info),
                                            Kit::Tone(Kit::Role::accent, Kit::Shade::fill), card);
        chip->setObjectName(QStringLiteral("subGroupCount"));
        row->addWidget(chip);
        rows->addLayout(row);
        // Dividers go between rows and not after the last one: three sub-groups get two lines.
        if (i + 1 < subGroups.size())
            rows->addWidget(dividerLine(card));
    }
    m_column->addWidget(card);
}

void AccountGroupDetailScreen::addAccounts(const Json &accounts)
{
    m_column->addSpacing(6);
    m_column->addWidget(BookWidgets::caption(QStringLiteral("DIRECT ACCOUNTS"), m_body));
    QFrame *card = GroupLook::card(QStringLiteral("accountsCard"), m_body);
    auto *rows = new QVBoxLayout(card);
    rows->setContentsMargins(0, 4, 0, 4);
    rows->setSpacing(0);
    auto *heading = new QHBoxLayout;
    heading->setContentsMargins(16, 8, 16, 8);
    heading->setSpacing(12);
    // The shares 4 : 2 : 3 : 2 must match the stretch factors given to the cells below. Together
    // with the same 16 px margins and 12 px spacing as GroupLook::rowButton they keep titles above
    // their columns: with 1100 px to share out, the columns get 400, 200, 300 and 200.
    const QList<QPair<QString, int>> titles{{QStringLiteral("ACCOUNT"), 4},
                                            {QStringLiteral("OPENING"), 2},
                                            {QStringLiteral("MOVEMENT"), 3},
                                            {QStringLiteral("CLOSING"), 2}};
    for (const auto &[text, share] : titles) {
        QLabel *h = BookWidgets::caption(text, card);
        // A title must not claim width for its own text, or its column would drift from the cells
        // below it, which ignore their text width too.
        h->setMinimumWidth(0);
        h->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        if (text == QStringLiteral("CLOSING"))
            h->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        heading->addWidget(h, share);
    }
    rows->addLayout(heading);
    rows->addWidget(dividerLine(card));
    for (size_t i = 0; i < accounts.size(); ++i) {
        const Json &account = accounts[i];
        const QString id = BookWidgets::text(account, "id");
        QHBoxLayout *cells = nullptr;
        QPushButton *row = GroupLook::rowButton(BookWidgets::text(account, "name"), card, &cells);
        row->setObjectName(QStringLiteral("accountRow%1").arg(i));
        // Without an id there is no ledger to open. The row then loses the hand cursor and the Tab
        // stop that rowButton gave it, and openAccount() ignores a click on it.
        if (id.isEmpty()) {
            row->setCursor(Qt::ArrowCursor);
            row->setFocusPolicy(Qt::NoFocus);
        }
        cells->addWidget(GroupLook::cell(BookWidgets::text(account, "name"), row, Kit::Words::text), 4);
        QLabel *opening = GroupLook::cell(
            BookWidgets::balanceText(account, "opening_balance", "opening_balance_type"), row,
            Kit::Tone(Kit::Role::positive, Kit::Shade::deep));
        opening->setObjectName(QStringLiteral("openingCell"));
        cells->addWidget(opening, 2);
        // Takes the first of two keys that is present and not null, else "0.00". With "debit" null
        // and "movement_debit" "150.00" the result is "150.00". It returns a Json by value, so the
        // fallback made inside it can be handed out.
        const auto moved = [&](const char *key, const char *fallbackKey) {
            if (account.is_object() && account.contains(key) && !account[key].is_null())
                return account[key];
            if (account.is_object() && account.contains(fallbackKey) && !account[fallbackKey].is_null())
                return account[fallbackKey];
            return Json("0.00");
        };
        auto *movement = new QVBoxLayout;
        movement->setSpacing(0);
        QLabel *debit = GroupLook::cell(BookWidgets::movementText(QStringLiteral("+"),
                                                                  moved("debit", "movement_debit")),
                                        row, Kit::Tone(Kit::Role::positive, Kit::Shade::deep));
        debit->setObjectName(QStringLiteral("debitCell"));
        QLabel *credit = GroupLook::cell(BookWidgets::movementText(QStringLiteral("-"),
                                                                   moved("credit", "movement_credit")),
                                         row, Kit::Tone(Kit::Role::negative));
        credit->setObjectName(QStringLiteral("creditCell"));
        movement->addWidget(debit);
        movement->addWidget(credit);
        cells->addWidget(BookWidgets::column(movement, row), 3);
        QLabel *closingCell = GroupLook::cell(
            BookWidgets::balanceText(account, "closing_balance", "closing_balance_type"), row,
            BookWidgets::balanceColour(account, "closing_balance_type"));
        closingCell->setObjectName(QStringLiteral("closingCell"));
        closingCell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cells->addWidget(closingCell, 2);
        // A QPushButton sizes itself by its own text and icon and not by a layout inside it, so
        // the height must be set by hand, after the cells are in.
        row->setMinimumHeight(cells->sizeHint().height());
        // The lambda keeps its own copy of the account: the list it comes from is a local of
        // apply() and is gone by the time of a click.
        connect(row, &QPushButton::clicked, this, [this, account] { openAccount(account); });
        rows->addWidget(row);
        if (i + 1 < accounts.size())
            rows->addWidget(dividerLine(card));
    }
    m_column->addWidget(card);
}

void AccountGroupDetailScreen::addEmptyCard()
{
    QFrame *card = GroupLook::card(QStringLiteral("groupEmptyCard"), m_body);
    auto *inner = new QVBoxLayout(card);
    inner->setContentsMargins(20, 24, 20, 24);
    inner->addWidget(iconLabel(Icons::folderOpen, 36, Ink::faint(), card), 0, Qt::AlignHCenter);
    auto *title = new QLabel(QStringLiteral("No accounts or sub-groups"), card);
    title->setAlignment(Qt::AlignCenter);
    // Starts from the label's own font so that only the weight changes.
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    inner->addWidget(title);
    auto *text = roleLabel(QStringLiteral("This group has no ledger accounts or child groups yet."), TextRole::Muted,
                           card);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    inner->addWidget(text);
    m_column->addWidget(card);
}

void AccountGroupDetailScreen::openAccount(const Json &account)
{
    const QString id = BookWidgets::text(account, "id");
    // Repeats the check made while building the row, because a row without an id still has its
    // click connected. Without a navigator nothing opens either.
    if (id.isEmpty())
        return;
    if (Navigator *nav = navigator())
        (void)nav->push(new AccountLedgerScreen(m_storeId, m_financialYearId, id, BookWidgets::text(account, "name")));
}
