/*
 * Shows a store's staff under a banner and lets the user add a member, change a role or register a
 * face. fetch() loads roles and staff together into one Json, and apply() spreads it over m_roles
 * and the list model. A row's menu keeps the member's id and not the row, as the list can be
 * replaced while a menu or sheet is open or a write is running. The sheet and write coroutines
 * check a QPointer to the screen after waiting, before they touch it. A role change shows in the
 * list at once and is taken back if the write fails.
 */
#include "settings/staff_management_screen.h"
#include "core/spawn.h"
#include "settings/settings_api.h"
#include "core/write_once.h"
#include "settings/create_staff_bottom_sheet.h"
#include "settings/face_registration_screen.h"
#include "settings/staff_list_view.h"
#include "settings/staff_roster.h"
#include "ui/kit/badge_look.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/kit/banner.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/theme/svg_icon.h"
#include "ui/translated_text.h"
#include "ui/kit/widgets.h"
#include "ui/kit/write_button.h"
#include "ui/kit/round_button.h"
#include "ui/kit/control_look.h"
#include "ui/kit/panel.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {
constexpr int kBannerHeight = 120;

// The table's headings, over the columns the rows paint.
class StaffTableHeader : public QWidget
{
public:
    StaffTableHeader(StaffListView *list, QWidget *parent) : QWidget(parent), m_list(list) { setFixedHeight(38); }

    QStringList headings() const { return {QStringLiteral("NAME"), QStringLiteral("ROLE"), QStringLiteral("CONTACT"), QString()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Ground::quiet());
        p.setPen(Edge::divider());
        p.drawLine(0, height() - 1, width(), height() - 1);
        QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Ink::muted());
        // Uses the list's row width and not this widget's own, so the headings stand over the
        // painted columns even where the list leaves room for its scroll bar. The fourth text is
        // empty: the action button has no heading.
        const QList<QRect> cells = StaffListView::columnRects(QRect(0, 0, m_list->rowWidth(), height()));
        const QStringList texts = headings();
        for (int i = 0; i < cells.size() && i < texts.size(); ++i)
            p.drawText(cells[i], Qt::AlignVCenter | Qt::AlignLeft, texts[i]);
    }

private:
    StaffListView *m_list;
};

QToolButton *roundButton(QStringView icon, const QString &name, const QString &objectName, Kit::Tone fill,
                         Kit::Tone ink, QWidget *parent)
{
    constexpr int kSize = 44;
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(kSize, kSize);
    button->setIconSize(QSize(kSize / 2, kSize / 2));
    button->setIcon(QIcon(svgIconPixmap(icon, kSize / 2, ink.color(), 2.0)));
    Kit::ground(button, Kit::Panel::round, fill);
    Kit::focusRing(button, Kit::Role::neutral);
    return button;
}

TranslatedText *smallLabel(const QString &text, QWidget *parent)
{
    auto *label = new TranslatedText(text, parent);
    // Its inner label takes the looks from a style sheet: a font set on the view does not reach it.
    Kit::words(label, Kit::Tone(), Kit::Size::small, Kit::Weight::bold);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

// Both loads run at once; the first failure to arrive is the one shown.
struct Loads
{
    std::exception_ptr firstFailure;
    QList<Json> roles;
    QList<Json> staff;
};

// Runs one load and stores its list in the member of Loads that `into` points to. An exception is
// kept in `loads` instead of leaving the coroutine, so fetch() can await both loads to the end.
// The task and the shared pointer are taken by value and live in the coroutine's frame, which
// keeps the storage for the results alive while either load runs.
QCoro::Task<> collect(QCoro::Task<QList<Json>> task, std::shared_ptr<Loads> loads, QList<Json> Loads::*into)
{
    try {
        (*loads).*into = co_await std::move(task);
    } catch (...) {
        // Arrival counts, not the order of awaiting: if staff fails first and roles after it, the
        // staff failure is the one thrown.
        if (!loads->firstFailure)
            loads->firstFailure = std::current_exception();
    }
}

Json listOf(const QList<Json> &maps)
{
    // Started as an array so that an empty list becomes [] and not null.
    Json list = Json::array();
    for (const Json &map : maps)
        list.push_back(map);
    return list;
}
} // namespace

StaffManagementScreen::StaffManagementScreen(QString storeId, QWidget *parent)
    : Screen(parent), m_storeId(std::move(storeId))
{
    setObjectName(QStringLiteral("StaffManagementScreen"));
    setTitle(QStringLiteral("Staff Management"));

    m_banner = buildBanner();
    setHeader(m_banner);

    auto *body = new QWidget(this);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_staff = new StaffListModel(this);
    m_list = new StaffListView(body);
    m_tableHeader = new StaffTableHeader(m_list, body);
    m_tableHeader->setObjectName(QStringLiteral("staffTableHeader"));
    column->addWidget(m_tableHeader);
    m_list->setObjectName(QStringLiteral("staffList"));
    m_list->setAccessibleName(QStringLiteral("Staff"));
    m_list->setModel(m_staff);
    PullToRefresh::install(m_list, [this] { return !isLoading(); }, [this] { refresh(); });
    connect(m_list, &CardGridView::controlTriggered, this, [this](const QModelIndex &index, int) {
        QMenu *menu = actionMenu(index.row(), this);
        // The menu's parent is the screen, so without this attribute a closed menu would stay in
        // memory until the screen goes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        const QList<CardControl> controls = m_list->controls(index);
        // The menu opens at the lower left corner of the button. A row that reports no control
        // falls back to its whole rectangle.
        const QRect at = controls.isEmpty() ? m_list->visualRect(index) : controls.first().rect.toRect();
        menu->popup(m_list->viewport()->mapToGlobal(at.bottomLeft()));
        // Marks the first entry, so the keyboard can go on from there at once.
        menu->setActiveAction(menu->actions().value(0));
    });
    column->addWidget(withEmptyState(m_list, {.title = QStringLiteral("No Staff Members"),
                                              .text = QStringLiteral("Add staff to manage your store"),
                                              .icon = Icons::people,
                                              .objectName = QStringLiteral("staffEmptyState")}),
                      1);
    setContent(body);
    setFocusProxy(m_list);

    // The width settles table or cards before the first load. refresh() comes last, because
    // apply() writes to the model made above.
    layoutBody();
    refresh();
}

QWidget *StaffManagementScreen::buildBanner()
{
    // The banner's ground: a pale strip with a large faint group pictogram at its right edge.
    const Kit::BannerWash::Mark mark{.icon = Icons::people, .fromRight = 255, .top = 65, .alpha = 14};
    auto *banner = new Kit::BannerWash(mark, this);
    banner->setObjectName(QStringLiteral("staffBanner"));
    banner->setFixedHeight(kBannerHeight);
    auto *row = new QHBoxLayout(banner);
    row->setContentsMargins(20, 12, 20, 12);
    row->setSpacing(16);

    auto *back = new Kit::BackButton(Kit::Stand::banner, banner);
    connect(back, &QToolButton::clicked, this, [this] { AppBar::leavePage(this); });
    row->addWidget(back);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(6);
    titles->addStretch();
    auto *title = new TranslatedText(QStringLiteral("Staff"), banner);
    title->setObjectName(QStringLiteral("staffTitle"));
    Kit::words(title, Kit::Tone(), Kit::Size::headline, Kit::Weight::bold);
    titles->addWidget(title, 0, Qt::AlignLeft);
    auto *tag = smallLabel(QStringLiteral("MANAGEMENT"), banner);
    tag->setObjectName(QStringLiteral("staffTag"));
    Kit::asBadgeFrame(tag, Kit::Role::accent);
    titles->addWidget(tag, 0, Qt::AlignLeft);
    titles->addStretch();
    row->addLayout(titles, 1);

    // Adds a caption over a round button as one more column of the row. It captures by reference,
    // which holds because it is called within buildBanner() and not stored.
    const auto action = [&](const QString &label, QStringView icon, const QString &name, const QString &objectName,
                            Kit::Tone fill, Kit::Tone ink) {
        auto *column = new QVBoxLayout;
        column->setSpacing(4);
        column->addStretch();
        column->addWidget(smallLabel(label, banner), 0, Qt::AlignHCenter);
        auto *button = roundButton(icon, name, objectName, fill, ink, banner);
        column->addWidget(button, 0, Qt::AlignHCenter);
        column->addStretch();
        row->addLayout(column);
        return button;
    };
    auto *refreshButton = action(QStringLiteral("REFRESH"), Icons::refresh, QStringLiteral("Refresh"),
                                 QStringLiteral("refreshStaffButton"), Kit::Fill::surface, Kit::Words::text);
    connect(refreshButton, &QToolButton::clicked, this, [this] { refresh(); });
    auto *add = action(QStringLiteral("NEW"), Icons::add, QStringLiteral("Add staff member"),
                       QStringLiteral("addStaffButton"), Kit::Role::accent, Kit::Words::onColour);
    connect(add, &QToolButton::clicked, this, [this] { spawn(openAddStaff()); });
    return banner;
}

// A QCoro task runs up to its first suspension as soon as it is called, so both requests are under
// way before the first co_await, and the wait is that of the slower one. Staff is awaited even
// when roles failed, since collect() does not throw. One failure fails the whole fetch: the list
// that did arrive is not passed on.
QCoro::Task<Json> StaffManagementScreen::fetch()
{
    auto loads = std::make_shared<Loads>();
    const QString storeId = m_storeId;
    QCoro::Task<> roles = collect(SettingsApi::fetchUserRoles(storeId), loads, &Loads::roles);
    QCoro::Task<> staff = collect(SettingsApi::fetchStaff(storeId), loads, &Loads::staff);
    co_await std::move(roles);
    co_await std::move(staff);
    if (loads->firstFailure)
        std::rethrow_exception(loads->firstFailure);
    co_return Json{{"roles", listOf(loads->roles)}, {"staff", listOf(loads->staff)}};
}

// Expects the object built by fetch(), with arrays under "roles" and "staff". `data` is moved into
// setData() last, because the lines before it still read from it.
void StaffManagementScreen::apply(Json data)
{
    m_roles.clear();
    for (const Json &role : data["roles"])
        m_roles.append(role);
    m_staff->replaceRecords(data["staff"]);
    setEmpty(m_staff->rowCount() == 0);
    setData(std::move(data));
}

bool StaffManagementScreen::showsTable() const { return m_list->isWide(); }

void StaffManagementScreen::layoutBody()
{
    // A width of exactly kTableWidth still gives cards. The headings go with the table, as cards
    // have no columns.
    const bool wide = width() > kTableWidth;
    m_list->setWide(wide);
    m_tableHeader->setVisible(wide);
}

void StaffManagementScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    layoutBody();
}

// Builds the entries for one row and leaves showing the menu to the caller; `parent` owns it. The
// id is read now and copied into the entries that need the member later.
QMenu *StaffManagementScreen::actionMenu(int row, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("staffActionMenu"));
    const Json member = m_staff->record(row);
    const Json staffId = member.is_object() ? member.value("id", Json()) : Json();
    QPointer<StaffManagementScreen> self(this);
    // The row may have moved by the time an entry is chosen: the member is found again by id.
    const auto rowNow = [self, staffId] { return self ? self->m_staff->rowOf(staffId) : -1; };
    QAction *role = menu->addAction(QIcon(svgIconPixmap(Icons::edit, 18, Ink::muted(), 2.0)), QStringLiteral("Edit Role"));
    role->setData(QStringLiteral("role"));
    connect(role, &QAction::triggered, this, [this, rowNow] {
        // A row of -1 means that the member has left the list since the menu opened, and the entry
        // does nothing.
        if (const int r = rowNow(); r >= 0)
            spawn(openRolePicker(r));
    });
    QAction *attendance = menu->addAction(QIcon(svgIconPixmap(Icons::calendar, 18, Ink::muted(), 2.0)),
                                          QStringLiteral("View Attendance"));
    attendance->setData(QStringLiteral("attendance"));
    connect(attendance, &QAction::triggered, this,
            [this] { showSnackMessage(this, QStringLiteral("Attendance feature coming soon!"), SnackKind::Plain); });
    QAction *face = menu->addAction(QIcon(svgIconPixmap(Icons::face, 18, Ink::muted(), 2.0)), QStringLiteral("Register Face"));
    face->setData(QStringLiteral("face"));
    connect(face, &QAction::triggered, this, [this, rowNow] {
        if (const int r = rowNow(); r >= 0)
            openFaceRegistration(r);
    });
    return menu;
}

QCoro::Task<> StaffManagementScreen::openAddStaff()
{
    QPointer<OverlayHost> host = OverlayHost::of(this);
    if (!host)
        co_return;
    QPointer<StaffManagementScreen> self(this);
    auto *sheet = new CreateStaffBottomSheet(m_storeId, m_roles);
    BottomSheetOptions options;
    options.objectName = QStringLiteral("createStaffSheetCard");
    const std::optional<bool> added = co_await host->showBottomSheetFor<bool>(sheet, options);
    // A true answer from the sheet loads the list again; false, or closing it without an answer,
    // leaves the list alone.
    if (self && added && *added)
        self->refresh();
}

// Offers the roles as tiles in a bottom sheet, waits for the choice and passes the role's name on
// to changeRole(). `row` is good for the time before the wait; after it the member is looked up
// again through staffId.
QCoro::Task<> StaffManagementScreen::openRolePicker(int row)
{
    QPointer<OverlayHost> host = OverlayHost::of(this);
    if (!host || row < 0 || row >= m_staff->rowCount())
        co_return;
    const Json member = m_staff->record(row);
    const Json staffId = member.value("id", Json());
    // Checked before the sheet is built, so the user is not asked for a choice that changeRole()
    // would turn down because this member's write is not open.
    if (!roleWrite(staffId)->isOpen())
        co_return;

    auto *picker = new QWidget;
    picker->setObjectName(QStringLiteral("rolePicker"));
    auto *column = new QVBoxLayout(picker);
    column->setContentsMargins(20, 8, 20, 20);
    column->setSpacing(10);
    column->addWidget(sheetGrip(picker), 0, Qt::AlignHCenter);
    auto *title = new QLabel(QStringLiteral("Assign Role"), picker);
    QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::TitleLarge);
    titleFont.setBold(true);
    title->setFont(titleFont);
    column->addWidget(title);
    column->addWidget(roleLabel(StaffRoster::pickerPrompt(member), TextRole::Muted, picker));
    QWidget *first = nullptr;
    for (int i = 0; i < m_roles.size(); ++i) {
        const Json &role = m_roles[i];
        const bool current = StaffRoster::isCurrentRole(member, role);
        auto *tile = new QPushButton(picker);
        tile->setObjectName(QStringLiteral("roleChoice"));
        tile->setProperty("variant", QStringLiteral("bare"));
        tile->setCursor(Qt::PointingHandCursor);
        const QString name = StaffRoster::roleName(role, QStringLiteral("Unknown"));
        tile->setAccessibleName(current ? name + QStringLiteral(", current") : name);
        Kit::asChip(tile, Kit::Role::accent, current);
        auto *line = new QHBoxLayout(tile);
        line->setContentsMargins(14, 10, 14, 10);
        line->setSpacing(12);
        line->addWidget(iconLabel(Icons::shieldTick, 22, Kit::Tone(Kit::Role::accent).color(), tile));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *label = new QLabel(name, tile);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        texts->addWidget(label);
        const QString description = StaffRoster::roleDescription(role);
        if (!description.isEmpty())
            texts->addWidget(roleLabel(description, TextRole::Muted, tile));
        line->addLayout(texts, 1);
        if (current) {
            auto *badge = new QLabel(QStringLiteral("CURRENT"), tile);
            badge->setObjectName(QStringLiteral("currentBadge"));
            Kit::asBadge(badge, Kit::Role::accent, Kit::BadgeGround::solid);
            badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            line->addWidget(badge, 0, Qt::AlignVCenter);
        }
        // The contents sit in a layout, which QPushButton leaves out of its size hint, so the
        // height is set by hand: 68 with a description line, 52 without.
        tile->setMinimumHeight(description.isEmpty() ? 52 : 68);
        connect(tile, &QPushButton::clicked, picker, [picker, i] { OverlayHost::close(picker, QVariant(i)); });
        column->addWidget(tile);
        if (!first)
            first = tile;
    }
    // Focus given to the sheet's content lands on the first role. With no roles there is no tile
    // to send it to.
    if (first)
        picker->setFocusProxy(first);

    QPointer<StaffManagementScreen> self(this);
    BottomSheetOptions options;
    options.objectName = QStringLiteral("rolePickerCard");
    const std::optional<int> chosen = co_await host->showBottomSheetFor<int>(picker, options);
    if (!self || !chosen)
        co_return;
    // A reload while the sheet stood open can have moved the member, so the row passed in is not
    // used again. -1 means the member is gone.
    const int memberRow = self->m_staff->rowOf(staffId);
    if (memberRow < 0 || *chosen < 0 || *chosen >= self->m_roles.size())
        co_return;
    const Json role = self->m_roles[*chosen];
    // Choosing the role the member already has sends nothing. The record is read as it stands now,
    // not from the copy taken before the sheet.
    if (StaffRoster::isCurrentRole(self->m_staff->record(memberRow), role))
        co_return;
    // Read from the role itself, without the "Unknown" that a tile may show. A role with no name
    // gives an empty string, on which changeRole() returns.
    const QString name = role.is_object() && role.contains("role_name") && !role["role_name"].is_null()
                             ? jsonText(role["role_name"])
                             : QString();
    co_await self->changeRole(memberRow, name);
}

// Gives the write object of one member, made on first use and kept in m_roleWrites under the id's
// text. With one per member, the roles of two members can change side by side, while changeRole()
// turns down a member whose own write is not open. The screen is the parent of these objects and
// deletes them.
WriteOnce *StaffManagementScreen::roleWrite(const Json &staffId)
{
    // A reference to the map's slot: a new key starts as null, and the assignment below stores the
    // object in the map itself.
    WriteOnce *&write = m_roleWrites[jsonText(staffId)];
    if (!write) {
        write = new WriteOnce(QStringLiteral("role change"), this);
        write->setSubject({.lead = QStringLiteral("Error updating role: ")});
    }
    return write;
}

// Shows the new role at once, sends the write and settles the list by the result. Saved with a
// true value keeps the new name; a write that was sent and ended otherwise puts the old one back.
// roleName is taken by value so that it lives in the coroutine's frame: it is used again after the
// co_await, when a caller's string could be gone.
QCoro::Task<> StaffManagementScreen::changeRole(int row, QString roleName)
{
    if (roleName.isEmpty() || row < 0 || row >= m_staff->rowCount())
        co_return;
    // The write carries the role's id, so the name has to be found among the loaded roles. An
    // unknown name changes nothing.
    const std::optional<Json> roleId = StaffRoster::roleIdForName(m_roles, roleName);
    if (!roleId)
        co_return;
    Json member = m_staff->record(row);
    const Json staffId = member.value("id", Json());
    WriteOnce *write = roleWrite(staffId);
    if (!write->isOpen())
        co_return;
    const auto before = member.find("role_name");
    // Taken before the new name is written. nullopt means the record had no role_name at all,
    // which differs from a null one: the first is undone by erasing the key, the second by writing
    // null back.
    const std::optional<Json> previous = before == member.end() ? std::nullopt : std::optional<Json>(*before);
    member["role_name"] = toStd(roleName);
    m_staff->setRecord(row, member);

    QPointer<StaffManagementScreen> self(this);
    // Named before the co_await: GCC 12 destroys a temporary in its arguments twice.
    const auto send = [change = StaffRoster::roleChange(*roleId), staffId, storeId = m_storeId](const WritePass &pass) {
        // Works on its own copies of the change, the id and the store, and uses nothing of the
        // screen, which may close while the request runs.
        return SettingsApi::updateStaff(pass, change, staffId, storeId);
    };
    const WriteResult<bool> result = co_await write->run<bool>(send);
    if (!self || !result.sent())
        co_return;
    // Both tests are needed: a saved result can still carry false, which is handled further down
    // as a failed update.
    if (result.saved() && *result.value) {
        showSnackMessage(this, QStringLiteral("Role updated to ") + roleName, SnackKind::Success);
        co_return;
    }
    // Back to this change's own previous name, on whichever row the member stands now.
    if (const int now = m_staff->rowOf(staffId); now >= 0) {
        // The record is read afresh and just its role_name is changed, so other fields that a
        // reload brought in meanwhile are kept. A member changed from Cashier to Manager on row 2
        // gets Cashier back even if now on row 5.
        Json restored = m_staff->record(now);
        if (previous)
            restored["role_name"] = *previous;
        else
            restored.erase("role_name");
        m_staff->setRecord(now, restored);
    }
    if (result.saved()) {
        showSnackMessage(this, QStringLiteral("Failed to update role"), SnackKind::Error);
        co_return;
    }
    if (!showWriteEnd(this, result, [this](const QString &text) { showSnackMessage(this, text, SnackKind::Error); }))
        co_return;
    // The change may have been made: the list tells, and then the member's role is offered again.
    co_await reload();
    // `write` is a child of the screen, so it may be touched only while `self` is set. The reset
    // comes after the reload, so the next change starts from the role the list then shows.
    if (self)
        write->reset();
}

void StaffManagementScreen::openFaceRegistration(int row)
{
    if (row < 0 || row >= m_staff->rowCount())
        return;
    const Json &member = m_staff->record(row);
    const QString staffId = member.contains("id") ? jsonText(member["id"]) : QString();
    // A missing or null first name becomes "Staff" for the next screen, while a missing id goes
    // there as an empty string.
    const bool named = member.contains("user_first_name") && !member["user_first_name"].is_null();
    const QString name = named ? StaffRoster::firstName(member) : QStringLiteral("Staff");
    // The new screen is made only when there is a navigator to push it to, so none is left over
    // without one.
    if (Navigator *nav = navigator())
        (void)nav->push(new FaceRegistrationScreen(staffId, name));
}
