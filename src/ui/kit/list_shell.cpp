/*
 * Gives a list page its frame, from parts the subclass asks for one by one. Typing, Return and
 * closing the search row all lead to searchChanged(), which reloads by default. Resizes of the
 * page and of its body lead to relayout(), which places the stat boxes and then calls
 * widthChanged(). The banner must exist before addSearch() and addRefresh(), and the list must be
 * added before pullToRefresh() or followPages() if its empty state is to be pulled too.
 */
#include "ui/kit/list_shell.h"
#include "core/page_loader.h"
#include "ui/kit/banner.h"
#include "ui/kit/page_follower.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/kit/spinner.h"
#include "ui/kit/stat_box.h"
#include "ui/kit/widgets.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/private/kit_paint.h"
#include "ui/record_list_model.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include <QAbstractItemView>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace Kit {

ListShell::ListShell(QWidget *parent) : Screen(parent)
{
    auto *header = new QWidget(this);
    m_headerLayout = new QVBoxLayout(header);
    m_headerLayout->setContentsMargins(0, 0, 0, 0);
    m_headerLayout->setSpacing(0);
    setHeader(header);

    m_body = new QWidget(this);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(16, 12, 16, 8);
    m_bodyLayout->setSpacing(10);
    setContent(m_body);
    // A screen's views may follow the body's own width, which the page's margins make narrower.
    m_body->installEventFilter(this);

    m_searchTimer = new QTimer(this);
    m_searchTimer->setObjectName(QStringLiteral("searchPause"));
    m_searchTimer->setSingleShot(true);
    // The text is read when the pause ends, so the latest typing counts. Only the field's own
    // signal starts this timer, so the field exists by then.
    connect(m_searchTimer, &QTimer::timeout, this, [this]() { searchChanged(m_searchField->text()); });
}

ListShell::~ListShell() = default;

Banner *ListShell::addBanner(const QString &objectName, QWidget *subtitle)
{
    m_banner = new Banner(objectName, title(), subtitle, m_headerLayout->parentWidget());
    // Index 0 keeps the banner on top even if the header already has other parts.
    m_headerLayout->insertWidget(0, m_banner);
    return m_banner;
}

QLabel *ListShell::tag(const QString &text, const QString &objectName, const QColor &color)
{
    // Made without a parent: whoever places the tag has to give it one.
    auto *tag = new QLabel(text);
    tag->setObjectName(objectName);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    tag->setFont(font);
    setLabelColor(tag, color);
    return tag;
}

QToolButton *ListShell::addSearch(const Search &search)
{
    m_searchButton = m_banner->addAction(QStringLiteral("SEARCH"), Icons::search, QStringLiteral("searchButton"));
    setActionHighlighted(m_searchButton, Icons::search, false);
    m_searchButton->setAccessibleName(QStringLiteral("Search"));
    connect(m_searchButton, &QToolButton::clicked, this, &ListShell::toggleSearch);

    m_searchRow = new QWidget(m_headerLayout->parentWidget());
    auto *row = new QHBoxLayout(m_searchRow);
    row->setContentsMargins(search.margins);
    m_searchField = new QLineEdit(m_searchRow);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(search.placeholder);
    if (!search.accessibleName.isEmpty())
        m_searchField->setAccessibleName(search.accessibleName);
    m_searchField->setMinimumHeight(40);
    m_searchField->addAction(QIcon(svgIconPixmap(Icons::search, 18, Ink::hint(), 2.0)),
                             QLineEdit::LeadingPosition);
    m_searchTimer->setInterval(search.delay);
    // textEdited comes from the user's typing only, not from clear() or setText(). Each key
    // restarts the timer, so three quick letters ask once. With a delay of 0 nothing is connected
    // and typing asks nothing.
    if (search.delay.count() > 0)
        connect(m_searchField, &QLineEdit::textEdited, m_searchTimer, qOverload<>(&QTimer::start));
    // With a pause, Return while the timer is idle asks nothing, since there is no typing left to
    // ask for. Without one, Return is the way to search and goes through each time.
    connect(m_searchField, &QLineEdit::returnPressed, this, [this, debounced = search.delay.count() > 0]() {
        // Return asks at once rather than after the pause.
        if (debounced && !m_searchTimer->isActive())
            return;
        // Otherwise the same text would be asked again when the pause runs out.
        m_searchTimer->stop();
        searchChanged(m_searchField->text());
    });
    row->addWidget(m_searchField);
    m_searchRow->hide();
    m_headerLayout->insertWidget(m_headerLayout->indexOf(m_banner) + 1, m_searchRow);
    return m_searchButton;
}

QToolButton *ListShell::addRefresh()
{
    QToolButton *button = m_banner->addAction(QStringLiteral("REFRESH"), Icons::refresh, QStringLiteral("refreshButton"));
    setActionHighlighted(button, Icons::refresh, false);
    button->setAccessibleName(QStringLiteral("Refresh"));
    connect(button, &QToolButton::clicked, this, [this]() { refresh(); });
    return button;
}

// Changes only the length of the pause; whether typing asks at all was settled in addSearch().
void ListShell::setSearchDelay(std::chrono::milliseconds delay) { m_searchTimer->setInterval(delay); }

void ListShell::toggleSearch()
{
    m_searchOpen = !m_searchOpen;
    m_searchRow->setVisible(m_searchOpen);
    setActionHighlighted(m_searchButton, m_searchOpen ? Icons::close : Icons::search, m_searchOpen);
    m_searchButton->setAccessibleName(m_searchOpen ? QStringLiteral("Close search") : QStringLiteral("Search"));
    // On closing, this runs before the field is emptied, so an override can still read the old
    // text.
    searchToggled(m_searchOpen);
    if (m_searchOpen) {
        m_searchField->setFocus();
        return;
    }
    // A pause still pending belongs to the closed row: it asks nothing.
    m_searchTimer->stop();
    {
        // Keeps the clearing silent for whoever listens to the field; the closing is reported
        // once, by the call below.
        const QSignalBlocker blocker(m_searchField);
        m_searchField->clear();
    }
    searchChanged(QString());
}

void ListShell::searchChanged(const QString &) { refresh(); }

void ListShell::searchToggled(bool) {}

void ListShell::widthChanged(bool) {}

// Measures the page, not the narrower body. The limit itself is wide: by default 768 is wide and
// 767 is not.
bool ListShell::isWide() const { return width() >= m_wideFrom; }

// The first call creates the grid and adds it to the body, so the stats stand where that call
// comes among the body's parts. The box gets no cell yet: that takes setStatPlaces() and a
// relayout().
StatBox *ListShell::addStat(const QString &label, QStringView icon, const QColor &color, bool hero,
                            const QString &objectName)
{
    if (!m_stats) {
        m_stats = new QWidget(m_body);
        m_statsGrid = new QGridLayout(m_stats);
        m_statsGrid->setContentsMargins(0, 0, 0, 0);
        m_statsGrid->setSpacing(10);
        m_bodyLayout->addWidget(m_stats);
    }
    return new StatBox(label, icon, color, hero, objectName, m_stats);
}

void ListShell::setStatPlaces(QList<StatPlace> wide, QList<StatPlace> narrow)
{
    m_wideStats = std::move(wide);
    m_narrowStats = std::move(narrow);
    // Forgets the last arrangement, so the next relayout() places the boxes even if the width has
    // not crossed the limit. Nothing moves before that.
    m_statsWide.reset();
}

// Takes the boxes of both arrangements out first, as either may be in the grid.
void ListShell::placeStats(const QList<StatPlace> &places)
{
    for (const StatPlace &place : m_wideStats)
        m_statsGrid->removeWidget(place.box);
    for (const StatPlace &place : m_narrowStats)
        m_statsGrid->removeWidget(place.box);
    // A grid does not drop columns it once had. Going from four columns to two, the last two would
    // keep their stretch and leave a gap at the right.
    for (int column = 0; column < m_statsGrid->columnCount(); ++column)
        m_statsGrid->setColumnStretch(column, 0);
    int columns = 0;
    for (const StatPlace &place : places) {
        m_statsGrid->addWidget(place.box, place.row, place.column, place.rowSpan, place.columnSpan);
        // The widest reach of the boxes: one at column 2 spanning 2 makes it 4, so columns 0 to 3
        // share the width.
        columns = std::max(columns, place.column + place.columnSpan);
    }
    for (int column = 0; column < columns; ++column)
        m_statsGrid->setColumnStretch(column, 1);
}

void ListShell::addList(QWidget *list, const std::optional<EmptyState> &empty)
{
    if (!empty) {
        m_bodyLayout->addWidget(list, 1);
        return;
    }
    // The cast and the index 1 below depend on withEmptyState() returning a stack with the empty
    // panel as its second page; a change there has to be followed here.
    auto *place = static_cast<QStackedWidget *>(withEmptyState(list, *empty));
    m_emptyPanel = place->widget(1);
    m_bodyLayout->addWidget(place, 1);
}

// Both paging set-ups call this, and the flag lets the pull be installed once. While there is no
// panel the flag is left alone, so a panel added later can still get its pull.
void ListShell::pullEmptyPanel()
{
    // An empty register is refreshed as a full one is: the pull works on its empty state too.
    if (m_emptyPanel && !std::exchange(m_emptyPulls, true))
        PullToRefresh::installOnPage(m_emptyPanel, [this]() { return !isLoading(); }, [this]() { refresh(); });
}

void ListShell::pullToRefresh(const QList<QAbstractItemView *> &views)
{
    for (QAbstractItemView *view : views)
        PullToRefresh::install(view, [this]() { return !isLoading(); }, [this]() { refresh(); });
    pullEmptyPanel();
}

// A negative `loadAhead` stands for kLoadMoreDistance, while 0 is taken as given. The call inside
// needs its leading "::" to reach the free function of the same name instead of this method.
void ListShell::followPages(PageLoader *loader, const QList<QAbstractItemView *> &views, std::function<bool()> hasRows,
                            int loadAhead)
{
    setPageLoader(loader);
    ::followPages(this, loader,
                  {.views = views,
                   .distance = loadAhead < 0 ? kLoadMoreDistance : loadAhead,
                   .refresh = [this] { refresh(); },
                   .busy = [this] { return isLoading(); },
                   .spinnerUnder = m_bodyLayout,
                   .hasRows = std::move(hasRows),
                   .failureText = [this](std::exception_ptr error) { return pageFailureText(std::move(error)); }});
    pullEmptyPanel();
}

QString ListShell::pageFailureText(std::exception_ptr error) const { return errorTextFor(error); }

void ListShell::relayout()
{
    const bool wide = isWide();
    // m_statsWide is empty until the first placing and then differs from either value, so the
    // first pass places the boxes. Later passes do so only when the width crosses the limit.
    if (m_statsGrid && m_statsWide != wide) {
        m_statsWide = wide;
        placeStats(wide ? m_wideStats : m_narrowStats);
    }
    // Called on every pass, not just at a crossing, so an override must cope with the same value
    // again.
    widthChanged(wide);
}

void ListShell::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    relayout();
}

bool ListShell::eventFilter(QObject *watched, QEvent *event)
{
    // The body can change width when the page does not, for instance through its margins. One
    // resize of the page may therefore run relayout() twice.
    if (watched == m_body && event->type() == QEvent::Resize)
        relayout();
    // The event is only observed here; Screen decides whether it goes on.
    return Screen::eventFilter(watched, event);
}

} // namespace Kit
