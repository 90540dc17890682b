/*
 * Holds the switch values as one JSON object and moves it ahead of the back-end: a flip is written
 * into the object, announced through changed() and then sent, and it is taken back when the write
 * fails. fetch() fills the object through the Loadable and opens the switches to change;
 * setSwitch() does nothing before that. Each key has a write guard of its own, so different
 * switches can be under way together. A write whose outcome stays open is followed by a fresh read
 * before its guard is reset.
 */
#include "settings/alert_settings_model.h"
#include "core/api_call.h"
#include "core/failure_words.h"
#include "core/log.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "settings/settings_api.h"
#include "ui/theme/icons.h"
#include <QPointer>
#include <optional>

const QList<AlertSettingsModel::Group> &AlertSettingsModel::groups()
{
    // Built once, on the first call, so the returned reference stays good. A key here is both the
    // name looked up in the settings that were read and the name sent with a change.
    static const QList<Group> list{
        {QStringLiteral("ONLINE ORDERING"),
         {{QStringLiteral("is_accepting_web_orders"), QStringLiteral("Accept Web Orders"),
           QStringLiteral("Allow customers to order from your website"), Icons::storefront},
          {QStringLiteral("is_accepting_pos_orders"), QStringLiteral("Accept POS Orders"),
           QStringLiteral("Allow creating orders from Point of Sale"), Icons::pointOfSale}}},
        {QStringLiteral("BRANDING & MARKETING"),
         {{QStringLiteral("enable_branded_invoice"), QStringLiteral("Branded Invoices"),
           QStringLiteral("Use your store logo on invoices"), Icons::receiptLong},
          {QStringLiteral("enable_branded_marketing_materials"), QStringLiteral("Marketing Materials"),
           QStringLiteral("Enable branded marketing content"), Icons::sparkle},
          {QStringLiteral("is_sponsored"), QStringLiteral("Sponsored Listings"),
           QStringLiteral("Boost visibility as a sponsored store"), Icons::trendingUp},
          {QStringLiteral("is_featured"), QStringLiteral("Featured Store"),
           QStringLiteral("Mark store as featured in listings"), Icons::star}}},
        {QStringLiteral("COMMUNICATION"),
         {{QStringLiteral("send_invoice_in_email"), QStringLiteral("Send Invoice via Email"),
           QStringLiteral("Automatically email invoices to customers"), Icons::email},
          {QStringLiteral("send_invoice_in_sms"), QStringLiteral("Send Invoice via SMS"),
           QStringLiteral("Send invoice link via SMS"), Icons::chat},
          {QStringLiteral("send_invoice_in_push_notification"), QStringLiteral("Push Notifications"),
           QStringLiteral("Send order updates via app notifications"), Icons::bell}}},
    };
    return list;
}

AlertSettingsModel::AlertSettingsModel(QString storeId, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_load(new Loadable<Json>(this))
{
    m_load->setKeepsStale(false);
    m_load->setRetry([this] { spawn(fetch()); });
    m_load->setFailureSubject({.prefix = QStringLiteral("Error: ")});
    // The handlers in fetch() emit nothing themselves: the views hear of a read through this
    // forwarding.
    connect(m_load, &LoadState::changed, this, &AlertSettingsModel::changed);
}

bool AlertSettingsModel::isOn(const QString &key) const
{
    // The type is checked before get<bool>(), which throws on another type; a stored 1 or "true"
    // therefore counts as off.
    const auto it = m_settings.find(toStd(key));
    return it != m_settings.end() && it->is_boolean() && it->get<bool>();
}

QCoro::Task<> AlertSettingsModel::fetch()
{
    auto ask = [storeId = m_storeId] { return SettingsApi::fetchAlertSettings(storeId); };
    Loadable<Json>::Ends ends;
    // The whole object is replaced, so a key missing from the new answer reads as off even if it
    // was on before.
    ends.answered = [this](const Json &state) {
        m_settings = state;
        m_ready = true;
    };
    // The old values stay in m_settings, but with m_ready false setSwitch() ignores a press until
    // a read succeeds.
    ends.failed = [this](std::exception_ptr failure) {
        qCWarning(lcConsole).noquote() << QStringLiteral("Error: ") + exceptionText(failure);
        m_ready = false;
        return true;
    };
    co_await m_load->load(std::move(ask), QString(), std::move(ends));
}

WriteOnce *AlertSettingsModel::switchWrite(const QString &key)
{
    // A reference to the hash's own slot, which is null for a new key: the assignment below stores
    // the guard. Nothing may be inserted into m_writes in between, or the reference could dangle.
    WriteOnce *&write = m_writes[key];
    if (!write) {
        // The key serves as the title when no group lists it; "is_featured" gives "Featured Store
        // setting".
        QString title = key;
        for (const Group &group : groups())
            for (const Switch &entry : group.switches)
                if (entry.key == key)
                    title = entry.title;
        write = new WriteOnce(title + QStringLiteral(" setting"), this);
        // A tab of switches has no list: the switches are read again after a change that may have gone.
        write->setSubject({.lead = QStringLiteral("Error: "),
                           .check = QStringLiteral("Check the switch once the tab has read again.")});
    }
    return write;
}

QCoro::Task<> AlertSettingsModel::setSwitch(QString key, bool value)
{
    if (!m_ready)
        co_return;
    WriteOnce *write = switchWrite(key);
    if (!write->isOpen()) {
        // The switch moved under the press: put it back as the key stands.
        Q_EMIT changed();
        co_return;
    }
    const std::string name = toStd(key);
    const auto found = m_settings.find(name);
    // Copied before the entry is overwritten. The optional tells an absent key from a stored
    // false, so the way back can erase what was not there.
    const std::optional<Json> previous = found == m_settings.end() ? std::nullopt : std::optional<Json>(*found);
    m_settings[name] = value;
    // A read of the switches under way may answer what stood before the flip: the write holds it
    // (core/read_hold.h), and the switches are read again after.
    Q_EMIT changed();

    // The model can be destroyed during the wait, so this is tested before a member is touched
    // again.
    QPointer<AlertSettingsModel> self(this);
    // Named before the co_await: GCC 12 destroys a temporary in its arguments twice.
    const auto send = [storeId = m_storeId, key, value](const WritePass &pass) {
        return SettingsApi::changeAlertSetting(pass, storeId, key, value);
    };
    const WriteResult<ApiCall::WriteOutcome> result = co_await write->run<ApiCall::WriteOutcome>(send);
    if (!self || result.saved() || !result.sent())
        co_return;
    if (previous)
        m_settings[name] = *previous;
    else
        m_settings.erase(name);
    Q_EMIT changed();
    const auto refused = [this](const QString &text) { Q_EMIT message(text, SnackKind::Error); };
    const auto maybe = [this](const QString &text) { Q_EMIT maybeSaved(text); };
    // A plain refusal ends here with its message.
    if (!settleWrite(result, {.unsaved = refused, .maybeSaved = maybe}))
        co_return;
    // The change may have been made: the switches as they now stand tell, and then it is offered again.
    co_await fetch();
    if (self)
        write->reset();
}
