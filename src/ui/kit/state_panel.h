#pragma once
#include "ui/theme/tones.h"
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringView>
#include <QWidget>
#include <functional>

class LoadState;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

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
    // A small note in a list's place under what stays around it: the icon at 48 px over the text in
    // the muted ink, no title and no action.
    bool compact = false;
};

// Shows a LoadState (core/loadable.h) around the content widgets put into it:
//   - content shown: the content, under a thin progress bar while a newer load runs and under a
//     strip with the failure and "Retry" when it failed (the content is then stale);
//   - otherwise, while loading: a spinner in place of the content;
//   - failed: the failure's words (under an optional title) and "Retry", which calls the state's retry();
//   - loaded empty: the empty state, when one was set;
//   - nothing asked yet: the content.
// The loading, failure and empty pages stand in the part of the panel in view: a panel that a long
// list made taller than its scroll area shows them where the owner looks.
//
// Object names: "loadingPanel", "errorPanel", "errorText", "retryButton", "errorStrip",
// "screenProgress"; with a prefix, the loading spinner is "<prefix>Spinner", the failure page
// "<prefix>Failure", its words "<prefix>Error" and its button "<prefix>Retry".
class StatePanel : public QWidget
{
    Q_OBJECT
public:
    enum class Showing { Content, Loading, Failure, Empty };

    explicit StatePanel(QWidget *parent = nullptr, const QString &prefix = {});

    // The names of its parts, with a prefix as the constructor gives them (a page's panel, made by
    // Screen, named after the page's list: "products" makes "productsRetry").
    void setNames(const QString &prefix);

    // The state shown; the panel follows its changes. None shows the content.
    void follow(LoadState *state);
    LoadState *state() const { return m_state; }

    QVBoxLayout *contentLayout() const { return m_contentLayout; }
    void setContent(QWidget *content);
    void setEmptyState(const EmptyState &state);
    // What stands in for the content while the first load runs (blocks shaped like it); a spinner
    // unless set.
    void setLoadingView(QWidget *view);
    // A heading over the failure's words on the failure page ("Failed to load Accounts").
    void setFailureTitle(const QString &title);
    // Whether a failure over kept content shows the panel's strip (on unless set): off for an owner that
    // says that failure in a banner of its own, so it is said once.
    void setShowsStaleStrip(bool shows);
    // The page's own hue (a report in teal): its spinner, its progress bar and its Retry buttons take
    // it in place of the accent.
    void setHue(Hue::Name hue);

    Showing showing() const;

    // As large as the page it shows rather than its largest one: a panel in a form's row (a drop-down
    // whose choices load) takes the field's height while it shows the field. Hidden by the stack it
    // stands in (another tab shows), it asks for no room: a stack asks every page's height for a width
    // (QStackedLayout does), and must not take the long list this one holds.
    void setFitted(bool fitted);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

    // The empty state's panel alone (its title label is named "emptyTitle").
    static QWidget *emptyStatePanel(const EmptyState &state, QWidget *parent);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update();
    bool hiddenWhileFitted() const;
    // The loading, failure and empty pages follow the part of the panel in view: its ancestors tell
    // when they move (a scroll) or change size.
    void watchAncestors();

    LoadState *m_state = nullptr;
    QStackedLayout *m_pages = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    QProgressBar *m_topProgress = nullptr;
    QWidget *m_errorStrip = nullptr;
    QLabel *m_errorStripText = nullptr;
    QWidget *m_loadingPage = nullptr;
    QPointer<QWidget> m_spinner;   // until setLoadingView() replaces it
    QPushButton *m_stripRetry = nullptr;
    QPushButton *m_failureRetry = nullptr;
    QWidget *m_failurePage = nullptr;
    QLabel *m_failureTitle = nullptr;
    QLabel *m_failureText = nullptr;
    QWidget *m_emptyPage = nullptr;
    bool m_fitted = false;
    bool m_showsStaleStrip = true;
    QList<QPointer<QWidget>> m_watched;
};
