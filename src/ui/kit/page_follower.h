#pragma once
#include <QList>
#include <QString>
#include <exception>
#include <functional>

class PageLoader;
class QAbstractItemView;
class QAbstractScrollArea;
class QBoxLayout;
class QWidget;

// The one way a list that grows pages on screen. The next page is asked when the list is scrolled
// within `distance` pixels of its end, and whenever the list's end is in view without a scroll: after
// each page (rows that do not fill the view), when the view is shown or grows, and when its rows
// become fewer (a filter, a search among the rows held). Only a move toward the end asks: a bar pulled
// back because the list grew shorter is nobody scrolling. A page that failed is asked again on the
// person's next scroll, never by itself. A back-end that keeps answering empty pages marked "more" is
// asked by itself no further after kEmptyPagesBound of them in a row: the next page is offered by a
// button ("Load more") over the list, and the log says why.
inline constexpr int kLoadMoreDistance = 200;
inline constexpr int kEmptyPagesBound = 3;

// What a list pages through: one PageLoader (of()), or a state that switches loaders as its
// category or search changes.
struct PageFeed {
    std::function<bool()> canLoadMore;      // a next page exists and none is on its way
    std::function<bool()> lastPageFailed;   // none: a feed that keeps no failure
    std::function<void()> loadMore;
    // Hands the feed the question "is the list's end in view?", so its pages follow one another
    // until the view is full.
    std::function<void(std::function<bool()>)> askWhileShort;
    // Pages in a row that brought no record, and a way to hear each page settle (landed or failed);
    // none: the follower asks without that bound.
    std::function<int()> emptyPagesInARow;
    std::function<void(std::function<void()>)> whenSettled;

    static PageFeed of(PageLoader *loader);
};

struct PageFollowing {
    // The views that show the list; a hidden one never asks, but while none of them has a row (a filter
    // that matches nothing held, an empty panel in their place) the list asks while the host is shown.
    QList<QAbstractItemView *> views;
    // Or a page that scrolls as a whole with the list inside it.
    QAbstractScrollArea *page = nullptr;
    // Whether the list's end is in view, where the views alone cannot say (the list inside a page, a
    // filter that shows an empty state in the views' place); by default any shown view's end.
    std::function<bool()> endInView;
    // A list whose pages are slow to arrive asks earlier with a longer distance.
    int distance = kLoadMoreDistance;
    // Pull to refresh, when given; not while `busy`.
    std::function<void()> refresh;
    // The whole list is loading: its own panel says so, so no spinner and no snack bar.
    std::function<bool()> busy;
    // Only `false` keeps the follower from asking (a tab not shown, a mode without pages).
    std::function<bool()> active;
    // False: only the scroll asks; the feed alone decides how far its pages fill the view (askWhileShort).
    bool fillsView = true;
    // With a loader: the spinner under the list (added to this layout) while a further page comes,
    // and a further page's failure in a snack bar with Retry, in these words (ownerText's without).
    QBoxLayout *spinnerUnder = nullptr;
    std::function<bool()> hasRows;
    std::function<QString(std::exception_ptr)> failureText;
    // With a loader: a new first page (another search, a refresh) is shown from the list's top.
    bool fromTop = true;
};

void followPages(QWidget *host, PageLoader *loader, PageFollowing how);
// A feed's own state shows its spinner and its failures.
void followPages(QWidget *host, PageFeed feed, PageFollowing how);

// The rule's "end in view": the view is shown and its last row ends inside it, where it is scrolled to.
bool viewNeedsMoreRows(QAbstractItemView *view);
