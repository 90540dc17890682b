#pragma once
#include <QString>
#include <exception>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

// The one failure the back-end client raises to callers.
class ApiException : public std::exception
{
public:
    explicit ApiException(QString message) : m_message(std::move(message)), m_what(toString().toStdString()) {}
    const QString &message() const { return m_message; }
    // The body of the answer outside 2xx that caused the failure, read as a request result's data is
    // (JSON, or {"raw": text}); none for other failures. A form can show the back-end's own words.
    const std::optional<nlohmann::ordered_json> &body() const;
    // This failure with the body of an answer, or with the body that cause carries.
    ApiException &withBody(std::optional<nlohmann::ordered_json> body);
    ApiException &withBodyOf(std::exception_ptr cause);
    virtual QString typeName() const { return QStringLiteral("ApiException"); }
    QString toString() const { return typeName() + QStringLiteral(": ") + m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

protected:
    ApiException(QString message, const QString &typeName)
        : m_message(std::move(message)), m_what((typeName + QStringLiteral(": ") + m_message).toStdString()) {}

private:
    QString m_message;
    std::string m_what;
    std::shared_ptr<const std::optional<nlohmann::ordered_json>> m_body;
};

// Raised inside the token repair only; reaches callers wrapped in an ApiException.
class ApiAuthException : public ApiException
{
public:
    explicit ApiAuthException(QString message = QStringLiteral("Authentication required"))
        : ApiException(std::move(message), QStringLiteral("ApiAuthException")) {}
    QString typeName() const override { return QStringLiteral("ApiAuthException"); }
};

// Failures of the transport below the answer check. Their text is the HTTP client's own.
class NetworkFailure : public std::exception
{
public:
    NetworkFailure(QString typeName, QString text)
        : m_type(std::move(typeName)), m_text(std::move(text)), m_what(m_text.toStdString()) {}
    const QString &typeName() const { return m_type; }
    const QString &text() const { return m_text; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_type;
    QString m_text;
    std::string m_what;
};

// A plain failure with a message of its own, raised by the typed store calls and
// screens; its text form is "Exception: " followed by the message.
class GeneralException : public std::exception
{
public:
    explicit GeneralException(QString message)
        : m_message(std::move(message)), m_what(toString().toStdString()) {}
    const QString &message() const { return m_message; }
    QString toString() const { return QStringLiteral("Exception: ") + m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};
