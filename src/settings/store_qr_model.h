#pragma once
#include "core/json.h"
#include "core/loadable.h"
#include "ui/overlays/snack_bar_helper.h"
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class WriteOnce;

// The store QR screen's state without a window: the sticker's address, the codes linked to the
// store, and the sticker saved as a file. A full load asks for the sticker and the list together;
// of overlapping answers the latest request's wins. A failed request leaves what was shown and says
// so; before anything was read, its failure takes the place of the sticker or of the list, never
// "Sticker not available" or "No tags linked".
class StoreQrModel : public QObject
{
    Q_OBJECT
public:
    explicit StoreQrModel(QString storeId, QObject *parent = nullptr);

    QString storeId() const { return m_storeId; }
    bool isLoading() const { return m_sticker->isLoading() || m_list->isLoading(); }
    bool isStickerLoading() const { return m_sticker->isLoading(); }
    const std::optional<QString> &stickerUrl() const { return m_stickerUrl; }
    // Why the sticker could not be read, while none was ever read; empty otherwise.
    QString stickerError() const { return failureInPlace(m_sticker); }
    // The linked QR entries as the back-end sent them, in its order.
    const Json &linkedQrs() const { return m_linkedQrs; }
    // Whether a list was read: until then the count of linked codes is not known.
    bool isListKnown() const { return m_list->hasContent(); }
    // Why the list could not be read, while none was ever read; empty otherwise.
    QString listError() const { return failureInPlace(m_list); }
    // The loads of the sticker and of the list.
    LoadState *stickerState() const { return m_sticker; }
    LoadState *listState() const { return m_list; }
    bool isDownloading() const { return m_downloading; }
    // Nothing to show yet: the page is one spinner.
    bool showsSpinnerOnly() const
    {
        return isLoading() && !m_sticker->hasContent() && !m_list->hasContent() && !m_sticker->hasFailed() &&
               !m_list->hasFailed();
    }
    bool canSaveSticker() const { return m_stickerUrl && !m_downloading; }

    // The sticker and the list, together; ends when both have.
    QCoro::Task<> load();
    QCoro::Task<> fetchSticker();
    QCoro::Task<> fetchQrList();
    // Links a code to the store; an accepted answer's list replaces the linked codes. One at a time;
    // without an answer in time the list is read again and no registration is offered again.
    QCoro::Task<> registerQr(QString uuid);
    WriteOnce *registerWrite() const { return m_register; }
    // Saves the sticker as stickerFilePath(): only a whole picture replaces the file.
    QCoro::Task<> downloadSticker();

    static QString stickerFilePath();

    // A linked entry: its code (none without "qr_id"), that code as shown ("—" without one), whether
    // it is active (only the boolean true) and "Linked on dd MMM yyyy" ("—" without a date).
    static std::optional<QString> qrIdOf(const Json &entry);
    static QString qrIdText(const Json &entry);
    static bool isActive(const Json &entry);
    static QString linkedDateText(const Json &entry);

Q_SIGNALS:
    void changed();
    // A message for the owner.
    void message(const QString &text, SnackKind kind);
    // What became of a write that may have been carried out (the screen shows it with showMaybeSaved).
    void maybeSaved(const QString &text);

private:
    static QString failureInPlace(const LoadState *load) { return load->hasFailed() && !load->hasContent() ? load->failureText() : QString(); }

    QString m_storeId;
    Loadable<std::optional<QString>> *m_sticker;
    std::optional<QString> m_stickerUrl;
    Loadable<Json> *m_list;
    Json m_linkedQrs = Json::array();
    bool m_downloading = false;
    WriteOnce *m_register = nullptr;
};

// What the verify dialog shows of an accepted answer, decided against the store it was opened for.
struct QrVerifyResult
{
    bool matches = false;   // the answer's "store_id" in its text form is the store's id
    bool active = false;    // "is_active" is the boolean true
    QString storeName;      // "—" without one
    QString storeId;        // empty without one

    static QrVerifyResult of(const Json &data, const QString &storeId);
};
