#pragma once
#include "core/failure_words.h"
#include "core/json.h"
#include "core/latest_only.h"
#include "core/loadable.h"
#include "ui/kit/state_panel.h"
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

// Base of every full-page screen: a title, its load's state (core/loadable.h) shown by a
// StatePanel, the decoded response, and refresh. A screen puts its own widgets into
// contentLayout() (or setContent()), fetches in fetch() and shows the answer in apply().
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

    bool isLoading() const { return m_loading; }
    QString errorText() const { return m_errorText; }

    // The decoded response the screen shows.
    const Json &data() const { return m_data; }
    bool hasData() const;

    // The state of the screen's loads: what is shown (shownLabel()) and how the latest load went.
    // Its loads are the screen's reload(), or a model's that the screen hands it to.
    Loadable<Json> *loadState() const { return m_state; }

    // Starts a load: sets the loading flag, clears the error and awaits fetch().
    // Only the latest load of a living screen takes effect: its answer goes to
    // apply(), its failure becomes the error text. A load overtaken by a newer
    // one, or outliving the screen, is dropped whole. Answers once it has ended.
    QCoro::Task<> reload();
    // The same, started and not awaited (the "Retry" button, pull to refresh).
    void refresh();

    // Back interception: answers whether the screen may be left now.
    virtual QCoro::Task<bool> willPop();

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

    // When the screen's body is on show while nothing was loaded yet.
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
    // The panel the screen's body lives in (a title over the failure: setFailureTitle()).
    StatePanel *statePanel() const { return m_panel; }

    // What a failed load is of, in the owner's words ("orders"), for core's one wording of it
    // (core/failure_words.h): "Could not load orders: No answer in time."
    void setFailureSubject(FailureSubject subject) { m_failureSubject = std::move(subject); }
    // The text shown for a failed load: ownerText() of the screen's subject.
    virtual QString errorTextFor(std::exception_ptr error) const;

private:
    void stateChanged();

    QString m_title;
    bool m_loading = false;     // as last signalled
    QString m_errorText;        // as last signalled
    Json m_data;
    QString m_loadLabel;
    Body m_body = Body::AfterLoad;
    FailureSubject m_failureSubject;
    Loadable<Json> *m_state = nullptr;

    QVBoxLayout *m_outer = nullptr;
    StatePanel *m_panel = nullptr;
    QStackedWidget *m_listPlace = nullptr;
};
