#include "pos/menu_sync_model.h"
#include "core/spawn.h"
#include "platform/file_picker.h"
#include "pos/pos_tools_api.h"
#include <QPointer>

namespace {

// A text field of an answer's body; none when absent or null; raises when it is no text.
std::optional<QString> textField(const Json &body, const char *key)
{
    if (!body.is_object() || !body.contains(key) || body[key].is_null())
        return std::nullopt;
    if (!body[key].is_string())
        throw std::runtime_error(std::string("\"") + key + "\" is not a text");
    return QString::fromStdString(body[key].get<std::string>());
}

} // namespace

MenuSyncModel::MenuSyncModel(QString storeId, QObject *parent) : QObject(parent), m_storeId(std::move(storeId))
{
    connect(&m_pollTimer, &QTimer::timeout, this, [this]() {
        if (++m_ticks > m_maxPolls) {
            reportError(QStringLiteral("Timed out waiting for menu sync to complete."));
            return;
        }
        spawn(pollOnce(m_pollGeneration));
    });
}

MenuSyncModel::~MenuSyncModel() = default;

QString MenuSyncModel::fileName() const
{
    if (!m_file)
        return {};
    const QString afterSlash = m_file->section(QLatin1Char('/'), -1);
    return afterSlash.section(QLatin1Char('\\'), -1);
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
        failure = exceptionText(std::current_exception());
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
        co_return;
    }
    Q_EMIT changed();
}

QCoro::Task<> MenuSyncModel::uploadAndPoll()
{
    if (!m_file || m_uploading || m_polling)
        co_return;
    m_uploading = true;
    m_statusText = QStringLiteral("Uploading menu image...");
    m_error.reset();
    Q_EMIT changed();

    QPointer<MenuSyncModel> self(this);
    std::optional<QString> error;
    std::optional<QString> jobId;
    try {
        const ApiResult result = co_await PosToolsApi::uploadMenu(m_storeId, *m_file);
        const Json body = result.data && result.data->is_object() ? *result.data : Json();
        if (result.statusCode != 202 || !result.data) {
            error = textField(body, "response");
            if (!error)
                error = textField(body, "message");
            if (!error)
                error = QStringLiteral("Upload failed");
        } else if (body.is_object() && body.contains("job_id") && !body["job_id"].is_null()) {
            jobId = jsonText(body["job_id"]);
        } else {
            error = QStringLiteral("No job_id returned");
        }
    } catch (...) {
        error = QStringLiteral("Upload error: ") + exceptionText(std::current_exception());
    }
    if (!self)
        co_return;
    m_uploading = false;
    if (error) {
        m_error = error;
        Q_EMIT changed();
        co_return;
    }
    m_polling = true;
    m_statusText = QStringLiteral("AI is processing your menu...");
    m_jobId = jobId;
    Q_EMIT changed();
    startMenuSyncPolling(*jobId);
}

void MenuSyncModel::startMenuSyncPolling(const QString &jobId)
{
    m_jobId = jobId;
    m_ticks = 0;
    ++m_pollGeneration;
    m_pollTimer.start(m_pollIntervalMs);
}

void MenuSyncModel::stopPolling()
{
    m_pollTimer.stop();
    ++m_pollGeneration;
}

QCoro::Task<> MenuSyncModel::pollOnce(int generation)
{
    QPointer<MenuSyncModel> self(this);
    const QString jobId = m_jobId.value_or(QString());
    try {
        const ApiResult result = co_await PosToolsApi::menuSyncStatus(jobId);
        if (!self || generation != m_pollGeneration)
            co_return;
        if (result.statusCode != 200 || !result.data || !result.data->is_object())
            co_return;   // wait for the next tick
        const Json &body = *result.data;
        const QString status = body.contains("job_status") ? jsonText(body["job_status"]) : QString();
        if (status == QStringLiteral("done")) {
            reportResult(body.contains("response") && body["response"].is_object() ? body["response"] : Json::object());
        } else if (status == QStringLiteral("failed")) {
            const bool hasError = body.contains("error") && !body["error"].is_null();
            reportError(hasError ? jsonText(body["error"]) : QStringLiteral("Menu sync failed"));
        } else {
            Q_EMIT changed();
        }
    } catch (...) {
        if (!self || generation != m_pollGeneration)
            co_return;
        reportError(QStringLiteral("Polling error: ") + exceptionText(std::current_exception()));
    }
}

void MenuSyncModel::reportResult(const Json &response)
{
    stopPolling();
    m_result = response;
    m_polling = false;
    const Json total = response.contains("total_items_parsed") ? response["total_items_parsed"] : Json(0);
    m_statusText = QStringLiteral("Done! ") + jsonText(total) + QStringLiteral(" items synced.");
    Q_EMIT changed();
}

void MenuSyncModel::reportError(const QString &error)
{
    stopPolling();
    m_polling = false;
    m_error = error;
    Q_EMIT changed();
}
