/*
 * Holds the payment state of a counter sale and signals changed() when a part of it is replaced.
 * Two loads feed it through PosCheckoutApi, with bodies built from the cart's catalogue: the
 * payment methods, of which one id is kept, and the store's bank accounts, which run through a
 * Loadable with a retry. The mode ties the parts together, being one of two constants or an
 * account id that the label lookup searches for in the loaded accounts.
 */
#include "pos/pos_payment.h"
#include "core/spawn.h"
#include "pos/pos_cart.h"
#include "pos/pos_catalogue.h"
#include "pos/pos_checkout_api.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/tone.h"
#include <QPointer>

Q_LOGGING_CATEGORY(lcPosPayment, "StoreOwnerPOS.Payment")

PosPayment::PosPayment(PosCart *cart) : QObject(cart), m_cart(cart), m_accountsLoad(new Loadable<Json>(this))
{
    m_accountsLoad->setRetry([this] { spawn(fetchStoreBankDetails()); });
    m_accountsLoad->setEmptyWhen([](const Json &accounts) { return accounts.empty(); });
}

void PosPayment::setPaymentMode(const QString &mode)
{
    m_paymentMode = mode;
    Q_EMIT changed();
}

void PosPayment::setSplitAmounts(QList<QPair<QString, double>> splitAmounts)
{
    m_splitAmounts.clear();
    // Lines of 0 or less are dropped and the order is kept: 100, 0 and 50 are stored as 100 and
    // 50.
    for (const auto &line : splitAmounts)
        if (line.second > 0)
            m_splitAmounts.append(line);
    Q_EMIT changed();
}

void PosPayment::resetAfterOrder()
{
    // The payment method id and the accounts stay, so the next sale needs no new load.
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
    // After a failed call methods still has its default value, which is not an array, so a failure
    // and a malformed answer both end here with m_methodsAnswered unchanged. self is tested first
    // because the object may be gone after the wait.
    if (!self || !methods.is_array())
        co_return;
    // Set before the id is checked: an empty list counts as an answer, so ensurePaymentMethod()
    // then returns false without another request.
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
    Json body = PosCheckoutApi::activeBankAccountsBody(m_cart->catalogue()->storeId());
    auto ask = [body]() -> QCoro::Task<Json> {
        Json accounts = co_await PosCheckoutApi::bankAccounts(body);
        // Raised so that an answer of the wrong shape ends as a failed load and
        // m_storeBankAccounts is not overwritten with it.
        if (!accounts.is_array())
            throw GeneralException(QStringLiteral("Failed to load the store's accounts"), FailureKind::Malformed);
        co_return accounts;
    };
    Loadable<Json>::Ends ends;
    ends.answered = [this](const Json &accounts) { m_storeBankAccounts = accounts; };
    // The accounts shown so far stay, marked as not current.
    ends.failed = [](std::exception_ptr failure) {
        qCWarning(lcPosPayment).noquote() << "Error fetching bank details: " + exceptionText(failure);
        return true;
    };
    if (co_await m_accountsLoad->load(std::move(ask), QString(), std::move(ends)) == LoadEnd::Answered)
        Q_EMIT changed();
}

QCoro::Task<bool> PosPayment::ensurePaymentMethod()
{
    QPointer<PosPayment> self(this);
    if (!m_paymentMethodId && !m_methodsAnswered)
        co_await fetchPaymentMethods();
    // self is tested before the member is read, because the wait may outlast this object.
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
    // Other modes are account ids. One that is not in the list, for instance because the accounts
    // have not loaded yet, falls through to "Select".
    if (accounts.is_array())
        for (const Json &account : accounts)
            if (jsonString(account, "id") == mode)
                return accountName(account);
    return QStringLiteral("Select");
}

Kit::Tone PosPayment::paymentColorOf(const QString &mode)
{
    if (mode == kUnpaid)
        return Kit::Tone(Kit::Role::negative, Kit::Shade::deep);
    if (mode == kMultiMode)
        return Kit::Tone(Kit::Role::accent);
    return Kit::Tone(Kit::Role::positive, Kit::Shade::dark);
}

AppTheme::Role PosPayment::paymentRoleOf(const QString &mode)
{
    if (mode == kUnpaid)
        return AppTheme::Role::negative;
    if (mode == kMultiMode)
        return AppTheme::Role::accent;
    return AppTheme::Role::positive;
}

QCoro::Task<> PosPayment::showPaymentModeSelector()
{
    if (m_views.showPaymentModeSelector)
        co_await m_views.showPaymentModeSelector();
}

QCoro::Task<> PosPayment::showMultiModeDialog()
{
    // The mode is set before the dialog opens, and this method does not put it back when the
    // dialog closes.
    setPaymentMode(kMultiMode);
    if (m_views.showMultiModeDialog)
        co_await m_views.showMultiModeDialog();
}
