/*
 * Ties a page's widgets to one load, either its own or a followed one. Each change of that load
 * arrives in stateChanged(), which compares it with the last signalled values and emits only the
 * differences. For the page's own load, reload() takes a ticket, awaits the page loader or
 * fetch(), and lets the outcome through only while that ticket is current. Data then passes
 * through apply() and setData() into the load state, which signals back to stateChanged().
 */
#include "ui/navigation/screen.h"
#include "core/failure_words.h"
#include "core/spawn.h"
#include "core/loadable.h"
#include "core/page_loader.h"
#include "ui/navigation/navigator.h"
#include <QStackedWidget>
#include <QVBoxLayout>
#include <optional>

QWidget *Screen::emptyStatePanel(const EmptyState &state, QWidget *parent)
{
    return StatePanel::emptyStatePanel(state, parent);
}

Screen::Screen(QWidget *parent) : QWidget(parent)
{
    m_state = new Loadable<Json>(this);
    // The lambda runs only when a failure needs words, after construction, so a subclass's
    // errorTextFor() is the one called.
    m_state->setWords([this](std::exception_ptr failure) { return errorTextFor(failure); });
    m_state->setRetry([this] { refresh(); });
    connect(m_state, &LoadState::changed, this, &Screen::stateChanged);

    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);
    m_panel = new StatePanel(this);
    m_panel->follow(m_state);
    m_outer->addWidget(m_panel, 1);
}

Screen::~Screen()
{
    // A state the page followed may outlive this part of it (a child deleted later, or not the page's).
    if (m_followed)
        disconnect(m_followed, nullptr, this, nullptr);
}

void Screen::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT titleChanged(title);
}

void Screen::setBody(Body body)
{
    m_body = body;
    stateChanged();
}

LoadState *Screen::shown() const { return m_followed ? static_cast<LoadState *>(m_followed) : m_state; }

void Screen::follow(LoadState *load)
{
    // Null stands for the page's own load, so follow(nullptr) on a page that follows nothing
    // changes nothing.
    if (shown() == (load ? load : m_state))
        return;
    // Must come before m_followed changes, because shown() is worked out from it: afterwards it
    // would name the new load and the old one would stay connected.
    disconnect(shown(), &LoadState::changed, this, &Screen::stateChanged);
    m_followed = load;
    connect(shown(), &LoadState::changed, this, &Screen::stateChanged);
    m_panel->follow(shown());
    stateChanged();
}

void Screen::setPageLoader(PageLoader *loader) { m_pages = loader; }

void Screen::stateChanged()
{
    if (!m_followed && !m_state->hasContent()
        && (m_body == Body::Always || (m_body == Body::OnFailure && m_state->hasFailed()))) {
        // Marks the page's own load as having content, so the panel shows the body before any load
        // succeeded. The hasContent() test above then fails on the nested call, which ends the
        // recursion.
        m_state->showContent({});
        return;   // showContent() signals again
    }
    // A load that starts says so before its error clears, one that ends after its error is set.
    const LoadState *load = shown();
    const bool loading = load->isLoading();
    const QString errorText = load->failureText();
    const bool loadingNow = m_loading != loading;
    // Stored before any signal goes out, so a slot that calls isLoading() reads the new value.
    m_loading = loading;
    if (loadingNow && loading)
        Q_EMIT loadingChanged(loading);
    if (m_errorText != errorText) {
        m_errorText = errorText;
        Q_EMIT errorTextChanged(errorText);
    }
    if (loadingNow && !loading)
        Q_EMIT loadingChanged(loading);
}

void Screen::setData(Json data)
{
    // Stored first, since showContent() signals and a listener may read data() at once.
    m_data = std::move(data);
    m_state->showContent(m_state->askedLabel());
    Q_EMIT dataChanged();
}

bool Screen::hasData() const { return shown()->hasContent(); }

QVBoxLayout *Screen::contentLayout() const { return m_panel->contentLayout(); }

void Screen::setContent(QWidget *content) { m_panel->setContent(content); }

void Screen::setHeader(QWidget *header) { m_outer->insertWidget(0, header); }

void Screen::setFooter(QWidget *footer) { m_outer->addWidget(footer); }

// The order of adding matters: index 0 is the list and index 1 the empty panel, as setEmpty() and
// showsEmptyState() expect.
QWidget *Screen::withEmptyState(QWidget *list, EmptyState state)
{
    m_listPlace = new QStackedWidget(this);
    m_listPlace->setObjectName(QStringLiteral("listPlace"));
    list->setParent(m_listPlace);
    m_listPlace->addWidget(list);
    m_listPlace->addWidget(emptyStatePanel(state, m_listPlace));
    return m_listPlace;
}

void Screen::setEmpty(bool empty)
{
    if (m_listPlace)
        m_listPlace->setCurrentIndex(empty ? 1 : 0);
}

bool Screen::showsEmptyState() const { return m_listPlace && m_listPlace->currentIndex() == 1; }

QCoro::Task<Json> Screen::fetch() { co_return m_data; }

void Screen::apply(Json data) { setData(std::move(data)); }

QCoro::Task<bool> Screen::willPop() { co_return true; }

QString Screen::errorTextFor(std::exception_ptr error) const { return ownerText(error, m_failureSubject); }

QCoro::Task<> Screen::reload()
{
    const LatestOnly::Ticket load = m_state->begin(m_loadLabel);
    std::optional<Json> answer;
    std::exception_ptr failure;
    // Read before the first await: the screen may be gone after it.
    const QPointer<PageLoader> pages = m_pages;
    try {
        if (pages) {
            co_await pages->reload();
            answer = Json();
        } else {
            answer = co_await fetch();
        }
    } catch (...) {
        // Only kept here, in a local: no member may be touched until the ticket shows that the
        // screen still lives and no newer load has begun.
        failure = std::current_exception();
    }
    // A newer load, or the screen's end, makes this one void: neither its answer nor its failure shows.
    if (!load.isCurrent())
        co_return;
    if (!failure && pages) {
        // The list's rows came with its pages, through the loader's signals.
        setData(Json());
    } else if (!failure) {
        try {
            apply(std::move(*answer));
        } catch (...) {
            // An answer that cannot be applied takes the same path as a failed request.
            failure = std::current_exception();
        }
    }
    // apply() may have started another load, or closed the screen.
    if (!load.isCurrent())
        co_return;
    // Loading is ended here on success too, so an apply() override that never calls setData() does
    // not leave the page loading.
    if (failure)
        m_state->fail(failure);
    else
        m_state->setLoading(false);
}

void Screen::refresh()
{
    if (m_followed)
        m_followed->retry();
    else
        spawn(reload());
}

Navigator *Screen::navigator() const { return Navigator::of(this); }
