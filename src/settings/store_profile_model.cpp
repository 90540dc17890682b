/*
 * Keeps a store's fetched record and the document files picked for it, and uploads those files as
 * one write. The load and the write both report through changed(), so a view needs one signal for
 * either. Picks gather in m_picked, submit() turns them into key and path pairs, and a settled
 * upload leads to fetch(), whose record decides which picks go when no answer came. The model may
 * be destroyed during a co_await, so a QPointer is tested before members are used again.
 */
#include "settings/store_profile_model.h"
#include "core/api_call.h"
#include "core/failure_words.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "platform/file_picker.h"
#include "settings/settings_api.h"
#include "settings/store_profile.h"
#include <QFileInfo>
#include <QPointer>

StoreProfileModel::StoreProfileModel(QString storeId, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_write(new WriteOnce(QStringLiteral("KYC upload"), this))
{
    connect(m_write, &WriteOnce::changed, this, &StoreProfileModel::changed);
    m_load = new Loadable<Json>(this);
    m_load->setFailureSubject({.prefix = kLoadFailed + QStringLiteral(": ")});
    m_load->setKeepsStale(false);
    m_load->setRetry([this] { spawn(fetch()); });
    connect(m_load, &LoadState::changed, this, &StoreProfileModel::changed);
}

bool StoreProfileModel::isSubmitting() const { return m_write->isBusy(); }

void StoreProfileModel::pick(const QString &key, const QString &path)
{
    m_picked.insert(key, path);
    Q_EMIT changed();
}

QCoro::Task<> StoreProfileModel::fetch()
{
    // The store id is copied into the lambda, so the request does not reach through this for it.
    auto ask = [storeId = m_storeId] { return SettingsApi::fetchStoreInfo(storeId); };
    Loadable<Json>::Ends ends;
    ends.answered = [this](const Json &record) {
        // Nothing is compared here: the revision rises even when the new record equals the old
        // one.
        m_record = record;
        ++m_revision;
    };
    co_await m_load->load(std::move(ask), QString(), std::move(ends));
}

QCoro::Task<> StoreProfileModel::pickDocument(QWidget *context, QString key)
{
    // The picker can stay open longer than the model lives; the chosen path is then dropped. The
    // key is taken by value so that it lasts across the wait.
    QPointer<StoreProfileModel> self(this);
    const std::optional<QString> path = co_await FilePicker::pickFile(
        context, QStringLiteral("Choose ") + StoreProfile::kycLabel(key), FilePicker::imageExtensions());
    if (self && path)
        pick(key, *path);
}

QCoro::Task<> StoreProfileModel::submit()
{
    if (m_picked.isEmpty() || !m_write->isOpen())
        co_return;
    // A picked file that has gone would be left out of the form without a word: it is never sent without.
    QList<QPair<QString, QString>> documents;
    // Walks kycDocuments() rather than m_picked, so the upload follows that list's order and a
    // picked key outside it is not sent.
    for (const StoreProfile::KycDocument &document : StoreProfile::kycDocuments()) {
        const auto picked = m_picked.constFind(document.key);
        if (picked == m_picked.constEnd())
            continue;
        const QFileInfo file(*picked);
        // One unreadable file stops the whole upload before anything is sent, and every pick stays
        // in place.
        if (!file.isFile() || !file.isReadable()) {
            Q_EMIT message(QStringLiteral("The picked file for %1, %2, can no longer be read. Please pick it again.")
                               .arg(document.label, file.fileName()),
                           SnackKind::Error);
            co_return;
        }
        documents.append({document.key, *picked});
    }

    QPointer<StoreProfileModel> self(this);
    // Named before the co_await: GCC 12 destroys a temporary in its arguments twice.
    const auto send = [storeId = m_storeId, documents](const WritePass &pass) { return SettingsApi::submitKycDocuments(pass, storeId, documents); };
    const WriteResult<SettingsApi::UploadOutcome> result = co_await m_write->run<SettingsApi::UploadOutcome>(send);
    if (!self)
        co_return;
    // A refusal reads as the upload that failed; a request that never left in the road's words.
    const auto refused = [this, said = result.refused()](const QString &text) {
        Q_EMIT message(said ? kUploadFailed + text : text, SnackKind::Error);
    };
    const auto maybe = [this](const QString &text) { Q_EMIT maybeSaved(text); };
    if (!settleWrite(result, {.unsaved = refused, .maybeSaved = maybe}))
        co_return;
    // An answer can arrive and still turn the documents down: the picks stay and the record is not
    // fetched again.
    if (result.saved() && !result.value->accepted) {
        Q_EMIT message(kUploadFailed + result.value->message, SnackKind::Error);
        co_return;
    }
    if (result.saved())
        Q_EMIT message(result.value->message, SnackKind::Success);
    co_await fetch();
    if (!self)
        co_return;
    // With two picks, no answer in time and a fetched record that holds a URL for one of them,
    // only that one is removed.
    if (result.saved()) {
        m_picked.clear();
    } else {
        // The upload may have arrived: the record tells, and what it holds is not offered again.
        for (const auto &[key, path] : documents)
            if (!StoreProfile::kycUrl(m_record, key).isEmpty())
                m_picked.remove(key);
    }
    // Any signal from the load went out before the picks were trimmed, so views are told once
    // more.
    Q_EMIT changed();
}
