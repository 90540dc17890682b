/*
 * Keeps a stack of pages, shows the top one and gives each pusher a result that completes when its
 * page leaves. m_routes owns the routes, bottom first, while the stacked layout holds their
 * widgets. Popping and replacing share one order: refuse while a write is in flight, change
 * m_routes, show the new top, tell the observers, then dispose of the old route, so observers
 * still get a live one. Back requests end in maybePop, which asks the page first. Overlays are
 * only reported here, and m_overlays does not own them.
 */
#include "ui/navigation/navigator.h"
#include "ui/navigation/arrival_guard.h"
#include "core/read_hold.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/navigation/screen.h"
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStackedLayout>

namespace {
// Ids start at 1 and are not reused, so they tell a route from a later one that happens to get the
// same address; maybePop depends on that.
quint64 nextRouteId()
{
    static quint64 id = 0;
    return ++id;
}

// The platform's back request (mouse back button, Alt+Left) goes through the back interception.
QCoro::Task<> backRequested(QPointer<Navigator> navigator)
{
    if (navigator)
        co_await navigator->maybePop();
}

// A guarded pointer, so a root navigator that has been destroyed reads as null.
QPointer<Navigator> &rootNavigator()
{
    static QPointer<Navigator> navigator;
    return navigator;
}

bool isBackKey(const QKeyEvent *key)
{
    // The modifiers must be exactly Alt: Ctrl+Alt+Left is not a back request.
    return key->key() == Qt::Key_Back || (key->key() == Qt::Key_Left && key->modifiers() == Qt::AltModifier);
}

// Alt+Left is taken before the widget with the keys sees it: a list or table would move its cursor with it
// and never pass it on. It goes to the nearest navigator above that widget.
class BackKeyFilter : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !isBackKey(static_cast<QKeyEvent *>(event)))
            return false;
        // The walk ends at the window, so Alt+Left in a separate dialog does not move the pages
        // beneath it. The navigator test comes first, so a navigator that is itself the window is
        // still found.
        for (QObject *at = watched; at; at = at->parent()) {
            if (auto *navigator = qobject_cast<Navigator *>(at)) {
                spawn(backRequested(navigator));
                // The key is consumed even if the page then refuses to leave.
                return true;
            }
            if (at->isWidgetType() && static_cast<QWidget *>(at)->isWindow())
                break;
        }
        return false;
    }
};
} // namespace

// ---- Route ----

Route::Route(Kind kind, QWidget *page, RouteSettings settings)
    : m_id(nextRouteId()), m_kind(kind), m_page(page), m_settings(std::move(settings))
{
}

// dispose answers a route before destroying it, so this second completion relies on the first
// answer being the one that stands.
Route::~Route()
{
    // A route that goes away unanswered gives its pusher no result.
    m_result.complete(std::nullopt);
}

QString Route::screenName() const
{
    if (!m_page)
        return {};
    // A non-empty "screenName" property wins over the widget's class name.
    const QVariant named = m_page->property("screenName");
    if (named.isValid() && !named.toString().isEmpty())
        return named.toString();
    return QString::fromLatin1(m_page->metaObject()->className());
}

QString Route::className() const
{
    switch (m_kind) {
    case Kind::Page:
        return QStringLiteral("PageRoute");
    case Kind::Dialog:
        return QStringLiteral("DialogRoute");
    case Kind::BottomSheet:
        return QStringLiteral("ModalBottomSheetRoute");
    }
    return QStringLiteral("Route");
}

// NavigationPerformanceObserver searches this text for a screen's class name, so a change of
// format can change its trace names.
QString Route::toString() const
{
    const QString settings = m_settings.name.isEmpty()
                                 ? QStringLiteral("RouteSettings(none)")
                                 : QStringLiteral("RouteSettings(\"%1\")").arg(m_settings.name);
    if (m_kind == Kind::Page)
        return QStringLiteral("%1(%2, %3)").arg(className(), settings, screenName());
    // Overlays show the content's class only when it names a screen or page of its own.
    return QStringLiteral("%1(%2)").arg(className(), settings);
}

QCoro::Task<bool> Route::willPop() const
{
    // A callback set on the route replaces the screen's own willPop; the two are not combined. A
    // page that is no Screen may leave freely.
    if (m_willPop)
        co_return co_await m_willPop();
    if (auto *screen = qobject_cast<Screen *>(m_page.data()))
        co_return co_await screen->willPop();
    co_return true;
}

UnknownRouteError::UnknownRouteError(QString name)
    : m_name(std::move(name)), m_what(("Could not find a route named " + m_name).toStdString())
{
}

// ---- Navigator ----

Navigator::Navigator(QWidget *parent) : QWidget(parent), m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("navigator"));
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setStackingMode(QStackedLayout::StackOne);
    if (qApp)
        ArrivalGuard::watchPresses();
    // One filter serves all navigators and belongs to the application, so it outlives the
    // navigator that made it.
    static BackKeyFilter *backKeys = nullptr;
    if (!backKeys && qApp) {
        backKeys = new BackKeyFilter;
        backKeys->setParent(qApp);
        qApp->installEventFilter(backKeys);
    }
}

Navigator::~Navigator()
{
    // Emptied first, so nothing reported while the pages are torn down reaches an observer.
    m_observers.clear();
    // Pages go with the navigator; their pushers get no result.
    while (!m_routes.empty()) {
        // The route leaves the list before its page is deleted, so code run by the page's
        // destruction does not find it there. The route itself dies at the end of the turn and
        // answers its pusher with nothing.
        std::unique_ptr<Route> route = std::move(m_routes.back());
        m_routes.pop_back();
        if (QWidget *page = route->page())
            delete page;
    }
}

// The widget itself counts as a start. Without a navigator above it the root is returned, which
// may be null.
Navigator *Navigator::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *navigator = qobject_cast<Navigator *>(const_cast<QWidget *>(w)))
            return navigator;
    }
    return root();
}

Navigator *Navigator::root() { return rootNavigator().data(); }

void Navigator::setRoot(Navigator *navigator) { rootNavigator() = navigator; }

void Navigator::setRoutes(QMap<QString, RouteBuilder> routes) { m_named = std::move(routes); }

void Navigator::addRoute(const QString &name, RouteBuilder builder) { m_named.insert(name, std::move(builder)); }

bool Navigator::hasRoute(const QString &name) const { return m_named.contains(name); }

QStringList Navigator::routeNames() const { return m_named.keys(); }

void Navigator::addObserver(NavigatorObserver *observer)
{
    if (observer && !m_observers.contains(observer))
        m_observers.append(observer);
}

void Navigator::removeObserver(NavigatorObserver *observer) { m_observers.removeAll(observer); }

// An unknown name, an empty builder and a builder returning null all throw the same error. Callers
// build before they touch the stack, so a throw leaves it as it was.
QWidget *Navigator::buildNamed(const QString &name, const QVariant &arguments) const
{
    auto it = m_named.constFind(name);
    if (it == m_named.constEnd() || !*it)
        throw UnknownRouteError(name);
    QWidget *page = (*it)(arguments);
    if (!page)
        throw UnknownRouteError(name);
    return page;
}

Route *Navigator::addRouteOnTop(QWidget *page, RouteSettings settings)
{
    Q_ASSERT(page);
    ReadHold::markPage(page);
    auto route = std::make_unique<Route>(Route::Kind::Page, page, std::move(settings));
    Route *raw = route.get();
    m_routes.push_back(std::move(route));
    m_stack->addWidget(page);
    return raw;
}

void Navigator::showTop()
{
    if (QWidget *page = currentPage()) {
        // Must be read before the switch. The first page added to an empty stacked layout becomes
        // current at once, so it counts as unchanged and gets no arrival guard.
        const bool changed = m_stack->currentWidget() != page;
        m_stack->setCurrentWidget(page);
        page->show();
        if (changed)
            ArrivalGuard::pageShown(page);
        Q_EMIT currentPageChanged(page);
    } else {
        Q_EMIT currentPageChanged(nullptr);
    }
    Q_EMIT stackChanged();
}

void Navigator::dispose(std::unique_ptr<Route> route, std::optional<QVariant> result)
{
    route->result().complete(std::move(result));
    if (QWidget *page = route->page()) {
        m_stack->removeWidget(page);
        page->hide();
        // Deferred, because the request to leave often comes from a button on this very page,
        // whose click handler is still running.
        page->deleteLater();
    }
}

Route *Navigator::currentRoute() const { return m_routes.empty() ? nullptr : m_routes.back().get(); }

QWidget *Navigator::currentPage() const
{
    Route *route = currentRoute();
    return route ? route->page() : nullptr;
}

QList<Route *> Navigator::routes() const
{
    QList<Route *> out;
    for (const auto &route : m_routes)
        out.append(route.get());
    return out;
}

Route *Navigator::routeOf(const QWidget *page) const
{
    for (const auto &route : m_routes) {
        if (route->page() == page)
            return route.get();
    }
    return nullptr;
}

Route *Navigator::lastOverlayOrTop() const
{
    return m_overlays.isEmpty() ? currentRoute() : m_overlays.last();
}

RouteResult Navigator::push(QWidget *page, RouteSettings settings)
{
    // Read before the new route is added, or the route would be reported as its own predecessor.
    Route *previous = lastOverlayOrTop();
    Route *route = addRouteOnTop(page, std::move(settings));
    auto result = route->result().wait();
    showTop();
    for (auto *observer : m_observers)
        observer->didPush(route, previous);
    return result;
}

RouteResult Navigator::pushNamed(const QString &name, QVariant arguments)
{
    QWidget *page = buildNamed(name, arguments);
    return push(page, RouteSettings{name, std::move(arguments)});
}

// Open overlays count as well as the leaving routes. A true answer also shows the user a message,
// so ask only when about to leave; that is why pop tests canPop first.
bool Navigator::holdsWrite(const QList<const Route *> &leaving)
{
    bool held = std::any_of(m_overlays.begin(), m_overlays.end(),
                            [](const Route *overlay) { return WriteOnce::inFlightWithin(overlay->page()); });
    for (const Route *route : leaving)
        held = held || (route && WriteOnce::inFlightWithin(route->page()));
    if (held)
        showSnackMessage(this, waitForWriteText(), SnackKind::Plain);
    return held;
}

RouteResult Navigator::pushReplacement(QWidget *page, RouteSettings settings, std::optional<QVariant> result)
{
    // With nothing to replace this is a plain push, and the result has no one to go to.
    if (m_routes.empty())
        return push(page, std::move(settings));
    if (holdsWrite({currentRoute()})) {
        // The navigator was handed the page, so a refusal has to destroy it.
        page->deleteLater();
        return refused();
    }
    std::unique_ptr<Route> old = std::move(m_routes.back());
    m_routes.pop_back();
    Route *route = addRouteOnTop(page, std::move(settings));
    auto answer = route->result().wait();
    showTop();
    for (auto *observer : m_observers)
        observer->didReplace(route, old.get());
    dispose(std::move(old), std::move(result));
    return answer;
}

RouteResult Navigator::pushReplacementNamed(const QString &name, std::optional<QVariant> result)
{
    QWidget *page = buildNamed(name);
    return pushReplacement(page, RouteSettings{name, {}}, std::move(result));
}

// A dry run from the top down, before anything changes. The predicate is asked about the same
// routes again during the removal, so it should answer the same both times. An empty predicate
// accepts no route, so all of them leave.
bool Navigator::mayRemoveUntil(const RoutePredicate &until)
{
    if (m_forceLeave)
        return true;
    QList<const Route *> leaving;
    for (auto it = m_routes.rbegin(); it != m_routes.rend() && !(until && until(**it)); ++it)
        leaving.append(it->get());
    return !holdsWrite(leaving);
}

RouteResult Navigator::pushAndRemoveUntil(QWidget *page, RoutePredicate until, RouteSettings settings)
{
    if (!mayRemoveUntil(until)) {
        page->deleteLater();
        return refused();
    }
    // Pushing first keeps the stack from being empty and the pages in between from being shown.
    auto answer = push(page, std::move(settings));
    // Remove from just below the new route downwards until a route is accepted.
    while (m_routes.size() > 1) {
        // With home, list, detail and the new page, and a predicate accepting home, index 2
        // (detail) goes first, then index 1 (list), and the loop stops at index 0.
        const size_t index = m_routes.size() - 2;
        if (until && until(*m_routes[index]))
            break;
        std::unique_ptr<Route> removed = std::move(m_routes[index]);
        m_routes.erase(m_routes.begin() + qsizetype(index));
        Route *below = index > 0 ? m_routes[index - 1].get() : nullptr;
        for (auto *observer : m_observers)
            observer->didRemove(removed.get(), below);
        dispose(std::move(removed), std::nullopt);
    }
    // push already sent this signal, but before the removals; listeners need to hear about the
    // final depth too.
    Q_EMIT stackChanged();
    return answer;
}

RouteResult Navigator::pushNamedAndRemoveUntil(const QString &name, RoutePredicate until)
{
    QWidget *page = buildNamed(name);
    return pushAndRemoveUntil(page, std::move(until), RouteSettings{name, {}});
}

RoutePredicate Navigator::withName(const QString &name)
{
    return [name](const Route &route) { return route.name() == name; };
}

void Navigator::pushNamedAndRemoveAll(const QString &routeName)
{
    // The session's end leaves every page, a write in flight or not.
    m_forceLeave = true;
    try {
        (void)pushNamedAndRemoveUntil(routeName, removeAll());
    } catch (...) {
        // An unknown name throws. A flag left set would let later removals skip the write check.
        m_forceLeave = false;
        throw;
    }
    m_forceLeave = false;
}

// An already completed, empty result: the caller goes on as if the page had been left without an
// answer, and cannot tell the two apart.
RouteResult Navigator::refused()
{
    PendingResult<QVariant> none;
    none.complete(std::nullopt);
    return none.wait();
}

bool Navigator::canPop() const { return m_routes.size() > 1; }

// The bottom page is never popped. False means that nothing changed and the result was dropped.
bool Navigator::pop(std::optional<QVariant> result)
{
    if (!canPop() || holdsWrite({currentRoute()}))
        return false;
    std::unique_ptr<Route> popped = std::move(m_routes.back());
    m_routes.pop_back();
    showTop();
    Route *revealed = currentRoute();
    for (auto *observer : m_observers)
        observer->didPop(popped.get(), revealed);
    dispose(std::move(popped), std::move(result));
    return true;
}

QCoro::Task<bool> Navigator::maybePop(std::optional<QVariant> result)
{
    // A page that steps back within itself takes the request, even as the only page.
    auto *screen = currentRoute() ? qobject_cast<Screen *>(currentRoute()->page()) : nullptr;
    // False means no route was popped, even though the screen did step back. During a write the
    // screen is not asked to step.
    if (screen && !WriteOnce::inFlightWithin(screen) && screen->stepBack())
        co_return false;
    if (!canPop() || holdsWrite({currentRoute()}))
        co_return false;
    // The navigator can be destroyed during the wait, so after it only self is used.
    QPointer<Navigator> self(this);
    Route *top = currentRoute();
    const quint64 topId = top->id();
    const bool allowed = co_await top->willPop();
    if (!self || !allowed)
        co_return false;
    // The stack may have changed while the screen was asked.
    if (!self->currentRoute() || self->currentRoute()->id() != topId)
        co_return false;
    // pop checks for a write again, as one may have started while the screen was asked.
    co_return self->pop(std::move(result));
}

void Navigator::popUntil(RoutePredicate until)
{
    while (canPop()) {
        // Pages are popped without being asked through willPop. If no route is accepted, the
        // bottom one remains.
        if (until && until(*currentRoute()))
            break;
        // A refused pop leaves the stack as it is, so carrying on would loop forever.
        if (!pop())
            break;
    }
}

void Navigator::removeRouteOf(QWidget *page, std::optional<QVariant> result)
{
    // The top page goes through pop, so observers hear didPop; a page further down is reported
    // with didRemove. The only page stays.
    if (currentPage() == page) {
        if (canPop())
            pop(std::move(result));
        return;
    }
    // Stops short of the top, which was handled above. Writing i + 1 avoids subtracting from an
    // unsigned size of zero.
    for (size_t i = 0; i + 1 < m_routes.size(); ++i) {
        if (m_routes[i]->page() != page)
            continue;
        if (holdsWrite({m_routes[i].get()}))
            return;
        std::unique_ptr<Route> removed = std::move(m_routes[i]);
        m_routes.erase(m_routes.begin() + qsizetype(i));
        Route *below = i > 0 ? m_routes[i - 1].get() : nullptr;
        for (auto *observer : m_observers)
            observer->didRemove(removed.get(), below);
        dispose(std::move(removed), std::move(result));
        // The visible page has not changed, so only the stack signal is sent.
        Q_EMIT stackChanged();
        return;
    }
}

void Navigator::reportOverlayPushed(Route *overlay)
{
    Route *previous = lastOverlayOrTop();
    // Only the pointer is kept, so the overlay's owner must report it popped before destroying the
    // route.
    m_overlays.append(overlay);
    for (auto *observer : m_observers)
        observer->didPush(overlay, previous);
}

void Navigator::reportOverlayPopped(Route *overlay)
{
    // An overlay that is unknown or already reported is ignored, so observers hear of each pop
    // once.
    if (!m_overlays.removeOne(overlay))
        return;
    Route *revealed = lastOverlayOrTop();
    for (auto *observer : m_observers)
        observer->didPop(overlay, revealed);
}

void Navigator::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::BackButton) {
        spawn(backRequested(this));
        // Accepting stops the press from travelling on to a navigator further out, which would go
        // back as well.
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void Navigator::keyPressEvent(QKeyEvent *event)
{
    // BackKeyFilter normally takes these keys earlier; this handles one that arrives without
    // passing through it.
    if (isBackKey(event)) {
        spawn(backRequested(this));
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
