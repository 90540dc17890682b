/*
 * Runs the manual purchase entry from its start lists to the final write. Three step objects hold
 * the supplier, products and payment input, and their signals are passed on as the wizard's own;
 * the products and payment steps read the start lists through a pointer to one shared member.
 * loadInitialData fills those lists, next and jumpTo check the steps before goTo moves, and submit
 * gathers the steps' values into one entry. A write in progress blocks moving.
 */
#include "purchases/purchase_wizard_state.h"
#include "core/api_exception.h"
#include "core/failure_words.h"
#include "core/format.h"
#include "core/loadable.h"
#include "core/spawn.h"
#include "core/store_lists_api.h"
#include "core/write_once.h"
#include "purchases/purchases_api.h"
#include <QPointer>

using PurchaseRead::presentText;

const QStringList &PurchaseWizardState::stepTitles()
{
    static const QStringList titles{QStringLiteral("Supplier"), QStringLiteral("Products"), QStringLiteral("Payment"),
                                    QStringLiteral("Review")};
    return titles;
}

// The payment step gets the total as a callback, so it can ask for the current sum rather than be
// handed one that ages.
PurchaseWizardState::PurchaseWizardState(QString storeId, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_load(new Loadable<Lists>(this)),
      m_write(new WriteOnce(QStringLiteral("purchase"), this)), m_supplier(new PurchaseSupplierStep(this)),
      m_products(new PurchaseProductsStep(m_storeId, &m_lists, this)),
      m_payment(new PurchasePaymentStep(&m_lists, [this] { return total(); }, this))
{
    connect(m_write, &WriteOnce::changed, this, &PurchaseWizardState::changed);
    connect(m_supplier, &PurchaseSupplierStep::changed, this, &PurchaseWizardState::changed);
    connect(m_products, &PurchaseProductsStep::changed, this, &PurchaseWizardState::changed);
    connect(m_products, &PurchaseProductsStep::itemsChanged, this, &PurchaseWizardState::itemsChanged);
    connect(m_payment, &PurchasePaymentStep::changed, this, &PurchaseWizardState::changed);
    m_load->setRetry([this] { spawn(loadInitialData()); });
}

void PurchaseWizardState::setSearchDelays(std::chrono::milliseconds supplier, std::chrono::milliseconds product)
{
    m_supplier->setSearchDelay(supplier);
    m_products->setSearchDelay(product);
}

// ---- start-up ----

bool PurchaseWizardState::isLoading() const
{
    // Idle counts as loading: before the first load starts there are no lists to show.
    return m_load->phase() == LoadState::Phase::Idle || m_load->isLoading();
}

QCoro::Task<> PurchaseWizardState::loadInitialData()
{
    // All four run at once; each is awaited to its end so that the first failure in this order is
    // the one reported.
    auto ask = [storeId = m_storeId]() -> QCoro::Task<Lists> {
        auto units = StoreListsApi::getUnits(storeId);
        auto godowns = StoreListsApi::getGodowns(storeId);
        auto racks = StoreListsApi::getRacks(storeId);
        auto accounts = StoreListsApi::getStoreBankDetails(storeId);
        std::exception_ptr firstFailure;
        QList<Json> lists[4];
        int i = 0;
        for (auto *task : {&units, &godowns, &racks, &accounts}) {
            try {
                lists[i] = co_await std::move(*task);
            } catch (...) {
                if (!firstFailure)
                    firstFailure = std::current_exception();
            }
            // Counted after a failure too, so the later answers keep their places: index 2 is
            // racks even when godowns failed.
            ++i;
        }
        if (firstFailure)
            std::rethrow_exception(firstFailure);
        Lists read;
        read.units = lists[0];
        read.godowns = lists[1];
        read.racks = lists[2];
        read.bankAccounts = lists[3];
        co_return read;
    };
    Loadable<Lists>::Ends ends;
    ends.answered = [this](const Lists &read) {
        // Filled in place, since the steps hold the address of m_lists; the default unit comes
        // last because it is picked from the new units.
        m_lists.units = read.units;
        m_lists.godowns = read.godowns;
        m_lists.racks = read.racks;
        m_lists.bankAccounts = read.bankAccounts;
        m_lists.defaultUnitId = pickDefaultUnit(m_lists.units);
    };
    ends.failed = [this](std::exception_ptr failure) {
        Q_EMIT message(ownerText(failure, {.prefix = QStringLiteral("Error loading data: ")}), MessageKind::Error);
        return true;
    };
    const LoadEnd end = co_await m_load->load(std::move(ask), QString(), std::move(ends));
    if (end == LoadEnd::Overtaken)
        co_return;
    Q_EMIT changed();
    if (end == LoadEnd::Failed)
        co_return;
    Q_EMIT itemsChanged();
}

// The first unit that looks like pieces wins: of BOX, PCS and NOS the second is taken. A code must
// match exactly once lowercased, while a name need only contain the word, as "Pieces" does.
// Without a match the first unit is used.
std::optional<QString> PurchaseWizardState::pickDefaultUnit(const QList<Json> &units)
{
    if (units.isEmpty())
        return std::nullopt;
    for (const Json &unit : units) {
        const QString code = presentText(unit, "code").value_or(QString()).toLower();
        const QString name = presentText(unit, "name").value_or(QString()).toLower();
        if (code == QLatin1String("pcs") || code == QLatin1String("nos") || name.contains(QLatin1String("pcs")) ||
            name.contains(QLatin1String("piece")))
            return presentText(unit, "id").value_or(QString());
    }
    return presentText(units.front(), "id").value_or(QString());
}

// ---- steps ----

void PurchaseWizardState::goTo(int step)
{
    // Comes before the busy check, so a move to nowhere stays silent even while sending.
    if (step < 0 || step >= kStepCount || step == m_currentStep)
        return;
    // The steps show what is being sent: they stay until the entry is answered.
    if (m_write->isBusy()) {
        Q_EMIT message(waitForWriteText(), MessageKind::Warning);
        return;
    }
    m_currentStep = step;
    Q_EMIT changed();
}

std::optional<QString> PurchaseWizardState::stepProblem(int step) const
{
    switch (step) {
    case Supplier:
        return m_supplier->problem();
    case Products:
        return m_products->problem();
    case Payment:
        return m_payment->problem();
    default:
        return std::nullopt;
    }
}

bool PurchaseWizardState::next()
{
    if (m_currentStep >= kStepCount - 1)
        return false;
    if (const std::optional<QString> problem = stepProblem(m_currentStep)) {
        Q_EMIT message(*problem, MessageKind::Warning);
        return false;
    }
    // The items may have changed since the last visit, so a paid entry takes the total again each
    // time Products is left this way. It runs before the move, so that Payment opens with the sum.
    if (m_currentStep == Products && paymentStatus() == kPaid)
        m_payment->fillWithTotal();
    goTo(m_currentStep + 1);
    return true;
}

bool PurchaseWizardState::jumpTo(int step)
{
    if (step < 0 || step >= kStepCount)
        return false;
    // A jump forward is checked step by step: from 0 to 2, steps 0 and 1 must pass and 2 itself is
    // not asked. Going back skips the loop, so unfinished input does not hold the user.
    for (int s = m_currentStep; s < step; ++s) {
        if (const std::optional<QString> problem = stepProblem(s)) {
            Q_EMIT message(*problem, MessageKind::Warning);
            return false;
        }
    }
    goTo(step);
    return true;
}

// ---- the entry ----

QString PurchaseWizardState::backendStatus(const QString &status)
{
    if (status == kPaid)
        return QStringLiteral("PAID");
    if (status == kPartial)
        return QStringLiteral("PARTIAL");
    return QStringLiteral("UNPAID");
}

Json PurchaseWizardState::itemPayload(const Json &item, const QString &purchaseDate)
{
    // The item's own id wins; the template key is read only when id is missing or null.
    const Json id = item.value("id", Json());
    // Only a JSON true counts as inclusive; the text "true" or a missing key does not.
    const bool inclusive = item.value("tax_inclusive", Json(false)) == Json(true);
    // An item without dates is sent with fixed ones, 1999-01-01 for manufacture and 2050-01-01 for
    // expiry; godown, rack, unit and barcode go as null when absent.
    Json payload = Json::object(
        {{"products_combination_template_id",
          id.is_null() ? item.value("products_combination_template_id", Json()) : id},
         {"qty", jsonDouble(item, "quantity")},
         {"mrp", jsonDouble(item, "mrp")},
         {"selling_price_including_tax", jsonDouble(item, "selling_price")},
         {"godown_id", item.value("godown_id", Json())},
         {"rack_id", item.value("rack_id", Json())},
         {"unit_id", item.value("unit_id", Json())},
         {"barcode", item.value("barcode", Json())},
         {"manufactured_on_date", toStd(PurchaseRead::presentText(item, "mfg_date").value_or(QStringLiteral("1999-01-01")))},
         {"expiry_date", toStd(PurchaseRead::presentText(item, "expiry_date").value_or(QStringLiteral("2050-01-01")))},
         {"purchase_date", toStd(purchaseDate)}});
    // The cost goes under just one of the two keys, which tells how to read it: a price of 100
    // with tax included is sent as cost_amount_including_tax.
    payload[inclusive ? "cost_amount_including_tax" : "cost_amount_excluding_tax"] = jsonDouble(item, "cost_price");
    return payload;
}

PurchasesApi::EntryFields PurchaseWizardState::entryFields() const
{
    PurchasesApi::EntryFields fields;
    fields.storeId = m_storeId;
    fields.supplierStoreId = selectedSupplierId().value_or(QString());
    fields.invoiceNumber = invoiceNumber();
    fields.date = purchaseDateText();
    fields.items = Json::array();
    for (const Json &item : items())
        fields.items.push_back(itemPayload(item, purchaseDateText()));
    fields.paymentStatus = backendStatus(paymentStatus());
    fields.amountPaid = amountToSend();
    fields.bankAccountId = selectedBankAccountId().value_or(QString());
    return fields;
}

bool PurchaseWizardState::isSubmitting() const { return m_write->isBusy(); }

QCoro::Task<> PurchaseWizardState::submit()
{
    if (!m_write->isOpen())
        co_return;
    // goTo itself checks no step, so the supplier is checked once more here: entryFields would
    // turn a missing one into an empty id.
    if (!selectedSupplierId()) {
        Q_EMIT message(QStringLiteral("Supplier not selected."), MessageKind::Error);
        goTo(Supplier);
        co_return;
    }
    QPointer<PurchaseWizardState> self(this);
    // The values are taken once, before the wait, and send carries its own copy.
    const PurchasesApi::EntryFields fields = entryFields();
    const auto send = [fields](const WritePass &pass) { return PurchasesApi::createEntry(pass, fields); };
    const WriteResult<ApiCall::WriteOutcome> result = co_await m_write->run<ApiCall::WriteOutcome>(send);
    // The wizard may be destroyed while the write is awaited, so no member is touched before this
    // check.
    if (!self)
        co_return;
    const auto refused = [this](const QString &text) { Q_EMIT message(text, MessageKind::Error); };
    const auto maybe = [this](const QString &text) { Q_EMIT maybeSaved(text); };
    // A false answer leaves the wizard open: finished is not sent and the input stays.
    if (!settleWrite(result, {.unsaved = refused, .maybeSaved = maybe}))
        co_return;
    if (result.saved())
        Q_EMIT message(QStringLiteral("Purchase Order Created!"), MessageKind::Success);
    // Made, or it may be in the books: the wizard closes and the register shows whether it is.
    Q_EMIT finished();
}
