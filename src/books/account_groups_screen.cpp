/*
 * Lists a store's account groups, opens one on a tap and creates new ones; it also holds the row
 * reads and the save step that turns a write's outcome into words for a form. A load runs from
 * fetch() through BooksRows::groups() to apply(), which gets the readable rows and the number of
 * skipped ones in one Json and builds a button per row. The column shares given to the base class
 * in the constructor have to agree with the ones apply() gives the cells.
 */
#include "books/account_groups_screen.h"
#include "books/account_ledger_screen.h"
#include "books/account_group_detail_screen.h"
#include "books/account_group_look.h"
#include "books/book_list_place.h"
#include "books/book_widgets.h"
#include "books/create_group_dialog.h"
#include "core/format.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/busy_button.h"
#include "ui/theme/icons.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/navigation/screen_names.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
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

// ---- saving ----

QCoro::Task<std::optional<QString>> BooksSaving::create(QCoro::Task<ApiCall::WriteOutcome> saving)
{
    // A failed request raises: the dialog's write road tells a refusal from an answer that never came.
    const ApiCall::WriteOutcome outcome = co_await std::move(saving);
    // The result is turned round here: a value means refused, no value means created. Callers must
    // therefore test whether there is a value, not whether the text is empty, as a refusal with an
    // empty message is still a refusal.
    if (!outcome.accepted)
        co_return outcome.message;
    co_return std::nullopt;
}

// ---- the rows of the two lists ----

namespace {
// The list reads of the books accept only status 200; the rows must be whole records.
QCoro::Task<ReadableRecords> readBookRows(QString path, Json body, QString fallback)
{
    const ApiCall::Options options{.rules = {.accept = ApiCall::Accept::OkOnly,
                                             .words = ApiCall::Words::MessageOnly,
                                             .fallback = std::move(fallback),
                                             .wholeEnvelope = true}};   // out of the co_await (GCC 12)
    const RecordCheck readable = BooksRows::isRecord;
    co_return co_await ApiCall::records(ApiCall::ReadVerb::Post, std::move(path), std::move(body), options, readable);
}
} // namespace

bool BooksRows::isRecord(const Json &row)
{
    // value() yields null for a missing name, and null is no text, so a missing and a null name
    // both fail. {"id": 7, "name": "Cash"} passes and {"id": 7} does not; an empty name passes.
    return holdsTextOrNumber(row, "id") && row.value("name", Json()).is_string();
}

QCoro::Task<ReadableRecords> BooksRows::groups(QString storeId)
{
    // This is a plain function that hands on the task. The path, body and fallback go into
    // readBookRows by value and so live in its coroutine, which lets the arguments here end at
    // once.
    return readBookRows(QStringLiteral("/account-groups/"), BooksApi::groupsListBody(storeId),
                        QStringLiteral("Failed to load Account Groups"));
}

QCoro::Task<ReadableRecords> BooksRows::accounts(QString storeId)
{
    return readBookRows(QStringLiteral("/accounts/"), BooksApi::accountsListBody(storeId),
                        QStringLiteral("Failed to load accounts"));
}

// ---- the list ----

AccountGroupsScreen::AccountGroupsScreen(QString storeId, QString financialYearId, QString label, QWidget *parent)
    : BookListScreen({.screenName = ScreenNames::AccountGroups,
                      .title = QStringLiteral("Account Groups"),
                      .prefix = QStringLiteral("groups"),
                      .createText = QStringLiteral("New Group"),
                      .createName = QStringLiteral("newGroupButton"),
                      .failureTitle = QStringLiteral("Failed to load Account Groups"),
                      .columns = {{QStringLiteral("Group Name"), 5},
                                  {QStringLiteral("Nature"), 2},
                                  {QStringLiteral("Parent Group"), 3}},
                      .last = {QStringLiteral("Accounts"), 70},
                      .emptyTitle = QStringLiteral("No account groups found"),
                      .emptyIcon = Icons::folderOpen},
                     std::move(storeId), std::move(financialYearId), label, parent)
{
    // The first load has to start here and not in the base constructor, where virtual calls would
    // not yet reach this class's fetch() and apply().
    refresh();
}

QCoro::Task<Json> AccountGroupsScreen::fetch()
{
    auto loading = BooksRows::groups(m_storeId);
    const ReadableRecords read = co_await std::move(loading);
    // A load hands over a single Json, so the rows and the skipped count travel as two keys that
    // apply() takes apart again.
    co_return Json::object({{"rows", read.records}, {"skipped", read.skipped}});
}

void AccountGroupsScreen::apply(Json data)
{
    // A reference into data, so data may be moved away only after the last use of rows, at the end
    // of this method.
    const Json &rows = data["rows"];
    const int skipped = data.value("skipped", 0);
    // Has to come before the first addRow(), as it starts the list over for this answer.
    m_list->restart(skipped);
    const qsizetype count = qsizetype(rows.size());
    for (qsizetype i = 0; i < count; ++i) {
        const Json &row = rows[size_t(i)];
        const QString name = BookWidgets::text(row, "name");
        const QString nature = BookWidgets::text(row, "nature");
        const QString natureLabel = BookWidgets::text(row, "nature_label");
        const QString parentName = BookWidgets::text(row, "parent_name");
        const Json countValue = row.value("accounts_count", Json());
        const qint64 accounts = countValue.is_number() ? qint64(countValue.get<double>()) : 0;
        QHBoxLayout *cells = nullptr;
        // The button has no text of its own, so its accessible name tells the whole row, for
        // example "Cash, Assets, parent none, 3 accounts".
        QPushButton *button = GroupLook::rowButton(
            QStringLiteral("%1, %2, parent %3, %4 accounts")
                .arg(name, natureLabel.isEmpty() ? QStringLiteral("no nature") : natureLabel,
                     parentName.isEmpty() ? QStringLiteral("none") : parentName)
                .arg(accounts),
            m_list->rowsBox(), &cells);
        button->setObjectName(QStringLiteral("groupRow%1").arg(i));
        auto *nameBox = new QHBoxLayout;
        nameBox->setSpacing(8);
        nameBox->addWidget(iconLabel(Icons::folderOpen, 18, Ink::muted(), button));
        nameBox->addWidget(GroupLook::cell(name, button), 1);
        cells->addWidget(BookWidgets::column(nameBox, button), 5);
        auto *natureBox = new QHBoxLayout;
        // The label decides whether there is a chip at all; the separate "nature" value just picks
        // its colours.
        if (natureLabel.isEmpty()) {
            natureBox->addWidget(BookWidgets::natureSquare(button));
        } else {
            const auto [colour, fill] = BookWidgets::natureColours(nature);
            QLabel *chip = GroupLook::chipLabel(natureLabel, colour, fill, button);
            chip->setObjectName(QStringLiteral("natureChip"));
            natureBox->addWidget(chip);
        }
        natureBox->addStretch();
        cells->addWidget(BookWidgets::column(natureBox, button), 2);
        QLabel *parentCell = parentName.isEmpty() ? GroupLook::cell(QStringLiteral("\u2013"), button, Kit::Line::field)
                                                  : GroupLook::cell(parentName, button, Kit::Words::body);
        parentCell->setObjectName(QStringLiteral("parentCell"));
        cells->addWidget(parentCell, 3);
        QLabel *countCell = GroupLook::cell(QString::number(accounts), button,
                                            accounts < 1 ? Kit::Words::faint : Kit::Words::text);
        countCell->setObjectName(QStringLiteral("countCell"));
        // cell() made the label ignore its width. This undoes that, so the count keeps the 70 px
        // which the constructor gave the last column's title.
        countCell->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        countCell->setFixedWidth(70);
        countCell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cells->addWidget(countCell);
        // Read after the last cell is in, since the button does not take its height from the
        // layout inside it.
        button->setMinimumHeight(cells->sizeHint().height());
        // row is copied into the lambda, because the rows are moved on with data below and a
        // reference would dangle by the time of a click.
        connect(button, &QPushButton::clicked, this, [this, row] { openGroup(row); });
        // The flag marks the last row: with three rows it is true for i = 2.
        m_list->addRow(button, i + 1 == count);
    }
    setEmpty(count == 0);
    setData(std::move(data));
}

void AccountGroupsScreen::openGroup(const Json &row)
{
    // No check of the id is needed here, unlike for an account in the group detail: the rows come
    // through isRecord(), which asks for an id and a name.
    if (Navigator *nav = navigator())
        (void)nav->push(new AccountGroupDetailScreen(m_storeId, m_financialYearId, BookWidgets::text(row, "id"),
                                                     BookWidgets::text(row, "name")));
}

QCoro::Task<> AccountGroupsScreen::create()
{
    // The dialog's callback holds this copy rather than the screen, so it does not depend on the
    // screen still being there when the form is sent.
    const QString storeId = m_storeId;
    auto *dialog = new CreateGroupDialog([storeId](const WritePass &pass, QString name, QString nature) {
        return BooksSaving::create(BooksApi::createGroup(pass, storeId, name, nature));
    });
    co_await showCreateDialog(dialog, QStringLiteral("createGroupCard"));
}
