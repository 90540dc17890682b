#include "settings/method_settings_model.h"
#include "core/api_call.h"
#include "core/api_exception.h"
#include "core/failure_words.h"
#include "core/spawn.h"
#include "core/write_once.h"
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
    : QObject(parent), m_kind(kind), m_storeId(std::move(storeId)), m_load(new Loadable<SettingsApi::ReadList>(this))
{
    m_load->setKeepsStale(false);
    m_load->setRetry([this] { spawn(fetch()); });
    m_load->setWords([](std::exception_ptr failure) {
        const bool plain = isEnvelopeRefusal(failure) || failureKind(failure) == FailureKind::Malformed;
        return ownerText(failure, {.prefix = plain ? QString() : QStringLiteral("Error: ")});
    });
    connect(m_load, &LoadState::changed, this, &MethodSettingsModel::changed);
}

QString MethodSettingsModel::titleOf(const Json &record) const
{
    return jsonString(record, SettingsApi::methodNameKey(m_kind));
}

QString MethodSettingsModel::subtitleOf(const Json &record) const
{
    if (m_kind == SettingsApi::MethodKind::Order)
        return isOn(record) ? QStringLiteral("Active") : QStringLiteral("Inactive");
    return isOn(record, "levy_payment_gateway_charges_on_customer") ? QStringLiteral("Surcharge enabled")
                                                                    : QStringLiteral("Standard");
}

bool MethodSettingsModel::isOn(const Json &record, const char *key)
{
    const auto it = record.find(key);
    return it != record.end() && it->is_boolean() && it->get<bool>();
}

QCoro::Task<> MethodSettingsModel::fetch()
{
    auto ask = [kind = m_kind, storeId = m_storeId] { return SettingsApi::fetchMethods(kind, storeId); };
    Loadable<SettingsApi::ReadList>::Ends ends;
    ends.answered = [this](const SettingsApi::ReadList &listed) {
        m_records = listed.records;
        m_skipped = listed.skipped;
        m_loaded = true;
    };
    ends.failed = [this](std::exception_ptr failure) {
        // A refusal or an unreadable answer keeps the list it had shown; with nothing shown yet, its
        // words take the tab.
        const bool plain = isEnvelopeRefusal(failure) || failureKind(failure) == FailureKind::Malformed;
        if (plain && m_loaded) {
            Q_EMIT message(ownerText(failure), SnackKind::Error);
            return false;
        }
        return true;
    };
    co_await m_load->load(std::move(ask), QString(), std::move(ends));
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

QString MethodSettingsModel::thing() const
{
    return m_kind == SettingsApi::MethodKind::Order ? QStringLiteral("order method") : QStringLiteral("payment method");
}

WriteOnce *MethodSettingsModel::switchWrite(const Json &id)
{
    WriteOnce *&write = m_switches[jsonText(id)];
    if (!write) {
        write = new WriteOnce(thing(), this);
        write->setSubject({.lead = QStringLiteral("Error: ")});
    }
    return write;
}

QCoro::Task<> MethodSettingsModel::setEnabled(Json id, bool value)
{
    WriteOnce *write = switchWrite(id);
    if (!write->isOpen()) {
        // The switch moved under the press: put it back as the record stands.
        Q_EMIT changed();
        co_return;
    }
    // A read of the list under way may answer what stood before the flip: the write holds it
    // (core/read_hold.h), and the list is read again after.
    setFlag(id, value);
    QPointer<MethodSettingsModel> self(this);
    // Named before the co_await: GCC 12 destroys a temporary in its arguments twice.
    const auto send = [kind = m_kind, storeId = m_storeId, id, value](const WritePass &pass) {
        return SettingsApi::switchMethod(pass, kind, storeId, id, value);
    };
    const WriteResult<ApiCall::WriteOutcome> result = co_await write->run<ApiCall::WriteOutcome>(send);
    if (!self || result.saved() || !result.sent())
        co_return;
    setFlag(id, !value);
    const auto refused = [this](const QString &text) { Q_EMIT message(text, SnackKind::Error); };
    const auto maybe = [this](const QString &text) { Q_EMIT maybeSaved(text); };
    if (!settleWrite(result, {.unsaved = refused, .maybeSaved = maybe}))
        co_return;
    // The switch may have been carried out: the list tells, and then the switch is offered again.
    co_await fetch();
    if (self)
        write->reset();
}
