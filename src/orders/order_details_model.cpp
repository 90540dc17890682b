/*
 * Keeps one order's data for its detail page: the record, the product lines, the status history
 * and the store's bank accounts, each loaded through its own Loadable, whose answer is copied into
 * a member. start() asks for the first three and polls the history on a timer. mayChangeStatus
 * tells whether a status change may go; sendStatusChange notes an acceptance that
 * statusChangeEnded then uses, so they must run in that order. An accepted change has the order
 * and history read again. One with an unknown outcome goes to settleUnansweredChange, and
 * mayChangeStatus refuses others until that read succeeds.
 */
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
#include <memory>
#include <utility>

namespace {
Q_LOGGING_CATEGORY(lcOrderDetails, "OrderDetails")

// The record's product lines, when it has a list of them.
const Json *recordLines(const std::optional<Json> &order)
{
    if (!order || !order->is_object())
        return nullptr;
    const auto it = order->find("ordered_products");
    // Points into the record itself, so it is good only until m_orderDetails is set again.
    return it != order->end() && it->is_array() ? &*it : nullptr;
}

// Why a load failed, in the owner's words: the load's own, when it worded the failure itself.
QString failureWords(std::exception_ptr failure)
{
    try {
        // Throwing it again is the way to learn its type: a LoadFailure such as "Order not found"
        // has its own words, and the rest go to ownerText.
        std::rethrow_exception(failure);
    } catch (const LoadFailure &own) {
        return own.words;
    } catch (...) {
    }
    return ownerText(failure);
}

// Ends that keep the words of a failure for the load's caller; the state shows the failure as ever.
std::shared_ptr<QString> keepFailureWords(Loadable<Json>::Ends &ends)
{
    // Shared because the handler is moved into the load while the caller reads the words after it;
    // they stay empty unless the load failed.
    auto words = std::make_shared<QString>();
    ends.failed = [words](std::exception_ptr failure) {
        *words = failureWords(failure);
        return true;
    };
    return words;
}
} // namespace

OrderDetailsModel::OrderDetailsModel(QString orderId, QString storeId, QObject *parent)
    : QObject(parent), m_orderId(std::move(orderId)), m_storeId(std::move(storeId)),
      m_details(new Loadable<Json>(this)), m_products(new Loadable<Json>(this)), m_statuses(new Loadable<Json>(this)),
      m_accounts(new Loadable<Json>(this))
{
    m_details->setFailureSubject({.prefix = QStringLiteral("Failed to fetch order details: ")});
    m_products->setFailureSubject({.prefix = kProductsFailedText + QStringLiteral(": ")});
    m_statuses->setFailureSubject({.prefix = kStatusesFailedText + QStringLiteral(": ")});
    // Retry: the order and its lines again; the history has its own.
    m_details->setRetry([this] {
        spawn(fetchOrderDetails());
        spawn(fetchOrderProducts());
    });
    m_products->setRetry([this] { spawn(fetchOrderProducts()); });
    m_statuses->setRetry([this] { spawn(fetchOrderStatuses()); });
    m_accounts->setRetry([this] { spawn(fetchStoreBankDetails()); });
    m_accounts->setEmptyWhen([](const Json &accounts) { return accounts.empty(); });
    for (LoadState *state : std::initializer_list<LoadState *>{m_details, m_products, m_statuses, m_accounts})
        connect(state, &LoadState::changed, this, &OrderDetailsModel::changed);
}

OrderDetailsModel::~OrderDetailsModel() { stopStatusPolling(); }

void OrderDetailsModel::setPollInterval(std::chrono::milliseconds interval)
{
    // Kept for a timer not made yet; one that exists is changed at once, running or not.
    m_pollInterval = interval;
    if (m_pollTimer)
        m_pollTimer->setInterval(interval);
}

bool OrderDetailsModel::isPolling() const { return m_pollTimer && m_pollTimer->isActive(); }

bool OrderDetailsModel::showsInvoiceButton() const
{
    // Shown while loading too, before it is known whether there is an invoice; after that
    // invoice_url must be there and not null. The order of the tests matters: contains() must hold
    // before operator[] is used on a const object.
    return isLoading() || (m_orderDetails && m_orderDetails->is_object() && m_orderDetails->contains("invoice_url")
                           && !(*m_orderDetails)["invoice_url"].is_null());
}

bool OrderDetailsModel::showsStatusButton() const { return isLoadingStatusOptions() || !m_statusOptions.empty(); }

void OrderDetailsModel::start()
{
    // The record and the lines load side by side and may end in either order; their handlers
    // settle which lines show.
    spawn(fetchOrderDetails());
    spawn(fetchOrderProducts());
    startStatusPolling();
}

QCoro::Task<> OrderDetailsModel::fetchOrderDetails() { co_await readOrderDetails(); }

QCoro::Task<QString> OrderDetailsModel::readOrderDetails()
{
    qCDebug(lcOrderDetails).noquote() << QStringLiteral("📦 Fetching order details for: ") + m_orderId;
    auto ask = [orderId = m_orderId, storeId = m_storeId]() -> QCoro::Task<Json> {
        std::optional<Json> record = co_await OrdersApi::fetchOrderDetail(orderId, storeId);
        if (!record)
            throw LoadFailure(FailureKind::Other, QStringLiteral("Order not found"));
        co_return std::move(*record);
    };
    Loadable<Json>::Ends ends;
    ends.answered = [this](const Json &record) {
        m_orderDetails = record;
        const auto it = record.is_object() ? record.find("allowed_order_status_options_for_store") : record.end();
        // Anything but a list counts as no options, which hides the status button once loading is
        // over.
        m_statusOptions = record.is_object() && it != record.end() && it->is_array() ? *it : Json::array();
        qCDebug(lcOrderDetails).noquote() << QStringLiteral("✅ Order details fetched successfully");
        qCDebug(lcOrderDetails).noquote() << QStringLiteral("✅ Status options loaded: %1 options").arg(m_statusOptions.size());
        // The record's own lines stand in until the lines' call brings some.
        if (const Json *lines = recordLines(m_orderDetails); lines && m_orderedProducts.empty()) {
            // If the lines' call has already brought 3 lines, they are left alone; if it has not
            // ended, the record's 2 show for now.
            m_orderedProducts = *lines;
            m_recordLinesShown = true;
        }
    };
    const std::shared_ptr<QString> failed = keepFailureWords(ends);
    const LoadEnd end = co_await m_details->load(std::move(ask), QString(), std::move(ends));
    // An empty text means the read did not fail; settleUnansweredChange relies on that.
    co_return end == LoadEnd::Failed ? *failed : QString();
}

QCoro::Task<> OrderDetailsModel::fetchOrderProducts()
{
    qCDebug(lcOrderDetails).noquote() << QStringLiteral("📦 Fetching order products for: ") + m_orderId;
    auto ask = [orderId = m_orderId] { return OrdersApi::fetchOrderProducts(orderId); };
    // The lines of this call win when it brings some; else the record's own lines show.
    const auto take = [this](const Json *lines) {
        // Looked up when the call ends, since the record may have arrived meanwhile. No lines from
        // the call and 2 in the record show the 2; a failed call with no record lines leaves what
        // was shown before.
        const Json *recordOwn = recordLines(m_orderDetails);
        if (lines && !lines->empty())
            m_orderedProducts = *lines;
        else if (recordOwn)
            m_orderedProducts = *recordOwn;
        else if (lines)
            m_orderedProducts = *lines;
    };
    Loadable<Json>::Ends ends;
    ends.answered = [this, take](const Json &lines) {
        take(&lines);
        qCDebug(lcOrderDetails).noquote() << QStringLiteral("✅ Order products fetched: %1 items").arg(m_orderedProducts.size());
    };
    ends.failed = [take](std::exception_ptr) {
        take(nullptr);
        return true;
    };
    co_await m_products->load(std::move(ask), QString(), std::move(ends));
}

QCoro::Task<> OrderDetailsModel::fetchOrderStatuses() { co_await readOrderStatuses(); }

QCoro::Task<QString> OrderDetailsModel::readOrderStatuses()
{
    auto ask = [orderId = m_orderId] { return OrdersApi::fetchOrderStatuses(orderId); };
    Loadable<Json>::Ends ends;
    // A failure ends the waiting as an answer does; the last history stays and the polling goes on.
    ends.answered = [this](const Json &statuses) { m_orderStatuses = statuses; };
    const std::shared_ptr<QString> failed = keepFailureWords(ends);
    const LoadEnd end = co_await m_statuses->load(std::move(ask), QString(), std::move(ends));
    co_return end == LoadEnd::Failed ? *failed : QString();
}

void OrderDetailsModel::retryOrderStatuses() { m_statuses->retry(); }

void OrderDetailsModel::retryOrderProducts() { m_products->retry(); }

QCoro::Task<> OrderDetailsModel::fetchStoreBankDetails()
{
    auto ask = [storeId = m_storeId] { return OrdersApi::fetchBankAccounts(storeId); };
    Loadable<Json>::Ends ends;
    ends.answered = [this](const Json &accounts) {
        m_storeBankAccounts = accounts;
        qCDebug(lcOrderDetails).noquote()
            << QStringLiteral("✅ Store bank details fetched: %1 items").arg(m_storeBankAccounts.size());
    };
    ends.failed = [](std::exception_ptr failure) {
        qCDebug(lcOrderDetails).noquote() << QStringLiteral("❌ Error fetching store bank details: ") + exceptionText(failure);
        return true;
    };
    co_await m_accounts->load(std::move(ask), QString(), std::move(ends));
}

void OrderDetailsModel::startStatusPolling()
{
    // Asked at once, as the timer first fires after a whole interval.
    spawn(fetchOrderStatuses());
    // Made once and reused, so a second start restarts the wait instead of adding another timer.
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

bool OrderDetailsModel::mayChangeStatus()
{
    if (!m_unreadAfterChange.isEmpty()) {
        // The order was not read again after a change that may have been made: nothing goes.
        Q_EMIT readAfterChangeFailed(m_unreadAfterChange);
        return false;
    }
    // False without a signal while the order is being read again; the signal above is for a read
    // that failed.
    return !m_readingAfterChange;
}

QCoro::Task<std::optional<QString>> OrderDetailsModel::sendStatusChange(const WritePass &pass, QString statusKey,
                                                                        Json statusId, std::optional<double> amount,
                                                                        Json accountId)
{
    // Cleared first, so that an earlier acceptance cannot be taken for this change's.
    m_changeAccepted = false;
    // The model may be deleted while the write is under way, so after the wait it is touched only
    // through this pointer.
    QPointer<OrderDetailsModel> self(this);
    Json body = OrderRules::updateStatusBody(m_orderId, m_storeId, statusKey, statusId, amount, accountId);
    const ApiCall::WriteOutcome outcome = co_await OrdersApi::updateStatus(pass, std::move(body));
    if (outcome.accepted) {
        if (self)
            self->m_changeAccepted = true;
        co_return std::nullopt;
    }
    // A refusal in the back-end's answer reads as the change that failed.
    const QString words =
        QStringLiteral("Failed to update status") + (outcome.worded ? QStringLiteral(": ") + outcome.message : QString());
    // A refusal worded "Closed" gives "Failed to update status: Closed"; without words the first
    // part stands alone.
    qCDebug(lcOrderDetails).noquote() << QStringLiteral("❌ Error updating order status: ") + words;
    co_return words;
}

void OrderDetailsModel::statusChangeEnded(WriteEnd end, const QString &text)
{
    // Read and cleared in one step, so one acceptance serves one ended change.
    const bool accepted = std::exchange(m_changeAccepted, false);
    bool lost = false;
    const auto unsaved = [](const QString &words) {
        qCDebug(lcOrderDetails).noquote() << QStringLiteral("❌ Error updating order status: ") + words;
    };
    if (!settleWrite(end, text, {.unsaved = unsaved, .maybeSaved = [&lost](const QString &) { lost = true; }}))
        return;
    if (lost) {
        // The change may or may not have been made, so no event is fired and statusChanged is not
        // emitted; the order is read again to find out.
        spawn(settleUnansweredChange());
        return;
    }
    // Sent and answered with a refusal: the sheet says it.
    if (!accepted)
        return;
    EventBus::instance().fire(OrderStatusUpdatedEvent{});
    spawn(fetchOrderDetails());
    spawn(fetchOrderStatuses());
    // Does not wait for the two reads just started, so a listener may still see the old record.
    Q_EMIT statusChanged();
}

QCoro::Task<> OrderDetailsModel::settleUnansweredChange()
{
    QPointer<OrderDetailsModel> self(this);
    m_readingAfterChange = true;
    // The order and its history show what became of the change; until both were read, no other goes.
    QCoro::Task<QString> details = readOrderDetails();
    QCoro::Task<QString> statuses = readOrderStatuses();
    // Both reads were started before either is waited for, so they run side by side, and both are
    // waited for even if the first fails.
    const QString detailsUnread = co_await std::move(details);
    const QString statusesUnread = co_await std::move(statuses);
    if (!self)
        co_return;
    m_readingAfterChange = false;
    const QString unread = !detailsUnread.isEmpty() ? detailsUnread : statusesUnread;
    if (unread.isEmpty())
        co_return;
    // Stays set, and so keeps refusing changes, until retryReadAfterChange clears it.
    m_unreadAfterChange = QStringLiteral("Could not read the order again: ") + unread;
    Q_EMIT readAfterChangeFailed(m_unreadAfterChange);
}

void OrderDetailsModel::retryReadAfterChange()
{
    // Only a read that failed is asked again; one under way answers for itself.
    if (m_unreadAfterChange.isEmpty())
        return;
    // Clearing it does not open the way for a change, as the new read sets m_readingAfterChange
    // when it starts. It also makes a second call return above while that read is under way.
    m_unreadAfterChange.clear();
    spawn(settleUnansweredChange());
}
