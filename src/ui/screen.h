#pragma once
#include "core/json.h"
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;
class Navigator;

// Base of every full-page screen: a title, the loading flag, the error text
// with a "Retry" button, the decoded response, and refresh. A screen puts its
// own widgets into contentLayout() (or setContent()) and fetches in load().
//
// Before anything was loaded, the loading state and the error fill the page;
// afterwards what was shown stays, under a thin progress bar or an error strip,
// until a load succeeds.
class Screen : public QWidget
{
    Q_OBJECT
public:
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

    // Runs load() again: sets the loading flag and clears the error; a failure
    // of load() becomes the error text. Answers once load() has ended.
    QCoro::Task<> reload();
    // The same, started and not awaited (the "Retry" button, pull to refresh).
    void refresh();

    // Back interception: answers whether the screen may be left now.
    virtual QCoro::Task<bool> willPop();

    // The navigator showing this screen (or the root one).
    Navigator *navigator() const;

Q_SIGNALS:
    void titleChanged(const QString &title);
    void loadingChanged(bool loading);
    void errorTextChanged(const QString &text);
    void dataChanged();

protected:
    // The fetch; the default has nothing to load. Throwing sets the error text
    // (an ApiException gives its message, anything else its text form).
    virtual QCoro::Task<> load();

    // Each reload gets a number; code that finishes after a newer reload began
    // checks isLatestLoad() and drops its answer.
    int currentLoad() const { return m_loadNumber; }
    bool isLatestLoad(int loadNumber) const { return loadNumber == m_loadNumber; }

    // Where a screen places its widgets.
    QVBoxLayout *contentLayout() const { return m_contentLayout; }
    void setContent(QWidget *content);

    // For screens that keep their data elsewhere (a model): what is shown counts as loaded.
    void markLoaded();

    // The text shown for a failure of load().
    virtual QString errorTextFor(std::exception_ptr error) const;

private:
    void updateState();

    QString m_title;
    bool m_loading = false;
    QString m_errorText;
    Json m_data;
    bool m_hasData = false;
    int m_loadNumber = 0;

    QStackedLayout *m_pages = nullptr;
    QWidget *m_contentPage = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    QProgressBar *m_topProgress = nullptr;
    QWidget *m_errorStrip = nullptr;
    QLabel *m_errorStripText = nullptr;
    QLabel *m_errorPanelText = nullptr;
};
