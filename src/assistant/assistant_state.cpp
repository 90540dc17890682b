/*
 * Moves the flags behind the assistant screen between loading, loaded and failed, and supplies a
 * general error text when a failure came without one.
 */
#include "assistant/assistant_state.h"

QString AssistantState::errorText() const
{
    return m_errorMessage.isEmpty() ? QStringLiteral("Please check your internet connection and try again.")
                                    : m_errorMessage;
}

bool AssistantState::isAtStart() const
{
    return m_isLoading && !m_hasError && !m_isWebViewReady && m_errorMessage.isEmpty();
}

void AssistantState::webViewCreated() { m_isWebViewReady = true; }

void AssistantState::pageLoaded()
{
    m_isLoading = false;
    m_hasError = false;
    m_errorMessage.clear();
}

void AssistantState::failed(const QString &message)
{
    m_isLoading = false;
    m_hasError = true;
    m_errorMessage = message;
}

// Leaves m_isWebViewReady alone, so a page already given to its view stays shown beneath the
// loader.
void AssistantState::reloading()
{
    m_isLoading = true;
    m_hasError = false;
    m_errorMessage.clear();
}

void AssistantState::reset() { *this = AssistantState(); }
