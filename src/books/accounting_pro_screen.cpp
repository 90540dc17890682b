/*
 * Draws the accounting home and turns taps on its category tiles into navigation. The tiles are
 * built once in the constructor, while the chips and the years panel are thrown away and rebuilt
 * by sync(). A load's answer goes from fetch() to apply(), which hands it to the state object, and
 * the state's changed() signal then runs sync(). A tapped category shows a message, opens its
 * screen for the working year, or first asks for a year in a bottom sheet.
 */
#include "books/accounting_pro_screen.h"
#include "books/accounting_home_state.h"
#include "books/book_widgets.h"
#include "books/year_badges.h"
#include "core/financial_year.h"
#include "core/readable_records.h"
#include "core/write_once.h"
#include "core/spawn.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/headings.h"
#include "ui/kit/widgets.h"
#include "ui/kit/badge.h"
#include "ui/kit/control_look.h"
#include "ui/kit/box_look.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// For the plain messages; the error message with its Retry action goes without it.
constexpr auto kShortSnack = std::chrono::milliseconds(2000);

// A year's icon, label, period and badges: a tile of the panel and a row of the picker.
QWidget *yearLine(const Json &row, QWidget *parent, bool arrow)
{
    auto *line = new QWidget(parent);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(4, 8, 4, 8);
    layout->setSpacing(12);
    const bool active = FinancialYearRow::isActive(row);
    const Kit::Tone tone = active ? Kit::Tone(Kit::Role::info) : Kit::Tone(Kit::Words::faint);
    auto *icon = iconLabel(active ? Icons::star : Icons::calendar, 20, tone.color(), line, false);
    icon->setFixedSize(36, 36);
    icon->setAlignment(Qt::AlignCenter);
    Kit::asMark(icon, tone, Kit::Panel::chip);
    layout->addWidget(icon);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    auto *label = new QLabel(FinancialYearRow::title(row), line);
    label->setObjectName(QStringLiteral("yearLabel"));
    // QLabel would otherwise guess whether a text is rich text. The title comes from data, so a
    // "<b>" in it has to show as typed.
    label->setTextFormat(Qt::PlainText);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    names->addWidget(label);
    const QString period = FinancialYearRow::period(row, QStringLiteral("MMM yyyy"));
    // A row without a period gets no second label at all, so no blank line is left under the
    // title.
    if (!period.isEmpty()) {
        auto *p = roleLabel(period, TextRole::Muted, line);
        p->setObjectName(QStringLiteral("yearPeriod"));
        names->addWidget(p);
    }
    // The stretch of 1 gives the names the spare width and so pushes the badges and the arrow to
    // the right edge.
    layout->addLayout(names, 1);
    layout->addWidget(new YearBadges(row, line));
    if (arrow)
        layout->addWidget(iconLabel(Icons::arrowForward, 18, Ink::body(), line));
    return line;
}

// The year picker: one row per year in the order received; answers the chosen row's index.
QWidget *pickerSheet(const QList<Json> &rows)
{
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("fyPickerSheet"));
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(20, 8, 20, 16);
    column->addWidget(sheetGrip(sheet), 0, Qt::AlignHCenter);
    auto *head = new QHBoxLayout;
    head->addWidget(iconLabel(Icons::calendar, 24, Kit::Tone(Kit::Role::info).color(), sheet));
    auto *titles = new QVBoxLayout;
    auto *title = new QLabel(QStringLiteral("Select Financial Year"), sheet);
    QFont bold = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
    bold.setBold(true);
    title->setFont(bold);
    titles->addWidget(title);
    titles->addWidget(roleLabel(QStringLiteral("Choose a period to view reports"), TextRole::Muted, sheet));
    head->addLayout(titles, 1);
    auto *close = new QToolButton(sheet);
    close->setObjectName(QStringLiteral("fyPickerClose"));
    close->setAccessibleName(QStringLiteral("Close"));
    close->setIcon(svgIconPixmap(Icons::close, 20, Ink::body()));
    // Closes without an index, which pickYear() treats as no choice made.
    QObject::connect(close, &QToolButton::clicked, sheet, [sheet] { OverlayHost::close(sheet); });
    head->addWidget(close);
    column->addLayout(head);
    column->addWidget(dividerLine(sheet));
    for (int i = 0; i < rows.size(); ++i) {
        // Only between rows: the first one already has the divider under the heading above it.
        if (i > 0)
            column->addWidget(dividerLine(sheet));
        auto *button = new QPushButton(sheet);
        button->setObjectName(QStringLiteral("fyPickerRow"));
        button->setAutoDefault(true);   // Return on a focused row chooses it
        button->setProperty("variant", QStringLiteral("bare"));
        button->setAccessibleName(FinancialYearRow::title(rows.at(i)));
        auto *inside = new QVBoxLayout(button);
        inside->setContentsMargins(0, 0, 0, 0);
        QWidget *line = yearLine(rows.at(i), button, true);
        // Mouse events pass through the line and its children to the button, so a click on a label
        // or badge still chooses the row.
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
        inside->addWidget(line);
        // A push button takes its size hint from its own text and icon, not from a layout placed
        // inside it. Without this minimum the row would shrink to the height of an empty button
        // and cut off its content.
        button->setMinimumHeight(line->sizeHint().height());
        // The index is captured by value and counts within the list given to this function, so the
        // caller must look it up in that same list.
        QObject::connect(button, &QPushButton::clicked, sheet, [sheet, i] { OverlayHost::close(sheet, i); });
        column->addWidget(button);
    }
    return sheet;
}
} // namespace

// Builds the fixed parts, connects the signals, draws once from the rows handed in and starts a
// load only if there were none. The state object is a child of the screen and is destroyed with
// it.
AccountingProScreen::AccountingProScreen(QString storeId, Json financialYears, QWidget *parent)
    : Screen(parent), m_state(new AccountingHomeState(std::move(storeId), std::move(financialYears), this))
{
    setObjectName(ScreenNames::AccountingPro);
    setTitle(QStringLiteral("Accounting PRO"));

    auto *bar = new AppBar(title(), AppBar::Tone::Surface, this);
    bar->setBackButton(this);
    // The small "PRO" chip stands above the title.
    QLabel *titleLabel = bar->titleLabel();
    auto *titles = new QWidget(bar);
    auto *titleColumn = new QVBoxLayout(titles);
    titleColumn->setContentsMargins(0, 2, 0, 2);
    titleColumn->setSpacing(2);
    bar->layout()->replaceWidget(titleLabel, titles);
    auto *pro = new Kit::Badge(QStringLiteral("PRO"), Hue::violet, titles);
    pro->setObjectName(QStringLiteral("proChip"));
    titleColumn->addWidget(pro, 0, Qt::AlignLeft);
    // Changing the parent hides a widget, which is why show() follows once the label is in its new
    // column.
    titleLabel->setParent(titles);
    titleColumn->addWidget(titleLabel);
    titleLabel->show();
    m_refresh = bar->addAction(Icons::refresh, QStringLiteral("Refresh"), QStringLiteral("accountingRefresh"),
                               [this] { refresh(); });
    // While a refresh runs a small spinner stands in for the icon; the button stays active.
    m_refreshRing = new RefreshRing(m_refresh, Kit::Role::accent);
    setHeader(bar);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("accountingScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, 12, 20, 24);
    column->setSpacing(12);
    // An empty layout that holds the place above the skipped line and the categories; sync() puts
    // each new years box into it.
    m_yearsSlot = new QVBoxLayout;
    m_yearsSlot->setSpacing(12);
    column->addLayout(m_yearsSlot);
    m_skipped = roleLabel(QString(), TextRole::Muted, body);
    m_skipped->setObjectName(QStringLiteral("yearsSkipped"));
    m_skipped->hide();
    column->addWidget(m_skipped);

    // The number is fixed text and does not follow the table, so adding a category means changing
    // it here too.
    column->addWidget(Kit::badgedHeading(QStringLiteral("Master Data"), QStringLiteral("8 categories"), body));
    const Kit::Tone accents[] = {Kit::Role::info, Kit::Tone(Kit::Role::positive, Kit::Shade::deep), Kit::Role::warning,
                                 Hue::violet, Hue::indigo, Hue::teal, Hue::rose, Kit::Words::body};
    const auto &categories = AccountingHomeState::categories();
    for (int i = 0; i < categories.size(); ++i) {
        const auto &category = categories.at(i);
        auto *tile = new QPushButton(body);
        tile->setObjectName(QStringLiteral("category_%1").arg(QLatin1String(category.key)));
        tile->setAccessibleName(category.title);
        tile->setCursor(Qt::PointingHandCursor);
        Kit::asCardButton(tile);
        auto *row = new QHBoxLayout(tile);
        row->setContentsMargins(14, 10, 14, 10);
        row->setSpacing(12);
        // The 8 is the length of accents. Indexes 0 to 7 each get their own entry, and an index of
        // 8 would wrap round to the first.
        const Kit::Tone accent = accents[i % 8];
        auto *icon = iconLabel(category.icon, 22, accent.color(), tile, false);
        icon->setFixedSize(40, 40);
        icon->setAlignment(Qt::AlignCenter);
        Kit::asMark(icon, accent, Kit::Panel::chip);
        row->addWidget(icon);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *name = new QLabel(category.title, tile);
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        texts->addWidget(name);
        texts->addWidget(roleLabel(category.subtitle, TextRole::Muted, tile));
        row->addLayout(texts, 1);
        if (category.leads == AccountingHomeState::Leads::ReportHub) {
            // Only the report category shows a count. The badge starts empty and is remembered so
            // that sync() can fill it with the number of years.
            auto *count = new Kit::Badge(QString(), accent, tile);
            count->setObjectName(QStringLiteral("reportsCount"));
            row->addWidget(count);
            m_categoryCounts << count;
        }
        row->addWidget(iconLabel(Icons::chevronRight, 20, Ink::body(), tile));
        // Needed for the same reason as in the picker rows, and set only now because the hint
        // covers just what the row already contains.
        tile->setMinimumHeight(row->sizeHint().height());
        // The tile remembers its position in the table, not the category itself; openCategory()
        // looks it up again.
        connect(tile, &QPushButton::clicked, this, [this, i] { openCategory(i); });
        column->addWidget(tile);
    }
    column->addStretch();
    scroll->setWidget(body);
    contentLayout()->addWidget(scroll);
    PullToRefresh::install(scroll, [] { return true; }, [this] { refresh(); });

    connect(m_state, &AccountingHomeState::changed, this, &AccountingProScreen::sync);
    connect(this, &Screen::errorTextChanged, this, &AccountingProScreen::sync);
    connect(this, &Screen::loadingChanged, this, &AccountingProScreen::syncRefresh);
    // The state sent no signal for the rows it was constructed with, so the first drawing is
    // called by hand, after the connections and before any load.
    sync();
    syncRefresh();
    setBody(Body::Always);
    // The side menu hands no rows also when its own load failed: the home asks for itself.
    if (!m_state->isKnown())
        refresh();
}

void AccountingProScreen::syncRefresh() { m_refreshRing->setBusy(isLoading()); }

// Brings all that depends on the rows in line with the state. It can run any number of times,
// since texts are set anew and the years box is rebuilt from nothing.
void AccountingProScreen::sync()
{
    const QList<Json> &rows = m_state->rows();
    for (QWidget *count : std::as_const(m_categoryCounts)) {
        // The cast is unchecked, so whatever is added to m_categoryCounts must be a QLabel. With
        // no rows the badge is hidden instead of showing 0.
        static_cast<QLabel *>(count)->setText(QString::number(rows.size()));
        count->setVisible(!rows.isEmpty());
    }

    m_skipped->setText(skippedText(m_state->skipped()));
    m_skipped->setVisible(m_state->skipped() > 0);

    // The chips and the years panel follow the rows; before any answer there are no counts to show.
    delete m_yearsBox;
    // Cleared at once because the return below may leave no new box, and the next call would then
    // delete the old pointer a second time. Deleting the widget also removes it from its layout.
    m_yearsBox = nullptr;
    if (!m_state->isKnown())
        return;
    // The slot is a nested layout, so parentWidget() yields the scrolled body on which the outer
    // column is installed.
    m_yearsBox = new QWidget(m_yearsSlot->parentWidget());
    auto *column = new QVBoxLayout(m_yearsBox);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *chips = new QHBoxLayout;
    auto *periods = new Kit::Badge(QStringLiteral("%1 FY Periods").arg(rows.size()), Kit::Role::neutral, m_yearsBox);
    periods->setObjectName(QStringLiteral("periodsChip"));
    chips->addWidget(periods);
    auto *active = new Kit::Badge(QStringLiteral("%1 Active").arg(m_state->activeCount()), Kit::Role::neutral, m_yearsBox);
    active->setObjectName(QStringLiteral("activeChip"));
    chips->addWidget(active);
    chips->addStretch();
    column->addLayout(chips);
    // Three rows with one active give "3 FY Periods", "1 Active" and a panel headed "3 total". A
    // known but empty list keeps the chips, both at 0, and has no panel.
    if (!rows.isEmpty()) {
        auto *panel = new QFrame(m_yearsBox);
        panel->setObjectName(QStringLiteral("yearsPanel"));
        Kit::asCard(panel, Kit::Panel::panel);
        auto *inside = new QVBoxLayout(panel);
        inside->setContentsMargins(14, 10, 14, 10);
        inside->setSpacing(0);
        inside->addWidget(Kit::badgedHeading(QStringLiteral("Financial Years"), QStringLiteral("%1 total").arg(rows.size()), panel));
        for (int i = 0; i < rows.size(); ++i) {
            if (i > 0)
                inside->addWidget(dividerLine(panel));
            inside->addWidget(yearLine(rows.at(i), panel, false));
        }
        column->addWidget(panel);
    }
    m_yearsSlot->addWidget(m_yearsBox);
}

// Returns the load as a task, so that a caller can await its end.
QCoro::Task<> AccountingProScreen::refreshYears() { return reload(); }

// The store id is passed by value to a static function, so the running load holds no reference to
// the state object.
QCoro::Task<Json> AccountingProScreen::fetch() { return AccountingHomeState::fetchRows(m_state->storeId()); }

// Only the latest answer reaches here: an older one still on its way never replaces the rows.
void AccountingProScreen::apply(Json data)
{
    // The redraw happens inside this call, through changed(), before the base class is told. The
    // base gets an empty Json because the state already keeps the data.
    m_state->take(data);
    Screen::apply(Json());
}

// The index must be a valid position in categories(), as at() does no recovery from a wrong one.
void AccountingProScreen::openCategory(int index)
{
    const auto &category = AccountingHomeState::categories().at(index);
    switch (category.leads) {
    case AccountingHomeState::Leads::ReportHub:
    case AccountingHomeState::Leads::TaxHub:
        // Started without waiting, since a click handler cannot await. The flag is true for the
        // tax hub and false for the report hub, and decides which detail screen opens at the end.
        spawn(pickYear(category.leads == AccountingHomeState::Leads::TaxHub));
        return;
    case AccountingHomeState::Leads::ComingSoon:
        showSnackMessage(this, category.title + QStringLiteral(" \u2014 Coming Soon"), SnackKind::Plain, kShortSnack);
        return;
    case AccountingHomeState::Leads::Screen:
        break;
    }
    // The working year is chosen now, on the rows as they are.
    const Json year = m_state->workingYear();
    // With no rows the working year is an empty object and the screen is opened all the same; only
    // the two hubs insist on a year.
    ScreenArgs args;
    args.storeId = m_state->storeId();
    args.financialYearId = FinancialYearRow::id(year);
    args.label = FinancialYearRow::label(year);
    // Compares the text of the names, not their addresses. Opening balances alone also receives
    // the full list of years, in the state's order.
    if (qstrcmp(category.screen, ScreenNames::OpeningBalances) == 0) {
        Json rows = Json::array();
        for (const Json &row : m_state->rows())
            rows.push_back(row);
        args.financialYears = rows;
    }
    // Without a navigator the tap has no effect, and the screen is not even built.
    if (Navigator *nav = navigator())
        (void)nav->push(ScreenRegistry::instance().build(QLatin1String(category.screen), args));
}

// Lets the user choose a year and opens the matching detail screen for it. It ends without opening
// one when there are no rows, when the sheet is closed without a choice, or when this screen is
// gone by then.
QCoro::Task<> AccountingProScreen::pickYear(bool taxHub)
{
    // A copy, because a refresh may replace the state's rows while the sheet is open. If the user
    // taps index 2, it still means the third row they saw, even if the new list is shorter or in
    // another order.
    const QList<Json> rows = m_state->rows();
    if (rows.isEmpty() && !m_state->isKnown()) {
        // No answer yet, or one that failed: the picker has nothing to offer and says why, never "none found".
        if (isLoading())
            showSnackMessage(this, QStringLiteral("The financial years are still loading."), SnackKind::Plain, kShortSnack);
        else
            showSnackMessage(this, errorText(), SnackKind::Error, QStringLiteral("Retry"), [this] { refresh(); });
        co_return;
    }
    if (rows.isEmpty()) {
        // Reached only when the rows are known, so the store really answered with none that could
        // be shown.
        showSnackMessage(this, QStringLiteral("No Financial Years found. Pull down to refresh."), SnackKind::Plain,
                         kShortSnack);
        co_return;
    }
    // Must be taken before the wait: the screen can be destroyed while the sheet is open, and the
    // coroutine would then resume with a dangling this.
    QPointer<AccountingProScreen> self(this);
    const std::optional<int> chosen = co_await OverlayHost::of(this)->showBottomSheetFor<int>(pickerSheet(rows));
    // The order matters: the optional is tested before it is read, and the range before at() uses
    // it. Members of this screen may be touched only after self has passed.
    if (!self || !chosen || *chosen < 0 || *chosen >= rows.size())
        co_return;
    ScreenArgs args;
    args.storeId = m_state->storeId();
    // The detail screens get the whole row, unlike the master screens, which get the year's id and
    // label.
    args.record = rows.at(*chosen);
    if (Navigator *nav = navigator())
        (void)nav->push(ScreenRegistry::instance().build(
            QLatin1String(taxHub ? ScreenNames::TaxComplianceDetail : ScreenNames::FinancialYearDetail), args));
}
