#pragma once
#include <QString>
#include <exception>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>

// What went wrong with a request, whatever wraps the failure: code that must tell a time-out (a write
// that may have reached the back-end) from other failures tests the kind, never the words.
enum class FailureKind
{
    Other,            // not a failure of the request road (a screen's own check, a parse of a field, an
                      // upload's file that could not be read: nothing was sent)
    Timeout,          // no whole answer within the bound: the request may have been carried out
    Network,          // no answer at all (refused connection, unknown host)
    Refusal,          // the back-end answered no: an HTTP error status or an envelope status other than 200/201
    Authentication,   // the sign-in could not be repaired
    Malformed,        // an answer that is not what a call reads (not JSON, not a map, a list that is none)
    Gateway,          // HTTP 502, 503 or 504: something between us and the back-end answered for it, after
                      // the request left; a write may have been carried out
};

// The kind of any failure, through every wrapping; Other for what the road did not raise.
FailureKind failureKind(std::exception_ptr failure);
inline bool isTimeout(std::exception_ptr failure) { return failureKind(failure) == FailureKind::Timeout; }

// The one failure the back-end client raises to callers.
class ApiException : public std::exception
{
public:
    explicit ApiException(QString message, FailureKind kind = FailureKind::Other)
        : m_message(std::move(message)), m_what(toString().toStdString()), m_kind(kind) {}
    const QString &message() const { return m_message; }
    FailureKind kind() const { return m_kind; }
    // The body of the answer outside 2xx that caused the failure, read as a request result's data is
    // (JSON, or {"raw": text}); none for other failures. A form can show the back-end's own words.
    const std::optional<nlohmann::ordered_json> &body() const;
    // This failure with the body of an answer; or wrapping cause: its body and its kind.
    ApiException &withBody(std::optional<nlohmann::ordered_json> body);
    // The HTTP status of the answer outside 2xx that caused the failure; 0 for other failures.
    int httpStatus() const { return m_httpStatus; }
    ApiException &withHttpStatus(int status);
    ApiException &withCause(std::exception_ptr cause);
    virtual QString typeName() const { return QStringLiteral("ApiException"); }
    QString toString() const { return typeName() + QStringLiteral(": ") + m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

protected:
    ApiException(QString message, const QString &typeName, FailureKind kind)
        : m_message(std::move(message)), m_what((typeName + QStringLiteral(": ") + m_message).toStdString()),
          m_kind(kind) {}

private:
    QString m_message;
    std::string m_what;
    FailureKind m_kind = FailureKind::Other;
    int m_httpStatus = 0;
    std::shared_ptr<const std::optional<nlohmann::ordered_json>> m_body;
};

// Raised inside the token repair only; reaches callers wrapped in an ApiException.
class ApiAuthException : public ApiException
{
public:
    explicit ApiAuthException(QString message = QStringLiteral("Authentication required"))
        : ApiException(std::move(message), QStringLiteral("ApiAuthException"), FailureKind::Authentication) {}
    QString typeName() const override { return QStringLiteral("ApiAuthException"); }
};

// Failures of the transport below the answer check. Their text is the HTTP client's own.
class NetworkFailure : public std::exception
{
public:
    NetworkFailure(QString typeName, QString text, FailureKind kind = FailureKind::Network)
        : m_type(std::move(typeName)), m_text(std::move(text)), m_what(m_text.toStdString()), m_kind(kind) {}
    const QString &typeName() const { return m_type; }
    FailureKind kind() const { return m_kind; }
    const QString &text() const { return m_text; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_type;
    QString m_text;
    std::string m_what;
    FailureKind m_kind;
};

// A plain failure with a message of its own, raised by the typed store calls and
// screens; its text form is "Exception: " followed by the message. When it wraps a failure of the
// request road it keeps that failure's kind.
class GeneralException : public std::exception
{
public:
    explicit GeneralException(QString message, FailureKind kind = FailureKind::Other)
        : m_message(std::move(message)), m_what(toString().toStdString()), m_kind(kind) {}
    // A failure raised under words of its own before the one it wraps ("Failed to fetch x: "): its
    // message is the lead and the cause's text, its kind the cause's.
    GeneralException(QString lead, std::exception_ptr cause);
    const QString &message() const { return m_message; }
    FailureKind kind() const { return m_kind; }
    // The words before the wrapped failure; empty for a failure that wraps none.
    const QString &lead() const { return m_lead; }
    const std::exception_ptr &cause() const { return m_cause; }
    QString toString() const { return QStringLiteral("Exception: ") + m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
    FailureKind m_kind;
    QString m_lead;
    std::exception_ptr m_cause;
};

// An answer that is not what a call reads (not JSON, not a map, a list that is none). Its text
// starts "FormatException: ".
class MalformedAnswer : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
    // An answer with nothing to read (no body, not JSON) that the call words itself ("Failed to load
    // GST rates"): the words are its text and what the owner reads in place of core's.
    static MalformedAnswer inWords(const QString &words)
    {
        MalformedAnswer answer(words.toStdString());
        answer.m_words = words;
        return answer;
    }
    // The call's own words; empty for core's "The answer could not be read."
    const QString &words() const { return m_words; }

private:
    QString m_words;
};
