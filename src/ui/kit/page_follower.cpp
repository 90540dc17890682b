#include "ui/kit/page_follower.h"
#include "core/failure_words.h"
#include "core/log.h"
#include "core/page_loader.h"
#include "core/spawn.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/kit/spinner.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/theme/tones.h"
#include "ui/private/tones_of.h"
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QBoxLayout>
#include <QEvent>
#include <QPushButton>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <memory>

namespace {
// The last row ends inside the view where it is scrolled to now: the rows do not fill it, or the
// owner has scrolled to the list's end.
bool endInView(QAbstractItemView *view)
{
    QAbstractItemModel *model = view->model();
    const int rows = model ? model->rowCount(view->rootIndex()) : 0;
    if (rows == 0)
        return true;
    // visualRect lays out pending rows first, so this holds right after rows arrived.
    const QRect last = view->visualRect(model->index(rows - 1, 0, view->rootIndex()));
    return !last.isValid() || last.bottom() < view->viewport()->height();
}

// Asks `check` when the area is shown or its viewport grows, after the layout has settled so the
// rows' places are the shown ones.
class FillWatcher : public QObject
{
public:
    FillWatcher(QAbstractScrollArea *area, QObject *context, std::function<void()> check)
        : QObject(context), m_area(area), m_viewport(area->viewport()), m_check(std::move(check))
    {
        area->installEventFilter(this);
        area->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() == QEvent::Show || event->type() == QEvent::Resize)
            && (watched == m_area.data() || watched == m_viewport.data()))
            QTimer::singleShot(0, this, [this] {
                if (m_area)
                    m_check();
            });
        return false;
    }

private:
    QPointer<QObject> m_area;
    QPointer<QObject> m_viewport;
    std::function<void()> m_check;
};

// The next page offered by hand, over the foot of the list's host, once empty pages came in a row.
class MoreButton : public QPushButton
{
public:
    explicit MoreButton(QWidget *host) : QPushButton(QStringLiteral("Load more"), host)
    {
        setObjectName(QStringLiteral("loadMorePages"));
        setAccessibleName(QStringLiteral("Load more"));
        setCursor(Qt::PointingHandCursor);
        hide();
        host->installEventFilter(this);
    }
    void place()
    {
        const QWidget *host = parentWidget();
        const QSize size = sizeHint();
        move((host->width() - size.width()) / 2, host->height() - size.height() - 16);
        resize(size);
        raise();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
            place();
        return false;
    }
};

struct Follower {
    PageFeed feed;
    std::function<bool()> active;
    QPointer<QWidget> host;
    QPointer<MoreButton> more;
    bool told = false;   // the log said why, for this run of empty pages

    bool asks() const { return !active || active(); }
    bool failed() const { return feed.lastPageFailed && feed.lastPageFailed(); }
    bool heldBack() const { return feed.emptyPagesInARow && feed.emptyPagesInARow() >= kEmptyPagesBound; }
    // Not a failed page: that waits for the person's scroll. Past the bound of empty pages, not by itself.
    void fill(const std::function<bool()> &endShown)
    {
        if (!heldBack() && asks() && endShown() && feed.canLoadMore() && !failed())
            feed.loadMore();
    }
    // After each page: the button stands while the bound holds and a next page may be asked.
    void settle()
    {
        const bool offered = heldBack() && asks() && feed.canLoadMore() && !failed();
        if (!heldBack())
            told = false;
        if (offered && !told) {
            told = true;
            qCWarning(lcMain).noquote() << "Paging stopped:" << feed.emptyPagesInARow()
                                        << "pages in a row came empty though the back-end says more follow;"
                                           " the next page is asked by hand";
        }
        if (offered && !more && host) {
            more = new MoreButton(host);
            QObject::connect(more, &QPushButton::clicked, more, [button = more.data(), feed = feed] {
                button->hide();
                if (feed.canLoadMore())
                    feed.loadMore();
            });
        }
        if (more) {
            more->setVisible(offered);
            if (offered)
                more->place();
        }
    }
};

void followScroll(QAbstractScrollArea *area, QObject *context, std::shared_ptr<Follower> follower,
                  std::function<bool()> endShown, int distance, bool fillsView)
{
    QScrollBar *bar = area->verticalScrollBar();
    auto last = std::make_shared<int>(bar->value());
    QObject::connect(bar, &QScrollBar::valueChanged, context, [bar, last, follower, distance](int value) {
        const bool towardTheEnd = value > *last;
        *last = value;
        if (towardTheEnd && value >= bar->maximum() - distance && follower->asks() && follower->feed.canLoadMore())
            follower->feed.loadMore();
    });
    if (fillsView)
        new FillWatcher(area, context, [follower, endShown] { follower->fill(endShown); });
}

// No row to show in any of the views: a filter that matches none of the rows held, whose screen shows an
// empty panel in the list's place (the views and what holds them hidden). A view without a model (a
// layout not in use) shows none.
bool showsNoRows(const QList<QPointer<QAbstractItemView>> &views)
{
    bool listed = false;
    for (const QPointer<QAbstractItemView> &view : views) {
        const auto *shown = qobject_cast<QAbstractItemView *>(view.data());
        if (!shown || !shown->model())
            continue;
        if (shown->model()->rowCount(shown->rootIndex()) > 0)
            return false;
        listed = true;
    }
    return listed;
}

// The views' end in view: any shown view's (a hidden one is never the list's place), or the host's
// while no row is on show, for the next pages may hold what the filter looks for.
std::function<bool()> endShownOf(QWidget *host, const PageFollowing &how)
{
    if (how.endInView)
        return how.endInView;
    QList<QPointer<QAbstractItemView>> views;
    for (QAbstractItemView *view : how.views)
        views.append(view);
    return [views, host = QPointer<QWidget>(host)] {
        for (const QPointer<QAbstractItemView> &view : views)
            // qobject_cast, not a static cast: the view may be part way through its destruction.
            if (viewNeedsMoreRows(qobject_cast<QAbstractItemView *>(view.data())))
                return true;
        return host && host->isVisible() && showsNoRows(views);
    };
}

void follow(QWidget *host, PageFeed feed, const PageFollowing &how)
{
    auto follower = std::make_shared<Follower>(Follower{std::move(feed), how.active, host, {}, false});
    const std::function<bool()> endShown = endShownOf(host, how);
    if (follower->feed.askWhileShort)
        follower->feed.askWhileShort(
            [follower, endShown] { return !follower->heldBack() && follower->asks() && endShown(); });
    if (follower->feed.whenSettled)
        follower->feed.whenSettled([follower] {
            if (follower->host)
                follower->settle();
        });
    QList<QAbstractScrollArea *> areas;
    if (how.page)
        areas.append(how.page);
    for (QAbstractItemView *view : how.views)
        areas.append(view);
    for (QAbstractScrollArea *area : areas) {
        followScroll(area, host, follower, endShown, how.distance, how.fillsView);
        if (how.refresh)
            PullToRefresh::install(area, [busy = how.busy] { return !busy || !busy(); }, how.refresh);
    }
    // Fewer rows than before (a filter among the rows held): the view may no longer be full. A reset
    // by a page that landed is checked too, and finds that page's followers already asked.
    for (QAbstractItemView *view : how.fillsView ? how.views : QList<QAbstractItemView *>()) {
        QAbstractItemModel *model = view->model();
        if (!model)
            continue;
        const auto refill = [host, follower, endShown] {
            QTimer::singleShot(0, host, [follower, endShown] { follower->fill(endShown); });
        };
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, host, refill);
        QObject::connect(model, &QAbstractItemModel::layoutChanged, host, refill);
        QObject::connect(model, &QAbstractItemModel::modelReset, host, refill);
    }
}
} // namespace

bool viewNeedsMoreRows(QAbstractItemView *view) { return view && view->isVisible() && endInView(view); }

PageFeed PageFeed::of(PageLoader *loader)
{
    QPointer<PageLoader> guard(loader);
    return {.canLoadMore = [guard] { return guard && guard->hasNext() && !guard->isLoading(); },
            .lastPageFailed = [guard] { return guard && bool(guard->error()); },
            .loadMore = [guard] {
                if (guard)
                    spawn(guard->loadMore());
            },
            .askWhileShort = [guard](std::function<bool()> endShown) {
                if (guard)
                    guard->setNeedsMore(std::move(endShown));
            },
            .emptyPagesInARow = [guard] { return guard ? guard->emptyPagesInARow() : 0; },
            .whenSettled = [guard](std::function<void()> settled) {
                if (guard)
                    QObject::connect(guard, &PageLoader::loadingChanged, guard, [settled](bool loading) {
                        if (!loading)
                            settled();
                    });
            }};
}

void followPages(QWidget *host, PageFeed feed, PageFollowing how) { follow(host, std::move(feed), how); }

void followPages(QWidget *host, PageLoader *loader, PageFollowing how)
{
    const auto busy = [busy = how.busy] { return busy && busy(); };
    const auto hasRows = [hasRows = how.hasRows] { return !hasRows || hasRows(); };
    if (how.spinnerUnder) {
        auto *spinner = new Spinner(24, Tones::accent().ink, host);
        spinner->setObjectName(QStringLiteral("loadingMoreSpinner"));
        spinner->hide();
        how.spinnerUnder->addWidget(spinner, 0, Qt::AlignHCenter);
        QObject::connect(loader, &PageLoader::loadingChanged, spinner, [spinner, busy, hasRows](bool loading) {
            spinner->setVisible(loading && hasRows() && !busy());
        });
    }
    QObject::connect(loader, &PageLoader::errorChanged, host, [host, loader, words = how.failureText]() {
        // A failed first page is the screen's failure, said once by its panel; a failed further page is
        // told here, whether or not a filter shows any of the rows held (with none, there is nothing to
        // scroll: Retry asks it again), and asked again on the next scroll.
        if (!loader->error() || loader->failedPage() == PageLoader::kFirstPage)
            return;
        const QString text = words ? words(loader->error()) : ownerText(loader->error());
        showSnackMessage(host, text, SnackKind::Error, QStringLiteral("Retry"), [guard = QPointer<PageLoader>(loader)] {
            if (guard)
                spawn(guard->loadMore());
        });
    });
    for (QAbstractItemView *view : how.fromTop ? how.views : QList<QAbstractItemView *>())
        QObject::connect(loader, &PageLoader::firstPageLoaded, view, &QAbstractItemView::scrollToTop);
    if (how.page && how.fromTop)
        QObject::connect(loader, &PageLoader::firstPageLoaded, how.page,
                         [page = how.page] { page->verticalScrollBar()->setValue(0); });
    follow(host, PageFeed::of(loader), how);
}
