#pragma once
#include "core/navigator_key.h"
#include "ui/overlays/pending_result.h"
#include <QMap>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QStackedLayout;
class Navigator;

// A route's name and arguments, as given when it was pushed.
struct RouteSettings
{
    QString name;           // empty: an unnamed route (a screen object pushed directly)
    QVariant arguments;     // none unless the pusher gives some
};

// One entry of the page stack, or an overlay (dialog, sheet) reported to the
// navigator's observers. Owned by the navigator or the overlay host; observers
// get it only for the duration of a callback and keep its id if anything.
class Route
{
public:
    enum class Kind { Page, Dialog, BottomSheet };

    Route(Kind kind, QWidget *page, RouteSettings settings);
    ~Route();

    quint64 id() const { return m_id; }
    Kind kind() const { return m_kind; }
    const RouteSettings &settings() const { return m_settings; }
    QString name() const { return m_settings.name; }
    QVariant arguments() const { return m_settings.arguments; }
    QWidget *page() const { return m_page; }
    // The screen the route shows: the page's "screenName" property, else its class name.
    QString screenName() const;
    // The route's class: "PageRoute", "DialogRoute" or "ModalBottomSheetRoute".
    QString className() const;
    // The text form, e.g. PageRoute(RouteSettings("/home"), StoreSelectionScreen).
    QString toString() const;

    // Back interception for pages that are not a Screen: answers whether the route may be popped.
    void setWillPop(std::function<QCoro::Task<bool>()> willPop) { m_willPop = std::move(willPop); }
    QCoro::Task<bool> willPop() const;

    // The result handed to whoever pushed the route.
    PendingResult<QVariant> &result() { return m_result; }

private:
    quint64 m_id;
    Kind m_kind;
    QPointer<QWidget> m_page;
    RouteSettings m_settings;
    std::function<QCoro::Task<bool>()> m_willPop;
    PendingResult<QVariant> m_result;
};

// Hears every change of the page stack (and the overlays reported to it).
class NavigatorObserver
{
public:
    virtual ~NavigatorObserver() = default;
    virtual void didPush(Route *route, Route *previousRoute) { (void)route, (void)previousRoute; }
    virtual void didPop(Route *route, Route *previousRoute) { (void)route, (void)previousRoute; }
    virtual void didRemove(Route *route, Route *previousRoute) { (void)route, (void)previousRoute; }
    virtual void didReplace(Route *newRoute, Route *oldRoute) { (void)newRoute, (void)oldRoute; }
};

// Thrown when a named route is not in the table.
class UnknownRouteError : public std::exception
{
public:
    explicit UnknownRouteError(QString name);
    const char *what() const noexcept override { return m_what.c_str(); }
    const QString &routeName() const { return m_name; }

private:
    QString m_name;
    std::string m_what;
};

// Builds a named route's page from the arguments its pusher gave (none unless given).
using RouteBuilder = std::function<QWidget *(const QVariant &arguments)>;
using RoutePredicate = std::function<bool(const Route &)>;
using RouteResult = QCoro::Task<std::optional<QVariant>>;

// The page stack: shows the top page, owns every page pushed on it, and knows
// the named routes. Every push answers a task that ends with the route's pop
// result (none when it was removed or popped without one); a caller that
// does not need the result simply drops the task.
class Navigator : public QWidget, public NavigatorKey
{
    Q_OBJECT
public:
    explicit Navigator(QWidget *parent = nullptr);
    ~Navigator() override;

    // The nearest navigator above a widget, else the application's root navigator.
    static Navigator *of(const QWidget *widget);
    // The application's navigator (the frame sets it); null before the frame exists.
    static Navigator *root();
    static void setRoot(Navigator *navigator);

    // Named routes.
    void setRoutes(QMap<QString, RouteBuilder> routes);
    void addRoute(const QString &name, RouteBuilder builder);
    bool hasRoute(const QString &name) const;
    QStringList routeNames() const;

    // Observers are told in the order they were added; the navigator does not own them.
    void addObserver(NavigatorObserver *observer);
    void removeObserver(NavigatorObserver *observer);
    QList<NavigatorObserver *> observers() const { return m_observers; }

    // Pushing. Each takes ownership of the page.
    RouteResult push(QWidget *page, RouteSettings settings = {});
    RouteResult pushNamed(const QString &name, QVariant arguments = {}); // throws UnknownRouteError
    // Replaces the top route; the replaced route's pusher gets `result`.
    RouteResult pushReplacement(QWidget *page, RouteSettings settings = {}, std::optional<QVariant> result = {});
    RouteResult pushReplacementNamed(const QString &name, std::optional<QVariant> result = {});
    // Pushes, then removes the routes below it until `until` accepts one (never: only the new route stays).
    RouteResult pushAndRemoveUntil(QWidget *page, RoutePredicate until, RouteSettings settings = {});
    RouteResult pushNamedAndRemoveUntil(const QString &name, RoutePredicate until);
    static RoutePredicate removeAll() { return [](const Route &) { return false; }; }
    // Whether pushAndRemoveUntil(…, until) would go now: not while a write runs in a page it would leave
    // (the owner is told to wait). What must only happen once the pages can be left asks this first.
    bool mayRemoveUntil(const RoutePredicate &until);
    static RoutePredicate withName(const QString &name);

    // Popping. pop() ignores the route's back interception; maybePop() asks it first: a page that
    // steps back within itself (Screen::stepBack) takes the request, the only page too.
    // While a write runs in a page that would leave (or in a dialog or sheet over it), no route is
    // popped, replaced or removed: the owner is told to wait for the answer (core/write_once.h).
    // Only the session's end (pushNamedAndRemoveAll) leaves regardless.
    bool canPop() const;
    bool pop(std::optional<QVariant> result = std::nullopt);
    QCoro::Task<bool> maybePop(std::optional<QVariant> result = std::nullopt);
    void popUntil(RoutePredicate until);
    // Pops the route that shows `page` (the top one) or removes it from below.
    void removeRouteOf(QWidget *page, std::optional<QVariant> result = std::nullopt);

    int depth() const { return int(m_routes.size()); }
    Route *currentRoute() const;
    QWidget *currentPage() const;
    QList<Route *> routes() const;
    // The route that shows `page`, or null.
    Route *routeOf(const QWidget *page) const;

    // NavigatorKey: what the back-end client needs.
    bool hasNavigatorState() const override { return true; }
    void pushNamedAndRemoveAll(const QString &routeName) override;

    // Overlays (dialogs, sheets) are reported to the observers as routes above the current page.
    void reportOverlayPushed(Route *overlay);
    void reportOverlayPopped(Route *overlay);

Q_SIGNALS:
    void currentPageChanged(QWidget *page);
    void stackChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Route *addRouteOnTop(QWidget *page, RouteSettings settings);
    QWidget *buildNamed(const QString &name, const QVariant &arguments = {}) const;
    void dispose(std::unique_ptr<Route> route, std::optional<QVariant> result);
    bool holdsWrite(const QList<const Route *> &leaving);
    static RouteResult refused();
    void showTop();
    Route *lastOverlayOrTop() const;

    QStackedLayout *m_stack;
    std::vector<std::unique_ptr<Route>> m_routes;
    QList<Route *> m_overlays;
    QMap<QString, RouteBuilder> m_named;
    QList<NavigatorObserver *> m_observers;
    bool m_forceLeave = false;
};
