/*
 * Fills the shared list page with a store's ledger accounts. The constructor hands captions and
 * names to BookListScreen and starts the first refresh, which runs fetch() and then apply().
 * fetch() joins two answers, accounts and groups, into one Json object; apply() rebuilds the rows
 * from it and keeps the groups for the create dialog. A click on a row opens that account's
 * ledger, while create() shows the dialog and leaves the reload to the base class. The column
 * shares given in the constructor have to match those apply() gives the cells.
 */
#include "books/accounts_screen.h"
#include "books/account_group_look.h"
#include "books/account_groups_screen.h"
#include "books/account_ledger_screen.h"
#include "books/book_list_place.h"
#include "books/book_widgets.h"
#include "books/create_account_dialog.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "ui/kit/badge_look.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/busy_button.h"
#include "ui/theme/icons.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/navigation/screen_names.h"
#include "ui/kit/tone.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace AccountLook {
// The Ignored policy with a zero minimum width keeps a long text from widening its column, so
// cells stay under their captions. Plain text shows a name such as "<b>Rent</b>" as typed instead
// of reading it as markup.
QLabel *cell(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setMinimumWidth(0);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

// Expects the words kindOf() returns; "GENERAL" and any other word take the neutral badge.
void kindBadge(QLabel *chip, const QString &kind)
{
    if (kind == QStringLiteral("BANK"))
        Kit::asBadge(chip, Kit::Role::info, Kit::BadgeGround::fill);
    else if (kind == QStringLiteral("CASH"))
        Kit::asBadge(chip, Kit::Role::positive, Kit::BadgeGround::fill);
    else if (kind == QStringLiteral("CONTROL"))
        Kit::asBadge(chip, Hue::violet, Kit::BadgeGround::fill);
    else
        Kit::asBadge(chip, Kit::Role::neutral, Kit::BadgeGround::fill);
}
} // namespace AccountLook

QString AccountsScreen::kindOf(const Json &account)
{
    // The comparison with Json(true) is strict: 1 or "true" does not set a flag, and a row that is
    // no object has none, so it ends as GENERAL.
    const auto set = [&](const char *key) { return account.is_object() && account.value(key, Json()) == Json(true); };
    // The order decides when several flags are set: an account with both is_bank and is_control
    // true is shown as BANK.
    if (set("is_bank"))
        return QStringLiteral("BANK");
    if (set("is_cash"))
        return QStringLiteral("CASH");
    if (set("is_control"))
        return QStringLiteral("CONTROL");
    return QStringLiteral("GENERAL");
}

AccountsScreen::AccountsScreen(QString storeId, QString financialYearId, QString label, QWidget *parent)
    : BookListScreen({.screenName = ScreenNames::Accounts,
                      .title = QStringLiteral("Chart of Accounts"),
                      .prefix = QStringLiteral("accounts"),
                      .createText = QStringLiteral("New Account"),
                      .createName = QStringLiteral("newAccountButton"),
                      .failureTitle = QStringLiteral("Failed to load Accounts"),
                      .columns = {{QStringLiteral("Account Name"), 6},
                                  {QStringLiteral("Group"), 3},
                                  {QStringLiteral("Nature"), 2}},
                      .last = {QStringLiteral("Type"), 84},
                      .emptyTitle = QStringLiteral("No accounts found"),
                      .emptyIcon = Icons::book},
                     std::move(storeId), std::move(financialYearId), label, parent)
{
    // The first load starts here and not in the base constructor, because virtual calls made there
    // would not reach this class's fetch() and apply().
    refresh();
}

// Collects both answers before it decides what failed. Members are read before the first co_await;
// after it the coroutine works on its own locals.
QCoro::Task<Json> AccountsScreen::fetch()
{
    // Both lists are asked at once; the screen waits for both.
    auto accountsCall = BooksRows::accounts(m_storeId);
    // A QCoro task starts running when it is called, so this request is under way before the
    // accounts are awaited below.
    auto groupsCall = BooksRows::groups(m_storeId);
    ReadableRecords accounts;
    ReadableRecords groups;
    std::exception_ptr accountsFailure;
    std::exception_ptr groupsFailure;
    QString groupsRefusal;
    // The failure is kept rather than thrown at once, so the groups call is still awaited and its
    // outcome is known before one of the two is raised.
    try {
        accounts = co_await std::move(accountsCall);
    } catch (...) {
        accountsFailure = std::current_exception();
    }
    try {
        groups = co_await std::move(groupsCall);
    } catch (const ApiRefusal &refusal) {
        // A refused groups list does not stop the accounts; the dialog shows why it has no groups.
        groupsRefusal = refusal.message();
    } catch (...) {
        groupsFailure = std::current_exception();
    }
    // An exception_ptr does not tell its type, so the failure is rethrown and caught again to
    // learn whether it is a refusal. It must not be null, which the caller tests first.
    const auto refused = [](std::exception_ptr failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const ApiRefusal &) {
            return true;
        } catch (...) {
            return false;
        }
    };
    // The order ranks the failures: an accounts failure that is no refusal, then a groups failure
    // that is no refusal, then the refusal of the accounts. With accounts refused and groups
    // failing otherwise, the groups failure is the one raised.
    if (accountsFailure && !refused(accountsFailure))
        std::rethrow_exception(accountsFailure);
    if (groupsFailure)
        std::rethrow_exception(groupsFailure);
    if (accountsFailure)
        std::rethrow_exception(accountsFailure);
    // Groups that cannot be read are not offered in the dialog; the count under the list is the accounts'.
    co_return Json::object({{"accounts", accounts.records},
                            {"skipped", accounts.skipped},
                            {"groups", groups.records},
                            {"groups_refusal", groupsRefusal.toStdString()}});
}

void AccountsScreen::apply(Json data)
{
    // The dialog's groups are replaced together with the rows, so both come from the same answer.
    m_groups.clear();
    for (const Json &row : data["groups"])
        m_groups.append(row);
    m_groupsRefusal = BookWidgets::text(data, "groups_refusal");
    const Json &accounts = data["accounts"];
    const int skipped = data.value("skipped", 0);
    // Must come before the first addRow(): it deletes the rows of the previous answer, and new
    // ones would otherwise be appended below them.
    m_list->restart(skipped);
    for (size_t i = 0; i < accounts.size(); ++i) {
        const Json &account = accounts[i];
        const QString id = BookWidgets::text(account, "id");
        const QString name = BookWidgets::text(account, "name");
        const QString group = BookWidgets::text(account, "group_name");
        const QString nature = BookWidgets::text(account, "nature");
        const QString kind = kindOf(account);
        QHBoxLayout *cells = nullptr;
        QPushButton *row = GroupLook::rowButton(QStringLiteral("%1, %2, %3, %4").arg(name, group, nature, kind),
                                                m_list->rowsBox(), &cells);
        row->setObjectName(QStringLiteral("accountRow%1").arg(i));
        // Without an id there is no ledger to open. The row drops its focus and hand cursor, and
        // openAccount() ignores a click on it.
        if (id.isEmpty()) {
            row->setFocusPolicy(Qt::NoFocus);
            row->unsetCursor();
        }
        auto *nameBox = new QHBoxLayout;
        nameBox->setSpacing(8);
        nameBox->addWidget(iconLabel(Icons::book, 18, Ink::muted(), row));
        nameBox->addWidget(AccountLook::cell(name, row), 1);
        // The stretches 6, 3 and 2 and the fixed 84 below repeat the constructor's columns; a
        // change in one place needs the same change in the other, or cells and captions drift
        // apart.
        cells->addWidget(BookWidgets::column(nameBox, row), 6);
        QLabel *groupCell = AccountLook::cell(group, row);
        Kit::words(groupCell, Kit::Words::muted);
        cells->addWidget(groupCell, 3);
        auto *natureBox = new QHBoxLayout;
        if (nature.isEmpty()) {
            natureBox->addWidget(BookWidgets::natureSquare(row));
        } else {
            QLabel *natureCell = AccountLook::cell(nature, row);
            natureCell->setObjectName(QStringLiteral("natureCell"));
            natureCell->setFont(AppTheme::textStyle(AppTheme::TextStyle::LabelSmall));
            Kit::words(natureCell, Kit::Words::muted);
            natureBox->addWidget(natureCell, 1);
        }
        natureBox->addStretch();
        cells->addWidget(BookWidgets::column(natureBox, row), 2);
        auto *kindBox = new QWidget(row);
        kindBox->setFixedWidth(84);
        auto *kindRow = new QHBoxLayout(kindBox);
        kindRow->setContentsMargins(0, 0, 0, 0);
        kindRow->addStretch();
        auto *chip = new QLabel(kind, kindBox);
        chip->setObjectName(QStringLiteral("kindChip"));
        QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
        font.setBold(true);
        chip->setFont(font);
        AccountLook::kindBadge(chip, kind);
        kindRow->addWidget(chip);
        cells->addWidget(kindBox);
        // A QPushButton takes its size hint from its own text and icon, not from a layout placed
        // in it, so the height the cells need is set by hand.
        row->setMinimumHeight(cells->sizeHint().height());
        // The account is captured as a copy because it lies inside `data`, which is moved away at
        // the end of this method while the row lives on.
        connect(row, &QPushButton::clicked, this, [this, account] { openAccount(account); });
        m_list->addRow(row, i + 1 == accounts.size());
    }
    setEmpty(accounts.empty());
    // Comes last because `accounts` and `account` refer into `data`; neither may be read once it
    // has been moved.
    setData(std::move(data));
}

void AccountsScreen::openAccount(const Json &account)
{
    // Both texts are taken from the row itself, so the ledger gets its title without another
    // request.
    const QString id = BookWidgets::text(account, "id");
    if (id.isEmpty())
        return;
    if (Navigator *nav = navigator())
        (void)nav->push(new AccountLedgerScreen(m_storeId, m_financialYearId, id, BookWidgets::text(account, "name")));
}

QCoro::Task<> AccountsScreen::create()
{
    // The dialog's callback captures a copy of the store id instead of `this`, so it does not
    // depend on the screen still being there when the write runs.
    const QString storeId = m_storeId;
    // The dialog is made without a parent; showCreateDialog() passes it to the overlay host or
    // deletes it when there is none.
    auto *dialog = new CreateAccountDialog(m_groups, m_groupsRefusal,
                                           [storeId](const WritePass &pass, QString name, QString groupId,
                                                     BooksApi::AccountType type) {
                                               return BooksSaving::create(
                                                   BooksApi::createAccount(pass, storeId, name, groupId, type));
                                           });
    co_await showCreateDialog(dialog, QStringLiteral("createAccountCard"));
}
