/*
 * Loads a store's sticker address and its linked codes, registers a code and saves the sticker
 * picture to a file. Two separate loads feed m_stickerUrl and m_linkedQrs, so one can fail while
 * the other shows its content. A registration takes the list from its own answer or, when the
 * outcome is unknown, has it read again. The download follows redirects itself, checks each
 * target, and holds any failure until the model is known to be alive. The static entry readers
 * treat a null field like an absent one.
 */
#include "settings/store_qr_model.h"
#include "core/api_call.h"
#include "core/api_service.h"
#include "core/failure_words.h"
#include "core/format.h"
#include "core/send_within.h"
#include "core/spawn.h"
#include "core/web_url.h"
#include "core/write_once.h"
#include "settings/settings_api.h"
#include <QDateTime>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <cmath>

namespace {
const QString kDash = QStringLiteral("—");
// The widest span of dates the link dates are read in: 100,000,000 days either side of 1970.
constexpr double kMaxEpochSeconds = 8.64e12;
// How many times the sticker's address may send the download on.
constexpr int kMaxStickerRedirects = 5;

// Gives nullptr alike for a non-object, an absent key and a null value, so callers need a single
// test. The pointer leads into the map and must not outlive it.
const Json *valueAt(const Json &map, const char *key)
{
    if (!map.is_object())
        return nullptr;
    const auto it = map.find(key);
    return it == map.end() || it->is_null() ? nullptr : &*it;
}

// A body that starts with the PNG signature passes whatever its headers say; for other bodies the
// content type decides.
bool isPicture(const RawAnswer &answer)
{
    static const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);
    if (answer.body.startsWith(pngSignature))
        return true;
    for (auto it = answer.headers.cbegin(); it != answer.headers.cend(); ++it) {
        // The first content-type header settles the matter: "Image/JPEG" passes, "text/html" does
        // not.
        if (it.key().compare(QLatin1String("content-type"), Qt::CaseInsensitive) == 0)
            return it.value().trimmed().startsWith(QLatin1String("image/"), Qt::CaseInsensitive);
    }
    return false;
}

struct DownloadFailed : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Where an answer sends a download on: its Location read against the address asked; none when it is
// no redirect. One that leads off http(s), or from https down to http, is refused.
std::optional<QUrl> redirectTarget(const RawAnswer &answer, const QUrl &from)
{
    static const QList<int> redirects{301, 302, 303, 307, 308};
    const QString location = answer.headers.value(QStringLiteral("location")).trimmed();
    // A redirect status without a Location counts as the final answer. A bare 302 then ends the
    // download as "HTTP 302" in the caller's status check.
    if (!redirects.contains(answer.status) || location.isEmpty())
        return std::nullopt;
    // A relative Location is read against the address just asked: "b.png" asked from the path
    // "/a/x.png" becomes "/a/b.png".
    const QUrl to = from.resolved(QUrl(location));
    if (!isWebUrl(to))
        throw DownloadFailed("sent on to an address that is not http or https");
    // Tested on each hop against the address before it, so a chain may rise from http to https but
    // cannot fall back.
    if (from.scheme() == QLatin1String("https") && to.scheme() == QLatin1String("http"))
        throw DownloadFailed("sent on from https to http");
    return to;
}
} // namespace

StoreQrModel::StoreQrModel(QString storeId, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_sticker(new Loadable<std::optional<QString>>(this)), m_list(new Loadable<Json>(this)),
      m_register(new WriteOnce(QStringLiteral("QR registration"), this))
{
    m_sticker->setFailureSubject({.what = QStringLiteral("the store sticker")});
    m_list->setFailureSubject({.what = QStringLiteral("the linked QR codes")});
    // The two loads hold different types; through their common base one connect serves both.
    for (LoadState *load : std::initializer_list<LoadState *>{m_sticker, m_list})
        connect(load, &LoadState::changed, this, &StoreQrModel::changed);
    m_sticker->setRetry([this] { spawn(fetchSticker()); });
    m_list->setRetry([this] { spawn(fetchQrList()); });
}

QCoro::Task<> StoreQrModel::load()
{
    // QCoro tasks start running when they are called, so both requests are under way before the
    // first is awaited.
    QCoro::Task<> list = fetchQrList();
    QCoro::Task<> sticker = fetchSticker();
    co_await std::move(list);
    co_await std::move(sticker);
}

QCoro::Task<> StoreQrModel::fetchSticker()
{
    auto ask = [storeId = m_storeId] { return SettingsApi::fetchStickerUrl(storeId); };
    Loadable<std::optional<QString>>::Ends ends;
    // The answer may be empty, and canSaveSticker() is then false.
    ends.answered = [this](const std::optional<QString> &url) { m_stickerUrl = url; };
    // With no content yet no message is sent, because stickerError() gives the failure in the
    // sticker's place.
    ends.failed = [this](std::exception_ptr failure) {
        // A sticker read before stays, and the failure is said over it.
        if (m_sticker->hasContent())
            Q_EMIT message(ownerText(failure, {.what = QStringLiteral("the store sticker")}), SnackKind::Error);
        return true;
    };
    co_await m_sticker->load(std::move(ask), QString(), std::move(ends));
}

QCoro::Task<> StoreQrModel::fetchQrList()
{
    auto ask = [storeId = m_storeId] { return SettingsApi::fetchLinkedQrs(storeId); };
    Loadable<Json>::Ends ends;
    ends.answered = [this](const Json &linked) { m_linkedQrs = linked; };
    // Same split as for the sticker: a message only over a list already read, since listError()
    // covers the other case.
    ends.failed = [this](std::exception_ptr failure) {
        if (m_list->hasContent())
            Q_EMIT message(ownerText(failure, {.what = QStringLiteral("the linked QR codes")}), SnackKind::Error);
        return true;
    };
    co_await m_list->load(std::move(ask), QString(), std::move(ends));
}

QCoro::Task<> StoreQrModel::registerQr(QString uuid)
{
    if (!m_register->isOpen())
        co_return;
    QPointer<StoreQrModel> self(this);
    // Named before the co_await: GCC 12 destroys a temporary in its arguments twice.
    const auto send = [storeId = m_storeId, uuid](const WritePass &pass) { return SettingsApi::registerQr(pass, storeId, uuid); };
    const WriteResult<SettingsApi::QrRegistration> result = co_await m_register->run<SettingsApi::QrRegistration>(send);
    if (!self)
        co_return;
    const auto refused = [this](const QString &text) { Q_EMIT message(text, SnackKind::Error); };
    const auto maybe = [this](const QString &text) { Q_EMIT maybeSaved(text); };
    if (!settleWrite(result, {.unsaved = refused, .maybeSaved = maybe}))
        co_return;
    // Has to come before result.value is read below, as a write left without an answer has none to
    // look at.
    if (result.maybeSaved()) {
        // The code may have been linked: the list tells.
        co_await fetchQrList();
        co_return;
    }
    if (!result.value->accepted) {
        Q_EMIT message(result.value->message, SnackKind::Error);
        co_return;
    }
    // An accepted answer without a list leaves m_linkedQrs as it was, and only the success message
    // goes out.
    if (result.value->linkedQrs) {
        // The answer carries the whole list as it stands after the link: it overtakes any list asked
        // for before.
        m_linkedQrs = *result.value->linkedQrs;
        m_list->show(m_linkedQrs);
    }
    Q_EMIT message(QStringLiteral("QR registered successfully"), SnackKind::Success);
}

// The name is fixed, so a later download replaces the earlier file, whichever store it was for.
QString StoreQrModel::stickerFilePath() { return QDir::tempPath() + QStringLiteral("/store_qr_sticker.png"); }

QCoro::Task<> StoreQrModel::downloadSticker()
{
    // This test also guarantees that m_stickerUrl holds a value, which the dereference below
    // relies on, and keeps a second download from starting while one runs.
    if (!canSaveSticker())
        co_return;
    QPointer<StoreQrModel> self(this);
    m_downloading = true;
    Q_EMIT changed();
    // The address is copied before the first wait, so a sticker fetched meanwhile does not change
    // this download.
    const QUrl url(m_stickerUrl->trimmed());
    const QString path = stickerFilePath();
    std::exception_ptr failure;
    // Nothing in this block uses a member, so it can run on after the model is gone; members are
    // touched again only past the self test.
    try {
        if (!isWebUrl(url))
            throw DownloadFailed("the sticker's address is not http or https");
        // A plain GET: unlike the requests of the back-end, it follows the address it is sent on to, as
        // long as that is http or https and no less safe.
        QUrl at = url;
        RawAnswer answer;
        // hop counts the redirects already followed. With a limit of 5, hops 0 to 4 may each move
        // on; the sixth request, at hop 5, has to bring the final answer or the download fails.
        for (int hop = 0;; ++hop) {
            QNetworkRequest request(at);
            ApiService::prepareRequest(request);
            answer = co_await sendWithin(ApiService::network()->get(request), ApiService::timeout());
            const std::optional<QUrl> next = redirectTarget(answer, at);
            if (!next)
                break;
            if (hop == kMaxStickerRedirects)
                throw DownloadFailed("sent on too many times");
            at = *next;
        }
        if (answer.status < 200 || answer.status > 299)
            throw DownloadFailed(QStringLiteral("HTTP %1").arg(answer.status).toStdString());
        // A successful status can still carry a web page. Checking before the file is opened keeps
        // such a body off the disk.
        if (!isPicture(answer))
            throw DownloadFailed("not an image");
        // Written aside and then put in place: a failed write leaves the earlier file whole.
        QSaveFile file(path);
        // The steps stop at the first failure: after a short write commit() is not reached, and
        // QSaveFile discards its temporary file when it is destroyed.
        if (!file.open(QIODevice::WriteOnly) || file.write(answer.body) != answer.body.size() || !file.commit())
            throw DownloadFailed(file.errorString().toStdString());
    } catch (...) {
        // Only stored here, so that success and failure both pass through the reset of
        // m_downloading; left set, it would block further downloads.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_downloading = false;
    Q_EMIT changed();
    if (failure)
        Q_EMIT message(ownerText(failure, {.prefix = QStringLiteral("Download failed: ")}), SnackKind::Error);
    else
        Q_EMIT message(QStringLiteral("Sticker saved to ") + path, SnackKind::Success);
}

std::optional<QString> StoreQrModel::qrIdOf(const Json &entry)
{
    const Json *id = valueAt(entry, "qr_id");
    if (!id)
        return std::nullopt;
    return jsonText(*id);
}

QString StoreQrModel::qrIdText(const Json &entry) { return qrIdOf(entry).value_or(kDash); }

bool StoreQrModel::isActive(const Json &entry)
{
    const Json *active = valueAt(entry, "is_active");
    // The type is tested before the value is read: a 1 or the text "true" counts as inactive.
    return active && active->is_boolean() && active->get<bool>();
}

QString StoreQrModel::linkedDateText(const Json &entry)
{
    const Json *stamp = valueAt(entry, "timestamp");
    if (!stamp || !stamp->is_number())
        return kDash;
    // Fractions are cut toward zero: 1700000000.9 becomes 1700000000.
    const double seconds = std::trunc(stamp->get<double>());
    // The range is checked before the cast below, because converting a NaN or a double too large
    // for qint64 is undefined. The limit is 100,000,000 days of 86,400 seconds, 8.64e12, and is
    // itself still accepted.
    if (!std::isfinite(seconds) || std::abs(seconds) > kMaxEpochSeconds)
        return kDash;
    // An integer stamp is taken as it stands, any other number from its truncated double; both are
    // known to fit by now.
    const qint64 whole = stamp->is_number_integer() ? stamp->get<qint64>() : qint64(seconds);
    // The day is that of the machine's time zone: a stamp of 0 reads 01 Jan 1970 in UTC but 31 Dec
    // 1969 in New York.
    const QDateTime local = QDateTime::fromSecsSinceEpoch(whole).toLocalTime();
    const QString text = Format::englishDate(local.date(), QStringLiteral("dd MMM yyyy"));
    return text.isEmpty() ? kDash : QStringLiteral("Linked on ") + text;
}

QrVerifyResult QrVerifyResult::of(const Json &data, const QString &storeId)
{
    QrVerifyResult result;
    const Json *store = valueAt(data, "store_id");
    result.storeId = store ? jsonText(*store) : QString();
    // Ids are compared as text. Without a "store_id" the answer's id is empty and does not match a
    // non-empty one.
    result.matches = result.storeId == storeId;
    const Json *name = valueAt(data, "store_name");
    result.storeName = name ? jsonText(*name) : kDash;
    const Json *active = valueAt(data, "is_active");
    result.active = active && active->is_boolean() && active->get<bool>();
    return result;
}
