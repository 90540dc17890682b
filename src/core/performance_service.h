/*
 * Measures HTTP requests and named stretches of work, and sets the interface a reporting client
 * has to fill. PerformanceService hands out either the client's metrics or dummies, so callers
 * need no branch of their own. traceOperation() puts an awaited operation between
 * startCustomTrace() and completeCustomTrace(), and passes its result or exception on to the
 * caller. The client is held by bare pointer, while a metric belongs to whoever asked for it.
 */
#pragma once
#include "core/http_method.h"
#include <QMap>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

// A request metric: started, given attributes and measurements, stopped.
class HttpMetric
{
public:
    // Metrics are destroyed through unique_ptr<HttpMetric>, which needs this destructor to be
    // virtual.
    virtual ~HttpMetric() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void putAttribute(const QString &name, const QString &value) = 0;
    virtual void httpResponseCode(int code) = 0;
    virtual void requestPayloadSize(qint64 size) = 0;
    virtual void responsePayloadSize(qint64 size) = 0;
    virtual void responseContentType(const std::optional<QString> &type) = 0;
};

// Handed out while performance reporting is off: it only writes log lines.
class DummyHttpMetric : public HttpMetric
{
public:
    DummyHttpMetric(QString url, HttpMethod method) : m_url(std::move(url)), m_method(method) {}
    void start() override;
    void stop() override;
    void putAttribute(const QString &name, const QString &value) override;
    void httpResponseCode(int code) override;
    void requestPayloadSize(qint64 size) override;
    void responsePayloadSize(qint64 size) override;
    void responseContentType(const std::optional<QString> &type) override;
    const QMap<QString, QString> &attributes() const { return m_attributes; }

private:
    QString methodName() const;
    QString m_url;
    HttpMethod m_method;
    QMap<QString, QString> m_attributes;
};

// A reporting client; none exists on the desktop, so the service stays disabled.
class PerformanceClient
{
public:
    virtual ~PerformanceClient() = default;
    virtual std::unique_ptr<HttpMetric> newHttpMetric(const QString &url, HttpMethod method) = 0;
    virtual void startTrace(const QString &name, const QMap<QString, QString> &attributes) = 0;
    virtual void stopTrace(const QString &name, const QMap<QString, QString> &attributes) = 0;
};

class PerformanceService
{
public:
    using Attributes = QMap<QString, QString>;

    static PerformanceService &instance();

    std::unique_ptr<HttpMetric> createHttpMetric(const QString &url, HttpMethod method);
    // Not const, because the check may store the client it finds.
    bool isEnabled();

    // The parameters are taken by value because the coroutine needs them after it suspends, when
    // the caller's temporaries may be gone.
    template<typename T>
    QCoro::Task<T> traceOperation(QString name, std::function<QCoro::Task<T>()> operation, Attributes attributes = {});
    template<typename T>
    QCoro::Task<T> traceTranslation(QString targetLanguage, std::function<QCoro::Task<T>()> operation)
    {
        // For "de" the trace is named "translation_en_to_de". The category travels as an ordinary
        // attribute, since traceOperation() hands no category to startCustomTrace().
        return traceOperation<T>(QStringLiteral("translation_en_to_") + targetLanguage, std::move(operation),
                                 {{QStringLiteral("from_language"), QStringLiteral("en")},
                                  {QStringLiteral("to_language"), targetLanguage},
                                  {QStringLiteral("category"), QStringLiteral("translation")}});
    }

    void startCustomTrace(const QString &name, const Attributes &attributes, const std::optional<QString> &category = {});
    void completeCustomTrace(const QString &name, const Attributes &attributes);

    // A platform client would be installed by an initialiser; nothing installs one here.
    void setClientForTests(PerformanceClient *client);

private:
    PerformanceService() = default;
    PerformanceClient *performanceInstance();

    PerformanceClient *m_client = nullptr;
    // True only once m_available holds a client; finding none leaves it false, so a client set
    // later is still picked up.
    bool m_resolved = false;
    PerformanceClient *m_available = nullptr;
    // The keys are the names of the running traces; the value is not read.
    QMap<QString, bool> m_activeTraces;
};

QString exceptionTypeName(std::exception_ptr error);

template<typename T>
QCoro::Task<T> PerformanceService::traceOperation(QString name, std::function<QCoro::Task<T>()> operation, Attributes attributes)
{
    // Without a client the operation still runs, and its result or exception passes straight
    // through.
    if (!isEnabled()) {
        if constexpr (std::is_void_v<T>) {
            co_await operation();
            co_return;
        } else {
            co_return co_await operation();
        }
    }
    // Overlapping operations under one name share one trace: the first start opens it, the first
    // to finish closes it with its own status, and the other's completion is ignored.
    startCustomTrace(name, attributes);
    try {
        if constexpr (std::is_void_v<T>) {
            co_await operation();
            completeCustomTrace(name, {{QStringLiteral("status"), QStringLiteral("success")}});
        } else {
            // Kept in a local so that the trace ends after the operation but before the result is
            // handed on. A void operation has nothing to keep, hence the separate branch.
            T result = co_await operation();
            completeCustomTrace(name, {{QStringLiteral("status"), QStringLiteral("success")}});
            co_return result;
        }
    } catch (...) {
        // The error's type is read inside the handler, because std::current_exception() is set
        // only while the exception is being handled.
        completeCustomTrace(name, {{QStringLiteral("status"), QStringLiteral("error")},
                                   {QStringLiteral("error_type"), exceptionTypeName(std::current_exception())}});
        throw;
    }
}
