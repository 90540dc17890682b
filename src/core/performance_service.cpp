/*
 * Reports request metrics and named traces to a performance client when one is set; without one,
 * metrics become log lines and traces are skipped. Metric creation and traces reach the client
 * through performanceInstance(), which remembers a client once found but looks again while there
 * is none. Traces are tracked by name in m_activeTraces, so a completion has effect only after a
 * successful start under the same name. A std::exception thrown while creating a metric or
 * starting or stopping a trace is logged and does not reach the caller.
 */
#include "core/performance_service.h"
#include "core/api_exception.h"
#include "core/log.h"

// An exception_ptr cannot be inspected directly, so the error is rethrown and sorted by handler.
// The specific handlers stand before std::exception because the first match wins. The pointer must
// not be null.
QString exceptionTypeName(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        return e.typeName();
    } catch (const NetworkFailure &e) {
        return e.typeName();
    } catch (const std::exception &) {
        return QStringLiteral("Exception");
    } catch (...) {
        return QStringLiteral("Object");
    }
}

QString DummyHttpMetric::methodName() const
{
    QString name = httpMethodName(m_method);
    // Writes the first character in place, so the name must not be empty; "get" would become
    // "Get".
    name[0] = name[0].toUpper();
    return name;
}

void DummyHttpMetric::start()
{
    qCDebug(lcPerformance).noquote() << "Dummy HTTP metric started: " + methodName() + " " + m_url;
}

void DummyHttpMetric::stop()
{
    qCDebug(lcPerformance).noquote() << "Dummy HTTP metric stopped: " + methodName() + " " + m_url;
}

void DummyHttpMetric::putAttribute(const QString &name, const QString &value)
{
    m_attributes.insert(name, value);
    qCDebug(lcPerformance).noquote() << "Dummy HTTP metric attribute: " + m_url + "." + name + " = " + value;
}

void DummyHttpMetric::httpResponseCode(int code)
{
    qCDebug(lcPerformance).noquote() << "Dummy HTTP metric response code: " + m_url + " = " + QString::number(code);
}

void DummyHttpMetric::requestPayloadSize(qint64 size)
{
    qCDebug(lcPerformance).noquote() << "Dummy HTTP metric request size: " + m_url + " = " + QString::number(size);
}

void DummyHttpMetric::responsePayloadSize(qint64 size)
{
    qCDebug(lcPerformance).noquote() << "Dummy HTTP metric response size: " + m_url + " = " + QString::number(size);
}

void DummyHttpMetric::responseContentType(const std::optional<QString> &type)
{
    qCDebug(lcPerformance).noquote() << "Dummy HTTP metric content type: " + m_url + " = "
            + type.value_or(QStringLiteral("null"));
}

PerformanceService &PerformanceService::instance()
{
    static PerformanceService service;
    return service;
}

// The service keeps the bare pointer and never deletes it, so the client must outlive its use
// here. Clearing the remembered result makes the next call look at the new client instead of the
// one found earlier; nullptr turns reporting off.
void PerformanceService::setClientForTests(PerformanceClient *client)
{
    m_client = client;
    m_resolved = false;
    m_available = nullptr;
}

PerformanceClient *PerformanceService::performanceInstance()
{
    if (m_resolved)
        return m_available;
    if (!m_client) {
        // Not remembered: every call checks again.
        qCDebug(lcPerformance).noquote() << "Firebase not initialized yet, performance monitoring disabled";
        return nullptr;
    }
    m_available = m_client;
    m_resolved = true;
    return m_available;
}

bool PerformanceService::isEnabled() { return performanceInstance() != nullptr; }

// Never returns null: without a client, or when the client returns null or throws a
// std::exception, the caller gets a dummy it can use in the same way.
std::unique_ptr<HttpMetric> PerformanceService::createHttpMetric(const QString &url, HttpMethod method)
{
    if (auto *client = performanceInstance()) {
        try {
            if (auto metric = client->newHttpMetric(url, method))
                return metric;
        } catch (const std::exception &e) {
            qCDebug(lcPerformance).noquote()
                << "❌ Failed to create HTTP metric for " + url + ": " + QString::fromUtf8(e.what());
        }
    }
    return std::make_unique<DummyHttpMetric>(url, method);
}

void PerformanceService::startCustomTrace(const QString &name, const Attributes &attributes,
                                          const std::optional<QString> &category)
{
    auto *client = performanceInstance();
    if (!client || m_activeTraces.contains(name))
        return;
    try {
        Attributes all;
        // Goes in first, so an entry of the same name in attributes replaces it: category "a" with
        // an attribute category = "b" sends "b".
        if (category)
            all.insert(QStringLiteral("category"), *category);
        for (auto it = attributes.begin(); it != attributes.end(); ++it)
            all.insert(it.key(), it.value());
        client->startTrace(name, all);
        // Marked only after startTrace() has returned. If that throws, the name stays free, its
        // completion is ignored and a later start tries again.
        m_activeTraces.insert(name, true);
        qCDebug(lcPerformance).noquote() << "Started custom trace: " + name;
    } catch (const std::exception &e) {
        qCDebug(lcPerformance).noquote() << "Failed to start custom trace " + name + ": " + QString::fromUtf8(e.what());
    }
}

void PerformanceService::completeCustomTrace(const QString &name, const Attributes &attributes)
{
    auto *client = performanceInstance();
    if (!client || !m_activeTraces.contains(name))
        return;
    try {
        // Removed before the client is called, so a stopTrace() that throws does not block later
        // starts of this name.
        m_activeTraces.remove(name);
        client->stopTrace(name, attributes);
        qCDebug(lcPerformance).noquote() << "Completed custom trace: " + name;
    } catch (const std::exception &e) {
        qCDebug(lcPerformance).noquote() << "Failed to complete custom trace " + name + ": " + QString::fromUtf8(e.what());
    }
}
