#include "books/account_groups_screen.h"
#include "books/account_ledger_screen.h"
#include "books/book_widgets.h"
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
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace GroupLook {
QLabel *cell(const QString &text, QWidget *parent, const QColor &colour = QColor())
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setMinimumWidth(0);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    if (colour.isValid())
        setLabelColor(label, colour);
    return label;
}

QFrame *card(const QString &name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    setOutlinedPanel(frame, 12, AppTheme::palette().surface);
    return frame;
}

// A row that can be tapped and reached by Tab; its cells go into the answered layout.
QPushButton *rowButton(const QString &accessible, QWidget *parent, QHBoxLayout **cells)
{
    auto *row = new QPushButton(parent);
    row->setAccessibleName(accessible);
    row->setCursor(Qt::PointingHandCursor);
    setStyleProperty(row, "variant", QStringLiteral("bare"));
    row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; border-radius: 0; padding: 0; }"
                                      "QPushButton:hover { background: %1; }"
                                      "QPushButton:focus { background: %2; }")
                           .arg(AppTheme::palette().hover.name(), AppTheme::palette().accentFill.name()));
    // The row is as wide as the list, whatever its cells would ask.
    row->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    row->setMinimumWidth(1);
    *cells = new QHBoxLayout(row);
    (*cells)->setContentsMargins(16, 10, 16, 10);
    (*cells)->setSpacing(12);
    return row;
}

QLabel *chipLabel(const QString &text, const QColor &colour, const QColor &fill, QWidget *parent)
{
    auto *chip = new QLabel(text, parent);
    chip->setTextFormat(Qt::PlainText);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    font.setBold(true);
    chip->setFont(font);
    setLabelColor(chip, colour, fill);
    return chip;
}
} // namespace GroupLook

// ---- saving ----

QCoro::Task<std::optional<QString>> BooksSaving::create(QCoro::Task<ApiCall::WriteOutcome> saving)
{
    // A failed request raises: the dialog's write road tells a refusal from an answer that never came.
    const ApiCall::WriteOutcome outcome = co_await std::move(saving);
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
    co_return co_await ApiCall::records(ApiCall::Verb::Post, std::move(path), std::move(body), options, readable);
}
} // namespace

bool BooksRows::isRecord(const Json &row)
{
    return holdsTextOrNumber(row, "id") && row.value("name", Json()).is_string();
}

QCoro::Task<ReadableRecords> BooksRows::groups(QString storeId)
{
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
    : Screen(parent), m_storeId(std::move(storeId)), m_financialYearId(std::move(financialYearId))
{
    setObjectName(ScreenNames::AccountGroups);
    setTitle(QStringLiteral("Account Groups"));
    AppBar *bar = BookWidgets::titleBar(this, QStringLiteral("Account Groups"), label);
    bar->addAction(Icons::refresh, QStringLiteral("Refresh"), QStringLiteral("groupsRefresh"), [this] { refresh(); });
    QPushButton *create = BookWidgets::addCreateButton(bar, QStringLiteral("New Group"), QStringLiteral("newGroupButton"));
    connect(create, &QPushButton::clicked, this, [this] { spawn(createGroup()); });
    setHeader(bar);
    statePanel()->setFailureTitle(QStringLiteral("Failed to load Account Groups"));

    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *heading = new QWidget(page);
    heading->setObjectName(QStringLiteral("groupsHeading"));
    auto *headingRow = new QHBoxLayout(heading);
    headingRow->setContentsMargins(16, 10, 16, 10);
    headingRow->setSpacing(12);
    const QList<QPair<QString, int>> titles{{QStringLiteral("Group Name"), 5},
                                            {QStringLiteral("Nature"), 2},
                                            {QStringLiteral("Parent Group"), 3}};
    for (const auto &[text, share] : titles) {
        // Headings share the row's width by the stretch factors alone, as the rows' cells do.
        QLabel *title = BookWidgets::caption(text, heading);
        title->setMinimumWidth(0);
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        headingRow->addWidget(title, share);
    }
    auto *accounts = BookWidgets::caption(QStringLiteral("Accounts"), heading);
    accounts->setFixedWidth(70);
    accounts->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    headingRow->addWidget(accounts);

    auto *scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("groupsScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_rowsBox = new QWidget(scroll);
    auto *rowsColumn = new QVBoxLayout(m_rowsBox);
    rowsColumn->setContentsMargins(0, 0, 0, 16);
    rowsColumn->setSpacing(0);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(0);
    rowsColumn->addLayout(m_rows);
    rowsColumn->addStretch();
    scroll->setWidget(m_rowsBox);
    PullToRefresh::install(scroll, [this] { return !isLoading(); }, [this] { refresh(); });

    auto *listPlace = new QWidget(page);
    auto *listColumn = new QVBoxLayout(listPlace);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    listColumn->addWidget(heading);
    listColumn->addWidget(dividerLine(listPlace));
    listColumn->addWidget(scroll, 1);
    m_skipped = roleLabel(QString(), TextRole::Muted, listPlace);
    m_skipped->setObjectName(QStringLiteral("groupsSkipped"));
    m_skipped->setAlignment(Qt::AlignCenter);
    m_skipped->hide();
    listColumn->addWidget(m_skipped);
    column->addWidget(withEmptyState(listPlace, {.title = QStringLiteral("No account groups found"),
                                                 .icon = Icons::folderOpen,
                                                 .objectName = QStringLiteral("groupsEmpty")}),
                      1);
    contentLayout()->addWidget(page);
    refresh();
}

QCoro::Task<Json> AccountGroupsScreen::fetch()
{
    auto loading = BooksRows::groups(m_storeId);
    const ReadableRecords read = co_await std::move(loading);
    co_return Json::object({{"rows", read.records}, {"skipped", read.skipped}});
}

QString AccountGroupsScreen::errorTextFor(std::exception_ptr error) const
{
    if (failureKind(error) == FailureKind::Malformed)
        return ownerText(error);
    return ApiCall::failureText(error);
}

void AccountGroupsScreen::apply(Json data)
{
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto &c = AppTheme::palette();
    const Json &rows = data["rows"];
    const int skipped = data.value("skipped", 0);
    m_skipped->setText(skippedText(skipped));
    m_skipped->setVisible(skipped > 0);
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
        QPushButton *button = GroupLook::rowButton(
            QStringLiteral("%1, %2, parent %3, %4 accounts")
                .arg(name, natureLabel.isEmpty() ? QStringLiteral("no nature") : natureLabel,
                     parentName.isEmpty() ? QStringLiteral("none") : parentName)
                .arg(accounts),
            m_rowsBox, &cells);
        button->setObjectName(QStringLiteral("groupRow%1").arg(i));
        auto *nameBox = new QHBoxLayout;
        nameBox->setSpacing(8);
        nameBox->addWidget(iconLabel(Icons::folderOpen, 18, c.muted, button));
        nameBox->addWidget(GroupLook::cell(name, button), 1);
        cells->addWidget(BookWidgets::column(nameBox, button), 5);
        auto *natureBox = new QHBoxLayout;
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
        QLabel *parentCell = parentName.isEmpty() ? GroupLook::cell(QStringLiteral("\u2013"), button, c.lineStrong)
                                                  : GroupLook::cell(parentName, button, c.inkBody);
        parentCell->setObjectName(QStringLiteral("parentCell"));
        cells->addWidget(parentCell, 3);
        QLabel *countCell = GroupLook::cell(QString::number(accounts), button,
                                            accounts < 1 ? c.faint : AppTheme::palette().ink);
        countCell->setObjectName(QStringLiteral("countCell"));
        countCell->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        countCell->setFixedWidth(70);
        countCell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cells->addWidget(countCell);
        button->setMinimumHeight(cells->sizeHint().height());
        connect(button, &QPushButton::clicked, this, [this, row] { openGroup(row); });
        m_rows->addWidget(button);
        if (i + 1 < count)
            m_rows->addWidget(dividerLine(m_rowsBox));
    }
    setEmpty(count == 0);
    setData(std::move(data));
}

void AccountGroupsScreen::openGroup(const Json &row)
{
    if (Navigator *nav = navigator())
        (void)nav->push(new AccountGroupDetailScreen(m_storeId, m_financialYearId, BookWidgets::text(row, "id"),
                                                     BookWidgets::text(row, "name")));
}

QCoro::Task<> AccountGroupsScreen::createGroup()
{
    QPointer<OverlayHost> host = OverlayHost::of(this);
    if (!host)
        co_return;
    QPointer<AccountGroupsScreen> self(this);
    const QString storeId = m_storeId;
    auto *dialog = new CreateGroupDialog([storeId](QString name, QString nature) {
        return BooksSaving::create(BooksApi::createGroup(storeId, name, nature));
    });
    const DialogOptions dialogOptions{.objectName = QStringLiteral("createGroupCard")};
    const std::optional<QVariant> closed = co_await host->showDialog(dialog, dialogOptions);
    // Created, or no answer in time: the list shows whether it was.
    if (self && closed && closed->toBool())
        self->refresh();
}

// ---- the dialog ----

const QStringList &CreateGroupDialog::natures()
{
    static const QStringList list{QStringLiteral("ASSET"), QStringLiteral("LIABILITY"), QStringLiteral("INCOME"),
                                  QStringLiteral("EXPENSE"), QStringLiteral("EQUITY")};
    return list;
}

CreateGroupDialog::CreateGroupDialog(Save save, QWidget *parent)
    : FormDialog(QStringLiteral("group"), QStringLiteral("Create Account Group"), QStringLiteral("Create"), parent),
      m_save(std::move(save))
{
    setObjectName(QStringLiteral("createGroupDialog"));
    setThing(QStringLiteral("account group"));
    setFixedWidth(400);
    formLayout()->addWidget(roleLabel(QStringLiteral("Name"), TextRole::FieldLabel, this));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("groupName"));
    m_name->setAccessibleName(QStringLiteral("Name"));
    formLayout()->addWidget(m_name);
    saveOnReturn(m_name);
    formLayout()->addWidget(roleLabel(QStringLiteral("Nature"), TextRole::FieldLabel, this));
    m_nature = new QComboBox(this);
    m_nature->setObjectName(QStringLiteral("groupNature"));
    m_nature->setAccessibleName(QStringLiteral("Nature"));
    m_nature->addItems(natures());
    formLayout()->addWidget(m_nature);
    // The buttons were made before the fields: Tab goes top to bottom.
    if (auto *cancel = findChild<QPushButton *>(QStringLiteral("groupCancelButton"))) {
        setTabOrder(m_nature, cancel);
        setTabOrder(cancel, saveButton());
    }
    setFocusPolicy(Qt::TabFocus);
    setFocusProxy(m_name);
}

std::variant<QString, FormDialog::Saving> CreateGroupDialog::prepareSave()
{
    const QString name = m_name->text().trimmed();
    if (name.isEmpty())
        return QStringLiteral("Please enter a group name");
    return Saving([save = m_save, name, nature = m_nature->currentText()]() { return save(name, nature); });
}

// ---- the detail ----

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
    PullToRefresh::install(m_scroll, [this] { return !isLoading(); }, [this] { refresh(); });
    contentLayout()->addWidget(m_scroll);
    refresh();
}

QCoro::Task<Json> AccountGroupDetailScreen::fetch()
{
    auto loading = BooksApi::groupDetail(m_storeId, m_financialYearId, m_groupId);
    co_return co_await std::move(loading);
}

QString AccountGroupDetailScreen::errorTextFor(std::exception_ptr error) const
{
    return ApiCall::failureText(error);
}

void AccountGroupDetailScreen::apply(Json data)
{
    // A fresh page each time; the scroll area deletes the one it held.
    m_body = new QWidget(m_scroll);
    m_column = new QVBoxLayout(m_body);
    m_column->setContentsMargins(20, 16, 20, 24);
    m_column->setSpacing(10);
    m_scroll->setWidget(m_body);
    setData(data);
    if (!data.is_object())
        return;
    const auto &c = AppTheme::palette();
    const auto &extra = AppTheme::palette();

    // Header: name, nature and parent, the closing balance at the right.
    auto *header = new QHBoxLayout;
    auto *names = new QVBoxLayout;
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
    auto *aboutLabel = roleLabel(about.join(QStringLiteral("  |  ")), TextRole::Muted, m_body);
    aboutLabel->setObjectName(QStringLiteral("groupAbout"));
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
    setLabelColor(closingValue, BookWidgets::balanceColour(data, "group_closing_balance_type"));
    closing->addWidget(closingValue, 0, Qt::AlignRight);
    header->addLayout(closing);
    m_column->addLayout(header);

    const Json subGroups = data.value("sub_groups", Json::array());
    const Json accounts = data.value("accounts", Json::array());
    const bool hasSubGroups = subGroups.is_array() && !subGroups.empty();
    const bool hasAccounts = accounts.is_array() && !accounts.empty();
    if (hasSubGroups) {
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
            row->addWidget(iconLabel(Icons::returnArrow, 16, c.muted, card));
            row->addWidget(GroupLook::cell(BookWidgets::text(group, "name"), card), 1);
            const Json countValue = group.is_object() ? group.value("accounts_count", Json()) : Json();
            const qint64 n = countValue.is_number() ? qint64(countValue.get<double>()) : 0;
            QLabel *chip = GroupLook::chipLabel(QString::number(n) + QStringLiteral(" accounts"), c.info, c.accentFill,
                                                card);
            chip->setObjectName(QStringLiteral("subGroupCount"));
            row->addWidget(chip);
            rows->addLayout(row);
            if (i + 1 < subGroups.size())
                rows->addWidget(dividerLine(card));
        }
        m_column->addWidget(card);
    }
    if (hasAccounts) {
        m_column->addSpacing(6);
        m_column->addWidget(BookWidgets::caption(QStringLiteral("DIRECT ACCOUNTS"), m_body));
        QFrame *card = GroupLook::card(QStringLiteral("accountsCard"), m_body);
        auto *rows = new QVBoxLayout(card);
        rows->setContentsMargins(0, 4, 0, 4);
        rows->setSpacing(0);
        auto *heading = new QHBoxLayout;
        heading->setContentsMargins(16, 8, 16, 8);
        heading->setSpacing(12);
        const QList<QPair<QString, int>> titles{{QStringLiteral("ACCOUNT"), 4},
                                                {QStringLiteral("OPENING"), 2},
                                                {QStringLiteral("MOVEMENT"), 3},
                                                {QStringLiteral("CLOSING"), 2}};
        for (const auto &[text, share] : titles) {
            QLabel *h = BookWidgets::caption(text, card);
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
            if (id.isEmpty()) {
                row->setCursor(Qt::ArrowCursor);
                row->setFocusPolicy(Qt::NoFocus);
            }
            cells->addWidget(GroupLook::cell(BookWidgets::text(account, "name"), row, extra.ink), 4);
            QLabel *opening = GroupLook::cell(
                BookWidgets::balanceText(account, "opening_balance", "opening_balance_type"), row, c.positiveDeep);
            opening->setObjectName(QStringLiteral("openingCell"));
            cells->addWidget(opening, 2);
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
                                            row, c.positiveDeep);
            debit->setObjectName(QStringLiteral("debitCell"));
            QLabel *credit = GroupLook::cell(BookWidgets::movementText(QStringLiteral("-"),
                                                                       moved("credit", "movement_credit")),
                                             row, c.negative);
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
            row->setMinimumHeight(cells->sizeHint().height());
            connect(row, &QPushButton::clicked, this, [this, account] { openAccount(account); });
            rows->addWidget(row);
            if (i + 1 < accounts.size())
                rows->addWidget(dividerLine(card));
        }
        m_column->addWidget(card);
    }
    if (!hasSubGroups && !hasAccounts) {
        QFrame *card = GroupLook::card(QStringLiteral("groupEmptyCard"), m_body);
        auto *inner = new QVBoxLayout(card);
        inner->setContentsMargins(20, 24, 20, 24);
        inner->addWidget(iconLabel(Icons::folderOpen, 36, c.faint, card), 0, Qt::AlignHCenter);
        auto *title = new QLabel(QStringLiteral("No accounts or sub-groups"), card);
        title->setAlignment(Qt::AlignCenter);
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
    m_column->addStretch();
}

void AccountGroupDetailScreen::openAccount(const Json &account)
{
    const QString id = BookWidgets::text(account, "id");
    if (id.isEmpty())
        return;
    if (Navigator *nav = navigator())
        (void)nav->push(new AccountLedgerScreen(m_storeId, m_financialYearId, id, BookWidgets::text(account, "name")));
}
