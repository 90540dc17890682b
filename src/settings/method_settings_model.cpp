#include "settings/method_settings_model.h"
#include "core/api_call.h"
#include "core/api_exception.h"
#include <QPointer>

namespace {
// The back-end answered with an envelope that says no (not a failed request).
bool isEnvelopeRefusal(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiRefusal &) {
        return true;
    } catch (...) {
        return false;
    }
}
} // namespace

MethodSettingsModel::MethodSettingsModel(SettingsApi::MethodKind kind, QString storeId, QObject *parent)
    : QObject(parent), m_kind(kind), m_storeId(std::move(storeId))
{
}

QString MethodSettingsModel::titleOf(const Json &record) const
{
    const char *key = m_kind == SettingsApi::MethodKind::Order ? "order_method_name" : "payment_method_name";
    const auto it = record.find(key);
    return it == record.end() || it->is_null() ? QStringLiteral("Unknown") : jsonText(*it);
}

bool MethodSettingsModel::isOn(const Json &record, const char *key)
{
    const auto it = record.find(key);
    return it != record.end() && it->is_boolean() && it->get<bool>();
}

QCoro::Task<> MethodSettingsModel::fetch()
{
    const auto ticket = m_latest.next();
    QPointer<MethodSettingsModel> self(this);
    m_loading = true;
    m_error.clear();
    Q_EMIT changed();
    std::optional<QList<Json>> listed;
    std::exception_ptr failure;
    try {
        listed = co_await SettingsApi::fetchMethods(m_kind, m_storeId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !ticket.isCurrent())
        co_return;
    m_loading = false;
    if (failure) {
        const bool refused = isEnvelopeRefusal(failure);
        const QString text = ApiCall::failureText(failure);
        // A refusal keeps the list it had shown; with nothing shown yet, its words take the tab.
        if (refused && m_loaded)
            Q_EMIT message(text);
        else
            m_error = refused ? text : QStringLiteral("Error: ") + text;
    } else if (listed) {
        m_records = std::move(*listed);
        m_loaded = true;
    }
    Q_EMIT changed();
}

QCoro::Task<> MethodSettingsModel::fetchTemplates()
{
    if (!m_templates.isEmpty())
        co_return;
    QPointer<MethodSettingsModel> self(this);
    try {
        QList<Json> listed = co_await SettingsApi::fetchMethodTemplates(m_kind, m_storeId);
        if (self)
            m_templates = std::move(listed);
    } catch (...) {
        // No templates: the sheet's list stays empty and a new method cannot be saved.
    }
}

void MethodSettingsModel::setFlag(const Json &id, bool value)
{
    for (Json &record : m_records) {
        if (record.value("id", Json()) == id) {
            record["is_enabled"] = value;
            Q_EMIT changed();
            return;
        }
    }
}

QCoro::Task<> MethodSettingsModel::setEnabled(Json id, bool value)
{
    setFlag(id, value);
    QPointer<MethodSettingsModel> self(this);
    QString refusal;
    try {
        const ApiCall::WriteOutcome written = co_await SettingsApi::switchMethod(m_kind, m_storeId, id, value);
        if (!written.accepted)
            refusal = written.message;
    } catch (...) {
        refusal = QStringLiteral("Error: ") + ApiCall::failureText(std::current_exception());
    }
    if (!self || refusal.isEmpty())
        co_return;
    setFlag(id, !value);
    Q_EMIT message(refusal);
}

QCoro::Task<bool> MethodSettingsModel::save(bool create, Json body)
{
    QPointer<MethodSettingsModel> self(this);
    QString refusal;
    try {
        const ApiCall::WriteOutcome written = co_await SettingsApi::saveMethod(m_kind, create, std::move(body));
        if (!written.accepted)
            refusal = written.message;
    } catch (...) {
        refusal = QStringLiteral("Error: ") + ApiCall::failureText(std::current_exception());
    }
    if (!self)
        co_return false;
    if (!refusal.isEmpty())
        Q_EMIT message(refusal);
    co_return refusal.isEmpty();
}
