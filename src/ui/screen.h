#pragma once
#include "core/json.h"
#include "core/latest_only.h"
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

// Base of every full-page screen: a title, the loading flag, the error text
// with a "Retry" button, the decoded response, and refresh. A screen puts its
// own widgets into contentLayout() (or setContent()), fetches in fetch() and
// shows the answer in apply().
//
// Before anything was loaded, the loading state and the error fill the page
// (between the screen's own header and footer, which stay); afterwards what was
// shown stays, under a thin progress bar or an error strip, until a load
// succeeds. A list that loaded empty shows the empty state in its place.
class Screen : public QWidget
{
    Q_OBJECT
public:
    // What a list shows when it has nothing: an icon, a title, a line under it and an optional action.
    struct EmptyState
    {
        QString title;
        QString text;
        QStringView icon;              // from an icon registry; none when empty
        QString actionLabel;           // no button when empty
        std::function<void()> action;
        QString objectName = QStringLiteral("emptyState");
        QString actionObjectName = QStringLiteral("emptyStateAction");
    };

    explicit Screen(QWidget *parent = nullptr);
    ~Screen() override;

    QString title() const { return m_title; }
    void setTitle(const QString &title);

    bool isLoading() const { return m_loading; }
    void setLoading(bool loading);

    QString errorText() const { return m_errorText; }
    void setErrorText(const QString &text);   // empty clears it
    void clearError() { setErrorText({}); }

    // The decoded response the screen shows.
    const Json &data() const { return m_data; }
    void setData(Json data);
    bool hasData() const { return m_hasData; }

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

    // Where a screen places its widgets.
    QVBoxLayout *contentLayout() const { return m_contentLayout; }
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

    // For screens that keep their data elsewhere (a model): what is shown counts as loaded.
    void markLoaded();

    // The text shown for a failed load: the failure's own message (an
    // ApiException's message, a general failure's message without its
    // "Exception: ", a transport failure's text, any other exception's what(),
    // "Unknown error" for anything else). A screen that shows the whole text
    // form ("ApiException: ...", "Exception: ...") returns exceptionText().
    virtual QString errorTextFor(std::exception_ptr error) const;
    static QString failureMessage(std::exception_ptr error);

private:
    void updateState();

    QString m_title;
    bool m_loading = false;
    QString m_errorText;
    Json m_data;
    bool m_hasData = false;
    LatestOnly m_loads;

    QVBoxLayout *m_outer = nullptr;
    QStackedLayout *m_pages = nullptr;
    QStackedWidget *m_listPlace = nullptr;
    QWidget *m_contentPage = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    QProgressBar *m_topProgress = nullptr;
    QWidget *m_errorStrip = nullptr;
    QLabel *m_errorStripText = nullptr;
    QLabel *m_errorPanelText = nullptr;
};
