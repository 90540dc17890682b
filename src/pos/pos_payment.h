#pragma once
#include "core/json.h"
#include "core/loadable.h"
#include "ui/kit/tone.h"
#include "ui/theme/app_theme.h"
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class PosCart;

Q_DECLARE_LOGGING_CATEGORY(lcPosPayment)

// How a counter sale is paid, without widgets: the store payment method that every order
// carries, the store's active bank and UPI accounts, the payment mode the cashier chose
// ("UNPAID", "MULTI-MODE" or one account's id) and the split recorded by the split dialog.
// The views listen to changed() and open their sheets through the hooks PosCartViews installs.
class PosPayment : public QObject
{
    Q_OBJECT
public:
    static inline const QString kUnpaid = QStringLiteral("UNPAID");
    static inline const QString kMultiMode = QStringLiteral("MULTI-MODE");

    // What the payment opens; an unset hook opens nothing and completes at once.
    struct Views
    {
        std::function<QCoro::Task<>()> showPaymentModeSelector;
        // The split dialog; completes when it has closed.
        std::function<QCoro::Task<>()> showMultiModeDialog;
    };

    explicit PosPayment(PosCart *cart);

    void setViews(Views views) { m_views = std::move(views); }

    std::optional<QString> paymentMethodId() const { return m_paymentMethodId; }
    // The accounts of the latest load that succeeded; kept while a later one runs or after it failed.
    const Json &storeBankAccounts() const { return m_storeBankAccounts; }
    // Their load: the latest answer counts, a refusal is a failure with Retry, never no accounts.
    LoadState *accountsLoad() const { return m_accountsLoad; }
    QString paymentMode() const { return m_paymentMode; }
    // Only amounts above 0, in the accounts' order.
    const QList<QPair<QString, double>> &splitAmounts() const { return m_splitAmounts; }

    void setPaymentMode(const QString &mode);
    void setSplitAmounts(QList<QPair<QString, double>> splitAmounts);
    // After a placed order: unpaid, no split.
    void resetAfterOrder();

    // Loads the methods and keeps the first enabled one (else the first); run at start.
    QCoro::Task<> fetchPaymentMethods();
    // Loads the active accounts; run at start.
    QCoro::Task<> fetchStoreBankDetails();
    // True when a payment method is held. Until one load of the methods has been answered (the
    // first failed, or has not come back yet) it loads them again first, so that one failed
    // load does not refuse every sale of the session.
    QCoro::Task<bool> ensurePaymentMethod();

    // The current mode's short label and status colour.
    QString paymentLabel() const { return paymentLabelOf(m_paymentMode, m_storeBankAccounts); }
    Kit::Tone paymentColor() const { return paymentColorOf(m_paymentMode); }
    AppTheme::Role paymentRole() const { return paymentRoleOf(m_paymentMode); }
    static QString paymentLabelOf(const QString &mode, const Json &accounts);
    static Kit::Tone paymentColorOf(const QString &mode);
    static AppTheme::Role paymentRoleOf(const QString &mode);
    // An account's name in the payment sheet and the labels: bank, else holder, else "Bank".
    static QString accountName(const Json &account);
    // The method an answer's list gives: the first enabled, else the first; null for none.
    static Json pickPaymentMethod(const Json &methods);

    QCoro::Task<> showPaymentModeSelector();
    // Sets the mode to "MULTI-MODE", then opens the split dialog; completes when it has closed.
    QCoro::Task<> showMultiModeDialog();

Q_SIGNALS:
    // Method id, accounts, mode or split.
    void changed();

private:
    PosCart *m_cart;
    Views m_views;
    std::optional<QString> m_paymentMethodId;
    bool m_methodsAnswered = false;
    Json m_storeBankAccounts = Json::array();
    Loadable<Json> *m_accountsLoad;
    QString m_paymentMode = kUnpaid;
    QList<QPair<QString, double>> m_splitAmounts;
};
