#pragma once
#include "core/json.h"
#include "core/loadable.h"
#include "ui/overlays/snack_bar_helper.h"
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>
#include <qcoro/qcorotask.h>

class WriteOnce;

// The Alerts tab's state without a window: the store's nine switches as the back-end keeps them.
// A change moves the switch at once and puts the key's previous entry back (absent included) when
// it fails. A switch takes one change at a time; one without an answer in time reads the switches
// again. The switches can be changed only once a read succeeded, and not after a read failed.
class AlertSettingsModel : public QObject
{
    Q_OBJECT
public:
    struct Switch
    {
        QString key;
        QString title;
        QString subtitle;
        QStringView icon;
    };
    struct Group
    {
        QString title;
        QList<Switch> switches;
    };
    static const QList<Group> &groups();

    explicit AlertSettingsModel(QString storeId, QObject *parent = nullptr);

    const Json &settings() const { return m_settings; }
    // Only the boolean true is on; a missing key is off.
    bool isOn(const QString &key) const;
    // The list's load, for the tab's StatePanel.
    LoadState *loadState() const { return m_load; }
    bool isLoading() const { return m_load->isLoading(); }
    QString errorText() const { return m_load->failureText(); }   // empty: none
    bool isReady() const { return m_ready; }

    // Reads the switches; an answer overtaken by a newer read is dropped.
    QCoro::Task<> fetch();
    // Sends one switch's new value; a change while the switch's last one is under way is dropped.
    QCoro::Task<> setSwitch(QString key, bool value);

Q_SIGNALS:
    void changed();
    void message(const QString &text, SnackKind kind);
    // What became of a write that may have been carried out (the screen shows it with showMaybeSaved).
    void maybeSaved(const QString &text);

private:
    WriteOnce *switchWrite(const QString &key);

    QString m_storeId;
    Json m_settings = Json::object();
    bool m_ready = false;
    Loadable<Json> *m_load = nullptr;
    QHash<QString, WriteOnce *> m_writes;   // by key
};
