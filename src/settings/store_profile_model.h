#pragma once
#include "core/json.h"
#include "core/loadable.h"
#include "ui/overlays/snack_bar_helper.h"
#include <QMap>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;
class WriteOnce;

// The General tab's state without a window: the store's record as last fetched (the latest fetch
// wins), its loading mark and error, the KYC documents picked and not yet uploaded, and the upload.
class StoreProfileModel : public QObject
{
    Q_OBJECT
public:
    explicit StoreProfileModel(QString storeId, QObject *parent = nullptr);

    QString storeId() const { return m_storeId; }
    const Json &record() const { return m_record; }
    // Counts the records taken, for a view that rebuilds only when the record changed.
    int revision() const { return m_revision; }
    // The list's load, for the tab's StatePanel.
    LoadState *loadState() const { return m_load; }
    bool isLoading() const { return m_load->isLoading(); }
    QString errorText() const { return m_load->failureText(); }   // empty: none

    // Picked documents: document key -> local path; a pick replaces the key's earlier one.
    const QMap<QString, QString> &pickedFiles() const { return m_picked; }
    void pick(const QString &key, const QString &path);
    bool isSubmitting() const;
    // The upload's write: one at a time, and none after one that may have arrived.
    WriteOnce *submitWrite() const { return m_write; }

    // Fetches the record again; an answer overtaken by a newer fetch is dropped.
    QCoro::Task<> fetch();
    // Opens the image picker for a document; a cancelled pick changes nothing.
    QCoro::Task<> pickDocument(QWidget *context, QString key);
    // Uploads the picked documents; once accepted the record is fetched again and the picks are
    // dropped, else they stay for another try. Without an answer in time the record is fetched
    // again, the picks it now holds are dropped and no upload is offered again.
    QCoro::Task<> submit();

    static inline const QString kLoadFailed = QStringLiteral("Failed to load store info");
    static inline const QString kUploadFailed = QStringLiteral("Failed to upload KYC documents: ");

Q_SIGNALS:
    void changed();
    // A message for the snack bar.
    void message(const QString &text, SnackKind kind);
    // What became of a write that may have been carried out (the screen shows it with showMaybeSaved).
    void maybeSaved(const QString &text);

private:
    QString m_storeId;
    Json m_record = Json::object();
    int m_revision = 0;
    QMap<QString, QString> m_picked;
    WriteOnce *m_write = nullptr;
    Loadable<Json> *m_load = nullptr;
};
