/*
 * Lists a store's financial years under three counts and a row of filter chips, as a table on a
 * wide window and as clickable cards on a narrow one. Data lives in FinancialYearsState: load()
 * asks it for a filter, its changed signal runs sync(), and sync() redraws counts, chips and years
 * from it. Crossing the width limit runs sync() too, without a new load. A card's click opens the
 * year's detail screen with the year's JSON, and the creation sheet leads back to load() when it
 * reports a save.
 */
#include "books/financial_years_screen.h"
#include "books/book_widgets.h"
#include "books/create_year_sheet.h"
#include "books/create_year_form.h"
#include "books/financial_years_state.h"
#include "core/api_exception.h"
#include "core/format.h"
#include "core/readable_records.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/busy_button.h"
#include "ui/overlays/date_picker_overlay.h"
#include "ui/theme/icons.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/toggle_switch.h"
#include "ui/kit/widgets.h"
#include "ui/kit/write_button.h"
#include "ui/kit/badge.h"
#include "ui/kit/tone.h"
#include "ui/kit/control_look.h"
#include "ui/kit/box_look.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kTableDate = QStringLiteral("MMM dd, yyyy");

QString tableDate(const QString &iso)
{
    // A text that does not parse as a date shows a dash, so a missing creation date still fills
    // its cell. "2024-04-01" becomes "Apr 01, 2024".
    const QDate date = Format::parseIsoDate(iso);
    return date.isValid() ? Format::englishDate(date, kTableDate) : QStringLiteral("—");
}

QLabel *statusBadge(const FinancialYear &year, QWidget *parent)
{
    // The parent may be null, as it is for the table, where the layout in badgeCell() adopts the
    // badge. The object name repeats for each year, so a lookup by name has to start from one card
    // or cell.
    auto *l = new Kit::Badge(year.isActive ? QStringLiteral("Active") : QStringLiteral("Inactive"),
                             year.isActive ? Kit::Role::positive : Kit::Role::neutral, parent);
    l->setObjectName(QStringLiteral("yearStatusBadge"));
    return l;
}

QLabel *lockBadge(const FinancialYear &year, QWidget *parent)
{
    auto *l = new Kit::Badge(year.isLocked ? QStringLiteral("Locked") : QStringLiteral("Unlocked"),
                             year.isLocked ? Kit::Role::negative : Kit::Role::info, parent);
    l->setObjectName(QStringLiteral("yearLockBadge"));
    return l;
}

QIcon yearIcon(const FinancialYear &year)
{
    return QIcon(svgIconPixmap(year.isActive ? Icons::star : Icons::calendar, 18,
                               year.isActive ? Kit::Tone(Kit::Role::warning).color() : Ink::faint()));
}

// A badge at the middle of a table cell rather than stretched over it.
QWidget *badgeCell(QWidget *badge, QWidget *parent)
{
    auto *cell = new QWidget(parent);
    auto *row = new QHBoxLayout(cell);
    row->setContentsMargins(4, 2, 4, 2);
    // The layout belongs to the cell, so adding the badge also makes it the cell's child, and it
    // is deleted with the cell.
    row->addWidget(badge, 0, Qt::AlignCenter);
    return cell;
}

} // namespace

// The state is built from m_storeId and not from the parameter, which has been moved from by then.
// This relies on m_storeId being declared before m_state in the class.
FinancialYearsScreen::FinancialYearsScreen(QString storeId, QWidget *parent)
    : Screen(parent), m_storeId(std::move(storeId)), m_state(new FinancialYearsState(m_storeId, this))
{
    setObjectName(ScreenNames::FinancialYears);
    setTitle(QStringLiteral("Financial Years"));
    auto *bar = new AppBar(title(), AppBar::Tone::Surface, this);
    bar->setBackButton(this);
    QPushButton *create = BookWidgets::addCreateButton(bar, QStringLiteral("New"), QStringLiteral("newYearButton"));
    // A click handler cannot await, so spawn() starts the coroutine and the handler returns.
    connect(create, &QPushButton::clicked, this, [this] { spawn(createYear()); });
    setHeader(bar);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("yearsScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, 12, 20, 80);
    column->setSpacing(12);
    column->addWidget(roleLabel(QStringLiteral("FISCAL PERIODS"), TextRole::Muted, body));
    auto *stats = new QHBoxLayout;
    // The order is fixed by sync(), which writes the total, active and locked counts to m_figures
    // by index 0, 1 and 2.
    const QList<std::pair<QString, Kit::Tone>> figures{
        {QStringLiteral("Total Periods"), Kit::Role::info},
        {QStringLiteral("Active Year"), Kit::Tone(Kit::Role::positive, Kit::Shade::deep)},
        {QStringLiteral("Locked Years"), Kit::Role::warning}};
    for (const auto &[label, colour] : figures) {
        auto *card = new QFrame(body);
        // The label is appended only at the end of the pass, so the size is the current index: the
        // cards are figureCard0 to figureCard2, with labels figure_0 to figure_2.
        card->setObjectName(QStringLiteral("figureCard%1").arg(m_figures.size()));
        Kit::asCard(card, Kit::Panel::panel);
        auto *inside = new QVBoxLayout(card);
        inside->addWidget(roleLabel(label, TextRole::Muted, card));
        auto *figure = new QLabel(card);
        figure->setObjectName(QStringLiteral("figure_%1").arg(m_figures.size()));
        QFont big = AppTheme::textStyle(AppTheme::TextStyle::HeadlineSmall);
        big.setBold(true);
        figure->setFont(big);
        Kit::words(figure, colour);
        inside->addWidget(figure);
        stats->addWidget(card, 1);
        m_figures << figure;
    }
    column->addLayout(stats);
    // The filters scroll sideways when the window is too narrow for them.
    auto *filterScroll = new QScrollArea(body);
    filterScroll->setObjectName(QStringLiteral("yearFilters"));
    filterScroll->setWidgetResizable(true);
    filterScroll->setFrameShape(QFrame::NoFrame);
    filterScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *filterRow = new QWidget(filterScroll);
    auto *filters = new QHBoxLayout(filterRow);
    filters->setContentsMargins(0, 0, 0, 0);
    for (const QString &filter : FinancialYearsState::filters()) {
        // The chip's text is the filter value itself; sync() compares it with the state's filter
        // to decide which chip is checked.
        auto *chip = new QPushButton(filter, filterRow);
        chip->setObjectName(QStringLiteral("filter_%1").arg(filter));
        chip->setProperty("variant", QStringLiteral("chip"));
        // A click toggles the chip on its own. The check mark is set again from the state when
        // sync() runs, so it follows the filter shown and not the last click.
        chip->setCheckable(true);
        connect(chip, &QPushButton::clicked, this, [this, filter] { spawn(load(filter)); });
        filters->addWidget(chip);
        m_filters << chip;
    }
    filters->addStretch();
    filterScroll->setWidget(filterRow);
    // Room for the chips plus a horizontal scroll bar, so the bar does not cover them when it
    // appears. A row of 32 pixels and a bar of 14 give 46. It has to be measured after the chips
    // are added.
    filterScroll->setFixedHeight(filterRow->sizeHint().height() + filterScroll->horizontalScrollBar()->sizeHint().height());
    column->addWidget(filterScroll);

    m_table = new QTableWidget(0, 7, body);
    m_table->setObjectName(QStringLiteral("yearsTable"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Period Name"), QStringLiteral("Start Date"),
                                        QStringLiteral("End Date"), QStringLiteral("Duration"), QStringLiteral("Status"),
                                        QStringLiteral("Locked"), QStringLiteral("Created At")});
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    // The table does not scroll by itself: sync() makes it as tall as its rows, and the page
    // around it scrolls.
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    column->addWidget(m_table);
    m_cards = new QWidget(body);
    m_cardColumn = new QVBoxLayout(m_cards);
    m_cardColumn->setContentsMargins(0, 0, 0, 0);
    m_cardColumn->setSpacing(10);
    column->addWidget(m_cards);
    column->addStretch();
    scroll->setWidget(body);
    contentLayout()->addWidget(scroll);
    // The first callback is true only while no load is running; the second repeats the load with
    // the state's current filter.
    PullToRefresh::install(scroll, [this] { return !m_state->isLoading(); }, [this] { spawn(load(m_state->filter())); });

    m_skipped = roleLabel(QString(), TextRole::Muted, this);
    m_skipped->setObjectName(QStringLiteral("yearsSkipped"));
    m_skipped->setContentsMargins(20, 4, 20, 4);
    m_skipped->hide();
    // Index 0 puts the note above the scroll area, outside the scrolled content, so it stays in
    // view.
    contentLayout()->insertWidget(0, m_skipped);

    // A failure (a refusal, an answer that cannot be read) shows with Retry: in the page's place
    // before anything loaded, else above the years loaded before.
    follow(m_state->loadState());
    // Connected before the first load, so a change signalled as soon as that load starts is drawn.
    // The load comes last because sync() uses the table, cards, figures and note created above.
    connect(m_state, &FinancialYearsState::changed, this, &FinancialYearsScreen::sync);
    spawn(load(QStringLiteral("All")));
}

// The filter is taken by value: the coroutine keeps its own copy while suspended, when a caller's
// string could be gone.
QCoro::Task<> FinancialYearsScreen::load(QString filter)
{
    co_await m_state->load(std::move(filter));
}

QCoro::Task<> FinancialYearsScreen::createYear()
{
    // The screen can be destroyed while the sheet is open. The pointer then reads null, and it is
    // tested before any member is touched.
    QPointer<FinancialYearsScreen> self(this);
    const BottomSheetOptions options{.maxHeightFraction = 0.85};   // out of the co_await (GCC 12)
    // The answer is an optional bool: an empty one and false both end here without a reload.
    const auto saved = co_await OverlayHost::of(this)->showBottomSheetFor<bool>(new CreateYearSheet(m_storeId), options);
    // Made, or may have been (the sheet said which): the list shows whether it was.
    if (!self || !saved || !*saved)
        co_return;
    co_await load(m_state->filter());
}

void FinancialYearsScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    // The limit itself counts as narrow: 900 shows cards, 901 the table. sync() rebuilds cells and
    // cards, so it runs only when the side changes and not on each resize step.
    const bool wide = event->size().width() > kWideAbove;
    if (wide != m_wide) {
        m_wide = wide;
        sync();
    }
}

void FinancialYearsScreen::sync()
{
    m_skipped->setText(skippedText(m_state->skipped()));
    // Hidden during a load, when the number would still describe the earlier answer.
    m_skipped->setVisible(m_state->skipped() > 0 && !m_state->isLoading());
    m_figures[0]->setText(QString::number(m_state->totalCount()));
    m_figures[1]->setText(QString::number(m_state->activeCount()));
    m_figures[2]->setText(QString::number(m_state->lockedCount()));
    // Checked by shownFilter(), whereas reloads pass filter(); the two are separate values of the
    // state.
    for (QPushButton *chip : std::as_const(m_filters))
        chip->setChecked(chip->text() == m_state->shownFilter());

    const QList<FinancialYear> &years = m_state->years();
    m_table->setVisible(m_wide);
    m_cards->setVisible(!m_wide);
    // Drops surplus rows when the new list is shorter. The table is filled in narrow mode too,
    // only hidden; the cards are built in narrow mode alone.
    m_table->setRowCount(int(years.size()));
    for (int r = 0; r < years.size(); ++r) {
        const FinancialYear &y = years.at(r);
        // One text per column, in header order. Columns 4 and 5 stay blank because badge widgets
        // are laid over them below. Setting an item deletes the one that was in its place.
        const QStringList cells{y.displayName(), tableDate(y.startDate), tableDate(y.endDate), y.durationText(),
                                QString(), QString(), tableDate(y.createdAt)};
        for (int col = 0; col < cells.size(); ++col)
            m_table->setItem(r, col, new QTableWidgetItem(cells.at(col)));
        // A star in amber before an active year's name, a grey calendar before the others.
        m_table->item(r, 0)->setIcon(yearIcon(y));
        QFont semi = m_table->font();
        semi.setWeight(QFont::DemiBold);
        m_table->item(r, 0)->setFont(semi);
        // The table owns the cell widget and deletes the previous one at the same position, so
        // repeated calls do not pile up badges.
        m_table->setCellWidget(r, 4, badgeCell(statusBadge(y, nullptr), m_table));
        m_table->setCellWidget(r, 5, badgeCell(lockBadge(y, nullptr), m_table));
    }
    // Header, both frame edges and one default height per row: a header of 30, a frame of 1 and
    // four rows of 30 give 30 + 2 + 120 = 152. With no years only the header and frame remain.
    m_table->setFixedHeight(m_table->horizontalHeader()->height() + 2 * m_table->frameWidth()
                            + int(years.size()) * m_table->verticalHeader()->defaultSectionSize());

    // Deleting a layout item does not delete its widget, so both are deleted. takeAt(0) returns
    // null once the column is empty, which ends the loop. The cards go at once, so no pointer to
    // one may be kept across a sync().
    while (QLayoutItem *item = m_cardColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Leaves after the clearing, so no old cards remain behind the table.
    if (m_wide)
        return;
    for (const FinancialYear &y : years) {
        auto *card = new QPushButton(m_cards);
        card->setObjectName(QStringLiteral("yearCard"));
        // The button has no text of its own, only child labels, so assistive technology needs the
        // name set here.
        card->setAccessibleName(y.displayName());
        Kit::asCardButton(card, y.isActive);
        auto *inside = new QVBoxLayout(card);
        inside->setContentsMargins(14, 10, 14, 10);
        auto *badges = new QHBoxLayout;
        badges->addWidget(statusBadge(y, card));
        badges->addStretch();
        badges->addWidget(lockBadge(y, card));
        inside->addLayout(badges);
        auto *head = new QHBoxLayout;
        head->setSpacing(10);
        head->addWidget(iconLabel(Icons::calendar, 20, Kit::Tone(Kit::Role::info).color(), card), 0, Qt::AlignTop);
        auto *names = new QVBoxLayout;
        names->setSpacing(2);
        auto *name = new QLabel(y.displayName(), card);
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        names->addWidget(name);
        names->addWidget(roleLabel(tableDate(y.startDate) + QStringLiteral(" - ") + tableDate(y.endDate), TextRole::Muted, card));
        head->addLayout(names, 1);
        head->addWidget(iconLabel(Icons::chevronRight, 20, Ink::body(), card), 0, Qt::AlignVCenter);
        inside->addLayout(head);
        inside->addWidget(dividerLine(card));
        inside->addWidget(roleLabel(QStringLiteral("Duration  ") + y.durationText(), TextRole::Secondary, card));
        inside->addWidget(roleLabel(QStringLiteral("Created At  ") + tableDate(y.createdAt), TextRole::Secondary, card));
        // A push button sizes itself by its own text and icon, not by a layout placed inside it.
        // Without this minimum the contents would be squeezed; it is taken after the last row is
        // added.
        card->setMinimumHeight(inside->sizeHint().height());
        // Captured as a copy, because y refers to the state's list, which a later load may replace
        // before the click.
        const Json map = y.toJson();
        connect(card, &QPushButton::clicked, this, [this, map] {
            ScreenArgs args;
            args.storeId = m_storeId;
            args.record = map;
            // Without a navigator the click does nothing.
            if (Navigator *nav = navigator())
                (void)nav->push(ScreenRegistry::instance().build(QLatin1String(ScreenNames::FinancialYearDetail), args));
        });
        m_cardColumn->addWidget(card);
    }
}
