#pragma once
#include <QString>

// What the assistant screen shows, without widgets: the flags and the moves between them.
class AssistantState
{
public:
    bool isLoading() const { return m_isLoading; }
    bool hasError() const { return m_hasError; }
    bool isWebViewReady() const { return m_isWebViewReady; }
    QString errorMessage() const { return m_errorMessage; }

    // The text under the error title.
    QString errorText() const;
    bool showsWebView(bool hasController) const { return m_isWebViewReady && hasController; }
    bool showsLoader() const { return m_isLoading || !m_isWebViewReady; }
    bool showsError() const { return m_hasError; }
    bool isAtStart() const;

    // The page was given to its view, which shows under the loader until it has loaded.
    void webViewCreated();
    void pageLoaded();
    // Starting or loading the page failed: the error view with the failure's text.
    void failed(const QString &message);
    void reloading();
    // Back to the flags at creation.
    void reset();

private:
    bool m_isLoading = true;
    bool m_hasError = false;
    bool m_isWebViewReady = false;
    QString m_errorMessage;
};
