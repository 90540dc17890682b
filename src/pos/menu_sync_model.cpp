/*
 * Takes a menu file from the picker through its upload to a back-end job, then asks after that job
 * on a timer until it ends in a result or an error. pickFile() fills m_file, uploadAndPoll() sends
 * it and, once a job is named, starts the timer; its ticks run pollOnce(), which hands the end to
 * reportResult() or reportError(). m_uploading, m_polling and m_mayBeSyncing gate what may start
 * next. Code resuming after a co_await may find the model deleted, so it asks a QPointer or a
 * polling ticket before it touches a member.
 */
#include "pos/menu_sync_model.h"
#include "core/failure_words.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "platform/file_picker.h"
#include "pos/pos_tools_api.h"
#include <QPointer>

MenuSyncModel::MenuSyncModel(QString storeId, QObject *parent) : QObject(parent), m_storeId(std::move(storeId))
{
    connect(&m_pollTimer, &QTimer::timeout, this, [this]() {
        // A slow answer is waited for: status requests never pile up on a slow line.
        if (m_pollInFlight)
            return;
        // Only ticks that find no request under way are counted, so slow answers stretch the time
        // allowed. With 60 polls, the 61st counted tick sends nothing and reports the timeout.
        if (++m_ticks > m_maxPolls) {
            reportError(QStringLiteral("Timed out waiting for menu sync to complete."));
            return;
        }
        m_pollInFlight = true;
        spawn(pollOnce(m_currentPolling));
    });
}

MenuSyncModel::~MenuSyncModel() = default;

QString MenuSyncModel::fileName() const
{
    if (!m_file)
        return {};
    // "C:\menus\a.png" has no "/" and passes this cut whole; the second cut leaves "a.png".
    const QString afterSlash = m_file->section(QLatin1Char('/'), -1);
    return afterSlash.section(QLatin1Char('\\'), -1);
}

bool MenuSyncModel::canPick() const { return !m_uploading && !m_polling && !m_mayBeSyncing; }

bool MenuSyncModel::canStartSync() const
{
    // m_error is not asked, so a failed sync can be tried again with the same file. A result rules
    // out another upload.
    return m_file && !m_uploading && !m_polling && !m_result && !m_mayBeSyncing;
}

bool MenuSyncModel::hasItems() const
{
    return m_result && m_result->contains("items") && (*m_result)["items"].is_array();
}

QList<MenuSyncModel::ItemRow> MenuSyncModel::shownItems() const
{
    QList<ItemRow> rows;
    if (!hasItems())
        return rows;
    for (const Json &item : (*m_result)["items"]) {
        if (rows.size() == kShownItems)
            break;
        ItemRow row;
        row.productName = item.is_object() && item.contains("product_name") && !item["product_name"].is_null()
                              ? jsonText(item["product_name"]) : QStringLiteral("Unknown");
        if (item.is_object() && item.contains("store_action") && !item["store_action"].is_null()) {
            const QString action = jsonText(item["store_action"]);
            // Compared with the raw word, before its underscores become spaces for display.
            row.added = action == QStringLiteral("added");
            row.action = QString(action).replace(QLatin1Char('_'), QLatin1Char(' '));
        }
        rows.append(row);
    }
    return rows;
}

QString MenuSyncModel::moreItemsText() const
{
    if (!hasItems())
        return {};
    const int count = int((*m_result)["items"].size());
    // 13 items give "+ 3 more items"; exactly 10 give an empty text.
    return count > kShownItems ? QStringLiteral("+ %1 more items").arg(count - kShownItems) : QString();
}

QCoro::Task<> MenuSyncModel::pickFile(QWidget *context)
{
    if (!canPick())
        co_return;
    QPointer<MenuSyncModel> self(this);
    std::optional<QString> picked;
    QString failure;
    try {
        picked = co_await FilePicker::pickFile(context, QStringLiteral("Menu image or PDF"), kExtensions);
    } catch (...) {
        failure = ownerText(std::current_exception());
    }
    if (!self)
        co_return;
    if (!failure.isEmpty()) {
        m_error = QStringLiteral("File pick error: ") + failure;
    } else if (picked) {
        m_file = picked;
        m_statusText = QStringLiteral("Ready to upload: ") + fileName();
        m_error.reset();
    } else {
        // Nothing was picked: the earlier file, status and error stay, and no changed() is sent.
        co_return;
    }
    Q_EMIT changed();
}

QCoro::Task<std::optional<QString>> MenuSyncModel::uploadAndPoll(const WritePass &pass)
{
    m_uploading = true;
    m_statusText = QStringLiteral("Uploading menu image...");
    m_error.reset();
    Q_EMIT changed();

    QPointer<MenuSyncModel> self(this);
    // This copy lives in the coroutine's frame, so it outlasts the model if the dialog closes
    // during the upload.
    const QString file = m_file.value_or(QString());
    const PosToolsApi::MenuUpload upload = co_await PosToolsApi::uploadMenu(pass, m_storeId, file);
    if (!self)
        co_return std::nullopt;
    // No changed() is sent between this and m_polling turning true, so listeners see no idle
    // moment in which a second upload could start.
    m_uploading = false;
    if (upload.maybeStarted) {
        markMaybeStarted(maybeStartedText());
        co_return std::nullopt;
    }
    if (!upload.jobId)
        co_return upload.error;
    m_polling = true;
    m_statusText = QStringLiteral("AI is processing your menu...");
    m_jobId = upload.jobId;
    Q_EMIT changed();
    startMenuSyncPolling(*m_jobId);
    co_return std::nullopt;
}

void MenuSyncModel::uploadEnded(const WriteResult<std::optional<QString>> &result)
{
    // Needed when uploadAndPoll() raised: it then never reached its own reset, and picking would
    // stay blocked.
    m_uploading = false;
    // Refused with the upload's own answer: the file was taken as no job, and the back-end says why.
    const auto failed = [this, answered = result.value.has_value()](const QString &text) {
        m_error = answered ? text : QStringLiteral("Upload error: ") + text;
    };
    // The job may be running: the dialog sends no other, and says so.
    const auto unanswered = [this](const QString &text) { markMaybeStarted(text); };
    settleWrite(result, {.unsaved = failed, .maybeSaved = unanswered});
    Q_EMIT changed();
}

void MenuSyncModel::markMaybeStarted(const QString &text)
{
    // Nothing clears this flag again, so this model neither picks nor uploads from here on.
    m_mayBeSyncing = true;
    m_error = text;
    Q_EMIT changed();
}

void MenuSyncModel::startMenuSyncPolling(const QString &jobId)
{
    // uploadAndPoll() passes m_jobId's own text, so this may assign the string to itself, which
    // QString allows.
    m_jobId = jobId;
    m_ticks = 0;
    // A request left from an older polling does not clear this itself, as its stale ticket ends
    // pollOnce() early; without the reset, the new ticks would all be skipped.
    m_pollInFlight = false;
    m_currentPolling = m_pollings.next();
    m_pollTimer.start(m_pollIntervalMs);
}

void MenuSyncModel::stopPolling()
{
    m_pollTimer.stop();
    // Stopping the timer prevents new requests; this makes the one still under way stale.
    m_pollings.drop();
}

// The ticket is held by value, so it can be asked before any member is touched. A failed request
// ends the polling at once; an empty status waits for the next tick but has used up one poll.
QCoro::Task<> MenuSyncModel::pollOnce(LatestOnly::Ticket polling)
{
    std::optional<PosToolsApi::MenuSyncStatus> status;
    QString failure;
    try {
        status = co_await PosToolsApi::menuSyncStatus(m_jobId.value_or(QString()));
    } catch (...) {
        failure = ownerText(std::current_exception(), {.prefix = QStringLiteral("Polling error: ")});
    }
    // An answer of an older or stopped polling, or of a closed dialog, is dropped.
    if (!polling.isCurrent())
        co_return;
    m_pollInFlight = false;
    if (!failure.isEmpty())
        reportError(failure);
    else if (!status)
        co_return;   // wait for the next tick
    else if (status->jobStatus == QStringLiteral("done"))
        reportResult(status->result);
    else if (status->jobStatus == QStringLiteral("failed"))
        reportError(status->error);
    else
        Q_EMIT changed();
}

void MenuSyncModel::reportResult(const Json &response)
{
    stopPolling();
    m_result = response;
    m_polling = false;
    // A count that is missing or null reads 0.
    const auto count = response.find("total_items_parsed");
    const Json total = count != response.end() && !count->is_null() ? *count : Json(0);
    m_statusText = QStringLiteral("Done! ") + jsonText(total) + QStringLiteral(" items synced.");
    Q_EMIT changed();
}

void MenuSyncModel::reportError(const QString &error)
{
    stopPolling();
    m_polling = false;
    // m_file is kept, so canStartSync() can allow a new upload without another pick.
    m_error = error;
    Q_EMIT changed();
}
