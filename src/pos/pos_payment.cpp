#include "pos/pos_payment.h"
#include "core/spawn.h"
#include "pos/pos_cart.h"
#include "pos/pos_catalogue.h"
#include "pos/pos_checkout_api.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/tones.h"
#include <QPointer>

Q_LOGGING_CATEGORY(lcPosPayment, "StoreOwnerPOS.Payment")

PosPayment::PosPayment(PosCart *cart) : QObject(cart), m_cart(cart), m_accountsLoad(new LoadState(this))
{
    m_accountsLoad->setRetry([this] { spawn(fetchStoreBankDetails()); });
}

void PosPayment::setPaymentMode(const QString &mode)
{
    m_paymentMode = mode;
    Q_EMIT changed();
}

void PosPayment::setSplitAmounts(QList<QPair<QString, double>> splitAmounts)
{
    m_splitAmounts.clear();
    for (const auto &line : splitAmounts)
        if (line.second > 0)
            m_splitAmounts.append(line);
    Q_EMIT changed();
}

void PosPayment::resetAfterOrder()
{
    m_paymentMode = kUnpaid;
    m_splitAmounts.clear();
    Q_EMIT changed();
}

Json PosPayment::pickPaymentMethod(const Json &methods) { return PosCheckoutApi::firstEnabled(methods); }

QCoro::Task<> PosPayment::fetchPaymentMethods()
{
    QPointer<PosPayment> self(this);
    const PosCatalogue *catalogue = m_cart->catalogue();
    Json body = PosCheckoutApi::paymentMethodsBody(catalogue->storeId(),
                                                   catalogue->state().customerUserId.value_or(QString()));
    Json methods;
    try {
        methods = co_await PosCheckoutApi::paymentMethods(std::move(body));
    } catch (...) {
        qCWarning(lcPosPayment).noquote()
            << "Error fetching payment methods: " + exceptionText(std::current_exception());
    }
    if (!self || !methods.is_array())
        co_return;
    m_methodsAnswered = true;
    const Json method = pickPaymentMethod(methods);
    const QString id = jsonString(method, "id");
    if (id.isEmpty())
        co_return;
    m_paymentMethodId = id;
    qCInfo(lcPosPayment).noquote() << QStringLiteral("Payment method: %1 (%2)")
                                          .arg(id, jsonString(method, "payment_method_name"));
    Q_EMIT changed();
}

QCoro::Task<> PosPayment::fetchStoreBankDetails()
{
    const LatestOnly::Ticket load = m_accountsLoad->begin();
    Json body = PosCheckoutApi::activeBankAccountsBody(m_cart->catalogue()->storeId());
    Json accounts;
    std::exception_ptr failure;
    try {
        accounts = co_await PosCheckoutApi::bankAccounts(std::move(body));
        if (!accounts.is_array())
            throw GeneralException(QStringLiteral("Failed to load the store's accounts"), FailureKind::Malformed);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!load.isCurrent())
        co_return;
    if (failure) {
        // The accounts shown so far stay, marked as not current.
        qCWarning(lcPosPayment).noquote() << "Error fetching bank details: " + exceptionText(failure);
        m_accountsLoad->fail(failure);
        co_return;
    }
    m_storeBankAccounts = std::move(accounts);
    m_accountsLoad->succeed(m_storeBankAccounts.empty());
    Q_EMIT changed();
}

QCoro::Task<bool> PosPayment::ensurePaymentMethod()
{
    QPointer<PosPayment> self(this);
    if (!m_paymentMethodId && !m_methodsAnswered)
        co_await fetchPaymentMethods();
    co_return self && m_paymentMethodId.has_value();
}

QString PosPayment::accountName(const Json &account)
{
    for (const char *key : {"bank_name", "account_holder_name"}) {
        const QString name = jsonString(account, key);
        if (!name.isEmpty())
            return name;
    }
    return QStringLiteral("Bank");
}

QString PosPayment::paymentLabelOf(const QString &mode, const Json &accounts)
{
    if (mode == kUnpaid)
        return QStringLiteral("Unpaid");
    if (mode == kMultiMode)
        return QStringLiteral("Split");
    if (accounts.is_array())
        for (const Json &account : accounts)
            if (jsonString(account, "id") == mode)
                return accountName(account);
    return QStringLiteral("Select");
}

QColor PosPayment::paymentColorOf(const QString &mode)
{
    if (mode == kUnpaid)
        return Tones::negative().deep;
    if (mode == kMultiMode)
        return Tones::accent().ink;
    return Tones::positive().dark;
}

QCoro::Task<> PosPayment::showPaymentModeSelector()
{
    if (m_views.showPaymentModeSelector)
        co_await m_views.showPaymentModeSelector();
}

QCoro::Task<> PosPayment::showMultiModeDialog()
{
    setPaymentMode(kMultiMode);
    if (m_views.showMultiModeDialog)
        co_await m_views.showMultiModeDialog();
}
