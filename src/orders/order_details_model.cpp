#include "orders/order_details_model.h"
#include "core/api_call.h"
#include "core/api_exception.h"
#include "core/event_bus.h"
#include "core/log.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "orders/order_rules.h"
#include "orders/orders_api.h"
#include <QPointer>
#include <QTimer>

namespace {
Q_LOGGING_CATEGORY(lcOrderDetails, "OrderDetails")

// The record's product lines, when it has a list of them.
const Json *recordLines(const std::optional<Json> &order)
{
    if (!order || !order->is_object())
        return nullptr;
    const auto it = order->find("ordered_products");
    return it != order->end() && it->is_array() ? &*it : nullptr;
}
} // namespace

OrderDetailsModel::OrderDetailsModel(QString orderId, QString storeId, QObject *parent)
    : QObject(parent), m_orderId(std::move(orderId)), m_storeId(std::move(storeId)),
      m_statusWrite(new WriteOnce(QStringLiteral("status change"), this))
{
}

OrderDetailsModel::~OrderDetailsModel() { stopStatusPolling(); }

void OrderDetailsModel::setPollInterval(std::chrono::milliseconds interval)
{
    m_pollInterval = interval;
    if (m_pollTimer)
        m_pollTimer->setInterval(interval);
}

bool OrderDetailsModel::isPolling() const { return m_pollTimer && m_pollTimer->isActive(); }

bool OrderDetailsModel::showsInvoiceButton() const
{
    return m_isLoading || (m_orderDetails && m_orderDetails->is_object() && m_orderDetails->contains("invoice_url")
                           && !(*m_orderDetails)["invoice_url"].is_null());
}

bool OrderDetailsModel::showsStatusButton() const { return m_isLoadingStatusOptions || !m_statusOptions.empty(); }

void OrderDetailsModel::start()
{
    spawn(fetchOrderDetails());
    spawn(fetchOrderProducts());
    startStatusPolling();
}

QCoro::Task<> OrderDetailsModel::fetchOrderDetails()
{
    const auto load = m_detailsLoad.next();
    m_isLoading = true;
    m_error.clear();
    Q_EMIT changed();
    qCDebug(lcOrderDetails).noquote() << QStringLiteral("📦 Fetching order details for: ") + m_orderId;
    std::optional<Json> record;
    QString error;
    try {
        record = co_await OrdersApi::fetchOrderDetail(m_orderId, m_storeId);
        if (!record)
            error = QStringLiteral("Order not found");
    } catch (const ApiRefusal &refusal) {
        // A refusal says why where the back-end gave a reason.
        error = QStringLiteral("Failed to fetch order details");
        if (refusal.worded())
            error += QStringLiteral(": ") + refusal.message();
    } catch (...) {
        qCDebug(lcOrderDetails).noquote()
            << QStringLiteral("❌ Error fetching order details: ") + exceptionText(std::current_exception());
        error = QStringLiteral("Error loading order details");
    }
    if (!load.isCurrent())
        co_return;
    m_isLoading = false;
    m_isLoadingStatusOptions = false;
    m_error = error;
    if (record) {
        m_orderDetails = record;
        const auto it = record->is_object() ? record->find("allowed_order_status_options_for_store") : record->end();
        m_statusOptions = record->is_object() && it != record->end() && it->is_array() ? *it : Json::array();
        if (const Json *lines = recordLines(m_orderDetails); lines && m_orderedProducts.empty()) {
            m_orderedProducts = *lines;
            m_isLoadingProducts = false;
        }
        qCDebug(lcOrderDetails).noquote() << QStringLiteral("✅ Order details fetched successfully");
        qCDebug(lcOrderDetails).noquote()
            << QStringLiteral("✅ Status options loaded: %1 options").arg(m_statusOptions.size());
    }
    Q_EMIT changed();
}

QCoro::Task<> OrderDetailsModel::fetchOrderProducts()
{
    const auto load = m_productsLoad.next();
    m_isLoadingProducts = true;
    Q_EMIT changed();
    qCDebug(lcOrderDetails).noquote() << QStringLiteral("📦 Fetching order products for: ") + m_orderId;
    std::optional<Json> lines;
    QString error;
    try {
        lines = co_await OrdersApi::fetchOrderProducts(m_orderId);
    } catch (const ApiRefusal &refusal) {
        error = kProductsFailedText + QStringLiteral(": ") + refusal.message();
    } catch (...) {
        qCDebug(lcOrderDetails).noquote()
            << QStringLiteral("❌ Error fetching order products: ") + exceptionText(std::current_exception());
        error = kProductsFailedText;
    }
    if (!load.isCurrent())
        co_return;
    m_productsError = error;
    // The lines of this call win when it brings some; else the record's own lines show.
    const Json *recordOwn = recordLines(m_orderDetails);
    if (lines && !lines->empty())
        m_orderedProducts = *lines;
    else if (recordOwn)
        m_orderedProducts = *recordOwn;
    else if (lines)
        m_orderedProducts = *lines;
    if (lines)
        qCDebug(lcOrderDetails).noquote() << QStringLiteral("✅ Order products fetched: %1 items").arg(m_orderedProducts.size());
    m_isLoadingProducts = false;
    Q_EMIT changed();
}

QCoro::Task<> OrderDetailsModel::fetchOrderStatuses()
{
    const auto load = m_statusesLoad.next();
    std::optional<Json> statuses;
    QString error;
    try {
        statuses = co_await OrdersApi::fetchOrderStatuses(m_orderId);
    } catch (const ApiRefusal &refusal) {
        error = kStatusesFailedText;
        if (refusal.worded())
            error += QStringLiteral(": ") + refusal.message();
    } catch (...) {
        qCDebug(lcOrderDetails).noquote()
            << QStringLiteral("❌ Error fetching order statuses: ") + exceptionText(std::current_exception());
        error = kStatusesFailedText;
    }
    if (!load.isCurrent())
        co_return;
    // A failure ends the waiting as an answer does; the last history stays and the polling goes on.
    m_isLoadingStatuses = false;
    m_statusesError = error;
    if (statuses)
        m_orderStatuses = std::move(*statuses);
    Q_EMIT changed();
}

void OrderDetailsModel::retryOrderStatuses()
{
    m_statusesError.clear();
    m_isLoadingStatuses = true;
    Q_EMIT changed();
    spawn(fetchOrderStatuses());
}

QCoro::Task<> OrderDetailsModel::fetchStoreBankDetails()
{
    const auto load = m_banksLoad.next();
    try {
        Json accounts = co_await OrdersApi::fetchBankAccounts(m_storeId);
        if (!load.isCurrent())
            co_return;
        m_storeBankAccounts = std::move(accounts);
        qCDebug(lcOrderDetails).noquote()
            << QStringLiteral("✅ Store bank details fetched: %1 items").arg(m_storeBankAccounts.size());
        Q_EMIT changed();
    } catch (...) {
        qCDebug(lcOrderDetails).noquote()
            << QStringLiteral("❌ Error fetching store bank details: ") + exceptionText(std::current_exception());
    }
}

void OrderDetailsModel::startStatusPolling()
{
    spawn(fetchOrderStatuses());
    if (!m_pollTimer) {
        m_pollTimer = new QTimer(this);
        connect(m_pollTimer, &QTimer::timeout, this, [this]() { spawn(fetchOrderStatuses()); });
    }
    m_pollTimer->start(m_pollInterval);
}

void OrderDetailsModel::stopStatusPolling()
{
    if (m_pollTimer)
        m_pollTimer->stop();
}

QCoro::Task<WriteVerdict> OrderDetailsModel::updateOrderStatus(QString statusKey, Json statusId,
                                                               std::optional<double> amount, Json accountId)
{
    QPointer<OrderDetailsModel> self(this);
    auto send = [body = OrderRules::updateStatusBody(m_orderId, m_storeId, statusKey, statusId, amount, accountId)]() {
        return OrdersApi::updateStatus(body);
    };
    const WriteResult<ApiCall::WriteOutcome> result = co_await m_statusWrite->run<ApiCall::WriteOutcome>(send);
    switch (result.end) {
    case WriteEnd::Ignored:
        co_return WriteVerdict{WriteEnd::Ignored, QString()};
    case WriteEnd::Saved:
        EventBus::instance().fire(OrderStatusUpdatedEvent{});
        if (self) {
            spawn(self->fetchOrderDetails());
            spawn(self->fetchOrderStatuses());
        }
        co_return WriteVerdict{WriteEnd::Saved, QString()};
    case WriteEnd::MaybeSaved:
        if (self)
            spawn(self->settleUnansweredChange());
        co_return WriteVerdict{WriteEnd::MaybeSaved, result.text};
    case WriteEnd::Refused:
    case WriteEnd::NotSent:
        break;
    }
    // A refusal in the back-end's answer reads as the change that failed; a failed request in the
    // road's words.
    QString text = result.text;
    if (result.value)
        text = QStringLiteral("Failed to update status") +
               (result.value->worded ? QStringLiteral(": ") + result.value->message : QString());
    qCDebug(lcOrderDetails).noquote() << QStringLiteral("❌ Error updating order status: ") + text;
    co_return WriteVerdict{result.end, text};
}

QCoro::Task<> OrderDetailsModel::settleUnansweredChange()
{
    QPointer<OrderDetailsModel> self(this);
    // The order and its history show what became of the change; until they are in, no other goes.
    QCoro::Task<> details = fetchOrderDetails();
    QCoro::Task<> statuses = fetchOrderStatuses();
    co_await std::move(details);
    co_await std::move(statuses);
    if (self)
        m_statusWrite->reset();
}
