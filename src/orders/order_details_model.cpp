#include "orders/order_details_model.h"
#include "core/api_call.h"
#include "core/api_exception.h"
#include "core/event_bus.h"
#include "core/failure_words.h"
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

LoadState *ownState(QObject *parent, LoadState *given)
{
    return given ? given : new LoadState(parent);
}
} // namespace

OrderDetailsModel::OrderDetailsModel(QString orderId, QString storeId, QObject *parent, LoadState *orderLoad)
    : QObject(parent), m_orderId(std::move(orderId)), m_storeId(std::move(storeId)),
      m_details(ownState(this, orderLoad)), m_products(new LoadState(this)), m_statuses(new LoadState(this)),
      m_accounts(new LoadState(this)),
      m_statusWrite(new WriteOnce(QStringLiteral("status change"), this))
{
    m_details->setWords(wordsFor({.prefix = QStringLiteral("Failed to fetch order details: ")}));
    m_products->setWords(wordsFor({.prefix = kProductsFailedText + QStringLiteral(": ")}));
    m_statuses->setWords(wordsFor({.prefix = kStatusesFailedText + QStringLiteral(": ")}));
    // Retry: the order and its lines again; the history has its own.
    m_details->setRetry([this] {
        spawn(fetchOrderDetails());
        spawn(fetchOrderProducts());
    });
    m_products->setRetry([this] { spawn(fetchOrderProducts()); });
    m_statuses->setRetry([this] { spawn(fetchOrderStatuses()); });
    m_accounts->setRetry([this] { spawn(fetchStoreBankDetails()); });
    for (LoadState *state : {m_details, m_products, m_statuses, m_accounts})
        connect(state, &LoadState::changed, this, &OrderDetailsModel::changed);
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
    return isLoading() || (m_orderDetails && m_orderDetails->is_object() && m_orderDetails->contains("invoice_url")
                           && !(*m_orderDetails)["invoice_url"].is_null());
}

bool OrderDetailsModel::showsStatusButton() const { return isLoadingStatusOptions() || !m_statusOptions.empty(); }

void OrderDetailsModel::start()
{
    spawn(fetchOrderDetails());
    spawn(fetchOrderProducts());
    startStatusPolling();
}

QCoro::Task<> OrderDetailsModel::fetchOrderDetails()
{
    const LatestOnly::Ticket load = m_details->begin();
    qCDebug(lcOrderDetails).noquote() << QStringLiteral("📦 Fetching order details for: ") + m_orderId;
    std::optional<Json> record;
    std::exception_ptr failure;
    try {
        record = co_await OrdersApi::fetchOrderDetail(m_orderId, m_storeId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!load.isCurrent())
        co_return;
    if (failure) {
        m_details->fail(failure);
        co_return;
    }
    if (!record) {
        m_details->fail(FailureKind::Other, QStringLiteral("Order not found"));
        co_return;
    }
    m_orderDetails = record;
    const auto it = record->is_object() ? record->find("allowed_order_status_options_for_store") : record->end();
    m_statusOptions = record->is_object() && it != record->end() && it->is_array() ? *it : Json::array();
    qCDebug(lcOrderDetails).noquote() << QStringLiteral("✅ Order details fetched successfully");
    qCDebug(lcOrderDetails).noquote() << QStringLiteral("✅ Status options loaded: %1 options").arg(m_statusOptions.size());
    // The record's own lines stand in until the lines' call brings some.
    if (const Json *lines = recordLines(m_orderDetails); lines && m_orderedProducts.empty()) {
        m_orderedProducts = *lines;
        m_products->showContent({});
    }
    m_details->succeed();
}

QCoro::Task<> OrderDetailsModel::fetchOrderProducts()
{
    const LatestOnly::Ticket load = m_products->begin();
    qCDebug(lcOrderDetails).noquote() << QStringLiteral("📦 Fetching order products for: ") + m_orderId;
    std::optional<Json> lines;
    std::exception_ptr failure;
    try {
        lines = co_await OrdersApi::fetchOrderProducts(m_orderId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!load.isCurrent())
        co_return;
    // The lines of this call win when it brings some; else the record's own lines show.
    const Json *recordOwn = recordLines(m_orderDetails);
    if (lines && !lines->empty())
        m_orderedProducts = *lines;
    else if (recordOwn)
        m_orderedProducts = *recordOwn;
    else if (lines)
        m_orderedProducts = *lines;
    if (failure) {
        m_products->fail(failure);
        co_return;
    }
    qCDebug(lcOrderDetails).noquote() << QStringLiteral("✅ Order products fetched: %1 items").arg(m_orderedProducts.size());
    m_products->succeed();
}

QCoro::Task<> OrderDetailsModel::fetchOrderStatuses()
{
    const LatestOnly::Ticket load = m_statuses->begin();
    std::optional<Json> statuses;
    std::exception_ptr failure;
    try {
        statuses = co_await OrdersApi::fetchOrderStatuses(m_orderId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!load.isCurrent())
        co_return;
    // A failure ends the waiting as an answer does; the last history stays and the polling goes on.
    if (failure) {
        m_statuses->fail(failure);
        co_return;
    }
    m_orderStatuses = std::move(*statuses);
    m_statuses->succeed();
}

void OrderDetailsModel::retryOrderStatuses() { m_statuses->retry(); }

void OrderDetailsModel::retryOrderProducts() { m_products->retry(); }

QCoro::Task<> OrderDetailsModel::fetchStoreBankDetails()
{
    const auto load = m_accounts->begin();
    Json accounts;
    std::exception_ptr failure;
    try {
        accounts = co_await OrdersApi::fetchBankAccounts(m_storeId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!load.isCurrent())
        co_return;
    if (failure) {
        qCDebug(lcOrderDetails).noquote() << QStringLiteral("❌ Error fetching store bank details: ") + exceptionText(failure);
        m_accounts->fail(failure);
        co_return;
    }
    m_storeBankAccounts = std::move(accounts);
    qCDebug(lcOrderDetails).noquote()
        << QStringLiteral("✅ Store bank details fetched: %1 items").arg(m_storeBankAccounts.size());
    m_accounts->succeed(m_storeBankAccounts.empty());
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
    WriteVerdict verdict{result.end, result.text};
    const auto unsaved = [&verdict, &result](const QString &text) {
        // A refusal in the back-end's answer reads as the change that failed; a failed request in the
        // road's words.
        verdict.text = text;
        if (result.value)
            verdict.text = QStringLiteral("Failed to update status") +
                           (result.value->worded ? QStringLiteral(": ") + result.value->message : QString());
        qCDebug(lcOrderDetails).noquote() << QStringLiteral("❌ Error updating order status: ") + verdict.text;
    };
    if (!settleWrite(result, {.unsaved = unsaved}))
        co_return verdict;
    if (result.saved()) {
        EventBus::instance().fire(OrderStatusUpdatedEvent{});
        if (self) {
            spawn(self->fetchOrderDetails());
            spawn(self->fetchOrderStatuses());
        }
    } else if (self) {
        spawn(self->settleUnansweredChange());
    }
    co_return verdict;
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
