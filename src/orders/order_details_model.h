#pragma once
#include "core/json.h"
#include "core/latest_only.h"
#include "core/loadable.h"
#include <QObject>
#include <QString>
#include <chrono>
#include <optional>
#include <qcoro/qcorotask.h>

class QTimer;
class WritePass;
enum class WriteEnd;

// The order detail's state without a window: the order record, its product lines, its status
// history, the statuses the store may move it to and the store's bank accounts; the four loads,
// the status polling and the status change. The order, its lines, its history and the accounts each
// load through a LoadState, so an overtaken answer (a slow poll, an earlier reload) changes nothing.
class OrderDetailsModel : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kStatusPollInterval{15000};

    OrderDetailsModel(QString orderId, QString storeId, QObject *parent = nullptr);
    ~OrderDetailsModel() override;

    // Tests shorten the polling.
    void setPollInterval(std::chrono::milliseconds interval);
    std::chrono::milliseconds pollInterval() const { return m_pollInterval; }

    QString orderId() const { return m_orderId; }
    QString storeId() const { return m_storeId; }
    LoadState *orderLoad() const { return m_details; }
    bool isLoading() const { return m_details->isLoading(); }
    // Lines or history not known yet: a reload keeps what is shown.
    bool isLoadingProducts() const { return m_products->isLoading() && !m_products->hasContent() && !m_recordLinesShown; }
    bool isLoadingStatuses() const { return m_statuses->isLoading() && !m_statuses->hasContent(); }
    // The options come with the order: unknown until one was shown.
    bool isLoadingStatusOptions() const { return m_details->isLoading() && !m_details->hasContent(); }
    const std::optional<Json> &orderDetails() const { return m_orderDetails; }
    const Json &orderedProducts() const { return m_orderedProducts; }
    const Json &orderStatuses() const { return m_orderStatuses; }
    const Json &statusOptions() const { return m_statusOptions; }
    const Json &storeBankAccounts() const { return m_storeBankAccounts; }
    // The accounts' load: a refusal is a failure with Retry, never no accounts.
    LoadState *accountsLoad() const { return m_accounts; }
    QString error() const { return m_details->failureText(); }
    // Why the last products load failed; empty after a load that was answered.
    QString productsError() const { return m_products->failureText(); }
    static inline const QString kProductsFailedText = QStringLiteral("Failed to load products");
    // Why the last status history load failed; empty once one was answered.
    QString statusesError() const { return m_statuses->failureText(); }
    static inline const QString kStatusesFailedText = QStringLiteral("Failed to load the status history");
    bool isPolling() const;

    // What the bottom bar shows.
    bool showsInvoiceButton() const;
    bool showsStatusButton() const;

    // Opening: the order, the products, then the polling (the history at once).
    void start();
    QCoro::Task<> fetchOrderDetails();
    QCoro::Task<> fetchOrderProducts();
    QCoro::Task<> fetchOrderStatuses();
    // The history again after a failure, its placeholder shown while it loads.
    void retryOrderStatuses();
    void retryOrderProducts();
    QCoro::Task<> fetchStoreBankDetails();
    void startStatusPolling();
    void stopStatusPolling();

    // The status change is the status sheet's write (its form's road); the model sends it with the
    // form's pass and is told how it ended. Accepted: the event is fired and the order and its history
    // reload. It may have been made (a payment, say): the order and its history reload, and no other
    // change goes until both were read.
    //
    // Whether a change may go now. Not while the order is read again after one that may have been
    // made; when that read failed, says so again (readAfterChangeFailed).
    bool mayChangeStatus();
    // A change that may have been made waits for the order to be read again.
    bool holdsStatusChanges() const { return m_readingAfterChange || !m_unreadAfterChange.isEmpty(); }
    // Sends the change with the form's pass: the refusal's words, or none when it was accepted.
    QCoro::Task<std::optional<QString>> sendStatusChange(const WritePass &pass, QString statusKey, Json statusId,
                                                         std::optional<double> amount, Json accountId);
    // How the change sent ended, as the form's road judged it.
    void statusChangeEnded(WriteEnd end, const QString &text);
    // Reads the order and its history again after they could not be read following a change that
    // may have been made; the next change goes once both were read.
    void retryReadAfterChange();

Q_SIGNALS:
    void changed();
    // The order or its history could not be read again after a change that may have been made: the
    // words, to be shown with Retry (retryReadAfterChange()).
    void readAfterChangeFailed(const QString &text);
    // The back-end accepted a status change.
    void statusChanged();

private:
    QCoro::Task<> settleUnansweredChange();
    // The loads behind fetchOrderDetails() and fetchOrderStatuses(): the owner's words when the load
    // failed; empty when it was answered, or a newer load of the same took its place.
    QCoro::Task<QString> readOrderDetails();
    QCoro::Task<QString> readOrderStatuses();

    QString m_orderId;
    QString m_storeId;
    Loadable<Json> *m_details;
    Loadable<Json> *m_products;
    Loadable<Json> *m_statuses;
    Loadable<Json> *m_accounts;
    bool m_recordLinesShown = false;   // the record's own lines stand in for the lines' call
    std::optional<Json> m_orderDetails;
    Json m_orderedProducts = Json::array();
    Json m_orderStatuses = Json::array();
    Json m_statusOptions = Json::array();
    Json m_storeBankAccounts = Json::array();
    QTimer *m_pollTimer = nullptr;
    std::chrono::milliseconds m_pollInterval = kStatusPollInterval;
    bool m_changeAccepted = false;     // the last change sent was accepted by the back-end
    bool m_readingAfterChange = false; // the order is read again after a change that may have been made
    // Why the order could not be read again after a change that may have been made; empty otherwise.
    QString m_unreadAfterChange;
};
