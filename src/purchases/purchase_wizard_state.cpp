#include "purchases/purchase_wizard_state.h"
#include "core/api_exception.h"
#include "core/format.h"
#include "core/spawn.h"
#include "core/store_owner_api_service.h"
#include "core/write_once.h"
#include "purchases/purchases_api.h"
#include <QPointer>
#include <QUuid>
#include <qcoro/qcorotimer.h>

namespace {
// A key's value as text when present and not null; none otherwise.
std::optional<QString> presentText(const Json &record, const char *key)
{
    if (!record.is_object())
        return std::nullopt;
    const auto it = record.find(key);
    if (it == record.end() || it->is_null())
        return std::nullopt;
    return jsonText(*it);
}

QString firstText(const Json &record, std::initializer_list<const char *> keys, const QString &fallback)
{
    for (const char *key : keys)
        if (std::optional<QString> text = presentText(record, key))
            return *text;
    return fallback;
}

bool parsesAsNumber(const QString &text, double *value)
{
    bool ok = false;
    const double parsed = text.trimmed().toDouble(&ok);
    if (ok && value)
        *value = parsed;
    return ok && std::isfinite(parsed);
}

QString randomHex8() { return QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toUpper(); }
} // namespace

const QStringList &PurchaseWizardState::stepTitles()
{
    static const QStringList titles{QStringLiteral("Supplier"), QStringLiteral("Products"), QStringLiteral("Payment"),
                                    QStringLiteral("Review")};
    return titles;
}

const char *PurchaseWizardState::lineKey(LineField field)
{
    static constexpr const char *keys[] = {"quantity", "mrp", "cost_price", "selling_price"};
    return keys[field];
}

QString PurchaseWizardState::lineLabel(LineField field)
{
    static const QStringList labels{QStringLiteral("Quantity"), QStringLiteral("MRP"), QStringLiteral("Cost"),
                                    QStringLiteral("Selling")};
    return labels.at(field);
}

PurchaseWizardState::PurchaseWizardState(QString storeId, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_idSource(randomHex8),
      m_write(new WriteOnce(QStringLiteral("purchase"), this))
{
    connect(m_write, &WriteOnce::changed, this, &PurchaseWizardState::changed);
    setPurchaseDate(QDate::currentDate());
    m_supplierTimer.setSingleShot(true);
    m_supplierTimer.setInterval(kSupplierSearchDelay);
    m_productTimer.setSingleShot(true);
    m_productTimer.setInterval(kProductSearchDelay);
    connect(&m_supplierTimer, &QTimer::timeout, this, [this] { spawn(searchSuppliers(m_supplierQuery)); });
    connect(&m_productTimer, &QTimer::timeout, this, [this] { spawn(searchProducts(m_productQuery)); });
}

void PurchaseWizardState::setSearchDelays(std::chrono::milliseconds supplier, std::chrono::milliseconds product)
{
    m_supplierTimer.setInterval(supplier);
    m_productTimer.setInterval(product);
}

// ---- start-up ----

QCoro::Task<> PurchaseWizardState::loadInitialData()
{
    QPointer<PurchaseWizardState> self(this);
    const QString storeId = m_storeId;
    // All four run at once; each is awaited to its end so that the first failure in this order is
    // the one reported.
    auto units = StoreOwnerApiService::getUnits(storeId);
    auto godowns = StoreOwnerApiService::getGodowns(storeId);
    auto racks = StoreOwnerApiService::getRacks(storeId);
    auto accounts = StoreOwnerApiService::getStoreBankDetails(storeId);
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
        ++i;
    }
    if (!self)
        co_return;
    m_loading = false;
    if (firstFailure) {
        Q_EMIT changed();
        Q_EMIT message(QStringLiteral("Error loading data: ") + exceptionText(firstFailure), MessageKind::Error);
        co_return;
    }
    m_units = lists[0];
    m_godowns = lists[1];
    m_racks = lists[2];
    m_bankAccounts = lists[3];
    m_defaultUnitId = pickDefaultUnit(m_units);
    Q_EMIT changed();
    Q_EMIT itemsChanged();
}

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
    if (step < 0 || step >= kStepCount || step == m_currentStep)
        return;
    m_currentStep = step;
    Q_EMIT changed();
}

std::optional<QString> PurchaseWizardState::stepProblem(int step) const
{
    switch (step) {
    case Supplier:
        if (!m_selectedSupplierId)
            return QStringLiteral("Please select a supplier");
        if (m_invoiceNumber.trimmed().isEmpty())
            return QStringLiteral("Please enter an invoice number");
        if (m_purchaseDateText.trimmed().isEmpty())
            return QStringLiteral("Please select a purchase date");
        return std::nullopt;
    case Products:
        if (m_items.isEmpty())
            return QStringLiteral("Please add at least one product");
        for (int i = 0; i < m_items.size(); ++i) {
            const Json &item = m_items.at(i);
            const QString name = presentText(item, "product_name").value_or(QStringLiteral("Product %1").arg(i + 1));
            for (int f = 0; f < kLineFieldCount; ++f)
                if (!m_lineInputs.at(i).unparsed.at(f).isEmpty())
                    return name + QStringLiteral(": ") + lineLabel(LineField(f)) + QStringLiteral(" is not a number");
            if (!(jsonDouble(item, "quantity") > 0))
                return name + QStringLiteral(": Quantity must be greater than 0");
            if (!(jsonDouble(item, "cost_price") > 0))
                return name + QStringLiteral(": Cost price is required");
            if (!(jsonDouble(item, "selling_price") > 0))
                return name + QStringLiteral(": Selling price is required");
            if (!presentText(item, "godown_id"))
                return name + QStringLiteral(": Please select a godown");
        }
        return std::nullopt;
    case Payment:
        if (m_paymentStatus != kCredit) {
            const QString text = m_amountPaidText.trimmed();
            if (text.isEmpty())
                return QStringLiteral("Please enter the amount paid");
            double paid = 0;
            if (!parsesAsNumber(text, &paid) || paid < 0)
                return QStringLiteral("Enter a valid amount paid");
            // Compared as shown and sent: in paise.
            const qint64 shownPaid = Format::paise(paid);
            const qint64 shownTotal = Format::paise(total());
            if (shownPaid > shownTotal)
                return QStringLiteral("Amount paid cannot exceed the total");
            if (m_paymentStatus == kPartial && !(shownPaid > 0 && shownPaid < shownTotal))
                return QStringLiteral("A partial payment must be above 0 and below the total");
        }
        if (!m_selectedBankAccountId && !m_bankAccounts.isEmpty())
            return QStringLiteral("Please select a payment method");
        return std::nullopt;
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
    if (m_currentStep == Products && m_paymentStatus == kPaid)
        m_amountPaidText = Format::fixed(total(), 2);
    goTo(m_currentStep + 1);
    return true;
}

bool PurchaseWizardState::jumpTo(int step)
{
    if (step < 0 || step >= kStepCount)
        return false;
    for (int s = m_currentStep; s < step; ++s) {
        if (const std::optional<QString> problem = stepProblem(s)) {
            Q_EMIT message(*problem, MessageKind::Warning);
            return false;
        }
    }
    goTo(step);
    return true;
}

// ---- supplier ----

void PurchaseWizardState::setSupplierQuery(const QString &text)
{
    m_supplierQuery = text;
    m_supplierTimer.stop();
    if (text.isEmpty()) {
        m_supplierSearches.drop();
        m_supplierResults.clear();
        m_searchingSuppliers = false;
    } else {
        m_supplierTimer.start();
    }
    Q_EMIT changed();
}

QCoro::Task<> PurchaseWizardState::searchSuppliers(QString query)
{
    QPointer<PurchaseWizardState> self(this);
    const auto ticket = m_supplierSearches.next();
    m_searchingSuppliers = true;
    Q_EMIT changed();
    QList<Json> found;
    try {
        found = co_await PurchasesApi::searchStores(query);
    } catch (...) {
        // A failed search shows no results and no message.
        found.clear();
    }
    if (!self || !ticket.isCurrent())
        co_return;
    m_supplierResults = found;
    m_searchingSuppliers = false;
    Q_EMIT changed();
}

void PurchaseWizardState::searchSuppliersAgain()
{
    if (m_supplierQuery.isEmpty() || m_selectedSupplierName)
        return;
    m_supplierTimer.stop();
    spawn(searchSuppliers(m_supplierQuery));
}

bool PurchaseWizardState::showsSupplierResults() const
{
    return !m_supplierQuery.isEmpty() && !m_selectedSupplierName &&
           (!m_supplierResults.isEmpty() || !m_searchingSuppliers);
}

void PurchaseWizardState::chooseSupplier(const Json &store)
{
    m_selectedSupplierId = presentText(store, "id");
    const std::optional<QString> name = presentText(store, "name") ? presentText(store, "name")
                                                                   : presentText(store, "store_name");
    m_selectedSupplierName = name;
    m_supplierQuery = name.value_or(QString());
    m_supplierResults.clear();
    Q_EMIT changed();
}

void PurchaseWizardState::takeRegisteredStore(const Json &store)
{
    m_selectedSupplierId = presentText(store, "id");
    const QString name = presentText(store, "name").value_or(QString());
    const QString gstIn = presentText(store, "gst_in").value_or(QString());
    m_supplierQuery = name;
    m_selectedSupplierName = gstIn.isEmpty() ? name : name + QStringLiteral(" (") + gstIn + QStringLiteral(")");
    m_supplierResults.clear();
    Q_EMIT changed();
}

void PurchaseWizardState::clearSupplier()
{
    m_supplierTimer.stop();
    m_supplierSearches.drop();
    m_supplierQuery.clear();
    m_supplierResults.clear();
    m_searchingSuppliers = false;
    m_selectedSupplierId.reset();
    m_selectedSupplierName.reset();
    Q_EMIT changed();
}

QString PurchaseWizardState::storeName(const Json &store)
{
    return firstText(store, {"name", "store_name"}, QString());
}

QString PurchaseWizardState::storeAddressLine(const Json &store)
{
    QStringList parts;
    const QString first = firstText(store, {"address", "locality"}, QString());
    if (!first.isEmpty())
        parts << first;
    const QString city = presentText(store, "city").value_or(QString());
    if (!city.isEmpty())
        parts << city;
    return parts.join(QStringLiteral(", "));
}

void PurchaseWizardState::setPurchaseDate(const QDate &date)
{
    if (!date.isValid())
        return;
    m_purchaseDate = date;
    m_purchaseDateText = Format::date(date);
    Q_EMIT changed();
}

void PurchaseWizardState::setInvoiceFile(const QString &path)
{
    m_invoiceFile = path;
    Q_EMIT changed();
}

QString PurchaseWizardState::fileName(const QString &path)
{
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

// ---- products ----

void PurchaseWizardState::setProductQuery(const QString &text)
{
    m_productQuery = text;
    m_productTimer.stop();
    if (text.isEmpty()) {
        m_productSearches.drop();
        m_productResults.clear();
        m_searchingProducts = false;
    } else {
        m_productTimer.start();
    }
    Q_EMIT changed();
}

QCoro::Task<> PurchaseWizardState::searchProducts(QString query)
{
    QPointer<PurchaseWizardState> self(this);
    const auto ticket = m_productSearches.next();
    m_searchingProducts = true;
    Q_EMIT changed();
    QList<Json> found;
    try {
        const std::optional<QList<Json>> answer = co_await PurchasesApi::searchTemplates(query, m_storeId, 1);
        found = answer.value_or(QList<Json>());
    } catch (...) {
        // A failed search shows no results and no message.
        found.clear();
    }
    if (!self || !ticket.isCurrent())
        co_return;
    m_productResults = found;
    m_searchingProducts = false;
    Q_EMIT changed();
}

QString PurchaseWizardState::resultName(const Json &record)
{
    return firstText(record, {"product_combination_template_name", "product_name", "name", "title"},
                     QStringLiteral("Unknown Item"));
}

QString PurchaseWizardState::newBarcode() const { return QStringLiteral("AG-") + m_idSource().left(8).toUpper(); }

void PurchaseWizardState::appendLine(const Json &record)
{
    Json line = record.is_object() ? record : Json::object();
    line["product_name"] =
        toStd(firstText(record, {"product_combination_template_name", "product_name", "name"},
                        QStringLiteral("Product Name")));
    line["quantity"] = 1.0;
    if (m_defaultUnitId)
        line["unit_id"] = toStd(*m_defaultUnitId);
    else if (!m_units.isEmpty() && presentText(m_units.front(), "id"))
        line["unit_id"] = toStd(*presentText(m_units.front(), "id"));
    else
        line["unit_id"] = nullptr;
    const double mrp = jsonDouble(record, "mrp");
    const double selling = jsonDouble(record, "selling_price");
    line["mrp"] = mrp;
    line["cost_price"] = jsonDouble(record, "cost_price");
    line["selling_price"] = selling > 0 ? selling : mrp;
    line["tax_inclusive"] = false;
    line["mfg_date"] = nullptr;
    line["expiry_date"] = nullptr;
    line["godown_id"] = nullptr;
    line["rack_id"] = nullptr;
    line["barcode"] = toStd(presentText(record, "barcode").value_or(newBarcode()));
    line["is_expanded"] = true;
    m_items.append(line);
    m_lineInputs.append(LineInput{});
}

void PurchaseWizardState::addProduct(const Json &record)
{
    appendLine(record);
    setProductQuery(QString());
    Q_EMIT itemsChanged();
}

void PurchaseWizardState::addGeneratedTemplate(const Json &published)
{
    if (!published.is_object())
        return;
    const Json productName = published.value("product_name", Json());
    Json category = Json("Category");
    for (const char *key : {"child_category", "parent_category"})
        if (published.contains(key) && !published[key].is_null()) {
            category = published[key];
            break;
        }
    const Json combinations = published.value("combinations", Json());
    if (combinations.is_array() && !combinations.empty()) {
        for (const Json &combination : combinations) {
            const Json id = combination.is_object() ? combination.value("combination_id", Json()) : Json();
            Json name = combination.is_object() ? combination.value("combination_name", Json()) : Json();
            if (name.is_null())
                name = productName;
            appendLine(Json::object({{"id", id},
                                     {"product_combination_template_id", id},
                                     {"product_combination_template_name", name},
                                     {"product_name", productName},
                                     {"category_name", category},
                                     {"product_image", nullptr}}));
        }
    } else {
        Json id = published.value("product_template_id", Json());
        if (id.is_null())
            id = published.value("id", Json());
        appendLine(Json::object({{"id", id},
                                 {"product_combination_template_id", id},
                                 {"product_combination_template_name", productName},
                                 {"product_name", productName},
                                 {"category_name", category},
                                 {"product_image", nullptr}}));
    }
    setProductQuery(QString());
    Q_EMIT itemsChanged();
}

void PurchaseWizardState::removeProduct(int index)
{
    if (!validIndex(index))
        return;
    m_items.removeAt(index);
    m_lineInputs.removeAt(index);
    Q_EMIT itemsChanged();
    Q_EMIT changed();
}

void PurchaseWizardState::setLineNumber(int index, LineField field, const QString &text)
{
    if (!validIndex(index))
        return;
    double value = 0;
    QString &unparsed = m_lineInputs[index].unparsed[field];
    unparsed.clear();
    if (!text.trimmed().isEmpty() && !parsesAsNumber(text, &value)) {
        unparsed = text;
        value = 0;
    }
    m_items[index][lineKey(field)] = value;
    Q_EMIT changed();
}

QString PurchaseWizardState::lineNumberText(int index, LineField field) const
{
    if (!validIndex(index))
        return {};
    const QString &unparsed = m_lineInputs.at(index).unparsed.at(field);
    if (!unparsed.isEmpty())
        return unparsed;
    const Json &value = m_items.at(index).value(lineKey(field), Json());
    if (value.is_null() || jsonDouble(m_items.at(index), lineKey(field)) == 0)
        return {};
    return jsonText(value);
}

void PurchaseWizardState::setLineUnit(int index, const QString &unitId)
{
    if (!validIndex(index))
        return;
    m_items[index]["unit_id"] = toStd(unitId);
    Q_EMIT changed();
}

void PurchaseWizardState::setLineGodown(int index, const QString &godownId)
{
    if (!validIndex(index))
        return;
    m_items[index]["godown_id"] = toStd(godownId);
    m_items[index]["rack_id"] = nullptr;
    Q_EMIT changed();
}

void PurchaseWizardState::setLineRack(int index, const QString &rackId)
{
    if (!validIndex(index))
        return;
    m_items[index]["rack_id"] = toStd(rackId);
    Q_EMIT changed();
}

void PurchaseWizardState::setLineTaxInclusive(int index, bool inclusive)
{
    if (!validIndex(index))
        return;
    m_items[index]["tax_inclusive"] = inclusive;
    Q_EMIT changed();
}

void PurchaseWizardState::setLineBarcode(int index, const QString &barcode)
{
    if (!validIndex(index))
        return;
    m_items[index]["barcode"] = toStd(barcode);
}

QString PurchaseWizardState::renewBarcode(int index)
{
    const QString code = newBarcode();
    setLineBarcode(index, code);
    return code;
}

void PurchaseWizardState::setLineMfgDate(int index, const QDate &date)
{
    if (!validIndex(index) || !date.isValid())
        return;
    m_items[index]["mfg_date"] = toStd(Format::date(date));
    Q_EMIT changed();
}

void PurchaseWizardState::setLineExpiryDate(int index, const QDate &date)
{
    if (!validIndex(index) || !date.isValid())
        return;
    m_items[index]["expiry_date"] = toStd(Format::date(date));
    Q_EMIT changed();
}

void PurchaseWizardState::setLineExpanded(int index, bool expanded)
{
    if (!validIndex(index))
        return;
    m_items[index]["is_expanded"] = expanded;
    Q_EMIT changed();
}

QList<Json> PurchaseWizardState::racksOf(const QString &godownId) const
{
    QList<Json> racks;
    if (godownId.isEmpty())
        return racks;
    for (const Json &rack : m_racks)
        if (presentText(rack, "godown") == godownId)
            racks.append(rack);
    return racks;
}

QString PurchaseWizardState::unitLabel(const Json &unit)
{
    return firstText(unit, {"code", "description", "name"}, QStringLiteral("Unit"));
}

QString PurchaseWizardState::unitName(const Json &item) const
{
    const std::optional<QString> unitId = presentText(item, "unit_id");
    if (!unitId)
        return {};
    for (const Json &unit : m_units)
        if (presentText(unit, "id") == unitId)
            return presentText(unit, "name").value_or(QString());
    return {};
}

// ---- payment ----

void PurchaseWizardState::setPaymentStatus(const QString &status)
{
    m_paymentStatus = status;
    if (status == kPaid)
        m_amountPaidText = Format::fixed(total(), 2);
    else if (status == kCredit)
        m_amountPaidText.clear();
    Q_EMIT changed();
}

void PurchaseWizardState::setAmountPaidText(const QString &text)
{
    m_amountPaidText = text;
    Q_EMIT changed();
}

double PurchaseWizardState::amountPaid() const
{
    return Format::readMoney(m_amountPaidText).value_or(0);
}

double PurchaseWizardState::amountToSend() const
{
    return m_paymentStatus == kPaid ? total() : amountPaid();
}

void PurchaseWizardState::setBankAccountId(const QString &id)
{
    m_selectedBankAccountId = id;
    Q_EMIT changed();
}

QString PurchaseWizardState::accountLabel(const Json &account)
{
    const QString number = presentText(account, "account_number_or_upi_id").value_or(QString());
    if (number == QLatin1String("CASH-IN-HAND"))
        return QStringLiteral("Cash");
    return presentText(account, "bank_name").value_or(QString()) + QStringLiteral(" - ") +
           presentText(account, "account_number_or_upi_id").value_or(QString());
}

QString PurchaseWizardState::methodLabel() const
{
    if (m_selectedBankAccountId)
        for (const Json &account : m_bankAccounts)
            if (presentText(account, "id") == m_selectedBankAccountId)
                return accountLabel(account);
    return QStringLiteral("Not selected");
}

// ---- total and entry ----

double PurchaseWizardState::lineTotal(const Json &item)
{
    return Format::fromPaise(linePaise(item));
}

qint64 PurchaseWizardState::linePaise(const Json &item)
{
    const double cost = jsonDouble(item, "cost_price");
    const double quantity = jsonDouble(item, "quantity");
    if (item.value("tax_inclusive", Json(false)) == Json(true))
        return Format::productPaise({cost, quantity});
    const Json gst = item.value("gst_data", Json());
    const double rate = gst.is_object() ? jsonDouble(gst, "igst_percent") : jsonDouble(item, "gst_rate");
    return Format::productPaise({cost, quantity, 100 + rate}, 1);
}

double PurchaseWizardState::total() const
{
    qint64 paise = 0;
    for (const Json &item : m_items)
        paise += linePaise(item);
    return Format::fromPaise(paise);
}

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
    const Json id = item.value("id", Json());
    const bool inclusive = item.value("tax_inclusive", Json(false)) == Json(true);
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
         {"manufactured_on_date", toStd(presentText(item, "mfg_date").value_or(QStringLiteral("1999-01-01")))},
         {"expiry_date", toStd(presentText(item, "expiry_date").value_or(QStringLiteral("2050-01-01")))},
         {"purchase_date", toStd(purchaseDate)}});
    payload[inclusive ? "cost_amount_including_tax" : "cost_amount_excluding_tax"] = jsonDouble(item, "cost_price");
    return payload;
}

PurchasesApi::EntryFields PurchaseWizardState::entryFields() const
{
    PurchasesApi::EntryFields fields;
    fields.storeId = m_storeId;
    fields.supplierStoreId = m_selectedSupplierId.value_or(QString());
    fields.invoiceNumber = m_invoiceNumber;
    fields.date = m_purchaseDateText;
    fields.items = Json::array();
    for (const Json &item : m_items)
        fields.items.push_back(itemPayload(item, m_purchaseDateText));
    fields.paymentStatus = backendStatus(m_paymentStatus);
    fields.amountPaid = amountToSend();
    fields.bankAccountId = m_selectedBankAccountId.value_or(QString());
    return fields;
}

bool PurchaseWizardState::isSubmitting() const { return m_write->isBusy(); }

QCoro::Task<> PurchaseWizardState::submit()
{
    if (!m_write->isOpen())
        co_return;
    if (!m_selectedSupplierId) {
        Q_EMIT message(QStringLiteral("Supplier not selected."), MessageKind::Error);
        goTo(Supplier);
        co_return;
    }
    QPointer<PurchaseWizardState> self(this);
    const PurchasesApi::EntryFields fields = entryFields();
    const auto send = [fields] { return PurchasesApi::createEntry(fields); };
    const WriteResult<ApiCall::WriteOutcome> result = co_await m_write->run<ApiCall::WriteOutcome>(send);
    if (!self)
        co_return;
    switch (result.end) {
    case WriteEnd::Saved:
        Q_EMIT message(QStringLiteral("Purchase Order Created!"), MessageKind::Success);
        Q_EMIT finished();
        break;
    case WriteEnd::MaybeSaved:
        // It may be in the books: the wizard closes and the register shows whether it is.
        Q_EMIT message(result.text, MessageKind::Warning);
        Q_EMIT finished();
        break;
    case WriteEnd::Refused:
    case WriteEnd::NotSent:
        Q_EMIT message(result.text, MessageKind::Error);
        break;
    case WriteEnd::Ignored:
        break;
    }
}
