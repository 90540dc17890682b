#pragma once
#include "core/failure_words.h"
#include "core/json.h"
#include "core/latest_only.h"
#include "core/loadable.h"
#include "ui/kit/state_panel.h"
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <qcoro/qcorotask.h>

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedLayout;
class QStackedWidget;
class QVBoxLayout;
class Navigator;
class PageLoader;

// Base of every full-page screen: a title, the one load it shows (core/loadable.h) in its StatePanel,
// and refresh. A screen puts its own widgets into contentLayout() (or setContent()). Its load is one of:
//   - a state object's: the page is built over a state and follows its load (follow());
//   - a list's first page (setPageLoader(); the list shell does it in followPages());
//   - its own, for a page that is its own state: fetch() answers, apply() shows (setData()).
//
// Before anything was loaded, the loading state and the error fill the page
// (between the screen's own header and footer, which stay); afterwards what was
// shown stays, under a thin progress bar or an error strip, until a load
// succeeds. A list that loaded empty shows the empty state in its place.
class Screen : public QWidget
{
    Q_OBJECT
public:
    using EmptyState = ::EmptyState;

    explicit Screen(QWidget *parent = nullptr);
    ~Screen() override;

    QString title() const { return m_title; }
    void setTitle(const QString &title);

    // The load the page shows: loading, and the words of its latest failure.
    bool isLoading() const { return m_loading; }
    QString errorText() const { return m_errorText; }

    // The decoded response the screen shows (its own load's).
    const Json &data() const { return m_data; }
    // What the page shows came from a load that succeeded.
    bool hasData() const;

    // The page's own load: what is shown (shownLabel()) and how the latest load went. Its loads are
    // the screen's reload() (fetch()/apply(), or the list's first page), or a model's that the screen
    // hands it to. A page that follows a state object shows that state's load instead.
    Loadable<Json> *loadState() const { return m_state; }

    // Starts the page's own load: sets the loading flag, clears the error and awaits fetch() (or the
    // list's first page). Only the latest load of a living screen takes effect: its answer goes to
    // apply(), its failure becomes the error text. A load overtaken by a newer
    // one, or outliving the screen, is dropped whole. Answers once it has ended.
    QCoro::Task<> reload();
    // Loads again what the page shows, not awaited (REFRESH, pull to refresh): the followed state's
    // Retry, else reload().
    void refresh();

    // Back interception: answers whether the screen may be left now.
    virtual QCoro::Task<bool> willPop();
    // A back request the page answers within itself (a view of its own it returns from): true when it
    // took it. Asked before willPop(), and also when the page is the only one.
    virtual bool stepBack() { return false; }

    // The navigator showing this screen (or the root one).
    Navigator *navigator() const;

    // Whether the empty state shows in place of the list.
    bool showsEmptyState() const;

Q_SIGNALS:
    void titleChanged(const QString &title);
    void loadingChanged(bool loading);
    void errorTextChanged(const QString &text);
    void dataChanged();

protected:
    // The page is built over a state object and shows its load: the page's panel follows it (loading,
    // the failure with Retry, "nothing found", a failed reload over what stays), Retry and refresh() run
    // the state's retry(), and isLoading(), errorText() and hasData() are that load's. None: the page's
    // own load again.
    void follow(LoadState *load);
    // A list page: its load is the list's first page, in place of fetch()/apply(): reload() asks the
    // loader's query (PageLoader::setQuery) again, with the pages that fill the view, and a failed first
    // page is the page's failure. The page shows the rows as its loader's signals bring them, and says
    // setEmpty() from them.
    void setPageLoader(PageLoader *loader);

    // One load's request: answers what the screen shows, or throws. It must
    // not touch the screen after its first co_await: the screen may be gone or
    // a newer load under way by then, and the base decides whether the answer
    // is used. The default has nothing to fetch and answers what is shown.
    virtual QCoro::Task<Json> fetch();
    // Shows the answer of the latest load; the default keeps it as data().
    // A screen that shows more than data() overrides it and calls setData();
    // what it throws counts as a failed load.
    virtual void apply(Json data);
    // Within apply(): what the screen shows now is `data`.
    void setData(Json data);

    // When the screen's body is on show while its own load brought nothing yet.
    enum class Body {
        AfterLoad,   // once a load brought it; the loading and the failure fill the page before
        Always,      // from the start: its parts show their own loading, a failure shows above it
        OnFailure,   // once a load brought it, or once one failed (a live list under the failure)
    };
    void setBody(Body body);

    // Where a screen places its widgets.
    QVBoxLayout *contentLayout() const;
    void setContent(QWidget *content);
    // Bars of the screen's own (its Back, its actions) that stay while the body is loading or failed.
    void setHeader(QWidget *header);
    void setFooter(QWidget *footer);

    // The list's place: the list, or `state` while setEmpty(true). Put the answer where the list goes;
    // what is around it (a search field, a banner) stays.
    QWidget *withEmptyState(QWidget *list, EmptyState state);
    void setEmpty(bool empty);
    // The empty state's panel alone, for a screen that shows more than one (its title label is
    // named "emptyTitle").
    static QWidget *emptyStatePanel(const EmptyState &state, QWidget *parent);

    // What the next loads ask for ("2024-25", "Page 2"): once one succeeds, loadState()->shownLabel()
    // names what is shown, also while a later load runs or after it failed.
    void setLoadLabel(const QString &label) { m_loadLabel = label; }
    // The panel the screen's body lives in (a title over the failure: setFailureTitle(), the names of its
    // parts: setNames()). It follows the page's load: follow() says which.
    StatePanel *statePanel() const { return m_panel; }

    // What a failed load is of, in the owner's words ("orders"), for core's one wording of it
    // (core/failure_words.h): "Could not load orders: No answer in time."
    void setFailureSubject(FailureSubject subject) { m_failureSubject = std::move(subject); }
    // The text shown for a failed load: ownerText() of the screen's subject.
    virtual QString errorTextFor(std::exception_ptr error) const;

private:
    void stateChanged();
    LoadState *shown() const;

    QString m_title;
    bool m_loading = false;     // as last signalled
    QString m_errorText;        // as last signalled
    Json m_data;
    QString m_loadLabel;
    Body m_body = Body::AfterLoad;
    FailureSubject m_failureSubject;
    Loadable<Json> *m_state = nullptr;   // the page's own load
    QPointer<LoadState> m_followed;      // a state object's load the page shows instead
    QPointer<PageLoader> m_pages;        // the list whose first page is the page's own load

    QVBoxLayout *m_outer = nullptr;
    StatePanel *m_panel = nullptr;
    QStackedWidget *m_listPlace = nullptr;
};
