#include "core/store_owner_api_service.h"
#include "core/api_exception.h"
#include "core/api_call.h"
#include "core/format.h"
#include "core/log.h"
#include "core/spawn.h"
#include <QDateTime>
#include <QRegularExpression>

namespace {

using ApiCall::anyData;
using ApiCall::call;
using ApiCall::dataIfHttpOk;
using ApiCall::envelopeIfOk;
using ApiCall::flagIfOk;
using ApiCall::httpOk;
using ApiCall::postForList;
using ApiCall::postForMap;
using ApiCall::readableEnvelope;
using ApiCall::requiredResponseList;
using ApiCall::requiredResponseMap;
using ApiCall::responseList;
using ApiCall::Verb;
using ApiCall::writtenResponse;

Json str(const QString &s) { return Json(s.toStdString()); }

bool given(const std::optional<Json> &value) { return value && !value->is_null(); }

// "When not empty": absent, null, an empty text and an empty list all stay out of the body.
bool filled(const std::optional<Json> &value)
{
    if (!given(value))
        return false;
    if (value->is_string())
        return !value->get_ref<const std::string &>().empty();
    // Json::empty() is false for every text, so only containers ask it.
    if (value->is_array() || value->is_object())
        return !value->empty();
    return true;
}

// A payout account counts as saved unless the answer says otherwise in so many words.
bool payoutFlag(const ApiResult &result)
{
    if (!httpOk(result))
        return false;
    const Json *data = result.envelope();
    if (data && data->contains("status"))
        return Envelope(*data).isSuccess();
    return true;
}

void appendBankFields(Json &body, const StoreBankDetailsFields &f, const QString &accountTypeCode)
{
    body["account_type_choices"] = str(accountTypeCode);
    body["bank_name"] = str(f.bankName);
    body["account_number_or_upi_id"] = str(f.accountNumberOrUpiId);
    body["ifsc_code"] = str(f.ifscCode);
    body["account_holder_name"] = str(f.holderName);
    body["account_holder_type"] = str(f.holderType.toLower());
    body["account_holder_address"] = str(f.address);
    body["account_holder_city"] = str(f.city);
    body["account_holder_state"] = str(f.state);
    body["account_holder_country"] = str(f.country);
    body["is_default"] = f.isDefault;
    body["is_active"] = f.isActive;
}

void appendBankOptionals(Json &body, const StoreBankDetailsFields &f)
{
    if (given(f.financialYearId))
        body["financial_year_id"] = *f.financialYearId;
    if (f.openingBalance)
        body["opening_balance"] = Format::money(*f.openingBalance);
}

} // namespace

// ---- catalogue and product templates ----

QCoro::Task<Json> StoreOwnerApiService::searchProductCombinationTemplates(QString query, QString storeId, int page)
{
    Json body = Json::object({{"query", str(query)}, {"store_id", str(storeId)}, {"store_access", true},
                              {"page", page}, {"lat", 0}, {"lng", 0}, {"is_store", false},
                              {"customer_user_id", ""}});
    return postForMap(QStringLiteral("/product-combinations-templates/"), std::move(body),
                      QStringLiteral("Failed to search products: "), dataIfHttpOk);
}

QCoro::Task<Json> StoreOwnerApiService::createProductFromTemplate(RecordId templateId, QString storeId)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true},
                              {"product_combination_template_id", templateId},
                              {"is_inventory_management_required", false}});
    return postForMap(QStringLiteral("/create-from-template/"), std::move(body),
                      QStringLiteral("Failed to create product from template: "), anyData);
}

QCoro::Task<Json> StoreOwnerApiService::createProductTemplateFromAi(QString productString, QString storeId)
{
    Json body = Json::object({{"product_string", str(productString)}, {"store_access", true}, {"store_id", str(storeId)}});
    return postForMap(QStringLiteral("/create-product-template-from-ai/"), std::move(body),
                      QStringLiteral("Failed to generate product from AI: "), writtenResponse);
}

QCoro::Task<Json> StoreOwnerApiService::updateProductTemplate(Json editables, RecordId templateId, QString storeId)
{
    Json body = Json::object({{"product_template_id", templateId}, {"store_access", true}, {"store_id", str(storeId)},
                              {"editables", std::move(editables)}});
    return call<Json>(Verb::Put, QStringLiteral("/update-product-template/"), std::move(body),
                           QStringLiteral("Failed to update product template: "), writtenResponse);
}

QCoro::Task<Json> StoreOwnerApiService::searchProductCombinations(QString query, QString storeId)
{
    Json body = Json::object({{"query", str(query)}, {"store_access", true}, {"store_id", str(storeId)},
                              {"page", 1}, {"page_size", 10}});
    return postForMap(QStringLiteral("/search-product-combinations/"), std::move(body),
                      QStringLiteral("Failed to search combinations: "), anyData);
}

QCoro::Task<Json> StoreOwnerApiService::getProductReviews(int page, RecordId productId, QString storeId)
{
    Json body = Json::object({{"page", page}, {"query", Json::object({{"product_id", productId}})},
                              {"store_access", true}, {"store_id", str(storeId)}});
    return postForMap(QStringLiteral("/product-reviews/"), std::move(body),
                      QStringLiteral("Failed to fetch product reviews: "), envelopeIfOk);
}

QCoro::Task<QList<Json>> StoreOwnerApiService::getUnits(QString storeId)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true}, {"create", false}, {"limit", 100}});
    return postForList(QStringLiteral("/units/"), std::move(body), QStringLiteral("Failed to fetch units: "));
}

// ---- bills of materials and production ----

QCoro::Task<Json> StoreOwnerApiService::getBomOperations(RecordId productCombinationId, QString storeId)
{
    Json body = Json::object({{"list", true}, {"store_id", str(storeId)}, {"is_active", true},
                              {"product_combination_id", productCombinationId}});
    return postForMap(QStringLiteral("/bom-operations/"), std::move(body),
                      QStringLiteral("Failed to fetch BOM operations: "), dataIfHttpOk);
}

QCoro::Task<Json> StoreOwnerApiService::getBomDetails(RecordId bomId)
{
    Json body = Json::object({{"view_details", true}, {"bom_id", bomId}});
    return postForMap(QStringLiteral("/bom-operations/"), std::move(body),
                      QStringLiteral("Failed to fetch BOM details: "), dataIfHttpOk);
}

QCoro::Task<Json> StoreOwnerApiService::saveBom(Json components, RecordId finishedCombinationId,
                                                std::optional<RecordId> orderMethodId, RecordId outputUnitId,
                                                QString storeId, double outputQuantity)
{
    Json body = Json::object({{"create", true}, {"store_id", str(storeId)}, {"store_access", true},
                              {"finished_combination_id", finishedCombinationId},
                              {"output_quantity", outputQuantity}, {"output_unit_id", outputUnitId},
                              {"components", std::move(components)}});
    if (given(orderMethodId))
        body["order_method_id"] = *orderMethodId;
    return postForMap(QStringLiteral("/bom-operations/"), std::move(body), QStringLiteral("Failed to save BOM: "),
                      anyData);
}

QCoro::Task<Json> StoreOwnerApiService::validateProductionPossibility(RecordId bomId, std::optional<RecordId> godownId,
                                                                      QString storeId, double quantityToProduce)
{
    Json body = Json::object({{"bom_id", bomId}, {"store_id", str(storeId)}, {"quantity_to_produce", quantityToProduce}});
    if (given(godownId))
        body["godown_id"] = *godownId;
    return postForMap(QStringLiteral("/validate-production-possibility/"), std::move(body),
                      QStringLiteral("Failed to validate production: "), dataIfHttpOk);
}

QCoro::Task<Json> StoreOwnerApiService::produceFromBom(RecordId bomId, QString date, RecordId godownId,
                                                       qint64 quantityMultiplier, std::optional<RecordId> rackId,
                                                       QString storeId)
{
    Json body = Json::object({{"produce", true}, {"bom_id", bomId}, {"store_id", str(storeId)}, {"godown_id", godownId},
                              {"quantity_multiplier", quantityMultiplier}, {"date", str(date)}});
    if (filled(rackId))
        body["rack_id"] = *rackId;
    return postForMap(QStringLiteral("/bom-operations/"), std::move(body),
                      QStringLiteral("Failed to execute production: "), anyData);
}

bool StoreOwnerApiService::writeAccepted(const Json &answer) { return Envelope(answer).isSuccess(); }

// ---- stock places and stock ----

QCoro::Task<QList<Json>> StoreOwnerApiService::getGodowns(QString storeId)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true}, {"create", false},
                              {"order_by", "name"}, {"limit", 50}});
    // The stock places are shown as all there is: an unreadable answer is a failure, not "no godowns".
    return call<QList<Json>>(Verb::Post, QStringLiteral("/godowns/"), std::move(body),
                             QStringLiteral("Failed to fetch godowns: "), requiredResponseList);
}

QCoro::Task<Json> StoreOwnerApiService::createGodown(QString address, QString description, bool isActive,
                                                     bool isPrimary, QString name, QString storeId)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true}, {"create", true}, {"name", str(name)},
                              {"description", str(description)}, {"address", str(address)},
                              {"is_active", isActive}, {"is_primary", isPrimary}});
    return postForMap(QStringLiteral("/godowns/"), std::move(body), QStringLiteral("Failed to create godown: "),
                      dataIfHttpOk);
}

QCoro::Task<Json> StoreOwnerApiService::updateGodown(QString address, QString description, RecordId godownId,
                                                     bool isActive, bool isPrimary, QString name, QString storeId)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true}, {"godown_id", godownId},
                              {"name", str(name)}, {"description", str(description)}, {"address", str(address)},
                              {"is_active", isActive}, {"is_primary", isPrimary}});
    return call<Json>(Verb::Put, QStringLiteral("/godowns/"), std::move(body),
                           QStringLiteral("Failed to update godown: "), dataIfHttpOk);
}

QCoro::Task<QList<Json>> StoreOwnerApiService::getRacks(QString storeId)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true}, {"create", false},
                              {"order_by", "name"}, {"limit", 1000}});
    return call<QList<Json>>(Verb::Post, QStringLiteral("/racks/"), std::move(body),
                             QStringLiteral("Failed to fetch racks: "), requiredResponseList);
}

QCoro::Task<QList<Json>> StoreOwnerApiService::getRacksByGodown(RecordId godownId, QString storeId)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true}, {"create", false},
                              {"query", Json::object({{"godown", godownId}, {"is_active", true}})}});
    return postForList(QStringLiteral("/racks/"), std::move(body), QStringLiteral("Failed to fetch racks: "));
}

QCoro::Task<Json> StoreOwnerApiService::createRack(QString description, RecordId godownId, bool isActive, qint64 level,
                                                   QString name, QString storeId)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true}, {"create", true},
                              {"godown", godownId}, {"name", str(name)}, {"level", level},
                              {"description", str(description)}, {"is_active", isActive}});
    return postForMap(QStringLiteral("/racks/"), std::move(body), QStringLiteral("Failed to create rack: "),
                      dataIfHttpOk);
}

QCoro::Task<Json> StoreOwnerApiService::getProductInventory(QString storeId, RecordId rackId, RecordId godownId, int page)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true},
                              {"query", Json::object({{"rack_id", rackId}, {"godown_id", godownId}})},
                              {"filters", Json::object()}, {"order_by", "-purchase_timestamp"},
                              {"page", page}, {"limit", 25}});
    return postForMap(QStringLiteral("/product-inventory/"), std::move(body),
                      QStringLiteral("Failed to fetch product inventory: "), dataIfHttpOk);
}

QCoro::Task<Json> StoreOwnerApiService::searchProductInventory(QString storeId, QString query, int page)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true}, {"query", str(query)}, {"page", page}});
    return postForMap(QStringLiteral("/product-inventory-search/"), std::move(body),
                      QStringLiteral("Failed to search product inventory: "), dataIfHttpOk);
}

// ---- purchases ----

QCoro::Task<Json> StoreOwnerApiService::createPurchaseEntry(QString date, Json items, QString paymentStatus,
                                                            RecordId purchasedFromStoreId, QString storeId,
                                                            QString supplierInvoiceId, double amountPaid,
                                                            std::optional<RecordId> paymentMethodStoreBankId)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true},
                              {"purchased_from_store_id", purchasedFromStoreId},
                              {"supplier_invoice_id", str(supplierInvoiceId)}, {"date", str(date)},
                              {"items", std::move(items)}, {"auto_post", true},
                              {"payment_status", str(paymentStatus)}, {"amount_paid", Format::money(amountPaid)},
                              {"status", "PENDING"}});
    if (filled(paymentMethodStoreBankId))
        body["payment_method_store_bank_id"] = *paymentMethodStoreBankId;
    return postForMap(QStringLiteral("/create-purchase-entry/"), std::move(body),
                      QStringLiteral("Failed to create purchase entry: "), anyData);
}

QCoro::Task<Json> StoreOwnerApiService::getPurchaseEntries(QString storeId, Json filters, qint64 offset)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true}, {"filters", std::move(filters)},
                              {"sort_by", "date"}, {"sort_order", "desc"}, {"limit", 200}, {"offset", offset}});
    return postForMap(QStringLiteral("/view-purchase-entry/"), std::move(body),
                      QStringLiteral("Failed to fetch purchase entries: "),
                      requiredResponseMap);
}

// ---- parties and partner stores ----

QCoro::Task<Json> StoreOwnerApiService::getParties(QString storeId, QString filter, int page,
                                                   std::optional<QString> search, PartyListOptions options)
{
    const auto optionalText = [](const std::optional<QString> &s) { return s ? str(*s) : Json(nullptr); };
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true}, {"page", page},
                              {"page_size", options.pageSize}, {"sort_by", str(options.sortBy)},
                              {"sort_order", str(options.sortOrder)}, {"filter", str(filter)}});
    if (search && !search->isEmpty())
        body["search"] = str(*search);
    if (options.includeAgingReport) {
        body["include_aging_report"] = true;
        body["as_of_date"] = optionalText(options.asOfDate);
    }
    if (options.includeLedgerReport) {
        body["include_ledger_report"] = true;
        body["ledger_start_date"] = optionalText(options.ledgerStartDate);
        body["ledger_end_date"] = optionalText(options.ledgerEndDate);
    }
    // An answer that cannot be read is a failure, not an empty list of parties.
    return postForMap(QStringLiteral("/party-list/"), std::move(body), QStringLiteral("Failed to fetch parties: "),
                      readableEnvelope);
}

QCoro::Task<QList<Json>> StoreOwnerApiService::searchStore(QString query)
{
    return postForList(QStringLiteral("/search-store/"), Json::object({{"query", str(query)}}),
                       QStringLiteral("Failed to search store: "));
}

QCoro::Task<Json> StoreOwnerApiService::registerStore(QString area, QString city, QString gstIn,
                                                      QString gstRegisteredState, QString gstRegistrationType,
                                                      bool isGstEnabled, QString legalName, qint64 pin, QString state,
                                                      QString storeId, QString storeName, std::optional<QString> email,
                                                      std::optional<QString> phoneNumber,
                                                      std::optional<QString> websiteUrl)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true}, {"store_name", str(storeName)},
                              {"legal_name", str(legalName)}, {"city", str(city)}, {"area", str(area)},
                              {"state", str(state)}, {"pin", pin}, {"is_gst_enabled", isGstEnabled},
                              {"gst_in", str(gstIn)}, {"gst_registered_state", str(gstRegisteredState)},
                              {"gst_registration_type", str(gstRegistrationType)}});
    if (phoneNumber)
        body["phone_number"] = str(*phoneNumber);
    if (email)
        body["email"] = str(*email);
    if (websiteUrl)
        body["website_url"] = str(*websiteUrl);
    return postForMap(QStringLiteral("/store-registration-by-store/"), std::move(body),
                      QStringLiteral("Failed to register store: "), dataIfHttpOk);
}

// ---- books of account, receipts and GST reports ----

QCoro::Task<Json> StoreOwnerApiService::getVoucherRegister(QString endDate, int page, QString startDate, QString storeId,
                                                           std::optional<QStringList> voucherTypes)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true}, {"page", page}, {"page_size", 25},
                              {"include_lines", false}});
    if (voucherTypes && !voucherTypes->isEmpty()) {
        Json types = Json::array();
        for (const QString &type : *voucherTypes)
            types.push_back(str(type));
        body["voucher_types"] = std::move(types);
    }
    body["start_date"] = str(startDate);
    body["end_date"] = str(endDate);
    body["is_cancelled"] = false;
    return postForMap(QStringLiteral("/voucher-register/"), std::move(body),
                      QStringLiteral("Failed to fetch voucher register: "), readableEnvelope);
}

QCoro::Task<Json> StoreOwnerApiService::getFinancialYears(QString storeId, std::optional<Json> query)
{
    Json body = Json::object({{"create", false}, {"store_id", str(storeId)}, {"store_access", true},
                              {"query", query ? std::move(*query) : Json::object()}, {"order_by", "-start_date"},
                              {"limit", 50}, {"offset", 0}});
    return postForMap(QStringLiteral("/financial-year-operations/"), std::move(body),
                      QStringLiteral("Failed to fetch financial years: "), readableEnvelope);
}

QCoro::Task<Json> StoreOwnerApiService::getFinancialYearRows(QString storeId)
{
    Json body = Json::object({{"store_id", str(storeId)}});
    const ApiResult result = co_await ApiService::post(QStringLiteral("/financial-years/"), std::move(body), true);
    const Envelope envelope(result);
    if (!envelope.isObject())
        co_return Json::array();
    // A refusal is a failure with the back-end's message, never "no years".
    envelope.requireSuccess();
    const Json *rows = envelope.response();
    if (!rows)
        co_return Json::array();
    if (!rows->is_array())
        throw GeneralException(QStringLiteral("the financial years are not a list"));
    for (const Json &row : *rows) {
        if (!row.is_object())
            throw GeneralException(QStringLiteral("a financial year is not a record"));
    }
    co_return *rows;
}

QCoro::Task<Json> StoreOwnerApiService::createFinancialYear(QString endDate, bool isActive, bool isLocked,
                                                            QString startDate, QString storeId)
{
    Json body = Json::object({{"create", true}, {"store_id", str(storeId)}, {"store_access", true},
                              {"start_date", str(startDate)}, {"end_date", str(endDate)}, {"is_active", isActive},
                              {"is_locked", isLocked}});
    return postForMap(QStringLiteral("/financial-year-operations/"), std::move(body),
                      QStringLiteral("Failed to create financial year: "), anyData);
}

QCoro::Task<Json> StoreOwnerApiService::getReceipts(QString storeId, int page, QString search)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true}, {"page", page}});
    if (!search.isEmpty())
        body["search"] = str(search);
    return postForMap(QStringLiteral("/list-receipts/"), std::move(body), QStringLiteral("Failed to fetch receipts: "),
                      envelopeIfOk);
}

QCoro::Task<Json> StoreOwnerApiService::generateGstReport(QString endDate, QString fileType, QString reportType,
                                                          QString startDate, QString storeId)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true}, {"report_type", str(reportType)},
                              {"start_date", str(startDate)}, {"end_date", str(endDate)},
                              {"file_type", str(fileType)}});
    return postForMap(QStringLiteral("/gst-report/"), std::move(body),
                      QStringLiteral("Failed to generate GST report: "), readableEnvelope);
}

// ---- staff and roles ----

QCoro::Task<QList<Json>> StoreOwnerApiService::getStoreStaff(QString storeId)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"view", true}, {"create", false},
                              {"staff_data", Json::object()}});
    return postForList(QStringLiteral("/store-staff/"), std::move(body), QStringLiteral("Failed to fetch store staff: "));
}

QCoro::Task<StaffOutcome> StoreOwnerApiService::createStoreStaff(QString phoneNumber, RecordId roleId, QString storeId)
{
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    const QString fallback = QStringLiteral("Failed to add staff");
    StaffOutcome outcome{false, fallback};
    try {
        Json phone = str(phoneNumber);
        bool ok = false;
        const qint64 asNumber = phoneNumber.toLongLong(&ok);
        if (ok && wholeNumber.match(phoneNumber).hasMatch())
            phone = asNumber;
        Json body = Json::object({{"store_id", str(storeId)}, {"create", true}, {"view", false},
                                  {"staff_data", Json::object({{"phone_number", std::move(phone)},
                                                               {"role_id", std::move(roleId)}})}});
        const ApiResult result = co_await ApiService::post(QStringLiteral("/store-staff/"), std::move(body), true);
        outcome.answered = true;
        const Envelope envelope(result);
        if (httpOk(result) && envelope.isObject()) {
            // Only 201 means created: with 200 the back-end says that it made no one.
            if (envelope.status() == 201.0)
                outcome = {true, QStringLiteral("Staff created"), true};
            else if (!envelope.message().isEmpty())
                outcome.message = envelope.message();
        }
    } catch (...) {
        outcome = {false, exceptionText(std::current_exception()), false, std::current_exception()};
    }
    co_return outcome;
}

QCoro::Task<bool> StoreOwnerApiService::updateStoreStaff(Json dataToBeUpdated, RecordId staffId, QString storeId)
{
    Json body = Json::object({{"data_to_be_updated", std::move(dataToBeUpdated)}, {"staff_id", std::move(staffId)},
                              {"store_id", str(storeId)}});
    return call<bool>(Verb::Put, QStringLiteral("/store-staff/"), std::move(body),
                           QStringLiteral("Failed to update store staff: "), flagIfOk);
}

QCoro::Task<QList<Json>> StoreOwnerApiService::viewUserRoles(QString storeId)
{
    return postForList(QStringLiteral("/view-user-roles/"), Json::object({{"store_id", str(storeId)}}),
                       QStringLiteral("Failed to fetch user roles: "));
}

// ---- coupons ----

QCoro::Task<Json> StoreOwnerApiService::getCoupons(int page, Json query, QString storeId)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"query", std::move(query)},
                              {"order_by", "-expiry_timestamp"}, {"page", page}});
    // An answer that is no whole envelope is one the list cannot read, never "no coupons".
    const ApiCall::Options options{.prefix = QStringLiteral("Failed to fetch coupons: "), .rules = {.wholeEnvelope = true}};
    return ApiCall::readEnvelope(Verb::Post, QStringLiteral("/coupons/"), std::move(body), options);
}

QCoro::Task<bool> StoreOwnerApiService::createCoupon(Json &coupon)
{
    // Stamped in the caller's own map, which reads it afterwards; the request sends a copy.
    if (coupon.is_object() && !coupon.contains("modified_on_timestamp"))
        coupon["modified_on_timestamp"] = (QDateTime::currentMSecsSinceEpoch() + 500) / 1000;
    return call<bool>(Verb::Post, QStringLiteral("/add-coupon/"), coupon,
                           QStringLiteral("Failed to create coupon: "), flagIfOk);
}

QCoro::Task<bool> StoreOwnerApiService::updateCoupon(RecordId couponId, Json data)
{
    Json body = Json::object({{"coupon_id", std::move(couponId)}, {"data", std::move(data)}});
    return call<bool>(Verb::Put, QStringLiteral("/coupons/"), std::move(body),
                           QStringLiteral("Failed to update coupon: "), flagIfOk);
}

// ---- payout accounts ----

QCoro::Task<QList<Json>> StoreOwnerApiService::getStoreBankDetails(QString storeId,
                                                                   std::optional<RecordId> financialYearId)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true}, {"create", false},
                              {"order_by", "bank_name"}, {"limit", 50}});
    if (given(financialYearId))
        body["financial_year_id"] = *financialYearId;
    // The body holds ids only. Of the answer only counts and ids are printed: account
    // numbers, UPI ids, IFSC codes, holders and addresses stay out of the log.
    qCDebug(lcConsole).noquote() << QStringLiteral("Fetching bank details with body: ") + QString::fromUtf8(jsonBytes(body));
    try {
        const ApiResult result = co_await ApiService::post(QStringLiteral("/store-bank-details/"), body, true);
        const Json *response = Envelope(result).response();
        qCDebug(lcConsole).noquote() << QStringLiteral("Bank Details Response: HTTP %1, %2 entries")
                                            .arg(result.statusCode)
                                            .arg(response && response->is_array() ? qsizetype(response->size()) : 0);
        // An answer that is no whole envelope is one the list cannot read, never "no accounts".
        QList<Json> accounts = ApiCall::wholeResponseList(result);
        QStringList ids;
        for (const Json &account : accounts)
            ids.append(jsonString(account, "id", QStringLiteral("?")));
        qCDebug(lcConsole).noquote() << QStringLiteral("Parsed Bank Details List: %1 accounts, ids [%2]")
                                            .arg(accounts.size())
                                            .arg(ids.join(QStringLiteral(", ")));
        co_return accounts;
    } catch (...) {
        const QString text = ApiCall::failureText(std::current_exception());
        qCDebug(lcConsole).noquote() << QStringLiteral("Error fetching bank details: ") + text;
        throw GeneralException(QStringLiteral("Failed to fetch store bank details: ") + text,
                               failureKind(std::current_exception()));
    }
}

QCoro::Task<bool> StoreOwnerApiService::createStoreBankDetails(StoreBankDetailsFields fields, QString storeId)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true}, {"create", true}});
    appendBankFields(body, fields, mapAccountTypeToApi(fields.accountType));
    appendBankOptionals(body, fields);
    return call<bool>(Verb::Post, QStringLiteral("/store-bank-details/"), std::move(body),
                           QStringLiteral("Failed to create store bank details: "), payoutFlag);
}

QCoro::Task<bool> StoreOwnerApiService::updateStoreBankDetails(StoreBankDetailsFields fields, RecordId bankDetailsId,
                                                               QString storeId)
{
    Json body = Json::object({{"store_id", str(storeId)}, {"store_access", true}, {"create", false}, {"view", false},
                              {"bank_details_id", std::move(bankDetailsId)}});
    appendBankFields(body, fields, mapAccountTypeToApi(fields.accountType));
    body["is_verified"] = false;
    appendBankOptionals(body, fields);
    return call<bool>(Verb::Put, QStringLiteral("/store-bank-details/"), std::move(body),
                           QStringLiteral("Failed to update store bank details: "), payoutFlag);
}

QString StoreOwnerApiService::mapAccountTypeToApi(const QString &label)
{
    static const std::pair<const char *, const char *> codes[] = {
        {"savings", "savings"},   {"current", "current"},   {"cash", "cash"},
        {"bhim", "bhimupi"},      {"paytm", "paytmupi"},    {"phonepe", "phonepeupi"},
        {"google", "googlepayupi"}, {"amazon", "amazonpayupi"}, {"other", "other"},
    };
    const QString lower = label.toLower();
    for (const auto &[word, code] : codes)
        if (lower.contains(QLatin1String(word)))
            return QLatin1String(code);
    return QStringLiteral("savings");
}

const QStringList &StoreOwnerApiService::accountTypeLabels()
{
    static const QStringList labels{QStringLiteral("Savings Bank Account"), QStringLiteral("Current Account"),
                                    QStringLiteral("Cash Account"),         QStringLiteral("BHIM UPI"),
                                    QStringLiteral("PayTM UPI"),            QStringLiteral("PhonePe UPI"),
                                    QStringLiteral("Google Pay UPI"),       QStringLiteral("Amazon Pay UPI"),
                                    QStringLiteral("Other Payment Methods")};
    return labels;
}

QString StoreOwnerApiService::mapAccountTypeFromApi(const QString &code)
{
    const QString lower = code.toLower();
    for (const QString &label : accountTypeLabels())
        if (mapAccountTypeToApi(label) == lower)
            return label;
    // Older records carry wordier codes ("savings_account").
    for (const QString &label : accountTypeLabels().mid(0, 3))
        if (lower.contains(mapAccountTypeToApi(label)))
            return label;
    return accountTypeLabels().first();
}

// ---- order methods ----

QCoro::Task<QList<Json>> StoreOwnerApiService::getOrderMethods(QString storeId)
{
    QList<Json> methods;
    try {
        Json body = Json::object({{"customer_user_id", ""}, {"store_access", true}, {"store_id", str(storeId)},
                                  {"query", Json::object()}});
        const ApiResult result = co_await ApiService::post(QStringLiteral("/order-method/"), std::move(body), true);
        const Json *response = Envelope(result).response();
        // The envelope's status is not looked at.
        if (httpOk(result) && response && response->is_array()) {
            for (const Json &entry : *response) {
                if (!entry.is_object())
                    continue;
                const auto id = entry.find("id");
                const auto name = entry.find("order_method_name");
                if (id == entry.end() || id->is_null() || name == entry.end() || name->is_null())
                    continue;
                methods.append(Json::object({{"id", str(jsonText(*id))}, {"name", str(jsonText(*name))}}));
            }
        }
    } catch (...) {
        methods.clear();
    }
    co_return methods;
}
