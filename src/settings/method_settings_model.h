#pragma once
#include "core/json.h"
#include "core/loadable.h"
#include "core/write_once.h"
#include "settings/settings_api.h"
#include "ui/overlays/snack_bar_helper.h"
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

// The Orders and Payments tabs' state without a window: the store's order methods or payment
// methods, the templates a new one is made from, and their switches. A switch moves at once and
// turns back when its request fails or is refused; it takes one change at a time, and one without an
// answer in time reads the list again. A list refused or unreadable keeps what was shown; entries
// without an id or a name are left out and counted.
class MethodSettingsModel : public QObject
{
    Q_OBJECT
public:
    MethodSettingsModel(SettingsApi::MethodKind kind, QString storeId, QObject *parent = nullptr);

    SettingsApi::MethodKind kind() const { return m_kind; }
    QString storeId() const { return m_storeId; }
    const QList<Json> &records() const { return m_records; }
    // Entries of the last list read that were left out: no id or no name.
    int skipped() const { return m_skipped; }
    const QList<Json> &templates() const { return m_templates; }
    // The list's load, for the tab's StatePanel.
    LoadState *loadState() const { return m_load; }
    bool isLoading() const { return m_load->isLoading(); }
    // The text shown in place of the tab; empty: none.
    QString errorText() const { return m_load->failureText(); }

    // A record's title: "order_method_name" / "payment_method_name".
    QString titleOf(const Json &record) const;
    // What its card says under the title: "Active" / "Inactive" of an order method, "Surcharge
    // enabled" / "Standard" of a payment method.
    QString subtitleOf(const Json &record) const;
    // Only the boolean true is on.
    static bool isOn(const Json &record, const char *key = "is_enabled");

    // Loads the list; an answer overtaken by a newer load is dropped.
    QCoro::Task<> fetch();
    // Loads the templates while none are held; failures leave them as they were, silently.
    QCoro::Task<> fetchTemplates();
    // What the owner calls a record of this kind: "order method", "payment method".
    QString thing() const;
    // Switches the first record with this id; a change while the record's last one is under way is
    // dropped (the switch shows the record as it stands).
    QCoro::Task<> setEnabled(Json id, bool value);

Q_SIGNALS:
    void changed();
    // A snack bar's text.
    void message(const QString &text, SnackKind kind);
    // What became of a write that may have been carried out (the screen shows it with showMaybeSaved).
    void maybeSaved(const QString &text);

private:
    void setFlag(const Json &id, bool value);
    // The write of one record's switch.
    WriteOnce *switchWrite(const Json &id);

    SettingsApi::MethodKind m_kind;
    QString m_storeId;
    QList<Json> m_records;
    int m_skipped = 0;
    QList<Json> m_templates;
    bool m_loaded = false;
    Loadable<SettingsApi::ReadList> *m_load = nullptr;
    QHash<QString, WriteOnce *> m_switches;   // by the record's id in its text form
};
